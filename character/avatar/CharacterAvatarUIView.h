#pragma once
// A character avatar on the UI canvas. The avatar stays a world object, placed by the scene where
// no world camera looks (or where it should also be seen); a camera of this view, made under the
// avatar's "CharacterContainer", draws it into a render texture before the cameras of the scene,
// and a RawImage of the canvas shows that texture. So the avatar keeps every page, material
// override, attachment and animation it has in the world. The camera goes with the avatar's
// container; the view releases the image's texture when it goes. Main thread only.

#include "engine/core/Ref.h"

#include <glm/vec2.hpp>

#include <memory>

namespace engine {
class Camera;
class RawImage;
class RenderTexture;
class SceneObject;
} // namespace engine

namespace game {

class CharacterAvatar;

class CharacterAvatarUIView {
public:
    static constexpr float k_cameraDepth = -100.0f;  // drawn before every scene camera

    // in_pixels: the texture's size (at least 1 x 1); in_centre: the framed point relative to the
    // avatar's rig; in_halfHeight: half the framed height in world units (> 0). The view's
    // camera draws the layers of in_cullingMask (all by default).
    CharacterAvatarUIView(CharacterAvatar& in_avatar, engine::RawImage& io_image, glm::ivec2 in_pixels, glm::vec2 in_centre,
                          float in_halfHeight, int in_cullingMask = -1);
    ~CharacterAvatarUIView();
    CharacterAvatarUIView(const CharacterAvatarUIView&) = delete;
    CharacterAvatarUIView& operator=(const CharacterAvatarUIView&) = delete;

    // Null once the avatar's container is gone.
    engine::Camera* GetCamera() const { return m_camera.Get(); }
    const std::shared_ptr<engine::RenderTexture>& GetTexture() const { return m_texture; }

private:
    engine::Ref<engine::Camera> m_camera;
    engine::Ref<engine::RawImage> m_image;
    std::shared_ptr<engine::RenderTexture> m_texture;
};

} // namespace game
