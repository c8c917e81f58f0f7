#pragma once
// Eyelashes, and the parts of the eyeliner and the eye shadow: the selected item's palette
// images are loaded into hidden read regions and the finger uncovers them through the brush.
// "Eraser" loads the erase item as the palette (her own lashes or base line), or, without one,
// empties the palette so that the brush wipes the paint away. Owned by the scene's state or by
// a composite mode. Main thread only.

#include "activities/makeup/MakeUpPainting.h"

#include <string>

namespace game {

class MakeUpActivityRevealPainting final : public MakeUpPainting {
public:
    static constexpr const char* k_tempTextureReferenceLabel = "MakeUpActivityRevealPainting";

    // Nothing is loaded until a palette is selected.
    MakeUpActivityRevealPainting(IMakeUpAvatar& in_avatar, IMakeUpFeedback& in_feedback, MakeUpPaintingSetup in_setup);

    // An id the make-up bank lacks loads nothing (logged); the previous palette stays and the
    // selection still counts as made.
    void OnItemSelected(const std::string& in_name, LockBank::LockType in_lockedByType, bool in_automaticSelection) override;
    void OnStop() override;
    // Writes the item's slot images over the read regions; false when the bank lacks it.
    bool LoadPalette(const std::string& in_selectedPalette);

protected:
    bool IsItemSelected() const override { return m_isItemSelected; }
    void PaintRegion(std::size_t in_i, const MakeUpWorkRegion& in_work) override;

private:
    bool m_isItemSelected = false;
};

} // namespace game
