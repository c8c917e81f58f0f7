#pragma once
// The base of every hair tool: its identity and salon section, its usage analytics span, its use
// sound, its score towards the salon's reward sub-tasks and the per-root input ranges of the
// painting tools. Tools are built once by ToolService and live as long as it; they hold scene
// objects only through Refs. Main thread only.

#include "hair/sim/HairStrand.h"

#include "framework/media/AudioChannels.h"

#include "engine/core/Ref.h"
#include "engine/serial/EnumNames.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

class HairRoot;
class SalonParticleService;

// One hit of this frame's pointer on a root: the root and what the hit test found on it.
// The root pointer is valid for the frame of the UpdateInput call only.
struct HairToolHit {
    HairRoot* m_root = nullptr;
    HairInputData m_data;
};

// The strand a tool took hold of, found again: null once the root is gone or its strand was
// shaved or replaced (a new strand generation).
HairStrand* FindHeldStrand(const engine::Ref<HairRoot>& in_root, uint32_t in_generation);

enum class UISelectionType { AUTO = 0, MANUAL = 1 };

class HairTool {
public:
    enum class Tool {
        NONE = -1,
        SHOWER = 0, SHAMPOO, MASK, DRYER, BRUSH, SCISSORS_FLAT, SCISSORS_ANGLED, GROW, SHAVER_BUZZ, SHAVER_BALD,
        MOUSSE, STRAIGHTENER, CURLER, TOASTER, BRAID, PONYTAIL, VOLTIFY, COLOR_SMALL, COLOR_LARGE, ACCESSORY,
        BACKGROUND, WAVY, COUNT
    };
    enum class ToolCategory { NONE = -1, ACCESSORIES = 0, WASH = 1, CUT = 2, DESIGN = 3, COLOUR = 4, STYLE = 5 };

    static constexpr int k_noSound = std::numeric_limits<int>::min();

    // The inputs one root received: this frame's extremes, the latest input, the travel between
    // inputs, last frame's extremes and where the range was last consumed. -1 means unset.
    class InputRange {
    public:
        float m_min = -1.0f;
        float m_max = -1.0f;
        float m_last = -1.0f;
        float m_travel = -1.0f;
        float m_prevMin = -1.0f;
        float m_prevMax = -1.0f;
        float m_validatedLast = -1.0f;
        bool m_touched = false;

        // This frame's span joined to the point where the range was last consumed.
        float ContinuousMin() const;
        float ContinuousMax() const;
        bool HasValue() const { return m_min != -1.0f; }
        // The first frame of a touch on the root, or a travel of at least the threshold.
        bool HasChanged(float in_threshold) const;
        void Reset() { *this = InputRange{}; }
        // Starts the next frame: the extremes move to prev, travel 0; last and validatedLast stay.
        void Next();
        void Validate() { m_validatedLast = m_last; }
        void AddInput(float in_value);
    };

    virtual ~HairTool() = default;

    static ToolCategory GetCategoryForTool(Tool in_tool);
    static std::string GetLockNameForTool(Tool in_tool);

    virtual float InputWidthRadius() const { return 0.0f; }
    virtual float InputEndRadius() const { return 0.0f; }
    virtual Tool HairToolType() const = 0;
    virtual bool CanInteractWithStrandType(HairStrandType) const { return true; }
    virtual void Activate();
    virtual void Deactivate();
    virtual void BeginInput();
    virtual void EndInput() { EndAudio(); }
    // This frame's hits, one per root in root order. Valid for this call only.
    virtual void UpdateInput(glm::vec2, std::span<const HairToolHit>) {}
    virtual void InactiveUpdate() {}
    virtual void ActiveUpdate() {}
    // The reward sub-task the tool scores to (a name that lives as long as the tool); none by default.
    virtual std::string_view GetRewardName() const { return {}; }
    virtual glm::vec3 GetRewardSource() const { return glm::vec3(0.0f); }
    virtual bool ShouldTrackDefaultUsageForMetrics() const { return true; }

    bool IsTrackingUsageForMetrics() const { return m_trackingUsageForMetrics; }

protected:
    // The scene director's particle service; null when the scene has none.
    SalonParticleService* ParticleService();
    // Score to the tool's reward sub-task through the scene's activity validation.
    void AddScore(float in_score);
    // Starts "SFX_Tool_Use_<tool>"; an id the audio banks lack plays nothing.
    void PlayAudio();
    // Stops the use sound only when it loops and still plays; forgets it in every case.
    void EndAudio();

    void ClearInputRanges() { m_inputRanges.clear(); }
    void NextInputRanges();
    void AddInputRanges(std::span<const HairToolHit> in_hits);
    // The range of a root, or null when it received no input since the last clear.
    InputRange* FindInputRange(const HairRoot& in_root);
    std::span<std::pair<engine::Ref<HairRoot>, InputRange>> GetInputRanges() { return m_inputRanges; }

private:
    std::vector<std::pair<engine::Ref<HairRoot>, InputRange>> m_inputRanges;  // in first-touch order
    std::string m_useSoundId;  // "SFX_Tool_Use_<tool>", named at the first PlayAudio
    AudioPlayMode m_soundPlayMode = AudioPlayMode::ONCE;
    int m_soundInstanceID = k_noSound;
    bool m_startTrackingUsageForMetrics = false;
    bool m_trackingUsageForMetrics = false;
};

} // namespace game

ENGINE_ENUM_NAMES(game::HairTool::Tool, SHOWER, SHAMPOO, MASK, DRYER, BRUSH, SCISSORS_FLAT, SCISSORS_ANGLED, GROW,
                  SHAVER_BUZZ, SHAVER_BALD, MOUSSE, STRAIGHTENER, CURLER, TOASTER, BRAID, PONYTAIL, VOLTIFY,
                  COLOR_SMALL, COLOR_LARGE, ACCESSORY, BACKGROUND, WAVY);
ENGINE_ENUM_NAMES(game::UISelectionType, AUTO, MANUAL);
