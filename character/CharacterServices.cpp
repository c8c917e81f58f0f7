#include "character/CharacterServices.h"

#include "character/CustomisableTextureService.h"
#include "framework/core/GlobalDirector.h"

namespace game {

void RegisterCharacterServices() {
    GlobalDirector::SetServiceRegistration<CustomisableTextureService>(GlobalDirector::ServiceSlot::CUSTOMISABLE_TEXTURE);
}

} // namespace game
