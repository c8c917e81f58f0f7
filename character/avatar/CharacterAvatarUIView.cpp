/*
 * Renders an avatar through a camera of its own into a texture that a UI image displays. The
 * constructor creates the texture and gives it to the image, then places an orthographic camera
 * relative to the rig and aims it at the same texture. Image and camera are held by references
 * that can go null, so the destructor undoes only what is still there.
 */
#include "character/avatar/CharacterAvatarUIView.h"

#include "character/avatar/CharacterAvatar.h"
#include "character/model/Character.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Image.h"

#include <algorithm>

namespace game {

CharacterAvatarUIView::CharacterAvatarUIView(CharacterAvatar& in_avatar, engine::RawImage& io_image, glm::ivec2 in_pixels,
                                             glm::vec2 in_centre, float in_halfHeight, int in_cullingMask)
    : m_image(&io_image) {
    // Each side is clamped on its own: 0 x 512 becomes 1 x 512.
    const glm::ivec2 pixels = glm::max(in_pixels, glm::ivec2(1));
    if (pixels != in_pixels || in_halfHeight <= 0.0f) {
        engine::Log::Warning("CharacterAvatarUIView::CharacterAvatarUIView", "size {} x {}, half height {} framed as {} x {}, half height 1",
                             in_pixels.x, in_pixels.y, in_halfHeight, pixels.x, pixels.y);
    }
    m_texture = std::make_shared<engine::RenderTexture>(pixels.x, pixels.y, true);
    io_image.SetRenderTexture(m_texture);
    engine::SceneObject* rig = in_avatar.GetRig();
    if (rig == nullptr) {
        engine::Log::Error("CharacterAvatarUIView::CharacterAvatarUIView", "'{}' has no rig; the image stays empty", in_avatar.GetChar().GetName());
        return;
    }
    engine::SceneObject* container = rig->GetParent();
    engine::SceneObject& object = rig->GetWorld().CreateObject("CharacterAvatarUICamera", container != nullptr ? container : rig);
    const glm::vec3 rigPosition = rig->GetTransform().GetPosition();
    // Only x and y are shifted: a rig at (10, 5) with centre (0, 2) is framed at (10, 7), at the
    // rig's own z.
    object.GetTransform().SetPosition({rigPosition.x + in_centre.x, rigPosition.y + in_centre.y, rigPosition.z});
    engine::Camera* camera = object.AddComponent<engine::Camera>();
    // A half height of 3 frames 6 world units from bottom to top; zero or less falls back to 1.
    camera->m_orthographicSize = in_halfHeight > 0.0f ? in_halfHeight : 1.0f;
    camera->m_depth = k_cameraDepth;
    camera->m_clearFlags = engine::CameraClearFlags::SOLID_COLOR;
    camera->m_backgroundColor = glm::vec4(0.0f);
    camera->m_cullingMask = in_cullingMask;
    camera->SetTargetTexture(m_texture);
    m_camera = camera;
}

CharacterAvatarUIView::~CharacterAvatarUIView() {
    if (engine::RawImage* image = m_image.Get()) image->SetRenderTexture(nullptr);
    if (engine::Camera* camera = m_camera.Get()) {
        camera->SetTargetTexture(nullptr);
        // The camera's parent may outlive this view, so the camera object is destroyed explicitly.
        camera->GetObject().GetWorld().Destroy(camera->GetObject());
    }
}

} // namespace game
