/*
 * Turns 68 face landmarks and a face rectangle, given in image pixels, into one mesh with four
 * index lists over shared vertices: filled triangles, their wireframe, feature lines and the
 * rectangle. The constructor sets the indices once; later updates rewrite only positions and
 * texture coordinates and send them through Upload. UpdateMesh replaces everything, while
 * UpdateRect moves the rectangle and leaves the landmarks and m_frame as they were.
 */
#include "camera/mesh/FaceMesh.h"

#include "camera/service/FaceData.h"
#include "engine/render/Mesh.h"

namespace game {

// These 107 triangles use only landmarks 0 to 67. A change in their number must also be made in
// the loop and array size of k_wireframe.
const std::array<uint32_t, 321> FaceMesh::k_triangles = {
    21, 22, 27, 0, 17, 36, 17, 18, 36, 18, 37, 36, 18, 19, 37, 19, 20, 37, 20, 38, 37, 20, 21, 38,
    21, 39, 38, 21, 27, 39, 36, 37, 41, 37, 38, 41, 38, 40, 41, 38, 39, 40, 22, 42, 27, 22, 43, 42,
    22, 23, 43, 23, 44, 43, 23, 24, 44, 24, 25, 44, 25, 45, 44, 25, 26, 45, 26, 16, 45, 42, 43, 47,
    43, 44, 46, 43, 46, 47, 44, 45, 46, 0, 36, 1, 1, 36, 41, 1, 41, 2, 2, 41, 31, 2, 31, 3, 3, 31, 48,
    3, 48, 4, 4, 48, 5, 16, 15, 45, 15, 46, 45, 15, 14, 46, 14, 35, 46, 14, 13, 35, 13, 54, 35, 13, 12, 54,
    12, 11, 54, 27, 28, 39, 28, 29, 39, 29, 40, 39, 29, 31, 40, 31, 41, 40, 27, 42, 28, 28, 42, 29,
    29, 42, 47, 29, 47, 35, 35, 47, 46, 29, 30, 31, 29, 35, 30, 30, 32, 31, 30, 33, 32, 30, 34, 33,
    30, 35, 34, 31, 49, 48, 31, 32, 49, 32, 50, 49, 32, 33, 50, 33, 51, 50, 33, 52, 51, 33, 34, 52,
    34, 53, 52, 34, 35, 53, 35, 54, 53, 48, 49, 60, 49, 61, 60, 49, 50, 61, 50, 51, 61, 51, 62, 61,
    51, 63, 62, 51, 52, 63, 52, 53, 63, 53, 64, 63, 53, 54, 64, 60, 61, 67, 61, 62, 67, 62, 66, 67,
    62, 65, 66, 62, 63, 65, 63, 64, 65, 48, 60, 59, 60, 67, 59, 67, 58, 59, 67, 66, 58, 66, 57, 58,
    66, 56, 57, 66, 65, 56, 65, 55, 56, 65, 64, 55, 64, 54, 55, 5, 48, 59, 5, 59, 6, 6, 59, 58, 6, 58, 7,
    7, 58, 57, 7, 57, 8, 8, 57, 9, 9, 57, 56, 9, 56, 10, 10, 56, 55, 10, 55, 11, 11, 55, 54};

// Each triangle becomes three segments, or six indices, hence 107 * 6 = 642. The first one, 21,
// 22, 27, gives 21-22, 22-27 and 27-21. An edge shared by two triangles appears twice.
const std::array<uint32_t, 642> FaceMesh::k_wireframe = [] {
    std::array<uint32_t, 642> lines{};
    for (std::size_t t = 0; t < 107; ++t) {
        const uint32_t a = k_triangles[t * 3], b = k_triangles[t * 3 + 1], c = k_triangles[t * 3 + 2];
        const uint32_t segments[6] = {a, b, b, c, c, a};
        for (std::size_t i = 0; i < 6; ++i) lines[t * 6 + i] = segments[i];
    }
    return lines;
}();

// Brows, eyes, nose, outer and inner lips, jaw.
const std::array<uint32_t, 130> FaceMesh::k_lines = {
    17, 18, 18, 19, 19, 20, 20, 21, 22, 23, 23, 24, 24, 25, 25, 26, 36, 37, 37, 38, 38, 39, 39, 40, 40, 41,
    41, 36, 42, 43, 43, 44, 44, 45, 45, 46, 46, 47, 47, 42, 27, 28, 28, 29, 29, 30, 30, 31, 31, 32, 32, 33,
    33, 34, 34, 35, 35, 30, 48, 49, 49, 50, 50, 51, 51, 52, 52, 53, 53, 54, 54, 55, 55, 56, 56, 57, 57, 58,
    58, 59, 59, 48, 60, 61, 61, 62, 62, 63, 63, 64, 64, 65, 65, 66, 66, 67, 67, 60, 0, 1, 1, 2, 2, 3, 3, 4,
    4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15, 16};

// A closed loop over the four vertices after the landmarks. It relies on SetRect writing the
// corners in order around the rectangle; any other order would draw diagonals.
const std::array<uint32_t, 8> FaceMesh::k_rect = {68, 69, 69, 70, 70, 71, 71, 68};

FaceMesh::FaceMesh() : m_mesh(std::make_shared<engine::Mesh>()) {
    m_mesh->SetName("FaceMesh");
    m_mesh->MarkDynamic();
    m_mesh->SetVertices(m_vertices);
    m_mesh->SetUVs(0, m_uvs);
    // The count comes before the index lists, which fill sub-meshes 0 to 3.
    m_mesh->SetSubMeshCount(4);
    m_mesh->SetIndices(k_triangles, engine::MeshTopology::TRIANGLES, 0);
    m_mesh->SetIndices(k_wireframe, engine::MeshTopology::LINES, 1);
    m_mesh->SetIndices(k_lines, engine::MeshTopology::LINES, 2);
    m_mesh->SetIndices(k_rect, engine::MeshTopology::LINES, 3);
}

FaceMesh::~FaceMesh() = default;

// Only this overload updates the luminance values, which FilterShaderController hands to the tint.
// The other one leaves those of the last FaceData in place.
void FaceMesh::UpdateMesh(int in_frame, const FaceData& in_face, float in_width, float in_height) {
    UpdateMesh(in_frame, in_face.points, in_face.rect, in_width, in_height);
    averageLuminace = in_face.averageLuminace;
    minLuminance = in_face.minLuminance;
    maxLuminance = in_face.maxLuminance;
}

void FaceMesh::UpdateMesh(int in_frame, const FaceLandmarks& in_points, const FaceRectangle& in_rect, float in_width,
                          float in_height) {
    for (int i = 0; i < k_facePoints; ++i) {
        const glm::vec2 p = in_points[i];
        // Image rows count downwards, so y is flipped, and the origin moves to the middle of the
        // image. In a 640 by 480 image, the point (320, 100) becomes x = 0 and y = 479 - 100 - 240
        // = 139.
        m_vertices[i] = glm::vec3(p.x - in_width / 2.0f, (in_height - 1.0f - p.y) - in_height / 2.0f, 0.0f);
        // The same point gives (0.5, 0.79). The image size must not be zero, and landmarks outside
        // the image give values outside 0 to 1, as nothing is clamped.
        m_uvs[i] = glm::vec2(p.x / in_width, 1.0f - p.y / in_height);
    }
    // Done before Upload so that landmarks and rectangle reach the mesh together.
    SetRect(in_rect, in_width, in_height);
    m_frame = in_frame;
    Upload();
}

void FaceMesh::UpdateRect(const FaceRectangle& in_rect, float in_width, float in_height) {
    SetRect(in_rect, in_width, in_height);
    Upload();
}

void FaceMesh::SetRect(const FaceRectangle& in_rect, float in_width, float in_height) {
    const float xMax = in_rect.x + in_rect.width;
    const float yMax = in_rect.y + in_rect.height;
    const glm::vec2 corners[4] = {{in_rect.x, in_rect.y}, {xMax, in_rect.y}, {xMax, yMax}, {in_rect.x, yMax}};
    for (int i = 0; i < 4; ++i) {
        // Uses the same mapping as the landmarks, so the rectangle lines up with the face. In a
        // 640 by 480 image, the corner (100, 50) becomes (-220, 189). Only positions are written;
        // the corners get no texture coordinates.
        m_vertices[k_facePoints + i] =
            glm::vec3(corners[i].x - in_width / 2.0f, (in_height - 1.0f - corners[i].y) - in_height / 2.0f, 0.0f);
    }
}

void FaceMesh::Upload() {
    // After Destroy the updates still fill the arrays, so UVS stays current, but nothing is sent.
    if (m_mesh == nullptr) return;
    m_mesh->SetVertices(m_vertices);
    m_mesh->SetUVs(0, m_uvs);
}

// Gives up only this object's share; the mesh lives on while another owner holds it.
void FaceMesh::Destroy() { m_mesh.reset(); }

} // namespace game
