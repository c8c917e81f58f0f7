#pragma once
// What the make-up menus list, worked out from their fixed tables, the gradient, make-up and
// sticker banks and the locks: for every button its item, lock, badge category, sort type,
// icons, swatch tint, click sound and tutorial tracker. The scene's UI makes one button per
// entry; the event rewards read the colour table. Rewarded-video locks get the menu's
// temporary category here, so that one video opens the whole menu. Main thread only.

#include "activities/makeup/MakeUpActivityType.h"
#include "character/texture/Colour.h"
#include "progress/banks/LockBank.h"
#include "progress/game/Characters.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct MakeUpMenuEntry {
    std::string m_id;                 // gradient name, make-up item id or sticker id
    MakeUpActivityType m_activity = MakeUpActivityType::EYESHADOW;
    LockBank::LockType m_lockType = LockBank::LockType::NONE;
    std::string m_lockCategory;       // the badge's and the lock action's category
    int m_sortType = 0;               // the interleaver's type
    std::string m_iconKey;
    std::string m_colourIconKey;      // colour buttons: the tinted swatch
    std::optional<Colour> m_tint;     // none: the swatch stays untinted
    std::string m_clickSound;         // empty: the template's own
    std::string m_trackerName;
};

class MakeUpMenuEntries {
public:
    enum class FilterPolicy { NONE = 0, REMOVE_OTHER_CHARS = 1 };
    struct ColourMenuPairing {
        std::string_view m_uiElementName;
        MakeUpActivityType m_activity;
        std::string_view m_colourPaletteName;
        std::string_view m_iconKey;
        std::string_view m_colourIconKey;
    };
    struct MakeupBankMenuPairing {
        std::string_view m_uiElementName;
        std::span<const int> m_categories;  // MakeUpCategory values
        MakeUpActivityType m_activity;
        FilterPolicy m_filterPolicy;
    };
    struct MenuPairing {
        std::string_view m_uiElementName;
        MakeUpActivityType m_activity;
    };

    static constexpr std::string_view k_lockCategoryPrefix = "MakeUp_";
    static constexpr std::string_view k_colourTrackerPrefix = "UIMakeUpColourButton_";
    static constexpr std::string_view k_selectTrackerPrefix = "UIMakeUpSelectButton_";
    static constexpr std::string_view k_stickerTrackerPrefix = "UIMakeUpStickerButton_";

    static const std::array<ColourMenuPairing, 2> k_colourMenuPairings;
    static const std::array<MakeupBankMenuPairing, 5> k_makeUpBankMenuPairings;
    static const std::array<MenuPairing, 1> k_stickerMenuPairings;
    static const std::array<MenuPairing, 5> k_eraseButtonPairings;
    static const std::array<std::string_view, 7> k_sortableMenus;

    // One colour button per gradient of the palette, in palette order; event-locked ones still
    // locked are left out.
    static std::vector<MakeUpMenuEntry> ColourEntries(const ColourMenuPairing& in_row);
    // One button per bank item of the row's categories, in file order; items of other
    // characters (by policy) and event-locked ones still locked are left out.
    static std::vector<MakeUpMenuEntry> BankEntries(const MakeupBankMenuPairing& in_row, Characters in_character);
    // One button per sticker of the sticker bank, in file order.
    static std::vector<MakeUpMenuEntry> StickerEntries(const MenuPairing& in_row);
    // False for REMOVE_OTHER_CHARS when the id holds another character's asset name.
    static bool FilterAllow(FilterPolicy in_policy, std::string_view in_itemId, Characters in_character);
    // Halfway between the gradient's colours 4 and 5; none (logged) for a shorter gradient.
    static std::optional<Colour> SwatchTint(const std::string& in_gradientName);
};

} // namespace game
