/*
 * Checks how local bone poses turn into world transforms and then into drawn vertices. The usual
 * order is to change local values, call UpdateWorldTransform, and then read the bones or build
 * draw data. Slot attachments, colours and skins are looked up separately from the bone
 * transforms, so the tests change them without another update. Two hand-made bones serve the
 * transform cases, and the shared test skeleton serves meshes, slots and skins.
 */
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonDrawData.h"
#include "engine/tests/SkeletonTestData.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using testing::MakeTestSkeletonAsset;

// Two bones: a parent turned 90 degrees and stretched (2, 0.5), a child one unit along its x.
std::shared_ptr<SkeletonData> ParentAndChild(bool in_inheritRotation, bool in_inheritScale) {
    auto data = std::make_shared<SkeletonData>();
    data->m_bones.push_back({.m_name = "parent", .m_index = 0, .m_x = 1.0f, .m_y = 2.0f, .m_rotation = 90.0f,
                             .m_scaleX = 2.0f, .m_scaleY = 0.5f});
    data->m_bones.push_back({.m_name = "child", .m_index = 1, .m_parent = 0, .m_x = 1.0f, .m_rotation = 0.0f,
                             .m_inheritRotation = in_inheritRotation, .m_inheritScale = in_inheritScale});
    // The index is built after both bones are in the list, so it covers the child as well.
    data->BuildIndex();
    return data;
}

TEST(SkeletonPoseTests, WorldFromLocalInheritsRotationAndNonUniformScale) {
    struct Case { bool m_rotation, m_scale; float m_worldRotation, m_scaleX, m_scaleY; };
    // The child's position always goes through the parent's full transform: (1, 2) + R90 (2, 0).
    const Case k_cases[] = { {true, true, 90.0f, 2.0f, 0.5f}, {true, false, 90.0f, 1.0f, 1.0f},
                             {false, true, 0.0f, 2.0f, 0.5f}, {false, false, 0.0f, 1.0f, 1.0f} };
    for (const Case& c : k_cases) {
        Skeleton skeleton(ParentAndChild(c.m_rotation, c.m_scale));
        // World values are computed here, not when the skeleton is built or a bone is read.
        skeleton.UpdateWorldTransform();
        const Bone& child = *skeleton.FindBone("child");
        EXPECT_NEAR(child.GetWorldX(), 1.0f, 1e-5f);
        EXPECT_NEAR(child.GetWorldY(), 4.0f, 1e-5f);
        EXPECT_NEAR(child.GetWorldRotationX(), c.m_worldRotation, 1e-4f) << c.m_rotation << c.m_scale;
        EXPECT_NEAR(child.GetWorldScaleX(), c.m_scaleX, 1e-5f) << c.m_rotation << c.m_scale;
        EXPECT_NEAR(child.GetWorldScaleY(), c.m_scaleY, 1e-5f) << c.m_rotation << c.m_scale;
    }
}

TEST(SkeletonPoseTests, WorldToLocalRoundTripsPointsAndRotations) {
    Skeleton skeleton(ParentAndChild(true, true));
    Bone& child = *skeleton.FindBone("child");
    // A turned child under an unevenly scaled parent gets a skewed matrix, so the way back needs a
    // true matrix inverse; undoing rotation and scale separately would not return the same point.
    child.SetLocalRotation(30.0f);
    skeleton.UpdateWorldTransform();
    for (const glm::vec2& point : {glm::vec2(0.0f), glm::vec2(3.0f, -1.5f), glm::vec2(-7.0f, 2.0f)}) {
        const glm::vec2 back = child.LocalToWorld(child.WorldToLocal(point));
        EXPECT_NEAR(back.x, point.x, 1e-4f);
        EXPECT_NEAR(back.y, point.y, 1e-4f);
    }
    // The bone's own origin and x axis.
    EXPECT_NEAR(glm::length(child.WorldToLocal(child.GetWorldPosition())), 0.0f, 1e-5f);
    // Angles beyond 90 degrees on both sides show that the quadrant and sign survive the round
    // trip.
    for (const float degrees : {0.0f, 45.0f, 170.0f, -100.0f}) {
        EXPECT_NEAR(child.LocalToWorldRotation(child.WorldToLocalRotation(degrees)), degrees, 1e-3f) << degrees;
    }
    // Local zero degrees is the bone's own x axis.
    EXPECT_NEAR(child.LocalToWorldRotation(0.0f), child.GetWorldRotationX(), 1e-4f);
}

TEST(SkeletonPoseTests, WeightedMeshFollowsBothBonesAndSlotsSwapOrHide) {
    std::shared_ptr<SkeletonDataAsset> asset = MakeTestSkeletonAsset();
    ASSERT_NE(asset, nullptr);
    Skeleton skeleton(asset->m_data);
    // The setup position is (0, 1), so only x changes, and the chest ends up at (1, 2) in the
    // world with the hip still at (0, 1).
    skeleton.FindBone("chest")->SetLocalPosition({1.0f, 1.0f});  // the chest slides right by 1
    skeleton.UpdateWorldTransform();
    SkeletonDrawData draw;
    BuildSkeletonDrawData(skeleton, glm::vec4(1.0f), 1.0f, draw);
    // back (4 vertices), body mesh (4), face (4); pages 0, 0, 1: two batches.
    ASSERT_EQ(draw.m_positions.size(), 12u);
    // The back and body share page 0 and follow each other, so they fit in one batch; the face on
    // page 1 needs another.
    ASSERT_EQ(draw.m_batches.size(), 2u);
    EXPECT_EQ(draw.m_batches[1].m_page, 1);
    // Mesh vertex 2 is half on the hip (0.5, 1) -> (0.5, 2), half on the chest (0.5, 0) -> (1.5, 2).
    EXPECT_NEAR(draw.m_positions[6].x, 1.0f, 1e-5f);
    // The first four positions belong to the back, so mesh vertex 2 is at index 6. The two
    // weighted halves average to ((0.5 + 1.5) / 2, 2) = (1, 2).
    EXPECT_NEAR(draw.m_positions[6].y, 2.0f, 1e-5f);
    // Vertex 3 is all chest: (-0.5, 0) -> (0.5, 2).
    EXPECT_NEAR(draw.m_positions[7].x, 0.5f, 1e-5f);

    EXPECT_TRUE(skeleton.SetAttachment("face", "faceWink"));
    EXPECT_EQ(skeleton.FindSlot("face")->GetAttachment()->m_name, "faceWink");
    // An unknown attachment and an unknown slot are both reported by false and not by a crash.
    EXPECT_FALSE(skeleton.SetAttachment("face", "nope"));
    EXPECT_FALSE(skeleton.SetAttachment("nope", "face"));
    EXPECT_TRUE(skeleton.SetAttachment("face", ""));  // none hides the slot
    skeleton.FindSlot("back")->m_color.a = 0.0f;        // so does a transparent colour
    BuildSkeletonDrawData(skeleton, glm::vec4(1.0f), 1.0f, draw);
    // Only the body mesh is left. The same draw object is filled again, so a count of 4 also shows
    // that the earlier 12 vertices were dropped.
    EXPECT_EQ(draw.m_positions.size(), 4u);
    ASSERT_EQ(draw.m_batches.size(), 1u);

    // The reset covers attachments, slot colours and bone positions alike; the chest goes from x 1
    // back to 0.
    skeleton.SetToSetupPose();
    EXPECT_EQ(skeleton.FindSlot("face")->GetAttachment()->m_name, "face");
    EXPECT_FLOAT_EQ(skeleton.FindSlot("back")->m_color.a, 1.0f);
    EXPECT_FLOAT_EQ(skeleton.FindBone("chest")->m_x, 0.0f);
}

TEST(SkeletonPoseTests, SkinsReplaceAndFallBackToTheDefault) {
    std::shared_ptr<SkeletonDataAsset> asset = MakeTestSkeletonAsset();
    ASSERT_NE(asset, nullptr);
    Skeleton skeleton(asset->m_data);
    // The same slot reference is read after each change of skin, so the lookup has to follow the
    // skin now in use.
    const Slot& face = *skeleton.FindSlot("face");
    EXPECT_EQ(face.GetAttachment()->m_region, "face");
    ASSERT_TRUE(skeleton.SetSkin("party"));
    // The slot keeps its attachment name and finds the party skin's picture under it.
    EXPECT_EQ(face.GetAttachment()->m_region, "faceWink");
    // The party skin has no entry for "back", so the lookup falls through to the default skin.
    EXPECT_EQ(skeleton.FindSlot("back")->GetAttachment()->m_name, "backRect");  // from the default skin
    EXPECT_FALSE(skeleton.SetSkin("missing"));
    ASSERT_TRUE(skeleton.SetSkin("default"));
    EXPECT_EQ(face.GetAttachment()->m_region, "face");
    // Combining adds the party entries to the skin in use, and where both have one, as for "face",
    // the added one wins.
    ASSERT_TRUE(skeleton.CombineSkin("party"));
    EXPECT_EQ(face.GetAttachment()->m_region, "faceWink");
    // The default skin alone has four entries: backRect, bodyMesh, face and faceWink. The party
    // skin's face replaces one of them, so the count must not fall below 4.
    EXPECT_GE(skeleton.GetSkin().GetEntryCount(), 4);
}

} // namespace
} // namespace engine
