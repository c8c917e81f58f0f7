/*
 * Turns lock and theme state into what an item menu shows. ReadItemLock works out an item's lock
 * and sort type, ShowItemLock writes them onto the button's components, and SortMenu then orders
 * the finished list by the types found there, so it belongs after the buttons are set up.
 * WatchTabs is independent of that path and only listens for tab selections.
 */
#include "activities/ActivityMenus.h"

#include "flow/Interleaver.h"
#include "flow/UINavigation.h"
#include "flow/UIScrollViewStartScroll.h"
#include "progress/activity/ActivityPublisherHooks.h"
#include "progress/locks/FALockedButtonController.h"
#include "progress/locks/UILockedButtonStatusController.h"
#include "progress/theme/ThemeBank.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace game::ActivityMenus {

// Both tests matter: a GENERIC item is listed again once its lock opens, and an item with another
// type of lock is not hidden here.
bool IsHiddenByEvent(const std::string& in_id) {
    const LockBank& locks = LockBank::GetInstance();
    return locks.GetLockType(in_id) == LockBank::LockType::GENERIC && locks.IsLocked(in_id);
}

ItemLock ReadItemLock(const std::string& in_id, const std::string& in_videoCategory, const std::string& in_themeKey) {
    LockBank& locks = LockBank::GetInstance();
    ItemLock lock;
    lock.m_lockType = locks.DoesLockExist(in_id) ? locks.GetLockType(in_id) : LockBank::LockType::NONE;
    // This read has a side effect: the lock bank itself is changed for rewarded-video items.
    if (lock.m_lockType == LockBank::LockType::REWARDVIDEO) locks.SetTempCategory(in_id, in_videoCategory);
    lock.m_sortType = static_cast<int>(lock.m_lockType);
    if (!in_themeKey.empty()) {
        std::string promoted;
        // A theme replaces the sort type but leaves the lock type alone. With "X" promoted, an
        // item of theme "X" sorts as 6; one of theme "Y", or any themed item while nothing is
        // promoted, sorts as 2.
        const bool active = ThemeBank::GetInstance().TryGetPriorityActivePromotion(promoted) && promoted == in_themeKey;
        lock.m_sortType = active ? k_promotedThemeSortType : k_otherThemeSortType;
    }
    return lock;
}

engine::SceneObject* FindDescendant(engine::SceneObject& in_root, std::string_view in_name) {
    if (in_root.GetName() == in_name) return &in_root;
    for (std::size_t i = 0; i < in_root.GetChildCount(); ++i) {
        // The first child's whole subtree is searched before the second child, so a deep match
        // there wins over a direct child further on.
        if (engine::SceneObject* found = FindDescendant(in_root.GetChild(i), in_name)) return found;
    }
    return nullptr;
}

void ShowItemLock(engine::SceneObject& in_button, const std::string& in_id, const std::string& in_lockCategory, int in_sortType) {
    if (auto* badge = in_button.GetComponentInChildren<UILockedButtonStatusController>(true)) badge->SetLockName(in_id, in_lockCategory);
    if (auto* lock = in_button.GetComponentInChildren<FALockedButtonController>(true)) {
        lock->m_lockName = in_id;
        lock->m_itemCategory = in_lockCategory;
    }
    if (auto* sort = in_button.GetComponentInChildren<InterleaverSortType>(true)) {
        // The type comes from the caller and not from the lock, so that a theme's override reaches
        // the interleaver.
        sort->Type = in_sortType;
        sort->Identifier = in_id;
    }
}

void SortMenu(engine::SceneObject& in_menu, const std::string& in_listName) {
    UIScrollViewStartScroll* list = in_menu.GetComponentInChildren<UIScrollViewStartScroll>(true);
    if (list == nullptr) return;
    Interleaver::SortElementsInContainer(list->GetObject().GetTransform(), k_iconSortPattern, in_listName);
}

void WatchTabs(engine::SceneObject& in_tabBar) {
    for (UINavigationElement* tab : in_tabBar.GetComponentsInChildren<UINavigationElement>(true)) {
        if (!tab->HasSubMenu()) continue;
        // The hooks and the world are looked up at each selection and not captured, so hooks
        // filled in after this call still count. Deselections also arrive here and are dropped.
        tab->OnSelected.AddListener([](UINavigationElement* in_tab, bool in_selected, UISelectionType in_type) {
            const ActivityPublisherHooks* hooks = ActivityPublisherHooks::Find();
            const engine::World* world = engine::World::Current();
            if (!in_selected || hooks == nullptr || !hooks->m_logEventPair || world == nullptr) return;
            hooks->m_logEventPair("RV_Decoration_Category_Open", in_type == UISelectionType::MANUAL ? "Manually" : "Automatically",
                                  world->GetActiveSceneName() + "_" + in_tab->GetObject().GetName());
        });
    }
}

} // namespace game::ActivityMenus
