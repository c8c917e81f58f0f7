#pragma once
// Lets the player pick up one of a set of UI objects with the pointer, drag it and drop it onto
// another draggable (the two swap places), onto a drop location (it becomes that location's last
// child) or anywhere else (it flies back). A held item grows to 110 %, follows the pointer with a
// short lag and glides into place. A plain object: its owner constructs it with the objects to
// manage and calls OnUpdate() once per frame. Runs on the APP clock, so pausing the game does
// not stop it. Main thread only.

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/ui/EventInterfaces.h"
#include "framework/tween/VectorTween.h"

#include <glm/glm.hpp>

#include <span>
#include <vector>

namespace engine { class SceneObject; class Transform; }

namespace game {

class UIDragAndDropController {
public:
    static constexpr float k_snapDuration = 0.5f;    // every glide, in seconds
    static constexpr float k_followDuration = 0.05f; // lag of a held item behind the pointer
    static constexpr float k_selectedScale = 1.1f;

    enum class State { NONE = 0, DRAGGING = 1, SNAPPING = 2 };

    // An item was picked up.
    engine::Signal<engine::SceneObject*> OnDraggingStarted;
    // An item landed without a swap: on a drop location, or back at its start (null location).
    engine::Signal<engine::SceneObject*, engine::SceneObject*> OnDropped;
    // Two items swapped places (the held one first).
    engine::Signal<engine::SceneObject*, engine::SceneObject*> OnSwapped;

    UIDragAndDropController(std::span<engine::SceneObject* const> in_draggables,
                            std::span<engine::SceneObject* const> in_dropLocations, engine::Transform& in_draggingLayer);

    // One step; call once per frame.
    void OnUpdate();

    // The first UI hit under the pointer, nearest first, that is itself one of in_objectsToCheck
    // (not a child of one) and not in_excluding; null when none.
    engine::SceneObject* FindObjectContainingPointer(std::span<const engine::Ref<engine::SceneObject>> in_objectsToCheck,
                                                     const engine::SceneObject* in_excluding);

    State GetState() const { return m_state; }
    engine::SceneObject* GetCurrentlyDragging() const { return m_currentlyDragging.Get(); }

private:
    void UpdateNone();
    void UpdateDragging();
    void Release();
    void UpdateSnapping();
    // The pointer in the world space of in_object's canvas; false without a canvas or input.
    bool PointerInWorld(const engine::SceneObject& in_object, glm::vec3& out_world) const;
    void MoveToDraggingLayer(engine::SceneObject& in_object);
    static void Land(engine::SceneObject& in_object, engine::SceneObject* in_parent, std::size_t in_index);

    State m_state = State::NONE;
    engine::PointerEventData m_raycastPointerEventData;       // reused for the hit tests
    std::vector<engine::RaycastResult> m_raycastResults;      // reused for the hit tests
    std::vector<engine::Ref<engine::SceneObject>> m_draggables;
    std::vector<engine::Ref<engine::SceneObject>> m_dropLocations;
    engine::Ref<engine::SceneObject> m_draggingLayer;
    engine::Ref<engine::SceneObject> m_currentlyDragging;
    engine::Ref<engine::SceneObject> m_currentlySwapping;
    engine::Ref<engine::SceneObject> m_currentDropLocation;
    glm::vec3 m_currentlyDraggingStartPos{0.0f};
    glm::vec3 m_currentlyDraggingStartScale{1.0f};
    engine::Ref<engine::SceneObject> m_currentlyDraggingStartLayer;
    engine::Ref<engine::SceneObject> m_currentlyDraggingDestLayer;
    std::size_t m_currentlyDraggingStartLayerOrder = 0;
    std::size_t m_currentlyDraggingDestLayerOrder = 0;
    Vector3Tween m_snappingTween;
    Vector3Tween m_swappingTween;
    Vector3Tween m_selectingTween;
};

} // namespace game
