/*
 * Fills a map of raw JSON values by name on the first GetInstance call and leaves the conversion
 * to a concrete type to each GetValue lookup.
 */
#include "progress/banks/GameSettingsBank.h"

#include "engine/serial/Fields.h"
#include "progress/detail/SaveFile.h"

#include "engine/core/Log.h"
#include "framework/core/RunInstance.h"

#include <vector>

namespace game {

void GameSettingsBank::GameSettingsInfo::DescribeFields(engine::FieldList<GameSettingsInfo>& out_fields) {
    out_fields.Add("Name", &GameSettingsInfo::Name).Add("Value", &GameSettingsInfo::Value);
}

GameSettingsBank& GameSettingsBank::GetInstance() {
    if (GameSettingsBank* existing = FindRunInstance<GameSettingsBank>()) return *existing;
    GameSettingsBank& bank = CreateRunInstance<GameSettingsBank>();
    bank.LoadGameSettings();
    return bank;
}

void GameSettingsBank::ResetInstance() { ResetRunInstance<GameSettingsBank>(); }

bool GameSettingsBank::LoadGameSettings() {
    if (auto packaged = detail::LoadPackaged<std::vector<GameSettingsInfo>>(k_initialFilePath)) {
        for (GameSettingsInfo& setting : *packaged) {
            // Records without a name are dropped. Loading again overwrites equal names but keeps
            // those that are no longer in the package.
            if (!setting.Name.empty()) m_gameSettings.insert_or_assign(std::move(setting.Name), std::move(setting.Value));
        }
    }
    // Raised even when no package was read, so it counts load attempts.
    ++m_generation;
    return true;
}

} // namespace game
