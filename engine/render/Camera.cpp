/*
 * Turns a camera's fields and transform into matrices, pixel rects and point conversions, and
 * picks the main camera from a list cached in the World's context. World points go through the
 * view and projection matrices to viewport space, then through the pixel rect to screen pixels;
 * the way back is worked out from the orthographic size and the transform. Both directions rest on
 * GetPixelRect and GetEffectiveAspect, and stay inverses only while they use the same rect and
 * half sizes. Enabling or disabling a camera marks the cached list stale, and the next GetMain
 * rebuilds it.
 */
#include "engine/render/Camera.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/serial/Fields.h"

#include <glm/gtc/matrix_transform.hpp>

#include <vector>

namespace engine {

// The render target is not among the described fields; it is set in code through SetTargetTexture.
void Camera::DescribeFields(FieldList<Camera>& out_fields) {
    out_fields.Add("m_orthographicSize", &Camera::m_orthographicSize)
        .Add("m_aspect", &Camera::m_aspect)
        .Add("m_rect", &Camera::m_rect)
        .Add("m_depth", &Camera::m_depth)
        .Add("m_clearFlags", &Camera::m_clearFlags)
        .Add("m_backgroundColor", &Camera::m_backgroundColor)
        .Add("m_cullingMask", &Camera::m_cullingMask)
        .Add("m_nearClipPlane", &Camera::m_nearClipPlane)
        .Add("m_farClipPlane", &Camera::m_farClipPlane);
}

namespace {

// The running World's enabled cameras in tree order (its context entry); rebuilt when stale.
struct CameraList {
    std::vector<Ref<Camera>> m_cameras;
    // Starts true so that the first GetMain fills the list.
    bool m_stale = true;
};

} // namespace

Camera* Camera::GetMain() {
    World* world = World::Current();
    if (world == nullptr) return nullptr;
    CameraList& list = world->GetContext().Get<CameraList>();
    if (list.m_stale) {
        list.m_cameras.clear();
        for (Camera* camera : world->FindComponents<Camera>()) {
            if (camera->IsActiveAndEnabled()) list.m_cameras.emplace_back(camera);
        }
        list.m_stale = false;
    }
    // The tag is read on every call: it may change without a camera coming or going.
    Camera* first = nullptr;
    for (const Ref<Camera>& held : list.m_cameras) {
        Camera* camera = held.Get();
        // An entry may have gone or been switched off since the list was built, so each one is
        // checked again here.
        if (camera == nullptr || !camera->IsActiveAndEnabled()) continue;
        if (camera->GetObject().CompareTag("MainCamera")) return camera;
        // Only the fallback: the loop goes on, since a tagged camera may still follow.
        if (first == nullptr) first = camera;
    }
    return first;
}

void Camera::InvalidateMain() {
    // Find may come back empty-handed, and then there is nothing to mark: a new list starts out
    // stale.
    if (CameraList* list = GetWorld().GetContext().Find<CameraList>()) list->m_stale = true;
}

glm::ivec4 Camera::GetPixelRect() const {
    const glm::vec2 target = m_targetTexture != nullptr
                                 ? glm::vec2(m_targetTexture->GetWidth(), m_targetTexture->GetHeight())
                                 : glm::vec2(Screen::GetWidth(), Screen::GetHeight());
    const glm::vec4 rect = glm::clamp(m_rect, glm::vec4(0.0f), glm::vec4(1.0f));
    const int x = static_cast<int>(rect.x * target.x + 0.5f);
    const int y = static_cast<int>(rect.y * target.y + 0.5f);
    // The width is cut to what is left beside x: x 0.75 and width 0.5 on an 800 pixel target give
    // x 600 and min(0.5, 0.25) * 800 = 200 pixels. The minimum of 1 keeps the divisions by this
    // size in GetEffectiveAspect and ScreenToViewportPoint away from zero.
    const int w = std::max(1, static_cast<int>(std::min(rect.z, 1.0f - rect.x) * target.x + 0.5f));
    const int h = std::max(1, static_cast<int>(std::min(rect.w, 1.0f - rect.y) * target.y + 0.5f));
    return {x, y, w, h};
}

float Camera::GetEffectiveAspect() const {
    if (m_aspect > 0.0f) return m_aspect;
    const glm::ivec4 rect = GetPixelRect();
    return static_cast<float>(rect.z) / static_cast<float>(rect.w);
}

glm::mat4 Camera::GetViewMatrix() const {
    const Transform& transform = GetTransform();
    // Position and rotation only, so the object's scale does not change the view.
    glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), transform.GetPosition()) * glm::mat4_cast(transform.GetRotation());
    // Our cameras look along +z; GL views look along -z.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::GetProjectionMatrix() const {
    const float halfHeight = m_orthographicSize;
    // Size 5 on a 1600x800 rect gives aspect 2 and half width 10, a view of 20x10 world units.
    const float halfWidth = halfHeight * GetEffectiveAspect();
    return glm::ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, m_nearClipPlane, m_farClipPlane);
}

float Camera::GetDepthOf(const glm::vec3& in_world) const {
    // The view looks along -z, so the sign is turned to make points in front positive: from an
    // unrotated camera at z -10, a point at z 0 has view z -10 and depth 10.
    return -(GetViewMatrix() * glm::vec4(in_world, 1.0f)).z;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& in_world) const {
    const glm::vec4 clip = GetViewProjection() * glm::vec4(in_world, 1.0f);
    // No divide by clip.w: it stays 1 under an orthographic projection. The z is the distance in
    // world units, not clip depth, because ViewportToWorldPoint expects it.
    return {clip.x * 0.5f + 0.5f, clip.y * 0.5f + 0.5f, GetDepthOf(in_world)};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& in_viewport) const {
    const glm::vec2 ndc = glm::vec2(in_viewport) * 2.0f - 1.0f;
    const float halfHeight = m_orthographicSize;
    const float halfWidth = halfHeight * GetEffectiveAspect();
    // Camera space here has +z forward, so the distance goes in without the flip of GetViewMatrix.
    // With size 5 and aspect 2, viewport (0.75, 0.5, 3) becomes ndc (0.5, 0) and local (5, 0, 3).
    const glm::vec3 local(ndc.x * halfWidth, ndc.y * halfHeight, in_viewport.z);
    const Transform& transform = GetTransform();
    return transform.GetPosition() + transform.GetRotation() * local;
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& in_screen) const {
    const glm::ivec4 rect = GetPixelRect();
    return {(in_screen.x - rect.x) / rect.z, (in_screen.y - rect.y) / rect.w, in_screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& in_viewport) const {
    const glm::ivec4 rect = GetPixelRect();
    return {rect.x + in_viewport.x * rect.z, rect.y + in_viewport.y * rect.w, in_viewport.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& in_world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(in_world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& in_screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(in_screen));
}

void Camera::ScreenPointToRay(const glm::vec2& in_screen, glm::vec3& out_origin, glm::vec3& out_direction) const {
    // Distance 0 puts the origin on the plane through the camera's position, not on the near
    // plane. The direction is the same for every screen point, as the projection is orthographic.
    out_origin = ScreenToWorldPoint(glm::vec3(in_screen, 0.0f));
    out_direction = GetTransform().GetRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
}

void Camera::Render() {
    // Does nothing while there is no current pipeline.
    if (RenderPipeline* pipeline = RenderPipeline::Current()) pipeline->RenderCamera(*this);
}

} // namespace engine
