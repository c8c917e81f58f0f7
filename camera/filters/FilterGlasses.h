#pragma once
// Glasses that follow the face: the filter's own transform turns with the head and scales with
// the face, the glasses sit at their landmark, and the logos on the arms fade in and out as the
// head turns (a curve over the turn). Main thread.

#include "camera/filters/IFilter.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldsFwd.h"

#include <glm/vec2.hpp>

#include <vector>

namespace engine {
class SpriteRenderer;
}

namespace game {

class FilterAttachment;

class FilterGlasses final : public IFilter {
public:
    // Serialised.
    engine::Ref<FilterAttachment> m_glasses;
    std::vector<engine::Ref<engine::SpriteRenderer>> m_logos;
    std::vector<glm::vec2> m_alphaAngleCurve;  // (turn, alpha) keys; a straight face reads the middle
    float m_faceWidthReference = 11.3f;
    float m_faceHeightReference = 13.0f;

    static void DescribeFields(engine::FieldList<FilterGlasses>& out_fields);
    void Initialize() override { Deactivate(); }
    void Activate() override;
    void Deactivate() override;
    void Render(const FaceMesh& in_faceMesh, const glm::mat4& in_matrix) override;
};

} // namespace game
