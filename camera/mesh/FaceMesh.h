#pragma once
// The face of the displayed frame as a dynamic render mesh in camera-image units: vertices
// 0-67 the landmarks, 68-71 the face rectangle's corners. A camera pixel (px, py) (y downward,
// frame W x H) becomes the vertex (px - W/2, (H - 1 - py) - H/2, 0): origin at the frame
// centre, y upward, one unit a pixel. Texture coordinates of the landmarks are (px / W,
// 1 - py / H) (half a pixel apart from the vertices, as the filters expect); those of the
// corners stay (0, 0). Sub-meshes: 0 triangles, 1 wireframe, 2 feature lines, 3 rectangle.
// Owned by the face recognition service; main thread.

#include "camera/worker/LandmarkDetector.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <memory>

namespace engine {
class Mesh;
}

namespace game {

struct FaceData;

class FaceMesh {
public:
    static constexpr int k_facePoints = 68;
    static constexpr int k_vertexCount = 72;
    static const std::array<uint32_t, 321> k_triangles;
    static const std::array<uint32_t, 642> k_wireframe;  // each triangle's three edges
    static const std::array<uint32_t, 130> k_lines;
    static const std::array<uint32_t, 8> k_rect;

    FaceMesh();
    ~FaceMesh();
    FaceMesh(const FaceMesh&) = delete;
    FaceMesh& operator=(const FaceMesh&) = delete;

    void UpdateMesh(int in_frame, const FaceData& in_face, float in_width, float in_height);
    void UpdateMesh(int in_frame, const FaceLandmarks& in_points, const FaceRectangle& in_rect, float in_width,
                    float in_height);
    void UpdateRect(const FaceRectangle& in_rect, float in_width, float in_height);
    void Destroy();

    int Frame() const { return m_frame; }
    const std::shared_ptr<engine::Mesh>& Mesh() const { return m_mesh; }
    const std::array<glm::vec3, k_vertexCount>& Vertices() const { return m_vertices; }
    const std::array<glm::vec2, k_vertexCount>& UVS() const { return m_uvs; }

    float averageLuminace = 0.0f;
    float minLuminance = 0.0f;
    float maxLuminance = 0.0f;

private:
    void SetRect(const FaceRectangle& in_rect, float in_width, float in_height);
    void Upload();

    int m_frame = -1;
    std::shared_ptr<engine::Mesh> m_mesh;
    std::array<glm::vec3, k_vertexCount> m_vertices{};
    std::array<glm::vec2, k_vertexCount> m_uvs{};
};

} // namespace game
