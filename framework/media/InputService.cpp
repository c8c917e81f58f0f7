/*
 * Polls the engine's input once per frame and passes presses, drags, releases and acceleration to
 * subscriber callbacks. ServiceUpdate runs a two-state machine, UP and DOWN: drags and releases
 * are reported only while a press accepted earlier is open. Dispatch then walks the levels from
 * index 0 and stops at the first occupied one. The UI hit test and the drag threshold share a
 * cached event system, set up in OnCompleteInitialisation and looked up again when it disappears.
 */
#include "framework/media/InputService.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "framework/core/GlobalDirector.h"

#include <algorithm>

namespace game {
namespace {

constexpr std::size_t k_initialSlots = 2;
constexpr std::size_t k_reservedRayCastResults = 16;
// Squared pixels under which the pointer counts as still.
constexpr float k_stillDistanceSquared = 1e-6f;

} // namespace

InputService::Subscriber::Subscriber(std::string in_id, PointerDelegate in_down, PointerDelegate in_dragged,
                                     PointerDelegate in_up, AccelerometerDelegate in_accelerometer)
    : m_id(std::move(in_id)), m_downDelegate(std::move(in_down)), m_draggedDelegate(std::move(in_dragged)),
      m_upDelegate(std::move(in_up)), m_accelerometerDelegate(std::move(in_accelerometer)) {}

InputService::InputService() {
    // Levels must never start empty: Subscribe grows a full level by doubling, and doubling zero
    // slots would leave none for the newcomer.
    for (std::vector<Slot>& level : m_subscribers) level.resize(k_initialSlots);
    m_rayCastResults.reserve(k_reservedRayCastResults);
}

// ---------------------------------------------------------------------------------------------
// Subscriptions

bool InputService::IsLevelValid(const InputSubscribers::Desc& in_desc, const char* in_where) const {
    // Guards the priority before callers cast it to an index into m_subscribers, so only 0 to 6
    // gets through.
    ENGINE_CHECK_OR_RETURN(in_desc.GetPriority() >= 0 && in_desc.GetPriority() < k_minPriority, in_where, false);
    return true;
}

void InputService::Subscribe(const InputSubscribers::Desc& in_desc, PointerDelegate in_down,
                             PointerDelegate in_dragged, PointerDelegate in_up,
                             AccelerometerDelegate in_accelerometer) {
    if (!IsLevelValid(in_desc, "InputService::Subscribe")) return;
    std::vector<Slot>& level = m_subscribers[static_cast<std::size_t>(in_desc.GetPriority())];
    auto slot = std::find(level.begin(), level.end(), nullptr);
    if (slot == level.end()) {
        // Full: double, keeping everyone's slot; the newcomer takes the last one.
        level.resize(level.size() * 2);
        // The resize invalidates the old iterator, so it is taken again. With two slots taken the
        // level grows to four and the newcomer lands at index 3; the next one fills index 2 and is
        // therefore served before it. Order within a level is slot order, not order of
        // subscription.
        slot = level.end() - 1;
    }
    *slot = std::make_shared<Subscriber>(in_desc.GetId(), std::move(in_down), std::move(in_dragged), std::move(in_up),
                                         std::move(in_accelerometer));
}

void InputService::Unsubscribe(const InputSubscribers::Desc& in_desc) {
    if (!IsLevelValid(in_desc, "InputService::Unsubscribe")) return;
    for (Slot& slot : m_subscribers[static_cast<std::size_t>(in_desc.GetPriority())]) {
        if (slot != nullptr && slot->GetId() == in_desc.GetId()) {
            // The slot is emptied, not erased, so the others keep their indices. Dispatch may be
            // walking this level by index, and a shift would make it skip a subscriber.
            slot.reset();
            return;
        }
    }
}

void InputService::EnableSubscriber(const InputSubscribers::Desc& in_desc, bool in_enable) {
    if (!IsLevelValid(in_desc, "InputService::EnableSubscriber")) return;
    for (Slot& slot : m_subscribers[static_cast<std::size_t>(in_desc.GetPriority())]) {
        if (slot != nullptr && slot->GetId() == in_desc.GetId()) slot->SetEnabled(in_enable);
    }
}

glm::vec2 InputService::NormalizePosition(glm::vec2 in_position, bool in_uniform) {
    const float width = static_cast<float>(engine::Screen::GetWidth());
    const float height = static_cast<float>(engine::Screen::GetHeight());
    // On a 1920 by 1080 screen the centre (960, 540) gives about (0.89, 0.5) here and (0.5, 0.5)
    // below. The uniform form keeps distances equal on both axes, but the longer axis can exceed
    // 1.
    if (in_uniform) return in_position / std::min(width, height);
    return {in_position.x / width, in_position.y / height};
}

// ---------------------------------------------------------------------------------------------
// Start and frame

void InputService::OnCompleteInitialisation() {
    const int smallerSide = std::min(engine::Screen::GetWidth(), engine::Screen::GetHeight());
    // Whole hundredths of the side first, then the product truncated: 1080 gives 20, 720 gives 14.
    m_dragThreshold = static_cast<int>(k_dragThresholdPercentage * static_cast<float>(smallerSide / 100));

    engine::EventSystem* eventSystem = engine::EventSystem::Current();
    if (eventSystem == nullptr) {
        // The engine's event system is also its input module. On the global director's object
        // it persists across scene loads.
        engine::Transform* global = GlobalDirector::GetGlobalDirectorTransform();
        // Without a global transform the pointer stays null, and GetEventSystem keeps looking for
        // a current event system later.
        if (global != nullptr) eventSystem = global->GetObject().AddComponent<engine::EventSystem>();
    }
    m_eventSystem = eventSystem;
    if (eventSystem != nullptr) eventSystem->SetDragThreshold(m_dragThreshold);
}

engine::EventSystem* InputService::GetEventSystem() {
    if (engine::EventSystem* eventSystem = m_eventSystem.Get()) return eventSystem;
    engine::EventSystem* current = engine::EventSystem::Current();
    if (current == nullptr) return nullptr;
    m_eventSystem = current;
    // The threshold is set on each event system separately, so a replacement needs it again.
    current->SetDragThreshold(m_dragThreshold);
    return current;
}

bool InputService::IsPressWithheldForUI(const engine::Input& in_input) {
    if (!m_shouldCheckForUI) return false;
    // The engine has no immediate-mode GUI, so no hot control of one can hold the press.
    engine::EventSystem* eventSystem = GetEventSystem();
    if (eventSystem == nullptr) return false;
    // Clearing keeps the reserved capacity, so repeated hit tests need not allocate for a few
    // results.
    m_rayCastResults.clear();
    // The hit test uses touch 0 only. A press that comes with no touch is not withheld and goes on
    // to the subscribers.
    if (in_input.GetTouchCount() == 0) return false;
    const engine::Touch& touch = in_input.GetTouch(0);
    if (touch.m_phase == engine::TouchPhase::CANCELED) return false;
    eventSystem->RaycastAll(touch.m_position, m_rayCastResults);
    return !m_rayCastResults.empty();
}

template <class Delegate, class Value>
void InputService::Dispatch(const Delegate& (Subscriber::*in_delegate)() const, const Value& in_value) {
    for (std::vector<Slot>& level : m_subscribers) {
        bool occupied = false;
        // By index, holding the subscriber: a callback may subscribe (the level may grow) or
        // unsubscribe itself.
        for (std::size_t index = 0; index < level.size(); ++index) {
            // The size is read again on each step, so a subscriber that a callback adds to a later
            // slot of this level still receives the event being delivered.
            const Slot subscriber = level[index];
            if (subscriber == nullptr) continue;
            // Set before the enabled and delegate tests: a subscriber that is disabled, or has no
            // callback for this kind of event, still stops it from reaching later levels. It also
            // stays set when the callback unsubscribes its owner, so the same event cannot fall
            // through to the next level.
            occupied = true;
            const Delegate& delegate = (*subscriber.*in_delegate)();
            if (subscriber->IsEnabled() && delegate) delegate(in_value);
        }
        if (occupied) return;
    }
}

void InputService::ServiceUpdate() {
    const engine::Input* input = engine::Input::Current();
    if (input == nullptr) return;
    const glm::vec2 position = input->GetMousePosition();
    if (input->GetMouseButtonDown(0)) {
        // Returning before the state becomes DOWN is what silences the rest of the gesture, since
        // the branch below handles moves and releases only in that state.
        if (IsPressWithheldForUI(*input)) return;  // the UI's press: not even the accelerometer this frame
        // State and position are stored before the callbacks run, so the first drag is measured
        // from the press point.
        m_currentState = PointerState::DOWN;
        m_lastPointerPosition = glm::vec3(position, 0.0f);
        Dispatch(&Subscriber::GetPointerDownDelegate, position);
        // A tap short enough to end in the frame it began still gets its up (else later
        // pointer moves would drag a press that is over).
        if (input->GetMouseButtonUp(0) && !input->GetMouseButton(0)) {
            m_currentState = PointerState::UP;
            Dispatch(&Subscriber::GetPointerUpDelegate, position);
        }
    } else if (m_currentState == PointerState::DOWN) {
        // Release is tested before movement, so a pointer that moves and lifts in the same frame
        // yields an up at the final position and no last drag.
        if (input->GetMouseButtonUp(0)) {
            m_currentState = PointerState::UP;
            Dispatch(&Subscriber::GetPointerUpDelegate, position);
        } else {
            const glm::vec3 current(position, 0.0f);
            const glm::vec3 moved = current - m_lastPointerPosition;
            // The limit equals 0.001 pixel of travel. The reference point moves only when a drag
            // is reported, so smaller steps add up until they pass it.
            if (glm::dot(moved, moved) > k_stillDistanceSquared) {
                m_lastPointerPosition = current;
                Dispatch(&Subscriber::GetPointerDraggedDelegate, position);
            }
        }
    }
    const std::span<const engine::AccelerationEvent> readings = input->GetAccelerationEvents();
    // At most one reading per frame is delivered, the first. It follows the same level rule as the
    // pointer, so a first occupied level without an accelerometer callback absorbs it.
    if (!readings.empty()) Dispatch(&Subscriber::GetAccelerometerDelegate, readings.front().m_acceleration);
}

} // namespace game
