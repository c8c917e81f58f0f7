// The animation recording scene's choices: which animations a customer plays and which camera
// framing each one gets.

#include "app/testscenes/AnimationCaptureDirectors.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Each row pairs an animation with a customer's asset name. The two signature rows differ only in
// the customer, which shows that the name's ending decides; the last two rows are refused whoever
// the customer is.
TEST(AnimationRecordingTests, SignatureAnimationsPlayOnlyForTheirCustomer) {
    struct Case { const char* m_animation; const char* m_character; bool m_plays; };
    const Case k_cases[] = {
        {"idle", "sylphine", true},
        {"event_cheer", "sylphine", true},
        {"signature_sylphine", "sylphine", true},
        {"signature_sylphine", "zenobe", false},
        {"test_spin", "sylphine", false},
        {"event_gen_bonus", "sylphine", false},
    };
    for (const Case& c : k_cases) {
        EXPECT_EQ(AnimationRecording::ShouldPlay(c.m_animation, c.m_character), c.m_plays) << c.m_animation << " " << c.m_character;
    }
}

TEST(AnimationRecordingTests, TheFirstMatchingFilterFramesTheAnimationElseTheDefault) {
    AnimationRecording recording;
    // "walk" stands before "wa" because the first match wins: swapped, "walk" would get size 6
    // instead of 5. Entry 0 has an empty filter, which every name would match, so it must stay out
    // of the search and serve only as the fallback for "happy" and for no animation.
    recording.m_cameraSetups = {{"", 4.0f, {}}, {"walk", 5.0f, {}}, {"wa", 6.0f, {}}, {"hairscene_", 7.0f, {}}};
    struct Case { std::optional<std::string> m_animation; float m_size; };
    const Case k_cases[] = {{std::nullopt, 4.0f}, {"walk", 5.0f}, {"wave", 6.0f}, {"hairscene_entrance01", 7.0f}, {"happy", 4.0f}};
    for (const Case& c : k_cases) {
        const AnimationRecording::CameraSetup* setup = recording.FindCameraSetup(c.m_animation);
        ASSERT_NE(setup, nullptr);
        EXPECT_EQ(setup->orthographicSize, c.m_size) << c.m_animation.value_or("none");
    }
}

} // namespace
} // namespace game
