// The strand's structure, fixed step and edits against hand-worked numbers.

#include "hair/sim/HairAngles.h"
#include "hair/sim/HairFactory.h"
#include "hair/texture/HairTextureSet.h"

#include "engine/core/Log.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace game {
namespace {

using State = HairSegment::HairState;

// A strand of unit segments hanging from a root at the origin, with a head of the given angle.
std::unique_ptr<HairStrand> MakeStrand(float in_length, float in_angle = 0.0f, bool in_head = false) {
    auto strand = HairFactory::CreateHairStrand(0, in_length, 14.0f, 2.0f, 1.0f, nullptr, 0);
    HairStrandContext& context = strand->GetContext();
    context.m_hasRoot = true;
    context.m_hasHead = in_head;
    context.m_motionDamping = in_head ? 0.8f : 0.0f;
    context.m_headAngle = in_head ? 270.0f : 0.0f;
    if (in_head) {
        context.m_lockedStiffnessAtRoot = 0.05f;
        context.m_lockedStiffnessAttenuation = 0.8f;
        context.m_lockedVelocityDamping = 0.9f;
    }
    strand->InitializeStrandPosition(in_angle);
    return strand;
}

float MaxStretch(const HairStrand& in_strand) {
    float worst = 0.0f;
    for (int i = 0; i + 1 < in_strand.GetSegmentCount(); ++i) {
        const HairSegment& a = in_strand.GetSegment(i);
        const float distance = glm::length(in_strand.GetSegment(i + 1).Pos - a.Pos);
        worst = std::max(worst, std::abs(distance - a.Length));
    }
    return worst;
}

float MaxSpeed(const HairStrand& in_strand) {
    float fastest = 0.0f;
    for (const HairSegment& segment : in_strand.GetSegments()) fastest = std::max(fastest, glm::length(segment.LinearVelocity));
    return fastest;
}

TEST(HairStrandTests, CreationSplitsLengthIntoSegments) {
    struct Case { float m_length; float m_resMod; int m_count; float m_last; };
    const Case k_cases[] = {{8.0f, 1.0f, 9, 1.0f}, {8.5f, 1.0f, 10, 0.5f}, {0.0f, 1.0f, 0, 0.0f}, {-1.0f, 1.0f, 0, 0.0f},
                            {3.0f, 0.5f, 7, 0.5f}};
    for (const Case& c : k_cases) {
        auto strand = HairFactory::CreateHairStrand(0, c.m_length, 14.0f, 2.0f, c.m_resMod, nullptr, 0);
        ASSERT_EQ(strand->GetSegmentCount(), c.m_count) << c.m_length;
        EXPECT_FLOAT_EQ(strand->GetLength(), std::max(c.m_length, 0.0f));
        if (c.m_count == 0) continue;
        EXPECT_FLOAT_EQ(strand->GetSegment(c.m_count - 1).Length, 0.0f);
        EXPECT_FLOAT_EQ(strand->GetSegment(c.m_count - 2).Length, c.m_last);
        // Weights 1 / (5n - i), damping 8, every segment free.
        EXPECT_FLOAT_EQ(strand->GetSegment(1).InvMass, 1.0f / static_cast<float>(5 * c.m_count - 1));
        EXPECT_FLOAT_EQ(strand->GetSegment(1).LinearDamping, 8.0f);
        EXPECT_EQ(strand->GetSegment(1).State, State::Free);
    }
}

TEST(HairStrandTests, NonPositiveSegmentLengthIsReadAsOne) {
    engine::ScopedLogCapture capture;
    for (float resMod : {0.0f, -2.0f, std::nanf("")}) {
        auto strand = HairFactory::CreateHairStrand(0, 4.0f, 14.0f, 2.0f, resMod, nullptr, 0);
        EXPECT_EQ(strand->GetSegmentCount(), 5);
    }
    EXPECT_TRUE(capture.Contains("HairFactory::CreateHairStrand"));
}

TEST(HairStrandTests, SegmentAtLength) {
    auto strand = MakeStrand(8.0f);
    EXPECT_EQ(strand->GetSegmentAtLength(0.0f), 0);
    EXPECT_EQ(strand->GetSegmentAtLength(2.5f), 2);
    EXPECT_EQ(strand->GetSegmentAtLength(8.0f), 7);
    EXPECT_EQ(strand->GetSegmentAtLength(8.01f), -1);
    EXPECT_EQ(strand->GetSegmentAtLength(1.0f, 8), -1);
}

TEST(HairStrandTests, FreedomRangeZonesAndTies) {
    HairFreedomRange range;
    range.SetToggles({90.0f, 270.0f});
    struct Case { float m_angle; bool m_hard; float m_corrected; };
    const Case k_cases[] = {{0.0f, false, 0.0f}, {89.9f, false, 89.9f}, {90.0f, true, 90.0f}, {100.0f, true, 90.0f},
                            {180.0f, true, 270.0f} /* tie: upper */, {269.0f, true, 270.0f}, {270.0f, false, 270.0f}};
    for (const Case& c : k_cases) {
        EXPECT_EQ(range.IsAngleInHardZone(c.m_angle), c.m_hard) << c.m_angle;
        float angle = c.m_angle;
        EXPECT_EQ(range.CorrectAngle(angle), c.m_hard) << c.m_angle;
        EXPECT_FLOAT_EQ(angle, c.m_corrected) << c.m_angle;
    }
    // An odd table: the last hard zone runs to 360.
    range.SetToggles({300.0f});
    float angle = 340.0f;
    EXPECT_TRUE(range.CorrectAngle(angle));
    EXPECT_FLOAT_EQ(angle, 360.0f);
}

TEST(HairStrandTests, FlexTablesBuildRanges) {
    auto strand = MakeStrand(6.0f);
    strand->SetFlexAngles(std::make_shared<const std::vector<float>>(std::vector<float>{10.0f, 20.0f, 200.0f}));
    strand->GetSegment(5).Length = 0.5f;
    strand->RenumberSegments();
    strand->RecalculateFreedomRanges();
    EXPECT_FALSE(strand->GetSegment(0).HasRange);  // no peg table
    ASSERT_TRUE(strand->GetSegment(1).HasRange);
    EXPECT_FLOAT_EQ(strand->GetSegment(1).Range.GetToggles()[0], 20.0f);
    EXPECT_FALSE(strand->GetSegment(2).HasRange);  // 200 per unit: no limit
    // Past the table its last entry serves both ends: 200 x 0.5 = 100.
    ASSERT_TRUE(strand->GetSegment(5).HasRange);
    EXPECT_FLOAT_EQ(strand->GetSegment(5).Range.GetToggles()[0], 100.0f);
}

TEST(HairStrandTests, ZeroStepChangesNothing) {
    auto strand = MakeStrand(3.0f, 90.0f);
    strand->RestingOnPeg = true;
    const glm::vec2 before = strand->GetSegment(3).Pos;
    for (float dt : {0.0f, -0.02f, std::nanf("")}) strand->Simulate(dt);
    EXPECT_TRUE(strand->RestingOnPeg);
    EXPECT_EQ(strand->GetSegment(3).Pos, before);
}

TEST(HairStrandTests, StepMatchesHandWorkedCase) {
    // Two unit segments and the tip laid out to the right (90 degrees), no head, g = (0, -10).
    auto strand = MakeStrand(2.0f, 90.0f);
    strand->GetContext().m_gravity = {0.0f, -10.0f};
    strand->GetContext().m_rootPosition = {0.5f, 0.0f, 0.0f};  // the root moved; damping 0 leaves the rest
    strand->Simulate(0.02f);
    // Integration: v = (0, -0.2) * (1 - 0.16) = (0, -0.168); Pos += 0.02 v: y = -0.00336.
    // Pass 1, i = 1 (only it moves): from (0.5, 0) to (1, -0.00336), pulled to length 1.
    // The joint pass then re-places each point along its angle, so lengths hold exactly.
    const glm::vec2 p1 = strand->GetSegment(1).Pos;
    EXPECT_NEAR(glm::length(p1 - glm::vec2(0.5f, 0.0f)), 1.0f, 1e-5f);
    EXPECT_NEAR(p1.x, 1.5f, 1e-3f);
    EXPECT_LT(p1.y, 0.0f);
    EXPECT_LT(MaxStretch(*strand), 1e-5f);
    EXPECT_EQ(strand->GetSegment(0).LinearVelocity, glm::vec2(0.0f));  // never integrated
}

TEST(HairStrandTests, PegHardZonePushesRootSegmentOut) {
    // Head angle 270; the peg keeps segment 0 within 60 degrees either side of straight down
    // relative to the head: rel = angle - 270, hard in [60, 300).
    auto strand = MakeStrand(4.0f, 0.0f, true);
    strand->SetPegAngles(std::make_shared<const std::vector<float>>(std::vector<float>{60.0f, 300.0f}));
    strand->GetContext().m_motionDamping = 0.0f;
    strand->InitializeStrandPosition(180.0f);  // rel = 270: hard, nearer the upper border 300
    strand->FixedStep(0.02f);
    EXPECT_TRUE(strand->RestingOnPeg);
    EXPECT_NEAR(strand->GetSegment(0).Angle, hair::WrapAngle(270.0f + 300.0f), 1e-3f);
    // The turn back out of the zone is taken out of the next segment's velocity.
    EXPECT_LT(glm::length(strand->GetSegment(1).LinearVelocity), 1.0f);
}

TEST(HairStrandTests, StrandSettlesUnderGravity) {
    auto strand = MakeStrand(8.0f, 60.0f, true);
    strand->SetFlexAngles(std::make_shared<const std::vector<float>>(std::vector<float>{30.0f}));
    for (int step = 0; step < 3000; ++step) strand->FixedStep(0.02f);
    EXPECT_LT(MaxSpeed(*strand), 1e-3f);
    EXPECT_LT(MaxStretch(*strand), 1e-4f);
    // Hanging: the tip below the root, every segment pointing down.
    EXPECT_NEAR(strand->GetSegment(8).Pos.x, 0.0f, 1e-2f);
    EXPECT_NEAR(strand->GetSegment(8).Pos.y, -8.0f, 1e-2f);
}

TEST(HairStrandTests, NothingIsLaunchedFromInsideAHardZone) {
    // Created straight up inside the peg's hard zone: the strand is put back, never thrown.
    auto strand = MakeStrand(8.0f, 0.0f, true);
    strand->SetPegAngles(std::make_shared<const std::vector<float>>(std::vector<float>{70.0f, 290.0f}));
    strand->SetFlexAngles(std::make_shared<const std::vector<float>>(std::vector<float>{20.0f}));
    strand->InitializeStrandPosition(180.0f);
    float fastest = 0.0f;
    for (int step = 0; step < 50; ++step) {
        strand->FixedStep(0.02f);
        fastest = std::max(fastest, MaxSpeed(*strand));
    }
    // Taken literally (no damping of corrections) this peaks at about 35 units/s.
    EXPECT_LT(fastest, 10.0f);
}

TEST(HairStrandTests, LockedRunHoldsItsTarget) {
    auto strand = MakeStrand(6.0f, 0.0f, true);
    strand->LineUpSegments({3.0f, 0.0f}, 3);  // three segments to the right, the rest free
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(strand->GetSegment(i).State, State::LockedFromRoot);
        // Kept relative to the head (90 - 270).
        EXPECT_FLOAT_EQ(strand->GetSegment(i).StyledAngle, 180.0f);
    }
    for (int step = 0; step < 3000; ++step) strand->FixedStep(0.02f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(strand->GetSegment(i).Angle, 90.0f, 1e-3f) << i;
        EXPECT_NEAR(strand->GetSegment(i).AngularVelocity, 0.0f, 1e-4f) << i;
    }
    EXPECT_NEAR(strand->GetSegment(3).Pos.x, 3.0f, 1e-4f);
    EXPECT_LT(MaxSpeed(*strand), 1e-3f);
}

TEST(HairStrandTests, CutAndGrow) {
    auto strand = MakeStrand(8.0f);
    ASSERT_TRUE(strand->Cut(5.5f, false));
    ASSERT_EQ(strand->GetSegmentCount(), 7);
    EXPECT_FLOAT_EQ(strand->GetLength(), 5.5f);
    EXPECT_FLOAT_EQ(strand->GetSegment(5).Length, 0.5f);
    // The tip sits at the new end and nothing moves.
    EXPECT_NEAR(strand->GetSegment(6).Pos.y, -5.5f, 1e-5f);
    strand->FixedStep(0.02f);
    EXPECT_LT(MaxSpeed(*strand), 1.0f);

    strand->Grow(7.5f);
    ASSERT_EQ(strand->GetSegmentCount(), 9);
    for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(strand->GetSegment(i).Length, 1.0f) << i;
    EXPECT_FLOAT_EQ(strand->GetSegment(7).Length, 0.5f);
    EXPECT_FLOAT_EQ(strand->GetLength(), 7.5f);
    EXPECT_NEAR(strand->GetSegment(8).Pos.y, -7.5f, 1e-5f);
    strand->Grow(7.0f);  // not longer: nothing
    EXPECT_FLOAT_EQ(strand->GetLength(), 7.5f);

    EXPECT_FALSE(strand->Cut(9.0f, false));   // at or beyond the length
    ASSERT_TRUE(strand->Cut(0.5f, false));    // clamped to the shortest cut, 2.0
    EXPECT_FLOAT_EQ(strand->GetLength(), 2.0f);
}

TEST(HairStrandTests, CutAtWholeLengthLeavesNoEmptySegment) {
    auto strand = MakeStrand(8.0f);
    ASSERT_TRUE(strand->Cut(5.0f, false));
    ASSERT_EQ(strand->GetSegmentCount(), 6);
    EXPECT_FLOAT_EQ(strand->GetSegment(4).Length, 1.0f);
    // A touch just past the tip registers at the strand's length.
    HairInputData hit;
    ASSERT_TRUE(strand->CalculateHairInputData({0.0f, -5.2f}, hit, 0.1f, 0.5f));
    EXPECT_FLOAT_EQ(hit.m_length, 5.0f);
    EXPECT_EQ(hit.m_segment, 4);
}

TEST(HairStrandTests, GrowNeedsASegmentAndTip) {
    engine::ScopedLogCapture capture;
    auto strand = HairFactory::CreateHairStrand(0, 0.0f, 14.0f, 2.0f, 1.0f, nullptr, 0);
    strand->Grow(5.0f);
    EXPECT_EQ(strand->GetSegmentCount(), 0);
    EXPECT_TRUE(capture.Contains("HairStrand::Grow"));
}

TEST(HairStrandTests, HitTestFirstFromRootWins) {
    // A strand folded back on itself: segments 0..1 go down, 2..3 come back up beside them.
    auto strand = MakeStrand(4.0f);
    strand->GetSegment(2).Pos = {0.0f, -2.0f};
    strand->GetSegment(3).Pos = {0.05f, -1.0f};
    strand->GetSegment(4).Pos = {0.05f, 0.0f};
    HairInputData hit;
    ASSERT_TRUE(strand->CalculateHairInputData({0.02f, -1.5f}, hit, 0.1f, 0.5f));
    EXPECT_EQ(hit.m_segment, 1);
    EXPECT_NEAR(hit.m_length, 1.5f, 1e-5f);
    // Just before the root within the end radius: length 0.
    ASSERT_TRUE(strand->CalculateHairInputData({0.0f, 0.3f}, hit, 0.0f, 0.5f));
    EXPECT_EQ(hit.m_segment, 0);
    EXPECT_FLOAT_EQ(hit.m_length, 0.0f);
    EXPECT_FALSE(strand->CalculateHairInputData({5.0f, 5.0f}, hit, 0.1f, 0.5f));
}

TEST(HairStrandTests, LocksFollowTheHead) {
    auto strand = MakeStrand(9.0f, 0.0f, true);
    strand->LockSegments(2.0f);  // segments starting before 2.0
    EXPECT_EQ(strand->GetSegment(1).State, State::LockedFromRoot);
    EXPECT_EQ(strand->GetSegment(2).State, State::Free);
    // Stored relative to the head, laid out at styled + head angle.
    EXPECT_FLOAT_EQ(strand->GetSegment(0).StyledAngle, 90.0f);
    const HairStrandData data = strand->CreateData();
    EXPECT_FLOAT_EQ(data.Segments[0].Angle, 90.0f);
    auto restored = HairFactory::CreateHairStrand(0, 14.0f, 2.0f, nullptr, 0, data);
    restored->GetContext() = strand->GetContext();
    restored->InitializeStrandPositionFromAngles();
    EXPECT_FLOAT_EQ(restored->GetSegment(0).Angle, 0.0f);
    EXPECT_NEAR(restored->GetSegment(2).Pos.y, -2.0f, 1e-5f);
    EXPECT_EQ(restored->GetSegmentCount(), 10);
}

TEST(HairStrandTests, SubSegmentAtOneAddsEmptySegment) {
    auto strand = MakeStrand(3.0f);
    const int added = HairFactory::CreateHairSubSegment(*strand, 1, 1.0f, State::Free);
    EXPECT_EQ(added, 2);
    EXPECT_FLOAT_EQ(strand->GetSegment(1).Length, 1.0f);
    EXPECT_FLOAT_EQ(strand->GetSegment(2).Length, 0.0f);
    EXPECT_EQ(strand->GetSegmentCount(), 5);
    EXPECT_TRUE(strand->StructureChanged);
}

} // namespace
} // namespace game
