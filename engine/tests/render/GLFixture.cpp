/*
 * Lets render tests draw without a window and look at the result. One offscreen GL environment is
 * registered for the whole run, and each test gets its own pipeline on a 320x240 screen unless it
 * sets another size. FramePixel advances the world a step and then reads; ReadPixel looks at the
 * frame already drawn, so several pixels of one frame can be compared.
 */
#include "engine/tests/render/GLFixture.h"

#include "engine/render/Screen.h"
#include "engine/testing/OffscreenGLEnvironment.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <cstdlib>

namespace engine::testing {
namespace {

// The largest screen a test asks for; tests draw into its lower left.
const auto* const s_environment = ::testing::AddGlobalTestEnvironment(new OffscreenGLEnvironment(1024, 1024));

} // namespace

RenderTest::RenderTest() {
    SetScreen(320, 240);
    m_pipeline = std::make_unique<RenderPipeline>(m_test.GetWorld());
}

// Drops the pipeline while m_test, whose world it was given, is still alive, whatever order the
// members are declared in.
RenderTest::~RenderTest() { m_pipeline.reset(); }

void RenderTest::SetScreen(int in_width, int in_height) {
    Screen::SetSize(in_width, in_height);
}

Color32 RenderTest::FramePixel(int in_x, int in_y) {
    m_test.Step();
    return ReadPixel(in_x, in_y);
}

Color32 RenderTest::ReadPixel(int in_x, int in_y) const {
    uint8_t rgba[4] = {};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Reads a single pixel, with y counted from the bottom row.
    glReadPixels(in_x, in_y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

::testing::AssertionResult Near(Color32 in_actual, Color32 in_expected, int in_tolerance) {
    const int channels[4][2] = {{in_actual.r, in_expected.r}, {in_actual.g, in_expected.g},
                                {in_actual.b, in_expected.b}, {in_actual.a, in_expected.a}};
    for (const auto& c : channels) {
        // The tolerance holds for each channel by itself and is inclusive: a difference equal to
        // it still passes.
        if (std::abs(c[0] - c[1]) > in_tolerance) {
            return ::testing::AssertionFailure() << "got (" << int(in_actual.r) << ", " << int(in_actual.g) << ", "
                                                 << int(in_actual.b) << ", " << int(in_actual.a) << ") expected ("
                                                 << int(in_expected.r) << ", " << int(in_expected.g) << ", "
                                                 << int(in_expected.b) << ", " << int(in_expected.a) << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace engine::testing
