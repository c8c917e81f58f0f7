#pragma once
// The component on a head's stubble object: turns a touch point into stubble texture
// coordinates and forwards painting to the head's HairStubbleTexture (which the head owns and
// outlives this binding). Main thread only.

#include "engine/core/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <span>

namespace game {

class HairStubbleTexture;

class HairStubble final : public engine::Component {
public:
    // Binds the texture; in_dataScale is the skeleton's units per texture pixel.
    void Initialize(HairStubbleTexture* in_texture, float in_dataScale);
    // The point as (0..1, 0..1) of the stubble rectangle; false outside it (edges inside).
    bool CalculateInput(glm::vec2 in_point, glm::vec2& out_uv) const;
    void Color(std::span<const glm::vec4> in_palette, glm::vec2 in_uv);
    void Alpha(float in_alpha, glm::vec2 in_uv);
    glm::vec4 GetAverageColorAtPosition(glm::vec2 in_uv);
    bool SaveTexture();

private:
    HairStubbleTexture* m_texture = nullptr;
    float m_width = 0.0f;
    float m_height = 0.0f;
    float m_halfWidth = 0.0f;
    float m_halfHeight = 0.0f;
};

} // namespace game
