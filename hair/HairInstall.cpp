/*
 * Connects the hair module to a world. It registers the hair shader, the component types under
 * their names and two scene services, then fills slots in the world's context with functions that
 * let other modules reach hair features without depending on this one. The slot functions do their
 * lookups when called, not during installation.
 */
#include "hair/HairInstall.h"

#include "hair/head/AvatarHairAdapter.h"
#include "hair/head/HairHead.h"
#include "hair/head/HairService.h"
#include "hair/head/HairShader.h"
#include "hair/head/HairRoot.h"
#include "hair/salon/NavigationHighlight.h"
#include "hair/salon/SalonBackground.h"
#include "hair/salon/SalonComponents.h"
#include "hair/salon/SalonParticleService.h"
#include "hair/salon/UIHairTool.h"
#include "hair/stubble/HairStubble.h"
#include "hair/testscene/HairTestDirector.h"
#include "hair/testscene/HairToolTestDirector.h"
#include "hair/salon/PhotoboothBackground.h"
#include "hair/tools/BackgroundTool.h"
#include "hair/tools/ShowerHead.h"

#include "character/texture/ColourGradientBank.h"
#include "framework/core/LocalDirector.h"
#include "progress/badges/RewardGraphicSources.h"
#include "progress/coins/CurrencyAnimationManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/serial/ComponentRegistry.h"

namespace game {

// The functions stored in the context capture nothing, so they hold no reference to io_world or to
// locals of this call. Calling it again for the same world would assign the same slots anew.
void InstallHair(engine::World& io_world) {
    engine::ComponentRegistry& registry = io_world.GetComponentRegistry();
    RegisterHairShader();
    // The strings are the type names by which object data asks for a component, as in "type":
    // "Image", so they must keep matching the data even if a class is renamed.
    registry.Register<HairHead>("HairHead");
    registry.Register<HairRoot>("HairRoot");
    registry.Register<HairStubble>("HairStubble");
    registry.Register<HairTestDirector>("HairTestDirector");
    registry.Register<HairTestDragMono>("HairTestDragMono");
    registry.Register<HairToolTestDirector>("HairToolTestDirector");
    registry.Register<NavigationHighlight>("NavigationHighlight");
    registry.Register<SalonBackground>("SalonBackground");
    // Adds the salon's own component types to the same registry, so their names must not clash
    // with those listed here.
    RegisterSalonComponents(registry);
    registry.Register<ShowerHead>("ShowerHead");
    registry.Register<PhotoboothBackground>("PhotoboothBackground");
    registry.Register<FAHairSalonPhotoboothBackground>("FAHairSalonPhotoboothBackground");
    registry.Register<CameraTool>("CameraTool");
    // Scenes of the activities and the lobby show hair and sparkles without calling this module.
    LocalDirector::SetServiceRegistration<HairService>(io_world, LocalDirector::ServiceSlot::HAIR);
    // Registered per world and slot like the hair service above; the coin lookup below asks the
    // director for this very service.
    LocalDirector::SetServiceRegistration<SalonParticleService>(io_world, LocalDirector::ServiceSlot::SALON_PARTICLES);
    // Flying coins trail the scene's small shine.
    io_world.GetContext().Get<CurrencyAnimationManager::SparkleEmitterSlot>().m_lookup =
        [](LocalDirector& in_director) -> ICoinSparkleEmitter* { return in_director.GetService<SalonParticleService>(); };
    // A plain function pointer: whoever holds the factory can create the hair adapter without
    // including its header.
    io_world.GetContext().Get<AvatarHairFactory>().m_create = &AvatarHairAdapter::Create;
    // Hair-colour rewards show the salon's bottle of their gradient.
    io_world.GetContext().Get<RewardGraphicSources>().m_colorBottleGraphic =
        [](engine::RectTransform& in_container, const std::string& in_gradient) -> engine::RectTransform* {
        // Looked up by name each time a bottle is wanted, so the gradient need not be in the bank
        // when InstallHair runs.
        const ColourGradient* gradient = ColourGradientBank::GetInstance().GetGradient(in_gradient);
        // An unknown name is not fatal: it leaves a warning with the name, and the null result
        // tells the caller that there is no graphic.
        if (gradient == nullptr) {
            engine::Log::Warning("InstallHair", "no colour gradient '{}' for a colour-bottle reward; it shows no bottle", in_gradient);
            return nullptr;
        }
        // The span only views the colours, so they are copied into a vector for CreateGraphic and
        // the gradient itself stays unchanged.
        const std::span<Colour> colours = gradient->Colors();
        return UIColorBottle::CreateGraphic(in_container, std::vector<Colour>(colours.begin(), colours.end()));
    };
}

} // namespace game
