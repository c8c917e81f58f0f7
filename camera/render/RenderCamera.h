#pragma once
// A scene camera that never draws to the screen by itself: asked, it draws its view into
// textures (the selfie's picture and video frames, the salon's and the event shoot's photos).
// It draws into a multisampled target, resolved and read back into the texture. Textures
// belong to the caller. Lives with its scene object; main thread.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldsFwd.h"

#include <deque>
#include <memory>

namespace engine {
class Camera;
class Texture;
class World;
}

namespace game {

class RenderCamera final : public engine::Component {
public:
    static constexpr int k_samples = 4;

    float m_aspect = 0.0f;  // serialised: forced aspect when above 0

    static void DescribeFields(engine::FieldList<RenderCamera>& out_fields);

    // The scene's RenderCamera, searched on every call; null when the scene has none.
    static RenderCamera* Instance(engine::World& in_world);
    // A new width x height RGB texture, filled in this frame's late update.
    std::shared_ptr<engine::Texture> Render(int in_width, int in_height);
    void RenderAtEndOfFrame(std::shared_ptr<engine::Texture> in_texture);
    // A new RGBA texture 720 high with the screen's aspect (width cut toward zero); not drawn.
    static std::shared_ptr<engine::Texture> Create720ScreenTexture(int in_screenWidth, int in_screenHeight);
    // Draws now into the texture (its size), reading the pixels back and uploading them.
    void RenderInstant(engine::Texture& io_texture);
    std::shared_ptr<engine::Texture> RenderScreen720Instant(int in_screenWidth, int in_screenHeight);

protected:
    void OnCreate() override;
    void OnLateFrame() override;

private:
    engine::Ref<engine::Camera> m_camera;
    std::deque<std::shared_ptr<engine::Texture>> m_queuedRenders;
};

} // namespace game
