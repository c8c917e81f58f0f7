/*
 * Fits sprites to the main camera's view. Both filters read the view through ViewSize again in
 * every Render, so a changed camera size or aspect takes effect on the next rendered frame.
 * Activate and Deactivate only show and hide the object.
 */
#include "camera/filters/ScreenFilters.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/serial/Fields.h"

#include <algorithm>

namespace game {

namespace {

// Half the view's height and its aspect, from the main camera (5 and 4:3 without one).
void ViewSize(float& out_size, float& out_aspect) {
    const engine::Camera* camera = engine::Camera::GetMain();
    out_size = camera != nullptr ? camera->m_orthographicSize : 5.0f;
    out_aspect = camera != nullptr ? camera->GetEffectiveAspect() : 4.0f / 3.0f;
}

} // namespace

void FilterGroup::DescribeFields(engine::FieldList<FilterGroup>& out_fields) {
    out_fields.Add("m_analyticsTypeName", &FilterGroup::m_analyticsTypeName)
        .Add("m_referenceWidth", &FilterGroup::m_referenceWidth)
        .Add("m_ravinia", &FilterGroup::m_ravinia)
        .Add("m_seamora", &FilterGroup::m_seamora);
}

void FilterGroup::Activate() { GetObject().SetActive(true); }
void FilterGroup::Deactivate() { GetObject().SetActive(false); }

void FilterGroup::Render(const FaceMesh&, const glm::mat4&) {
    float size = 0.0f, aspect = 0.0f;
    ViewSize(size, aspect);
    // At least 7.68 units out, so that narrow views keep the two apart.
    const float x = std::max(7.68f, size * aspect);
    // Makes a sprite of the reference width span the whole view, so m_referenceWidth must not be
    // zero. With size 5, aspect 4:3 and a reference width of 4, the scale is 6.67 / 2 = 3.33 and
    // the sprite 13.3 wide. The 7.68 minimum applies to the position only, so sprites still shrink
    // in narrow views.
    const float scale = size * aspect / (m_referenceWidth * 0.5f);
    if (engine::SceneObject* ravinia = m_ravinia.Get()) {
        // The bottom edge is at -size only for a view centred on the origin; the camera's position
        // is not read.
        ravinia->GetTransform().SetPosition({x, -size, 0.0f});
        ravinia->GetTransform().SetLocalScale({scale, scale, 1.0f});
    }
    if (engine::SceneObject* seamora = m_seamora.Get()) {
        seamora->GetTransform().SetPosition({-x, -size, 0.0f});
        seamora->GetTransform().SetLocalScale({scale, scale, 1.0f});
    }
}

void FilterMagazine::DescribeFields(engine::FieldList<FilterMagazine>& out_fields) {
    out_fields.Add("m_analyticsTypeName", &FilterMagazine::m_analyticsTypeName).Add("m_magazine", &FilterMagazine::m_magazine);
}

void FilterMagazine::Activate() { GetObject().SetActive(true); }
void FilterMagazine::Deactivate() { GetObject().SetActive(false); }

void FilterMagazine::Render(const FaceMesh&, const glm::mat4&) {
    engine::SpriteRenderer* cover = m_magazine.Get();
    if (cover == nullptr || cover->GetSprite() == nullptr) return;
    const glm::vec2 coverSize = cover->GetSprite()->GetWorldSize();
    // Both sizes are divisors below; an empty sprite keeps its previous scale.
    if (coverSize.x <= 0.0f || coverSize.y <= 0.0f) return;
    float size = 0.0f, aspect = 0.0f;
    ViewSize(size, aspect);
    // The whole view with 2 % to spare.
    const float scale = std::max(2.0f * size * aspect / coverSize.x, 2.0f * size / coverSize.y) * 1.02f;
    // The larger ratio covers both axes without distortion, and the other axis overflows. A 4 by 5
    // cover in a 13.33 by 10 view has ratios 3.33 and 2, so the scale is 3.33 * 1.02 = 3.4. It is
    // set as a local scale, so a scaled parent would alter the fit.
    cover->GetTransform().SetLocalScale({scale, scale, 1.0f});
}

} // namespace game
