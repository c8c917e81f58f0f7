#include "lobby/LobbyComponents.h"

#include "engine/serial/ComponentRegistry.h"
#include "lobby/ShriekGlobalDirector.h"

namespace game {

void RegisterLobbyComponents(engine::ComponentRegistry& io_registry) {
    io_registry.Register<ShriekGlobalDirector>("ShriekGlobalDirector");
}

} // namespace game
