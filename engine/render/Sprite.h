#pragma once
// A sprite: a named rectangle of a texture page with a pivot, drawn by SpriteRenderer and UI
// images. Plain shared data (std::shared_ptr), made by SpriteAtlas or Sprite::Create; it
// keeps its page alive. Main thread.

#include <glm/glm.hpp>

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Texture;

struct Sprite {
    std::string m_name;
    std::shared_ptr<Texture> m_texture;
    glm::ivec4 m_rect{0};           // x, y (bottom-based row), width, height of the covered block
    bool m_rotated = false;         // the image is stored turned 90 degrees anticlockwise
    glm::vec2 m_pivot{0.5f, 0.5f};  // normalised, in the upright image
    // Pixels per unit of art drawn at its authored size: a UI unit at a canvas scale of 1, and
    // the world units of a sprite at the default density.
    static constexpr float k_referencePixelsPerUnit = 100.0f;

    glm::vec4 m_border{0.0f};       // left, bottom, right, top, in texture pixels (nine-slice)
    // Art rasterised at twice its authored size has 200: it draws at the same size, sharper.
    float m_pixelsPerUnit = k_referencePixelsPerUnit;

    // A sprite over a texture; in_rect is bottom-based, defaults to the whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> in_texture, glm::ivec4 in_rect = glm::ivec4(0),
                                          glm::vec2 in_pivot = glm::vec2(0.5f), float in_pixelsPerUnit = 100.0f);

    // Size of the upright image in pixels.
    glm::vec2 GetSize() const;
    // Size in world units (pixels / pixels per unit).
    glm::vec2 GetWorldSize() const { return GetSize() / m_pixelsPerUnit; }
    // Texture pixels per UI unit (the art's density): 1 for art at its authored size.
    float GetDensity() const { return m_pixelsPerUnit / k_referencePixelsPerUnit; }
    // Size in UI units: the authored size, whatever the density.
    glm::vec2 GetUISize() const { return GetSize() / GetDensity(); }
    // Texture coordinates of the upright image's corners: bottom-left, bottom-right, top-right, top-left.
    std::array<glm::vec2, 4> GetUVs() const;
};

// A sprite by reference "AtlasPath:SpriteName" (from the current World's resources), or a
// whole texture by its path. Null, logged, when either is missing.
std::shared_ptr<Sprite> LoadSpriteReference(std::string_view in_reference);

} // namespace engine
