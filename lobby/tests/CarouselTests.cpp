/*
 * Checks the arithmetic of the age and character carousels without a scene: the tests feed
 * positions and frame times by hand and read slots, positions, velocity and state back. Setup
 * comes first on every carousel, since it lays out the slots the later calls move. Spins and
 * releases are then run to rest by one shared helper, whose frame count also serves as a clock.
 */
#include "lobby/menu/AgeCarousel.h"
#include "lobby/select/CharacterCarousel.h"

#include <gtest/gtest.h>

#include <set>

namespace game {
namespace {

constexpr float k_slot = AgeCarousel::k_offsetBetweenNumbers;  // world = local in these tests

// Runs the carousel's frames until it rests (or the frame limit).
template <class Carousel> int SettleFrames(Carousel& io_carousel, float in_dt, int in_limit = 2000) {
    // The count times the movement: 40 frames of 0.05 s are 2 s. The limit ends the loop for a
    // carousel that never comes to rest.
    int frames = 0;
    while (io_carousel.GetState() != Carousel::State::IDLE && frames < in_limit) {
        io_carousel.Update(in_dt);
        ++frames;
    }
    return frames;
}

TEST(AgeCarouselTests, LabelTenStartsInTheCentreAndTheSpinEndsOnNoAge) {
    struct Case { int m_label; int m_slot; };
    // A slot is the label's distance from 10, wrapped by the 100 labels: 60 sits at 50, the last
    // slot on the right, while 61 would be 51 and so becomes 51 - 100 = -49.
    const Case k_cases[] = {{10, 0}, {11, 1}, {60, 50}, {61, -49}, {99, -11}, {0, -10}, {9, -1}};
    AgeCarousel carousel;
    carousel.Setup(k_slot);
    for (const Case& c : k_cases) EXPECT_EQ(carousel.GetSlot(c.m_label), c.m_slot) << c.m_label;
    EXPECT_EQ(carousel.GetSelectedAge(), 10);

    carousel.SpinCarousel();
    EXPECT_EQ(carousel.GetState(), AgeCarousel::State::SPINNING);
    ASSERT_LT(SettleFrames(carousel, 1.0f / 60.0f), 2000);
    EXPECT_EQ(carousel.GetSelectedAge(), 0);  // "-": the player has chosen nothing yet
    EXPECT_NEAR(carousel.GetLocalX(0), 0.0f, 10.0f);
}

// Turning through 150 numbers either way in uneven steps never puts two labels on one slot.
TEST(AgeCarouselTests, LongTurnsKeepOneLabelPerSlot) {
    for (const float direction : {1.0f, -1.0f}) {
        AgeCarousel carousel;
        carousel.Setup(k_slot);
        // 450 steps of 0.3371 slots make about 152 slots, more than one full round, so labels wrap
        // at the edge in either direction. The odd fraction makes the crossings fall at changing
        // points within a step.
        for (int step = 0; step < 150 * 3; ++step) {
            carousel.MoveCarousel(direction * k_slot * 0.3371f);
            std::set<int> slots;
            for (int n = 0; n < AgeCarousel::k_labelCount; ++n) {
                const int slot = carousel.GetSlot(n);
                ASSERT_GE(slot, AgeCarousel::k_leftMostSlotIndex);
                ASSERT_LE(slot, AgeCarousel::k_rightMostSlotIndex);
                slots.insert(slot);
            }
            ASSERT_EQ(slots.size(), 100u) << "direction " << direction << ", step " << step;
        }
    }
}

TEST(AgeCarouselTests, FlickSpeedIsCappedAndOnlyTheLastMovementWithinTheWindowCounts) {
    struct Case { float m_dx; float m_dt; float m_velocity; };
    const Case k_cases[] = {
        {4.0f, 0.2f, 20.0f},     // within the window: dx / dt
        {20.0f, 0.2f, 50.0f},    // fast: capped
        {-20.0f, 0.2f, -50.0f},  // fast the other way
        {4.0f, 0.41f, 0.0f},     // last movement took too long: stops dead
        {4.0f, 0.0f, 0.0f},      // no time between the samples
    };
    // Each row is one press, one drag and a release. 4 units in 0.2 s give 20; 20 units in the
    // same time would give 100 and are held at 50. A zero interval must yield 0 instead of a
    // division by zero.
    for (const Case& c : k_cases) {
        AgeCarousel carousel;
        carousel.Setup(k_slot);
        carousel.OnInputDown(0.0f, 1.0f);
        carousel.OnInputDragged(c.m_dx, 1.0f + c.m_dt);
        carousel.OnInputUp();
        EXPECT_FLOAT_EQ(carousel.GetVelocity(), c.m_velocity) << c.m_dx << " in " << c.m_dt;
        // Even a release without speed goes to SNAPPING, because the drag may have left the labels
        // between two slots.
        EXPECT_EQ(carousel.GetState(), AgeCarousel::State::SNAPPING);
    }
}

TEST(AgeCarouselTests, HelpersRoundHalvesToEvenAndWrapByTheSpan) {
    struct Round { float m_value; int m_rounded; };
    for (const Round& c : {Round{0.5f, 0}, Round{1.5f, 2}, Round{2.5f, 2}, Round{-0.5f, 0}, Round{-1.5f, -2}, Round{0.51f, 1},
                           Round{-2.6f, -3}}) {
        EXPECT_EQ(AgeCarousel::RoundHalfToEven(c.m_value), c.m_rounded) << c.m_value;
    }
    struct Wrap { int m_value; int m_wrapped; };
    for (const Wrap& c : {Wrap{51, -49}, Wrap{-50, 50}, Wrap{50, 50}, Wrap{-49, -49}, Wrap{5, -3}}) {
        // The value 5 is tested on the range -3 to 4, a span of 8, so 5 - 8 = -3; the others use
        // -49 to 50, a span of 100. Both bounds belong to the range: 50 and -49 stay as they are.
        EXPECT_EQ(AgeCarousel::Wrap(c.m_value, c.m_value == 5 ? -3 : -49, c.m_value == 5 ? 4 : 50), c.m_wrapped) << c.m_value;
    }
}

TEST(CharacterCarouselTests, TheCharacterLeavingSlotFourReentersAtMinusThree) {
    CharacterCarousel carousel;
    carousel.Setup(Characters::SEAMORA);
    EXPECT_EQ(carousel.GetSelectableCharacter(), Characters::SEAMORA);
    // SEAMORA 4 in the centre; 5..7 then 0 to her right (slots 1 to 4), 1..3 to her left.
    EXPECT_EQ(carousel.GetSlot(static_cast<int>(Characters::SYLPHINE)), 4);
    EXPECT_EQ(carousel.GetSlot(static_cast<int>(Characters::RAVINIA)), -3);
    // One step to the right is 3 units. SYLPHINE would go from 12 to 15, beyond the last slot, and
    // is set back by the whole ring of 8 x 3 = 24 units to -9, while the left neighbour moves into
    // the centre.
    carousel.MoveCarousel(CharacterCarousel::k_offsetBetweenCharacters);
    EXPECT_EQ(carousel.GetSlot(static_cast<int>(Characters::SYLPHINE)), -3);
    EXPECT_FLOAT_EQ(carousel.GetX(static_cast<int>(Characters::SYLPHINE)), -9.0f);
    EXPECT_EQ(carousel.GetSelectableCharacter(), Characters::MORVELLA);
    std::set<int> slots;
    for (int i = 0; i < CharacterCarousel::k_count; ++i) slots.insert(carousel.GetSlot(i));
    EXPECT_EQ(slots.size(), 8u);
}

TEST(CharacterCarouselTests, SpinsTurnFourSlotsASecond) {
    CharacterCarousel carousel;
    carousel.Setup(Characters::SEAMORA);
    // The neighbour on the right is spun to the centre in a quarter of a second.
    const int right = static_cast<int>(Characters::CORALIND);
    // The neighbour stands 3 units away and the spin covers 4 x 3 = 12 units a second, so it needs
    // 0.25 s or 5 frames; the full ring of 24 units needs 2 s or 40 frames.
    carousel.SpinToCentre(carousel.GetX(right));
    EXPECT_EQ(SettleFrames(carousel, 0.05f), 5);
    EXPECT_EQ(carousel.GetSelectableCharacter(), Characters::CORALIND);
    EXPECT_NEAR(carousel.GetX(right), 0.0f, 1e-4f);

    // A full turn takes 2 s and ends where it started.
    carousel.SpinCarouselFull();
    EXPECT_EQ(SettleFrames(carousel, 0.05f), 40);
    EXPECT_EQ(carousel.GetSelectableCharacter(), Characters::CORALIND);
}

TEST(CharacterCarouselTests, AQuickFlickGlidesAndASlowReleaseSnaps) {
    struct Case { float m_seconds; bool m_glides; };
    for (const Case& c : {Case{0.3f, true}, Case{0.5f, false}}) {
        CharacterCarousel carousel;
        carousel.Setup(Characters::SEAMORA);
        carousel.StartDragging(0.0f, 0.0f);
        carousel.Drag(-1.0f);
        carousel.Release(-1.0f, c.m_seconds);
        // Both cases drag the same 1 unit to the left, so only the time since the press decides.
        // The speed is read before settling, which would use it up.
        EXPECT_EQ(carousel.GetVelocity() != 0.0f, c.m_glides) << c.m_seconds;
        SettleFrames(carousel, 0.05f);
        EXPECT_EQ(carousel.GetState(), CharacterCarousel::State::IDLE);
        for (int i = 0; i < CharacterCarousel::k_count; ++i) {
            EXPECT_NEAR(carousel.GetX(i), carousel.GetSlot(i) * CharacterCarousel::k_offsetBetweenCharacters, 0.11f) << i;
        }
    }
}

TEST(CharacterCarouselTests, ScaleShrinksFromTheCentre) {
    EXPECT_FLOAT_EQ(CharacterCarousel::CalcScaleBasedOnPosition(0.0f), 0.5f);
    // The sign of the position does not matter, and the scale loses 0.1 for each slot of 3 units:
    // 0.5 in the centre, 0.1 at 12, the outermost slot.
    EXPECT_FLOAT_EQ(CharacterCarousel::CalcScaleBasedOnPosition(-3.0f), 0.4f);
    EXPECT_FLOAT_EQ(CharacterCarousel::CalcScaleBasedOnPosition(12.0f), 0.1f);
}

} // namespace
} // namespace game
