#pragma once
// A plain director for a lobby-like scene: its only service is a flow service, and it shows
// nothing of its own. No scene of the game uses it; the lobby itself has LobbyDirector. Lives
// with its scene; main thread only.

#include "framework/core/LocalDirector.h"

namespace game {

class MainMenuDirector final : public LocalDirector {
public:
    std::string GetDirectorName() const override { return "MainMenuDirector"; }

protected:
    void OnRegisteringLocalServices() override;
};

} // namespace game
