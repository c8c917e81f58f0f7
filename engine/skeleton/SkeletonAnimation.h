#pragma once
// A skeleton in the world: plays its animation state by GAME time x its time scale at the
// frame's animate stage (unless frozen), and draws one mesh per frame, built from the slots in
// draw order, with one sub-mesh per run of an atlas page and that page's material, or the
// material that the override map puts in its place (texture sets swap in their own pages this
// way). A scene component; the skeleton's units are world units. Main thread.

#include "engine/render/Renderer.h"
#include "engine/skeleton/SkeletonDrawData.h"

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <span>
#include <string>

namespace engine {

class AnimationState;
class Material;
class Mesh;
class Skeleton;
class SkeletonInstance;
class SkeletonListeners;
struct SkeletonDataAsset;

class SkeletonAnimation final : public Renderer {
public:
    std::shared_ptr<SkeletonDataAsset> m_skeletonDataAsset;  // serialised: resource path
    std::string m_initialSkin;
    std::string m_animationName;                             // played looping on track 0 at start when set
    bool m_loop = true;
    float m_timeScale = 1.0f;
    bool m_freeze = false;                                   // no update: the pose holds
    glm::vec4 m_color{1.0f};

    static void DescribeFields(FieldList<SkeletonAnimation>& out_fields);
    SkeletonAnimation();
    ~SkeletonAnimation() override;

    // Builds the skeleton from m_skeletonDataAsset; with in_overwrite also when one exists.
    // False (logged) without data.
    bool Initialize(bool in_overwrite);
    bool IsValid() const { return m_instance != nullptr; }
    // Null until initialised with data.
    Skeleton* GetSkeleton();
    AnimationState* GetAnimationState();
    // Called after the world transforms (bone locals may change; world is computed again), and
    // after the frame's pose is complete. Null until initialised.
    SkeletonListeners* GetUpdateWorld();
    SkeletonListeners* GetUpdateComplete();

    // The page materials the mesh uses, in page order (before overrides).
    std::span<const std::shared_ptr<Material>> GetSharedMaterials() const;
    // Draws with in_replacement wherever in_original would be used (replacing an earlier entry).
    void SetMaterialOverride(const std::shared_ptr<Material>& in_original, std::shared_ptr<Material> in_replacement);
    void ClearMaterialOverrides() { m_overrides.clear(); }
    const std::map<std::shared_ptr<Material>, std::shared_ptr<Material>>& GetMaterialOverrides() const { return m_overrides; }

    // This frame's mesh (rebuilt at most once a frame); null until initialised.
    Mesh* GetMesh();
    void Collect(DrawList& io_list, const Camera& in_camera) override;

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    void Animate();
    void RebuildMesh();
    const Material* PageMaterial(int in_page) const;

    std::unique_ptr<SkeletonInstance> m_instance;
    std::map<std::shared_ptr<Material>, std::shared_ptr<Material>> m_overrides;
    std::shared_ptr<Mesh> m_mesh;
    SkeletonDrawData m_drawData;
    int64_t m_builtFrame = -1;
    int m_stageHandler = 0;
};

} // namespace engine
