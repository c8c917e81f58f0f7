#pragma once
// A ribbon that follows its object: a point is dropped whenever the object has moved at least
// m_minVertexDistance from the last one, each point lives m_time seconds of game time, and the
// ribbon's width and colour go from the head (new) to the tail (old) by the points' ages, so
// the trail thins and fades out behind the object. Drawn as one batched strip with soft
// edges. Points live in a buffer reserved for m_maxPoints. A scene component (a Renderer);
// main thread only.

#include "engine/render/Renderer.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

struct Vertex;

class TrailRenderer final : public Renderer {
public:
    float m_time = 0.5f;               // serialised: seconds a point lives
    float m_minVertexDistance = 0.05f;  // serialised
    float m_startWidth = 0.2f;          // serialised: at the head
    float m_endWidth = 0.0f;            // serialised: at the tail
    glm::vec4 m_startColor{1.0f};       // serialised
    glm::vec4 m_endColor{1.0f, 1.0f, 1.0f, 0.0f};  // serialised
    bool m_emitting = true;             // serialised: drops new points
    int m_maxPoints = 256;              // serialised

    static void DescribeFields(FieldList<TrailRenderer>& out_fields);

    // Forgets every point (the trail starts afresh from where the object is).
    void Clear() { m_points.clear(); }
    int GetPositionCount() const { return static_cast<int>(m_points.size()); }

    void Collect(DrawList& io_list, const Camera& in_camera) override;

protected:
    void OnCreate() override;
    void OnLateFrame() override;

private:
    struct Point {
        glm::vec3 m_position{0.0f};
        float m_age = 0.0f;
    };
    std::vector<Point> m_points;  // oldest first
    std::vector<Vertex> m_vertices;
    std::vector<uint32_t> m_indices;
};

} // namespace engine
