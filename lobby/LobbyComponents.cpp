#include "lobby/LobbyComponents.h"

#include "engine/serial/ComponentRegistry.h"
#include "lobby/ShriekGlobalDirector.h"
#include "lobby/splash/MainDirector.h"

namespace game {

void RegisterLobbyComponents(engine::ComponentRegistry& io_registry) {
    io_registry.Register<ShriekGlobalDirector>("ShriekGlobalDirector");
    io_registry.Register<MainDirector>("MainDirector");
}

} // namespace game
