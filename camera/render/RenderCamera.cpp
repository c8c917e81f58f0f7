/*
 * Draws the view of the camera on the same object into plain textures. Render and
 * RenderAtEndOfFrame only queue a texture, which OnLateFrame fills in the order of asking, while
 * RenderInstant and RenderScreen720Instant draw at once. All drawing goes through RenderInstant;
 * without a camera it leaves the texture as it was, though callers still receive one.
 */
#include "camera/render/RenderCamera.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/serial/Fields.h"

namespace game {

void RenderCamera::DescribeFields(engine::FieldList<RenderCamera>& out_fields) {
    out_fields.Add("m_aspect", &RenderCamera::m_aspect);
}

RenderCamera* RenderCamera::Instance(engine::World& in_world) { return in_world.FindComponent<RenderCamera>(); }

void RenderCamera::OnCreate() {
    m_camera = GetObject().GetComponent<engine::Camera>();
    engine::Camera* camera = m_camera.Get();
    if (camera == nullptr) {
        engine::Log::Warning("RenderCamera::OnCreate", "'{}' has no camera; it draws nothing", GetObject().GetName());
        return;
    }
    camera->SetEnabled(false);
    if (m_aspect > 0.0f) {
        camera->m_aspect = m_aspect;
    } else {
        camera->ResetAspect();
    }
}

std::shared_ptr<engine::Texture> RenderCamera::Render(int in_width, int in_height) {
    auto texture = std::make_shared<engine::Texture>(in_width, in_height, engine::TextureFormat::RGB24);
    // The queue holds its own share, so the texture lasts until it is drawn even if the caller
    // drops it. Its pixels are not the picture before OnLateFrame has run.
    m_queuedRenders.push_back(texture);
    return texture;
}

void RenderCamera::RenderAtEndOfFrame(std::shared_ptr<engine::Texture> in_texture) {
    // Null is kept out because OnLateFrame dereferences each entry.
    if (in_texture != nullptr) m_queuedRenders.push_back(std::move(in_texture));
}

std::shared_ptr<engine::Texture> RenderCamera::Create720ScreenTexture(int in_screenWidth, int in_screenHeight) {
    // A 1080 x 1920 screen gives 0.375 * 1080 = 405. A height of 0 or less would spoil the
    // division, so it yields a square.
    const int width = in_screenHeight > 0
                          ? static_cast<int>(720.0f / static_cast<float>(in_screenHeight) * static_cast<float>(in_screenWidth))
                          : 720;
    // A very narrow screen can cut the width to 0; at least one pixel is kept.
    return std::make_shared<engine::Texture>(std::max(1, width), 720, engine::TextureFormat::RGBA8);
}

void RenderCamera::RenderInstant(engine::Texture& io_texture) {
    engine::Camera* camera = m_camera.Get();
    if (camera == nullptr) return;
    auto target = std::make_shared<engine::RenderTexture>(io_texture.GetWidth(), io_texture.GetHeight(), false, k_samples);
    std::shared_ptr<engine::RenderTexture> previous = camera->GetTargetTexture();
    camera->SetTargetTexture(target);
    camera->Render();
    // The camera gets its former target back before the pixels are read, so the temporary target
    // does not stay attached to it.
    camera->SetTargetTexture(std::move(previous));
    // Apply runs only after a successful read, so a failed one uploads nothing.
    if (target->ReadPixels(io_texture, {0, 0, io_texture.GetWidth(), io_texture.GetHeight()})) io_texture.Apply();
    engine::RenderTexture::BindScreen();
}

std::shared_ptr<engine::Texture> RenderCamera::RenderScreen720Instant(int in_screenWidth, int in_screenHeight) {
    std::shared_ptr<engine::Texture> texture = Create720ScreenTexture(in_screenWidth, in_screenHeight);
    RenderInstant(*texture);
    return texture;
}

void RenderCamera::OnLateFrame() {
    // Each entry leaves the queue before it is drawn, and the test is repeated, so a texture
    // queued during the drawing is filled in the same pass.
    while (!m_queuedRenders.empty()) {
        std::shared_ptr<engine::Texture> texture = std::move(m_queuedRenders.front());
        m_queuedRenders.pop_front();
        RenderInstant(*texture);
    }
}

} // namespace game
