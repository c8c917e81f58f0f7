#pragma once
// The two colour brushes. The small one paints fine stripes of the chosen gradient along the
// strands, the large one broad bands; the large one also dyes the roots it passes close to (hair
// grown there later takes the dye) and colours the stubble under the finger. Each brush paints,
// on every touched strand, from where it last painted that strand to the farthest the finger
// reached on it this frame, so a fast stroke still leaves one continuous band.
// The chosen gradient is shared by both brushes and lives in the World (HairColourSelection):
// the salon's colour bottles write it, and it is dropped when the salon's tool service ends.
// Built once by ToolService; main thread only.

#include "hair/tools/HairTool.h"

#include "engine/core/Ref.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <functional>
#include <optional>

namespace game {

class HairStubble;

// The colour the bottles chose, one per World. Until a bottle is tapped the brushes paint with
// the gradient of the first bottle built, so they never paint with no colour at all.
struct HairColourSelection {
    using Colours = std::array<glm::vec4, 8>;
    std::optional<Colours> m_colour;        // the bottle tapped last
    std::optional<Colours> m_firstPicker;   // the first bottle built
    int m_layers = 0;                       // the chosen gradient's row count (kept for the bottles)
    // Filled by the salon's colour bottles: show the chosen bottle as selected, and clear it.
    std::function<void()> m_showSelection;
    std::function<void()> m_hideSelection;
};

class ColorTool final : public HairTool {
public:
    using Colours = HairColourSelection::Colours;
    static constexpr float k_rootDistance = 0.5f;
    static constexpr float k_smallBrushStep = 0.01f;
    static constexpr float k_largeBrushStep = 0.05f;

    explicit ColorTool(bool in_largeBrush)
        : m_largeBrush(in_largeBrush), m_minimumStep(in_largeBrush ? k_largeBrushStep : k_smallBrushStep) {}

    // --- The bottles' entry points (the running World's selection)
    // A bottle was tapped: both brushes paint with this gradient from now on.
    static void SetColor(const Colours& in_colours, int in_layers);
    // A bottle was built; the first one's gradient is what the brushes use until one is tapped.
    static void OfferPickerColor(const Colours& in_colours, int in_layers);
    // The colour the brushes paint with, or null when no bottle exists (they then paint nothing).
    static const Colours* GetColor();
    static int GetLayers();
    // Forgets the choice and the bottles (the salon scene ends).
    static void ResetSelection();

    Tool HairToolType() const override { return m_largeBrush ? Tool::COLOR_LARGE : Tool::COLOR_SMALL; }
    float InputEndRadius() const override { return 1.0f; }
    void Activate() override;
    void Deactivate() override;
    void BeginInput() override;
    void EndInput() override;
    void UpdateInput(glm::vec2 in_point, std::span<const HairToolHit> in_hits) override;
    std::string_view GetRewardName() const override { return "HairTool_Colour"; }
    glm::vec3 GetRewardSource() const override { return m_rewardSource; }

    // The score of the current (or last) stroke: the length painted.
    float GetStrokeScore() const { return m_strokeScore; }

private:
    bool m_largeBrush = false;
    float m_minimumStep = k_smallBrushStep;
    engine::Ref<HairStubble> m_hairStubble;
    glm::vec3 m_rewardSource{0.0f};
    float m_strokeScore = 0.0f;
    bool m_warnedNoColour = false;
};

} // namespace game
