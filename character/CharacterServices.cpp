/*
 * Fills the customisable-texture slot with the same call that InstallCharacter makes, without its
 * store, components or hooks.
 */
#include "character/CharacterServices.h"

#include "character/texture/CustomisableTextureService.h"
#include "framework/core/GlobalDirector.h"

namespace game {

void RegisterCharacterServices(engine::World& io_world) {
    GlobalDirector::SetServiceRegistration<CustomisableTextureService>(io_world, GlobalDirector::ServiceSlot::CUSTOMISABLE_TEXTURE);
}

} // namespace game
