#pragma once
// What the nail and hand screens' item buttons share: the entry each button shows (its item,
// lock and badge category, sort group, tracker, click sound, icon or swatch tint), worked out
// from the locks and themes, and the button made from its template under a menu. Rewarded-video
// locks get the menu's temporary category here, so that one video opens the whole menu. Main
// thread only.

#include "character/texture/Colour.h"
#include "progress/banks/LockBank.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

namespace game {

class UIBase;
class UINavigationElement;

struct NailsMenuButton {
    std::string m_id;
    LockBank::LockType m_lockType = LockBank::LockType::NONE;
    std::string m_lockCategory;        // the badge's and the lock action's category
    int m_sortType = 0;                // the interleaver's group
    std::string m_trackerName;
    std::string m_clickSound;          // empty: the template's own
    std::string m_iconKey;             // empty: the template's icon
    std::optional<Colour> m_tint;      // colour buttons: the child "Colour"'s tint
    bool m_tracksTutorial = false;     // the tracker follows the button and sends its messages
};

namespace NailsMenuButtons {

inline constexpr int k_promotedThemeSortType = 6;
inline constexpr int k_otherThemeSortType = 2;
// Promoted themes first, then free and rewarded-video items in turn, then the rest by group.
inline constexpr std::array<int, 3> k_iconSortPattern{-7, 0, 5};

// Items locked by an event (GENERIC) that are still locked are not listed at all.
bool IsHiddenByEvent(const std::string& in_id);
// The entry for in_id in menu in_menu: its lock, the temporary category in_lockPrefix + menu for
// a rewarded-video lock, the sort group (a themed item ranks by the active promotion) and the
// tracker in_trackerPrefix + in_id.
NailsMenuButton MakeEntry(const std::string& in_id, std::string_view in_menu, std::string_view in_lockPrefix, std::string in_lockCategory,
                          std::string_view in_trackerPrefix, const std::string& in_themeKey);
// The button from in_template under in_parent, set up from in_entry with in_ui as its base;
// null (logged) when the template is missing.
engine::SceneObject* AddButton(UIBase& in_ui, const char* in_template, engine::SceneObject& in_parent, const NailsMenuButton& in_entry);
// The first object named in_name at or below in_root, depth first; null when none is.
engine::SceneObject* FindDescendant(engine::SceneObject& in_root, std::string_view in_name);
// Sorts the scroll list under in_menu with the shared icon pattern.
void SortMenu(engine::SceneObject& in_menu, const std::string& in_listName);
// Logs "RV_Decoration_Category_Open" whenever a tab with a sub-menu under in_tabBar is selected.
void WatchTabs(engine::SceneObject& in_tabBar);

} // namespace NailsMenuButtons

} // namespace game
