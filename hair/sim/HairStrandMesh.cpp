// The strand's ribbon mesh: a cubic Bezier path through the segment points sampled every 0.2
// units, five vertices across, UVs from the strand's texture column read from the tip, wet
// tint, and the two root clippers of the head. Rebuilt every frame into buffers that only grow.

#include "hair/sim/HairStrand.h"

#include "hair/sim/HairAngles.h"
#include "hair/texture/HairTextureSet.h"

#include "engine/render/Mesh.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {

// A zero vector comes back as zero instead of NaN, so coincident points give a direction that
// contributes nothing to the sums it enters.
glm::vec2 SafeNormalise(glm::vec2 in_v) {
    const float length = glm::length(in_v);
    return length > 0.0f ? in_v / length : glm::vec2(0.0f);
}

float Clamp01(float in_v) { return std::clamp(in_v, 0.0f, 1.0f); }

// Intersections of the line through p1 and p2 with a circle (no limit on the line parameter).
int FindLineCircleIntersections(glm::vec2 in_centre, float in_radius, glm::vec2 in_p1, glm::vec2 in_p2,
                                glm::vec2& out_i1, glm::vec2& out_i2) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    out_i1 = out_i2 = glm::vec2(nan);
    const glm::vec2 d = in_p2 - in_p1;
    const float a = glm::dot(d, d);
    // Nearly coincident points define no line, and the divisions by 2a below would blow up.
    if (a <= 1e-7f) return 0;
    const glm::vec2 fromCentre = in_p1 - in_centre;
    const float b = 2.0f * glm::dot(fromCentre, d);
    const float c = glm::dot(fromCentre, fromCentre) - in_radius * in_radius;
    const float discriminant = b * b - 4.0f * a * c;
    if (discriminant < 0.0f) return 0;
    if (discriminant == 0.0f) {
        out_i1 = in_p1 + d * (-b / (2.0f * a));
        return 1;
    }
    const float root = std::sqrt(discriminant);
    out_i1 = in_p1 + d * ((-b + root) / (2.0f * a));
    out_i2 = in_p1 + d * ((-b - root) / (2.0f * a));
    return 2;
}

// Blends linearly from white (dry) to k_wetColour: wetness 0.5 gives 0.8 in red, green and blue.
// Alpha stays 1 because both ends have it at 1.
glm::vec4 WetColour(float in_wet) {
    return glm::vec4(1.0f) + (HairStrand::k_wetColour - glm::vec4(1.0f)) * in_wet;
}

} // namespace

// Sets the unscaled length of ribbon drawn behind the root; with MaxLength 8 and a fraction of
// 0.25 it is 1. UpdateMesh does not call this, while CalculateDrawingPoints derives the scaled
// length from it again on each update.
void HairStrand::CalculatePreRootLength() {
    const float fraction = m_column != nullptr ? m_column->GetRootPieceFraction() : 0.0f;
    m_preRootGeometryLength = MaxLength * 0.5f * fraction;
    m_preRootGeometryLengthScaled = m_preRootGeometryLength;
}

// The order matters: each stage reads what the ones before it left in the member buffers. The
// clippers move vertices and shorten UVs in place, so they must run after both are written, and
// colours and triangles need the slice count set by the drawing points. Without a root the
// previous mesh stays as it was.
void HairStrand::UpdateMesh() {
    if (!m_context.m_hasRoot) return;
    if (m_mesh == nullptr) {
        m_mesh = std::make_shared<engine::Mesh>();
        m_mesh->SetName("HairStrand");
        m_mesh->MarkDynamic();
    }
    CalculateControlPoints();
    CalculateDrawingPoints();
    CalculateVertices();
    CalculateUVs();
    if (m_context.m_clippers.m_enabled) ApplyRootClippers();
    CalculateColours();
    const bool trianglesChanged = CalculateTriangles();
    m_mesh->SetVertices(GetMeshVertices());
    m_mesh->SetUVs(0, GetMeshUVs());
    m_mesh->SetColors(GetMeshColours());
    if (trianglesChanged) m_mesh->SetTriangles(m_meshTriangles);
}

// Lays out three control points per span plus a final one, so span k starts at index 3k; three
// segments give 7 points. Neighbouring spans share their end point.
void HairStrand::CalculateControlPoints() {
    m_controlPoints.clear();
    const int count = GetSegmentCount();
    if (count < 2) return;
    const float c = m_bezierControlPointDistance;
    auto point = [this](int in_i) { return m_segments[static_cast<std::size_t>(in_i)].Pos; };
    m_controlPoints.push_back(point(0));
    m_controlPoints.push_back(point(0) + (point(1) - point(0)) * c);
    for (int i = 1; i <= count - 2; ++i) {
        // The tangent at an inner point is parallel to the line between its two neighbours. Both
        // handles lie on it, which keeps the curve free of kinks at the joint; each handle is
        // scaled by the length of the segment on its own side.
        const glm::vec2 u = SafeNormalise(point(i + 1) - point(i - 1));
        m_controlPoints.push_back(point(i) - u * c * m_segments[static_cast<std::size_t>(i - 1)].Length);
        m_controlPoints.push_back(point(i));
        m_controlPoints.push_back(point(i) + u * c * m_segments[static_cast<std::size_t>(i)].Length);
    }
    m_controlPoints.push_back(point(count - 1) - (point(count - 1) - point(count - 2)) * c);
    m_controlPoints.push_back(point(count - 1));
}

// Evaluates the cubic of one span, using the points CalculateControlPoints last built. A negative
// segment is read as the first; one past the end gives the tip, or the root position when there
// are no control points.
glm::vec2 HairStrand::CalculateBezierPoint(int in_segment, float in_t) const {
    const std::size_t first = static_cast<std::size_t>(std::max(in_segment, 0)) * 3;
    if (first + 3 >= m_controlPoints.size()) {
        return m_controlPoints.empty() ? glm::vec2(m_context.m_rootPosition) : m_controlPoints.back();
    }
    const float u = 1.0f - in_t;
    return u * u * u * m_controlPoints[first] + 3.0f * u * u * in_t * m_controlPoints[first + 1] +
           3.0f * u * in_t * in_t * m_controlPoints[first + 2] + in_t * in_t * in_t * m_controlPoints[first + 3];
}

// The derivative of the same cubic with respect to t. It is not normalised: its length grows with
// the span, and callers that want a direction must normalise it. Without a valid span it points
// straight down.
glm::vec2 HairStrand::CalculateBezierTangent(int in_segment, float in_t) const {
    const std::size_t first = static_cast<std::size_t>(std::max(in_segment, 0)) * 3;
    if (first + 3 >= m_controlPoints.size()) return {0.0f, -1.0f};
    const float u = 1.0f - in_t;
    return 3.0f * u * u * (m_controlPoints[first + 1] - m_controlPoints[first]) +
           6.0f * u * in_t * (m_controlPoints[first + 2] - m_controlPoints[first + 1]) +
           3.0f * in_t * in_t * (m_controlPoints[first + 3] - m_controlPoints[first + 2]);
}

// Walks the chain and samples the curve about every k_idealSliceLength. The result is one point
// behind the root, the samples, then the tip, so there is one more point than m_currentMeshSlices.
// A single segment of length 0.5 has samples at t = 0, 0.4 and 0.8, which makes 5 points and 4
// slices.
void HairStrand::CalculateDrawingPoints() {
    m_drawingPoints.clear();
    m_drawingPointDistance.clear();
    m_currentMeshSlices = 0;
    const int count = GetSegmentCount();
    if (count < 2) return;
    const HairSegment& first = m_segments.front();
    TangentRelativeAngle = hair::WrapAngle(HeadTangentAngle - first.Angle);
    const float cosine = std::cos(TangentRelativeAngle * hair::k_degToRad);
    m_preRootGeometryLengthScaled =
        m_preRootGeometryLength * (k_preRootGeometryScaleBase + k_preRootGeometryScaleExtension * cosine * cosine);
    // The piece behind the root runs backwards along the first segment, and its distance is
    // negative because distances count from the root.
    m_drawingPoints.push_back(first.Pos - hair::AngleDirection(first.Angle) * m_preRootGeometryLengthScaled);
    m_drawingPointDistance.push_back(-m_preRootGeometryLengthScaled);
    float t = 0.0f;
    float sum = 0.0f;
    float previousLength = 0.0f;
    for (int k = 0; k < count - 1; ++k) {
        const float e = m_segments[static_cast<std::size_t>(k)].Length;
        // A zero-length segment has no span to sample, and the step k_idealSliceLength / e would
        // divide by zero.
        if (e == 0.0f) continue;
        if (t >= 1.0f) {
            // The overshoot past the last segment carries over so that spacing stays even across
            // the joint. It is a fraction of the old length and has to be converted: after a
            // segment of 0.5, t = 1.2 leaves 0.2, or 0.1 units, which is t = 0.1 in a segment of
            // length 1. If the result is still 1 or more, the segment is shorter than the
            // overshoot and gets no sample.
            t -= 1.0f;
            if (t != 0.0f && e != previousLength) t *= previousLength / e;
        }
        float distance = sum;
        while (t < 1.0f) {
            m_drawingPoints.push_back(CalculateBezierPoint(k, t));
            m_drawingPointDistance.push_back(distance);
            ++m_currentMeshSlices;
            distance += k_idealSliceLength;
            t += k_idealSliceLength / e;
        }
        sum += e;
        previousLength = e;
    }
    m_drawingPoints.push_back(m_segments.back().Pos);
    m_drawingPointDistance.push_back(sum);
    ++m_currentMeshSlices;
}

// Vertices, UVs and colours grow together, since only the vertex buffer's size is tested. Rows
// beyond m_usedVertices may hold data from a longer mesh, which is why the getters cut their spans
// at that count.
void HairStrand::EnsureVertexCapacity(int in_rows) {
    const std::size_t needed = static_cast<std::size_t>(in_rows) * k_sliceCrossDivisions;
    if (m_meshVertices.size() >= needed) return;
    m_meshVertices.resize(needed);
    m_meshUVs.resize(needed);
    m_meshColours.resize(needed);
}

// Turns each drawing point into a row of five vertices across the ribbon, relative to the root.
// Row i starts at index 5i, a layout the UV, colour, triangle and clipper code relies on.
void HairStrand::CalculateVertices() {
    const int rows = static_cast<int>(m_drawingPoints.size());
    m_usedVertices = static_cast<std::size_t>(rows) * k_sliceCrossDivisions;
    if (rows == 0) return;
    EnsureVertexCapacity(rows);
    const glm::vec3 root = m_context.m_rootPosition;
    // Depth drifts away from zero along the strand on the side where the root already lies; a root
    // at z = 0 keeps the ribbon flat.
    const float zStep = root.z > 0.0f ? 0.01f : (root.z < 0.0f ? -0.01f : 0.0f);
    const HairShapeCurve& wave = m_context.m_shapeCurve;
    for (int i = 0; i < rows; ++i) {
        const float s = Length * static_cast<float>(i) / static_cast<float>(rows);
        // The direction comes from the points on either side of the row; the clamped indices make
        // the first and last rows use their single neighbour.
        const glm::vec2 u = SafeNormalise(m_drawingPoints[static_cast<std::size_t>(std::min(i + 1, rows - 1))] -
                                          m_drawingPoints[static_cast<std::size_t>(std::max(i - 1, 0))]);
        const float w = GetWidth(s);
        float e = 0.0f;
        // The wave is off for the first 0.5 units and fades in over the next 1, so hair near the
        // root stays put and there is no jump: at s = 1 it has half its strength.
        if (s >= 0.5f) {
            e = wave.scale * std::sin(wave.offset + wave.frequency * s);
            if (s < 1.5f) e *= s - 0.5f;
        }
        const glm::vec2 centre = m_drawingPoints[static_cast<std::size_t>(i)] - glm::vec2(root);
        const glm::vec2 q(u.y, -u.x);
        const float z = zStep * m_drawingPointDistance[static_cast<std::size_t>(i)];
        for (int j = 0; j < k_sliceCrossDivisions; ++j) {
            // The wave shifts the row sideways without changing its width of 2w. With w = 0.4 and
            // e = 0.5 the offsets run from 0.6 down to -0.2.
            const glm::vec2 p = centre + q * (w * (1.0f + e) - static_cast<float>(j) * w * 0.5f);
            m_meshVertices[static_cast<std::size_t>(i * k_sliceCrossDivisions + j)] = glm::vec3(p, z);
        }
    }
}

// Maps the ribbon onto the column with the tip at the bottom, so a shorter strand uses a shorter
// part counted from the tip. At zero length it returns early, because Length / (Length + preRoot)
// could be 0 / 0.
void HairStrand::CalculateUVs() {
    if (Length == 0.0f) return;
    glm::vec4 rect(0.0f, 0.0f, 1.0f, 1.0f);
    glm::vec2 pixel(0.0f);
    if (m_column != nullptr) {
        rect = m_column->GetCompositeUVRect();
        pixel = m_column->GetOnePixel();
    }
    // The rectangle holds a corner in x, y and a size in z, w. Insetting it by one pixel on each
    // side keeps the coordinates off its border.
    const float xMin = rect.x + pixel.x;
    const float width = rect.z - 2.0f * pixel.x;
    const float yMin = rect.y + pixel.y;
    const float height = rect.w - 2.0f * pixel.y;
    const float preRoot = m_preRootGeometryLengthScaled;
    // The last factor squeezes the piece behind the root into the same Length / MaxLength share of
    // the column. With MaxLength 10, Length 4 and 1 unit behind the root, the first row lands at 5
    // * 0.08 = 0.4 of the height and the tip at 0.
    const float scale = height * m_invMaxLength * (Length / (Length + preRoot));
    const int rows = static_cast<int>(m_drawingPoints.size());
    for (int i = 0; i < rows; ++i) {
        const float r = m_drawingPointDistance[static_cast<std::size_t>(i)];
        const float v = yMin + scale * ((Length + preRoot) - (r + preRoot));
        for (int j = 0; j < k_sliceCrossDivisions; ++j) {
            m_meshUVs[static_cast<std::size_t>(i * k_sliceCrossDivisions + j)] =
                glm::vec2(xMin + width * static_cast<float>(j) / static_cast<float>(k_sliceQuadCount), v);
        }
    }
}

// Interpolates wetness between the segments around each row. Row positions only increase, so k
// moves forward and never restarts; it stops at count - 2 so that segment k + 1 exists.
void HairStrand::CalculateColours() {
    const int count = GetSegmentCount();
    if (count < 2 || m_currentMeshSlices == 0) return;
    int k = 0;
    for (int row = 0; row <= m_currentMeshSlices; ++row) {
        const float a = Length * static_cast<float>(row) / static_cast<float>(m_currentMeshSlices);
        while (k < count - 2) {
            const HairSegment& segment = m_segments[static_cast<std::size_t>(k)];
            if (segment.StrandLength + segment.Length < a) {
                ++k;
            } else {
                break;
            }
        }
        const HairSegment& segment = m_segments[static_cast<std::size_t>(k)];
        // A zero-length segment (a strand cut to nothing) would give 0 / 0.
        const float t = segment.Length > 0.0f ? (a - segment.StrandLength) / segment.Length : 0.0f;
        const glm::vec4 from = WetColour(segment.Wet);
        const glm::vec4 to = WetColour(m_segments[static_cast<std::size_t>(k + 1)].Wet);
        const glm::vec4 colour = from + (to - from) * t;
        for (int j = 0; j < k_sliceCrossDivisions; ++j) {
            m_meshColours[static_cast<std::size_t>(row * k_sliceCrossDivisions + j)] = colour;
        }
    }
}

// The indices depend only on the slice count, so an equal count means the old list still fits. The
// submesh test forces an upload to a mesh that has no triangles yet. The mesh must already exist,
// which UpdateMesh ensures.
bool HairStrand::CalculateTriangles() {
    // Four quads of two triangles make 24 indices per slice.
    const std::size_t indexCount = static_cast<std::size_t>(m_currentMeshSlices) * 24;
    if (m_meshTriangles.size() == indexCount && m_mesh->GetSubMeshCount() > 0) return false;
    m_meshTriangles.clear();
    for (int row = 0; row < m_currentMeshSlices; ++row) {
        for (int c = 0; c < k_sliceQuadCount; ++c) {
            const uint32_t i = static_cast<uint32_t>(row * k_sliceCrossDivisions + c);
            m_meshTriangles.insert(m_meshTriangles.end(), {i, i + 1, i + 5, i + 1, i + 6, i + 5});
        }
    }
    return true;
}

// Pulls the first rows out of the inner clippers and into the outer one, with the effect fading
// towards the tip. Only FRONT strands are tested against the inner clippers.
void HairStrand::ApplyRootClippers() {
    const HairClipperFrame& clip = m_context.m_clippers;
    if (GetSegmentCount() < 2 || !m_context.m_hasHead) return;
    const glm::vec2 rel = (glm::vec2(m_context.m_rootPosition) - clip.m_headPosition) * clip.m_worldToHairSpace;
    const glm::vec2 toInner = rel - clip.m_inner;
    const glm::vec2 toOuter = rel - clip.m_outer;
    const glm::vec2 toInner2 = clip.m_divergence != 0.0f ? rel - clip.m_innerMirror : glm::vec2(0.0f);
    const glm::vec2 dir = SafeNormalise(m_segments[1].Pos - m_segments[0].Pos);
    // The inner clipper has its full radius when the strand leaves the root clearly away from the
    // centre (cosine 0.2 or more), half at 0.1, and none at 0 or below, where it can no longer
    // catch a vertex.
    const float innerRadius = Clamp01(5.0f * glm::dot(dir, SafeNormalise(toInner))) * clip.m_innerRadius;
    // The outer clipper is tight for a strand that heads inwards (cosine -0.25 or less) and
    // relaxes to 1.5 times its radius for one that heads sideways or outwards; -0.125 gives 1.25.
    const float outerRadius = (1.5f - 0.5f * Clamp01(-4.0f * glm::dot(dir, SafeNormalise(toOuter)))) * clip.m_outerRadius;
    const int rows = static_cast<int>(m_drawingPoints.size());
    // Weights run 1, 0.8, 0.6, 0.4, 0.2. Going from the root outwards, each row is guided by the
    // next one before that row is itself moved; the second condition makes sure it exists.
    for (int k = 0; k < k_numRootSlices && k + 1 < rows; ++k) {
        const float weight = 1.0f - 0.2f * static_cast<float>(k);
        const int index = k * k_sliceCrossDivisions;
        const int direction = index + k_sliceCrossDivisions;
        if (GetType() == HairStrandType::FRONT) {
            // The negated offset is the clipper's centre as seen from the root, matching the
            // root-relative vertices.
            ConstrainRootsWithSphere(-toInner, innerRadius, clip.m_innerScale, clip.m_innerScaleInv, true, index, direction, weight);
            if (clip.m_divergence != 0.0f) {
                ConstrainRootsWithSphere(-toInner2, innerRadius, clip.m_innerScale, clip.m_innerScaleInv, true, index, direction, weight);
            }
        }
        ConstrainRootsWithSphere(-toOuter, outerRadius, clip.m_outerScale, clip.m_outerScaleInv, false, index, direction, weight);
    }
}

void HairStrand::ConstrainRootsWithSphere(glm::vec2 in_origin, float in_radius, glm::vec2 in_scale, glm::vec2 in_invScale,
                                          bool in_outside, int in_index, int in_directionIndex, float in_weight) {
    const float weight = Clamp01(in_weight);
    for (int j = 0; j < k_sliceCrossDivisions; ++j) {
        glm::vec3& vertex = m_meshVertices[static_cast<std::size_t>(in_index + j)];
        const glm::vec3& guide = m_meshVertices[static_cast<std::size_t>(in_directionIndex + j)];
        // Undoing the scale turns the ellipse into a circle around the origin, so a plain distance
        // test and the line-circle solver can be used.
        const glm::vec2 local = in_invScale * (glm::vec2(vertex) - in_origin);
        const float distance = glm::length(local);
        if (!((in_outside && distance < in_radius) || (!in_outside && distance > in_radius))) continue;
        const glm::vec2 localGuide = in_invScale * (glm::vec2(guide) - in_origin);
        const float guideLength = glm::length(localGuide - local);
        glm::vec2 first;
        glm::vec2 second;
        const int hits = FindLineCircleIntersections(glm::vec2(0.0f), in_radius, localGuide, local, first, second);
        auto moveTowards = [&](glm::vec2 in_target) {
            // At weight 1 the vertex lands on the target; depth fades to the root's own z by the
            // same share.
            vertex.x += (in_target.x - vertex.x) * weight;
            vertex.y += (in_target.y - vertex.y) * weight;
            vertex.z += (0.0f - vertex.z) * weight;
        };
        if (hits == 2) {
            const glm::vec2 a = in_origin + in_scale * first;
            const glm::vec2 b = in_origin + in_scale * second;
            // The line through guide and vertex usually crosses the circle twice. A vertex pushed
            // out takes the crossing nearest its guide, and one pulled in takes the crossing
            // nearest itself, so it slides along the strand rather than to the far side.
            const glm::vec2 reference = in_outside ? glm::vec2(guide) : glm::vec2(vertex);
            moveTowards(glm::length(a - reference) <= glm::length(b - reference) ? a : b);
        } else {
            if (hits == 1) moveTowards(in_origin + in_scale * first);
            // When the line misses the circle or the two points coincide, the vertex goes radially
            // to the nearest point of the circle instead.
            moveTowards(in_origin + in_scale * SafeNormalise(local) * in_radius);
        }
        // A vertex moved closer to its guide has its UV drawn in by a similar share, so the
        // texture is cropped rather than squeezed: a ratio of 0.5 puts the UV halfway. The clamp
        // stops it from going past its original value.
        const float ratio = guideLength > 0.0f ? glm::length(guide - vertex) / guideLength : 1.0f;
        glm::vec2& uv = m_meshUVs[static_cast<std::size_t>(in_index + j)];
        const glm::vec2 guideUV = m_meshUVs[static_cast<std::size_t>(in_directionIndex + j)];
        uv = guideUV + (uv - guideUV) * Clamp01(ratio);
    }
}

} // namespace game
