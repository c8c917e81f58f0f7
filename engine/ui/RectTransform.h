#pragma once
// The transform of UI objects: a rectangle placed relative to its parent's rectangle by anchors
// (fractions of the parent rect), a pivot (fraction of its own rect), an anchored position
// (pivot offset from the anchor point) and a size delta (size beyond the anchors' span). The
// local position follows from those and the parent's rect; Refresh recomputes it (the canvas
// does so top-down every frame; setters do so at once). Moving the object through the plain
// Transform setters moves its anchored position by the same amount. Made by SceneObject for
// objects created with a rect ("rect": true in templates). Main thread.

#include "engine/core/Transform.h"
#include "engine/serial/EnumNames.h"
#include "engine/serial/FieldsFwd.h"

#include <glm/glm.hpp>

namespace engine {

// A rectangle: min corner and size.
struct Rect {
    glm::vec2 m_min{0.0f};
    glm::vec2 m_size{0.0f};
    glm::vec2 GetMax() const { return m_min + m_size; }
    glm::vec2 GetCenter() const { return m_min + m_size * 0.5f; }
    bool Contains(glm::vec2 in_point) const {
        return in_point.x >= m_min.x && in_point.y >= m_min.y && in_point.x <= m_min.x + m_size.x &&
               in_point.y <= m_min.y + m_size.y;
    }
    bool operator==(const Rect&) const = default;
};

class RectTransform final : public Transform {
public:
    enum class Axis { HORIZONTAL, VERTICAL };

    explicit RectTransform(SceneObject& in_object) : Transform(in_object) {}

    static void DescribeFields(FieldList<RectTransform>& out_fields);

    glm::vec2 GetAnchorMin() const { return m_anchorMin; }
    void SetAnchorMin(glm::vec2 in_value) { m_anchorMin = in_value; Refresh(); }
    glm::vec2 GetAnchorMax() const { return m_anchorMax; }
    void SetAnchorMax(glm::vec2 in_value) { m_anchorMax = in_value; Refresh(); }
    glm::vec2 GetPivot() const { return m_pivot; }
    void SetPivot(glm::vec2 in_value) { m_pivot = in_value; Refresh(); }
    glm::vec2 GetAnchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 in_value);
    glm::vec2 GetSizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(glm::vec2 in_value) { m_sizeDelta = in_value; Refresh(); }
    // Edges relative to the anchors: lower-left and upper-right corner offsets.
    glm::vec2 GetOffsetMin() const { return GetAnchoredPosition() - m_sizeDelta * m_pivot; }
    glm::vec2 GetOffsetMax() const { return GetAnchoredPosition() + m_sizeDelta * (glm::vec2(1.0f) - m_pivot); }
    void SetOffsetMin(glm::vec2 in_value);
    void SetOffsetMax(glm::vec2 in_value);
    // Sets the size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis in_axis, float in_size);

    // The rectangle in local space (its pivot at the origin).
    Rect GetRect() const;
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(glm::vec3 (&out_corners)[4]) const;
    // Whether a world point (projected along the local z) lies in the rectangle.
    bool ContainsWorldPoint(const glm::vec3& in_world) const;

    // Recomputes the local position and size from the parent's rect.
    void Refresh();
    // Refreshes this rect and its rect ancestors below the canvas root, top down, as the canvas
    // does before it draws: a rect measured before then (or after an ancestor changed) is real.
    void RefreshWithAncestors();

protected:
    void OnParentChanged(bool in_worldPositionStays) override;

private:
    Rect GetParentRect() const;

    glm::vec2 m_anchorMin{0.5f};
    glm::vec2 m_anchorMax{0.5f};
    glm::vec2 m_pivot{0.5f};
    glm::vec2 m_anchoredPosition{0.0f};
    glm::vec2 m_sizeDelta{100.0f};
    glm::vec2 m_size{100.0f};        // size as of the last refresh
    glm::vec2 m_appliedLocal{0.0f};  // local x, y the last refresh set
};

} // namespace engine

ENGINE_ENUM_NAMES(engine::RectTransform::Axis, HORIZONTAL, VERTICAL);
