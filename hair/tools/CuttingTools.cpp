/*
 * Shortens, removes and grows strands under the finger, scoring mostly by how much a strand's
 * length really changed. Each tool works through the frame's hits in UpdateInput, and the length
 * is read before and after the change because the strand may limit or refuse it. CutTool also owns
 * a trail object per stroke, kept under a container that lives from Activate to Deactivate.
 * ShaverTool and GrowTool look up the stubble on Activate and push its alpha in opposite
 * directions. GrowTool alone remembers roots between frames, so its strands can go on growing
 * after the hit that started them.
 */
#include "hair/tools/CuttingTools.h"

#include "hair/head/HairHead.h"
#include "hair/head/HairRoot.h"
#include "hair/salon/SalonParticleService.h"
#include "hair/tools/DesignTool.h"
#include "hair/stubble/HairStubble.h"

#include "framework/core/Time.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/TrailRenderer.h"

#include "framework/core/SceneObjectUtils.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

using Particle = SalonParticleService::ParticleType;

// Hair particles take the colour of the hair where it was cut.
void EmitHair(SalonParticleService* in_particles, const HairStrand& in_strand, float in_length, glm::vec2 in_point) {
    if (in_particles == nullptr) return;
    // The clamp matters because callers may emit after the cut: a hit at 7 on a strand now 6.9
    // long reads the colour at 6.9.
    in_particles->SetColor(Particle::HAIR, in_strand.GetAverageColorAtLength(std::clamp(in_length, 0.0f, in_strand.GetLength())));
    in_particles->Emit(Particle::HAIR, glm::vec3(in_point, 0.0f), 1);
}

void StopHair(SalonParticleService* in_particles) {
    if (in_particles != nullptr) in_particles->Stop(Particle::HAIR);
}

HairStubble* FindStubble() {
    engine::World* world = engine::World::Current();
    return world != nullptr ? world->FindComponent<HairStubble>() : nullptr;
}

} // namespace

// --- Scissors

void CutTool::Activate() {
    // Without a World there is no container, and BeginInput then makes no trail; cutting still
    // works.
    if (engine::World* world = engine::World::Current()) m_cutParticlesContainer = &world->CreateObject(k_containerName);
    HairTool::Activate();
}

void CutTool::BeginInput() {
    engine::SceneObject* container = m_cutParticlesContainer.Get();
    if (m_cuttingTrail.Get() == nullptr && container != nullptr) {
        if (engine::SceneObject* trail = SceneObjectUtils::InstantiateFromTemplatePath(k_trailTemplate, true)) {
            m_cuttingTrail = trail;
            m_sparkleParticles = trail->GetComponentInChildren<engine::ParticleSystem>(true);
            // Kept hidden until UpdateInput has put it at the finger, so it doesn't show at the
            // template's own position.
            trail->SetActive(false);
            trail->GetTransform().SetParent(&container->GetTransform(), true);
            const glm::vec4 colour = m_feathered ? k_blueColor : k_pinkColor;
            if (engine::TrailRenderer* renderer = trail->GetComponentInChildren<engine::TrailRenderer>(true)) {
                renderer->m_startColor = colour;
                // The same colour with zero alpha, so the trail fades to nothing along its length.
                renderer->m_endColor = glm::vec4(glm::vec3(colour), 0.0f);
            }
            if (engine::ParticleSystem* sparkles = m_sparkleParticles.Get()) sparkles->SetStartColor(colour);
        }
    }
    PlayAudio();
    HairTool::BeginInput();
}

void CutTool::EndInput() {
    // The trail stays in the container and fades out; the next stroke gets a new one.
    if (engine::SceneObject* trail = m_cuttingTrail.Get()) {
        if (engine::TrailRenderer* renderer = trail->GetComponentInChildren<engine::TrailRenderer>(true)) renderer->m_emitting = false;
    }
    if (engine::ParticleSystem* sparkles = m_sparkleParticles.Get()) sparkles->SetEmissionEnabled(false);
    // Cleared before the cleanup, so the trail just finished is judged like the older ones: it
    // goes now if its sparkles have no particles left, otherwise after a later stroke or on
    // Deactivate.
    m_cuttingTrail = nullptr;
    m_sparkleParticles = nullptr;
    CleanupOldParticles();
    EndAudio();
}

// Destroys the container's children that have no live particles, including those with no particle
// system at all. The current stroke's trail is spared.
void CutTool::CleanupOldParticles() {
    engine::SceneObject* container = m_cutParticlesContainer.Get();
    if (container == nullptr) return;
    const engine::Transform& parent = container->GetTransform();
    for (std::size_t i = 0; i < parent.GetChildCount(); ++i) {
        engine::SceneObject& child = parent.GetChild(i)->GetObject();
        if (&child == m_cuttingTrail.Get()) continue;
        const engine::ParticleSystem* sparkles = child.GetComponentInChildren<engine::ParticleSystem>(true);
        if (sparkles == nullptr || sparkles->GetParticleCount() == 0) child.GetWorld().Destroy(child);
    }
}

void CutTool::UpdateInput(glm::vec2 in_point, std::span<const HairToolHit> in_hits) {
    SalonParticleService* particles = ParticleService();
    for (const HairToolHit& hit : in_hits) {
        HairStrand* strand = hit.m_root->GetStrand();
        if (strand == nullptr) continue;
        // Must be read before Cut. A strand going from 10 to 6.5 scores 3.5.
        const float old = strand->GetLength();
        // When nothing was cut there is no score and no hair particle.
        if (!strand->Cut(hit.m_data.m_length, m_feathered)) continue;
        m_rewardSource = glm::vec3(in_point, 0.0f);
        AddScore(std::abs(old - strand->GetLength()));
        EmitHair(particles, *strand, hit.m_data.m_length, in_point);
    }
    if (in_hits.empty()) StopHair(particles);
    if (engine::SceneObject* trail = m_cuttingTrail.Get()) {
        // The order matters: the trail is moved first, then activated and cleared, so it doesn't
        // draw a streak from its old place to the finger.
        trail->GetTransform().SetPosition(glm::vec3(in_point, 0.0f));
        if (!trail->IsActiveSelf()) {
            trail->SetActive(true);
            if (engine::TrailRenderer* renderer = trail->GetComponentInChildren<engine::TrailRenderer>(true)) renderer->Clear();
            if (engine::ParticleSystem* sparkles = m_sparkleParticles.Get()) sparkles->Play();
        }
    }
}

// Also covers a tool put away in mid-stroke, when the trail is still live. Clearing the Refs lets
// the next Activate and BeginInput start from nothing.
void CutTool::Deactivate() {
    StopHair(ParticleService());
    if (engine::SceneObject* trail = m_cuttingTrail.Get()) trail->GetWorld().Destroy(*trail);
    if (engine::SceneObject* container = m_cutParticlesContainer.Get()) container->GetWorld().Destroy(*container);
    m_cuttingTrail = nullptr;
    m_sparkleParticles = nullptr;
    m_cutParticlesContainer = nullptr;
    HairTool::Deactivate();
}

// --- Clipper and razor

void ShaverTool::Activate() {
    m_hairStubble = FindStubble();
    HairTool::Activate();
}

void ShaverTool::Deactivate() {
    m_hairStubble = nullptr;
    HairTool::Deactivate();
}

void ShaverTool::BeginInput() {
    PlayAudio();
    HairTool::BeginInput();
}

void ShaverTool::EndInput() {
    StopHair(ParticleService());
    EndAudio();
}

// What happens to a root depends on where it is hit: near the root the whole strand goes, farther
// out it is only shortened, and a root with no strand can be made bald. The stubble is handled
// once per frame, apart from the hits.
void ShaverTool::UpdateInput(glm::vec2 in_point, std::span<const HairToolHit> in_hits) {
    SalonParticleService* particles = ParticleService();
    m_rewardSource = glm::vec3(in_point, 0.0f);
    for (const HairToolHit& hit : in_hits) {
        HairRoot& root = *hit.m_root;
        HairStrand* strand = root.GetStrand();
        if (strand != nullptr && hit.m_data.m_length < k_rootDistance) {
            // Comes before Shave, because the particle takes its colour from the strand.
            EmitHair(particles, *strand, hit.m_data.m_length, in_point);
            root.Shave(m_buzz);  // the strand is gone from here on
            AddScore(k_scorePerRoot);
        } else if (strand != nullptr) {
            const float old = strand->GetLength();
            if (strand->Cut(hit.m_data.m_length, false)) {
                EmitHair(particles, *strand, hit.m_data.m_length, in_point);
                AddScore(k_scorePerCutDistance * std::abs(old - strand->GetLength()));
            } else {
                StopHair(particles);
            }
        } else if (!m_buzz && root.GetState() != HairRoot::RootState::BALD) {
            // Reached only with m_buzz off; otherwise a root without a strand keeps its state.
            root.SetState(HairRoot::RootState::BALD);
        }
    }
    HairStubble* stubble = m_hairStubble.Get();
    glm::vec2 uv(0.0f);
    if (!m_buzz && stubble != nullptr && stubble->CalculateInput(in_point, uv)) {
        if (particles != nullptr) {
            // The colour is read before Alpha(-1.0f) changes the stubble at this spot.
            particles->SetColor(Particle::HAIR, stubble->GetAverageColorAtPosition(uv));
            particles->Emit(Particle::HAIR, glm::vec3(in_point, 0.0f), 1);
        }
        stubble->Alpha(-1.0f, uv);
        AddScore(k_scorePerShave);
    }
    if (in_hits.empty()) StopHair(particles);
}

// --- Growing

GrowTool::GrowTool(Tool in_toolType, int in_initTypeMask, int in_growTypeMask, float in_initialLength, float in_growthRate)
    : m_toolType(in_toolType),
      m_initTypeMask(in_initTypeMask),
      m_growTypeMask(in_growTypeMask),
      m_interactTypeMask(in_initTypeMask | in_growTypeMask),
      m_initialLength(in_initialLength),
      m_growthRate(in_growthRate) {
    // Room for 64 roots. More are allowed, but a push_back may then move the entries, so pointers
    // from FindEntry are used at once and not kept.
    m_growData.reserve(64);
}

void GrowTool::Activate() {
    m_hairStubble = FindStubble();
    HairTool::Activate();
}

void GrowTool::Deactivate() {
    m_hairStubble = nullptr;
    HairTool::Deactivate();
}

// Finds an entry by root alone, whatever strand the root has now. Callers check it before adding,
// which keeps each root to a single entry.
GrowTool::GrowData* GrowTool::FindEntry(const HairRoot& in_root) {
    for (GrowData& entry : m_growData) {
        if (entry.m_root.Get() == &in_root) return &entry;
    }
    return nullptr;
}

// For a root with no strand. The new one starts straight at the tool's initial length in the
// root's own colours, so dye left there by the large colour brush shows in it.
void GrowTool::CreateStrand(HairRoot& io_root) {
    io_root.ShapeCurve = DesignTool::k_straightShapeCurve;
    const bool ponytail = io_root.StrandType == HairStrandType::PONYTAIL;
    io_root.CreateStrand(m_initialLength, io_root.GetRootColours(),
                         ponytail ? HairPatternType::Ponytail_Straight : HairPatternType::Straight);
    if (HairHead* head = io_root.GetHead()) head->MoveStrandToActiveSorting(io_root);
    io_root.SetState(HairRoot::RootState::NORMAL);
}

// Works in three steps: the hits mark or create strands, every remembered root then grows or
// rests, and the sound and stubble follow. Creation comes first, so a new strand can already grow
// in the same frame.
void GrowTool::UpdateInput(glm::vec2 in_point, std::span<const HairToolHit> in_hits) {
    m_rewardSource = glm::vec3(in_point, 0.0f);
    const float dt = Time::GetDeltaTime(TimeChannel::GAME);
    // Cleared for all entries, then set again by this frame's hits, so a root the finger has left
    // loses its mark.
    for (GrowData& entry : m_growData) entry.m_grow = false;
    for (const HairToolHit& hit : in_hits) {
        HairRoot& root = *hit.m_root;
        if (root.GetStrand() != nullptr && HasType(m_growTypeMask, root.StrandType)) {
            if (GrowData* entry = FindEntry(root)) {
                entry->m_grow = true;
            } else {
                m_growData.push_back({engine::Ref<HairRoot>(&root), true, true});
            }
        } else if (root.GetStrand() == nullptr && HasType(m_initTypeMask, root.StrandType)) {
            CreateStrand(root);
            // A root that lost its strand during the stroke may still have an entry. Reusing it
            // avoids a second one, which would grow the strand twice per frame.
            if (GrowData* entry = FindEntry(root)) {
                *entry = {engine::Ref<HairRoot>(&root), true, true};
            } else {
                m_growData.push_back({engine::Ref<HairRoot>(&root), true, true});
            }
        }
    }

    bool grew = false;
    for (GrowData& entry : m_growData) {
        HairRoot* root = entry.m_root.Get();
        if (root == nullptr) continue;
        HairStrand* strand = root->GetStrand();
        const glm::vec3 at = root->GetTransform().GetPosition();
        const glm::vec2 offset = in_point - glm::vec2(at.x, at.y);
        // Compares squares, which spares a square root: with a radius of 2, an offset of (1, 1)
        // gives 2 against 4 and counts as over the root.
        const bool overRoot = glm::dot(offset, offset) <= root->InputRadius * root->InputRadius;
        // The second part keeps a strand growing near its root without a mark, as when its type is
        // in the init mask but not in the grow mask.
        const bool growing = entry.m_grow || (entry.m_created && overRoot);
        // A zero step (game time stopped) grows nothing this frame.
        if (growing && strand != nullptr && dt > 0.0f && strand->GetLength() < strand->GetMaxLength()) {
            const float old = strand->GetLength();
            // Grow is given the target length, not the increase. From 9.8 with a step of 0.1, a
            // rate of 5 and a maximum of 10, the target is 10 instead of 10.3, and 0.2 is scored.
            strand->Grow(std::min(old + dt * m_growthRate, strand->GetMaxLength()));
            const float gained = std::abs(strand->GetLength() - old);
            if (gained > 0.0f) {
                AddScore(gained);
                grew = true;
            }
            root->SetGlowing(true);
        } else {
            // Also reached at full length or when game time stands still, so the glow shows only
            // on roots that are being grown.
            root->SetGlowing(false);
        }
    }

    // Decided once for all roots and acted on only when it changes, so the sound isn't restarted
    // every frame.
    if (grew && !m_isAudioPlaying) {
        m_isAudioPlaying = true;
        PlayAudio();
    } else if (!grew && m_isAudioPlaying) {
        m_isAudioPlaying = false;
        EndAudio();
    }

    HairStubble* stubble = m_hairStubble.Get();
    glm::vec2 uv(0.0f);
    // Needs no hit, only a finger over the stubble. A tool that can start ponytails leaves the
    // stubble alone.
    if (!HasType(m_initTypeMask, HairStrandType::PONYTAIL) && stubble != nullptr && stubble->CalculateInput(in_point, uv)) {
        stubble->Alpha(1.0f, uv);
    }
}

// The head is reached through the first entry's root, so the merge has to be signalled before the
// list is cleared.
void GrowTool::EndInput() {
    if (!m_growData.empty()) {
        HairRoot* first = m_growData.front().m_root.Get();
        if (HairHead* head = first != nullptr ? first->GetHead() : nullptr) head->SignalMergeActiveSorting();
    }
    for (GrowData& entry : m_growData) {
        // Roots still glowing when the finger lifts would otherwise stay lit, as no later update
        // visits them once the list is empty.
        if (HairRoot* root = entry.m_root.Get()) root->SetGlowing(false);
    }
    m_growData.clear();
    m_isAudioPlaying = false;
    EndAudio();
}

} // namespace game
