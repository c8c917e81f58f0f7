/*
 * Looks up a character's asset name, display names and hair gradient in one constant table. The
 * Characters value is itself the row index, so FindRow only checks the range, and RequireRow adds
 * an error line for the lookups that have no fallback. The display names hold text keys, which
 * pass through the localisation service before they are returned.
 */
#include "character/model/CharacterUtils.h"

#include "engine/core/Log.h"
#include "framework/core/GlobalDirector.h"
#include "framework/data/LocalisationService.h"

#include <array>
#include <string_view>

namespace game {

namespace {

// The views point at string literals, so a row can be copied freely. A row left out of the table
// would still compile, with empty views in its place, so a new Characters value needs its row
// added at the same position.
struct CharacterRow {
    std::string_view m_name;
    std::string_view m_displayKey;
    std::string_view m_gradient;
};

// Indexed by the Characters value.
constexpr std::array<CharacterRow, static_cast<std::size_t>(Characters::COUNT)> k_rows{{
    {"sylphine", "TEXT_CHARACTER_SYLPHINE", "Magenta"},
    {"ravinia", "TEXT_CHARACTER_RAVINIA", "Brown"},
    {"zenobe", "TEXT_CHARACTER_ZENOBE", "Black"},
    {"morvella", "TEXT_CHARACTER_MORVE", "Black"},
    {"seamora", "TEXT_CHARACTER_SEAMORA", "Black"},
    {"coralind", "TEXT_CHARACTER_CORALIND", "Yellow"},
    {"lupetta", "TEXT_CHARACTER_LUPETTA", "Blue"},
    {"umbrine", "TEXT_CHARACTER_UMBRINE", "Purple"},
}};

// Stands in for a missing row, which is why the gradient lookup has a result for every value.
constexpr std::string_view k_defaultGradient = "Black";

// Compares as a signed int, so that a negative value is refused instead of turning into a huge
// index.
const CharacterRow* FindRow(Characters in_character) {
    const int index = static_cast<int>(in_character);
    if (index < 0 || index >= static_cast<int>(k_rows.size())) return nullptr;
    return &k_rows[static_cast<std::size_t>(index)];
}

// The row, or null with the unsupported-value line under in_where.
const CharacterRow* RequireRow(Characters in_character, const char* in_where) {
    const CharacterRow* row = FindRow(in_character);
    if (row == nullptr) {
        // A value without an enum name is logged as its number instead.
        const std::string_view name = engine::EnumToName(in_character);
        engine::Log::Error(in_where, "'{}' is not a supported Character",
                           name.empty() ? std::to_string(static_cast<int>(in_character)) : std::string(name));
    }
    return row;
}

// Without a localisation service the key itself is returned, so the caller still has some text to
// show.
std::string Localised(std::string_view in_key) {
    LocalisationService* localisation = GlobalDirector::Service<LocalisationService>();
    if (localisation == nullptr) return std::string(in_key);
    return localisation->GetLocalisedText(in_key);
}

} // namespace

std::string CharacterUtils::CharacterToName(Characters in_character) {
    const CharacterRow* row = RequireRow(in_character, "CharacterUtils::CharacterToName");
    return row != nullptr ? std::string(row->m_name) : std::string();
}

std::string CharacterUtils::CharacterToDisplayName(Characters in_character) {
    const CharacterRow* row = RequireRow(in_character, "CharacterUtils::CharacterToDisplayName");
    return row != nullptr ? Localised(row->m_displayKey) : std::string();
}

// The suffix is added to the key before the lookup: "TEXT_CHARACTER_RAVINIA" is looked up as
// "TEXT_CHARACTER_RAVINIA_SHORT".
std::string CharacterUtils::CharacterToShortDisplayName(Characters in_character) {
    const CharacterRow* row = RequireRow(in_character, "CharacterUtils::CharacterToShortDisplayName");
    return row != nullptr ? Localised(std::string(row->m_displayKey) + "_SHORT") : std::string();
}

// Uses FindRow rather than RequireRow, so an unsupported value gets the default without a log
// line.
std::string CharacterUtils::CharacterToDefaultColourGradientName(Characters in_character) {
    const CharacterRow* row = FindRow(in_character);
    return std::string(row != nullptr ? row->m_gradient : k_defaultGradient);
}

} // namespace game
