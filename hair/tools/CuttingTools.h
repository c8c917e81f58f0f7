#pragma once
// The tools that change how much hair there is: the scissors (straight or feathered cuts where
// the finger crosses a strand), the clipper and razor (whole strands near the root, cuts further
// out, the razor also clears stubble) and the grow tools (new strands on bare roots, touched
// strands back towards their maximum; the ponytail variant puts full ponytails on their roots).
// Built once by ToolService; stroke state lives for one stroke and holds roots by Ref.

#include "hair/tools/HairTool.h"

#include "engine/core/Ref.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace engine { class ParticleSystem; class SceneObject; }

namespace game {

class HairStubble;

// The scissors leave a sparkling trail behind the finger, pink for straight cuts and blue for
// feathered ones; the trails of ended strokes fade in their container until their sparkles die.
class CutTool final : public HairTool {
public:
    static constexpr const char* k_trailTemplate = "Prefabs/TrailRenderers/cutting_trail";
    static constexpr const char* k_containerName = "CutParticlesContainer";
    static constexpr glm::vec4 k_pinkColor{1.0f, 30.0f / 255.0f, 253.0f / 255.0f, 1.0f};
    static constexpr glm::vec4 k_blueColor{39.0f / 255.0f, 88.0f / 255.0f, 177.0f / 255.0f, 1.0f};

    explicit CutTool(bool in_feathered) : m_feathered(in_feathered) {}

    Tool HairToolType() const override { return m_feathered ? Tool::SCISSORS_ANGLED : Tool::SCISSORS_FLAT; }
    void Activate() override;
    void BeginInput() override;
    void EndInput() override;
    void UpdateInput(glm::vec2 in_point, std::span<const HairToolHit> in_hits) override;
    void Deactivate() override;
    std::string_view GetRewardName() const override { return "HairTool_Cut"; }
    glm::vec3 GetRewardSource() const override { return m_rewardSource; }

    // The trail of the current stroke, or null.
    engine::SceneObject* GetTrail() const { return m_cuttingTrail.Get(); }
    // Destroys the ended strokes' trails whose sparkles have all died.
    void CleanupOldParticles();

private:
    bool m_feathered = false;
    engine::Ref<engine::SceneObject> m_cuttingTrail;
    engine::Ref<engine::SceneObject> m_cutParticlesContainer;
    engine::Ref<engine::ParticleSystem> m_sparkleParticles;
    glm::vec3 m_rewardSource{0.0f};
};

class ShaverTool final : public HairTool {
public:
    static constexpr float k_rootDistance = 0.5f;
    static constexpr float k_scorePerShave = 0.01f;
    static constexpr float k_scorePerRoot = 1.0f;
    static constexpr float k_scorePerCutDistance = 0.1f;

    explicit ShaverTool(bool in_buzz) : m_buzz(in_buzz) {}

    Tool HairToolType() const override { return m_buzz ? Tool::SHAVER_BUZZ : Tool::SHAVER_BALD; }
    void Activate() override;
    void Deactivate() override;
    void BeginInput() override;
    void EndInput() override;
    void UpdateInput(glm::vec2 in_point, std::span<const HairToolHit> in_hits) override;
    std::string_view GetRewardName() const override { return m_buzz ? "HairTool_Clipper" : "HairTool_Razor"; }
    glm::vec3 GetRewardSource() const override { return m_rewardSource; }

private:
    bool m_buzz = false;
    engine::Ref<HairStubble> m_hairStubble;
    glm::vec3 m_rewardSource{0.0f};
};

class GrowTool final : public HairTool {
public:
    static constexpr int k_activeSortingFrames = 30;

    // Masks are bit sets over HairStrandType (bit 1 << type).
    GrowTool(Tool in_toolType, int in_initTypeMask, int in_growTypeMask, float in_initialLength, float in_growthRate);

    Tool HairToolType() const override { return m_toolType; }
    bool CanInteractWithStrandType(HairStrandType in_type) const override { return HasType(m_interactTypeMask, in_type); }
    bool ShouldTrackDefaultUsageForMetrics() const override { return !HasType(m_initTypeMask, HairStrandType::PONYTAIL); }
    void Activate() override;
    void Deactivate() override;
    void EndInput() override;
    void UpdateInput(glm::vec2 in_point, std::span<const HairToolHit> in_hits) override;
    std::string_view GetRewardName() const override { return "HairTool_Grow"; }
    glm::vec3 GetRewardSource() const override { return m_rewardSource; }

private:
    // One root touched in this stroke; its strand is read from the root each frame, so a strand
    // shaved or replaced meanwhile is never touched through the entry.
    struct GrowData {
        engine::Ref<HairRoot> m_root;
        bool m_grow = false;
        bool m_created = false;
    };

    static bool HasType(int in_mask, HairStrandType in_type) { return (in_mask & (1 << static_cast<int>(in_type))) != 0; }
    GrowData* FindEntry(const HairRoot& in_root);
    void CreateStrand(HairRoot& io_root);

    Tool m_toolType = Tool::GROW;
    int m_initTypeMask = 0;
    int m_growTypeMask = 0;
    int m_interactTypeMask = 0;
    float m_initialLength = 1.0f;
    float m_growthRate = 0.0f;
    engine::Ref<HairStubble> m_hairStubble;
    bool m_isAudioPlaying = false;
    glm::vec3 m_rewardSource{0.0f};
    std::vector<GrowData> m_growData;  // capacity kept between strokes
};

} // namespace game
