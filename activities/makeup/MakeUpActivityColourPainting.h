#pragma once
// Lipstick colour, eyebrows and the eyelid colour of an eye shadow: each pixel under the brush
// takes the colour of the selected gradient that the region's luminance picks, so the colour
// follows the shading. "Eraser" paints the erase gradient (her own colours). Also the default
// fill of a character's lips, brows and lids. Owned by the scene's state. Main thread only.

#include "activities/makeup/MakeUpPainting.h"

#include <span>
#include <string>

namespace game {

class MakeUpActivityColourPainting final : public MakeUpPainting {
public:
    static constexpr const char* k_tempTextureReferenceLabel = "MakeUpActivityColourPainting";

    // Loads each region's luminance pattern for this character into its read region 1.
    MakeUpActivityColourPainting(IMakeUpAvatar& in_avatar, IMakeUpFeedback& in_feedback, MakeUpPaintingSetup in_setup);

    // The gradient in_name (or, for "Eraser", the erase gradient); a name the gradient bank
    // lacks is ignored (logged) and the previous colours stay.
    void OnItemSelected(const std::string& in_name, LockBank::LockType in_lockedByType, bool in_automaticSelection) override;

    // The default fill: the make-up layer's one implementation (CharacterMakeUp::InitFill).
    static bool InitFill(int in_regionIdx, const std::string& in_patternPath, std::span<const Colour> in_gradientColour,
                         TextureRegion& in_patternR, TextureRegion& in_savingR, TextureRegion& in_displayR) {
        return CharacterMakeUp::InitFill(in_regionIdx, in_patternPath, in_gradientColour, in_patternR, in_savingR, in_displayR);
    }

protected:
    bool IsItemSelected() const override { return m_hasColours; }
    void PaintRegion(std::size_t in_i, const MakeUpWorkRegion& in_work) override;

private:
    std::span<const Colour> m_colours;  // the gradient bank's, valid for the whole run
    bool m_hasColours = false;
};

// The lipstick pattern: a patterned texture lightened by the lips' luminance, the pattern of
// the selected make-up bank item in read region 2. Owned by the scene's state. Main thread only.
class MakeUpActivityPatternPainting final : public MakeUpPainting {
public:
    static constexpr const char* k_tempTextureReferenceLabel = "MakeUpActivityPatternPainting";

    MakeUpActivityPatternPainting(IMakeUpAvatar& in_avatar, IMakeUpFeedback& in_feedback, MakeUpPaintingSetup in_setup);

    // Loads the item's slot images into the pattern regions; an id the bank lacks loads nothing
    // (logged) and the previous pattern stays.
    void OnItemSelected(const std::string& in_name, LockBank::LockType in_lockedByType, bool in_automaticSelection) override;
    void OnStop() override;

protected:
    bool IsItemSelected() const override { return m_itemSelected; }
    void PaintRegion(std::size_t in_i, const MakeUpWorkRegion& in_work) override;

private:
    std::array<TextureRegion*, 2> m_patternRegions{};
    bool m_itemSelected = false;
};

} // namespace game
