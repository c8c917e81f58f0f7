#pragma once
// Turns the primary pointer and the accelerometer into callbacks for the game's touch screens.
// Subscribers register at a priority level (0 is served first) and every event goes to the
// first level that holds any subscriber, so a full-screen activity takes the pointer from
// everything registered at a weaker level. A press that lands on the UI belongs to the UI: its
// down, drags and up reach no subscriber.
//
// A global service, owned by the global director's registry for the whole run; subscriptions
// last until their owners unsubscribe. Main thread only: callbacks run inside the global
// director's frame.

#include "engine/core/Ref.h"
#include "engine/ui/EventInterfaces.h"
#include "framework/core/Service.h"
#include "framework/media/InputSubscribers.h"

#include <glm/glm.hpp>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class EventSystem;
class Input;
} // namespace engine

namespace game {

class InputService final : public Service {
public:
    static constexpr float k_dragThresholdPercentage = 2.0f;
    static constexpr int k_minPriority = 7;  // the number of priority levels, 0 to 6

    enum class PointerState { UP = 0, DOWN = 1 };

    // Takes the pointer position in screen pixels, origin at the bottom left.
    using PointerDelegate = std::function<void(glm::vec2 in_position)>;
    using AccelerometerDelegate = std::function<void(glm::vec3 in_acceleration)>;

    // One registration: its id, its callbacks (each may be empty) and whether it is served.
    class Subscriber {
    public:
        Subscriber(std::string in_id, PointerDelegate in_down, PointerDelegate in_dragged, PointerDelegate in_up,
                   AccelerometerDelegate in_accelerometer);
        const std::string& GetId() const { return m_id; }
        const PointerDelegate& GetPointerDownDelegate() const { return m_downDelegate; }
        const PointerDelegate& GetPointerDraggedDelegate() const { return m_draggedDelegate; }
        const PointerDelegate& GetPointerUpDelegate() const { return m_upDelegate; }
        const AccelerometerDelegate& GetAccelerometerDelegate() const { return m_accelerometerDelegate; }
        bool IsEnabled() const { return m_enable; }
        void SetEnabled(bool in_enable) { m_enable = in_enable; }

    private:
        std::string m_id;
        PointerDelegate m_downDelegate;
        PointerDelegate m_draggedDelegate;
        PointerDelegate m_upDelegate;
        AccelerometerDelegate m_accelerometerDelegate;
        bool m_enable = true;
    };

    InputService();

    // A new enabled subscriber in the first empty slot of the descriptor's level; a full level
    // doubles and the newcomer takes its last slot. The same descriptor twice gives two.
    void Subscribe(const InputSubscribers::Desc& in_desc, PointerDelegate in_down, PointerDelegate in_dragged,
                   PointerDelegate in_up, AccelerometerDelegate in_accelerometer = nullptr);
    // Empties the first slot of the level that holds the descriptor's id; nothing if none does.
    void Unsubscribe(const InputSubscribers::Desc& in_desc);
    // Every subscriber of the level with the descriptor's id. A disabled subscriber still
    // holds its level, so the levels after it stay silent.
    void EnableSubscriber(const InputSubscribers::Desc& in_desc, bool in_enable);
    // Whether presses over the UI are withheld from subscribers (on at start).
    void ShouldCheckForUI(bool in_shouldCheck) { m_shouldCheckForUI = in_shouldCheck; }
    // Uniform: both coordinates over the smaller screen side; else x over the width, y over the
    // height.
    static glm::vec2 NormalizePosition(glm::vec2 in_position, bool in_uniform);
    // Diagnostic hook for callers that subscribe from several places; does nothing.
    void DebugAssertDuplicateSubscription(const InputSubscribers::Desc&) {}

protected:
    void OnCompleteInitialisation() override;
    void ServiceUpdate() override;

private:
    // Shared so that a subscriber lives through its own callback even if it unsubscribes there.
    using Slot = std::shared_ptr<Subscriber>;

    bool IsLevelValid(const InputSubscribers::Desc& in_desc, const char* in_where) const;
    // The event system given at start, or the current one once that is gone (scenes bring
    // their own and take them along when they unload); null when there is none.
    engine::EventSystem* GetEventSystem();
    bool IsPressWithheldForUI(const engine::Input& in_input);
    template <class Delegate, class Value> void Dispatch(const Delegate& (Subscriber::*in_delegate)() const,
                                                         const Value& in_value);

    engine::Ref<engine::EventSystem> m_eventSystem;
    std::array<std::vector<Slot>, k_minPriority> m_subscribers;
    PointerState m_currentState = PointerState::UP;
    glm::vec3 m_lastPointerPosition{0.0f};  // pixels: at the press or the last drag
    std::vector<engine::RaycastResult> m_rayCastResults;  // reused by every UI hit test
    bool m_shouldCheckForUI = true;
    int m_dragThreshold = 0;  // given to the event system
};

} // namespace game
