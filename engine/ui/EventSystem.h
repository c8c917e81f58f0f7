#pragma once
// Turns the primary pointer into UI events: each frame it ray-casts the canvases at the
// pointer (nearest first: overlay canvases over world ones, higher sorting order first, then
// what is drawn last), and sends pointer down to the first handler on the hit object or above
// it, then up and click (click only when released over the object that took the press), and
// begin drag, drag and end drag once the pointer has moved past the drag threshold. It also
// answers whether the pointer is over UI. A scene component; the first live one is Current().
// Main thread.

#include "engine/core/Component.h"
#include "engine/serial/FieldsFwd.h"
#include "engine/ui/EventInterfaces.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class Canvas;

class EventSystem : public Component {
public:
    int m_dragThreshold = 10;  // pixels

    static void DescribeFields(FieldList<EventSystem>& out_fields);

    // The first live event system, or null.
    static EventSystem* Current();

    int GetDragThreshold() const { return m_dragThreshold; }
    void SetDragThreshold(int in_pixels) { m_dragThreshold = in_pixels; }

    // UI hits at a screen point, nearest first, into out_results (cleared first).
    void RaycastAll(glm::vec2 in_screen, std::vector<RaycastResult>& out_results);
    // Whether the pointer (now) is over a raycast target.
    bool IsPointerOverUI();
    // The press in progress (for handlers that look at the drag state), or null.
    const PointerEventData* GetCurrentPointer() const { return m_pressed ? &m_pointer : nullptr; }

    // Runs one frame of pointer handling (done in OnFrame; tests may call it).
    void Process();

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override { Process(); }

private:
    void CollectCanvases();
    void Press(glm::vec2 in_position);
    void Release(glm::vec2 in_position);
    void Drag(glm::vec2 in_position);

    PointerEventData m_pointer;
    bool m_pressed = false;
    std::vector<RaycastResult> m_results;      // reused
    std::vector<Canvas*> m_canvases;           // reused
    int64_t m_overUIFrame = -1;
    bool m_overUI = false;
};

// The object itself or its nearest ancestor with a live component implementing T; null if none.
template <class T> SceneObject* FindEventHandler(SceneObject* in_object);
// Calls in_call on every live component of in_object implementing T, in component order.
// Answers whether there was one.
template <class T, class Call> bool ExecuteEvent(SceneObject* in_object, Call in_call);

} // namespace engine

#include "engine/core/SceneObject.h"

namespace engine {
template <class T> SceneObject* FindEventHandler(SceneObject* in_object) {
    for (SceneObject* object = in_object; object != nullptr; object = object->GetParent()) {
        for (const std::unique_ptr<Component>& component : object->GetComponents()) {
            if (component->IsActiveAndEnabled() && dynamic_cast<T*>(component.get()) != nullptr) return object;
        }
    }
    return nullptr;
}

template <class T, class Call> bool ExecuteEvent(SceneObject* in_object, Call in_call) {
    if (in_object == nullptr) return false;
    bool any = false;
    // Indices: a handler may add components.
    for (std::size_t i = 0; i < in_object->GetComponents().size(); ++i) {
        Component* component = in_object->GetComponents()[i].get();
        if (!component->IsActiveAndEnabled()) continue;
        if (T* handler = dynamic_cast<T*>(component)) {
            in_call(*handler);
            any = true;
        }
    }
    return any;
}
} // namespace engine
