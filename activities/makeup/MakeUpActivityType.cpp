/*
 * Turns a make-up mode into its enum member name, as it stands or in lower case.
 */
#include "activities/makeup/MakeUpActivityType.h"

#include <cctype>

namespace game {

std::string MakeUpActivityTypeName(MakeUpActivityType in_type) { return std::string(engine::EnumToName(in_type)); }

std::string MakeUpActivityTypeLowerName(MakeUpActivityType in_type) {
    std::string name = MakeUpActivityTypeName(in_type);
    // std::tolower is undefined for negative char values, hence the cast to unsigned char first.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

} // namespace game
