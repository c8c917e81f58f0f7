#pragma once
// What the nail and hand screens' item buttons share: the entry each button shows (its item,
// lock and badge category, sort group, tracker, click sound, icon or swatch tint), worked out
// from the locks and themes, and the button made from its template under a menu. Main thread
// only.

#include "character/texture/Colour.h"
#include "progress/banks/LockBank.h"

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

// The entry for in_id in menu in_menu: its lock and sort group (ActivityMenus::ReadItemLock,
// the temporary category in_lockPrefix + menu) and the tracker in_trackerPrefix + in_id.
NailsMenuButton MakeEntry(const std::string& in_id, std::string_view in_menu, std::string_view in_lockPrefix, std::string in_lockCategory,
                          std::string_view in_trackerPrefix, const std::string& in_themeKey);
// The button from in_template under in_parent, set up from in_entry with in_ui as its base;
// null (logged) when the template is missing.
engine::SceneObject* AddButton(UIBase& in_ui, const char* in_template, engine::SceneObject& in_parent, const NailsMenuButton& in_entry);

} // namespace NailsMenuButtons

} // namespace game
