/*
 * Registers the framework's types under the string names by which data asks for them. Components
 * go into the registry passed in, the data module's through a function of its own, while state
 * machine behaviours go into a separate table chosen by their base class.
 */
#include "framework/FrameworkComponents.h"

#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/Polymorphic.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/GlobalDirectorStarter.h"
#include "framework/data/DataComponents.h"
#include "framework/media/SoundComponent.h"
#include "framework/tween/AnimationStateBehaviours.h"
#include "framework/tween/ScreenEffectMono.h"
#include "framework/tween/UIButtonChildAffector.h"
#include "framework/tween/UIInlineGraphicSetter.h"
#include "framework/tween/UILayoutTextScaler.h"

namespace game {

void RegisterFrameworkComponents(engine::ComponentRegistry& io_registry) {
    // The string is the key, independent of the C++ name: changing it breaks data that uses the
    // old one.
    io_registry.Register<GlobalDirector>("GlobalDirector");
    io_registry.Register<GlobalDirectorStarter>("GlobalDirectorStarter");
    io_registry.Register<SoundComponent>("SoundComponent");
    io_registry.Register<ScreenEffectMono>("ScreenEffectMono");
    io_registry.Register<UIButtonChildAffector>("UIButtonChildAffector");
    io_registry.Register<UIInlineGraphicSetter>("UIInlineGraphicSetter");
    io_registry.Register<UILayoutTextScaler>("UILayoutTextScaler");
    RegisterDataComponents(io_registry);
    using Behaviours = engine::PolymorphicTypes<engine::StateMachineBehaviour>;
    // These static calls don't take io_registry, so the two behaviours aren't tied to the registry
    // handed in.
    Behaviours::Register<AnimationVariationChooser>("AnimationVariationChooser");
    Behaviours::Register<AnimationStateStaggerMotionBehaviour>("AnimationStateStaggerMotionBehaviour");
}

} // namespace game
