/*
 * Drives two painting parts with one finger. The base class hands start, update, stop and touch
 * calls to both parts, while each derived constructor builds the parts over its own pairs of
 * regions. OnItemSelected is where the modes differ: it splits one chosen id into two selections,
 * looking up the second id as the item's PairedKey in the make-up bank and treating the eraser
 * apart. The forwarders use both parts without a null check, so a derived constructor must fill
 * both.
 */
#include "activities/makeup/MakeUpActivityComposites.h"

#include "activities/banks/MakeUpBank.h"
#include "activities/makeup/MakeUpAvatar.h"
#include "activities/makeup/MakeUpFeedback.h"

#include "engine/core/Log.h"

namespace game {

using Regions = CharacterMakeUp::Regions;

// ---- Both -----------------------------------------------------------------------------------

void MakeUpCompositeActivity::OnStart() { m_first->OnStart(); m_second->OnStart(); }
void MakeUpCompositeActivity::OnUpdate() { m_first->OnUpdate(); m_second->OnUpdate(); }
void MakeUpCompositeActivity::OnStop() { m_first->OnStop(); m_second->OnStop(); }
void MakeUpCompositeActivity::OnInputDown(glm::vec2 in_screenPos) { m_first->OnInputDown(in_screenPos); m_second->OnInputDown(in_screenPos); }
void MakeUpCompositeActivity::OnInputDragged(glm::vec2 in_screenPos) {
    m_first->OnInputDragged(in_screenPos);
    m_second->OnInputDragged(in_screenPos);
}
void MakeUpCompositeActivity::OnInputUp() { m_first->OnInputUp(); m_second->OnInputUp(); }

// On failure out_pairedKey is left as it was, so callers must test the result before using it.
// in_where is the caller's name, used as the source of the warning.
bool MakeUpCompositeActivity::TryGetPairedKey(const std::string& in_itemId, std::string& out_pairedKey, const char* in_where) const {
    const MakeUpData* item = MakeUpBank::GetInstance().MakeUp.Find(in_itemId);
    if (item == nullptr) {
        engine::Log::Warning(in_where, "the make-up bank has no item '{}'; its paired part is not selected", in_itemId);
        return false;
    }
    out_pairedKey = item->PairedKey;
    return true;
}

// ---- Eyeliner -------------------------------------------------------------------------------

MakeUpActivityEyeliner::MakeUpActivityEyeliner(IMakeUpAvatar& in_avatar, IMakeUpFeedback& in_feedback,
                                               std::shared_ptr<const TextureRegion::Brush> in_brush)
    : MakeUpCompositeActivity(MakeUpActivityType::EYELINER, in_feedback), m_character(in_avatar.GetCharacterType()) {
    // Region and image names pair up by position, left before right. The erase palette is empty
    // because, on erase, OnItemSelected gives this part the name of her base line instead of the
    // eraser id.
    m_first = std::make_unique<MakeUpActivityRevealPainting>(
        in_avatar, in_feedback,
        MakeUpPaintingSetup{MakeUpActivityType::EYELINER, {Regions::EYELINER_BASE_LEFT, Regions::EYELINER_BASE_RIGHT},
                            {"eyeliner_left_base", "eyeliner_right_base"}, in_brush, "MakeUp_EYELINER", k_eyesClosedSectionAnims, "", true});
    // This part does receive the eraser id, and its empty erase palette makes it clear its read
    // regions, so the brush then wipes the extended line.
    m_second = std::make_unique<MakeUpActivityRevealPainting>(
        in_avatar, in_feedback,
        MakeUpPaintingSetup{MakeUpActivityType::EYELINER, {Regions::EYELINER_LEFT, Regions::EYELINER_RIGHT},
                            {"makeup/eyeliner_left", "makeup/eyeliner_right"}, in_brush, "", {}, "", false});
}

// For an item X whose PairedKey is Y, the first part gets Y and the second gets X. If the bank has
// no X, the first part is not called and keeps its earlier selection, while the second is still
// called with X.
void MakeUpActivityEyeliner::OnItemSelected(const std::string& in_name, LockBank::LockType in_lockedByType, bool in_automaticSelection) {
    if (in_name != MakeUpPainting::k_eraserId) {
        std::string baseLine;
        if (TryGetPairedKey(in_name, baseLine, "MakeUpActivityEyeliner::OnItemSelected")) {
            m_first->OnItemSelected(baseLine, in_lockedByType, in_automaticSelection);
        }
        if (!in_automaticSelection) m_feedback.SendTutorialMessage("EyelinerSelected_" + in_name);
    } else {
        // The base line goes in as an ordinary item, so the first part loads its images and the
        // brush paints them instead of wiping.
        m_first->OnItemSelected(CharacterMakeUp::GetBaseEyelinerName(m_character), in_lockedByType, in_automaticSelection);
    }
    m_second->OnItemSelected(in_name, in_lockedByType, in_automaticSelection);
}

// ---- Eye shadow -----------------------------------------------------------------------------

MakeUpActivityEyeshadow::MakeUpActivityEyeshadow(IMakeUpAvatar& in_avatar, IMakeUpFeedback& in_feedback,
                                                 std::shared_ptr<const TextureRegion::Brush> in_brush)
    : MakeUpCompositeActivity(MakeUpActivityType::EYESHADOW, in_feedback) {
    m_first = std::make_unique<MakeUpActivityRevealPainting>(
        in_avatar, in_feedback,
        MakeUpPaintingSetup{MakeUpActivityType::EYESHADOW, {Regions::EYESHADOW_LEFT, Regions::EYESHADOW_RIGHT},
                            {"makeup/eyeshadow_left", "makeup/eyeshadow_right"}, in_brush, "MakeUp_EYESHADOW", k_eyesClosedSectionAnims, "",
                            true});
    // The lid gradient used for erasing is worked out once, here, from the avatar's character
    // type, and stays the same for the life of this mode.
    m_second = std::make_unique<MakeUpActivityColourPainting>(
        in_avatar, in_feedback,
        MakeUpPaintingSetup{MakeUpActivityType::EYESHADOW, {Regions::EYELID_LEFT, Regions::EYELID_RIGHT},
                            {"makeup/eyelid_left", "makeup/eyelid_right"}, in_brush, "", {},
                            CharacterMakeUp::GetLidEraserGradientName(in_avatar.GetCharacterType()), false});
}

// The roles are the reverse of the eyeliner's: the first part takes the chosen id itself and the
// second takes the paired key.
void MakeUpActivityEyeshadow::OnItemSelected(const std::string& in_name, LockBank::LockType in_lockedByType, bool in_automaticSelection) {
    if (in_name != MakeUpPainting::k_eraserId) {
        std::string lidGradient;
        if (TryGetPairedKey(in_name, lidGradient, "MakeUpActivityEyeshadow::OnItemSelected")) {
            m_second->OnItemSelected(lidGradient, in_lockedByType, in_automaticSelection);
        }
        if (!in_automaticSelection) m_feedback.SendTutorialMessage("EyeShadowSelected_" + in_name);
    } else {
        // The eraser id can be passed on unchanged, since the lid part carries its own erase
        // gradient in its setup.
        m_second->OnItemSelected(in_name, in_lockedByType, in_automaticSelection);
    }
    m_first->OnItemSelected(in_name, in_lockedByType, in_automaticSelection);
}

} // namespace game
