/*
 * Turns a sprite and its object's transform into one textured quad in a draw list. Collect takes
 * positions from GetWorldCorners and texture coordinates from Sprite::GetUVs, and pairs them by
 * index, so both must keep the same corner order.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderCodecs.h"
#include "engine/render/Sprite.h"
#include "engine/serial/Fields.h"

namespace engine {

void SpriteRenderer::DescribeFields(FieldList<SpriteRenderer>& out_fields) {
    out_fields.Inherit<Renderer>()
        .Add("m_sprite", &SpriteRenderer::m_sprite)
        .Add("m_color", &SpriteRenderer::m_color)
        .Add("m_flipX", &SpriteRenderer::m_flipX)
        .Add("m_flipY", &SpriteRenderer::m_flipY);
}

void SpriteRenderer::GetWorldCorners(glm::vec3 (&out_corners)[4]) const {
    const glm::vec2 size = m_sprite != nullptr ? m_sprite->GetWorldSize() : glm::vec2(0.0f);
    const glm::vec2 pivot = m_sprite != nullptr ? m_sprite->m_pivot : glm::vec2(0.5f);
    // Places the pivot at the local origin: a 200x100 pixel sprite at 100 pixels per unit with a
    // centred pivot spans (-1, -0.5) to (1, 0.5). Without a sprite all four corners fall on the
    // object's origin.
    const glm::vec2 min = -pivot * size;
    const glm::vec2 max = min + size;
    // Flipping mirrors the image about the pivot: each corner keeps its texture coordinate.
    const glm::vec2 mirror(m_flipX ? -1.0f : 1.0f, m_flipY ? -1.0f : 1.0f);
    const glm::mat4& matrix = GetTransform().GetLocalToWorldMatrix();
    const glm::vec2 local[4] = {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
    // A flip on just one axis reverses the winding of the quad.
    for (int i = 0; i < 4; ++i) out_corners[i] = glm::vec3(matrix * glm::vec4(local[i] * mirror, 0.0f, 1.0f));
}

void SpriteRenderer::Collect(DrawList& io_list, const Camera& /*in_camera*/) {
    if (m_sprite == nullptr || m_sprite->m_texture == nullptr) return;
    glm::vec3 corners[4];
    GetWorldCorners(corners);
    const std::array<glm::vec2, 4> uvs = m_sprite->GetUVs();
    Vertex* vertices = nullptr;
    DrawItem& item = io_list.AddQuads(1, vertices);
    for (int i = 0; i < 4; ++i) {
        vertices[i].m_position = corners[i];
        vertices[i].m_uv0 = uvs[i];
        vertices[i].m_colour = m_color;
    }
    item.m_material = &GetDrawMaterial();
    // The item holds a raw pointer, so the sprite's texture must stay alive until the list has
    // been drawn.
    item.m_texture = m_sprite->m_texture.get();
    item.m_block = GetPropertyBlockOrNull();
    item.m_sortingOrder = m_sortingOrder;
    // Depth is taken at the object's position, which is the sprite's pivot, not the centre of the
    // quad.
    item.m_depth = io_list.DepthOf(GetTransform().GetPosition());
}

} // namespace engine
