/*
 * Builds item pictures on request: each successful call creates a new object in the component's
 * own world and returns its rectangle. The container is only read for its size and gets no child
 * here. The sprite takes that size directly, while the skeletal figure keeps the size of its mesh
 * and is scaled to fit.
 */
#include "progress/badges/GraphicProviders.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/serial/Fields.h"
#include "engine/skeleton/SkeletonDataAsset.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/data/UISpriteSetter.h"

#include <algorithm>

namespace game {

void ImageGraphicProvider::DescribeFields(engine::FieldList<ImageGraphicProvider>& out_fields) {
    out_fields.Add("m_atlas", &ImageGraphicProvider::m_atlas).Add("m_key", &ImageGraphicProvider::m_key);
}

engine::RectTransform* ImageGraphicProvider::CreateGraphic(engine::RectTransform& in_container) {
    engine::SceneObject& object = GetObject().GetWorld().CreateObject(k_objectName, nullptr, true);
    auto* image = object.AddComponent<engine::Image>();
    image->m_preserveAspect = true;
    auto* setter = object.AddComponent<UISpriteSetter>();
    // Atlas and key are written before the refresh so that it works with this item's values.
    setter->m_atlas = m_atlas;
    setter->m_key = m_key;
    setter->Refresh();
    auto& rect = dynamic_cast<engine::RectTransform&>(object.GetTransform());
    rect.SetSizeDelta(in_container.GetRect().m_size);
    return &rect;
}

void RigGraphicProvider::DescribeFields(engine::FieldList<RigGraphicProvider>& out_fields) {
    out_fields.Add("m_skeletonDataAsset", &RigGraphicProvider::m_skeletonDataAsset).Add("m_skinName", &RigGraphicProvider::m_skinName);
}

engine::RectTransform* RigGraphicProvider::CreateGraphic(engine::RectTransform& in_container) {
    if (m_skeletonDataAsset == nullptr) {
        engine::Log::Warning("RigGraphicProvider::CreateGraphic", "'{}' has no skeleton data; no figure is drawn", GetObject().GetName());
        return nullptr;
    }
    engine::SceneObject& object = GetObject().GetWorld().CreateObject(k_objectName, nullptr, true);
    auto* graphic = object.AddComponent<engine::SkeletonGraphic>();
    // Order matters: the asset and skin are set before the graphic is initialised, and the draw
    // data is built before the mesh bounds are read below.
    graphic->m_skeletonDataAsset = m_skeletonDataAsset;
    graphic->m_initialSkin = m_skinName;
    graphic->Initialize(true);
    graphic->RebuildDrawData();
    // The bounds are in UI units already (the graphic's units per skeleton unit applied).
    const glm::vec2 size = graphic->GetMeshMax() - graphic->GetMeshMin();
    auto& rect = dynamic_cast<engine::RectTransform&>(object.GetTransform());
    rect.SetSizeDelta(size);
    const glm::vec2 container = in_container.GetRect().m_size;
    // The smaller ratio makes both sides fit and keeps the proportions. A 200 by 400 mesh in a 100
    // by 100 container has ratios 0.5 and 0.25; it takes 0.25 and appears as 50 by 100. A mesh
    // with no width or height keeps scale 1, which avoids dividing by zero.
    const float scale = size.x > 0.0f && size.y > 0.0f ? std::min(container.x / size.x, container.y / size.y) : 1.0f;
    rect.SetLocalScale(glm::vec3(scale, scale, 1.0f));
    return &rect;
}

} // namespace game
