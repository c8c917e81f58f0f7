/*
 * Follows one finger over the avatar's face and turns it into brush rectangles on a pair of
 * texture regions, such as the left and right eyebrow. The constructor looks up regions and slots
 * once; OnInputDown starts the animation and the usage span, each drag step converts the screen
 * point to a texture coordinate, clips the brush and calls PaintRegion, and OnInputUp ends
 * animation and sound. Index i ties region, slot and target together throughout. The usage span
 * covers many strokes and is closed in OnStop, not when the finger lifts.
 */
#include "activities/makeup/MakeUpPainting.h"

#include "activities/banks/MakeUpBank.h"
#include "activities/makeup/MakeUpAvatar.h"
#include "activities/makeup/MakeUpFeedback.h"
#include "character/attachments/RigUtils.h"
#include "character/texture/CustomisableTexture.h"
#include "character/texture/CustomisableTextureService.h"
#include "framework/core/GlobalDirector.h"
#include "framework/media/AudioService.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// The finger's texture coordinate in the picture the slot draws. A region attachment may sit off
// its bone (lids and lashes sit above the eye's centre): its corners in the bone's space give the
// rectangle; without one the region is taken as centred on the bone at the skeleton's scale.
bool ScreenToRegionUV(const engine::Slot& in_slot, glm::vec2 in_screenPos, const engine::Transform& in_skeletonTrans,
                      const TextureRegion& in_region, float in_skeletonScale, glm::vec2& out_uv) {
    const engine::Attachment* attachment = in_slot.GetAttachment();
    // At least three corners are needed to bound a rectangle, and they must be plain positions in
    // this one bone's space. Everything else goes to the helper, which works from the region's
    // pixel size and the skeleton scale.
    if (attachment == nullptr || attachment->IsWeighted() || attachment->m_positions.size() < 3) {
        return RigUtils::TryConvertScreenToUVSpace(in_slot.GetBone(), in_screenPos, in_skeletonTrans, static_cast<float>(in_region.w),
                                                   static_cast<float>(in_region.h), in_skeletonScale, out_uv);
    }
    const engine::Camera* camera = engine::Camera::GetMain();
    if (camera == nullptr) return false;
    glm::vec2 low = attachment->m_positions.front();
    glm::vec2 high = low;
    for (const glm::vec2& corner : attachment->m_positions) {
        low = glm::min(low, corner);
        high = glm::max(high, corner);
    }
    // A rectangle without width or height would make the division below divide by zero.
    if (high.x <= low.x || high.y <= low.y) return false;
    const glm::vec3 world = camera->ScreenToWorldPoint(glm::vec3(in_screenPos, 0.0f));
    const glm::vec2 boneLocal = in_slot.GetBone().WorldToLocal(glm::vec2(in_skeletonTrans.InverseTransformPoint(world)));
    // With corners from (-20, 10) to (20, 30), a finger at (10, 15) in bone space gives (30/40,
    // 5/20) = (0.75, 0.25). out_uv is written even when the point lies outside, so it may be used
    // only after a true result; the edges 0 and 1 count as inside.
    out_uv = (boneLocal - low) / (high - low);
    return out_uv.x >= 0.0f && out_uv.x <= 1.0f && out_uv.y >= 0.0f && out_uv.y <= 1.0f;
}

constexpr std::string_view k_closedStart[] = {"makeup_start"};
constexpr std::string_view k_closedMiddle[] = {"makeup_middle"};
constexpr std::string_view k_closedEnd[] = {"makeup_end"};
constexpr std::string_view k_closedSuccess[] = {"makeup_success01", "hairscene_success01", "hairscene_success02", "hairscene_success03",
                                                "hairscene_success04"};
constexpr std::string_view k_openStart[] = {"makeup_lipstick_start"};
constexpr std::string_view k_openMiddle[] = {"makeup_lipstick_middle"};
constexpr std::string_view k_openEnd[] = {"makeup_lipstick_end"};
constexpr std::string_view k_openSuccess[] = {"hairscene_success01", "hairscene_success02", "hairscene_success03", "hairscene_success04"};
} // namespace

// The position in the list is the section number PlaySection takes: 0 starts the stroke, 1 loops
// while painting, 2 ends it and 3 is the success reaction. Where a section holds several names,
// one is drawn at random.
const MakeUpSectionAnims k_eyesClosedSectionAnims{{k_closedStart, k_closedMiddle, k_closedEnd, k_closedSuccess}};
const MakeUpSectionAnims k_eyesOpenSectionAnims{{k_openStart, k_openMiddle, k_openEnd, k_openSuccess}};

// Clips a brush centred on in_uv to the region. The last two values say where the brush's corner
// lies relative to the clipped rectangle: zero or negative at the low edges, so the painter knows
// how much of the brush to skip. Example: uv (0.125, 0.5) on 200 x 100 with half size 32 gives
// centre (25, 50), x from 0 to 57, y from 18 to 82, thus {0, 18, 57, 64, -7, 0}.
MakeUpWorkRegion CalculateWorkRegion(glm::vec2 in_uv, int in_regionW, int in_regionH, int in_halfBrushW, int in_halfBrushH) {
    const int px = static_cast<int>(in_uv.x * static_cast<float>(in_regionW));
    const int py = static_cast<int>(in_uv.y * static_cast<float>(in_regionH));
    const int x0 = std::max(px - in_halfBrushW, 0);
    const int x1 = std::min(px + in_halfBrushW, in_regionW);
    const int y0 = std::max(py - in_halfBrushH, 0);
    const int y1 = std::min(py + in_halfBrushH, in_regionH);
    // A centre far outside the region makes x1 smaller than x0; the size then becomes 0 instead of
    // negative, and OnInputDragged skips it.
    return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0), px - in_halfBrushW - x0, py - in_halfBrushH - y0};
}

// The sound id is built from m_setup, so m_setup must be declared before it in the class: members
// are initialised in declaration order. The region and slot pointers are fetched only here, so
// they have to stay valid for as long as this object paints.
MakeUpPainting::MakeUpPainting(IMakeUpAvatar& in_avatar, IMakeUpFeedback& in_feedback, MakeUpPaintingSetup in_setup)
    : m_avatar(in_avatar), m_feedback(in_feedback), m_setup(std::move(in_setup)),
      m_paintSoundId("SFX_Tool_Use_" + MakeUpActivityTypeName(m_setup.m_type)), m_audioInstanceIDPaint(AudioService::k_invalidAudioId) {
    CharacterMakeUp* makeUp = m_avatar.GetMakeUp();
    engine::SkeletonAnimation* animation = m_avatar.GetSkeletonAnimation();
    engine::Skeleton* skeleton = animation != nullptr ? animation->GetSkeleton() : nullptr;
    for (std::size_t i = 0; i < 2; ++i) {
        const CharacterMakeUp::Regions region = m_setup.m_regions[i];
        if (makeUp != nullptr) {
            m_readRegions1[i] = makeUp->GetReadRegion1(region);
            m_savingRegions[i] = makeUp->GetSavingRegion(region);
            m_displayRegions[i] = makeUp->GetDisplayRegion(region);
        }
        const engine::Slot* slot = skeleton != nullptr ? skeleton->FindSlot(m_setup.m_slots[i]) : nullptr;
        m_slotsPainted[i] = slot;
        // A missing part is only logged. The pointers stay null and OnInputDragged passes over
        // that index, so the other side can still be painted.
        if (m_savingRegions[i] == nullptr || m_displayRegions[i] == nullptr || m_readRegions1[i] == nullptr || slot == nullptr) {
            engine::Log::Warning("MakeUpPainting::MakeUpPainting", "{}: region {} or slot '{}' is missing on the avatar; it is not painted",
                                 MakeUpActivityTypeName(m_setup.m_type), static_cast<int>(region), m_setup.m_slots[i]);
        }
    }
}

// Without a main camera the screen position is returned unchanged, so the distances scored from it
// are then in screen units.
glm::vec2 MakeUpPainting::ToWorld(glm::vec2 in_screenPos) const {
    const engine::Camera* camera = engine::Camera::GetMain();
    if (camera == nullptr) return in_screenPos;
    const glm::vec3 world = camera->ScreenToWorldPoint({in_screenPos.x, in_screenPos.y, 0.0f});
    return {world.x, world.y};
}

void MakeUpPainting::PlaySection(std::size_t in_section, bool in_queued, bool in_loop, float in_delay) {
    const std::span<const std::string_view> list = m_setup.m_animations.m_lists[in_section];
    // Must come before the distribution: for an empty list, size() - 1 would wrap round to a huge
    // index. The bounds are inclusive, so five names give 0 to 4.
    if (list.empty()) return;
    std::uniform_int_distribution<std::size_t> pick(0, list.size() - 1);
    m_avatar.PlayAnimation(1, list[pick(m_random)], in_loop, in_delay, in_queued);
}

void MakeUpPainting::OnInputDown(glm::vec2 in_screenPos) {
    // Both points are set, so the first drag step measures from where the finger came down and not
    // from the end of the last stroke.
    m_currentTouch = m_prevTouch = ToWorld(in_screenPos);
    if (!m_setup.m_animations.IsEmpty()) {
        // The start animation plays at once and the looping one is queued behind it, to run until
        // OnInputUp replaces it.
        PlaySection(0, false, false, 0.0f);
        PlaySection(1, true, true, 0.0f);
    }
    // Only the first stroke of a span is logged; the flag stays set over later strokes until
    // CloseUsageSpan.
    if (m_setup.m_shouldTrackUsageMetrics && !m_trackingUsageForMetrics) {
        m_trackingUsageForMetrics = true;
        m_feedback.LogSceneEvent("_Tool_Start", LockBank::GetLockTypeMetricsFormat(m_lockedByType),
                                 MakeUpActivityTypeName(m_setup.m_type) + "_" + m_selectedName);
    }
    m_feedback.SendTutorialMessage("MakeUpPaintingDragStart");
}

// Paints at the finger's present position only; the points between two drag steps are not filled
// in here. The previous touch serves the score alone.
void MakeUpPainting::OnInputDragged(glm::vec2 in_screenPos) {
    if (!IsItemSelected()) return;
    m_prevTouch = m_currentTouch;
    m_currentTouch = ToWorld(in_screenPos);
    engine::SkeletonAnimation* animation = m_avatar.GetSkeletonAnimation();
    if (animation == nullptr || m_setup.m_brush == nullptr) return;
    const engine::Transform& skeletonTransform = animation->GetObject().GetTransform();
    // Integer halves: a 64-pixel brush gives 32 on each side of the finger, while an odd size such
    // as 65 also gives 32 and covers one pixel less.
    const int halfW = m_setup.m_brush->w / 2;
    const int halfH = m_setup.m_brush->h / 2;
    // Both sides are tried on every step, because the rectangles of two regions can overlap, as
    // with the upper and lower lip.
    for (std::size_t i = 0; i < 2; ++i) {
        TextureRegion* saving = m_savingRegions[i];
        if (saving == nullptr || m_displayRegions[i] == nullptr || m_readRegions1[i] == nullptr || m_slotsPainted[i] == nullptr) continue;
        glm::vec2 uv{0.0f};
        // The finger itself has to be inside the region's rectangle; a brush whose edge alone
        // reaches in paints nothing.
        if (!ScreenToRegionUV(*m_slotsPainted[i], in_screenPos, skeletonTransform, *saving, m_avatar.GetSkeletonScale(), uv)) continue;
        const MakeUpWorkRegion work = CalculateWorkRegion(uv, saving->w, saving->h, halfW, halfH);
        if (work.w <= 0 || work.h <= 0) continue;
        PaintRegion(i, work);
        PaintSound();
        if (!m_setup.m_rewardId.empty()) {
            // The score is the length of this step in world units, and each region hit adds it in
            // full. A move from (1, 1) to (1.3, 1.4) is worth 0.5, or 1.0 in total when both
            // regions are under the finger.
            m_feedback.AddScore(glm::distance(m_prevTouch, m_currentTouch), m_setup.m_rewardId, {m_currentTouch, 0.0f});
        }
    }
}

// Called on every painting step, yet starts one sound per stroke: while the id is valid nothing
// more is played.
void MakeUpPainting::PaintSound() {
    // A refused sound leaves the id invalid, so the next painting step tries again.
    if (m_audioInstanceIDPaint == AudioService::k_invalidAudioId) m_audioInstanceIDPaint = m_feedback.PlaySound(m_paintSoundId);
}

void MakeUpPainting::OnInputUp() {
    if (!m_setup.m_animations.IsEmpty()) {
        PlaySection(2, false, false, 0.0f);
        // Queued behind the end animation with a delay of 2, so it does not cut that one off.
        PlaySection(3, true, false, 2.0f);
    }
    if (m_audioInstanceIDPaint != AudioService::k_invalidAudioId) {
        m_feedback.StopSound(m_audioInstanceIDPaint);
        // Resetting the id is what lets the next stroke start its sound again.
        m_audioInstanceIDPaint = AudioService::k_invalidAudioId;
    }
    m_feedback.SendTutorialMessage("MakeUpPaintingDragEnd");
}

// Does not stop the paint sound itself: MakeUpModes calls OnInputUp for a held finger before
// OnStop, and the sound ends there.
void MakeUpPainting::OnStop() {
    DropTargets();
    for (TextureRegion* region : m_readRegions1) {
        if (region != nullptr) region->DiscardWorkArray();
    }
    CloseUsageSpan();
}

// Leaves the read regions alone, so their work arrays survive when only the painted targets are to
// be dropped. OnStop discards those separately.
void MakeUpPainting::DropTargets() {
    for (std::size_t i = 0; i < 2; ++i) {
        if (m_savingRegions[i] != nullptr) m_savingRegions[i]->DiscardWorkArray();
        if (m_displayRegions[i] != nullptr) m_displayRegions[i]->DiscardWorkArray();
    }
}

// Does nothing when no span is open, so it may be called repeatedly. The event carries the item
// and lock selected at this moment; to name the same item as "_Tool_Start" it has to run before
// SetSelection changes them.
void MakeUpPainting::CloseUsageSpan() {
    if (!m_trackingUsageForMetrics) return;
    m_trackingUsageForMetrics = false;
    m_feedback.LogSceneEvent("_Tool_Completed", LockBank::GetLockTypeMetricsFormat(m_lockedByType),
                             MakeUpActivityTypeName(m_setup.m_type) + "_" + m_selectedName);
}

void MakeUpPainting::SetSelection(const std::string& in_name, LockBank::LockType in_lockedByType) {
    m_selectedName = in_name;
    m_lockedByType = in_lockedByType;
}

// Selections that the modes repeat by themselves, as when a mode opens or a modal closes, send no
// message, so the tutorial moves on only by the player's own choice.
void MakeUpPainting::SendItemSelectedMessage(const std::string& in_name, bool in_automaticSelection) {
    if (in_automaticSelection) return;
    m_feedback.SendTutorialMessage("ItemSelected_" + MakeUpActivityTypeLowerName(m_setup.m_type) + "_" + in_name);
}

// Fills the targets with the item's images, pairing slots and targets by position and not by slot
// name. False means only that the bank does not know the item; a missing service or an image that
// fails to load still returns true, so true is no proof that the pixels changed.
bool MakeUpPainting::LoadItemImages(const std::string& in_itemId, std::array<TextureRegion*, 2>& in_targets, const char* in_owner,
                                    const char* in_where) {
    const MakeUpData* item = MakeUpBank::GetInstance().MakeUp.Find(in_itemId);
    if (item == nullptr) {
        engine::Log::Warning(in_where, "the make-up bank has no item '{}'; nothing is loaded and the previous one stays", in_itemId);
        return false;
    }
    CustomisableTextureService* service = GlobalDirector::Service<CustomisableTextureService>();
    if (service == nullptr) return true;
    std::size_t j = 0;
    for (const auto& [slotName, slot] : item->Slots) {
        if (j >= in_targets.size()) break;  // slots beyond the second have no region
        // The counter moves on even for a null target, so the second slot still goes to the second
        // target when the first one is missing.
        TextureRegion* target = in_targets[j++];
        if (target == nullptr) continue;
        CustomisableTexture* image =
            service->CreateOrLoadCustomisableTexture(in_owner, slot.Image, slot.Image + ".bytes", "", CustomisableTexture::AccessType::READ_WRITE);
        if (image == nullptr || image->GetInstantiation() != CustomisableTexture::InstantiationType::SOURCE) {
            engine::Log::Warning(in_where, "image '{}' of '{}' cannot be loaded; region '{}' keeps what it had", slot.Image, in_itemId,
                                 target->name);
        } else {
            // The blit covers the full region, so the image must have exactly the target's size. A
            // 128 x 128 image for a 100 x 60 region is resampled first.
            if (image->w() != target->w || image->h() != target->h) image->ResampleTextureWithSize(target->w, target->h);
            target->DiscardWorkArray();
            target->BlitTextureToFullRegion(image->GetPixels32());
        }
        // Gives back the reference taken above under the same owner name, also when the image was
        // refused; the pixels have been copied into the target by then.
        if (image != nullptr) service->RemoveTextureReference(image, in_owner);
    }
    return true;
}

} // namespace game
