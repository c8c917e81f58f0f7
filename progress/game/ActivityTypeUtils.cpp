#include "progress/game/ActivityTypeUtils.h"

#include <cctype>

namespace game::ActivityTypeUtils {

std::string ToSceneName(ActivityType in_type) {
    std::string name(engine::EnumToName(in_type));
    for (std::size_t i = 1; i < name.size(); ++i) name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    return name;
}

std::string ToRewardCategoryName(ActivityType in_type) { return ToSceneName(in_type); }

} // namespace game::ActivityTypeUtils
