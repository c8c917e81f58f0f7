/*
 * Turns a held finger into wet, dripping and recoloured hair. Activate lists the strands and
 * washable attachments once; BeginInput empties the column, and each UpdateInput grows it and
 * tests those lists and the bare roots against it. A strand whose segments are all wet gets a drip
 * and a wave in m_data, whose listener, OnUpdateRemoveColor, paints on with the strand's own
 * updates, even after Deactivate. InactiveUpdate later lowers the same Wet values while another
 * tool is current, and m_hairIsDry links the two: wetting clears it, a fully dry pass sets it.
 */
#include "hair/tools/ShowerTool.h"

#include "hair/head/HairAttachment.h"
#include "hair/head/HairRoot.h"
#include "hair/head/HairService.h"
#include "hair/salon/SalonParticleService.h"
#include "hair/stubble/HairStubble.h"
#include "hair/texture/HairTextureSet.h"
#include "hair/tools/ShowerHead.h"
#include "hair/tools/ToolService.h"

#include "character/attachments/CharacterAttachments.h"
#include "framework/core/SceneObjectUtils.h"

#include "framework/core/Time.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"

#include <algorithm>

namespace game {

ShowerTool::ShowerTool() {
    m_strands.reserve(64);
    m_attachments.reserve(32);
    m_activeDripSystems.reserve(64);
    m_systemsScratch.reserve(4);
    m_showerUI = FindShowerHead();
}

ShowerHead* ShowerTool::FindShowerHead() {
    if (ShowerHead* head = m_showerUI.Get()) return head;
    engine::World* world = engine::World::Current();
    engine::SceneObject* ui = world != nullptr ? world->FindObject(k_salonUI) : nullptr;
    return ui != nullptr ? ui->GetComponentInChildren<ShowerHead>(true) : nullptr;
}

bool ShowerTool::IsDrip(const engine::SceneObject& in_object) const {
    for (const Drip& drip : m_activeDripSystems) {
        const engine::ParticleSystem* system = drip.m_system.Get();
        if (system != nullptr && &system->GetObject() == &in_object) return true;
    }
    return false;
}

int ShowerTool::GetDripCount() const {
    int count = 0;
    for (const Drip& drip : m_activeDripSystems) {
        if (const engine::ParticleSystem* system = drip.m_system.Get(); system != nullptr && system->IsEmissionEnabled()) ++count;
    }
    return count;
}

void ShowerTool::SetSplashEmission(bool in_on) {
    engine::SceneObject* splash = m_dripBounce.Get();
    if (splash == nullptr) return;
    m_systemsScratch.clear();
    splash->GetComponentsInChildren(m_systemsScratch, true);
    for (engine::ParticleSystem* system : m_systemsScratch) {
        if (in_on && !system->IsPlaying()) system->Play();
        system->SetEmissionEnabled(in_on);
    }
}

bool ShowerTool::Area::Contains(glm::vec2 in_point) const {
    return in_point.x >= m_x && in_point.x <= m_x + m_width && in_point.y >= m_y && in_point.y <= m_y + m_height;
}

// Walks the hair service's roots rather than m_strands, so strands that grew after Activate are
// reached too and Deactivate can call it with m_strands already cleared. in_apply is a plain
// function pointer, so a lambda passed here cannot capture.
void ShowerTool::ForEachStrand(void (*in_apply)(HairStrand&)) {
    const HairService* hair = HairService::Find();
    if (hair == nullptr) return;
    for (const engine::Ref<HairRoot>& ref : hair->GetRoots()) {
        HairRoot* root = ref.Get();
        if (HairStrand* strand = root != nullptr ? root->GetStrand() : nullptr) in_apply(*strand);
    }
}

// --- Activation and strokes

void ShowerTool::Activate() {
    m_washColour = HairRoot::NaturalColours();
    engine::World* world = engine::World::Current();
    m_hairStubble = world != nullptr ? world->FindComponent<HairStubble>() : nullptr;
    m_strands.clear();
    if (const HairService* hair = HairService::Find()) {
        for (const engine::Ref<HairRoot>& ref : hair->GetRoots()) {
            HairRoot* root = ref.Get();
            HairStrand* strand = root != nullptr ? root->GetStrand() : nullptr;
            if (strand == nullptr) continue;
            // InactiveUpdate passes over strands with this flag; Deactivate takes it off again.
            strand->DisablePassiveDry = true;
            // The generation ties the entry to this very strand, so one that later grows on the
            // same root is not taken for it.
            m_strands.push_back({ref, root->GetStrandGeneration(), false});
        }
    }
    // What rides the strands (accessories, foam) and can be washed off; not the drips.
    m_attachments.clear();
    std::erase_if(m_activeDripSystems, [](const Drip& in_drip) { return in_drip.m_system.Get() == nullptr; });
    if (const CharacterAttachments* attachments = ToolService::FindAttachments()) {
        for (const CharacterAttachments::Entry& entry : attachments->GetEntries()) {
            engine::SceneObject* object = entry.m_object.Get();
            // IsDrip is asked because drips ride strands as attachments too and would otherwise be
            // washed off by the water that made them.
            if (object == nullptr || !entry.m_attachment->FollowsHair() || IsDrip(*object)) continue;
            if (entry.m_attachment->GetState() == Attachment::AttachmentState::ATTACHED) m_attachments.emplace_back(object);
        }
    }
    if (SalonParticleService* particles = ParticleService()) {
        if (engine::Transform* shared = particles->GetTransform()) shared->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    // Deactivate destroys the splash, so the next activation makes a new one; it emits nothing
    // until BeginInput.
    if (m_dripBounce.Get() == nullptr) m_dripBounce = SceneObjectUtils::InstantiateFromTemplatePath(k_dripBounceTemplate, true);
    SetSplashEmission(false);
    m_showerUI = FindShowerHead();
    if (ShowerHead* head = m_showerUI.Get()) head->MoveToDefaultPosition();
    HairTool::Activate();
}

// Drips and running waves are left in place: the waves still have their listeners and colours, but
// clearing m_hairStubble stops them from washing stubble. ToolService calls EndInput before this
// when a stroke is under way, and that is what gives the strands their angular constraints back.
void ShowerTool::Deactivate() {
    m_strands.clear();
    m_attachments.clear();
    m_hairStubble = nullptr;
    if (engine::SceneObject* splash = m_dripBounce.Get()) splash->GetWorld().Destroy(*splash);
    m_dripBounce = nullptr;
    if (ShowerHead* head = m_showerUI.Get()) head->MoveToDisabledPosition();
    ForEachStrand([](HairStrand& io_strand) { io_strand.DisablePassiveDry = false; });
    HairTool::Deactivate();
}

void ShowerTool::BeginInput() {
    m_area = {0.0f, 0.0f, k_columnWidth, 0.0f};
    SetSplashEmission(true);
    PlayAudio();
    HairTool::BeginInput();
}

// m_soaked is kept, so a strand wet through in this stroke starts no second wash in the next one;
// the lifted angular constraints, however, last only as long as the stroke.
void ShowerTool::EndInput() {
    if (SalonParticleService* particles = ParticleService()) particles->Stop(SalonParticleService::ParticleType::SHOWER);
    ForEachStrand([](HairStrand& io_strand) { io_strand.DisableAngularConstraints = false; });
    SetSplashEmission(false);
    if (ShowerHead* head = m_showerUI.Get()) head->MoveToDefaultPosition();
    EndAudio();
}

// The hits are ignored, since the column makes its own test against strands and roots.
void ShowerTool::UpdateInput(glm::vec2 in_point, std::span<const HairToolHit>) {
    const float dt = Time::GetDeltaTime(TimeChannel::GAME);
    if (dt <= 0.0f) return;  // game time stopped: the water stands still
    m_rewardSource = glm::vec3(in_point, 0.0f);
    AddScore(k_wetRate * dt);
    // The column grows by 2 * 2 = 4 units a second. After one second with the finger at (5, 3) it
    // spans x 4 to 6 and y -0.5 to 3.5: the top stays k_yOffset above the finger and only the
    // bottom goes down.
    m_area.m_height += k_wetRate * k_dropRate * dt;
    m_area.m_x = in_point.x - m_area.m_width * 0.5f;
    m_area.m_y = in_point.y + k_yOffset - m_area.m_height;
    engine::SceneObject* splash = m_dripBounce.Get();
    // Put far down each frame and raised again in the strand loop, so the splash ends at the
    // highest segment in the water and does not hang where a strand has since moved away.
    if (splash != nullptr) splash->GetTransform().SetPosition({in_point.x, k_splashDepth, 0.0f});

    // Accessories and foam in the water are washed off and fall.
    if (CharacterAttachments* attachments = ToolService::FindAttachments(); attachments != nullptr && !m_attachments.empty()) {
        // Backwards, so erasing entry i moves only entries already looked at. An entry whose
        // object has gone skips the area test and is just erased; one in the water is set free
        // once and then forgotten.
        for (int i = static_cast<int>(m_attachments.size()) - 1; i >= 0; --i) {
            const engine::SceneObject* object = m_attachments[static_cast<std::size_t>(i)].Get();
            if (object != nullptr && !m_area.Contains(glm::vec2(object->GetTransform().GetPosition()))) continue;
            for (const CharacterAttachments::Entry& entry : attachments->GetEntries()) {
                if (object != nullptr && entry.m_object.Get() == object) entry.m_attachment->SetState(Attachment::AttachmentState::FREE);
            }
            m_attachments.erase(m_attachments.begin() + i);
        }
    }

    // Bare and stubbled roots under the water wash the stubble back to the natural colour.
    if (const HairService* hair = HairService::Find(); hair != nullptr && m_hairStubble.Get() != nullptr) {
        for (const engine::Ref<HairRoot>& ref : hair->GetRoots()) {
            const HairRoot* root = ref.Get();
            // Roots that carry a strand are left to its wash wave, which treats the stubble at the
            // root as it runs.
            if (root == nullptr || root->GetStrand() != nullptr) continue;
            const glm::vec3 at = root->GetTransform().GetPosition();
            if (m_area.Contains({at.x, at.y})) WashStubble({at.x, at.y});
        }
    }

    for (int i = static_cast<int>(m_strands.size()) - 1; i >= 0; --i) {
        Held& held = m_strands[static_cast<std::size_t>(i)];
        HairStrand* strand = FindHeldStrand(held.m_root, held.m_generation);
        if (strand == nullptr) continue;  // shaved or replaced since the shower was picked
        strand->IsDry = false;
        m_hairIsDry = false;
        bool allWet = true;
        const int count = strand->GetSegmentCount();
        for (int k = 0; k < count; ++k) {
            HairSegment& segment = strand->GetSegment(k);
            const bool inWater = m_area.Contains(segment.Pos);
            if (inWater && splash != nullptr && segment.Pos.y > splash->GetTransform().GetPosition().y) {
                splash->GetTransform().SetPosition({in_point.x, segment.Pos.y, 0.0f});  // the water splashes off the hair
            }
            if (inWater && !held.m_soaked) {
                // A dry segment needs a quarter of a second in the water: at dt 0.02 each frame
                // adds 0.08 and the thirteenth reaches the cap of 1.
                segment.Wet = std::min(1.0f, segment.Wet + k_wetRate * k_dropRate * dt);
                // The segments after a wet one go free with it, even those the column does not
                // reach.
                for (int j = k; j < count; ++j) strand->GetSegment(j).SetHairState(HairSegment::HairState::Free);
            }
            // Segments outside the column count too, and the shower takes no wetness back while it
            // is current, so a strand can be soaked bit by bit over several strokes.
            if (segment.Wet < 1.0f) allWet = false;
        }
        if (held.m_soaked || !allWet) continue;
        held.m_soaked = true;
        strand->DisableAngularConstraints = true;  // wet hair hangs without joint limits
        HairRoot& root = *held.m_root.Get();
        StartDrip(root, *strand);
        // Start refuses when an earlier wave still runs on the strand; that wave then carries on
        // alone. The listener may capture this because m_data goes with the tool and removes its
        // listeners.
        m_data.Start(root, [this](HairStrand& io_strand) { OnUpdateRemoveColor(io_strand); });
    }
    if (SalonParticleService* particles = ParticleService()) {
        particles->PlayAt(SalonParticleService::ParticleType::SHOWER, glm::vec3(in_point, 0.0f));
    }
    if (ShowerHead* head = m_showerUI.Get()) head->MoveTo(in_point, ShowerHead::k_followTime);
}

// --- Drips

void ShowerTool::StartDrip(HairRoot& io_root, HairStrand& io_strand) {
    const uint32_t generation = io_root.GetStrandGeneration();
    // The generation is compared as well, so hair regrown on the root gets a drip of its own,
    // while a strand soaked again in a later activation does not get a second.
    for (const Drip& drip : m_activeDripSystems) {
        if (drip.m_root.Get() == &io_root && drip.m_generation == generation && drip.m_system.Get() != nullptr) return;  // drips already
    }
    CharacterAttachments* attachments = ToolService::FindAttachments();
    if (io_strand.GetLength() <= 0.0f || attachments == nullptr) return;
    engine::SceneObject* drip = SceneObjectUtils::InstantiateFromTemplatePath(k_dripTemplate, true);
    engine::ParticleSystem* system = drip != nullptr ? drip->GetComponentInChildren<engine::ParticleSystem>(true) : nullptr;
    if (system == nullptr) {
        if (drip != nullptr) drip->GetWorld().Destroy(*drip);
        return;
    }
    // Just above the tip: an attachment on the tip itself would have no segment to ride.
    const float at = std::max(0.0f, io_strand.GetLength() - 0.05f);
    attachments->AddDrip(*drip, std::make_unique<HairAttachment>(drip->GetTransform(), io_root, at));
    m_activeDripSystems.push_back({engine::Ref<HairRoot>(&io_root), generation, system});
}

// Only stops the emission and forgets the record; the drip object stays with the attachments. With
// the record gone, a later soaking can start a new drip.
void ShowerTool::RemoveDrips(const HairRoot& in_root) {
    std::erase_if(m_activeDripSystems, [&in_root](const Drip& in_drip) {
        if (in_drip.m_root.Get() != &in_root) return false;
        if (engine::ParticleSystem* system = in_drip.m_system.Get()) system->SetEmissionEnabled(false);
        return true;
    });
}

// --- Wash waves

void ShowerTool::OnUpdateRemoveColor(HairStrand& io_strand) {
    StrandWaves::Wave* wave = m_data.Find(io_strand);
    StrandWaves::Step step;
    // Find passes over finished waves, so updates between the last step and Retire do nothing.
    if (wave == nullptr) return;
    const float length = io_strand.GetLength();
    if (!StrandWaves::Advance(*wave, length, k_washRate, Time::GetDeltaTime(TimeChannel::GAME), step)) return;
    // The natural colour down this frame's stretch, soft towards the tip; once at the tip, the
    // whole strand once more (column positions count from the tip).
    const float maxLength = io_strand.GetMaxLength();
    if (HairStrandColumn* column = io_strand.GetColumn(); column != nullptr && maxLength > 0.0f) {
        const float c = 1.0f / maxLength;
        // With maximum length 10, length 8 and a step from 2 to 2.32, this colours (8 - 2.32) / 10
        // = 0.568 to (8 - 2) / 10 = 0.6.
        column->Colour(m_washColour, (length - step.m_bottom) * c, (length - step.m_from) * c, 0.0f, step.m_feather, true);
        if (wave->m_done) column->Colour(m_washColour, 0.0f, length * c, 0.0f, 0.0f, true);
    }
    if (const HairRoot* root = wave->m_root.Get()) {
        const glm::vec3 at = root->GetTransform().GetPosition();
        WashStubble({at.x, at.y});
    }
}

void ShowerTool::WashStubble(glm::vec2 in_point) {
    HairStubble* stubble = m_hairStubble.Get();
    glm::vec2 uv(0.0f);
    if (stubble != nullptr && stubble->CalculateInput(in_point, uv)) stubble->Color(m_washColour, uv);
}

// --- Passive drying

void ShowerTool::InactiveUpdate() {
    // Comes before the early returns, since a wave can finish or lose its strand while another
    // tool is current, whether or not there is anything left to dry.
    m_data.Retire();
    if (m_hairIsDry) return;
    const float dt = Time::GetDeltaTime(TimeChannel::GAME);
    if (dt <= 0.0f) return;
    const HairService* hair = HairService::Find();
    if (hair == nullptr) return;
    float total = 0.0f;
    for (const engine::Ref<HairRoot>& ref : hair->GetRoots()) {
        HairRoot* root = ref.Get();
        HairStrand* strand = root != nullptr ? root->GetStrand() : nullptr;
        if (strand == nullptr || strand->DisablePassiveDry || strand->IsDry) continue;
        if (strand->GetSegmentCount() == 0) {
            strand->IsDry = true;
            continue;
        }
        float wet = 0.0f;
        for (int k = 0; k < strand->GetSegmentCount(); ++k) {
            HairSegment& segment = strand->GetSegment(k);
            // At 0.05 a second a full segment dries in 20 seconds of game time.
            segment.Wet = std::max(0.0f, segment.Wet - k_passiveDryRate * dt);
            wet += segment.Wet;
        }
        // The sum over the strand is tested: ten full segments start at 10 and fall below 4 after
        // 12 seconds, while a strand of four or fewer loses its drip on the first drying frame.
        if (wet < k_wetnessThreshold) RemoveDrips(*root);
        if (wet <= 0.0f) strand->IsDry = true;
        total += wet;
    }
    // Later frames then leave near the top until UpdateInput clears the flag.
    if (total <= 0.0f) m_hairIsDry = true;
}

} // namespace game
