#pragma once
// Draws the world each frame at the World's RENDER stage: every enabled camera by depth (each
// into the screen or its target texture, clearing as it asks, drawing the renderers of the
// layers it sees in sorting order, then depth back to front), then the screen-overlay canvases
// by sorting order. Batches consecutive draws with one material, texture and clip. Also reads
// the screen back (capture). One per World, owned by whoever runs the frames (Application,
// render tests); needs a current GL context. Main thread.

#include "engine/render/DrawList.h"

#include <glm/glm.hpp>

#include <filesystem>
#include <memory>
#include <vector>

namespace engine {

class Camera;
class Renderer;
class Texture;
class World;

class RenderPipeline {
public:
    explicit RenderPipeline(World& in_world);
    ~RenderPipeline();
    RenderPipeline(const RenderPipeline&) = delete;
    RenderPipeline& operator=(const RenderPipeline&) = delete;

    // The pipeline of the running world, or null (no GL: unit tests).
    static RenderPipeline* Current();

    // Colour the screen is cleared to before the cameras draw.
    void SetScreenClearColor(const glm::vec4& in_colour) { m_screenClear = in_colour; }

    // One frame: cameras, then overlays (called by the RENDER stage).
    void RenderFrame();
    // One camera now, into its target (Camera::Render).
    void RenderCamera(Camera& in_camera);

    // The screen as it is now, as an RGB24 texture (bottom row first); null without GL.
    std::shared_ptr<Texture> CaptureScreenshotAsTexture() const;
    // The screen as a PNG file (written atomically). False, logged, on failure.
    bool CaptureScreenshot(const std::filesystem::path& in_file) const;

    // Draw calls and drawn items of the last frame (tests and benchmarks).
    int GetDrawCallCount() const { return m_drawCalls; }
    int GetItemCount() const { return m_items; }

    // Draws a prepared list with a view-projection matrix into the bound target.
    void Draw(DrawList& io_list, const glm::mat4& in_viewProjection);

private:
    struct Command {
        const DrawItem* m_item;
        uint32_t m_indexStart;
        uint32_t m_indexCount;
    };
    void CollectRenderers();
    void DrawCamera(Camera& in_camera);
    void EnsureBuffers();

    World& m_world;
    int m_stageHandler = 0;
    glm::vec4 m_screenClear{0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<Renderer*> m_renderers;   // live renderers this frame, in tree order
    std::vector<Camera*> m_cameras;
    DrawList m_list;
    std::vector<uint32_t> m_sortedIndices;
    std::vector<Command> m_commands;
    unsigned m_vao = 0;
    unsigned m_vertexBuffer = 0;
    unsigned m_indexBuffer = 0;
    std::size_t m_vertexCapacity = 0;  // of the GL buffers, in bytes
    std::size_t m_indexCapacity = 0;
    int m_drawCalls = 0;
    int m_items = 0;
};

} // namespace engine
