#include "progress/GameService.h"

#include "progress/banks/LockBank.h"
#include "progress/banks/RewardBank.h"
#include "progress/detail/SaveFile.h"
#include "progress/tutorial/TutorialBank.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Preferences.h"

#include <cmath>

namespace game {

namespace {
double RealtimeSinceStartup() {
    engine::World* world = engine::World::Current();
    return world != nullptr ? world->GetClock().GetRealtimeSinceStartupAsDouble() : 0.0;
}
} // namespace

void GameService::OnCompleteInitialisation() {
    LoadTotalPlayTime();
    if (LoadGame()) return;
    m_game = std::make_unique<Game>();
    m_game->OnLoaded();
    engine::Log::Info("GameService::OnCompleteInitialisation", "created a new game");
    SaveGame();
}

bool GameService::LoadGame() {
    if (!detail::DoesSaveExist(k_gameFile)) return false;
    std::optional<Game::Data> data = JsonUtils::ParseJsonFileFromLocation<Game::Data>(k_gameFile, FileLocation::PERSISTENT);
    if (!data) {
        engine::Log::Warning("GameService::LoadGame", "saved game unreadable (kept aside); starting a new game");
        return false;
    }
    m_game = std::make_unique<Game>(*data);
    m_game->OnLoaded();
    engine::Log::Info("GameService::LoadGame", "loaded the saved game: {} customers served, {}", m_game->GetCustomersServed(),
                      engine::EnumToName(m_game->GetState()));
    return true;
}

bool GameService::SaveGame() {
    if (m_game == nullptr) return false;
    bool saved = detail::SaveEnciphered(k_gameFile, m_game->ToData());
    if (!saved) engine::Log::Error("GameService::SaveGame", "could not write the game; the previous file stays");
    // Every file is attempted even when an earlier one failed.
    saved = LockBank::GetInstance().SavePersistentLocks() && saved;
    saved = RewardBank::GetInstance().SavePersistentRewards() && saved;
    saved = TutorialBank::GetInstance().SavePersistentTutorials() && saved;
    if (saved) engine::Log::Info("GameService::SaveGame", "saved the game, locks, rewards and tutorials");
    return saved;
}

void GameService::LoadTotalPlayTime() {
    m_lastRecordedTotalPlayTimeMins = 0;
    engine::World* world = engine::World::Current();
    if (world != nullptr && world->GetPreferences().HasKey(k_totalPlayTimeKey)) {
        m_lastRecordedTotalPlayTimeMins = world->GetPreferences().GetInt(k_totalPlayTimeKey);
    }
}

void GameService::SaveTotalPlayTime() {
    m_lastRecordedTotalPlayTimeMins = GetTotalPlayTimeMins();
    if (engine::World* world = engine::World::Current()) {
        world->GetPreferences().SetInt(k_totalPlayTimeKey, m_lastRecordedTotalPlayTimeMins);
        world->GetPreferences().Save();
    }
    m_lastSuspendTime = RealtimeSinceStartup();
}

int GameService::GetTotalPlayTimeMins() const {
    return static_cast<int>(std::floor((RealtimeSinceStartup() - m_lastSuspendTime) / 60.0)) + m_lastRecordedTotalPlayTimeMins;
}

} // namespace game
