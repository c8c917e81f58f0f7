#include "framework/FrameworkComponents.h"

#include "engine/serial/ComponentRegistry.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/GlobalDirectorStarter.h"
#include "framework/data/DataComponents.h"
#include "framework/media/SoundComponent.h"

namespace game {

void RegisterFrameworkComponents(engine::ComponentRegistry& io_registry) {
    io_registry.Register<GlobalDirector>("GlobalDirector");
    io_registry.Register<GlobalDirectorStarter>("GlobalDirectorStarter");
    io_registry.Register<SoundComponent>("SoundComponent");
    RegisterDataComponents(io_registry);
}

} // namespace game
