#pragma once
// Named tuning values from the packaged bank "Metadata/GameSettings" (how many shares, selfies
// or scene changes come between two ads). A singleton loaded on first use that lives for the
// whole run. Main thread only.

#include "engine/serial/Fields.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace game {

class GameSettingsBank {
public:
    static constexpr const char* k_initialFilePath = "Metadata/GameSettings";

    // One packaged record: the value is whatever JSON value the record holds.
    struct GameSettingsInfo {
        std::string Name;
        engine::Json Value;
        static void DescribeFields(engine::FieldList<GameSettingsInfo>& out_fields);
    };

    static GameSettingsBank& GetInstance();
    static void ResetInstance();

    // Adds every named record; a later record of the same name wins.
    bool LoadGameSettings();
    // The setting as T; T's default when it is absent or not a T.
    template <class T> T GetValue(std::string_view in_name) const {
        auto found = m_gameSettings.find(in_name);
        if (found == m_gameSettings.end()) return T{};
        T value{};
        engine::ReadContext context{std::string(in_name)};
        return engine::Codec<T>::Read(found->second, value, context) ? value : T{};
    }
    bool DoesSettingExist(std::string_view in_name) const { return m_gameSettings.contains(in_name); }
    int GetGeneration() const { return m_generation; }

private:
    std::map<std::string, engine::Json, std::less<>> m_gameSettings;
    int m_generation = 0;
};

} // namespace game
