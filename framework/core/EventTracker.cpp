/*
 * Drives trackers that react to messages only while switched on. The constructor binds both states
 * and starts the machine, and each later switch sets the inbox's active flag before the subclass
 * hook runs. A counter tracker empties its inbox in its ON update, counts the matching ids and, at
 * the limit, sends its own message and returns to OFF.
 */
#include "framework/core/EventTracker.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace game {

// ---------------------------------------------------------------------------------------------
// EventTracker

EventTracker::EventTracker(std::string in_name, bool in_debugPrint, Director& in_localDirector)
    : Entity(std::move(in_name), in_debugPrint, in_localDirector) {
    m_fsm.AddStateBinding(EventTrackerFSM::State::OFF, [this] { StartOffState(); }, [this] { UpdateOffState(); }, true);
    m_fsm.AddStateBinding(EventTrackerFSM::State::ON, [this] { StartOnState(); }, [this] { UpdateOnState(); });
    // Start enters OFF inside this constructor, so the base OnStartOffState runs here; a subclass
    // override is first reached on a later switch to OFF.
    m_fsm.Start();
}

void EventTracker::StartOffState() {
    m_messageHandler.SetActive(false);
    OnStartOffState();
}

void EventTracker::StartOnState() {
    m_messageHandler.SetActive(true);
    OnStartOnState();
}

// ---------------------------------------------------------------------------------------------
// CounterTracker

CounterTracker::CounterTracker(std::string in_trackerName, MessageId in_messageToTrack, MessageId in_messageToFire,
                               int32_t in_messagePayload, int32_t in_limit, Director& in_localDirector)
    : EventTracker(std::move(in_trackerName), false, in_localDirector), m_messageToTrack(in_messageToTrack),
      m_messageToFire(in_messageToFire), m_messagePayload(in_messagePayload), m_limit(std::max(k_minLimit, in_limit)) {
    m_messageHandler.SubscribeToMessage(m_messageToTrack);
}

void CounterTracker::UpdateOnState() {
    while (m_messageHandler.HasMessages()) {
        MessageHandle message = m_messageHandler.DequeueMessage();
        if (message && message->GetId() == m_messageToTrack) ++m_counter;
    }
    // The inbox is drained before this test, so the counter can pass the limit: at 2 of 3, two
    // matches give 4 and still one fire.
    if (m_counter < m_limit) return;
    Fire();
    Deactivate();
}

void CounterTracker::Fire() {
    // With either of these ids the tracker still counts and switches off, but sends nothing.
    if (m_messageToFire == MessageId::MSG_NONE || m_messageToFire == MessageId::MSG_COUNT) return;
    PoolHandle<Message<IntPayload>> message = m_firePool.GetItem();
    if (!message || m_messageService == nullptr) {
        engine::Log::Warning("CounterTracker::Fire", "'{}' could not send {}; it switches off all the same",
                             m_messageHandler.GetName(), engine::EnumToName(m_messageToFire));
        return;
    }
    message->Initialise(m_messageToFire);
    message->GetPayload().Initialise(m_messagePayload);
    m_messageService->DispatchMessage(message.DynamicCast<BaseMessage>());
}

} // namespace game
