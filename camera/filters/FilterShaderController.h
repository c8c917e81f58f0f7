#pragma once
// Drives the camera-image effects of a filter on the scene's camera image material: the
// keywords "BEAUTIFY", "DEFORM" and "TINT", and each frame the eye and face values measured in
// texture space. One per filter that uses it; main thread.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <optional>

namespace engine {
class Material;
class World;
}

namespace game {

class FaceMesh;

class FilterShaderController {
public:
    static constexpr const char* k_keywordBeautify = "BEAUTIFY";
    static constexpr const char* k_keywordDeform = "DEFORM";
    static constexpr const char* k_keywordTint = "TINT";
    static constexpr glm::vec2 k_deformRadius{1.5f, 1.5f};
    static constexpr glm::vec2 k_deformAmount{0.3f, 0.3f};
    static constexpr glm::vec2 k_tintRadius{1.2f, 1.4f};

    // Takes the material of the world's camera image (none: every call does nothing).
    FilterShaderController(engine::World& in_world, bool in_beautify, bool in_deform, std::optional<glm::vec4> in_tint);

    void Activate();
    void Deactivate();
    void Render(const FaceMesh& in_mesh);
    void Kill() { m_material.reset(); }

private:
    bool m_beautify;
    bool m_deform;
    std::optional<glm::vec4> m_tintColor;
    std::shared_ptr<engine::Material> m_material;
};

} // namespace game
