#include "progress/ProgressComponents.h"

#include "progress/theme/ThemeSpriteSetterOverride.h"

#include "engine/serial/ComponentRegistry.h"

namespace game {

void RegisterProgressComponents(engine::ComponentRegistry& io_registry) {
    io_registry.Register<ThemeSpriteSetterOverride>("ThemeSpriteSetterOverride");
}

} // namespace game
