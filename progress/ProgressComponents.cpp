/*
 * Ties the progress component classes to the names by which scenes and templates ask for them. The
 * single function fills the registry it is given and keeps no state of its own, so it has to run
 * on a world's registry before content that uses these names is loaded.
 */
#include "progress/ProgressComponents.h"

#include "progress/activity/FACompleteActivities.h"
#include "progress/activity/ProgressSparkleMono.h"
#include "progress/activity/UIActivity.h"
#include "progress/activity/UIValidateButton.h"
#include "progress/badges/GraphicProviders.h"
#include "progress/badges/NewItemBadges.h"
#include "progress/coins/CurrencyAnimationManager.h"
#include "progress/locks/FALockedButtonController.h"
#include "progress/locks/UIButtonStatus.h"
#include "progress/locks/UILockedButtonStatusController.h"
#include "progress/locks/UIPurchaseDialog.h"
#include "progress/coins/CurrencyMono.h"
#include "progress/theme/ThemeInstantiator.h"
#include "progress/theme/ThemeSpriteSetterOverride.h"
#include "progress/tutorial/TutorialTrackerMono.h"
#include "progress/tutorial/UITutorial.h"
#include "progress/tutorial/UITutorialAvatar.h"
#include "progress/tutorial/UITutorialMessage.h"

#include "engine/serial/ComponentRegistry.h"

namespace game {

// The strings are part of the data format: existing scenes and templates hold them. A class may be
// renamed in code, but its string must stay, or content that names it no longer finds its type. A
// new component needs both its include and a line here.
void RegisterProgressComponents(engine::ComponentRegistry& io_registry) {
    io_registry.Register<CurrencyAnimationManager>("CurrencyAnimationManager");
    io_registry.Register<FACompleteActivities>("FACompleteActivities");
    io_registry.Register<FALockedButtonController>("FALockedButtonController");
    // The graphic providers and the badges have no headers of their own names; the two plural
    // headers of badges/ bring them in.
    io_registry.Register<ImageGraphicProvider>("ImageGraphicProvider");
    io_registry.Register<NewBadgeSingle>("NewBadgeSingle");
    io_registry.Register<NewItemBadge>("NewItemBadge");
    io_registry.Register<NewItemBadgeOther>("NewItemBadgeOther");
    io_registry.Register<ProgressSparkleMono>("ProgressSparkleMono");
    io_registry.Register<RigGraphicProvider>("RigGraphicProvider");
    io_registry.Register<UIActivity>("UIActivity");
    io_registry.Register<UIButtonStatus>("UIButtonStatus");
    io_registry.Register<UILockedButtonStatusController>("UILockedButtonStatusController");
    io_registry.Register<UIPurchaseDialog>("UIPurchaseDialog");
    io_registry.Register<UIValidateButton>("UIValidateButton");
    // The alphabetical run ends above; currency, theme and tutorial components follow in groups.
    // No call uses the result of another.
    io_registry.Register<CurrencyMono>("CurrencyMono");
    io_registry.Register<ThemeInstantiator>("ThemeInstantiator");
    io_registry.Register<ThemeSpriteSetterOverride>("ThemeSpriteSetterOverride");
    io_registry.Register<TutorialTrackerMono>("TutorialTrackerMono");
    io_registry.Register<UITutorial>("UITutorial");
    io_registry.Register<UITutorialAvatar>("UITutorialAvatar");
    io_registry.Register<UITutorialMessage>("UITutorialMessage");
}

} // namespace game
