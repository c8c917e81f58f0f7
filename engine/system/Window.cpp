#include "engine/system/Window.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <GLES3/gl3.h>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <string_view>
#endif

namespace engine {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// The GL driver is loaded with dlopen and unloaded when the context goes; memory it still
// points to from its own data then looks leaked to the leak checker. Sanitizer builds keep
// every loaded driver library mapped to the end of the process.
void PinDriverLibraries() {
    dl_iterate_phdr([](dl_phdr_info* in_info, size_t, void*) {
        const std::string_view name = in_info->dlpi_name != nullptr ? in_info->dlpi_name : "";
        const bool driver = name.find("dri") != std::string_view::npos || name.find("gallium") != std::string_view::npos ||
                            name.find("EGL") != std::string_view::npos || name.find("GLES") != std::string_view::npos ||
                            name.find("LLVM") != std::string_view::npos || name.find("glapi") != std::string_view::npos;
        if (driver) dlopen(in_info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
    }, nullptr);
}
#else
void PinDriverLibraries() {}
#endif

} // namespace

Window::~Window() { Close(); }

bool Window::Open(const WindowSettings& in_settings) {
    m_headless = in_settings.m_headless;
    if (m_headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("Window::Open", "SDL video cannot start ({}); set --headless where there is no display",
                   SDL_GetError());
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!m_headless) flags |= SDL_WINDOW_RESIZABLE;
    m_window = SDL_CreateWindow(in_settings.m_title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                in_settings.m_width, in_settings.m_height, flags);
    if (m_window == nullptr) {
        Log::Error("Window::Open", "cannot create the window ({})", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    m_context = SDL_GL_CreateContext(m_window);
    if (m_context == nullptr) {
        Log::Error("Window::Open", "cannot create an OpenGL ES 3.0 context ({})", SDL_GetError());
        Close();
        return false;
    }
    PinDriverLibraries();
    SDL_GL_SetSwapInterval(m_headless ? 0 : 1);
    RefreshSize();
    Log::Info("Window::Open", "{}x{} on '{}', GL '{}' by '{}'", m_width, m_height, SDL_GetCurrentVideoDriver(),
              reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

void Window::Close() {
    if (m_context != nullptr) {
        SDL_GL_DeleteContext(m_context);
        m_context = nullptr;
    }
    if (m_window != nullptr) {
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

void Window::RefreshSize() {
    if (m_window != nullptr) SDL_GL_GetDrawableSize(m_window, &m_width, &m_height);
}

void Window::Present() {
    if (m_window == nullptr) return;
    // The offscreen surface is never shown, so nothing tells the driver that the frame's
    // commands may retire: without a finish its queues and buffers grow every frame.
    if (m_headless) glFinish();
    SDL_GL_SwapWindow(m_window);
}

} // namespace engine
