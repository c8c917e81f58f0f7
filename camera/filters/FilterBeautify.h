#pragma once
// A filter that only changes the camera image (soft skin, bigger eyes, a tint, as set in its
// template) and places its eye sprites. Main thread.

#include "camera/filters/FilterShaderController.h"
#include "camera/filters/IFilter.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldsFwd.h"

#include <glm/vec4.hpp>

#include <memory>

namespace game {

class FilterAttachment;

class FilterBeautify final : public IFilter {
public:
    // Serialised.
    float m_faceWidthReference = 11.3f;
    float m_faceHeightReference = 13.0f;
    engine::Ref<FilterAttachment> m_eyeLeft;
    engine::Ref<FilterAttachment> m_eyeRight;
    bool m_beautify = true;
    bool m_deform = false;
    bool m_tint = false;
    glm::vec4 m_tintColor{1.0f};

    static void DescribeFields(engine::FieldList<FilterBeautify>& out_fields);

    void Initialize() override;
    void Activate() override;
    void Deactivate() override;
    void Render(const FaceMesh& in_faceMesh, const glm::mat4& in_matrix) override;
    void Kill() override;

private:
    std::unique_ptr<FilterShaderController> m_shaderController;
};

} // namespace game
