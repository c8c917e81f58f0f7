/*
 * Paints by copying from hidden images. Selecting an item fills the read regions with its images,
 * or with transparent pixels for an eraser that has no palette. Each stroke then stamps the same
 * patch of the read region through the brush into the saving and display regions, which keeps
 * those two in step.
 */
#include "activities/makeup/MakeUpActivityRevealPainting.h"

namespace game {

MakeUpActivityRevealPainting::MakeUpActivityRevealPainting(IMakeUpAvatar& in_avatar, IMakeUpFeedback& in_feedback,
                                                           MakeUpPaintingSetup in_setup)
    : MakeUpPainting(in_avatar, in_feedback, std::move(in_setup)) {}

bool MakeUpActivityRevealPainting::LoadPalette(const std::string& in_selectedPalette) {
    return LoadItemImages(in_selectedPalette, m_readRegions1, k_tempTextureReferenceLabel, "MakeUpActivityRevealPainting::LoadPalette");
}

void MakeUpActivityRevealPainting::OnItemSelected(const std::string& in_name, LockBank::LockType in_lockedByType,
                                                  bool in_automaticSelection) {
    // The usage span is closed while the previous selection is still in place, before SetSelection
    // replaces it.
    CloseUsageSpan();
    m_isItemSelected = true;
    if (in_name != k_eraserId) {
        LoadPalette(in_name);
    } else if (!m_setup.m_erasePaletteName.empty()) {
        LoadPalette(m_setup.m_erasePaletteName);
    } else {
        for (TextureRegion* region : m_readRegions1) {
            if (region == nullptr) continue;
            // Pending work pixels are dropped before the whole region is filled with zero alpha. A
            // stroke then copies transparency over the paint.
            region->DiscardWorkArray();
            region->BlitColourToFullRegion(Colour32{0, 0, 0, 0});
        }
    }
    SetSelection(in_name, in_lockedByType);
    SendItemSelectedMessage(in_name, in_automaticSelection);
}

void MakeUpActivityRevealPainting::OnStop() {
    DropTargets();
    CloseUsageSpan();
    m_isItemSelected = false;
}

// All three regions must exist for in_i. The same rectangle is prepared in each, because the brush
// reads the palette at the place where it writes. The palette is a source here, so its work array
// is discarded, while the other two are pushed.
void MakeUpActivityRevealPainting::PaintRegion(std::size_t in_i, const MakeUpWorkRegion& in_work) {
    TextureRegion* regions[] = {m_readRegions1[in_i], m_savingRegions[in_i], m_displayRegions[in_i]};
    for (TextureRegion* region : regions) region->PrepareWorkRegion(in_work.x, in_work.y, in_work.w, in_work.h, false);
    const TextureRegion& palette = *m_readRegions1[in_i];
    m_savingRegions[in_i]->ArrayBrush(palette, *m_setup.m_brush, in_work.brushX, in_work.brushY, 0, false);
    m_displayRegions[in_i]->ArrayBrush(palette, *m_setup.m_brush, in_work.brushX, in_work.brushY, 0, false);
    m_readRegions1[in_i]->DiscardWorkArray();
    m_savingRegions[in_i]->PushWorkArray(false);
    m_displayRegions[in_i]->PushWorkArray(false);
}

} // namespace game
