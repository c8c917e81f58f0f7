/*
 * Implements two painting modes that share one scheme: a constructor loads the character's
 * luminance patterns into read region 1, OnItemSelected sets the paint source, and PaintRegion
 * applies it under the brush. The source is a colour gradient in one mode and a pattern image in
 * the other. Each stroke step is computed in the saving region, carried from there to the display
 * region through the same brush, and then both are pushed.
 */
#include "activities/makeup/MakeUpActivityColourPainting.h"

#include "activities/makeup/MakeUpAvatar.h"
#include "character/texture/ColourGradient.h"
#include "character/texture/ColourGradientBank.h"
#include "character/model/CharacterUtils.h"

#include "engine/core/Log.h"

namespace game {

namespace {

// Every region of a pair prepares the same work rectangle, keeping what it holds.
void Prepare(TextureRegion* in_region, const MakeUpWorkRegion& in_work) {
    if (in_region != nullptr) in_region->PrepareWorkRegion(in_work.x, in_work.y, in_work.w, in_work.h, false);
}

// The target (saving then display) takes the painted pixels through the brush and is pushed.
void CopyThroughBrush(TextureRegion& in_saving, TextureRegion& in_display, const TextureRegion::Brush& in_brush,
                      const MakeUpWorkRegion& in_work) {
    // Reads what the paint call has just written to the saving region, so it has to run after that
    // call. Both pushes follow once the two work arrays are final.
    in_display.ArrayBrush(in_saving, in_brush, in_work.brushX, in_work.brushY, 0, false);
    in_saving.PushWorkArray(false);
    in_display.PushWorkArray(false);
}

} // namespace

// ---- Colour ---------------------------------------------------------------------------------

MakeUpActivityColourPainting::MakeUpActivityColourPainting(IMakeUpAvatar& in_avatar, IMakeUpFeedback& in_feedback,
                                                           MakeUpPaintingSetup in_setup)
    : MakeUpPainting(in_avatar, in_feedback, std::move(in_setup)) {
    const std::string characterName = CharacterUtils::CharacterToName(m_avatar.GetCharacterType());
    for (std::size_t i = 0; i < 2; ++i) {
        // Slot i pairs m_setup.m_regions[i] with m_readRegions1[i]; a slot without a read region
        // is skipped, so a mode may use just one of the two.
        if (m_readRegions1[i] == nullptr) continue;
        CharacterMakeUp::LoadPatternIntoRegion(CharacterMakeUp::GetPatternPath(m_setup.m_regions[i], characterName), *m_readRegions1[i],
                                               k_tempTextureReferenceLabel);
    }
}

// For the eraser only the gradient looked up is replaced: the selection and the message still
// carry the eraser's id. An empty palette name, an unknown gradient and one without colours all
// end in the same early return, before the colours or the selection change. A first successful
// choice sets m_hasColours, and nothing here clears it again, so the colours survive a stop of the
// mode.
void MakeUpActivityColourPainting::OnItemSelected(const std::string& in_name, LockBank::LockType in_lockedByType,
                                                  bool in_automaticSelection) {
    CloseUsageSpan();
    const std::string& gradientName = in_name == k_eraserId ? m_setup.m_erasePaletteName : in_name;
    const ColourGradient* gradient = gradientName.empty() ? nullptr : ColourGradientBank::GetInstance().GetGradient(gradientName);
    if (gradient == nullptr || gradient->Colors().empty()) {
        engine::Log::Warning("MakeUpActivityColourPainting::OnItemSelected", "{}: no gradient '{}' for '{}'; the previous colours stay",
                             MakeUpActivityTypeName(m_setup.m_type), gradientName, in_name);
        return;
    }
    m_colours = gradient->Colors();
    m_hasColours = true;
    SetSelection(in_name, in_lockedByType);
    SendItemSelectedMessage(in_name, in_automaticSelection);
}

// Dereferences the luminance, saving and display regions of slot in_i without a check, so it may
// only be called for a slot that has all three. They are prepared on the same rectangle first,
// because the brush calls combine them pixel by pixel.
void MakeUpActivityColourPainting::PaintRegion(std::size_t in_i, const MakeUpWorkRegion& in_work) {
    TextureRegion& luminance = *m_readRegions1[in_i];
    TextureRegion& saving = *m_savingRegions[in_i];
    TextureRegion& display = *m_displayRegions[in_i];
    Prepare(&luminance, in_work);
    Prepare(&saving, in_work);
    Prepare(&display, in_work);
    saving.ColorGradientBrushMasked(luminance, m_colours, *m_setup.m_brush, in_work.brushX, in_work.brushY, 0, false);
    CopyThroughBrush(saving, display, *m_setup.m_brush, in_work);
}

// ---- Pattern --------------------------------------------------------------------------------

MakeUpActivityPatternPainting::MakeUpActivityPatternPainting(IMakeUpAvatar& in_avatar, IMakeUpFeedback& in_feedback,
                                                             MakeUpPaintingSetup in_setup)
    : MakeUpPainting(in_avatar, in_feedback, std::move(in_setup)) {
    const CharacterMakeUp* makeUp = m_avatar.GetMakeUp();
    const std::string characterName = CharacterUtils::CharacterToName(m_avatar.GetCharacterType());
    for (std::size_t i = 0; i < 2; ++i) {
        // Without a make-up layer the pattern slots stay null, and PaintRegion then paints nothing
        // for them.
        if (makeUp != nullptr) m_patternRegions[i] = makeUp->GetReadRegion2(m_setup.m_regions[i]);
        if (m_readRegions1[i] == nullptr) continue;
        CharacterMakeUp::LoadPatternIntoRegion(CharacterMakeUp::GetPatternPath(m_setup.m_regions[i], characterName), *m_readRegions1[i],
                                               k_tempTextureReferenceLabel);
    }
}

void MakeUpActivityPatternPainting::OnItemSelected(const std::string& in_name, LockBank::LockType in_lockedByType,
                                                   bool in_automaticSelection) {
    CloseUsageSpan();
    SetSelection(in_name, in_lockedByType);
    m_itemSelected = true;
    LoadItemImages(in_name, m_patternRegions, k_tempTextureReferenceLabel, "MakeUpActivityPatternPainting::OnItemSelected");
    SendItemSelectedMessage(in_name, in_automaticSelection);
}

// Besides the base's stop, drops the work arrays of the pattern regions, which are this class's
// own members. Clearing m_itemSelected means an item has to be selected again before
// IsItemSelected reports true, unlike in the colour mode.
void MakeUpActivityPatternPainting::OnStop() {
    MakeUpPainting::OnStop();
    for (TextureRegion* region : m_patternRegions) {
        if (region != nullptr) region->DiscardWorkArray();
    }
    m_itemSelected = false;
}

// Differs from the colour mode in its fourth region: the pattern must be prepared on the same
// rectangle as the others before PatternBrush reads it together with the luminance.
void MakeUpActivityPatternPainting::PaintRegion(std::size_t in_i, const MakeUpWorkRegion& in_work) {
    TextureRegion* pattern = m_patternRegions[in_i];
    if (pattern == nullptr) return;
    TextureRegion& luminance = *m_readRegions1[in_i];
    TextureRegion& saving = *m_savingRegions[in_i];
    TextureRegion& display = *m_displayRegions[in_i];
    Prepare(&luminance, in_work);
    Prepare(pattern, in_work);
    Prepare(&saving, in_work);
    Prepare(&display, in_work);
    saving.PatternBrush(luminance, *pattern, *m_setup.m_brush, in_work.brushX, in_work.brushY, 0, false);
    CopyThroughBrush(saving, display, *m_setup.m_brush, in_work);
}

} // namespace game
