/*
 * Checks how stickers and jewellery are carried by a transform or a bone, how they fall once free,
 * and how a screen point maps onto a bone's texture. The fixture's helpers create objects that the
 * world owns, while the attachments are locals that move only when a test calls Update with a time
 * step. World steps are used just to carry out an object's destruction, after which an attachment
 * must notice that its target has gone. Expected positions are worked out by hand from the small
 * test skeleton.
 */
#include "character/attachments/Attachment.h"
#include "character/attachments/BoneAttachment.h"
#include "character/attachments/RigUtils.h"
#include "character/attachments/TransformAttachment.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/testing/TestWorld.h"
#include "engine/tests/SkeletonTestData.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace game::testing {
namespace {

using AS = Attachment::AttachmentState;

// Compares each axis separately, so that a failure shows both the axis and the label of the check.
void ExpectNear(const glm::vec3& in_actual, const glm::vec3& in_expected, const char* in_label) {
    EXPECT_NEAR(in_actual.x, in_expected.x, 1e-4f) << in_label;
    EXPECT_NEAR(in_actual.y, in_expected.y, 1e-4f) << in_label;
    EXPECT_NEAR(in_actual.z, in_expected.z, 1e-4f) << in_label;
}

class AttachmentTest : public ::testing::Test {
protected:
    engine::Transform& Object(const char* in_name, glm::vec3 in_position) {
        engine::Transform& transform = m_world->CreateObject(in_name).GetTransform();
        transform.SetPosition(in_position);
        return transform;
    }
    // The test skeleton (root, hip at y 1, chest at y 2) on an object at in_position.
    engine::SkeletonAnimation& Skeleton(glm::vec3 in_position) {
        engine::SceneObject& object = m_world->CreateObject("Skeleton");
        object.GetTransform().SetPosition(in_position);
        auto* animation = object.AddComponent<engine::SkeletonAnimation>();
        animation->m_skeletonDataAsset = engine::testing::MakeTestSkeletonAsset();
        EXPECT_TRUE(animation->Initialize(false));
        // No frame has posed the skeleton yet, so the bones' world positions must be computed here
        // before a test reads them or attaches to them.
        animation->GetSkeleton()->UpdateWorldTransform();
        return *animation;
    }
    engine::testing::TestWorld m_world{0.0};
};

TEST_F(AttachmentTest, AdjustCorrectsTheOffsetsAndItsInverseUndoesTheScale) {
    TransformAttachment attachment(Object("Sticker", {}));
    attachment.PositionOffset = {1.0f, 1.0f, 0.0f};
    const Attachment::Adjustment adjustment{{1.0f, 0.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), {2.0f, 2.0f, 1.0f}};
    attachment.Adjust(adjustment);
    // The correction is added before scaling: x is (1 + 1) * 2 = 4 and y is (1 + 0) * 2 = 2.
    // Scaling first would give 3 for x.
    ExpectNear(attachment.PositionOffset, {4.0f, 2.0f, 0.0f}, "position");
    ExpectNear(attachment.ScaleOffset, {2.0f, 2.0f, 1.0f}, "scale");
    // The inverse negates the position as it stands, giving -1, and takes the reciprocal of each
    // scale, 1 / 2 = 0.5.
    const Attachment::Adjustment inverse = adjustment.GetInverse();
    ExpectNear(inverse.PositionOffset, {-1.0f, 0.0f, 0.0f}, "inverse position");
    ExpectNear(inverse.ScaleOffset, {0.5f, 0.5f, 1.0f}, "inverse scale");
}

TEST_F(AttachmentTest, AFreeAttachmentFallsUnderGravityUntilItLeavesTheArea) {
    engine::Transform& sticker = Object("Sticker", {0.0f, 20.0f, 0.0f});
    TransformAttachment attachment(sticker);
    attachment.SetState(AS::FREE);
    attachment.Update(0.5f);  // moved by the old velocity: still at rest
    ExpectNear(sticker.GetPosition(), {0.0f, 20.0f, 0.0f}, "first step");
    // Update moves the object first and then adds gravity to the velocity, so the first step
    // changes only the velocity, to -4.905. The second step moves by that, 4.905 * 0.5 = 2.4525
    // down.
    EXPECT_NEAR(attachment.Velocity.y, -9.81f * 0.5f, 1e-4f);
    attachment.Update(0.5f);
    ExpectNear(sticker.GetPosition(), {0.0f, 20.0f - 9.81f * 0.25f, 0.0f}, "second step");
    while (attachment.GetState() == AS::FREE) attachment.Update(0.5f);
    EXPECT_EQ(attachment.GetState(), AS::NONE);
    // The loop above ends only because the fall leaves the allowed area, which turns FREE into
    // NONE; the object stays where it was at that moment, below -25.
    EXPECT_LT(sticker.GetPosition().y, -25.0f);

    // Resting states are left alone.
    for (AS state : {AS::NONE, AS::STATIC}) {
        attachment.SetState(state);
        const glm::vec3 before = sticker.GetPosition();
        attachment.Update(0.5f);
        ExpectNear(sticker.GetPosition(), before, "resting");
    }
}

TEST_F(AttachmentTest, ATransformAttachmentFollowsItsTargetAndFallsWhenItGoes) {
    engine::Transform& target = Object("Hand", {1.0f, 0.0f, 0.0f});
    engine::Transform& ring = Object("Ring", {2.0f, 0.0f, 0.0f});
    TransformAttachment attachment(ring, target);
    EXPECT_EQ(attachment.GetState(), AS::ATTACHED);
    target.SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f)));
    target.SetLocalScale({2.0f, 2.0f, 1.0f});
    attachment.Update(0.02f);
    // The ring starts one unit right of the hand, an offset of (1, 0). The quarter turn makes it
    // (0, 1), the scale (0, 2), and the hand's position (1, 0) brings it to (1, 2).
    ExpectNear(ring.GetPosition(), {1.0f, 2.0f, 0.0f}, "turned and scaled with the hand");
    ExpectNear(ring.GetLocalScale(), {2.0f, 2.0f, 1.0f}, "scale");

    m_world->Destroy(target.GetObject());
    // Destruction takes effect during the step, and the target reference must not be used from
    // here on.
    m_world.Step();
    attachment.Update(0.02f);
    EXPECT_EQ(attachment.GetState(), AS::FREE);
}

TEST_F(AttachmentTest, ABoneAttachmentTurnsWithItsBoneAndFallsWithoutItsSkeleton) {
    engine::SkeletonAnimation& animation = Skeleton({10.0f, 0.0f, 0.0f});
    engine::Transform& sticker = Object("Sticker", {11.0f, 2.0f, 0.0f});  // one unit right of the chest
    BoneAttachment attachment(sticker, animation, "chest");
    ASSERT_EQ(attachment.GetState(), AS::ATTACHED);
    ASSERT_NE(attachment.GetBone(), nullptr);
    ExpectNear(attachment.PositionOffset, {1.0f, 0.0f, 0.0f}, "offset from the chest");

    animation.GetSkeleton()->FindBone("chest")->SetLocalRotation(90.0f);
    // The attachment follows the bone's world transform, so the new local rotation has no effect
    // until this recomputes it.
    animation.GetSkeleton()->UpdateWorldTransform();
    attachment.Update(0.02f);
    // The chest is at (10, 2). The offset (1, 0) turns into (0, 1), which puts the sticker at (10,
    // 3).
    ExpectNear(sticker.GetPosition(), {10.0f, 3.0f, 0.0f}, "turned about the chest");
    EXPECT_NEAR(glm::degrees(glm::eulerAngles(sticker.GetRotation()).z), 90.0f, 1e-3f);

    m_world->Destroy(animation.GetObject());
    m_world.Step();
    attachment.Update(0.02f);
    EXPECT_EQ(attachment.GetState(), AS::FREE);
    // The bone belonged to the destroyed skeleton, so the attachment must drop its pointer as well
    // as change state.
    EXPECT_EQ(attachment.GetBone(), nullptr);
}

TEST_F(AttachmentTest, AnUnknownBoneAttachesNothing) {
    engine::SkeletonAnimation& animation = Skeleton({});
    BoneAttachment attachment(Object("Sticker", {}));
    engine::ScopedLogCapture log;
    EXPECT_FALSE(attachment.AttachToBone(animation, "tail"));
    EXPECT_EQ(attachment.GetState(), AS::NONE);
    EXPECT_TRUE(log.Contains("no bone 'tail'", engine::LogLevel::ERROR));
}

TEST_F(AttachmentTest, AScreenPointBecomesATextureCoordinateOfTheBone) {
    auto* camera = m_world->CreateObject("Camera").AddComponent<engine::Camera>();
    camera->m_orthographicSize = 5.0f;  // 720 pixels for 10 units: 72 a unit, the origin at (640, 360)
    engine::SkeletonAnimation& animation = Skeleton({1.0f, 0.0f, 0.0f});
    const engine::Bone& chest = *animation.GetSkeleton()->FindBone("chest");  // world (1, 2)
    // Here m_world is a point in world units and hides nothing of the fixture's member of the same
    // name, as it is reached through the case.
    struct Case { glm::vec2 m_world; glm::vec2 m_uv; bool m_inside; };
    // The bone is the texture's centre, (0.5, 0.5), and the texture spans 2 units: x 1.5 is 0.5
    // right of the chest, so u is 0.5 + 0.5 / 2 = 0.75. A point 2 units away gives 1.5, outside
    // 0..1.
    const Case k_cases[] = {{{1.0f, 2.0f}, {0.5f, 0.5f}, true},
                            {{1.5f, 1.5f}, {0.75f, 0.25f}, true},
                            {{3.0f, 2.0f}, {1.5f, 0.5f}, false}};
    for (const Case& c : k_cases) {
        // Starts outside every expected value, so a call that leaves it unwritten fails. The
        // coordinate is expected even when the result is false.
        glm::vec2 uv{-1.0f};
        const glm::vec2 screen{640.0f + 72.0f * c.m_world.x, 360.0f + 72.0f * c.m_world.y};
        EXPECT_EQ(RigUtils::TryConvertScreenToUVSpace(chest, screen, animation.GetObject().GetTransform(), 1.0f, 1.0f, 2.0f, uv), c.m_inside);
        EXPECT_NEAR(uv.x, c.m_uv.x, 1e-3f);
        EXPECT_NEAR(uv.y, c.m_uv.y, 1e-3f);
    }
}

} // namespace
} // namespace game::testing
