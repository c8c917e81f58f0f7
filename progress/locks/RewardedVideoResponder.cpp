/*
 * Decides whether a rewarded video can be offered, treating an absent or half-filled responder as
 * not ready.
 */
#include "progress/locks/RewardedVideoResponder.h"

#include "engine/core/World.h"

namespace game {

bool RewardedVideoResponder::IsVideoReady() {
    const auto* responder = engine::World::FindCurrent<RewardedVideoResponder>();
    // Both callbacks are tested before the call because invoking an empty std::function throws.
    return responder != nullptr && responder->m_isReady && responder->m_makeState && responder->m_isReady();
}

} // namespace game
