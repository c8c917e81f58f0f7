#include "progress/game/ActivityTypeUtils.h"

#include <cctype>

namespace game::ActivityTypeUtils {

std::string ToSceneName(ActivityType in_type) {
    std::string name(engine::EnumToName(in_type));
    for (std::size_t i = 1; i < name.size(); ++i) name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    return name;
}

std::string ToRewardCategoryName(ActivityType in_type) { return ToSceneName(in_type); }

std::string ToSpriteKey(ActivityType in_type) {
    switch (in_type) {
    case ActivityType::SALON: return "Icon_SalonHair01";
    case ActivityType::MAKEUP: return "Icon_SalonMakeup01";
    case ActivityType::NAILS: return "Icon_SalonNails01";
    case ActivityType::DRESSUP: return "Icon_SalonDressup01";
    case ActivityType::SELFIE: return "Icon_SalonSelfie01";
    case ActivityType::EVENT: return "Icon_SalonEvent01";
    default: return {};
    }
}

} // namespace game::ActivityTypeUtils
