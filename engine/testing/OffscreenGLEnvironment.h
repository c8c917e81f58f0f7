#pragma once
// One offscreen GL context (SDL's "offscreen" driver over Mesa's software GL) for a whole
// render-test binary: opened before the first test, closed after the last, once every world
// and its textures are gone. A test file adds it at namespace scope:
//   const auto* const s_gl = ::testing::AddGlobalTestEnvironment(new OffscreenGLEnvironment(64, 64));
// Header only, so that the test-support library needs no GoogleTest.

#include "engine/system/Window.h"

#include <gtest/gtest.h>

namespace engine::testing {

class OffscreenGLEnvironment final : public ::testing::Environment {
public:
    OffscreenGLEnvironment(int in_width, int in_height) : m_width(in_width), m_height(in_height) {}

    void SetUp() override {
        WindowSettings settings;
        settings.m_title = "render tests";
        settings.m_width = m_width;
        settings.m_height = m_height;
        settings.m_headless = true;
        ASSERT_TRUE(m_window.Open(settings)) << "no offscreen GL context";
    }
    void TearDown() override { m_window.Close(); }

private:
    Window m_window;
    int m_width;
    int m_height;
};

} // namespace engine::testing
