#pragma once
// The size of the screen (the window's drawable) in pixels, as the last frame saw it. Set by
// the Application each frame (and by tests); read by cameras, canvases and input. Main thread.

namespace engine {

class Screen {
public:
    static int GetWidth() { return s_width; }
    static int GetHeight() { return s_height; }
    static void SetSize(int in_width, int in_height) {
        s_width = in_width > 0 ? in_width : 1;
        s_height = in_height > 0 ? in_height : 1;
    }

private:
    static inline int s_width = 1280;
    static inline int s_height = 720;
};

} // namespace engine
