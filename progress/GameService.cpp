/*
 * Loads or creates the game, saves it together with three banks, and keeps the play time.
 * Initialisation reads the play time first, then tries the save file; if that yields nothing, it
 * builds a fresh game and saves it at once. Play time is a stored number of minutes plus the real
 * time since the last pause, so pausing folds the running part into the stored one and resuming
 * reads it back.
 */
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
// Without a current world the clock reads 0.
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
    FileStore::FileState state;
    // An empty result covers a missing file as well as an unusable one; state tells them apart. A
    // missing file is normal on a first run, so it gets no message here.
    std::optional<Game::Data> data = JsonUtils::ParseJsonFileFromLocation<Game::Data>(k_gameFile, FileLocation::PERSISTENT, state);
    if (!data) {
        // The store has said what it found and did with the file; this says what the game does.
        if (state == FileStore::FileState::KEPT_ASIDE) {
            engine::Log::Warning("GameService::LoadGame", "the saved game is damaged and was kept aside; starting a new game");
        } else if (state == FileStore::FileState::EMPTY) {
            engine::Log::Warning("GameService::LoadGame", "the saved game is empty; starting a new game");
        } else if (state == FileStore::FileState::REFUSED) {
            engine::Log::Error("GameService::LoadGame",
                               "the saved game cannot be used and stays as it is; starting a new game that is not saved this run");
        }
        return false;
    }
    // Assigning destroys any game held before, so pointers from GetGame must not be kept across a
    // further load. A failed load returns earlier and leaves m_game untouched.
    m_game = std::make_unique<Game>(*data);
    m_game->OnLoaded();
    engine::Log::Info("GameService::LoadGame", "loaded the saved game: {} customers served, {}", m_game->GetCustomersServed(),
                      engine::EnumToName(m_game->GetState()));
    return true;
}

bool GameService::SaveGame() {
    if (m_game == nullptr) return false;
    bool saved = detail::SaveEnciphered(k_gameFile, m_game->ToData(), "GameService::SaveGame", "game");
    // Every file is attempted even when an earlier one failed.
    saved = LockBank::GetInstance().SavePersistentLocks() && saved;
    // The call stands to the left of &&; the other way round, an earlier failure would skip this
    // write.
    saved = RewardBank::GetInstance().SavePersistentRewards() && saved;
    saved = TutorialBank::GetInstance().SavePersistentTutorials() && saved;
    if (saved) engine::Log::Info("GameService::SaveGame", "saved the game, locks, rewards and tutorials");
    return saved;
}

void GameService::LoadTotalPlayTime() {
    // Reset first, so that a missing key or world leaves 0.
    m_lastRecordedTotalPlayTimeMins = 0;
    engine::World* world = engine::World::Current();
    if (world != nullptr && world->GetPreferences().HasKey(k_totalPlayTimeKey)) {
        m_lastRecordedTotalPlayTimeMins = world->GetPreferences().GetInt(k_totalPlayTimeKey);
    }
}

void GameService::SaveTotalPlayTime() {
    // The total must be taken before m_lastSuspendTime moves below, or the minutes since the last
    // pause would be lost.
    m_lastRecordedTotalPlayTimeMins = GetTotalPlayTimeMins();
    if (engine::World* world = engine::World::Current()) {
        world->GetPreferences().SetInt(k_totalPlayTimeKey, m_lastRecordedTotalPlayTimeMins);
        world->GetPreferences().Save();
    }
    m_lastSuspendTime = RealtimeSinceStartup();
}

int GameService::GetTotalPlayTimeMins() const {
    // With 10 minutes stored and 150 seconds since the last pause, floor(2.5) + 10 gives 12.
    return static_cast<int>(std::floor((RealtimeSinceStartup() - m_lastSuspendTime) / 60.0)) + m_lastRecordedTotalPlayTimeMins;
}

} // namespace game
