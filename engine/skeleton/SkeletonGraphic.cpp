/*
 * Shows an animated skeleton as a canvas graphic. The animate stage steps the instance and marks
 * the vertices dirty; PopulateMesh then rebuilds the draw data from the current pose and copies
 * the batches of page 0 into the UI mesh. GetMainTexture supplies that same page, so the two must
 * agree on which page is drawn.
 */
#include "engine/skeleton/SkeletonGraphic.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/skeleton/SkeletonDataAsset.h"
#include "engine/skeleton/SkeletonInstance.h"
#include "engine/ui/UIMesh.h"

namespace engine {

void SkeletonGraphic::DescribeFields(FieldList<SkeletonGraphic>& out_fields) {
    out_fields.Inherit<Graphic>()
        .Add("m_skeletonDataAsset", &SkeletonGraphic::m_skeletonDataAsset)
        .Add("m_initialSkin", &SkeletonGraphic::m_initialSkin)
        .Add("m_animationName", &SkeletonGraphic::m_animationName)
        .Add("m_loop", &SkeletonGraphic::m_loop)
        .Add("m_timeScale", &SkeletonGraphic::m_timeScale)
        .Add("m_freeze", &SkeletonGraphic::m_freeze)
        .Add("m_unitSize", &SkeletonGraphic::m_unitSize);
}

SkeletonGraphic::SkeletonGraphic() = default;
SkeletonGraphic::~SkeletonGraphic() = default;

// Keeps an existing instance unless told to overwrite. Overwriting discards the old one even when
// the new one cannot be created, so pointers from GetSkeleton and GetAnimationState must be
// fetched again afterwards.
bool SkeletonGraphic::Initialize(bool in_overwrite) {
    if (m_instance != nullptr && !in_overwrite) return true;
    m_instance = SkeletonInstance::Create(m_skeletonDataAsset, m_initialSkin, m_animationName, m_loop,
                                          "SkeletonGraphic::Initialize", GetObject().GetName());
    SetVerticesDirty();
    return m_instance != nullptr;
}

Skeleton* SkeletonGraphic::GetSkeleton() { return m_instance != nullptr ? &m_instance->GetSkeleton() : nullptr; }
AnimationState* SkeletonGraphic::GetAnimationState() {
    return m_instance != nullptr ? &m_instance->GetAnimationState() : nullptr;
}

void SkeletonGraphic::OnCreate() {
    // Registered once for the component's life and removed only when it is destroyed (after
    // the frame), never while the animate stage runs; a disabled component skips its turn.
    m_stageHandler = GetWorld().AddStageHandler(World::Stage::ANIMATE, [this] {
        if (IsActiveAndEnabled()) Animate();
    });
    // Without data nothing is built yet; Animate does it once an asset has been assigned.
    if (m_skeletonDataAsset != nullptr) Initialize(false);
}

void SkeletonGraphic::OnDestroyed() {
    // Zero stands for no registered handler.
    if (m_stageHandler != 0) GetWorld().RemoveStageHandler(m_stageHandler);
    m_stageHandler = 0;
}

// Creation comes before the freeze check, so a frozen skeleton given its data late is still built
// and shows its starting pose. A failed creation is tried again on the next turn.
void SkeletonGraphic::Animate() {
    if (m_instance == nullptr) {
        if (m_skeletonDataAsset == nullptr || !Initialize(false)) return;
    }
    // Returns before the vertices are marked dirty, so a held pose causes no mesh rebuild from
    // here.
    if (m_freeze) return;
    m_instance->Step(GetWorld().GetClock().GetDeltaTime() * m_timeScale);
    SetVerticesDirty();  // the pose moved where the canvas's own checks cannot see it
}

// Also measures the box around the vertices, in canvas units after scaling by m_unitSize.
void SkeletonGraphic::RebuildDrawData() {
    if (m_instance == nullptr) return;
    BuildSkeletonDrawData(m_instance->GetSkeleton(), GetDrawColor(), m_unitSize, m_drawData);
    if (m_drawData.m_positions.empty()) {
        m_meshMin = m_meshMax = glm::vec2(0.0f);
        return;
    }
    // Seeded from a real vertex, not from zero, which would pull the origin into the box: x from 3
    // to 7 must not become 0 to 7.
    m_meshMin = m_meshMax = glm::vec2(m_drawData.m_positions.front());
    for (const glm::vec3& position : m_drawData.m_positions) {
        m_meshMin = glm::min(m_meshMin, glm::vec2(position));
        m_meshMax = glm::max(m_meshMax, glm::vec2(position));
    }
}

void SkeletonGraphic::PopulateMesh(UIMesh& out_mesh) {
    RebuildDrawData();
    for (const SkeletonDrawBatch& batch : m_drawData.m_batches) {
        if (batch.m_page != 0) {
            // The flag limits the warning to one per component, since this runs on every rebuild.
            if (!m_warnedPages) {
                Log::Warning("SkeletonGraphic::PopulateMesh",
                             "'{}' has slots on atlas page {}; a UI skeleton draws its first page only", GetObject().GetName(),
                             batch.m_page);
                m_warnedPages = true;
            }
            continue;
        }
        // Each batch's vertices are the ones its indices use; copy them with fresh indices.
        const auto base = static_cast<uint32_t>(out_mesh.m_vertices.size());
        // The attachments of a batch were appended one after another, so the span from lowest to
        // highest index belongs to this batch alone. With no indices, first stays above last and
        // nothing is copied.
        uint32_t first = UINT32_MAX, last = 0;
        for (uint32_t i = 0; i < batch.m_indexCount; ++i) {
            first = std::min(first, m_drawData.m_indices[batch.m_indexStart + i]);
            last = std::max(last, m_drawData.m_indices[batch.m_indexStart + i]);
        }
        for (uint32_t v = first; v <= last; ++v) {
            out_mesh.AddVertex(glm::vec2(m_drawData.m_positions[v]), m_drawData.m_uvs[v], m_drawData.m_colours[v]);
        }
        for (uint32_t i = 0; i < batch.m_indexCount; ++i) {
            // Moves indices from the shared arrays to the copied block: with 10 vertices already
            // in the mesh and a batch spanning 4 to 7, index 6 becomes 10 + 6 - 4 = 12.
            out_mesh.m_indices.push_back(base + m_drawData.m_indices[batch.m_indexStart + i] - first);
        }
    }
}

// Null without an asset, an atlas or pages, and also when the first page's image is missing. The
// atlas keeps ownership of the texture.
Texture* SkeletonGraphic::GetMainTexture() const {
    if (m_skeletonDataAsset == nullptr || m_skeletonDataAsset->m_atlas == nullptr ||
        m_skeletonDataAsset->m_atlas->GetPageCount() == 0) {
        return nullptr;
    }
    return m_skeletonDataAsset->m_atlas->GetPageTexture(0).get();
}

} // namespace engine
