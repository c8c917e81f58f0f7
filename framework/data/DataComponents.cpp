/*
 * Binds SpriteSetter to the string name under which the registry knows it.
 */
#include "framework/data/DataComponents.h"

#include "engine/serial/ComponentRegistry.h"
#include "framework/data/SpriteSetter.h"

namespace game {

void RegisterDataComponents(engine::ComponentRegistry& io_registry) {
    io_registry.Register<SpriteSetter>("SpriteSetter");
}

} // namespace game
