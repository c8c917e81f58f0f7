#pragma once
// What the painting modes share: the brush-sized work rectangle around the finger, and the
// stroke itself (the finger's world points, the avatar's stroke animations, the paint sound,
// one score per region hit, the usage span and the tutorial messages). A painting mode works on
// two regions of the avatar's make-up layer at once (left and right, or top and bottom lip);
// the subclass says whether an item is selected and paints one region's work rectangle.
// Owned by the scene's state; holds the avatar, which outlives it. Main thread only.

#include "activities/makeup/IMakeUpActivity.h"
#include "character/makeup/CharacterMakeUp.h"
#include "character/texture/TextureRegion.h"

#include <array>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <string_view>

namespace engine { class Slot; }

namespace game {

class IMakeUpAvatar;
class IMakeUpFeedback;

// The sub-rectangle of a w x h region that a brush of half size (hw, hh) touches around uv,
// and where the brush's (0, 0) lands in it: zero, or negative by the part cut off at the edge.
struct MakeUpWorkRegion {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    int brushX = 0;
    int brushY = 0;
};
MakeUpWorkRegion CalculateWorkRegion(glm::vec2 in_uv, int in_regionW, int in_regionH, int in_halfBrushW, int in_halfBrushH);

// The avatar animations around a stroke: start, middle (looping), end, success. Empty lists
// play nothing.
struct MakeUpSectionAnims {
    std::array<std::span<const std::string_view>, 4> m_lists{};
    bool IsEmpty() const { return m_lists[0].empty(); }
};

// The stroke animations with her eyes closed (lashes excepted, the eye modes) and open.
extern const MakeUpSectionAnims k_eyesClosedSectionAnims;
extern const MakeUpSectionAnims k_eyesOpenSectionAnims;

struct MakeUpPaintingSetup {
    MakeUpActivityType m_type = MakeUpActivityType::EYESHADOW;
    std::array<CharacterMakeUp::Regions, 2> m_regions{};
    std::array<std::string_view, 2> m_slots{};
    std::shared_ptr<const TextureRegion::Brush> m_brush;
    std::string m_rewardId;           // empty: the mode scores nothing
    MakeUpSectionAnims m_animations;
    std::string m_erasePaletteName;   // empty: none
    bool m_shouldTrackUsageMetrics = false;
};

class MakeUpPainting : public IMakeUpActivity {
public:
    static constexpr const char* k_eraserId = "Eraser";

    bool SupportsActivityType(MakeUpActivityType in_type) const override { return in_type == m_setup.m_type; }
    void OnStart() override {}
    void OnUpdate() override {}
    void OnStop() override;
    void OnInputDown(glm::vec2 in_screenPos) override;
    void OnInputDragged(glm::vec2 in_screenPos) override;
    void OnInputUp() override;

    const std::string& GetSelectedName() const { return m_selectedName; }

protected:
    // Takes read region 1, the saving and the display region of each make-up region, and the
    // bones of the two slots.
    MakeUpPainting(IMakeUpAvatar& in_avatar, IMakeUpFeedback& in_feedback, MakeUpPaintingSetup in_setup);

    virtual bool IsItemSelected() const = 0;
    // Paints region i's work rectangle; the subclass prepares its source regions there too.
    virtual void PaintRegion(std::size_t in_i, const MakeUpWorkRegion& in_work) = 0;

    // Closes an open usage span with the selected name.
    void CloseUsageSpan();
    // Remembers the selection for the usage span.
    void SetSelection(const std::string& in_name, LockBank::LockType in_lockedByType);
    // "ItemSelected_" + the type in lower case + "_" + in_name, unless automatic.
    void SendItemSelectedMessage(const std::string& in_name, bool in_automaticSelection);
    // Drops the saving and display regions' work arrays without writing.
    void DropTargets();
    // The item's slot images, in file order, written over the first two of in_targets; false
    // when the make-up bank lacks the item (logged, nothing loaded).
    bool LoadItemImages(const std::string& in_itemId, std::array<TextureRegion*, 2>& in_targets, const char* in_owner,
                        const char* in_where);

    IMakeUpAvatar& m_avatar;
    IMakeUpFeedback& m_feedback;
    MakeUpPaintingSetup m_setup;
    std::array<TextureRegion*, 2> m_savingRegions{};
    std::array<TextureRegion*, 2> m_displayRegions{};
    std::array<TextureRegion*, 2> m_readRegions1{};

private:
    void PlaySection(std::size_t in_section, bool in_queued, bool in_loop, float in_delay);
    void PaintSound();
    glm::vec2 ToWorld(glm::vec2 in_screenPos) const;

    std::array<const engine::Slot*, 2> m_slotsPainted{};  // of the avatar's skeleton, which outlives the mode
    std::string m_paintSoundId;
    int m_audioInstanceIDPaint;
    bool m_trackingUsageForMetrics = false;
    std::string m_selectedName;
    LockBank::LockType m_lockedByType = LockBank::LockType::NONE;
    glm::vec2 m_prevTouch{0.0f};
    glm::vec2 m_currentTouch{0.0f};
    std::mt19937 m_random{std::random_device{}()};
};

} // namespace game
