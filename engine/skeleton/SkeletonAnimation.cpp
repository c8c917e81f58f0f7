/*
 * Runs a skeleton instance as a renderer in the world. The animate stage advances the instance,
 * creating it first if needed; drawing later turns its pose into a mesh, at most once per frame,
 * and emits one draw item per batch. The mesh and the draw data are filled together, and the index
 * of a batch is also its submesh index. Materials are chosen when items are collected, so
 * overrides need no mesh rebuild.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/skeleton/SkeletonDataAsset.h"
#include "engine/skeleton/SkeletonInstance.h"

namespace engine {

void SkeletonAnimation::DescribeFields(FieldList<SkeletonAnimation>& out_fields) {
    out_fields.Inherit<Renderer>()
        .Add("m_skeletonDataAsset", &SkeletonAnimation::m_skeletonDataAsset)
        .Add("m_initialSkin", &SkeletonAnimation::m_initialSkin)
        .Add("m_animationName", &SkeletonAnimation::m_animationName)
        .Add("m_loop", &SkeletonAnimation::m_loop)
        .Add("m_timeScale", &SkeletonAnimation::m_timeScale)
        .Add("m_freeze", &SkeletonAnimation::m_freeze)
        .Add("m_color", &SkeletonAnimation::m_color);
}

SkeletonAnimation::SkeletonAnimation() = default;
SkeletonAnimation::~SkeletonAnimation() = default;

// With in_overwrite the existing instance is replaced, so skeleton, state and listener pointers
// fetched earlier must be fetched again. If creation fails the component is left with no instance,
// even if it had one before.
bool SkeletonAnimation::Initialize(bool in_overwrite) {
    if (m_instance != nullptr && !in_overwrite) return true;
    m_instance = SkeletonInstance::Create(m_skeletonDataAsset, m_initialSkin, m_animationName, m_loop,
                                          "SkeletonAnimation::Initialize", GetObject().GetName());
    if (m_instance == nullptr) return false;
    // The mesh outlives instance replacement; only its contents are rebuilt.
    if (m_mesh == nullptr) {
        m_mesh = std::make_shared<Mesh>();
        m_mesh->SetName(GetObject().GetName());
        m_mesh->MarkDynamic();
    }
    // No frame counts as built, so a mesh already made this frame is rebuilt from the new
    // instance.
    m_builtFrame = -1;
    return true;
}

Skeleton* SkeletonAnimation::GetSkeleton() { return m_instance != nullptr ? &m_instance->GetSkeleton() : nullptr; }
AnimationState* SkeletonAnimation::GetAnimationState() {
    return m_instance != nullptr ? &m_instance->GetAnimationState() : nullptr;
}
SkeletonListeners* SkeletonAnimation::GetUpdateWorld() { return m_instance != nullptr ? &m_instance->m_updateWorld : nullptr; }
SkeletonListeners* SkeletonAnimation::GetUpdateComplete() {
    return m_instance != nullptr ? &m_instance->m_updateComplete : nullptr;
}

// The atlas's own page materials, without overrides; these are the keys SetMaterialOverride
// expects.
std::span<const std::shared_ptr<Material>> SkeletonAnimation::GetSharedMaterials() const {
    if (m_skeletonDataAsset == nullptr || m_skeletonDataAsset->m_atlas == nullptr) return {};
    return m_skeletonDataAsset->m_atlas->GetPageMaterials();
}

void SkeletonAnimation::SetMaterialOverride(const std::shared_ptr<Material>& in_original,
                                            std::shared_ptr<Material> in_replacement) {
    // A null replacement removes the override, which brings the atlas material back at the next
    // Collect.
    if (in_original == nullptr) return;
    if (in_replacement == nullptr) {
        m_overrides.erase(in_original);
        return;
    }
    m_overrides[in_original] = std::move(in_replacement);
}

// Overrides are matched by material identity, so pages sharing one material share its override.
// The returned pointer does not own the material.
const Material* SkeletonAnimation::PageMaterial(int in_page) const {
    const std::shared_ptr<Material>& page = m_skeletonDataAsset->m_atlas->GetPageMaterial(in_page);
    auto found = m_overrides.find(page);
    return found != m_overrides.end() ? found->second.get() : page.get();
}

void SkeletonAnimation::OnCreate() {
    // Registered once for the component's life and removed only when it is destroyed (after
    // the frame), never while the animate stage runs; a disabled component skips its turn.
    m_stageHandler = GetWorld().AddStageHandler(World::Stage::ANIMATE, [this] {
        if (IsActiveAndEnabled()) Animate();
    });
    // With no asset yet, or if this fails, Animate tries again on each frame the component is
    // active and enabled.
    if (m_skeletonDataAsset != nullptr) Initialize(false);
}

void SkeletonAnimation::OnDestroyed() {
    // Zero means no handler is registered, so clearing the id makes a second call do nothing.
    if (m_stageHandler != 0) GetWorld().RemoveStageHandler(m_stageHandler);
    m_stageHandler = 0;
}

void SkeletonAnimation::Animate() {
    if (m_instance == nullptr) {
        if (m_skeletonDataAsset == nullptr || !Initialize(false)) return;
    }
    // Tested after initialisation, so a frozen component still gets its skeleton and can be drawn,
    // but its time stands still.
    if (m_freeze) return;
    // The component's time scale is applied to the frame's delta: 0.02 s at a scale of 0.5 steps
    // the instance by 0.01 s.
    m_instance->Step(GetWorld().GetClock().GetDeltaTime() * m_timeScale);
}

// Needs an instance; GetMesh checks for one first.
void SkeletonAnimation::RebuildMesh() {
    const int64_t frame = GetWorld().GetClock().GetFrameCount();
    // Several cameras or GetMesh callers in one frame share a single build. A pose or colour
    // changed after the first build shows up in the next frame's.
    if (m_builtFrame == frame) return;
    m_builtFrame = frame;
    BuildSkeletonDrawData(m_instance->GetSkeleton(), m_color, 1.0f, m_drawData);
    m_mesh->SetVertices(m_drawData.m_positions);
    m_mesh->SetUVs(0, m_drawData.m_uvs);
    m_mesh->SetColors(m_drawData.m_colours);
    m_mesh->SetSubMeshCount(static_cast<int>(m_drawData.m_batches.size()));
    for (std::size_t i = 0; i < m_drawData.m_batches.size(); ++i) {
        const SkeletonDrawBatch& batch = m_drawData.m_batches[i];
        // Each batch is a range of the shared index list: one starting at 6 with 12 indices takes
        // entries 6 to 17.
        m_mesh->SetTriangles(std::span<const uint32_t>(m_drawData.m_indices).subspan(batch.m_indexStart, batch.m_indexCount),
                             static_cast<int>(i));
    }
}

Mesh* SkeletonAnimation::GetMesh() {
    if (m_instance == nullptr) return nullptr;
    RebuildMesh();
    return m_mesh.get();
}

void SkeletonAnimation::Collect(DrawList& io_list, const Camera& /*in_camera*/) {
    // GetMesh also refreshes m_drawData, so it must run before the batches are read below.
    Mesh* mesh = GetMesh();
    if (mesh == nullptr || mesh->GetVertexCount() == 0) return;
    const glm::mat4& model = GetTransform().GetLocalToWorldMatrix();
    // Depth comes from the object's position, not from each batch, so all batches of one skeleton
    // carry the same depth and sorting order.
    const float depth = io_list.DepthOf(GetTransform().GetPosition());
    for (std::size_t i = 0; i < m_drawData.m_batches.size(); ++i) {
        DrawItem& item = io_list.AddMesh(*mesh, static_cast<int>(i), model);
        item.m_material = PageMaterial(m_drawData.m_batches[i].m_page);
        item.m_block = GetPropertyBlockOrNull();
        item.m_sortingOrder = m_sortingOrder;
        item.m_depth = depth;
    }
}

} // namespace engine
