#pragma once
// An orthographic camera: what part of the world is drawn, where on the screen (or into which
// render texture), in which order among cameras (depth), over what (clear), and which layers.
// The camera looks along its +z; objects further along +z are further away. Screen points are
// pixels with the origin at the bottom left; viewport points are 0..1 over the camera's rect.
// A scene component; the RenderPipeline draws every enabled camera by depth each frame.
// Main thread.

#include "engine/core/Component.h"
#include "engine/serial/EnumNames.h"
#include "engine/serial/FieldsFwd.h"

#include <glm/glm.hpp>

#include <memory>

namespace engine {

class RenderTexture;

enum class CameraClearFlags { SOLID_COLOR, DEPTH_ONLY, NOTHING };

class Camera : public Component {
public:
    float m_orthographicSize = 5.0f;             // half the view height in world units
    float m_aspect = -1.0f;                      // width / height; <= 0 follows the pixel rect
    glm::vec4 m_rect{0.0f, 0.0f, 1.0f, 1.0f};    // viewport x, y, width, height (0..1)
    float m_depth = 0.0f;                        // cameras draw from low to high depth
    CameraClearFlags m_clearFlags = CameraClearFlags::SOLID_COLOR;
    glm::vec4 m_backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    int m_cullingMask = -1;                      // bit n set: layer n is drawn
    float m_nearClipPlane = -1000.0f;            // lenient defaults: a 2D camera at z 0 still sees z 0
    float m_farClipPlane = 1000.0f;

    static void DescribeFields(FieldList<Camera>& out_fields);

    // The enabled camera tagged "MainCamera", else the first enabled camera (in tree order); null
    // when none. Answers from the World's list of enabled cameras, rebuilt only when a camera is
    // enabled or disabled (created, destroyed, its object switched on or off).
    static Camera* GetMain();

    const std::shared_ptr<RenderTexture>& GetTargetTexture() const { return m_targetTexture; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> in_target) { m_targetTexture = std::move(in_target); }
    void ResetAspect() { m_aspect = -1.0f; }

    // The camera's rect in pixels of its target (the screen or the target texture).
    glm::ivec4 GetPixelRect() const;
    int GetPixelWidth() const { return GetPixelRect().z; }
    int GetPixelHeight() const { return GetPixelRect().w; }
    float GetEffectiveAspect() const;

    glm::mat4 GetViewMatrix() const;        // world to view (view looks along -z, GL style)
    glm::mat4 GetProjectionMatrix() const;
    glm::mat4 GetViewProjection() const { return GetProjectionMatrix() * GetViewMatrix(); }
    // Distance of a world point in front of the camera (along its forward axis).
    float GetDepthOf(const glm::vec3& in_world) const;

    glm::vec3 WorldToScreenPoint(const glm::vec3& in_world) const;
    // in_screen.z is the distance from the camera along its forward axis.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& in_screen) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& in_world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& in_viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& in_screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& in_viewport) const;
    // A ray through a screen point: its origin on the camera plane and the camera's forward.
    void ScreenPointToRay(const glm::vec2& in_screen, glm::vec3& out_origin, glm::vec3& out_direction) const;

    // Draws this camera now, into its target, whether it is enabled or not.
    void Render();

protected:
    void OnEnabled() override { InvalidateMain(); }
    void OnDisabled() override { InvalidateMain(); }

private:
    void InvalidateMain();

    std::shared_ptr<RenderTexture> m_targetTexture;
};

} // namespace engine

ENGINE_ENUM_NAMES(engine::CameraClearFlags, SOLID_COLOR, DEPTH_ONLY, NOTHING);
