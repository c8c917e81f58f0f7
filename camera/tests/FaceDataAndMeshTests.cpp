// Face measurements (luminance over the rectangle, the low-pass) and the face mesh's
// coordinates and index tables.

#include "camera/mesh/FaceMesh.h"
#include "camera/service/FaceData.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

TEST(FaceDataTests, LuminanceSplitsDarkAndBrightAndClampsTheRectangle) {
    // 4 x 2 frame, bottom row first: the bottom row black, the top row white.
    std::vector<uint8_t> frame(4 * 2 * 3, 0);
    std::fill(frame.begin() + 12, frame.end(), 255);
    struct Case {
        FaceRectangle m_rect;
        float m_average, m_min, m_max;
    };
    const Case k_cases[] = {
        {{0, -1, 4, 2}, 0.5f, 0.0f, 1.0f},   // rows from H-1-1 = 0 to H-1-(-1) = 2: both rows
        {{0, -1, 4, 1}, 1.0f, 0.0f, 1.0f},   // the top row only (y runs downward)
        {{10, 10, 5, 5}, 0.0f, 0.0f, 0.0f},  // outside the frame: nothing counted
    };
    for (const Case& c : k_cases) {
        FaceData face;
        face.rect = c.m_rect;
        face.CalculateFaceLuminance(frame, 4, 2, 0.5f);
        EXPECT_NEAR(face.averageLuminace, c.m_average, 1e-5f) << c.m_rect.y << " " << c.m_rect.height;
        EXPECT_NEAR(face.minLuminance, c.m_min, 1e-5f);
        EXPECT_NEAR(face.maxLuminance, c.m_max, 1e-5f);
    }
}

TEST(FaceDataTests, LowPassDampsJitterAndFollowsLargeMoves) {
    FaceData previous;
    FaceData input;
    input.frame = 9;
    input.rect.x = 1.0f;
    LowPass(input, previous, 100.0f);
    EXPECT_NEAR(previous.rect.x, 0.2f + 0.75f * 0.01f, 1e-5f);  // t = Lerp(0.2, 0.95, 0.01)
    EXPECT_EQ(previous.frame, 9);
    previous = FaceData{};
    input.rect.x = 500.0f;
    input.points[3] = glm::vec2(10.0f, 0.0f);
    LowPass(input, previous, 100.0f);
    EXPECT_NEAR(previous.rect.x, 475.0f, 1e-3f);  // t clamped at 0.95
    EXPECT_NEAR(previous.points[3].x, 9.5f, 1e-5f);
}

TEST(FaceMeshTests, LandmarksMapToCentredYUpUnitsAndTheirUVs) {
    FaceMesh mesh;
    FaceLandmarks points{};
    points[0] = glm::vec2(0.0f, 0.0f);
    points[1] = glm::vec2(640.0f, 480.0f);
    mesh.UpdateMesh(12, points, {10, 20, 30, 40}, 640.0f, 480.0f);
    EXPECT_EQ(mesh.Frame(), 12);
    EXPECT_EQ(mesh.Vertices()[0], glm::vec3(-320.0f, 239.0f, 0.0f));
    EXPECT_EQ(mesh.UVS()[0], glm::vec2(0.0f, 1.0f));
    EXPECT_EQ(mesh.UVS()[1], glm::vec2(1.0f, 0.0f));
    EXPECT_EQ(mesh.Vertices()[70], glm::vec3(40.0f - 320.0f, (479.0f - 60.0f) - 240.0f, 0.0f));
    EXPECT_EQ(mesh.UVS()[70], glm::vec2(0.0f));
}

TEST(FaceMeshTests, TablesCoverTheLandmarksAndTheWireframeFollowsTheTriangles) {
    EXPECT_EQ(FaceMesh::k_triangles[0], 21u);
    EXPECT_EQ(FaceMesh::k_triangles[320], 54u);
    for (uint32_t index : FaceMesh::k_triangles) EXPECT_LT(index, 68u);
    for (std::size_t t = 0; t < 107; ++t) {
        EXPECT_EQ(FaceMesh::k_wireframe[t * 6 + 1], FaceMesh::k_triangles[t * 3 + 1]);
        EXPECT_EQ(FaceMesh::k_wireframe[t * 6 + 5], FaceMesh::k_triangles[t * 3]);
    }
    // Every feature line joins neighbours of one outline: brows, eyes, nose, lips and jaw.
    EXPECT_EQ(FaceMesh::k_lines[0], 17u);
    EXPECT_EQ(FaceMesh::k_lines[129], 16u);
}

} // namespace
} // namespace game
