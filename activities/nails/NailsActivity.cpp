/*
 * Translates the edited nail and the activity type into the text used in sub-task and tool names.
 * Both lookups index a table by enum value, so each table must keep the order of its enum.
 */
#include "activities/nails/NailsActivity.h"

#include "character/nails/CharacterNails.h"

#include <array>

namespace game {

namespace {
constexpr std::array<std::string_view, CharacterNails::k_nailCount> k_regionSuffixes{"_thumb", "_index_finger", "_middle_finger",
                                                                                     "_ring_finger", "_little_finger"};
constexpr std::array<std::string_view, static_cast<std::size_t>(NailsActivityType::COUNT)> k_typeNames{
    "COLOUR_THICK", "COLOUR_THIN", "NAIL_TIPS", "NAIL_SHAPE", "STICKERS"};
} // namespace

std::string NailRewardSuffix(const CharacterNails* in_nails) {
    if (in_nails == nullptr) return {};
    const auto index = static_cast<std::size_t>(in_nails->GetActiveEditingRegion());
    // COUNT, or a negative value turned huge by the unsigned cast, fails this test and gives an
    // empty suffix.
    return index < k_regionSuffixes.size() ? std::string(k_regionSuffixes[index]) : std::string();
}

std::string_view NailsActivityTypeName(NailsActivityType in_type) {
    const auto index = static_cast<std::size_t>(in_type);
    return index < k_typeNames.size() ? k_typeNames[index] : std::string_view("COUNT");
}

} // namespace game
