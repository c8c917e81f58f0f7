#pragma once
// The progress bonus of copying a nail to the whole hand: when a nail is opened the activity's
// score is noted; "copy to all" marks the nail copied; the next return to the hand view claims,
// once, what that nail earned while open, and each of the four other nails adds it with three
// sparkles from its touch area. Held by the nails scene's director; main thread only.

#include "character/nails/CharacterNails.h"

#include <glm/vec3.hpp>

#include <functional>

namespace game {

class NailCopyBonus {
public:
    static constexpr int k_sparklesPerNail = 3;

    // A nail was opened with the activity's cumulative score at in_score.
    void StartTracking(float in_score) { m_startScore = in_score; }
    void OnNailCopiedToAll() { m_copiedToAll = true; }
    // What the copied nail earned since it was opened (0 without a copy); claimable once.
    float TryClaim(float in_scoreNow);

    // Progress for the other nails: in_addProgress(amount, sparkles, nail) for each nail but
    // in_copiedNail, thumb first; nothing when in_amount is not positive.
    using AddProgress = std::function<void(float in_amount, int in_sparkles, CharacterNails::Regions in_nail)>;
    static void SpreadToOtherNails(float in_amount, CharacterNails::Regions in_copiedNail, const AddProgress& in_addProgress);

private:
    float m_startScore = 0.0f;
    bool m_copiedToAll = false;
};

} // namespace game
