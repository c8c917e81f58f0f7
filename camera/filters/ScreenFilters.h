#pragma once
// Filters that decorate the view and ignore the face: the group frame (two characters at the
// bottom corners) and the magazine cover over the whole view. Their objects show only while
// active. Main thread.

#include "camera/filters/IFilter.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldsFwd.h"

namespace engine {
class SceneObject;
class SpriteRenderer;
}

namespace game {

class FilterGroup final : public IFilter {
public:
    // Serialised.
    float m_referenceWidth = 1.0f;  // world width of the sprites at scale 1
    engine::Ref<engine::SceneObject> m_ravinia;
    engine::Ref<engine::SceneObject> m_seamora;

    static void DescribeFields(engine::FieldList<FilterGroup>& out_fields);
    void Initialize() override { Deactivate(); }
    void Activate() override;
    void Deactivate() override;
    void Render(const FaceMesh& in_faceMesh, const glm::mat4& in_matrix) override;
};

class FilterMagazine final : public IFilter {
public:
    engine::Ref<engine::SpriteRenderer> m_magazine;  // serialised: the cover

    static void DescribeFields(engine::FieldList<FilterMagazine>& out_fields);
    void Initialize() override { Deactivate(); }
    void Activate() override;
    void Deactivate() override;
    void Render(const FaceMesh& in_faceMesh, const glm::mat4& in_matrix) override;
};

} // namespace game
