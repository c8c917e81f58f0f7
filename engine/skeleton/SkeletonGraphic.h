#pragma once
// A skeleton on the UI canvas: the same data and animation state as SkeletonAnimation, played
// at the animate stage, drawn by the canvas in its RectTransform with the skeleton's origin at
// the rect's pivot and m_unitSize UI units per skeleton unit. It takes pointer hits over its
// rect like an image. The canvas draws a graphic with one texture, so a UI skeleton shows the
// slots on its first atlas page (logged once when others are skipped). A scene component on a
// RectTransform object. Main thread.

#include "engine/skeleton/SkeletonDrawData.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <string>

namespace engine {

class AnimationState;
class Skeleton;
class SkeletonInstance;
struct SkeletonDataAsset;

class SkeletonGraphic final : public Graphic {
public:
    static constexpr float k_defaultUnitSize = 100.0f;

    std::shared_ptr<SkeletonDataAsset> m_skeletonDataAsset;  // serialised: resource path
    std::string m_initialSkin;
    std::string m_animationName;
    bool m_loop = true;
    float m_timeScale = 1.0f;
    bool m_freeze = false;
    float m_unitSize = k_defaultUnitSize;

    static void DescribeFields(FieldList<SkeletonGraphic>& out_fields);
    SkeletonGraphic();
    ~SkeletonGraphic() override;

    // As SkeletonAnimation::Initialize.
    bool Initialize(bool in_overwrite);
    Skeleton* GetSkeleton();
    AnimationState* GetAnimationState();
    // Bounds (min, max) of the whole figure as last built (every page), in UI units; zero before.
    glm::vec2 GetMeshMin() const { return m_meshMin; }
    glm::vec2 GetMeshMax() const { return m_meshMax; }
    // Builds the mesh data now (as the canvas does each frame).
    void RebuildDrawData();

    void PopulateMesh(UIMesh& out_mesh) override;
    Texture* GetMainTexture() const override;

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    void Animate();

    std::unique_ptr<SkeletonInstance> m_instance;
    SkeletonDrawData m_drawData;
    glm::vec2 m_meshMin{0.0f};
    glm::vec2 m_meshMax{0.0f};
    int m_stageHandler = 0;
    bool m_warnedPages = false;
};

} // namespace engine
