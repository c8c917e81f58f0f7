/*
 * Makes the GL objects of an off-screen target at the first Bind, switches drawing between target
 * and screen, and copies pixels back to the CPU. With one sample the texture itself is the colour
 * attachment; with more, drawing goes to a multisampled renderbuffer, and Resolve blits that into
 * the texture through a second framebuffer. The order of use is Bind, draw, Resolve, then sample
 * the texture; ReadPixels binds and resolves by itself.
 */
#include "engine/render/RenderTexture.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

#include <GLES3/gl3.h>
#include <SDL_video.h>

#include <algorithm>
#include <vector>

namespace engine {

// Makes no GL call, so a target can be built before a context exists. Sizes are clamped, not
// refused: 0x9000 becomes 1x8192, and the log shows the size asked for.
RenderTexture::RenderTexture(int in_width, int in_height, bool in_depth, int in_samples)
    : m_width(std::clamp(in_width, 1, 8192)), m_height(std::clamp(in_height, 1, 8192)), m_depth(in_depth),
      m_samples(std::max(1, in_samples)) {
    if (m_width != in_width || m_height != in_height) {
        Log::Error("RenderTexture::RenderTexture", "size {}x{} is outside 1..8192; clamped", in_width, in_height);
    }
}

RenderTexture::~RenderTexture() {
    // Deleting GL names needs a current context, so a target that outlives it makes no GL calls
    // here.
    if (SDL_GL_GetCurrentContext() == nullptr) return;
    if (m_framebuffer != 0) glDeleteFramebuffers(1, &m_framebuffer);
    if (m_resolveFramebuffer != 0) glDeleteFramebuffers(1, &m_resolveFramebuffer);
    if (m_multisampleColour != 0) glDeleteRenderbuffers(1, &m_multisampleColour);
    if (m_colour != 0) glDeleteTextures(1, &m_colour);
    if (m_depthStencil != 0) glDeleteRenderbuffers(1, &m_depthStencil);
}

bool RenderTexture::Create() {
    glGenTextures(1, &m_colour);
    glBindTexture(GL_TEXTURE_2D, m_colour);
    // The null pointer only reserves storage; the pixels are undefined until something clears or
    // draws.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_width, m_height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // GL's default minifying filter expects mipmaps. This texture has level 0 only, so without
    // this line it would be incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (m_samples > 1) {
        GLint offered = 1;
        glGetIntegerv(GL_MAX_SAMPLES, &offered);
        if (m_samples > offered) {
            static bool s_clampLogged = false;  // the driver's limit, the same for every target
            if (!s_clampLogged) {
                Log::Info("RenderTexture::Create", "{} samples asked; this GL offers {}, so targets use {}", m_samples,
                          offered, offered);
                s_clampLogged = true;
            }
            // Asking for 16 samples where the driver offers 4 gives 4. The member itself is
            // changed because the branches below, Resolve and ReadPixels all test it.
            m_samples = std::max(1, static_cast<int>(offered));
        }
    }
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    if (m_samples > 1) {
        glGenRenderbuffers(1, &m_multisampleColour);
        glBindRenderbuffer(GL_RENDERBUFFER, m_multisampleColour);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_samples, GL_RGBA8, m_width, m_height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_multisampleColour);
    } else {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_colour, 0);
    }
    if (m_depth) {
        glGenRenderbuffers(1, &m_depthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, m_depthStencil);
        // Depth must have the same sample count as colour, or the framebuffer is not complete.
        if (m_samples > 1) {
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_samples, GL_DEPTH24_STENCIL8, m_width, m_height);
        } else {
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, m_width, m_height);
        }
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depthStencil);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("RenderTexture::Create", "a {}x{} target is not complete on this GL; nothing draws into it", m_width,
                   m_height);
        BindScreen();
        return false;
    }
    // The single-sample texture cannot join the multisampled attachments, so it gets a framebuffer
    // of its own as the target of the blit.
    if (m_samples > 1) {
        glGenFramebuffers(1, &m_resolveFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_resolveFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_colour, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    }
    return true;
}

void RenderTexture::Resolve() {
    if (m_samples <= 1 || m_resolveFramebuffer == 0 || SDL_GL_GetCurrentContext() == nullptr) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_resolveFramebuffer);
    // GLES 3.0 resolves samples only between equal rectangles, so this blit cannot scale or shift.
    // Depth and stencil are not copied.
    glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // The screen is bound after a resolve; call Bind again to go on drawing into this target.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool RenderTexture::Bind() {
    if (SDL_GL_GetCurrentContext() == nullptr) return false;
    if (m_framebuffer == 0 && !Create()) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    return true;
}

void RenderTexture::BindScreen() {
    if (SDL_GL_GetCurrentContext() != nullptr) glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool RenderTexture::ReadPixels(Texture& out_texture, glm::ivec4 in_rect, int in_destX, int in_destY) {
    if (!Bind()) return false;
    if (m_samples > 1) {
        Resolve();
        // glReadPixels cannot read a multisampled framebuffer, and Resolve has just bound the
        // screen, so the resolved copy is bound for the read.
        glBindFramebuffer(GL_FRAMEBUFFER, m_resolveFramebuffer);
    }
    const bool ok = ReadFramebuffer(out_texture, in_rect, in_destX, in_destY);
    BindScreen();
    return ok;
}

bool ReadFramebuffer(Texture& out_texture, glm::ivec4 in_rect, int in_destX, int in_destY) {
    if (SDL_GL_GetCurrentContext() == nullptr || in_rect.z <= 0 || in_rect.w <= 0) return false;
    static std::vector<uint8_t> s_rgba;   // reused between captures
    static std::vector<Color32> s_pixels;
    s_rgba.resize(static_cast<std::size_t>(in_rect.z) * in_rect.w * 4);
    // Rows must follow each other without padding, because the loop below finds pixel i at byte i
    // * 4. A 4x2 block is 32 bytes and 8 pixels, bottom row first.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(in_rect.x, in_rect.y, in_rect.z, in_rect.w, GL_RGBA, GL_UNSIGNED_BYTE, s_rgba.data());
    s_pixels.resize(static_cast<std::size_t>(in_rect.z) * in_rect.w);
    for (std::size_t i = 0; i < s_pixels.size(); ++i) {
        s_pixels[i] = {s_rgba[i * 4], s_rgba[i * 4 + 1], s_rgba[i * 4 + 2], s_rgba[i * 4 + 3]};
    }
    return out_texture.SetPixels32(in_destX, in_destY, in_rect.z, in_rect.w, s_pixels);
}

} // namespace engine
