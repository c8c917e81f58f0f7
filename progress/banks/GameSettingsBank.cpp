#include "progress/banks/GameSettingsBank.h"

#include "progress/detail/SaveFile.h"

#include "engine/core/Log.h"

#include <vector>

namespace game {

namespace {
std::unique_ptr<GameSettingsBank> s_instance;
}

void GameSettingsBank::GameSettingsInfo::DescribeFields(engine::FieldList<GameSettingsInfo>& out_fields) {
    out_fields.Add("Name", &GameSettingsInfo::Name).Add("Value", &GameSettingsInfo::Value);
}

GameSettingsBank& GameSettingsBank::GetInstance() {
    if (s_instance != nullptr) return *s_instance;
    s_instance = std::make_unique<GameSettingsBank>();
    s_instance->LoadGameSettings();
    return *s_instance;
}

void GameSettingsBank::ResetInstance() { s_instance.reset(); }

bool GameSettingsBank::LoadGameSettings() {
    if (auto packaged = detail::LoadPackaged<std::vector<GameSettingsInfo>>(k_initialFilePath)) {
        for (GameSettingsInfo& setting : *packaged) {
            if (!setting.Name.empty()) m_gameSettings.insert_or_assign(std::move(setting.Name), std::move(setting.Value));
        }
    }
    ++m_generation;
    return true;
}

} // namespace game
