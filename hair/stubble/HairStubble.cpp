/*
 * Finds where a touch point falls on the stubble rectangle and passes painting, sampling and
 * saving on to the bound texture. Initialize must come first: until a texture is bound the size
 * stays zero, CalculateInput refuses each point and the other calls do nothing or answer zero or
 * false.
 */
#include "hair/stubble/HairStubble.h"

#include "hair/stubble/HairStubbleTexture.h"

#include "engine/core/Transform.h"

namespace game {

void HairStubble::Initialize(HairStubbleTexture* in_texture, float in_dataScale) {
    m_texture = in_texture;
    m_width = in_texture != nullptr ? in_dataScale * static_cast<float>(in_texture->GetWidth()) : 0.0f;
    m_height = in_texture != nullptr ? in_dataScale * static_cast<float>(in_texture->GetHeight()) : 0.0f;
    m_halfWidth = m_width * 0.5f;
    m_halfHeight = m_height * 0.5f;
}

bool HairStubble::CalculateInput(glm::vec2 in_point, glm::vec2& out_uv) const {
    out_uv = glm::vec2(0.0f);
    if (m_width <= 0.0f || m_height <= 0.0f) return false;
    // The rectangle is centred on the object's own origin, hence the half sizes here and the 0.5
    // added below: with a width of 2.0, local x 0.5 gives 0.75.
    const glm::vec3 local = GetTransform().InverseTransformPoint({in_point, 0.0f});
    if (local.x < -m_halfWidth || local.x > m_halfWidth || local.y < -m_halfHeight || local.y > m_halfHeight) return false;
    out_uv = {local.x / m_width + 0.5f, local.y / m_height + 0.5f};
    return true;
}

void HairStubble::Color(std::span<const glm::vec4> in_palette, glm::vec2 in_uv) {
    if (m_texture != nullptr) m_texture->Colour(in_palette, in_uv);
}

void HairStubble::Alpha(float in_alpha, glm::vec2 in_uv) {
    if (m_texture != nullptr) m_texture->Alpha(in_alpha, in_uv);
}

glm::vec4 HairStubble::GetAverageColorAtPosition(glm::vec2 in_uv) {
    return m_texture != nullptr ? m_texture->GetAverageColour(in_uv) : glm::vec4(0.0f);
}

bool HairStubble::SaveTexture() { return m_texture != nullptr && m_texture->Save(); }

} // namespace game
