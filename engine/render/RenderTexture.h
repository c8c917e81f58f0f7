#pragma once
// An off-screen colour target (RGBA8, optional depth and stencil) that cameras draw into and
// that can be read back into a Texture or sampled as one. With more than one sample it draws
// into a multisampled buffer (the count clamped to what the driver offers, logged once) and is
// resolved into its texture by Resolve, which ReadPixels calls itself. Needs a current GL
// context; made lazily at first use. Shared through std::shared_ptr (cameras hold their
// target). Main thread.

#include <glm/glm.hpp>

#include <memory>

namespace engine {

class Texture;

class RenderTexture {
public:
    RenderTexture(int in_width, int in_height, bool in_depth = false, int in_samples = 1);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // Samples per pixel asked for; GetSamples after the first Bind is what the driver gave.
    int GetSamples() const { return m_samples; }
    // Makes this the draw target (creating the GL objects on first use). False without GL.
    bool Bind();
    // Back to the screen.
    static void BindScreen();
    // Copies the multisampled drawing into the texture (nothing with one sample).
    void Resolve();
    // The colour attachment as a GL texture name, for sampling (after Resolve when multisampled).
    unsigned GetGLTexture() const { return m_colour; }

    // Copies the block (in_rect: x, y, w, h in this target, bottom-based) into out_texture at
    // (in_destX, in_destY), converting to its format; marks the rows changed (call Apply).
    bool ReadPixels(Texture& out_texture, glm::ivec4 in_rect, int in_destX = 0, int in_destY = 0);

private:
    bool Create();

    int m_width;
    int m_height;
    bool m_depth;
    int m_samples;
    unsigned m_framebuffer = 0;        // draw target: the multisampled one when m_samples > 1
    unsigned m_resolveFramebuffer = 0; // over m_colour when multisampled
    unsigned m_multisampleColour = 0;
    unsigned m_colour = 0;
    unsigned m_depthStencil = 0;
};

// Reads a block of the framebuffer bound now (the screen or a RenderTexture) into a texture.
bool ReadFramebuffer(Texture& out_texture, glm::ivec4 in_rect, int in_destX, int in_destY);

} // namespace engine
