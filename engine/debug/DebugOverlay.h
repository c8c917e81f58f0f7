#pragma once
// The developer overlay: Dear ImGui windows drawn over the finished frame (after every camera
// and canvas, so screen captures show them), fed by the engine's input. The overlay takes the
// pointer only where one of its windows is drawn; presses elsewhere reach the game. Windows
// are callbacks that make ImGui calls; each owner adds its own and removes it before it goes.
// Made by the Application when the run is started with --debug (none otherwise); one per
// World, needs a current GL ES 3 context. Main thread only.

#include <glm/glm.hpp>

#include <array>
#include <functional>
#include <utility>
#include <vector>

struct ImGuiContext;
struct ImDrawData;

namespace engine {

class World;

class DebugOverlay {
public:
    using Window = std::function<void()>;

    explicit DebugOverlay(World& io_world);
    ~DebugOverlay();
    DebugOverlay(const DebugOverlay&) = delete;
    DebugOverlay& operator=(const DebugOverlay&) = delete;

    // The running World's overlay, or null (runs without --debug, tests).
    static DebugOverlay* Current();

    // Adds a window drawn every frame from the next one; answers its id for RemoveWindow.
    int AddWindow(Window in_window);
    void RemoveWindow(int in_id);

    // Whether a screen point (pixels, origin bottom left) lies on a window drawn last frame.
    bool IsOnWindow(glm::vec2 in_screenPoint) const;

private:
    static constexpr std::size_t k_maxRects = 32;

    void DrawFrame();
    void CreateDeviceObjects();
    void RenderDrawData(const ImDrawData& in_data);
    void CollectWindowRects();

    World& m_world;
    ImGuiContext* m_context = nullptr;
    int m_stageHandler = 0;
    std::vector<std::pair<int, Window>> m_windows;
    int m_nextId = 1;
    std::array<glm::vec4, k_maxRects> m_rects{};  // x0, y0, x1, y1 in screen pixels, bottom-left origin
    std::size_t m_rectCount = 0;
    unsigned m_program = 0;
    int m_projectionLocation = -1;
    int m_textureLocation = -1;
    unsigned m_fontTexture = 0;
    unsigned m_vao = 0;
    unsigned m_vertexBuffer = 0;
    unsigned m_indexBuffer = 0;
};

} // namespace engine
