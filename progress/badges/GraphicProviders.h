#pragma once
// Item pictures built on demand inside a rectangle (the purchase dialog, the reward screens):
// a plain sprite from an atlas, or a skeletal figure fitted to the rectangle keeping its
// proportions. Components placed beside the item's button; what they build belongs to the caller.
// Main thread only.

#include "progress/locks/IUIGraphicProvider.h"

#include "engine/core/Component.h"
#include "engine/serial/FieldsFwd.h"

#include <memory>
#include <string>

namespace engine {
struct SkeletonDataAsset;
}

namespace game {

class ImageGraphicProvider final : public engine::Component, public IUIGraphicProvider {
public:
    static constexpr const char* k_objectName = "ImageGraphic";
    std::string m_atlas;  // serialised
    std::string m_key;    // serialised

    static void DescribeFields(engine::FieldList<ImageGraphicProvider>& out_fields);
    // The sprite, aspect kept, sized to the container.
    engine::RectTransform* CreateGraphic(engine::RectTransform& in_container) override;
};

class RigGraphicProvider final : public engine::Component, public IUIGraphicProvider {
public:
    static constexpr const char* k_objectName = "RigGraphic";
    std::shared_ptr<engine::SkeletonDataAsset> m_skeletonDataAsset;  // serialised: resource path
    std::string m_skinName;                                           // serialised

    static void DescribeFields(engine::FieldList<RigGraphicProvider>& out_fields);
    // The figure in its skin, sized to its mesh and scaled to fit the container; null without
    // skeleton data.
    engine::RectTransform* CreateGraphic(engine::RectTransform& in_container) override;
};

} // namespace game
