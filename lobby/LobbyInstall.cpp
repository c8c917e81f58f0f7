#include "lobby/LobbyInstall.h"

#include "engine/core/World.h"
#include "lobby/LobbyComponents.h"

namespace game {

void InstallLobby(engine::World& io_world) {
    RegisterLobbyComponents(io_world.GetComponentRegistry());
}

} // namespace game
