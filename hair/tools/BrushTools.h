#pragma once
// Taking hold of strands with the finger. The Brusher grabs each strand the finger touches, splits
// the touched segment at the finger and lines the strand up from the root towards the finger
// while the rest hangs free; when the finger leaves the strand the split heals, so a stroke keeps
// every strand's segment count and length. BrushTool is a Brusher with sound and score; the
// design tools use one too. MousseTool drags the touched stretch of each strand with the finger
// and locks the strand in its new shape on release.
// Held strands are kept as their root's Ref and strand generation and their segments as indices:
// a strand shaved, replaced or destroyed meanwhile is dropped, never touched.

#include "hair/tools/HairTool.h"

#include "engine/core/Ref.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace game {

class Brusher {
public:
    // One held strand: its root and generation, the split segment and (right after it) the
    // sub-segment holding the rest of its length.
    struct Data {
        engine::Ref<HairRoot> m_root;
        uint32_t m_generation = 0;
        int m_segment = -1;
        int SubSegment() const { return m_segment + 1; }
        // The held strand, or null once it is gone.
        HairStrand* GetStrand() const;
    };

    Brusher() { m_data.reserve(32); }

    void UpdateInput(glm::vec2 in_point, std::span<const HairToolHit> in_hits);
    // Releases every held strand and merges the head's active sorting back.
    void EndInput();
    bool HasStrands() const { return !m_data.empty(); }

private:
    bool Holds(const HairRoot& in_root) const;
    static void OnStrandPickedByTool(const Data& in_data);
    // True when the strand is to be released.
    static bool OnStrandUpdatedByTool(glm::vec2 in_point, Data& io_data);
    static void OnStrandReleasedByTool(const Data& in_data);

    std::vector<Data> m_data;
};

class BrushTool final : public HairTool {
public:
    Tool HairToolType() const override { return Tool::BRUSH; }
    void UpdateInput(glm::vec2 in_point, std::span<const HairToolHit> in_hits) override;
    void EndInput() override;
    std::string_view GetRewardName() const override { return "HairTool_Brush"; }
    glm::vec3 GetRewardSource() const override { return m_rewardSource; }

private:
    glm::vec3 m_rewardSource{0.0f};  // the finger's previous point; zero between strokes
    Brusher m_brusher;
    bool m_isAudioPlaying = false;
};

class MousseTool final : public HairTool {
public:
    static constexpr float k_effectMultiplierRoot = 1.0f;
    static constexpr float k_effectMultiplierTip = 1.0f;
    static constexpr float k_effectSizeRoot = 14.0f;
    static constexpr float k_effectSizeTip = 8.0f;

    MousseTool();

    Tool HairToolType() const override { return Tool::MOUSSE; }
    float InputWidthRadius() const override { return 0.5f; }
    float InputEndRadius() const override { return 1.0f; }
    void BeginInput() override;
    void EndInput() override;
    void UpdateInput(glm::vec2 in_point, std::span<const HairToolHit> in_hits) override;
    std::string_view GetRewardName() const override { return "HairTool_Mousse"; }
    glm::vec3 GetRewardSource() const override { return m_rewardSource; }

private:
    struct Held {
        engine::Ref<HairRoot> m_root;
        uint32_t m_generation = 0;
    };

    void OnStrandPickedByTool(HairRoot& io_root);
    static void OnStrandUpdatedByTool(glm::vec2 in_delta, HairStrand& io_strand, const HairInputData& in_hit);
    static void OnStrandReleasedByTool(HairStrand& io_strand);
    void ReleaseAll();
    void HandleParticleEffect(const glm::vec3& in_position, int in_touchCount);

    std::shared_ptr<const std::vector<float>> m_mousseFlexAngles;
    bool m_firstUpdate = false;
    glm::vec2 m_previousPosition{0.0f};
    std::vector<Held> m_strands;
    glm::vec3 m_rewardSource{0.0f};
};

} // namespace game
