#pragma once
// What the item menus of the make-up, dress-up, nail and hand screens share: which items are
// listed, the lock and sort rules of a button (a rewarded-video lock joins the menu's temporary
// category, so that one video opens the whole menu; a themed item ranks by the active
// promotion), the sorting of a menu's list and the analytics of its tab bar. Main thread only.

#include "progress/banks/LockBank.h"

#include <array>
#include <string>
#include <string_view>

namespace engine { class SceneObject; }

namespace game::ActivityMenus {

inline constexpr int k_promotedThemeSortType = 6;
inline constexpr int k_otherThemeSortType = 2;
// Promoted themes first, then free and rewarded-video items in turn, then the rest by type.
inline constexpr std::array<int, 3> k_iconSortPattern{-7, 0, 5};

struct ItemLock {
    LockBank::LockType m_lockType = LockBank::LockType::NONE;
    int m_sortType = 0;  // the interleaver's type
};

// Items locked by an event (GENERIC) that are still locked are not listed at all.
bool IsHiddenByEvent(const std::string& in_id);
// The lock of in_id (NONE when it has none) and its sort type: the lock's, or for a themed
// item (in_themeKey not empty) the promoted or the other theme type. A rewarded-video lock
// joins the temporary category in_videoCategory.
ItemLock ReadItemLock(const std::string& in_id, const std::string& in_videoCategory, const std::string& in_themeKey);
// The first object named in_name at or below in_root, depth first; null when none is.
engine::SceneObject* FindDescendant(engine::SceneObject& in_root, std::string_view in_name);
// Sets up the lock of an item button: its badge and lock action (the item and its category)
// and its sort type.
void ShowItemLock(engine::SceneObject& in_button, const std::string& in_id, const std::string& in_lockCategory, int in_sortType);
// Sorts the scroll list under in_menu (marked by UIScrollViewStartScroll) with the icon pattern;
// a menu without one stays as it is.
void SortMenu(engine::SceneObject& in_menu, const std::string& in_listName);
// Logs "RV_Decoration_Category_Open" whenever a tab with a sub-menu under in_tabBar is selected.
void WatchTabs(engine::SceneObject& in_tabBar);

} // namespace game::ActivityMenus
