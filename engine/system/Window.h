#pragma once
// The game's window and its OpenGL ES 3.0 context, through SDL2. Headless runs use SDL's
// "offscreen" video driver (Mesa's software GL): the same pixels, no display. Owned by the
// Application. Main thread only.

#include <string>

struct SDL_Window;

namespace engine {

struct WindowSettings {
    std::string m_title = "Makeover Salon";
    int m_width = 1280;
    int m_height = 720;
    bool m_headless = false;
};

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window and its context. False (logged) when SDL or GL cannot start.
    bool Open(const WindowSettings& in_settings);
    void Close();
    bool IsOpen() const { return m_window != nullptr; }
    bool IsHeadless() const { return m_headless; }

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // Size of the drawable in pixels (differs from the window size on high-density screens).
    void RefreshSize();
    // Shows the frame; headless, waits for the driver to finish it instead, so its work
    // retires once a frame as it does behind a shown window.
    void Present();

private:
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    int m_width = 0;
    int m_height = 0;
    bool m_headless = false;
};

} // namespace engine
