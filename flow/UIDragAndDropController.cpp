/*
 * Runs a drag as a small state machine: NONE waits for a press on a draggable, DRAGGING follows
 * the pointer until the button is let go, and SNAPPING glides the item to its destination.
 * UpdateNone records where the item came from, Release uses that to choose the destination and
 * start the glides, and UpdateSnapping lands the objects and raises the closing signal. Moving
 * objects sit on the dragging layer in the meantime, so their parent and sibling index are
 * meaningful only before pick-up and after landing.
 */
#include "flow/UIDragAndDropController.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "framework/core/Time.h"

#include <algorithm>

namespace game {
namespace {

std::vector<engine::Ref<engine::SceneObject>> ToRefs(std::span<engine::SceneObject* const> in_objects) {
    return {in_objects.begin(), in_objects.end()};
}

// Keeps the world position: a rect transform re-anchors to its new parent's rect when moved.
void Reparent(engine::SceneObject& in_object, engine::SceneObject& in_parent) {
    in_object.GetTransform().SetParent(&in_parent.GetTransform(), true);
}

float AppDelta() { return Time::GetDeltaTime(TimeChannel::APP); }

void Glide(Vector3Tween& io_tween, const glm::vec3& in_from, const glm::vec3& in_to) {
    io_tween.Initialise(0.0f, UIDragAndDropController::k_snapDuration, in_from, in_to, EasingType::QUAD_EASE_INOUT,
                        EasingOption::NORMAL, 1);
}

// Back easing dips slightly below the start value and goes past the end value before settling,
// which gives the size change its bounce.
void Scale(Vector3Tween& io_tween, const glm::vec3& in_from, const glm::vec3& in_to) {
    io_tween.Initialise(0.0f, UIDragAndDropController::k_snapDuration, in_from, in_to, EasingType::BACK_EASE_INOUT,
                        EasingOption::NORMAL, 1);
}

} // namespace

// The spans are read only here, into vectors of refs, so the caller's arrays need not outlive the
// call, and later changes to them have no effect on the controller.
UIDragAndDropController::UIDragAndDropController(std::span<engine::SceneObject* const> in_draggables,
                                                 std::span<engine::SceneObject* const> in_dropLocations,
                                                 engine::Transform& in_draggingLayer)
    : m_draggables(ToRefs(in_draggables)),
      m_dropLocations(ToRefs(in_dropLocations)),
      m_draggingLayer(&in_draggingLayer.GetObject()) {}

void UIDragAndDropController::OnUpdate() {
    switch (m_state) {
        case State::NONE: UpdateNone(); break;
        case State::DRAGGING: UpdateDragging(); break;
        case State::SNAPPING: UpdateSnapping(); break;
    }
    // Runs after the state step, so an item picked up in this call gets its first growth step at
    // once, while one that has just landed has been reset and is no longer scaled. The release
    // frame likewise gives the shrink its first step.
    if (engine::SceneObject* held = m_currentlyDragging.Get()) {
        held->GetTransform().SetLocalScale(m_selectingTween.UpdateWithDeltaX(AppDelta()));
    }
}

engine::SceneObject* UIDragAndDropController::FindObjectContainingPointer(
    std::span<const engine::Ref<engine::SceneObject>> in_objectsToCheck, const engine::SceneObject* in_excluding) {
    engine::EventSystem* events = engine::EventSystem::Current();
    const engine::Input* input = engine::Input::Current();
    if (events == nullptr || input == nullptr) return nullptr;
    m_raycastPointerEventData.m_position = input->GetMousePosition();
    events->RaycastAll(m_raycastPointerEventData.m_position, m_raycastResults);
    for (const engine::RaycastResult& hit : m_raycastResults) {
        // The held item follows the pointer and would often be the first hit itself, so Release
        // excludes it to find what lies beneath. A hit that is not listed does not end the search,
        // so a listed object behind other graphics is still found.
        if (hit.m_object == nullptr || hit.m_object == in_excluding) continue;
        const bool listed = std::any_of(in_objectsToCheck.begin(), in_objectsToCheck.end(),
                                        [&](const engine::Ref<engine::SceneObject>& in_ref) { return in_ref.Get() == hit.m_object; });
        if (listed) return hit.m_object;
    }
    return nullptr;
}

void UIDragAndDropController::UpdateNone() {
    const engine::Input* input = engine::Input::Current();
    if (input == nullptr || !input->GetMouseButtonDown(0)) return;
    engine::SceneObject* item = FindObjectContainingPointer(m_draggables, nullptr);
    m_currentlyDragging = item;
    if (item == nullptr) return;
    engine::Transform& transform = item->GetTransform();
    // These four values must be read before MoveToDraggingLayer, which changes the parent and the
    // sibling index.
    m_currentlyDraggingStartPos = transform.GetPosition();
    m_currentlyDraggingStartScale = transform.GetLocalScale();
    m_currentlyDraggingStartLayer = item->GetParent();
    m_currentlyDraggingStartLayerOrder = transform.GetSiblingIndex();
    MoveToDraggingLayer(*item);
    m_state = State::DRAGGING;
    Scale(m_selectingTween, m_currentlyDraggingStartScale, m_currentlyDraggingStartScale * k_selectedScale);
    // Raised last, so a handler already sees the DRAGGING state and the item as the one being
    // dragged.
    OnDraggingStarted.Invoke(item);
}

void UIDragAndDropController::UpdateDragging() {
    engine::SceneObject* item = m_currentlyDragging.Get();
    const engine::Input* input = engine::Input::Current();
    if (item == nullptr || input == nullptr) {
        engine::Log::Warning("UIDragAndDropController::UpdateDragging", "the held item or the input is gone; drag abandoned");
        m_state = State::NONE;
        m_currentlyDragging.Reset();
        return;
    }
    if (!input->GetMouseButton(0)) {
        Release();
        return;
    }
    glm::vec3 pointer;
    // Without a pointer position the item waits where it is and the drag goes on in the next
    // frame.
    if (!PointerInWorld(*item, pointer)) return;
    engine::Transform& transform = item->GetTransform();
    const glm::vec2 difference = glm::vec2(pointer) - glm::vec2(transform.GetPosition());
    const float distance = glm::length(difference);
    // Keeps the division by distance below from dividing by zero when the item is exactly under
    // the pointer.
    if (distance <= 0.0f) return;
    // Covers dt / 0.05 of the way each frame, all of it in a frame longer than that.
    const float step = std::min(distance, distance / k_followDuration * AppDelta());
    const glm::vec2 move = difference / distance * step;
    transform.SetPosition(transform.GetPosition() + transform.TransformDirection({move, 0.0f}));
}

void UIDragAndDropController::Release() {
    // The dereference relies on UpdateDragging having just checked that the held item still
    // exists.
    engine::SceneObject& item = *m_currentlyDragging.Get();
    const glm::vec3 position = item.GetTransform().GetPosition();
    m_state = State::SNAPPING;
    Scale(m_selectingTween, m_currentlyDraggingStartScale * k_selectedScale, m_currentlyDraggingStartScale);

    // Draggables are tested before drop locations, so letting go over an item that lies on a
    // location swaps the two instead of adding to the location.
    if (engine::SceneObject* other = FindObjectContainingPointer(m_draggables, &item)) {
        m_currentlySwapping = other;
        m_currentlyDraggingDestLayer = other->GetParent();
        m_currentlyDraggingDestLayerOrder = other->GetTransform().GetSiblingIndex();
        // Counted as before the pick-up: in the held item's own tray, the other item would
        // otherwise land back in its old slot and the two would keep their order.
        if (other->GetParent() == m_currentlyDraggingStartLayer.Get() &&
            m_currentlyDraggingDestLayerOrder >= m_currentlyDraggingStartLayerOrder) {
            // In a tray A, B, C with A dropped on B, the pick-up has moved B to index 0; 0 >= 0
            // raises the destination to 1. B then lands at 0 and A at 1, giving B, A, C. With C
            // dropped on A, 0 >= 2 fails and C takes index 0.
            ++m_currentlyDraggingDestLayerOrder;
        }
        MoveToDraggingLayer(*other);
        const glm::vec3 otherPosition = other->GetTransform().GetPosition();
        Glide(m_snappingTween, position, otherPosition);
        Glide(m_swappingTween, otherPosition, m_currentlyDraggingStartPos);
    } else if (engine::SceneObject* location = FindObjectContainingPointer(m_dropLocations, nullptr)) {
        m_currentDropLocation = location;
        m_currentlyDraggingDestLayer = location;
        // The child count is one past the last existing child: a location with two children gives
        // index 2, which is the last place once the item has been added.
        m_currentlyDraggingDestLayerOrder = location->GetChildCount();
        Glide(m_snappingTween, position, location->GetTransform().GetPosition());
    } else {
        m_currentlyDraggingDestLayer = m_currentlyDraggingStartLayer;
        m_currentlyDraggingDestLayerOrder = m_currentlyDraggingStartLayerOrder;
        Glide(m_snappingTween, position, m_currentlyDraggingStartPos);
    }
}

void UIDragAndDropController::UpdateSnapping() {
    const float dt = AppDelta();
    bool swapped = false;
    if (engine::SceneObject* other = m_currentlySwapping.Get()) {
        other->GetTransform().SetPosition(m_swappingTween.UpdateWithDeltaX(dt));
        if (m_swappingTween.IsFinished()) {
            // Both glides start in the same call with the same duration and get the same delta, so
            // they finish in the same update. The other item lands first, because the held item's
            // index is counted with the other one already back in the tray.
            Land(*other, m_currentlyDraggingStartLayer.Get(), m_currentlyDraggingStartLayerOrder);
            // At this point the held item has not landed yet and the state is still SNAPPING; the
            // first argument is null if the held item is gone.
            OnSwapped.Invoke(m_currentlyDragging.Get(), other);
            m_currentlySwapping.Reset();
            swapped = true;
        }
    }
    engine::SceneObject* item = m_currentlyDragging.Get();
    if (item == nullptr) {
        engine::Log::Warning("UIDragAndDropController::UpdateSnapping", "the held item is gone; glide abandoned");
        m_state = State::NONE;
        m_currentDropLocation.Reset();
        return;
    }
    item->GetTransform().SetPosition(m_snappingTween.UpdateWithDeltaX(dt));
    if (!m_snappingTween.IsFinished()) return;
    m_state = State::NONE;
    Land(*item, m_currentlyDraggingDestLayer.Get(), m_currentlyDraggingDestLayerOrder);
    // After a swap OnSwapped has already reported the result. By now the item has its new parent
    // and the state is NONE, so a handler can read the final hierarchy, but GetCurrentlyDragging()
    // still returns the item.
    if (!swapped) OnDropped.Invoke(item, m_currentDropLocation.Get());
    m_currentlyDragging.Reset();
    m_currentDropLocation.Reset();
}

bool UIDragAndDropController::PointerInWorld(const engine::SceneObject& in_object, glm::vec3& out_world) const {
    const engine::Input* input = engine::Input::Current();
    engine::Canvas* canvas = in_object.GetComponentInParent<engine::Canvas>();
    return input != nullptr && canvas != nullptr && canvas->ScreenToCanvasPoint(input->GetMousePosition(), out_world);
}

void UIDragAndDropController::MoveToDraggingLayer(engine::SceneObject& in_object) {
    engine::SceneObject* layer = m_draggingLayer.Get();
    // A missing layer does not cancel the drag: the item keeps its parent and is moved from there.
    if (layer == nullptr) {
        engine::Log::Warning("UIDragAndDropController::MoveToDraggingLayer", "the dragging layer is gone; '{}' stays in place",
                             in_object.GetName());
        return;
    }
    Reparent(in_object, *layer);
    in_object.GetTransform().SetAsLastSibling();
}

void UIDragAndDropController::Land(engine::SceneObject& in_object, engine::SceneObject* in_parent, std::size_t in_index) {
    if (in_parent == nullptr) {
        engine::Log::Warning("UIDragAndDropController::Land", "the place of '{}' is gone; it stays on the dragging layer",
                             in_object.GetName());
        return;
    }
    Reparent(in_object, *in_parent);
    // The object was reparented just above and is part of the count, so the subtraction cannot
    // wrap below zero. With three children after the move, an index of 5 becomes 2, the last
    // place.
    in_object.GetTransform().SetSiblingIndex(std::min(in_index, in_parent->GetChildCount() - 1));
}

} // namespace game
