#pragma once
// Names that follow from an activity type: its scene, its reward category and its icon.

#include "progress/game/GameTypes.h"

#include <string>

namespace game::ActivityTypeUtils {

// The member name with only its first letter upper case: "Salon", "Makeup", … ("Count").
std::string ToSceneName(ActivityType in_type);
// The category of the activity's rewards; the same text as the scene name.
std::string ToRewardCategoryName(ActivityType in_type);
// The activity's icon sprite ("Icon_SalonHair01", ...); empty for COUNT or any other value.
std::string ToSpriteKey(ActivityType in_type);

} // namespace game::ActivityTypeUtils
