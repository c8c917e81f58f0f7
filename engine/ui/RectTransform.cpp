/*
 * Derives a rectangle's size and local position from its parent's rectangle, and keeps the
 * anchored position in step with moves made from outside. Refresh does the forward calculation and
 * stores the position it applied in m_appliedLocal; any later difference from the real local
 * position is an outside move, which GetAnchoredPosition adds in. Refresh works on this rect alone
 * and trusts the parent's stored size, so parents must be refreshed before their children.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/serial/Fields.h"

namespace engine {

void RectTransform::DescribeFields(FieldList<RectTransform>& out_fields) {
    using R = RectTransform;
    // Values are stored through the setters, so each one refreshes the rect at once.
    out_fields.AddProperty<glm::vec2>("anchorMin", [](const R& in_r) { return in_r.m_anchorMin; },
                                      [](R& io_r, glm::vec2 in_v) { io_r.SetAnchorMin(in_v); })
        .AddProperty<glm::vec2>("anchorMax", [](const R& in_r) { return in_r.m_anchorMax; },
                                [](R& io_r, glm::vec2 in_v) { io_r.SetAnchorMax(in_v); })
        .AddProperty<glm::vec2>("pivot", [](const R& in_r) { return in_r.m_pivot; },
                                [](R& io_r, glm::vec2 in_v) { io_r.SetPivot(in_v); })
        .AddProperty<glm::vec2>("anchoredPosition", [](const R& in_r) { return in_r.GetAnchoredPosition(); },
                                [](R& io_r, glm::vec2 in_v) { io_r.SetAnchoredPosition(in_v); })
        .AddProperty<glm::vec2>("sizeDelta", [](const R& in_r) { return in_r.m_sizeDelta; },
                                [](R& io_r, glm::vec2 in_v) { io_r.SetSizeDelta(in_v); });
}

// Without a rect parent this is an empty rect at the origin: the anchors add nothing, and the size
// equals the size delta.
Rect RectTransform::GetParentRect() const {
    const Transform* parent = GetParent();
    if (const auto* rect = dynamic_cast<const RectTransform*>(parent)) return rect->GetRect();
    return {};
}

glm::vec2 RectTransform::GetAnchoredPosition() const {
    // Includes a move made through the plain Transform setters since the last refresh.
    return m_anchoredPosition + (glm::vec2(GetLocalPosition()) - m_appliedLocal);
}

// Marks the current position as applied first. Otherwise Refresh would take an earlier outside
// move as still pending and add it to the new value.
void RectTransform::SetAnchoredPosition(glm::vec2 in_value) {
    m_appliedLocal = glm::vec2(GetLocalPosition());
    m_anchoredPosition = in_value;
    Refresh();
}

// Moves the lower-left corner and holds the opposite one. With a pivot of 0.5, an offset of 10
// takes 10 off the size and moves the pivot by 5, so the upper-right corner stays put.
void RectTransform::SetOffsetMin(glm::vec2 in_value) {
    const glm::vec2 offset = in_value - GetOffsetMin();
    m_sizeDelta -= offset;
    SetAnchoredPosition(GetAnchoredPosition() + offset * (glm::vec2(1.0f) - m_pivot));
}

void RectTransform::SetOffsetMax(glm::vec2 in_value) {
    const glm::vec2 offset = in_value - GetOffsetMax();
    m_sizeDelta += offset;
    SetAnchoredPosition(GetAnchoredPosition() + offset * m_pivot);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis in_axis, float in_size) {
    const int axis = in_axis == Axis::HORIZONTAL ? 0 : 1;
    const Rect parent = GetParentRect();
    // Solves Refresh's size formula for the size delta. In a parent 400 wide with anchors at 0.25
    // and 0.75, a size of 150 needs 150 - 200 = -50.
    m_sizeDelta[axis] = in_size - parent.m_size[axis] * (m_anchorMax[axis] - m_anchorMin[axis]);
    Refresh();
}

Rect RectTransform::GetRect() const { return {-m_pivot * m_size, m_size}; }

void RectTransform::Refresh() {
    // Absorbs any outside move, and must come before m_appliedLocal is overwritten or that move
    // would be lost.
    m_anchoredPosition = GetAnchoredPosition();
    const Rect parent = GetParentRect();
    m_size = parent.m_size * (m_anchorMax - m_anchorMin) + m_sizeDelta;
    // The pivot also picks the point between the two anchors that the position is measured from.
    const glm::vec2 anchorPoint = parent.m_min + parent.m_size * (m_anchorMin + (m_anchorMax - m_anchorMin) * m_pivot);
    const glm::vec2 local = anchorPoint + m_anchoredPosition;
    m_appliedLocal = local;
    const glm::vec3& current = GetLocalPosition();
    // Sets the position only when x or y differs, and keeps z.
    if (current.x != local.x || current.y != local.y) SetLocalPosition(glm::vec3(local, current.z));
}

void RectTransform::RefreshWithAncestors() {
    constexpr int k_maxDepth = 64;
    RectTransform* chain[k_maxDepth];
    int depth = 0;
    // Collected from the child upwards and refreshed in reverse, so each rect sees its parent's
    // new size. Beyond 64 levels the topmost ancestors are left out.
    for (RectTransform* rect = this; rect != nullptr && depth < k_maxDepth;) {
        auto* parent = dynamic_cast<RectTransform*>(rect->GetParent());
        if (parent == nullptr) break;  // the root keeps the size its canvas gives it
        chain[depth++] = rect;
        rect = parent;
    }
    while (depth > 0) chain[--depth]->Refresh();
}

void RectTransform::OnParentChanged(bool in_worldPositionStays) {
    if (!in_worldPositionStays) {
        Refresh();  // the anchored position keeps its value under the new parent
        return;
    }
    // The local position already keeps the world one: the anchored position follows from it.
    const Rect parent = GetParentRect();
    m_size = parent.m_size * (m_anchorMax - m_anchorMin) + m_sizeDelta;
    const glm::vec2 anchorPoint = parent.m_min + parent.m_size * (m_anchorMin + (m_anchorMax - m_anchorMin) * m_pivot);
    m_appliedLocal = glm::vec2(GetLocalPosition());
    m_anchoredPosition = m_appliedLocal - anchorPoint;
}

void RectTransform::GetWorldCorners(glm::vec3 (&out_corners)[4]) const {
    const Rect rect = GetRect();
    const glm::vec2 min = rect.m_min, max = rect.GetMax();
    const glm::mat4& matrix = GetLocalToWorldMatrix();
    const glm::vec2 local[4] = {{min.x, min.y}, {min.x, max.y}, {max.x, max.y}, {max.x, min.y}};
    for (int i = 0; i < 4; ++i) out_corners[i] = glm::vec3(matrix * glm::vec4(local[i], 0.0f, 1.0f));
}

// Drops the local z; points on the edge count as inside.
bool RectTransform::ContainsWorldPoint(const glm::vec3& in_world) const {
    return GetRect().Contains(glm::vec2(InverseTransformPoint(in_world)));
}

} // namespace engine
