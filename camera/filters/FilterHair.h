#pragma once
// The hair filters: the hair the player made, on the active customer (a negative archive index)
// or on an archived customer, worn on the face with the eye sprites, softened skin and larger
// eyes; and FaceHair, a row of hair roots laid over the forehead along a curve between the jaw
// ends. Scene components; main thread only.

#include "camera/filters/FilterHairController.h"
#include "camera/filters/FilterShaderController.h"
#include "camera/filters/IFilter.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldsFwd.h"

#include <glm/vec3.hpp>

#include <memory>
#include <span>
#include <vector>

namespace game {

class FilterAttachment;
class HairHead;
class HairRoot;

class FilterHair : public IFilter {
public:
    // Serialised.
    int m_archiveIndex = -1;
    engine::Ref<HairHead> m_hairHead;
    engine::Ref<FilterAttachment> m_hairAttachment;
    float m_faceWidthReference = 11.3f;
    float m_faceHeightReference = 13.0f;
    engine::Ref<FilterAttachment> m_eyeLeft;
    engine::Ref<FilterAttachment> m_eyeRight;

    FilterHair();
    ~FilterHair() override;

    static void DescribeFields(engine::FieldList<FilterHair>& out_fields);

    void Initialize() override;
    void Activate() override;
    void Deactivate() override;
    void Render(const FaceMesh& in_faceMesh, const glm::mat4& in_matrix) override;
    void Kill() override;

    const FilterHairController* GetHairController() const { return m_hairController.get(); }

private:
    std::unique_ptr<FilterHairController> m_hairController;
    std::unique_ptr<FilterShaderController> m_shaderController;
};

class FaceHair : public engine::Component {
public:
    // Serialised.
    float m_faceSizeGuess = 0.8f;
    float m_faceHeightReference = 8.0f;
    float m_faceWidthReference = 6.0f;
    glm::vec3 m_offset{0.0f, 0.25f, 0.0f};
    std::vector<engine::Ref<HairRoot>> m_roots;

    static void DescribeFields(engine::FieldList<FaceHair>& out_fields);

    void OnCreate() override;
    void Show();
    void Hide();
    // in_vertices: the face mesh's vertices; in_matrix maps them onto the camera image.
    void UpdateHair(std::span<const glm::vec3> in_vertices, const glm::mat4& in_matrix);
};

} // namespace game
