#pragma once
// The global service that owns the one Game: at start-up it loads the saved game or creates a
// new one (an unreadable save is kept aside and becomes a new game); on request it saves the
// game with the lock, reward and tutorial banks; and it keeps the total play time in whole
// minutes in the stored preference "TotalPlayTimeMins" (written on every pause). Registered by
// the application's global director after the customisable-texture service; lives for the whole
// run. Main thread only.

#include "framework/core/Service.h"
#include "progress/game/Game.h"

#include <memory>

namespace game {

class GameService final : public Service {
public:
    static constexpr const char* k_gameFile = "Game";
    static constexpr const char* k_totalPlayTimeKey = "TotalPlayTimeMins";

    // The save game; null until initialisation has run. Valid for the whole run.
    Game* GetGame() const { return m_game.get(); }

    // Reads "Game.json"; false when it is missing or unreadable (an unreadable file is kept aside).
    bool LoadGame();
    // Writes "Game.json", then the locks, rewards and tutorials, in this order. False when any
    // write failed (logged; the files already written stay).
    bool SaveGame();

    void LoadTotalPlayTime();
    // Adds the whole minutes since the last pause to the stored total and flushes the preferences.
    void SaveTotalPlayTime();
    int GetTotalPlayTimeMins() const;

protected:
    void OnCompleteInitialisation() override;
    void OnServicePause() override { SaveTotalPlayTime(); }
    void OnServiceResume() override { LoadTotalPlayTime(); }
    bool IsServiceReady() override { return m_game != nullptr; }

private:
    std::unique_ptr<Game> m_game;
    int m_lastRecordedTotalPlayTimeMins = 0;
    double m_lastSuspendTime = 0.0;  // real time since start at the last pause, seconds (double: long runs)
};

} // namespace game
