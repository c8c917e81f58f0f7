#pragma once
// What the UI event system tells the components under the pointer. A component implements the
// handler interfaces it cares about; the event system finds them on the object hit (or the
// nearest ancestor that has one) in component order. PointerEventData is the event system's
// and lives across one press; handlers must not keep a pointer to it.

#include "engine/core/Ref.h"

#include <glm/glm.hpp>

namespace engine {

class SceneObject;

struct RaycastResult {
    SceneObject* m_object = nullptr;  // the graphic's object; valid during the event only
    glm::vec2 m_screenPosition{0.0f};
    int m_depth = 0;                  // draw order: higher is nearer
    int m_sortingOrder = 0;
};

struct PointerEventData {
    int m_pointerId = 0;
    glm::vec2 m_position{0.0f};       // screen pixels, bottom-left origin
    glm::vec2 m_delta{0.0f};          // since the last event
    glm::vec2 m_pressPosition{0.0f};
    bool m_dragging = false;
    bool m_eligibleForClick = false;
    int m_clickCount = 0;
    RaycastResult m_pointerCurrentRaycast;
    RaycastResult m_pointerPressRaycast;
    Ref<SceneObject> m_pointerPress;  // the object that took the press
    Ref<SceneObject> m_pointerDrag;   // the object that takes the drag
    bool m_used = false;
    void Use() { m_used = true; }
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& io_event) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& io_event) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& io_event) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& io_event) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& io_event) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& io_event) = 0;
};

} // namespace engine
