#pragma once
// Draws a sprite at its object's transform: the sprite's size in world units (pixels per
// unit), its pivot at the object's origin, tinted by a colour and optionally flipped. Sprites
// that share a material and a texture page batch into one draw. A scene component. Main thread.

#include "engine/render/Renderer.h"

#include <glm/glm.hpp>

#include <memory>

namespace engine {

struct Sprite;

class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Sprite> m_sprite;
    glm::vec4 m_color{1.0f};
    bool m_flipX = false;
    bool m_flipY = false;

    static void DescribeFields(FieldList<SpriteRenderer>& out_fields);

    const std::shared_ptr<Sprite>& GetSprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<Sprite> in_sprite) { m_sprite = std::move(in_sprite); }
    const glm::vec4& GetColor() const { return m_color; }
    void SetColor(const glm::vec4& in_colour) { m_color = in_colour; }

    // World-space corners of the drawn quad (bottom-left, bottom-right, top-right, top-left).
    void GetWorldCorners(glm::vec3 (&out_corners)[4]) const;

    void Collect(DrawList& io_list, const Camera& in_camera) override;
};

} // namespace engine
