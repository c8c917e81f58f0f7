/*
 * Turns the path of a moving object into a flat ribbon of triangles. OnLateFrame ages the stored
 * points, drops the expired ones and may append the current position; Collect then rebuilds
 * vertices and indices from those points and hands them to the draw list. The point list stays
 * ordered oldest first, and both the expiry and the strip building rely on that order.
 */
#include "engine/particles/TrailRenderer.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/particles/SoftDotTexture.h"
#include "engine/serial/Fields.h"
#include "engine/render/DrawList.h"
#include "engine/render/Vertex.h"

#include <algorithm>

namespace engine {

void TrailRenderer::DescribeFields(FieldList<TrailRenderer>& out_fields) {
    out_fields.Inherit<Renderer>()
        .Add("m_time", &TrailRenderer::m_time)
        .Add("m_minVertexDistance", &TrailRenderer::m_minVertexDistance)
        .Add("m_startWidth", &TrailRenderer::m_startWidth)
        .Add("m_endWidth", &TrailRenderer::m_endWidth)
        .Add("m_startColor", &TrailRenderer::m_startColor)
        .Add("m_endColor", &TrailRenderer::m_endColor)
        .Add("m_emitting", &TrailRenderer::m_emitting)
        .Add("m_maxPoints", &TrailRenderer::m_maxPoints);
}

void TrailRenderer::OnCreate() {
    // At least 2, because with 0 the capacity check in OnLateFrame would erase from an empty
    // vector.
    m_maxPoints = std::max(m_maxPoints, 2);
    m_points.reserve(static_cast<std::size_t>(m_maxPoints));
    m_vertices.reserve(static_cast<std::size_t>(m_maxPoints) * 2);
    m_indices.reserve(static_cast<std::size_t>(m_maxPoints) * 6);
}

void TrailRenderer::OnLateFrame() {
    const float delta = GetWorld().GetClock().GetDeltaTime();
    for (Point& point : m_points) point.m_age += delta;
    // Points are appended with age 0 and all age by the same delta, so the expired ones form a
    // prefix that ends at the first point still young enough.
    const auto expired = std::find_if(m_points.begin(), m_points.end(), [this](const Point& in_p) { return in_p.m_age < m_time; });
    m_points.erase(m_points.begin(), expired);
    // Ageing comes before this test, so a trail that stops emitting still drains away.
    if (!m_emitting) return;
    const glm::vec3 head = GetTransform().GetPosition();
    if (!m_points.empty() && glm::distance(m_points.back().m_position, head) < m_minVertexDistance) return;
    // When full, the oldest point makes room, which shortens the tail instead of growing the
    // buffer.
    if (static_cast<int>(m_points.size()) >= m_maxPoints) m_points.erase(m_points.begin());
    m_points.push_back({head, 0.0f});
}

void TrailRenderer::Collect(DrawList& io_list, const Camera& /*in_camera*/) {
    // The head follows the object between dropped points.
    const bool liveHead = m_emitting && !m_points.empty();
    const std::size_t count = m_points.size() + (liveHead ? 1 : 0);
    if (count < 2 || m_time <= 0.0f) return;
    const glm::vec3 head = GetTransform().GetPosition();
    auto positionOf = [&](std::size_t in_i) { return in_i < m_points.size() ? m_points[in_i].m_position : head; };
    m_vertices.clear();
    m_indices.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec3 position = positionOf(i);
        // The direction runs from the previous to the next point; at either end the point itself
        // stands in for the missing neighbour.
        const glm::vec3 before = positionOf(i == 0 ? 0 : i - 1);
        const glm::vec3 after = positionOf(std::min(i + 1, count - 1));
        glm::vec2 along = glm::vec2(after - before);
        const float length = glm::length(along);
        // Coinciding points, such as a head still on the point just dropped, have no direction, so
        // a fixed one avoids dividing by zero.
        along = length > 1e-6f ? along / length : glm::vec2(1.0f, 0.0f);
        const glm::vec2 across{-along.y, along.x};
        const float age = i < m_points.size() ? m_points[i].m_age : 0.0f;
        const float t = std::clamp(age / m_time, 0.0f, 1.0f);  // 0 at the head, 1 at the tail
        // With m_time 0.5, widths 0.2 to 0 and age 0.25, t is 0.5 and the half width 0.05.
        const float halfWidth = 0.5f * (m_startWidth + (m_endWidth - m_startWidth) * t);
        const glm::vec4 colour = m_startColor + (m_endColor - m_startColor) * t;
        // Across the ribbon the soft dot's middle column: bright in the centre, soft at the edges.
        Vertex side;
        side.m_colour = colour;
        side.m_position = position + glm::vec3(across * halfWidth, 0.0f);
        side.m_uv0 = {0.5f, 1.0f};
        m_vertices.push_back(side);
        side.m_position = position - glm::vec3(across * halfWidth, 0.0f);
        side.m_uv0 = {0.5f, 0.0f};
        m_vertices.push_back(side);
        if (i + 1 < count) {
            const uint32_t base = static_cast<uint32_t>(i * 2);
            // Two triangles join this pair of vertices to the next pair, so the last point adds
            // none.
            for (const uint32_t index : {base, base + 1, base + 3, base, base + 3, base + 2}) m_indices.push_back(index);
        }
    }
    DrawItem& item = io_list.AddGeometry(m_vertices, m_indices);
    item.m_material = &GetDrawMaterial();
    item.m_texture = &GetSoftDotTexture();
    item.m_block = GetPropertyBlockOrNull();
    item.m_sortingOrder = m_sortingOrder;
    item.m_depth = io_list.DepthOf(head);
}

} // namespace engine
