// Face measures, part placement and the screen filters' layout.

#include "camera/filters/FaceInfo.h"
#include "camera/filters/FacePose.h"
#include "camera/filters/FilterAttachment.h"
#include "camera/filters/ScreenFilters.h"
#include "camera/mesh/FaceMesh.h"
#include "camera/tests/TestFaces.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <array>

namespace game {
namespace {

using testing::UprightFace;

// The expected numbers hang together: with a height of 10, the centre's two reference points put
// the chin at y = 2 - 5 = -3, the centre falls at (4 + 2) / 2 = 3, and the head top at 8 is half a
// height above it. Changing the sample face shifts several of these at once.
TEST(FaceInfoTests, MeasuresSizeAnglesAndPlaces) {
    const FaceInfo info = FaceInfo::FromPoints(UprightFace());
    EXPECT_FLOAT_EQ(info.width, 10.0f);
    EXPECT_NEAR(info.height, 10.0f, 1e-4f);
    EXPECT_NEAR(info.rollAngle, 0.0f, 1e-4f);
    EXPECT_NEAR(info.yawAngle, 0.0f, 1e-4f);
    EXPECT_NEAR(info.faceDirection.y, 1.0f, 1e-5f);
    // Centre: between the jaw middle (0, 4) and half the height above the chin (0, 2).
    EXPECT_NEAR(info.centre.y, 3.0f, 1e-4f);
    EXPECT_NEAR(info.headTop.y, 8.0f, 1e-4f);
    EXPECT_EQ(info.leftEye, glm::vec2(-2, 4));
    EXPECT_EQ(info.rightEye, glm::vec2(2, 4));
}

TEST(FaceInfoTests, TheMouthOpensOnlyBeyondItsThreshold) {
    struct Case {
        float m_gap;  // in face heights
        bool m_open;
    };
    // The middle two cases pin the threshold from both sides: a gap of 0.04 still counts as closed
    // and 0.0401 as open, so the comparison must stay strict.
    for (const Case& c : {Case{0.0f, false}, Case{0.04f, false}, Case{0.0401f, true}, Case{0.1f, true}}) {
        std::array<glm::vec2, 68> p = UprightFace();
        // The height is taken before point 66 moves, so the gap is a fraction of the unchanged
        // face: 0.04 of a height of 10 lowers the point by 0.4.
        const float height = FaceInfo::FromPoints(p).height;
        p[66] = p[62] - glm::vec2(0.0f, c.m_gap * height);
        EXPECT_EQ(FaceInfo::FromPoints(p).isMouthOpen, c.m_open) << c.m_gap;
    }
}

TEST(FilterPlacementTests, AttachmentsAndPoseFollowTheFaceAndTheImage) {
    engine::testing::TestWorld test;
    FaceMesh mesh;
    const std::array<glm::vec2, 68> face = UprightFace();
    // Image coordinates run downward: turn the points over a 100 x 100 frame.
    FaceLandmarks points{};
    // The mesh turns y over and centres the frame again, which undoes this mapping. A face point
    // (2, 4) becomes image point (52, 45), and the mesh turns that into (52 - 50, 99 - 45 - 50) =
    // (2, 4), so the measures stay those of the upright face.
    for (int i = 0; i < 68; ++i) points[i] = glm::vec2(face[i].x + 50.0f, 99.0f - (face[i].y + 50.0f));
    mesh.UpdateMesh(1, points, {0, 0, 1, 1}, 100.0f, 100.0f);
    const FaceInfo info = FaceInfo::FromMesh(mesh);
    EXPECT_NEAR(info.width, 10.0f, 1e-4f);
    auto* part = test->CreateObject("Part").AddComponent<FilterAttachment>();
    part->location = FilterAttachment::Location::TOP;
    part->offset = {0.5f, -0.1f};
    const glm::mat4 half = glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    const glm::vec3 placed = part->GetPlacedPosition(mesh, info, half);
    // Offsets count in face sizes and are added before the matrix applies: 0.5 x 10 = 5 to the
    // right and 0.1 x 10 = 1 down, then the sum is halved. Scaling first would leave the offset at
    // full size.
    EXPECT_NEAR(placed.x, (info.headTop.x + 5.0f) * 0.5f, 1e-4f);
    EXPECT_NEAR(placed.y, (info.headTop.y - 1.0f) * 0.5f, 1e-4f);
    part->location = FilterAttachment::Location::POINT;
    part->point = 30;
    part->offset = {};
    EXPECT_NEAR(part->GetPlacedPosition(mesh, info, glm::mat4(1.0f)).y, mesh.Vertices()[30].y, 1e-5f);

    // A face 11.3 x 13 in world units gets scale 1.
    FaceInfo reference;
    reference.width = 11.3f;
    reference.height = 13.0f;
    const FacePose pose = FacePose::Measure(reference, glm::mat4(1.0f), 11.3f, 13.0f);
    EXPECT_NEAR(pose.scale.x, 1.0f, 1e-6f);
    EXPECT_NEAR(pose.uniformScale, 1.0f, 1e-6f);
}

TEST(ScreenFilterTests, TheGroupStandsAtLeastSevenPointSixEightOut) {
    engine::testing::TestWorld test;
    engine::SceneObject& cameraObject = test->CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    auto* camera = cameraObject.AddComponent<engine::Camera>();
    // Half the view is 5 x 4/3 = 6.67 wide, less than 7.68, so the minimum distance decides where
    // the two side objects stand.
    camera->m_orthographicSize = 5.0f;
    camera->m_aspect = 4.0f / 3.0f;
    engine::SceneObject& group = test->CreateObject("Group");
    auto* filter = group.AddComponent<FilterGroup>();
    filter->m_referenceWidth = 4.0f;
    filter->m_ravinia = &test->CreateObject("Ravinia", &group);
    filter->m_seamora = &test->CreateObject("Seamora", &group);
    filter->Initialize();
    EXPECT_FALSE(group.IsActiveSelf());
    filter->Activate();
    FaceMesh mesh;
    filter->Render(mesh, glm::mat4(1.0f));
    EXPECT_NEAR(filter->m_ravinia.Get()->GetTransform().GetPosition().x, 7.68f, 1e-5f);
    EXPECT_NEAR(filter->m_seamora.Get()->GetTransform().GetPosition().x, -7.68f, 1e-5f);
    EXPECT_NEAR(filter->m_ravinia.Get()->GetTransform().GetPosition().y, -5.0f, 1e-5f);
    // The scale is the view's width over the reference width: 13.33 / 4 = 3.33, which equals the
    // half width over 2 written here. Unlike the position, it uses the real view width and not the
    // 7.68 minimum.
    EXPECT_NEAR(filter->m_ravinia.Get()->GetTransform().GetLocalScale().x, 5.0f * 4.0f / 3.0f / 2.0f, 1e-5f);
}

} // namespace
} // namespace game
