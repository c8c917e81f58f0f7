#pragma once
// Event trackers: scene entities that switch between OFF and ON and, while ON, watch the
// message bus. CounterTracker counts messages of one id and, once a limit is reached, fires a
// message of another id (with an int payload) and switches itself off: it watches for "the
// third time this happens". Owned by whoever creates them; disposed with their scene at the
// latest. Main thread only.

#include "framework/core/CommonFSMDescriptors.h"
#include "framework/core/Entity.h"
#include "framework/core/Message.h"
#include "framework/core/MessageId.h"
#include "framework/core/MessagePayload.h"
#include "framework/core/Pool.h"

#include <cstdint>
#include <string>

namespace game {

class EventTracker : public Entity<EventTrackerFSM> {
public:
    // Registers with the scene's entities and enters OFF at once.
    EventTracker(std::string in_name, bool in_debugPrint, Director& in_localDirector);

    void Activate() { m_fsm.ExecuteAction(EventTrackerFSM::Action::TURN_ON); }
    void Deactivate() { m_fsm.ExecuteAction(EventTrackerFSM::Action::TURN_OFF); }
    bool IsOn() const { return m_fsm.GetCurrentState() == static_cast<int32_t>(EventTrackerFSM::State::ON); }

protected:
    virtual void OnStartOffState() {}
    virtual void UpdateOffState() {}
    virtual void OnStartOnState() {}
    virtual void UpdateOnState() {}

private:
    // The inbox is emptied either way; OFF drops what is dispatched to it.
    void StartOffState();
    void StartOnState();
};

class CounterTracker final : public EventTracker {
public:
    static constexpr int32_t k_minLimit = 1;

    // Counts in_messageToTrack; at in_limit (at least 1) fires in_messageToFire carrying
    // in_messagePayload and switches off.
    CounterTracker(std::string in_trackerName, MessageId in_messageToTrack, MessageId in_messageToFire, int32_t in_messagePayload,
                   int32_t in_limit, Director& in_localDirector);

    int32_t GetLimit() const { return m_limit; }
    int32_t GetCounter() const { return m_counter; }

protected:
    void OnStartOnState() override { m_counter = 0; }
    void UpdateOnState() override;

private:
    void Fire();

    MessageId m_messageToTrack = MessageId::MSG_NONE;
    MessageId m_messageToFire = MessageId::MSG_NONE;
    int32_t m_messagePayload = 0;
    int32_t m_counter = 0;
    int32_t m_limit = k_minLimit;
    // The game registers no int-payload pool for any id; the tracker keeps its own.
    Pool<Message<IntPayload>> m_firePool{"CounterTrackerFire", 1, true};
};

} // namespace game
