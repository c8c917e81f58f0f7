/*
 * Moves a content rect inside a viewport rect, driven by pointer drags, by leftover velocity and
 * by code that sets a normalised position. GetBounds underlies all three by measuring both rects
 * in the viewport's space. Drags and the per-frame glide ask CalculateOffset how far a move would
 * leave the content outside the view, then pass a corrected anchored position to
 * SetContentPosition, which writes it and raises the signal. OnDrag does nothing until OnBeginDrag
 * has recorded its starting points. OnLateFrame samples the velocity while a drag lasts and spends
 * it once the drag has ended.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/serial/Fields.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Null when the reference is empty and also when the object carries a plain Transform, so callers
// need a single check.
RectTransform* RectOf(const Ref<SceneObject>& in_object) {
    SceneObject* object = in_object.Get();
    return object != nullptr ? dynamic_cast<RectTransform*>(&object->GetTransform()) : nullptr;
}

// Resistance past an edge: the further out, the less the content follows.
float RubberDelta(float in_overStretching, float in_viewSize) {
    // Avoids dividing by an empty view. The result stays below in_viewSize however far the pull:
    // 100 past the edge of a 200 view gives (1 - 1 / 1.275) * 200, about 43.
    if (in_viewSize <= 0.0f) return 0.0f;
    const float sign = in_overStretching < 0.0f ? -1.0f : 1.0f;
    return (1.0f - 1.0f / (std::abs(in_overStretching) * 0.55f / in_viewSize + 1.0f)) * in_viewSize * sign;
}

// Critically damped spring towards a target (smooth damp).
float SmoothDamp(float in_current, float in_target, float& io_velocity, float in_time, float in_dt) {
    const float time = std::max(0.0001f, in_time);
    const float omega = 2.0f / time;
    const float x = omega * in_dt;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = in_current - in_target;
    const float temp = (io_velocity + omega * change) * in_dt;
    io_velocity = (io_velocity - omega * temp) * exp;
    float output = in_target + (change + temp) * exp;
    // True when the step reached or passed the target from either side. Landing exactly on it and
    // zeroing the velocity prevents oscillation. The division needs in_dt above zero, which
    // OnLateFrame checks before calling.
    if ((in_target - in_current > 0.0f) == (output > in_target)) {
        output = in_target;
        io_velocity = (output - in_target) / in_dt;
    }
    return output;
}

// Maps points of in_from's space into in_to's through the local placements between them, so
// that a view scaled to nothing (while it appears) still measures its content; through the
// world matrices when in_to is not above in_from.
glm::mat4 MatrixInto(const Transform& in_from, const Transform& in_to) {
    glm::mat4 matrix(1.0f);
    for (const Transform* transform = &in_from; transform != nullptr; transform = transform->GetParent()) {
        if (transform == &in_to) return matrix;
        // Each parent's placement is multiplied on the left, so a point is scaled, rotated and
        // moved by the innermost transform first.
        matrix = glm::translate(glm::mat4(1.0f), transform->GetLocalPosition()) * glm::mat4_cast(transform->GetLocalRotation()) *
                 glm::scale(glm::mat4(1.0f), transform->GetLocalScale()) * matrix;
    }
    return in_to.GetWorldToLocalMatrix() * in_from.GetLocalToWorldMatrix();
}

} // namespace

void ScrollRect::DescribeFields(FieldList<ScrollRect>& out_fields) {
    // Only the settings are registered; the velocity, the drag state and the recorded positions
    // exist at run time alone.
    out_fields.Add("m_content", &ScrollRect::m_content)
        .Add("m_viewport", &ScrollRect::m_viewport)
        .Add("m_horizontal", &ScrollRect::m_horizontal)
        .Add("m_vertical", &ScrollRect::m_vertical)
        .Add("m_movementType", &ScrollRect::m_movementType)
        .Add("m_elasticity", &ScrollRect::m_elasticity)
        .Add("m_inertia", &ScrollRect::m_inertia)
        .Add("m_decelerationRate", &ScrollRect::m_decelerationRate);
}

RectTransform* ScrollRect::GetContent() const { return RectOf(m_content); }

RectTransform* ScrollRect::GetViewport() const {
    if (RectTransform* viewport = RectOf(m_viewport)) return viewport;
    return dynamic_cast<RectTransform*>(&GetTransform());
}

bool ScrollRect::GetBounds(Bounds& out_content, Bounds& out_view) const {
    RectTransform* content = GetContent();
    RectTransform* viewport = GetViewport();
    if (content == nullptr || viewport == nullptr) return false;
    // Both rects are brought up to date before either is measured, because the matrix and the
    // sizes below have to describe the same layout.
    viewport->RefreshWithAncestors();
    content->RefreshWithAncestors();
    const Rect view = viewport->GetRect();
    out_view = {view.m_min, view.GetMax()};
    const glm::mat4 toView = MatrixInto(*content, *viewport);
    const Rect rect = content->GetRect();
    const glm::vec2 corners[4] = {rect.m_min, {rect.m_min.x, rect.GetMax().y}, rect.GetMax(), {rect.GetMax().x, rect.m_min.y}};
    // Starts inside out so that the first corner replaces both limits. All four corners are
    // needed, since under rotation any of them may be the extreme one.
    out_content.m_min = glm::vec2(std::numeric_limits<float>::max());
    out_content.m_max = glm::vec2(std::numeric_limits<float>::lowest());
    for (const glm::vec2& corner : corners) {
        const glm::vec2 local(toView * glm::vec4(corner, 0.0f, 1.0f));
        out_content.m_min = glm::min(out_content.m_min, local);
        out_content.m_max = glm::max(out_content.m_max, local);
    }
    // Content smaller than the view counts as view-sized, around the content's pivot.
    const glm::vec2 size = out_content.m_max - out_content.m_min;
    const glm::vec2 viewSize = out_view.m_max - out_view.m_min;
    // Example: content 60 high in a view of 100 with pivot y 1 grows by 40, all of it downwards,
    // so its top edge is the one held against the view's top. Without this, small content would
    // always have a gap at one edge.
    const glm::vec2 grow = glm::max(viewSize - size, glm::vec2(0.0f));
    const glm::vec2 pivot = content->GetPivot();
    out_content.m_min -= grow * pivot;
    out_content.m_max += grow * (glm::vec2(1.0f) - pivot);
    return true;
}

glm::vec2 ScrollRect::CalculateOffset(glm::vec2 in_delta) const {
    glm::vec2 offset(0.0f);
    // A zero offset means nothing to correct, which is also the answer when the bounds can't be
    // measured.
    if (m_movementType == ScrollMovementType::UNRESTRICTED) return offset;
    Bounds content, view;
    if (!GetBounds(content, view)) return offset;
    const bool enabled[2] = {m_horizontal, m_vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!enabled[axis]) continue;
        const float min = content.m_min[axis] + in_delta[axis];
        const float max = content.m_max[axis] + in_delta[axis];
        // Example: view 0 to 100, content -50 to 150, delta 60. The minimum lands at 10, leaving a
        // gap, so the offset is -10. The 0.001 margin keeps rounding noise from counting as a gap
        // and starting the spring.
        if (min > view.m_min[axis] + 0.001f) {
            offset[axis] = view.m_min[axis] - min;
        } else if (max < view.m_max[axis] - 0.001f) {
            offset[axis] = view.m_max[axis] - max;
        }
    }
    return offset;
}

// Goes from the screen to a world point on the canvas, then into the viewport's local space. On
// failure out_local is not written, so callers must test the result first.
bool ScrollRect::PointerToViewport(glm::vec2 in_screen, glm::vec2& out_local) const {
    RectTransform* viewport = GetViewport();
    Canvas* canvas = GetObject().GetComponentInParent<Canvas>();
    glm::vec3 world;
    if (viewport == nullptr || canvas == nullptr || !canvas->ScreenToCanvasPoint(in_screen, world)) return false;
    out_local = glm::vec2(viewport->InverseTransformPoint(world));
    return true;
}

void ScrollRect::SetContentPosition(glm::vec2 in_position) {
    RectTransform* content = GetContent();
    if (content == nullptr) return;
    // A disabled axis keeps its present coordinate, whatever the caller computed for it.
    if (!m_horizontal) in_position.x = content->GetAnchoredPosition().x;
    if (!m_vertical) in_position.y = content->GetAnchoredPosition().y;
    // No signal is raised for a move that changes nothing, such as a drag along a disabled axis.
    if (in_position == content->GetAnchoredPosition()) return;
    content->SetAnchoredPosition(in_position);
    m_onValueChanged.Invoke(GetNormalizedPosition());
}

void ScrollRect::OnBeginDrag(PointerEventData& io_event) {
    RectTransform* content = GetContent();
    // The pointer conversion comes last because it writes m_pointerStart, which must not change
    // when the drag is refused.
    if (content == nullptr || !IsActiveAndEnabled() || !PointerToViewport(io_event.m_position, m_pointerStart)) return;
    m_contentStart = content->GetAnchoredPosition();
    // Taking hold of gliding content stops it at once.
    m_velocity = glm::vec2(0.0f);
    m_dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& io_event) {
    RectTransform* content = GetContent();
    glm::vec2 local;
    if (!m_dragging || content == nullptr || !PointerToViewport(io_event.m_position, local)) return;
    // Measured from the start of the drag rather than added up per event, so the resistance
    // applied below never accumulates and the content returns with the pointer.
    glm::vec2 position = m_contentStart + (local - m_pointerStart);
    // Past an edge: rubber resistance (elastic) or a stop (clamped).
    const glm::vec2 offset = CalculateOffset(position - content->GetAnchoredPosition());
    position += offset;
    if (m_movementType == ScrollMovementType::ELASTIC) {
        Bounds bounds, view;
        if (GetBounds(bounds, view)) {
            for (int axis = 0; axis < 2; ++axis) {
                // The offset has already put the content on the edge; this lets part of the pull
                // back in. With a view of 200 and a pull of 100, the offset is -100 and the
                // content ends about 43 past the edge.
                if (offset[axis] != 0.0f) position[axis] -= RubberDelta(offset[axis], view.m_max[axis] - view.m_min[axis]);
            }
        }
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { m_dragging = false; }

void ScrollRect::OnLateFrame() {
    RectTransform* content = GetContent();
    if (content == nullptr) return;
    const float dt = static_cast<float>(GetWorld().GetClock().GetUnscaledDeltaTime());
    // A zero step would divide by zero in the spring and in the velocity sample below.
    if (dt <= 0.0f) return;
    const glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
    if (!m_dragging && (offset != glm::vec2(0.0f) || m_velocity != glm::vec2(0.0f))) {
        glm::vec2 position = content->GetAnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // The spring works per axis, even without inertia, and starts from the release
            // velocity, so a flick past the edge flows into the return.
            if (m_movementType == ScrollMovementType::ELASTIC && offset[axis] != 0.0f) {
                float speed = m_velocity[axis];
                position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed, m_elasticity, dt);
                m_velocity[axis] = std::abs(speed) < 1.0f ? 0.0f : speed;
            } else if (m_inertia) {
                // Raising the rate to dt makes the decay independent of the frame rate: at 0.135,
                // a velocity of 1000 is 135 after one second. Below 1 unit per second it is cut to
                // zero, so that the glide ends.
                m_velocity[axis] *= std::pow(m_decelerationRate, dt);
                if (std::abs(m_velocity[axis]) < 1.0f) m_velocity[axis] = 0.0f;
                position[axis] += m_velocity[axis] * dt;
            } else {
                m_velocity[axis] = 0.0f;
            }
        }
        if (m_movementType == ScrollMovementType::CLAMPED) {
            position += CalculateOffset(position - content->GetAnchoredPosition());
        }
        SetContentPosition(position);
    }
    if (m_dragging && m_inertia) {
        const glm::vec2 moved = (content->GetAnchoredPosition() - m_previousPosition) / dt;
        // Blends towards the latest speed instead of taking it whole, which evens out jerky
        // pointer input. At a dt of 1/60 it moves a sixth of the way; the cap of 1 prevents
        // overshooting on long frames.
        m_velocity = m_velocity + (moved - m_velocity) * std::min(dt * 10.0f, 1.0f);
    }
    // Recorded outside drags too, so that the first sample of a new drag does not include earlier
    // movement.
    m_previousPosition = content->GetAnchoredPosition();
}

glm::vec2 ScrollRect::GetNormalizedPosition() const {
    Bounds content, view;
    if (!GetBounds(content, view)) return glm::vec2(0.0f);
    glm::vec2 result(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        // Example: content 300 wide at -50 in a view of 100 at 0 has a range of 200 and a position
        // of 50 / 200 = 0.25. With no range there is nothing to divide by, and the result is 0 or
        // 1.
        const float range = (content.m_max[axis] - content.m_min[axis]) - (view.m_max[axis] - view.m_min[axis]);
        if (range <= 0.0f) {
            result[axis] = view.m_min[axis] > content.m_min[axis] ? 1.0f : 0.0f;
        } else {
            result[axis] = (view.m_min[axis] - content.m_min[axis]) / range;
        }
    }
    return result;
}

void ScrollRect::SetNormalizedAxis(int in_axis, float in_value) {
    RectTransform* content = GetContent();
    Bounds bounds, view;
    if (content == nullptr || !GetBounds(bounds, view)) return;
    const float range = (bounds.m_max[in_axis] - bounds.m_min[in_axis]) - (view.m_max[in_axis] - view.m_min[in_axis]);
    // The inverse of GetNormalizedPosition: 0.25 of a range of 200 puts the content's minimum 50
    // before the view's. The value is not clamped here.
    const float wantedMin = view.m_min[in_axis] - in_value * range;
    glm::vec2 position = content->GetAnchoredPosition();
    position[in_axis] += wantedMin - bounds.m_min[in_axis];
    const bool enabled = in_axis == 0 ? m_horizontal : m_vertical;
    // Set even on a disabled axis: code may place a list it does not let the player scroll.
    if (!enabled) {
        // Bypasses SetContentPosition, which would put the old coordinate back on a disabled axis.
        content->SetAnchoredPosition(position);
        m_onValueChanged.Invoke(GetNormalizedPosition());
        return;
    }
    SetContentPosition(position);
}

void ScrollRect::SetNormalizedPosition(glm::vec2 in_position) {
    // The axes are applied in turn, so listeners may be called twice, the first time with only x
    // moved.
    SetNormalizedAxis(0, in_position.x);
    SetNormalizedAxis(1, in_position.y);
}

} // namespace engine
