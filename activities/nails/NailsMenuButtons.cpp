#include "activities/nails/NailsMenuButtons.h"

#include "flow/Interleaver.h"
#include "flow/UIBase.h"
#include "flow/UIButtonInteractionController.h"
#include "flow/UINavigation.h"
#include "flow/UIScrollViewStartScroll.h"
#include "framework/data/UISpriteSetter.h"
#include "progress/activity/ActivityPublisherHooks.h"
#include "progress/locks/FALockedButtonController.h"
#include "progress/locks/UILockedButtonStatusController.h"
#include "progress/theme/ThemeBank.h"
#include "progress/tutorial/TutorialTrackerMono.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"

namespace game::NailsMenuButtons {

bool IsHiddenByEvent(const std::string& in_id) {
    const LockBank& locks = LockBank::GetInstance();
    return locks.GetLockType(in_id) == LockBank::LockType::GENERIC && locks.IsLocked(in_id);
}

NailsMenuButton MakeEntry(const std::string& in_id, std::string_view in_menu, std::string_view in_lockPrefix, std::string in_lockCategory,
                          std::string_view in_trackerPrefix, const std::string& in_themeKey) {
    LockBank& locks = LockBank::GetInstance();
    NailsMenuButton entry;
    entry.m_id = in_id;
    entry.m_lockType = locks.DoesLockExist(in_id) ? locks.GetLockType(in_id) : LockBank::LockType::NONE;
    if (entry.m_lockType == LockBank::LockType::REWARDVIDEO) locks.SetTempCategory(in_id, std::string(in_lockPrefix) + std::string(in_menu));
    entry.m_lockCategory = std::move(in_lockCategory);
    entry.m_sortType = static_cast<int>(entry.m_lockType);
    if (!in_themeKey.empty()) {
        std::string promoted;
        const bool active = ThemeBank::GetInstance().TryGetPriorityActivePromotion(promoted) && promoted == in_themeKey;
        entry.m_sortType = active ? k_promotedThemeSortType : k_otherThemeSortType;
    }
    entry.m_trackerName = std::string(in_trackerPrefix) + in_id;
    return entry;
}

engine::SceneObject* FindDescendant(engine::SceneObject& in_root, std::string_view in_name) {
    if (in_root.GetName() == in_name) return &in_root;
    for (std::size_t i = 0; i < in_root.GetChildCount(); ++i) {
        if (engine::SceneObject* found = FindDescendant(in_root.GetChild(i), in_name)) return found;
    }
    return nullptr;
}

engine::SceneObject* AddButton(UIBase& in_ui, const char* in_template, engine::SceneObject& in_parent, const NailsMenuButton& in_entry) {
    engine::SceneObject* button = in_parent.GetWorld().Instantiate(in_template, &in_parent);
    if (button == nullptr) {
        engine::Log::Error("NailsMenuButtons::AddButton", "template '{}' is missing; no button for '{}'", in_template, in_entry.m_id);
        return nullptr;
    }
    if (auto* controller = button->GetComponentInChildren<UIButtonInteractionController>(true)) {
        controller->SetBase(&in_ui);
        if (!in_entry.m_clickSound.empty()) controller->m_onClickSfxId = in_entry.m_clickSound;
    }
    if (engine::Transform* icon = button->GetTransform().Find("Icon"); icon != nullptr && !in_entry.m_iconKey.empty()) {
        if (auto* setter = icon->GetObject().GetComponent<UISpriteSetter>()) setter->SetSprite(in_entry.m_iconKey);
    }
    if (engine::Transform* colour = button->GetTransform().Find("Colour"); colour != nullptr && in_entry.m_tint) {
        if (auto* image = colour->GetObject().GetComponent<engine::Image>()) image->SetColor(*in_entry.m_tint);
    }
    if (auto* badge = button->GetComponentInChildren<UILockedButtonStatusController>(true)) badge->SetLockName(in_entry.m_id, in_entry.m_lockCategory);
    if (auto* lock = button->GetComponentInChildren<FALockedButtonController>(true)) {
        lock->m_lockName = in_entry.m_id;
        lock->m_itemCategory = in_entry.m_lockCategory;
    }
    if (auto* sort = button->GetComponentInChildren<InterleaverSortType>(true)) {
        sort->Type = in_entry.m_sortType;
        sort->Identifier = in_entry.m_id;
    }
    if (auto* tracker = button->GetComponentInChildren<TutorialTrackerMono>(true)) {
        tracker->RenameTracker(in_entry.m_trackerName);
        if (in_entry.m_tracksTutorial) {
            tracker->TrackPosition = true;
            tracker->SendTutorialMessage = true;
        }
    }
    return button;
}

void SortMenu(engine::SceneObject& in_menu, const std::string& in_listName) {
    UIScrollViewStartScroll* list = in_menu.GetComponentInChildren<UIScrollViewStartScroll>(true);
    if (list == nullptr) return;
    Interleaver::SortElementsInContainer(list->GetObject().GetTransform(), k_iconSortPattern, in_listName);
}

void WatchTabs(engine::SceneObject& in_tabBar) {
    for (UINavigationElement* tab : in_tabBar.GetComponentsInChildren<UINavigationElement>(true)) {
        if (!tab->HasSubMenu()) continue;
        tab->OnSelected.AddListener([](UINavigationElement* in_tab, bool in_selected, UISelectionType in_type) {
            const ActivityPublisherHooks* hooks = ActivityPublisherHooks::Find();
            const engine::World* world = engine::World::Current();
            if (!in_selected || hooks == nullptr || !hooks->m_logEventPair || world == nullptr) return;
            hooks->m_logEventPair("RV_Decoration_Category_Open", in_type == UISelectionType::MANUAL ? "Manually" : "Automatically",
                                  world->GetActiveSceneName() + "_" + in_tab->GetObject().GetName());
        });
    }
}

} // namespace game::NailsMenuButtons
