#pragma once
// A scroll view: dragging moves its content inside its viewport (horizontally, vertically or
// both); on release the content glides on with its velocity, slowed by the deceleration rate
// (the fraction of velocity left after one second), and content dragged past an edge springs
// back (ELASTIC), stops at the edge (CLAMPED) or stays where it is (UNRESTRICTED). The
// normalised position is 0 at the left / bottom end and 1 at the right / top end. The drag
// handlers are virtual so that subclasses can extend them (calling these first). A scene
// component on a RectTransform object. Main thread.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/serial/EnumNames.h"
#include "engine/serial/FieldsFwd.h"
#include "engine/ui/EventInterfaces.h"

#include <glm/glm.hpp>

namespace engine {

class RectTransform;

enum class ScrollMovementType { UNRESTRICTED, ELASTIC, CLAMPED };

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Ref<SceneObject> m_content;
    Ref<SceneObject> m_viewport;     // none: this object
    bool m_horizontal = true;
    bool m_vertical = true;
    ScrollMovementType m_movementType = ScrollMovementType::ELASTIC;
    float m_elasticity = 0.1f;       // seconds to spring back, roughly
    bool m_inertia = true;
    float m_decelerationRate = 0.135f;

    static void DescribeFields(FieldList<ScrollRect>& out_fields);

    RectTransform* GetContent() const;
    RectTransform* GetViewport() const;
    glm::vec2 GetVelocity() const { return m_velocity; }
    void SetVelocity(glm::vec2 in_velocity) { m_velocity = in_velocity; }
    float GetDecelerationRate() const { return m_decelerationRate; }
    void SetDecelerationRate(float in_rate) { m_decelerationRate = in_rate; }
    ScrollMovementType GetMovementType() const { return m_movementType; }
    void SetMovementType(ScrollMovementType in_type) { m_movementType = in_type; }
    void StopMovement() { m_velocity = glm::vec2(0.0f); }
    bool IsDragging() const { return m_dragging; }

    glm::vec2 GetNormalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 in_position);
    float GetHorizontalNormalizedPosition() const { return GetNormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float in_value) { SetNormalizedAxis(0, in_value); }
    float GetVerticalNormalizedPosition() const { return GetNormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float in_value) { SetNormalizedAxis(1, in_value); }
    // Raised with the normalised position whenever the content moves.
    Signal<glm::vec2>& GetOnValueChanged() { return m_onValueChanged; }

    void OnBeginDrag(PointerEventData& io_event) override;
    void OnDrag(PointerEventData& io_event) override;
    void OnEndDrag(PointerEventData& io_event) override;

protected:
    void OnLateFrame() override;

private:
    struct Bounds {
        glm::vec2 m_min{0.0f};
        glm::vec2 m_max{0.0f};
    };
    // Content and view bounds in the viewport's space.
    bool GetBounds(Bounds& out_content, Bounds& out_view) const;
    // How far the content must move (per axis) to be back inside, after moving by in_delta.
    glm::vec2 CalculateOffset(glm::vec2 in_delta) const;
    bool PointerToViewport(glm::vec2 in_screen, glm::vec2& out_local) const;
    void SetContentPosition(glm::vec2 in_position);
    void SetNormalizedAxis(int in_axis, float in_value);

    glm::vec2 m_velocity{0.0f};
    glm::vec2 m_pointerStart{0.0f};
    glm::vec2 m_contentStart{0.0f};
    glm::vec2 m_previousPosition{0.0f};
    glm::vec2 m_springVelocity{0.0f};
    bool m_dragging = false;
    Signal<glm::vec2> m_onValueChanged;
};

} // namespace engine

ENGINE_ENUM_NAMES(engine::ScrollMovementType, UNRESTRICTED, ELASTIC, CLAMPED);
