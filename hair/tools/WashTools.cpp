/*
 * Carries out the shampoo, mask and dryer strokes on the hair. Each tool works through the
 * HairTool calls: BeginInput opens a stroke, UpdateInput takes the finger's point and the hits,
 * and the timed effects of shampoo and mask run in updates that go on when another tool is
 * current. What a tool remembers between calls is a root, a strand generation and, for shampoo and
 * mask, a segment index, looked up again at each use because strands can be replaced at any time.
 * Shampoo and dryer share the attachment container found through ToolService: the shampoo adds
 * foam to it and later lets it rest, and the dryer blows loose what still rides the hair.
 */
#include "hair/tools/WashTools.h"

#include "hair/head/HairAttachment.h"
#include "hair/head/HairHead.h"
#include "hair/head/HairRoot.h"
#include "hair/head/HairService.h"
#include "hair/salon/SalonParticleService.h"
#include "hair/tools/ToolService.h"

#include "framework/core/SceneObjectUtils.h"
#include "framework/core/Time.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {
namespace {

// Drops the depth, since the directions in this code are worked out in the x/y plane.
glm::vec2 Position2D(const engine::Transform& in_transform) {
    const glm::vec3 p = in_transform.GetPosition();
    return {p.x, p.y};
}

// A zero vector comes back as zero instead of dividing by zero, so a finger exactly on its target
// gives no direction rather than NaN velocities.
glm::vec2 Normalised(glm::vec2 in_v) {
    const float length = glm::length(in_v);
    return length > 0.0f ? in_v / length : glm::vec2(0.0f);
}

} // namespace

// --- Shampoo

void ShampooTool::BeginInput() {
    // A new stroke restarts the time for all foam still listed, including foam from earlier
    // strokes.
    m_totalTimer = 0.0f;
    PlayAudio();
    HairTool::BeginInput();
}

// Fills only the object and particle refs of io_data; the caller sets root, generation and
// segment. On failure io_data is left as it was, so the caller can skip the hit without undoing
// anything.
bool ShampooTool::PinFoam(HairRoot& io_root, float in_length, AttachmentData& io_data) {
    if (m_warnedNoTemplate) return false;  // missing once, missing for the scene
    CharacterAttachments* attachments = ToolService::FindAttachments();
    // The container is looked up first, so no foam object is created when there is nothing to hold
    // it.
    engine::SceneObject* foam = attachments != nullptr ? SceneObjectUtils::InstantiateFromTemplatePath(k_shampooTemplate, true) : nullptr;
    if (foam == nullptr) {
        if (!m_warnedNoTemplate) {
            engine::Log::Warning("ShampooTool::PinFoam", "no foam template '{}' or no attachment container; the shampoo shows no foam",
                                 k_shampooTemplate);
            m_warnedNoTemplate = true;
        }
        return false;
    }
    // The order of the particle systems in the template matters: the first is used as foam, the
    // second as bubbles. One that is absent leaves a null ref, and UpdateInput then skips its
    // puff.
    m_systemsScratch.clear();
    foam->GetComponentsInChildren(m_systemsScratch, true);
    io_data.m_object = foam;
    io_data.m_particlesFoam = m_systemsScratch.size() > 0 ? m_systemsScratch[0] : nullptr;
    io_data.m_particlesBubbles = m_systemsScratch.size() > 1 ? m_systemsScratch[1] : nullptr;
    attachments->AddDrip(*foam, std::make_unique<HairAttachment>(foam->GetTransform(), io_root, in_length));
    return true;
}

void ShampooTool::UpdateInput(glm::vec2 in_point, std::span<const HairToolHit> in_hits) {
    const float d = glm::length(in_point - m_lastParticleEmissionPos);
    for (const HairToolHit& hit : in_hits) {
        HairRoot& root = *hit.m_root;
        if (root.GetStrand() == nullptr || hit.m_data.m_segment < 0) continue;
        // The generation is part of the key, so a new strand on the same root does not match the
        // entry of the strand before it.
        const uint32_t generation = root.GetStrandGeneration();
        auto entry = std::find_if(m_activeAttachments.begin(), m_activeAttachments.end(), [&](const AttachmentData& in_d) {
            return in_d.m_root.Get() == &root && in_d.m_generation == generation && in_d.m_segment == hit.m_data.m_segment;
        });
        if (entry == m_activeAttachments.end()) {
            AttachmentData data{{}, {}, {}, engine::Ref<HairRoot>(&root), generation, hit.m_data.m_segment};
            if (!PinFoam(root, hit.m_data.m_length, data)) continue;
            // The iterator is taken from insert because growing the vector can invalidate the old
            // one, and the puff below uses it.
            entry = m_activeAttachments.insert(m_activeAttachments.end(), data);
        } else if (entry->m_particlesFoam.Get() == nullptr) {
            // Its foam was blown or washed away and has gone: new foam in the same place.
            if (!PinFoam(root, hit.m_data.m_length, *entry)) continue;
        }
        if (d > k_minDistanceBetweenParticles) {
            if (engine::ParticleSystem* foam = entry->m_particlesFoam.Get()) foam->Emit(1);
            if (engine::ParticleSystem* bubbles = entry->m_particlesBubbles.Get()) bubbles->Emit(1);
            m_lastParticleEmissionPos = in_point;
            AddScore(1.0f);
            return;  // one puff a frame; later hits of this frame get no foam
        }
    }
}

// Called from both the active and the inactive update, so foam keeps ageing after a tool switch.
// Stopped game time does not count.
void ShampooTool::Update() {
    const float dt = Time::GetDeltaTime(TimeChannel::GAME);
    if (dt <= 0.0f) return;
    m_totalTimer += dt;
    if (m_totalTimer >= k_totalDuration && !m_activeAttachments.empty()) CleanUp();
}

// Matches container entries to this tool's foam by object and changes only those still ATTACHED,
// so foam already set free, for example by the dryer, keeps its state. The objects stay in the
// container; only this tool's list is emptied, so touching the same segment again pins new foam.
void ShampooTool::CleanUp() {
    if (const CharacterAttachments* attachments = ToolService::FindAttachments()) {
        for (const CharacterAttachments::Entry& entry : attachments->GetEntries()) {
            const bool foam = std::any_of(m_activeAttachments.begin(), m_activeAttachments.end(),
                                          [&](const AttachmentData& in_d) { return in_d.m_object.Get() == entry.m_object.Get(); });
            // Resting in place (a NONE attachment would be taken away with its object).
            if (foam && entry.m_attachment->GetState() == Attachment::AttachmentState::ATTACHED) {
                entry.m_attachment->SetState(Attachment::AttachmentState::STATIC);
            }
        }
    }
    m_activeAttachments.clear();
    // Foam the finger still spreads gets its own time: a stroke held past the let-go must not
    // pin new foam and let it go again every frame.
    m_totalTimer = 0.0f;
}

// --- Mask

HairSegment* HairMaskTool::SegmentData::Get() const {
    // Null when the strand no longer resolves or has become too short for the index. The pointer
    // is meant for immediate use, not for keeping.
    HairStrand* strand = FindHeldStrand(m_root, m_generation);
    return strand != nullptr && m_segment < strand->GetSegmentCount() ? &strand->GetSegment(m_segment) : nullptr;
}

HairMaskTool::HairMaskTool() {
    // The sparkle object is made once and reused. Without its template the ref stays null, and
    // segments are still marked, timed and washed out, just without sparkles.
    m_maskedHairSegments.reserve(128);
    if (engine::SceneObject* sparkle = SceneObjectUtils::InstantiateFromTemplatePath(k_sparkleTemplate, true)) {
        m_sparkleParticle = sparkle->GetComponentInChildren<engine::ParticleSystem>(true);
        sparkle->SetActive(false);
    }
}

void HairMaskTool::SetSparkleActive(bool in_active) {
    // The flag is set even when there is no particle system, because UpdateSparkles uses it to
    // decide whether the mask's time runs.
    m_sparkleActive = in_active;
    if (engine::ParticleSystem* sparkle = m_sparkleParticle.Get()) sparkle->GetObject().SetActive(in_active);
}

// Selecting the mask anew forgets the segments of the previous use, although those had lived on
// while another tool was current.
void HairMaskTool::Activate() {
    m_maskedHairSegments.clear();
    SetSparkleActive(false);
    m_maskTotalDurationTimer = 0.0f;
    HairTool::Activate();
}

void HairMaskTool::BeginInput() {
    PlayAudio();
    HairTool::BeginInput();
}

void HairMaskTool::UpdateInput(glm::vec2 in_point, std::span<const HairToolHit> in_hits) {
    if (in_hits.empty()) return;
    // Particles and score depend on distance travelled, not on the number of hits, and a finger
    // off the hair has already returned above.
    if (glm::length(in_point - m_lastMaskParticleEmissionPos) >= k_minDistanceBetweenMaskParticles) {
        if (SalonParticleService* particles = ParticleService()) {
            particles->Emit(SalonParticleService::ParticleType::MASK, glm::vec3(in_point, 0.0f), 1);
        }
        m_lastMaskParticleEmissionPos = in_point;
        AddScore(1.0f);
    }
    for (const HairToolHit& hit : in_hits) {
        HairStrand* strand = hit.m_root->GetStrand();
        if (strand == nullptr || hit.m_data.m_segment < 0) continue;
        const uint32_t generation = hit.m_root->GetStrandGeneration();
        // A segment already masked is left as it is: its soaking time is not restarted, and
        // touching it again does not prolong the mask.
        const bool masked = std::any_of(m_maskedHairSegments.begin(), m_maskedHairSegments.end(), [&](const SegmentData& in_d) {
            return in_d.m_root.Get() == hit.m_root && in_d.m_generation == generation && in_d.m_segment == hit.m_data.m_segment;
        });
        if (masked) continue;
        // Time and wetness are recorded at the moment of masking; UpdateSparkles measures soaking
        // from the one and detects water by the other.
        m_maskedHairSegments.push_back({engine::Ref<HairRoot>(hit.m_root), generation, hit.m_data.m_segment, Time::GetTime(),
                                        strand->GetSegment(hit.m_data.m_segment).Wet});
        // The first segment starts the effect. With both timers at zero the next running update
        // rolls a burst at once, but nothing has soaked in yet, so sparkles show only from a burst
        // later than k_soakingInTime.
        if (m_maskedHairSegments.size() == 1) {
            SetSparkleActive(true);
            m_sparkleEmissionTimer = 0.0f;
            m_timeBetweenSparkles = 0.0f;
        }
        m_maskTotalDurationTimer = 0.0f;  // each newly masked segment restarts the mask's time
    }
}

float HairMaskTool::NextTimeBetweenSparkles(int in_count) {
    const engine::ParticleSystem* sparkle = m_sparkleParticle.Get();
    const float lifetime = sparkle != nullptr ? sparkle->m_startLifetime.m_max : 0.0f;
    // The pause is never shorter than the particle's longest start lifetime.
    const float low = std::max(k_minMaxTimeBetweenSparkles, lifetime);
    const float t = std::min(1.0f, static_cast<float>(in_count / k_numSegmentsForFullSparkles));
    // The upper bound is raised to low where needed, because the distribution requires low <=
    // high. A lifetime of 1.0 makes both bounds 1.0, and the pause is exactly that.
    const float high = std::max(low, k_maxMaxTimeBetweenSparkles + (k_minMaxTimeBetweenSparkles - k_maxMaxTimeBetweenSparkles) * t);
    return std::uniform_real_distribution<float>(low, high)(m_random);
}

void HairMaskTool::UpdateSparkles() {
    // Water washes the mask out: a segment whose wetness rose (or that went) leaves it.
    std::erase_if(m_maskedHairSegments, [](SegmentData& io_data) {
        // The stored wetness follows the hair down, so a rise is measured from the driest value
        // seen. A segment masked at 0.6 and dried to 0.2 leaves the mask when it reaches 0.3. This
        // runs before the time check below, so it also happens while game time is stopped.
        const HairSegment* segment = io_data.Get();
        if (segment == nullptr || segment->Wet > io_data.m_wetness) return true;
        io_data.m_wetness = segment->Wet;
        return false;
    });
    if (!m_sparkleActive || m_maskedHairSegments.empty()) return;
    const float dt = Time::GetDeltaTime(TimeChannel::GAME);
    if (dt <= 0.0f) return;
    m_sparkleEmissionTimer += dt;
    m_maskTotalDurationTimer += dt;
    // At least 1 here because of the empty check above, which keeps the range 0 to n - 1 and the
    // modulo valid.
    const int n = static_cast<int>(m_maskedHairSegments.size());
    if (m_timeBetweenSparkles <= m_sparkleEmissionTimer) {
        const int burst = std::uniform_int_distribution<int>(1, k_maxSparklesPerEmission)(m_random);
        const float now = Time::GetTime();
        for (int k = 0; k < burst; ++k) {
            // Each sparkle starts at a random segment and walks round the list to the first one
            // soaked in. With n = 5 and start = 3 it tries 3, 4, 0, 1, 2, and emits nothing if
            // none is ready.
            const int start = std::uniform_int_distribution<int>(0, n - 1)(m_random);
            for (int i = 0; i < n; ++i) {
                const SegmentData& data = m_maskedHairSegments[static_cast<std::size_t>((start + i) % n)];
                if (now - data.m_addedTime <= k_soakingInTime) continue;
                if (engine::ParticleSystem* sparkle = m_sparkleParticle.Get()) {
                    // Get() cannot be null here: the erase at the top of this update removed the
                    // segments that no longer resolve.
                    sparkle->Emit(1, glm::vec3(data.Get()->Pos, 0.0f));
                }
                break;
            }
        }
        m_sparkleEmissionTimer = 0.0f;
        m_timeBetweenSparkles = NextTimeBetweenSparkles(n);
    }
    if (m_maskTotalDurationTimer >= k_maskTotalDuration) {
        // The total timer may stay as it is, since masking the next segment sets it to zero.
        m_maskedHairSegments.clear();
        SetSparkleActive(false);
    }
}

// --- Dryer

HairStrand* DryerTool::Held::Get() const { return FindHeldStrand(m_root, m_generation); }

// Takes a snapshot of the strands and the attachments riding them. UpdateInput works from these
// lists, so a strand grown or an attachment added later is not blown until the tool is activated
// again.
void DryerTool::Activate() {
    m_strands.clear();
    glm::vec3 sum(0.0f);
    int roots = 0;
    if (const HairService* hair = HairService::Find()) {
        for (const engine::Ref<HairRoot>& ref : hair->GetRoots()) {
            HairRoot* root = ref.Get();
            if (root == nullptr) continue;
            sum += root->GetTransform().GetPosition();
            ++roots;
            if (root->GetStrand() != nullptr) m_strands.push_back({ref, root->GetStrandGeneration()});
        }
        const engine::SceneObject* head = hair->GetHeadObject();
        // The target is the mean position of the live roots, including those without a strand;
        // with no roots it is the head object's position, or the origin without a head.
        m_dryerTarget = roots > 0 ? sum / static_cast<float>(roots) : (head != nullptr ? head->GetTransform().GetPosition() : glm::vec3(0.0f));
    }
    m_rewardSource = m_dryerTarget;
    m_attachments.clear();
    if (const CharacterAttachments* attachments = ToolService::FindAttachments()) {
        for (const CharacterAttachments::Entry& entry : attachments->GetEntries()) {
            // Foam that the shampoo has already let rest is STATIC and so is not collected.
            if (entry.m_attachment->FollowsHair() && entry.m_attachment->GetState() == Attachment::AttachmentState::ATTACHED) {
                m_attachments.emplace_back(entry.m_object.Get());
            }
        }
    }
    HairTool::Activate();
}

// A stroke must have ended before this: EndInput restores the strands by walking m_strands, and
// with the list emptied they would stay stiff.
void DryerTool::Deactivate() {
    m_strands.clear();
    m_attachments.clear();
    HairTool::Deactivate();
}

void DryerTool::BeginInput() {
    m_time = 0.0f;
    for (const Held& held : m_strands) {
        HairStrand* strand = held.Get();
        if (strand == nullptr) continue;
        // Stiff state and disabled angular constraints last for the stroke only; EndInput reverses
        // both.
        strand->SetHairState(HairSegment::HairState::Stiff);
        strand->DisableAngularConstraints = true;
        HairRoot& root = *held.m_root.Get();
        // Paired with SignalMergeActiveSorting in EndInput.
        if (HairHead* head = root.GetHead()) head->MoveStrandToActiveSorting(root);
    }
    PlayAudio();
    HairTool::BeginInput();
}

// Ignores the hits: the whole snapshot of strands is blown, wherever the finger is.
void DryerTool::UpdateInput(glm::vec2 in_point, std::span<const HairToolHit>) {
    const float dt = Time::GetDeltaTime(TimeChannel::GAME);
    if (dt <= 0.0f) return;  // game time stopped
    const glm::vec2 h = k_headPos - in_point;
    // Compares squared lengths, so near means within about 2.24 units of k_headPos. A finger at
    // (0, 0) gives 4.41 and is near; at (0, -0.2) it gives 5.29 and is not.
    const bool near = glm::dot(h, h) < k_nearDistanceSquared;
    m_time += dt;
    AddScore(dt);
    const float wobble = k_waveMaxVariance * std::sin(2.0f * std::numbers::pi_v<float> * std::fmod(m_time, k_waveVariancePeriod));
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (std::size_t i = 0; i < m_strands.size(); ++i) {
        HairStrand* strand = m_strands[i].Get();
        const float r = unit(m_random);  // drawn for every strand, so each keeps its own wobble
        if (strand == nullptr) continue;
        // Strands next to each other in the list sway to opposite sides.
        const float sign = i % 2 == 0 ? 1.0f : -1.0f;
        const glm::vec2 root = Position2D(m_strands[i].m_root.Get()->GetTransform());
        glm::vec2 direction;
        if (near) {
            // Close up, each strand is blown from the finger towards its own root, so the hair
            // spreads out. The wobble shifts the blowing point at right angles to the line from
            // head centre to root.
            const glm::vec2 n = Normalised(root - k_headPos);
            direction = Normalised(root - (in_point + sign * r * wobble * glm::vec2(n.y, -n.x)));
        } else {
            // From further away the strands share one direction, through the head. The sideways
            // shift is scaled by the length of h, so the sway angle does not depend on distance:
            // with a factor of at most 0.5 it stays under about 27 degrees.
            direction = Normalised(k_headPos - (in_point + sign * r * wobble * glm::vec2(h.y, -h.x)));
        }
        // The velocity is replaced, not added to, so it does not build up over frames. Segment 0
        // is left out here, but the loop below dries it too.
        for (int k = 1; k < strand->GetSegmentCount(); ++k) strand->GetSegment(k).LinearVelocity = k_blowSpeed * direction;
        for (int k = 0; k < strand->GetSegmentCount(); ++k) {
            HairSegment& segment = strand->GetSegment(k);
            segment.Wet = std::max(0.0f, segment.Wet - dt);
        }
    }
    // After a second of blowing, whatever rides the hair flies off, away from the dryer.
    if (!m_attachments.empty() && m_time > k_attachmentTime) {
        if (const CharacterAttachments* attachments = ToolService::FindAttachments()) {
            for (const CharacterAttachments::Entry& entry : attachments->GetEntries()) {
                const engine::SceneObject* object = entry.m_object.Get();
                const bool held = std::any_of(m_attachments.begin(), m_attachments.end(),
                                              [object](const engine::Ref<engine::SceneObject>& in_o) { return object != nullptr && in_o.Get() == object; });
                if (!held) continue;
                entry.m_attachment->SetState(Attachment::AttachmentState::FREE);
                // An object exactly at the finger gets zero velocity, though it is still set free.
                entry.m_attachment->Velocity = k_attachmentForce * Normalised(Position2D(object->GetTransform()) - in_point);
            }
        }
        // Emptied even when no container was found, so the blow-off happens at most once per
        // activation.
        m_attachments.clear();
    }
    if (SalonParticleService* particles = ParticleService()) {
        const glm::vec2 to = glm::vec2(m_dryerTarget) - m_particlePosition;
        // Turns the direction to the target into an angle measured clockwise from straight up: a
        // target directly above gives 0, one directly to the right gives half pi.
        particles->SetRotation(SalonParticleService::ParticleType::DRYER, std::numbers::pi_v<float> * 0.5f - std::atan2(to.y, to.x));
        particles->PlayAt(SalonParticleService::ParticleType::DRYER, glm::vec3(in_point, 0.0f));
    }
    m_particlePosition = in_point;
}

void DryerTool::EndInput() {
    for (const Held& held : m_strands) {
        HairStrand* strand = held.Get();
        // A strand cut or replaced during the stroke no longer resolves and needs no restoring.
        if (strand == nullptr) continue;
        strand->SetHairState(HairSegment::HairState::Free);
        strand->DisableAngularConstraints = false;
    }
    engine::World* world = engine::World::Current();
    // The head is looked up in the world rather than through a root, so the merge is signalled
    // even when no held strand is left.
    if (HairHead* head = world != nullptr ? world->FindComponent<HairHead>() : nullptr) head->SignalMergeActiveSorting();
    AddScore(m_time);
    if (SalonParticleService* particles = ParticleService()) particles->Stop(SalonParticleService::ParticleType::DRYER);
    EndAudio();
}

} // namespace game
