#pragma once
// Free painting of the edited nail with a round brush sized to the nail. The pointer only
// records where the finger is; each frame paints the segment from the previous frame's point
// to this one, so a stroke that leaves the nail and comes back starts afresh. Progress is the
// stroke's length in nail units. Owned by FSNails for the scene. Main thread only.

#include "activities/nails/NailsActivity.h"
#include "character/texture/TextureRegion.h"

#include <optional>
#include <vector>

namespace game {

class NailsActivityColourPainting final : public INailsActivity {
public:
    static constexpr const char* k_eraserId = "Eraser";
    static constexpr const char* k_subTask = "Nails_Colour";
    static constexpr const char* k_paintSound = "SFX_Tool_Use_NAILCOLOUR";
    static constexpr const char* k_dragStartMessage = "NailsPaintDragStart";
    static constexpr const char* k_dragEndMessage = "NailsPaintDragEnd";

    // The brush's diameter and the radius of its full-strength core, in pixels, for a colour
    // region in_regionWidth wide: W = floor(width x R), core = (W div 2) - floor(feather x R).
    struct BrushSize {
        int m_width = 0;
        int m_coreRadius = 0;
    };
    static BrushSize ComputeBrushSize(float in_normalisedWidth, float in_normalisedFeather, int in_regionWidth);

    NailsActivityColourPainting(INailsActivityHost& in_host, NailsActivityType in_type, float in_normalisedBrushWidth,
                                float in_normalisedBrushFeather, float in_brushStep);

    bool SupportsActivityType(NailsActivityType in_type) const override { return in_type == m_supportedActivity; }
    void OnStart() override;
    void OnItemSelected(const std::string& in_id, LockBank::LockType in_lockedByType) override;
    void OnUpdate() override;
    void OnStop() override;
    void OnInputDown(glm::vec2 in_screen) override;
    void OnInputDragged(glm::vec2 in_screen) override;
    void OnInputUp() override;

    // Null until the first start.
    const TextureRegion::Brush* GetBrush() const { return m_brush ? &*m_brush : nullptr; }
    bool IsPainting() const { return m_painting; }
    const std::string& GetRewardSuffix() const { return m_rewardSuffix; }

private:
    // False when the point is off the nail (the stroke ends there).
    bool TrackPointer(glm::vec2 in_screen);
    void CloseUsageSpan();

    INailsActivityHost& m_host;
    NailsActivityType m_supportedActivity;
    float m_normalisedBrushWidth;
    float m_normalisedBrushFeather;
    float m_brushStep;
    std::optional<TextureRegion::Brush> m_brush;
    std::span<const Colour> m_colours;  // the selected gradient's; empty while erasing
    bool m_erase = false;
    std::string m_selectedColourGradientName;
    LockBank::LockType m_lockedByType = LockBank::LockType::NONE;
    bool m_painting = false;
    glm::vec2 m_currentUV{0.0f};
    glm::vec2 m_prevUV{0.0f};
    glm::vec3 m_currentWorldPos{0.0f};
    int m_audioInstanceID = INailsActivityHost::k_noSound;
    bool m_trackingUsageForMetrics = false;
    std::string m_rewardSuffix;
    std::string m_subTask;  // k_subTask + suffix, built at start so a frame builds no string
    std::string m_toolName; // "<type>_<gradient>", for the usage events
};

} // namespace game
