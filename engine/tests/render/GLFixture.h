#pragma once
// Render tests share one offscreen GL context per test binary (SDL's "offscreen" driver over
// Mesa's software GL), opened before the first test and closed after the last.

#include "engine/core/World.h"
#include "engine/render/Color.h"
#include "engine/render/RenderPipeline.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine::testing {

// A TestWorld with a RenderPipeline over a screen of the given size.
class RenderTest : public ::testing::Test {
protected:
    RenderTest();
    ~RenderTest() override;

    // Sets the screen size (at most 1024 x 1024: the surface is that big and tests use its lower left).
    void SetScreen(int in_width, int in_height);
    // Runs a frame (which renders) and answers the screen pixel at (x, y), bottom-left origin.
    Color32 FramePixel(int in_x, int in_y);
    // The pixel of the last rendered frame.
    Color32 ReadPixel(int in_x, int in_y) const;

    TestWorld m_test;
    std::unique_ptr<RenderPipeline> m_pipeline;
};

// Channels within a small tolerance (software GL rounds a little differently).
::testing::AssertionResult Near(Color32 in_actual, Color32 in_expected, int in_tolerance = 3);

} // namespace engine::testing
