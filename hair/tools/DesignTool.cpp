/*
 * Styles strands by sending a wave down each one that writes a pattern into its column and trades
 * its old bend for the tool's. Activation lists the strands present with their generations; a
 * touch, or for voltify the start of input, takes strands off that list and starts their waves.
 * From then on the callback handed to StrandWaves::Start drives OnUpdateApplyStyle, so ending the
 * input does not stop a wave. That callback captures this, so the tool must outlive the waves it
 * started.
 */
#include "hair/tools/DesignTool.h"

#include "hair/head/HairRoot.h"
#include "hair/head/HairService.h"
#include "hair/salon/SalonParticleService.h"

#include "character/animation/CharacterAnimationService.h"
#include "character/texture/Colour.h"
#include "framework/core/LocalDirector.h"
#include "framework/core/Time.h"

#include <algorithm>

namespace game {
namespace {

using Particle = SalonParticleService::ParticleType;

struct Style {
    HairTool::Tool m_tool;
    HairPatternType m_pattern;
    HairShapeCurve m_curve;
    const char* m_reward;
};

// The constructor and GetRewardName both look tools up here. A tool without a row keeps the
// straight pattern and scores under an empty reward name.
constexpr Style k_styles[] = {
    {HairTool::Tool::STRAIGHTENER, HairPatternType::Straight, DesignTool::k_straightShapeCurve, "HairTool_Straightener"},
    {HairTool::Tool::CURLER, HairPatternType::Curly, DesignTool::k_curlyShapeCurve, "HairTool_Curler"},
    {HairTool::Tool::TOASTER, HairPatternType::Toasted, DesignTool::k_toastedShapeCurve, "HairTool_Toaster"},
    {HairTool::Tool::BRAID, HairPatternType::Braid, DesignTool::k_braidShapeCurve, "HairTool_Braid"},
    {HairTool::Tool::VOLTIFY, HairPatternType::Voltified, DesignTool::k_voltaicShapeCurve, "HairTool_Voltify"},
    {HairTool::Tool::WAVY, HairPatternType::Wavy, DesignTool::k_wavyShapeCurve, "HairTool_Wavy"},
};

const Style* FindStyle(HairTool::Tool in_tool) {
    for (const Style& style : k_styles) {
        if (style.m_tool == in_tool) return &style;
    }
    return nullptr;
}

} // namespace

DesignTool::DesignTool(Tool in_tool) : m_toolEnum(in_tool) {
    m_strands.reserve(64);
    if (const Style* style = FindStyle(in_tool)) {
        m_pattern = style->m_pattern;
        m_shapeCurve = style->m_curve;
    }
    // ShouldTrackDefaultUsageForMetrics tests for the brusher, so giving voltify one would also
    // switch on its default usage events.
    if (in_tool != Tool::VOLTIFY) m_brusher.emplace();
}

std::string_view DesignTool::GetRewardName() const {
    const Style* style = FindStyle(m_toolEnum);
    return style != nullptr ? style->m_reward : "";
}

void DesignTool::Activate() {
    m_strands.clear();
    if (const HairService* hair = HairService::Find()) {
        for (const engine::Ref<HairRoot>& ref : hair->GetRoots()) {
            const HairRoot* root = ref.Get();
            // The generation pins the entry to this very strand: one shaved and regrown during the
            // activation no longer matches and stays unstyled until the next activation.
            if (root != nullptr && root->GetStrand() != nullptr) m_strands.push_back({ref, root->GetStrandGeneration()});
        }
    }
    HairTool::Activate();
}

void DesignTool::Deactivate() {
    // Only the waiting list is dropped; waves already started stay in m_styleData, and
    // InactiveUpdate goes on retiring them.
    m_strands.clear();
    HairTool::Deactivate();
}

void DesignTool::StartStyle(HairRoot& io_root) {
    if (!m_styleData.Start(io_root, [this](HairStrand& io_strand) { OnUpdateApplyStyle(io_strand); })) return;
    AddScore(1.0f);
}

void DesignTool::BeginInput() {
    if (m_toolEnum == Tool::VOLTIFY) {
        LocalDirector* director = LocalDirector::GetInstance();
        if (auto* animation = director != nullptr ? director->GetService<CharacterAnimationService>() : nullptr) {
            animation->HandleEvent(CharacterAnimationService::EventTrigger::ACTIVATION);
        }
        for (const Held& held : m_strands) {
            // A null result covers a dead root as well, and the dereference below relies on that.
            if (FindHeldStrand(held.m_root, held.m_generation) == nullptr) continue;
            HairRoot& root = *held.m_root.Get();
            if (CanInteractWithStrandType(root.StrandType)) StartStyle(root);
        }
        // With the list empty, a second touch in the same activation fires the animation event
        // again but starts no further waves.
        m_strands.clear();
    }
    PlayAudio();
    HairTool::BeginInput();
}

void DesignTool::UpdateInput(glm::vec2 in_point, std::span<const HairToolHit> in_hits) {
    m_rewardSource = glm::vec3(in_point, 0.0f);
    if (m_brusher) m_brusher->UpdateInput(in_point, in_hits);
    SalonParticleService* particles = ParticleService();
    if (UsesSteam() && particles != nullptr) {
        if (in_hits.empty()) {
            particles->Stop(Particle::STEAM);
        } else {
            particles->PlayAt(Particle::STEAM, glm::vec3(in_point, 0.0f));
        }
    }
    if (m_toolEnum == Tool::VOLTIFY) return;
    for (const HairToolHit& hit : in_hits) {
        HairRoot& root = *hit.m_root;
        const auto held = std::find_if(m_strands.begin(), m_strands.end(), [&root](const Held& in_held) {
            return in_held.m_root.Get() == &root && in_held.m_generation == root.GetStrandGeneration();
        });
        if (held == m_strands.end() || root.GetStrand() == nullptr) continue;
        StartStyle(root);
        root.GetStrand()->SetHairState(HairSegment::HairState::Free);
        // The strand leaves the list even if Start refused it. Erasing invalidates held, which is
        // looked up afresh for each hit.
        m_strands.erase(held);
    }
}

void DesignTool::EndInput() {
    if (SalonParticleService* particles = ParticleService()) {
        particles->Stop(Particle::STEAM);
        particles->Stop(Particle::VOLTIFY);
    }
    if (m_brusher) m_brusher->EndInput();
    EndAudio();
}

void DesignTool::OnUpdateApplyStyle(HairStrand& io_strand) {
    StrandWaves::Wave* wave = m_styleData.Find(io_strand);
    HairRoot* root = wave != nullptr ? wave->m_root.Get() : nullptr;
    StrandWaves::Step step;
    if (root == nullptr) return;
    const float length = io_strand.GetLength();
    if (!StrandWaves::Advance(*wave, length, k_applyStyleRate, Time::GetDeltaTime(TimeChannel::GAME), step)) return;
    // The pattern down this frame's stretch, soft towards the tip (column positions count from the tip).
    const float maxLength = io_strand.GetMaxLength();
    if (HairStrandColumn* column = io_strand.GetColumn(); column != nullptr && maxLength > 0.0f) {
        const bool ponytail = root->StrandType == HairStrandType::PONYTAIL;
        // Ponytail patterns are reached by adding 6 to the plain one, so HairPatternType must keep
        // both groups in the same order, six apart.
        const auto pattern = static_cast<HairPatternType>(static_cast<int>(m_pattern) + (ponytail ? 6 : 0));
        // With a length of 8, a maximum of 10 and a step from 2 to 4, the column range is (8 - 4)
        // / 10 = 0.4 to (8 - 2) / 10 = 0.6.
        column->Style((length - step.m_bottom) / maxLength, (length - step.m_from) / maxLength, 0.0f, step.m_feather, pattern);
    }
    // The old bend flattens over the first quarter of the wave, the tool's grows in over the rest.
    const float q = length > 0.0f ? step.m_bottom / length : 1.0f;
    // At q = 0.1 the old scale is down to 60 percent; at q = 0.625 the new one has reached half,
    // 0.3 for wavy. The frequency changes where the scale passes through zero, so the switch does
    // not show as a jump.
    if (q < 0.25f) {
        root->ShapeCurve.scale = Lerp(wave->m_shapeCurve.scale, 0.0f, 4.0f * q);
    } else {
        root->ShapeCurve.frequency = m_shapeCurve.frequency;
        root->ShapeCurve.scale = Lerp(0.0f, m_shapeCurve.scale, (q - 0.25f) / 0.75f);
    }
    if (SalonParticleService* particles = ParticleService()) {
        const int at = io_strand.GetSegmentAtLength(step.m_from, 0);
        const glm::vec3 position(at >= 0 ? io_strand.GetSegment(at).Pos : io_strand.GetSegment(0).Pos, 0.0f);
        if (UsesSteam()) particles->Emit(Particle::STEAM, position, 1);
        if (m_toolEnum == Tool::VOLTIFY) particles->Emit(Particle::VOLTIFY, position, 1);
    }
    // The last step sets the tool's exact frequency and scale, however far q got, and keeps the
    // offset stored in the wave.
    if (wave->m_done) root->ShapeCurve = {wave->m_shapeCurve.offset, m_shapeCurve.frequency, m_shapeCurve.scale};
}

} // namespace game
