/*
 * Connects the character code to the world's shared slots: the texture service registration, the
 * character store, three component types and two function hooks. The hooks let holders of the
 * context reach character names and gradient colours through plain function slots.
 */
#include "character/CharacterInstall.h"

#include "character/animation/CharacterAnimationSettingsMono.h"
#include "character/attachments/PlacedObjects.h"
#include "character/model/CharacterFileStore.h"
#include "character/model/CharacterUtils.h"
#include "character/texture/ColourGradientBank.h"
#include "character/texture/CustomisableTextureService.h"
#include "engine/core/World.h"
#include "engine/serial/ComponentRegistry.h"
#include "framework/core/GlobalDirector.h"
#include "progress/badges/RewardGraphicSources.h"
#include "progress/tutorial/TutorialService.h"

namespace game {

void InstallCharacter(engine::World& io_world) {
    GlobalDirector::SetServiceRegistration<CustomisableTextureService>(io_world, GlobalDirector::ServiceSlot::CUSTOMISABLE_TEXTURE);
    io_world.GetContext().Get<CharacterStoreSlot>().m_store = std::make_unique<CharacterFileStore>();
    // The text is the registry key and is separate from the C++ type name, so renaming a class
    // does not change it.
    io_world.GetComponentRegistry().Register<Accessory>("Accessory");
    io_world.GetComponentRegistry().Register<MakeUpSticker>("MakeUpSticker");
    io_world.GetComponentRegistry().Register<CharacterAnimationSettingsMono>("CharacterAnimationSettingsMono");
    io_world.GetContext().Get<CustomerShortNameSlot>().m_shortName = &CharacterUtils::CharacterToShortDisplayName;
    // The bank is asked at each call, not at installation. An unknown gradient returns false and
    // leaves out_colours untouched; a known one replaces its whole contents.
    io_world.GetContext().Get<RewardGraphicSources>().m_gradientColours = [](const std::string& in_gradient, std::vector<glm::vec4>& out_colours) {
        const ColourGradient* gradient = ColourGradientBank::GetInstance().GetGradient(in_gradient);
        if (gradient == nullptr) return false;
        const std::span<Colour> colours = gradient->Colors();
        out_colours.assign(colours.begin(), colours.end());
        return true;
    };
}

} // namespace game
