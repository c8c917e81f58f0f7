#include "framework/FrameworkComponents.h"

#include "engine/serial/ComponentRegistry.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/GlobalDirectorStarter.h"
#include "framework/data/DataComponents.h"

namespace game {

void RegisterFrameworkComponents(engine::ComponentRegistry& io_registry) {
    io_registry.Register<GlobalDirector>("GlobalDirector");
    io_registry.Register<GlobalDirectorStarter>("GlobalDirectorStarter");
    RegisterDataComponents(io_registry);
}

} // namespace game
