/*
 * Runs the command a table holds for a generic message, and counts down the timer of timed states.
 */
#include "flow/states/FSGeneric.h"

#include "framework/core/Time.h"

namespace game {

FlowActionResult FSGMAD::HandleGenericMessage(const std::string& in_message) {
    const auto found = m_MAD.find(in_message);
    // A key stored with a null command counts as not in the table.
    if (found == m_MAD.end() || found->second == nullptr) return FlowActionResult::NO_ACTION;
    return found->second->Execute(*this);
}

void FSGTimed::StartActiveState() {
    m_timer = m_duration;
    FSGeneric::StartActiveState();
}

void FSGTimed::UpdateActiveState() {
    m_timer -= Time::GetDeltaTime(TimeChannel::APP);
    if (m_timer <= 0.0f) OnTimerExpired();
    if (m_skippable) FSGeneric::UpdateActiveState();
}

} // namespace game
