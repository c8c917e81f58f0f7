/*
 * Ties the flow's component classes to the string names the component registry knows them by, one
 * call per class. It keeps no state of its own and writes only to the registry it is given. The
 * effect components are handed on to a function of their own, so the registry ends up with both
 * sets.
 */
#include "flow/FlowRegistration.h"

#include "engine/serial/ComponentRegistry.h"
#include "flow/HorizontalItemScrollSnap.h"
#include "flow/Interleaver.h"
#include "flow/UIAnimations.h"
#include "flow/UIAppear.h"
#include "flow/UIAppearElastic.h"
#include "flow/UIBMonoAnimated.h"
#include "flow/UIBase.h"
#include "flow/UIButtonAnimation.h"
#include "flow/UIButtonInteractionController.h"
#include "flow/UICurtain.h"
#include "flow/UIInteractionController.h"
#include "flow/UIToggleInteractionController.h"
#include "flow/UINavigation.h"
#include "flow/UIScrollRect.h"
#include "flow/UIScrollViewStartScroll.h"
#include "flow/UIScrollVelocityInteractionController.h"
#include "flow/UIWaitingController.h"
#include "flow/actions/FlowActions.h"
#include "flow/dialogs/UIDialogs.h"
#include "flow/effects/Effects.h"
#include "flow/states/FSDialogs.h"

namespace game {

void RegisterFlowComponents(engine::ComponentRegistry& io_registry) {
    // The name is a separate string literal, so the compiler does not check it against the class.
    // Renaming a class leaves its registered name as it was, and changing the string changes the
    // name that data must use.
    io_registry.Register<UIBase>("UIBase");
    io_registry.Register<UIBMonoAnimated>("UIBMonoAnimated");
    // UIBackground has no header of its own name among the includes; it comes in through another
    // one. The same holds for several types below, so look for their users here before dropping an
    // include that seems unneeded.
    io_registry.Register<UIBackground>("UIBackground");
    io_registry.Register<UIGlobalBase>("UIGlobalBase");
    io_registry.Register<UICanvasController>("UICanvasController");
    io_registry.Register<UIExternalInteractionController>("UIExternalInteractionController");
    io_registry.Register<UIButtonInteractionController>("UIButtonInteractionController");
    io_registry.Register<UIToggleInteractionController>("UIToggleInteractionController");
    io_registry.Register<UIScrollVelocityInteractionController>("UIScrollVelocityInteractionController");
    io_registry.Register<UIAnimationFade>("UIAnimationFade");
    io_registry.Register<UIAnimationPosition>("UIAnimationPosition");
    io_registry.Register<UIAnimationRotation>("UIAnimationRotation");
    io_registry.Register<UIAnimationScale>("UIAnimationScale");
    io_registry.Register<UIAppear>("UIAppear");
    io_registry.Register<UIAppearStaggeredList>("UIAppearStaggeredList");
    io_registry.Register<UIAppearElastic>("UIAppearElastic");
    io_registry.Register<UIButtonAnimation>("UIButtonAnimation");
    io_registry.Register<UINavigationManager>("UINavigationManager");
    io_registry.Register<UINavigationElement>("UINavigationElement");
    io_registry.Register<UICurtain>("UICurtain");
    io_registry.Register<UIWaitingController>("UIWaitingController");
    io_registry.Register<HorizontalItemScrollSnap>("HorizontalItemScrollSnap");
    io_registry.Register<UIScrollRect>("UIScrollRect");
    io_registry.Register<UIScrollViewStartScroll>("UIScrollViewStartScroll");
    io_registry.Register<InterleaverSortType>("InterleaverSortType");
    // The class is a template argument, so a new action needs its declaration included above as
    // well as a line here.
    io_registry.Register<FAChangeState>("FAChangeState");
    io_registry.Register<FAPushModal>("FAPushModal");
    io_registry.Register<FAPopState>("FAPopState");
    io_registry.Register<FAPopAndChangeState>("FAPopAndChangeState");
    io_registry.Register<FAPopAllAndChangeState>("FAPopAllAndChangeState");
    io_registry.Register<FAPopAndPushState>("FAPopAndPushState");
    io_registry.Register<FAChangeScene>("FAChangeScene");
    io_registry.Register<FAGenericMessage>("FAGenericMessage");
    io_registry.Register<FAWeblink>("FAWeblink");
    io_registry.Register<FAMoviePlay>("FAMoviePlay");
    io_registry.Register<FAFlash>("FAFlash");
    io_registry.Register<UIOkDialog>("UIOkDialog");
    io_registry.Register<UIYesNoDialog>("UIYesNoDialog");
    io_registry.Register<UIAlertBox>("UIAlertBox");
    io_registry.Register<UIDebug>("UIDebug");
    io_registry.Register<DebugMenu>("DebugMenu");
    // Effect types are added in that function, not in this list. It receives the same registry, so
    // a name used there shares one registry with the names above.
    RegisterEffectComponents(io_registry);
}

} // namespace game
