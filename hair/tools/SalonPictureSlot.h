#pragma once
// What the camera module lends the salon's camera button: an off-screen picture of the scene's
// picture camera (null when the scene has none) and the photo feed's post screen for a picture.
// One per World, filled by InstallCamera; either member may be empty (no picture is taken).

#include <functional>
#include <memory>

namespace engine { class Texture; }

namespace game {

struct SalonPictureSlot {
    std::function<std::shared_ptr<engine::Texture>(int in_width, int in_height)> m_render;
    std::function<void(std::shared_ptr<engine::Texture> in_picture)> m_post;
};

} // namespace game
