/*
 * Turns the mouse position and button 0 into handler calls on scene objects. Process runs press,
 * drag and release in that order, and all three share m_pointer, which Press resets and the later
 * steps update. Each press and release casts through freshly collected canvases into m_results,
 * whose front entry is the object hit. Targets are chosen at press time and held as Refs, so drag
 * and up events go to them wherever the pointer has moved since.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/serial/Fields.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace engine {
namespace {

void VisitCanvases(const SceneObject& in_object, std::vector<Canvas*>& out_canvases) {
    // An inactive object ends the descent, so canvases below it are not collected; a disabled
    // canvas on an active object only leaves itself out.
    if (!in_object.IsActiveInHierarchy()) return;
    if (Canvas* canvas = in_object.GetComponent<Canvas>(); canvas != nullptr && canvas->IsActiveAndEnabled()) {
        out_canvases.push_back(canvas);  // nested canvases too: each casts through its own tree
    }
    for (std::size_t i = 0; i < in_object.GetChildCount(); ++i) VisitCanvases(in_object.GetChild(i), out_canvases);
}

} // namespace

void EventSystem::DescribeFields(FieldList<EventSystem>& out_fields) {
    out_fields.Add("m_dragThreshold", &EventSystem::m_dragThreshold);
}

EventSystem* EventSystem::Current() { return World::FindCurrent<EventSystem>(); }

void EventSystem::OnEnabled() {
    WorldContext& context = GetWorld().GetContext();
    // The first system enabled keeps the slot; one enabled while it is held does not replace it.
    if (context.Find<EventSystem>() == nullptr) context.Attach(*this);
}

void EventSystem::OnDisabled() { GetWorld().GetContext().Detach(*this); }

void EventSystem::CollectCanvases() {
    m_canvases.clear();
    World& world = GetWorld();
    // Persistent roots go first and parents before children. This order settles ties between hits
    // equal in sorting order and depth.
    for (const std::unique_ptr<SceneObject>& root : world.GetPersistentRoots()) VisitCanvases(*root, m_canvases);
    for (const std::unique_ptr<SceneObject>& root : world.GetSceneRoots()) VisitCanvases(*root, m_canvases);
}

void EventSystem::RaycastAll(glm::vec2 in_screen, std::vector<RaycastResult>& out_results) {
    out_results.clear();
    CollectCanvases();
    // Layout is brought up to date on the root canvases before the first cast, so hits are tested
    // against current rects.
    for (Canvas* canvas : m_canvases) {
        if (canvas->IsRootCanvas()) canvas->RefreshLayout();
    }
    for (Canvas* canvas : m_canvases) {
        const std::size_t first = out_results.size();
        canvas->Raycast(in_screen, out_results);
        // Overlay canvases lie over world ones: lift them above every world sorting order.
        if (canvas->IsScreenOverlay()) {
            // An overlay hit of order 2 becomes 1048578, ahead of a world hit of order 500.
            for (std::size_t i = first; i < out_results.size(); ++i) out_results[i].m_sortingOrder += 1 << 20;
        }
    }
    // Nearest first, ties in canvas order. An insertion sort: stable like std::stable_sort but
    // without its temporary buffer, so a press allocates nothing (hits at a point are few).
    const auto nearer = [](const RaycastResult& in_a, const RaycastResult& in_b) {
        if (in_a.m_sortingOrder != in_b.m_sortingOrder) return in_a.m_sortingOrder > in_b.m_sortingOrder;
        return in_a.m_depth > in_b.m_depth;
    };
    for (auto it = out_results.begin(); it != out_results.end(); ++it) {
        // upper_bound finds the first sorted hit that the new one is strictly nearer than, and
        // rotate moves it there. Depths 3, 5a, 5b in one sorting order become 5a, 3, 5b and then
        // 5a, 5b, 3, so equal hits keep their order.
        std::rotate(std::upper_bound(out_results.begin(), it, *it, nearer), it, it + 1);
    }
}

bool EventSystem::IsPointerOverUI() {
    Input* input = Input::Current();
    if (input == nullptr) return false;
    const int64_t frame = GetWorld().GetClock().GetFrameCount();
    // Casts at most once per frame for repeated queries; Press fills the same cache, so a query
    // after it in that frame reuses its answer.
    if (m_overUIFrame != frame) {
        RaycastAll(input->GetMousePosition(), m_results);
        m_overUI = !m_results.empty();
        m_overUIFrame = frame;
    }
    return m_overUI;
}

void EventSystem::Process() {
    Input* input = Input::Current();
    if (input == nullptr) return;
    const glm::vec2 position = input->GetMousePosition();
    if (input->GetMouseButtonDown(0)) Press(position);
    // Also runs on the release frame, so the last movement can still start or continue a drag
    // before Release ends it. A press and release within one frame passes through all three steps.
    if (m_pressed && (input->GetMouseButton(0) || input->GetMouseButtonUp(0))) Drag(position);
    if (m_pressed && input->GetMouseButtonUp(0)) Release(position);
}

void EventSystem::Press(glm::vec2 in_position) {
    m_pointer = PointerEventData{};
    m_pointer.m_position = in_position;
    m_pointer.m_pressPosition = in_position;
    m_pointer.m_eligibleForClick = true;
    // Set even when nothing is hit: the press is then in progress without targets, and the later
    // steps send no events.
    m_pressed = true;
    RaycastAll(in_position, m_results);
    m_overUI = !m_results.empty();
    m_overUIFrame = GetWorld().GetClock().GetFrameCount();
    if (m_results.empty()) return;
    m_pointer.m_pointerCurrentRaycast = m_results.front();
    m_pointer.m_pointerPressRaycast = m_results.front();
    SceneObject* hit = m_results.front().m_object;
    // The press goes to the down handlers, or failing them to the click handlers, above the hit.
    if (SceneObject* down = FindEventHandler<IPointerDownHandler>(hit)) {
        // Stored before the call so that the handler already sees itself as the press object.
        m_pointer.m_pointerPress = down;
        ExecuteEvent<IPointerDownHandler>(down, [this](IPointerDownHandler& io_h) { io_h.OnPointerDown(m_pointer); });
    } else {
        m_pointer.m_pointerPress = FindEventHandler<IPointerClickHandler>(hit);
    }
    SceneObject* drag = FindEventHandler<IDragHandler>(hit);
    // An object with a drag handler is preferred; one that handles only begin drag is taken when
    // there is none.
    m_pointer.m_pointerDrag = drag != nullptr ? drag : FindEventHandler<IBeginDragHandler>(hit);
}

void EventSystem::Drag(glm::vec2 in_position) {
    m_pointer.m_delta = in_position - m_pointer.m_position;
    m_pointer.m_position = in_position;
    SceneObject* target = m_pointer.m_pointerDrag.Get();
    // Without a drag target the click stays eligible however far the pointer moves.
    if (target == nullptr) return;
    if (!m_pointer.m_dragging) {
        const float threshold = static_cast<float>(m_dragThreshold);
        // Measured from the press point, not the last position. With a threshold of 10, a move
        // from (100, 100) to (106, 108) is exactly 10 long and starts the drag.
        if (glm::length(in_position - m_pointer.m_pressPosition) < threshold) return;
        m_pointer.m_dragging = true;
        m_pointer.m_eligibleForClick = false;
        // A press taken by another object than the dragged one ends here.
        SceneObject* press = m_pointer.m_pointerPress.Get();
        if (press != nullptr && press != target) {
            ExecuteEvent<IPointerUpHandler>(press, [this](IPointerUpHandler& io_h) { io_h.OnPointerUp(m_pointer); });
            m_pointer.m_pointerPress = nullptr;
        }
        ExecuteEvent<IBeginDragHandler>(target, [this](IBeginDragHandler& io_h) { io_h.OnBeginDrag(m_pointer); });
    }
    if (m_pointer.m_delta != glm::vec2(0.0f)) {
        // The target is read again because the begin handler receives the event by mutable
        // reference and may have changed it.
        ExecuteEvent<IDragHandler>(m_pointer.m_pointerDrag.Get(), [this](IDragHandler& io_h) { io_h.OnDrag(m_pointer); });
    }
}

void EventSystem::Release(glm::vec2 in_position) {
    m_pointer.m_position = in_position;
    RaycastAll(in_position, m_results);
    m_pointer.m_pointerCurrentRaycast = m_results.empty() ? RaycastResult{} : m_results.front();
    SceneObject* press = m_pointer.m_pointerPress.Get();
    if (press != nullptr) {
        ExecuteEvent<IPointerUpHandler>(press, [this](IPointerUpHandler& io_h) { io_h.OnPointerUp(m_pointer); });
        SceneObject* hit = m_results.empty() ? nullptr : m_results.front().m_object;
        // The click handler found from the release hit must be the press object itself, so
        // releasing over a child of a button still clicks the button unless a nearer click handler
        // intervenes.
        if (m_pointer.m_eligibleForClick && FindEventHandler<IPointerClickHandler>(hit) == press) {
            m_pointer.m_clickCount = 1;
            ExecuteEvent<IPointerClickHandler>(press, [this](IPointerClickHandler& io_h) { io_h.OnPointerClick(m_pointer); });
        }
    }
    if (m_pointer.m_dragging) {
        ExecuteEvent<IEndDragHandler>(m_pointer.m_pointerDrag.Get(), [this](IEndDragHandler& io_h) { io_h.OnEndDrag(m_pointer); });
    }
    // Cleared last, so the up, click and end drag handlers still see the press through
    // GetCurrentPointer.
    m_pressed = false;
    m_pointer.m_dragging = false;
}

} // namespace engine
