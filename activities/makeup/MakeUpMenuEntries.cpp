/*
 * Turns fixed menu tables and bank contents into a flat list of button descriptions. A table row
 * names the menu and the mode its buttons drive; ColourEntries, BankEntries or StickerEntries
 * walks the matching bank, drops hidden items and lets Entry fill in the shared part before adding
 * icons, tint or click sound. Nothing is cached, so locks and event visibility are read again on
 * each call, and a list built earlier does not follow later changes.
 */
#include "activities/makeup/MakeUpMenuEntries.h"

#include "activities/ActivityMenus.h"
#include "activities/banks/MakeUpBank.h"
#include "activities/banks/MakeUpStickerBank.h"
#include "character/model/CharacterUtils.h"
#include "character/texture/ColourGradient.h"
#include "character/texture/ColourGradientBank.h"

#include "engine/core/Log.h"

namespace game {

using Type = MakeUpActivityType;

namespace {

// One-element arrays at namespace scope, because the bank table below stores spans that point into
// them; they have to live as long as the table.
constexpr int k_eyeShadow[] = {static_cast<int>(MakeUpCategory::EYESHADOW)};
constexpr int k_eyeliner[] = {static_cast<int>(MakeUpCategory::EYELINER)};
constexpr int k_eyelashes[] = {static_cast<int>(MakeUpCategory::EYELASHES)};
constexpr int k_contacts[] = {static_cast<int>(MakeUpCategory::CONTACTS)};
constexpr int k_lipstick[] = {static_cast<int>(MakeUpCategory::LIPSTICK)};

// What every button shares: the lock and its badge, the temporary category of a video lock,
// the sort type and the tracker.
MakeUpMenuEntry Entry(const std::string& in_id, Type in_activity, std::string_view in_menu, std::string in_lockCategory,
                      std::string_view in_trackerPrefix, const std::string& in_themeKey) {
    // Two different categories are in play. The lock is read under "MakeUp_" plus the menu name,
    // for example "MakeUp_Eyeliner", while the entry carries whatever the caller passes, which is
    // plain "Eyeliner" for a bank row.
    MakeUpMenuEntry entry;
    entry.m_id = in_id;
    entry.m_activity = in_activity;
    const ActivityMenus::ItemLock lock = ActivityMenus::ReadItemLock(
        in_id, std::string(MakeUpMenuEntries::k_lockCategoryPrefix) + std::string(in_menu), in_themeKey);
    entry.m_lockType = lock.m_lockType;
    entry.m_sortType = lock.m_sortType;
    entry.m_lockCategory = std::move(in_lockCategory);
    entry.m_trackerName = std::string(in_trackerPrefix) + in_id;
    return entry;
}

} // namespace

// The menu name and the palette name differ: the "Lipstick" menu is filled from the palette
// "Lips". The "Lipstick" menu name returns in the bank table with LIPSTICK_PATTERN, so the name
// alone does not tell which mode a button drives.
const std::array<MakeUpMenuEntries::ColourMenuPairing, 2> MakeUpMenuEntries::k_colourMenuPairings{{
    {"Lipstick", Type::LIPSTICK_COLOUR, "Lips", "ui_lips_base", "ui_lips"},
    {"Eyebrows", Type::EYEBROWS, "Brows", "ui_brow_base", "ui_brow"},
}};

// Every row uses FilterPolicy::NONE, so the character given to BankEntries has no effect on these
// menus until a row is switched to REMOVE_OTHER_CHARS.
const std::array<MakeUpMenuEntries::MakeupBankMenuPairing, 5> MakeUpMenuEntries::k_makeUpBankMenuPairings{{
    {"EyeShadow", k_eyeShadow, Type::EYESHADOW, FilterPolicy::NONE},
    {"Eyeliner", k_eyeliner, Type::EYELINER, FilterPolicy::NONE},
    {"Eyelashes", k_eyelashes, Type::EYELASHES, FilterPolicy::NONE},
    {"Contacts", k_contacts, Type::CONTACTS, FilterPolicy::NONE},
    {"Lipstick", k_lipstick, Type::LIPSTICK_PATTERN, FilterPolicy::NONE},
}};

const std::array<MakeUpMenuEntries::MenuPairing, 1> MakeUpMenuEntries::k_stickerMenuPairings{{{"Stickers", Type::STICKERS}}};

// Contacts and stickers have no row here. Lipstick has one row for its two modes, and it names
// LIPSTICK_COLOUR.
const std::array<MakeUpMenuEntries::MenuPairing, 5> MakeUpMenuEntries::k_eraseButtonPairings{{
    {"EyeShadow", Type::EYESHADOW},
    {"Eyeliner", Type::EYELINER},
    {"Lipstick", Type::LIPSTICK_COLOUR},
    {"Eyebrows", Type::EYEBROWS},
    {"Eyelashes", Type::EYELASHES},
}};

// These names must match the m_uiElementName values of the tables above exactly.
const std::array<std::string_view, 7> MakeUpMenuEntries::k_sortableMenus{"EyeShadow", "Eyeliner", "Lipstick", "Eyebrows",
                                                                         "Eyelashes", "Contacts", "Stickers"};

std::optional<Colour> MakeUpMenuEntries::SwatchTint(const std::string& in_gradientName) {
    const ColourGradient* gradient = ColourGradientBank::GetInstance().GetGradient(in_gradientName);
    const std::span<Colour> colours = gradient != nullptr ? gradient->Colors() : std::span<Colour>{};
    // Indices 4 and 5 are read below, so six colours are the minimum. An unknown gradient becomes
    // an empty span and takes the same path, logged as having 0 colours.
    if (colours.size() < 6) {
        engine::Log::Warning("MakeUpMenuEntries::SwatchTint", "gradient '{}' has {} colours, fewer than 6; its swatch stays untinted",
                             in_gradientName, colours.size());
        return std::nullopt;
    }
    // A weight of 0.5 gives the midpoint: channel values 0.4 and 0.6 become 0.5.
    return LerpUnclamped(colours[4], colours[5], 0.5f);
}

std::vector<MakeUpMenuEntry> MakeUpMenuEntries::ColourEntries(const ColourMenuPairing& in_row) {
    std::vector<MakeUpMenuEntry> entries;
    for (const std::string& gradient : ColourGradientBank::GetInstance().GetPalette(std::string(in_row.m_colourPaletteName))) {
        if (ActivityMenus::IsHiddenByEvent(gradient)) continue;
        // Gradients bring no theme of their own, so the theme key is passed empty.
        MakeUpMenuEntry entry = Entry(gradient, in_row.m_activity, in_row.m_uiElementName, std::string(in_row.m_uiElementName),
                                      k_colourTrackerPrefix, "");
        entry.m_iconKey = in_row.m_iconKey;
        entry.m_colourIconKey = in_row.m_colourIconKey;
        entry.m_tint = SwatchTint(gradient);
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<MakeUpMenuEntry> MakeUpMenuEntries::BankEntries(const MakeupBankMenuPairing& in_row, Characters in_character) {
    const MakeUpBank& bank = MakeUpBank::GetInstance();
    std::vector<MakeUpMenuEntry> entries;
    for (int category : in_row.m_categories) {
        const auto ids = bank.MakeUpByCategory.find(static_cast<MakeUpCategory>(category));
        // A category without items in the bank is skipped, and the row's other categories are
        // still listed.
        if (ids == bank.MakeUpByCategory.end()) continue;
        for (const std::string& id : ids->second) {
            const MakeUpData* item = bank.MakeUp.Find(id);
            // The category index and the item table are separate lookups, so an id may be listed
            // without an item. The null test has to come before ThemeKey and IconKey are read
            // below.
            if (!FilterAllow(in_row.m_filterPolicy, id, in_character) || item == nullptr || ActivityMenus::IsHiddenByEvent(id)) continue;
            MakeUpMenuEntry entry =
                Entry(id, in_row.m_activity, in_row.m_uiElementName, std::string(in_row.m_uiElementName), k_selectTrackerPrefix, item->ThemeKey);
            entry.m_iconKey = item->IconKey;
            // Lenses are put on by the tap itself instead of being painted, so the button plays
            // the tool sound. It is built with the same "SFX_Tool_Use_" prefix that the painting
            // modes use for their stroke sound.
            if (in_row.m_activity == Type::CONTACTS) entry.m_clickSound = "SFX_Tool_Use_" + MakeUpActivityTypeName(Type::CONTACTS);
            entries.push_back(std::move(entry));
        }
    }
    return entries;
}

std::vector<MakeUpMenuEntry> MakeUpMenuEntries::StickerEntries(const MenuPairing& in_row) {
    std::vector<MakeUpMenuEntry> entries;
    for (const StickerMetaData& sticker : MakeUpStickerBank::Read()) {
        if (ActivityMenus::IsHiddenByEvent(sticker.Id)) continue;
        // The sticker lock category has no underscore: "MakeUp" + "Stickers".
        MakeUpMenuEntry entry = Entry(sticker.Id, in_row.m_activity, in_row.m_uiElementName, "MakeUp" + std::string(in_row.m_uiElementName),
                                      k_stickerTrackerPrefix, sticker.ThemeKey);
        // The sticker's id doubles as its icon key.
        entry.m_iconKey = sticker.Id;
        entry.m_clickSound = "SFX_Tool_Use_" + MakeUpActivityTypeName(in_row.m_activity);
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Works on the id's text alone: the id is refused when it contains the name of any character but
// in_character, wherever in the id that name stands and with upper and lower case kept apart. An
// id that names no character is allowed for everyone.
bool MakeUpMenuEntries::FilterAllow(FilterPolicy in_policy, std::string_view in_itemId, Characters in_character) {
    if (in_policy == FilterPolicy::NONE) return true;
    for (int i = 0; i < static_cast<int>(Characters::COUNT); ++i) {
        const auto other = static_cast<Characters>(i);
        if (other == in_character) continue;
        const std::string name = CharacterUtils::CharacterToName(other);
        // The empty test matters: an empty name is found at position 0 of every id, so one
        // character without a name would empty the whole menu.
        if (!name.empty() && in_itemId.find(name) != std::string_view::npos) return false;
    }
    return true;
}

} // namespace game
