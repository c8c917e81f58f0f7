// The feed's pure rules: the drag's damping between its bounds, the picture's fill of its
// frame, the share label (a post without a customer included) and the two-finger sample.

#include "camera/feed/FSRadadazadur.h"
#include "camera/feed/FSRadadazadurCreateImagePost.h"
#include "camera/feed/RadadazadurShare.h"
#include "camera/feed/RadadazadurWidgets.h"
#include "progress/game/Characters.h"

#include <gtest/gtest.h>

#include <array>

namespace game {
namespace {

TEST(RadadazadurFeedDrag, FollowsInsideTheSoftBoundsDampsBeyondAndStopsAtTheHardBound) {
    const glm::vec2 soft(0.0f, 1000.0f);
    const glm::vec2 hard(-200.0f, 1200.0f);
    struct Case {
        float target, delta, expected;
    };
    const Case cases[] = {
        {500.0f, 40.0f, 540.0f},    // inside: one to one
        {0.0f, -100.0f, -50.0f},    // halfway to the top's hard bound: half the movement
        {-200.0f, -50.0f, -200.0f}, // at the hard bound: stopped
        {1000.0f, 100.0f, 1050.0f}, // past the bottom end: damped the same way
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(UIRadadazadurFeed::DragTarget(c.target, c.delta, soft, hard), c.expected, 1e-3f) << c.target << " " << c.delta;
    }
}

TEST(RadadazadurFrame, FillCropsTheLongSideAndFitShowsAllOfIt) {
    const glm::vec4 fill = UIRawImageUVAspectMode::ComputeUVRect(UIRawImageUVAspectMode::Mode::Fill, {0.5f, 0.5f}, {300.0f, 300.0f}, {1280.0f, 720.0f});
    EXPECT_NEAR(fill.z, 720.0f / 1280.0f, 1e-4f);
    EXPECT_NEAR(fill.w, 1.0f, 1e-4f);
    EXPECT_NEAR(fill.x + fill.z * 0.5f, 0.5f, 1e-4f);
    const glm::vec4 fit = UIRawImageUVAspectMode::ComputeUVRect(UIRawImageUVAspectMode::Mode::Fit, {0.5f, 0.5f}, {300.0f, 300.0f}, {1280.0f, 720.0f});
    EXPECT_NEAR(fit.z, 1.0f, 1e-4f);
    EXPECT_GT(fit.w, 1.0f);
}

TEST(RadadazadurShare, TheLabelNamesTheSceneKindTheMediaAndTheCustomerOrNone) {
    EXPECT_EQ(FARadadazadurSharePost::ShareLabel("Selfie", false, static_cast<int>(Characters::SYLPHINE)), "selfie_photo_sylphine");
    EXPECT_EQ(FARadadazadurSharePost::ShareLabel("Lobby", true, static_cast<int>(Characters::UMBRINE)), "creepogram_video_umbrine");
    EXPECT_EQ(FARadadazadurSharePost::ShareLabel("Lobby", false, -1), "creepogram_photo_none");
    EXPECT_EQ(FARadadazadurSharePost::ShareLabel("Lobby", false, 42), "creepogram_photo_none");
}

TEST(RadadazadurSticker, OneFingerHasNoScaleTwoFingersGiveAngleAndLength) {
    const StickerGestureSample one = StickerGestureSample::Create({10.0f, 20.0f}, {});
    EXPECT_EQ(one.scale, 0.0f);
    EXPECT_EQ(one.position, glm::vec2(10.0f, 20.0f));
    const std::array<glm::vec2, 2> touches{glm::vec2(100.0f, 100.0f), glm::vec2(100.0f, 0.0f)};
    const StickerGestureSample two = StickerGestureSample::Create({0.0f, 0.0f}, touches);
    EXPECT_NEAR(two.scale, 1.0f, 1e-4f);
    EXPECT_NEAR(two.rotation, 180.0f, 1e-3f);
    EXPECT_EQ(two.position, glm::vec2(100.0f, 100.0f));
}

} // namespace
} // namespace game
