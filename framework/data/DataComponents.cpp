#include "framework/data/DataComponents.h"

#include "engine/serial/ComponentRegistry.h"
#include "framework/data/SpriteSetter.h"
#include "framework/data/TextLocalisationMono.h"
#include "framework/data/UISpriteSetter.h"

namespace game {

void RegisterDataComponents(engine::ComponentRegistry& io_registry) {
    io_registry.Register<SpriteSetter>("SpriteSetter");
    io_registry.Register<UISpriteSetter>("UISpriteSetter");
    io_registry.Register<TextLocalisationMono>("TextLocalisationMono");
}

} // namespace game
