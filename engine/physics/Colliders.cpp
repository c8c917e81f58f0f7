/*
 * Implements the local-space geometry behind the physics queries. The Collider base class
 * registers with the world's Physics and answers rays from the few primitives that shapes supply:
 * containment for rays crossing the plane, and containment plus an outline for rays within it.
 * Circles, quads and meshes override a ray test where they need an exact curve, texture
 * coordinates or triangles. Ray results are measured in multiples of the direction vector, so they
 * are true distances only when that vector has unit length.
 */
#include "engine/physics/Colliders.h"

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Projects the point onto the segment and clamps to its ends. For (5, 4) and the segment (0, 0) to
// (2, 0), t is 10 / 4, clamped to 1, so the distance is taken from (2, 0) and is 5. A segment of
// zero length gives the distance to in_a, which lets a capsule shrink to a circle.
float DistanceToSegment(glm::vec2 in_point, glm::vec2 in_a, glm::vec2 in_b) {
    const glm::vec2 ab = in_b - in_a;
    const float length2 = glm::dot(ab, ab);
    const float t = length2 > 0.0f ? std::clamp(glm::dot(in_point - in_a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    return glm::length(in_point - (in_a + ab * t));
}

float DistanceToBox(glm::vec2 in_point, glm::vec2 in_centre, glm::vec2 in_size) {
    // The excess over the half size is clamped to 0 on each axis, so inside points give 0 and
    // points past a corner measure to that corner. A 2 by 2 box at the origin and the point (4, 5)
    // give (3, 4), hence 5.
    const glm::vec2 outside = glm::max(glm::abs(in_point - in_centre) - in_size * 0.5f, glm::vec2(0.0f));
    return glm::length(outside);
}

bool BoxContains(glm::vec2 in_point, glm::vec2 in_centre, glm::vec2 in_size) {
    const glm::vec2 d = glm::abs(in_point - in_centre);
    return d.x <= in_size.x * 0.5f && d.y <= in_size.y * 0.5f;
}

void BoxBounds(glm::vec2 in_centre, glm::vec2 in_size, glm::vec2& out_min, glm::vec2& out_max) {
    out_min = in_centre - in_size * 0.5f;
    out_max = in_centre + in_size * 0.5f;
}

// Where a local ray crosses the plane z = 0, if it does ahead of its origin.
bool CrossPlane(const glm::vec3& in_origin, const glm::vec3& in_direction, float& out_distance, glm::vec2& out_point) {
    // A ray parallel to the plane counts as a miss even if it lies in it; this also keeps the
    // division below finite.
    if (std::abs(in_direction.z) < 1e-8f) return false;
    out_distance = -in_origin.z / in_direction.z;
    if (out_distance < 0.0f) return false;
    out_point = glm::vec2(in_origin + in_direction * out_distance);
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Collider

void Collider::DescribeFields(FieldList<Collider>& out_fields) {
    out_fields.Add("m_isTrigger", &Collider::m_isTrigger).Add("m_offset", &Collider::m_offset);
}

void Collider::OnEnabled() {
    // m_registered pairs each Add with one Remove, so repeated enable or disable calls do not
    // register or remove twice.
    if (!m_registered) GetWorld().GetPhysics().Add(*this);
    m_registered = true;
}

void Collider::OnDisabled() {
    if (m_registered) GetWorld().GetPhysics().Remove(*this);
    m_registered = false;
}

bool Collider::RaycastLocal(const glm::vec3& in_origin, const glm::vec3& in_direction, float& out_distance,
                            glm::vec3& out_normal, glm::vec2& /*out_textureCoord*/) const {
    glm::vec2 point;
    if (!CrossPlane(in_origin, in_direction, out_distance, point) || !ContainsLocal(point)) return false;
    // The shape can be hit from both sides; the normal faces back towards the ray's origin.
    out_normal = glm::vec3(0.0f, 0.0f, in_direction.z > 0.0f ? -1.0f : 1.0f);
    return true;
}

bool Collider::RaycastLocal2D(glm::vec2 in_origin, glm::vec2 in_direction, std::vector<glm::vec2>& io_scratch, float& out_along,
                                glm::vec2& out_normal) const {
    if (ContainsLocal(in_origin)) {
        out_along = 0.0f;
        out_normal = -in_direction;
        return true;
    }
    // The nearest crossing of the outline's edges (capsules by the outline of their bounds).
    std::vector<glm::vec2>& outline = io_scratch;
    GetLocalOutline(outline);
    bool hit = false;
    // j trails i by one and starts at the last point, so the closing edge is tested too. An empty
    // outline runs no iterations and reports a miss.
    for (std::size_t i = 0, j = outline.empty() ? 0 : outline.size() - 1; i < outline.size(); j = i++) {
        const glm::vec2 a = outline[j];
        const glm::vec2 edge = outline[i] - a;
        // Solves origin + t * direction = a + s * edge with 2D cross products. From (-2, 0) along
        // (1, 0), against the edge from (-1, 1) to (-1, -1), the denominator is -2, t is 1 and s
        // is 0.5: a hit halfway down the edge. A denominator near 0 means a parallel or
        // zero-length edge, which is skipped.
        const float denominator = in_direction.x * edge.y - in_direction.y * edge.x;
        if (std::abs(denominator) < 1e-12f) continue;
        const glm::vec2 toA = a - in_origin;
        const float t = (toA.x * edge.y - toA.y * edge.x) / denominator;
        const float s = (toA.x * in_direction.y - toA.y * in_direction.x) / denominator;
        // Drops crossings behind the origin, beyond the edge's ends, or no nearer than the best so
        // far.
        if (t < 0.0f || s < 0.0f || s > 1.0f || (hit && t >= out_along)) continue;
        hit = true;
        out_along = t;
        out_normal = glm::vec2(edge.y, -edge.x);
        // Which way the perpendicular points depends on the winding, so it is flipped to oppose
        // the ray. Its length is that of the edge, not 1.
        if (glm::dot(out_normal, in_direction) > 0.0f) out_normal = -out_normal;
    }
    return hit;
}

void Collider::GetLocalOutline(std::vector<glm::vec2>& out_points) const {
    glm::vec2 low;
    glm::vec2 high;
    GetLocalBounds(low, high);
    out_points.clear();
    // Corners run counter-clockwise from the lower left; neighbours in the list must share an edge
    // of the rectangle.
    out_points.insert(out_points.end(), {low, {high.x, low.y}, high, {low.x, high.y}});
}

// ---------------------------------------------------------------------------------------------
// Shapes

void BoxCollider2D::DescribeFields(FieldList<BoxCollider2D>& out_fields) {
    out_fields.Inherit<Collider>().Add("m_size", &BoxCollider2D::m_size);
}
bool BoxCollider2D::ContainsLocal(glm::vec2 in_point) const { return BoxContains(in_point, m_offset, m_size); }
float BoxCollider2D::DistanceLocal(glm::vec2 in_point) const { return DistanceToBox(in_point, m_offset, m_size); }
void BoxCollider2D::GetLocalBounds(glm::vec2& out_min, glm::vec2& out_max) const {
    BoxBounds(m_offset, m_size, out_min, out_max);
}

void CircleCollider2D::DescribeFields(FieldList<CircleCollider2D>& out_fields) {
    out_fields.Inherit<Collider>().Add("m_radius", &CircleCollider2D::m_radius);
}
bool CircleCollider2D::ContainsLocal(glm::vec2 in_point) const {
    const glm::vec2 d = in_point - m_offset;
    // Compares squared lengths, which needs no square root; the rim counts as inside.
    return glm::dot(d, d) <= m_radius * m_radius;
}
float CircleCollider2D::DistanceLocal(glm::vec2 in_point) const {
    return std::max(glm::length(in_point - m_offset) - m_radius, 0.0f);
}
void CircleCollider2D::GetLocalBounds(glm::vec2& out_min, glm::vec2& out_max) const {
    out_min = m_offset - glm::vec2(m_radius);
    out_max = m_offset + glm::vec2(m_radius);
}

// Solves the quadratic for the exact circle instead of walking the outline of its bounds. With
// radius 1 at the origin and a ray from (-3, 0) along (1, 0), a is 1, b is -6 and c is 8; the
// discriminant is 4 and the hit lies at (6 - 2) / 2 = 2.
bool CircleCollider2D::RaycastLocal2D(glm::vec2 in_origin, glm::vec2 in_direction, std::vector<glm::vec2>& /*io_scratch*/, float& out_along,
                                glm::vec2& out_normal) const {
    const glm::vec2 from = in_origin - m_offset;
    const float a = glm::dot(in_direction, in_direction);
    const float b = 2.0f * glm::dot(from, in_direction);
    const float c = glm::dot(from, from) - m_radius * m_radius;
    // c is the squared distance to the centre less the squared radius, so 0 or below means the ray
    // starts on or inside the circle.
    if (c <= 0.0f) {
        out_along = 0.0f;
        out_normal = -in_direction;
        return true;
    }
    const float discriminant = b * b - 4.0f * a * c;
    // A zero direction makes a 0 and must leave before the division.
    if (a <= 0.0f || discriminant < 0.0f) return false;
    out_along = (-b - std::sqrt(discriminant)) / (2.0f * a);
    // The origin is outside here, so both roots share a sign; a negative smaller root means the
    // whole circle lies behind.
    if (out_along < 0.0f) return false;
    // The vector from the centre to the hit, so its length is the radius.
    out_normal = from + in_direction * out_along;
    return true;
}

void CapsuleCollider2D::DescribeFields(FieldList<CapsuleCollider2D>& out_fields) {
    out_fields.Inherit<Collider>().Add("m_size", &CapsuleCollider2D::m_size).Add("m_direction", &CapsuleCollider2D::m_direction);
}
float CapsuleCollider2D::GetRoundness() const {
    return 0.5f * (m_direction == CapsuleDirection::VERTICAL ? m_size.x : m_size.y);
}
void CapsuleCollider2D::GetSegment(glm::vec2& out_a, glm::vec2& out_b) const {
    const float radius = GetRoundness();
    // The core segment is the long side less a cap at each end. The default size 0.5 by 1,
    // vertical, has radius 0.25 and half length 0.25, so the segment spans 0.5. If the side along
    // the axis is no longer than the other, the segment collapses to a point.
    const float half = std::max(0.5f * (m_direction == CapsuleDirection::VERTICAL ? m_size.y : m_size.x) - radius, 0.0f);
    const glm::vec2 axis = m_direction == CapsuleDirection::VERTICAL ? glm::vec2(0.0f, half) : glm::vec2(half, 0.0f);
    out_a = m_offset - axis;
    out_b = m_offset + axis;
}
float CapsuleCollider2D::DistanceLocal(glm::vec2 in_point) const {
    glm::vec2 a;
    glm::vec2 b;
    GetSegment(a, b);
    return std::max(DistanceToSegment(in_point, a, b) - GetRoundness(), 0.0f);
}
void CapsuleCollider2D::GetLocalBounds(glm::vec2& out_min, glm::vec2& out_max) const {
    BoxBounds(m_offset, m_size, out_min, out_max);
}

void PolygonCollider2D::DescribeFields(FieldList<PolygonCollider2D>& out_fields) {
    out_fields.Inherit<Collider>().Add("m_points", &PolygonCollider2D::m_points);
}
bool PolygonCollider2D::ContainsLocal(glm::vec2 in_point) const {
    // Even-odd rule: concave outlines work too.
    const glm::vec2 p = in_point - m_offset;
    bool inside = false;
    for (std::size_t i = 0, j = m_points.size() - 1; i < m_points.size(); j = i++) {
        const glm::vec2 a = m_points[i];
        const glm::vec2 b = m_points[j];
        // Toggles for each edge crossed to the right of the point. The two strict comparisons
        // count a vertex shared by two edges consistently, and they rule out horizontal edges, so
        // b.y - a.y is never 0 in the division.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}
float PolygonCollider2D::DistanceLocal(glm::vec2 in_point) const {
    if (m_points.empty() || ContainsLocal(in_point)) return 0.0f;
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 0, j = m_points.size() - 1; i < m_points.size(); j = i++) {
        // The stored points exclude m_offset, so the query point is moved into their frame rather
        // than moving every corner.
        best = std::min(best, DistanceToSegment(in_point - m_offset, m_points[j], m_points[i]));
    }
    return best;
}
void PolygonCollider2D::GetLocalBounds(glm::vec2& out_min, glm::vec2& out_max) const {
    // Starts with inverted extremes so that the first point replaces both; with no points the
    // bounds collapse to m_offset below.
    out_min = glm::vec2(std::numeric_limits<float>::max());
    out_max = -out_min;
    for (const glm::vec2& point : m_points) {
        out_min = glm::min(out_min, point + m_offset);
        out_max = glm::max(out_max, point + m_offset);
    }
    if (m_points.empty()) out_min = out_max = m_offset;
}
void PolygonCollider2D::GetLocalOutline(std::vector<glm::vec2>& out_points) const {
    out_points.clear();
    for (const glm::vec2& point : m_points) out_points.push_back(point + m_offset);
}

// ---------------------------------------------------------------------------------------------
// Colliders with texture coordinates

void QuadCollider::DescribeFields(FieldList<QuadCollider>& out_fields) {
    out_fields.Inherit<Collider>().Add("m_size", &QuadCollider::m_size);
}
bool QuadCollider::ContainsLocal(glm::vec2 in_point) const { return BoxContains(in_point, m_offset, m_size); }
float QuadCollider::DistanceLocal(glm::vec2 in_point) const { return DistanceToBox(in_point, m_offset, m_size); }
void QuadCollider::GetLocalBounds(glm::vec2& out_min, glm::vec2& out_max) const {
    BoxBounds(m_offset, m_size, out_min, out_max);
}
bool QuadCollider::RaycastLocal(const glm::vec3& in_origin, const glm::vec3& in_direction, float& out_distance,
                                glm::vec3& out_normal, glm::vec2& out_textureCoord) const {
    if (!Collider::RaycastLocal(in_origin, in_direction, out_distance, out_normal, out_textureCoord)) return false;
    const glm::vec2 point = glm::vec2(in_origin + in_direction * out_distance);
    // Measures the hit from the lower left corner as a fraction of the size. With size (2, 4), no
    // offset and a hit at (0.5, 1), that is (1.5, 3) / (2, 4) = (0.75, 0.75). The lower limit on
    // the size prevents a division by zero.
    out_textureCoord = (point - (m_offset - m_size * 0.5f)) / glm::max(m_size, glm::vec2(1e-6f));
    return true;
}

void MeshCollider::DescribeFields(FieldList<MeshCollider>& out_fields) { out_fields.Inherit<Collider>(); }

void MeshCollider::OnCreate() {
    // A mesh set before creation wins over the filter's. The filter is read only here, so giving
    // it another mesh later does not change this collider.
    if (m_mesh != nullptr) return;
    if (const MeshFilter* filter = GetComponent<MeshFilter>()) m_mesh = filter->GetMesh();
}

void MeshCollider::SetMesh(std::shared_ptr<Mesh> in_mesh) {
    m_mesh = std::move(in_mesh);
    // The bounds and triangles may differ with the new mesh, so Physics is told, but only while
    // this collider is live.
    if (IsActiveAndEnabled()) GetWorld().GetPhysics().MarkChanged();
}

// Tests every triangle of each triangle submesh and keeps the nearest hit; submeshes of other
// topologies are ignored.
bool MeshCollider::RaycastLocal(const glm::vec3& in_origin, const glm::vec3& in_direction, float& out_distance,
                                glm::vec3& out_normal, glm::vec2& out_textureCoord) const {
    if (m_mesh == nullptr) return false;
    const std::span<const glm::vec3> positions = m_mesh->GetVertices();
    const std::span<const glm::vec2> uvs = m_mesh->GetUVs(0);
    bool hit = false;
    for (int sub = 0; sub < m_mesh->GetSubMeshCount(); ++sub) {
        if (m_mesh->GetTopology(sub) != MeshTopology::TRIANGLES) continue;
        const std::span<const uint32_t> indices = m_mesh->GetIndices(sub);
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const uint32_t i0 = indices[i], i1 = indices[i + 1], i2 = indices[i + 2];
            // Skips triangles whose indices run past the vertices, which would read out of bounds.
            if (std::max({i0, i1, i2}) >= positions.size()) continue;
            // Möller-Trumbore, both faces.
            const glm::vec3 e1 = positions[i1] - positions[i0];
            const glm::vec3 e2 = positions[i2] - positions[i0];
            const glm::vec3 p = glm::cross(in_direction, e2);
            const float det = glm::dot(e1, p);
            // Near 0 the ray runs parallel to the triangle or the triangle has no area. Taking the
            // absolute value is what admits both faces.
            if (std::abs(det) < 1e-10f) continue;
            const float inverse = 1.0f / det;
            const glm::vec3 s = in_origin - positions[i0];
            const float u = glm::dot(s, p) * inverse;
            if (u < 0.0f || u > 1.0f) continue;
            const glm::vec3 q = glm::cross(s, e1);
            const float v = glm::dot(in_direction, q) * inverse;
            if (v < 0.0f || u + v > 1.0f) continue;
            const float t = glm::dot(e2, q) * inverse;
            if (t < 0.0f || (hit && t >= out_distance)) continue;
            hit = true;
            out_distance = t;
            glm::vec3 normal = glm::normalize(glm::cross(e1, e2));
            out_normal = glm::dot(normal, in_direction) > 0.0f ? -normal : normal;
            // u weighs the second corner, v the third and the remainder the first. Without enough
            // uvs the coordinate is left as it was.
            if (std::max({i0, i1, i2}) < uvs.size()) out_textureCoord = uvs[i0] * (1.0f - u - v) + uvs[i1] * u + uvs[i2] * v;
        }
    }
    return hit;
}

bool MeshCollider::ContainsLocal(glm::vec2 in_point) const {
    float distance;
    glm::vec3 normal;
    glm::vec2 uv;
    // Containment is a ray along +z from far behind the plane, so a point is inside where any
    // triangle covers it in x and y, whatever its depth beyond that start.
    return RaycastLocal(glm::vec3(in_point, -1e4f), glm::vec3(0.0f, 0.0f, 1.0f), distance, normal, uv);
}

float MeshCollider::DistanceLocal(glm::vec2 in_point) const {
    if (ContainsLocal(in_point)) return 0.0f;
    glm::vec2 low;
    glm::vec2 high;
    GetLocalBounds(low, high);
    // Outside the triangles the distance is measured to the bounding rectangle, which is cheaper
    // than visiting each triangle but only approximate.
    return DistanceToBox(in_point, (low + high) * 0.5f, high - low);
}

void MeshCollider::GetLocalBounds(glm::vec2& out_min, glm::vec2& out_max) const {
    if (m_mesh == nullptr) {
        out_min = out_max = glm::vec2(0.0f);
        return;
    }
    out_min = glm::vec2(m_mesh->GetBoundsMin());
    out_max = glm::vec2(m_mesh->GetBoundsMax());
}

} // namespace engine
