#include "framework/FrameworkComponents.h"

#include "engine/serial/ComponentRegistry.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/GlobalDirectorStarter.h"

namespace game {

void RegisterFrameworkComponents(engine::ComponentRegistry& io_registry) {
    io_registry.Register<GlobalDirector>("GlobalDirector");
    io_registry.Register<GlobalDirectorStarter>("GlobalDirectorStarter");
}

} // namespace game
