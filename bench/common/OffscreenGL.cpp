/*
 * Opens a headless 1280 x 720 window on the first call and reports on each call whether that
 * worked; a failed open is remembered, not retried.
 */
#include "bench/common/OffscreenGL.h"

#include "engine/render/Screen.h"
#include "engine/system/Window.h"

namespace bench {

bool OpenGL() {
    static engine::Window* s_window = [] {
        auto* window = new engine::Window;  // lives to the end of the process
        engine::WindowSettings settings;
        settings.m_headless = true;
        settings.m_width = 1280;
        settings.m_height = 720;
        return window->Open(settings) ? window : nullptr;
    }();
    engine::Screen::SetSize(1280, 720);
    return s_window != nullptr;
}

} // namespace bench
