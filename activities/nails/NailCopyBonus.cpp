/*
 * Turns the rise in score since the noted start into a one-time claim, then shares a positive
 * amount among the nails that were not copied.
 */
#include "activities/nails/NailCopyBonus.h"

namespace game {

float NailCopyBonus::TryClaim(float in_scoreNow) {
    if (!m_copiedToAll) return 0.0f;
    // Cleared on the first claim: start 10, now 14 gives 4, and asking again gives 0.
    m_copiedToAll = false;
    return in_scoreNow - m_startScore;
}

void NailCopyBonus::SpreadToOtherNails(float in_amount, CharacterNails::Regions in_copiedNail, const AddProgress& in_addProgress) {
    if (in_amount <= 0.0f || !in_addProgress) return;
    for (int nail = 0; nail < static_cast<int>(CharacterNails::k_nailCount); ++nail) {
        const auto region = static_cast<CharacterNails::Regions>(nail);
        if (region != in_copiedNail) in_addProgress(in_amount, k_sparklesPerNail, region);
    }
}

} // namespace game
