#pragma once
// Three more tools of the wash section. The shampoo pins foam to the touched point of each
// touched segment and puffs foam and bubbles as the finger travels; the foam stays 40 s after
// the last stroke began (a stroke held longer lets its foam go every 40 s). The mask marks the
// segments the finger touches; once it has soaked in they sparkle, until water washes them
// (their wetness rises) or 30 s pass without new masking. The dryer blows every strand away from
// itself with a wobble and dries all hair at one unit of wetness a second. Built once by
// ToolService. Segments are held as root Ref, strand generation and index, so a cut, shave or
// replaced strand drops them instead of dangling.

#include "hair/tools/HairTool.h"

#include "engine/core/Ref.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <random>
#include <vector>

namespace engine { class ParticleSystem; class SceneObject; }

namespace game {

class ShampooTool final : public HairTool {
public:
    static constexpr float k_totalDuration = 40.0f;
    static constexpr float k_minDistanceBetweenParticles = 0.5f;
    static constexpr const char* k_shampooTemplate = "Prefabs/Particles/ShampooContainer";

    ShampooTool() { m_activeAttachments.reserve(64); }

    Tool HairToolType() const override { return Tool::SHAMPOO; }
    void BeginInput() override;
    void UpdateInput(glm::vec2 in_point, std::span<const HairToolHit> in_hits) override;
    void ActiveUpdate() override { Update(); }
    void InactiveUpdate() override { Update(); }
    std::string_view GetRewardName() const override { return "HairTool_Shampoo"; }
    glm::vec3 GetRewardSource() const override { return glm::vec3(m_lastParticleEmissionPos, 0.0f); }

    int GetFoamCount() const { return static_cast<int>(m_activeAttachments.size()); }

private:
    // One foam object on one segment; the attachment itself belongs to the attachment container.
    struct AttachmentData {
        engine::Ref<engine::SceneObject> m_object;
        engine::Ref<engine::ParticleSystem> m_particlesFoam;
        engine::Ref<engine::ParticleSystem> m_particlesBubbles;
        engine::Ref<HairRoot> m_root;
        uint32_t m_generation = 0;
        int m_segment = -1;
    };

    // A foam object pinned to the hit's strand at its length; false when none can be made.
    bool PinFoam(HairRoot& io_root, float in_length, AttachmentData& io_data);
    void Update();
    // The foam stops following its strands and stays where it is; the time starts again.
    void CleanUp();

    std::vector<AttachmentData> m_activeAttachments;
    std::vector<engine::ParticleSystem*> m_systemsScratch;  // a new foam object's systems
    float m_totalTimer = 0.0f;
    glm::vec2 m_lastParticleEmissionPos{0.0f};
    bool m_warnedNoTemplate = false;
};

class HairMaskTool final : public HairTool {
public:
    static constexpr float k_minMaxTimeBetweenSparkles = 0.25f;
    static constexpr float k_maxMaxTimeBetweenSparkles = 0.8f;
    static constexpr float k_soakingInTime = 1.4f;
    static constexpr float k_maskTotalDuration = 30.0f;
    static constexpr int k_maxSparklesPerEmission = 3;
    static constexpr int k_numSegmentsForFullSparkles = 10;
    static constexpr float k_minDistanceBetweenMaskParticles = 0.5f;
    static constexpr const char* k_sparkleTemplate = "Prefabs/Particles/Sparkle";

    HairMaskTool();

    Tool HairToolType() const override { return Tool::MASK; }
    void Activate() override;
    void BeginInput() override;
    void EndInput() override { EndAudio(); }
    void UpdateInput(glm::vec2 in_point, std::span<const HairToolHit> in_hits) override;
    void ActiveUpdate() override { UpdateSparkles(); }
    void InactiveUpdate() override { UpdateSparkles(); }
    std::string_view GetRewardName() const override { return "HairTool_Mask"; }
    glm::vec3 GetRewardSource() const override { return glm::vec3(m_lastMaskParticleEmissionPos, 0.0f); }

    int GetMaskedSegmentCount() const { return static_cast<int>(m_maskedHairSegments.size()); }
    float GetTimeBetweenSparkles() const { return m_timeBetweenSparkles; }
    // The pause after a burst: random between its floor and the bound for in_count masked segments.
    float NextTimeBetweenSparkles(int in_count);

private:
    struct SegmentData {
        engine::Ref<HairRoot> m_root;
        uint32_t m_generation = 0;
        int m_segment = -1;
        float m_addedTime = 0.0f;
        float m_wetness = 0.0f;
        HairSegment* Get() const;
    };

    void UpdateSparkles();
    void SetSparkleActive(bool in_active);

    float m_sparkleEmissionTimer = 0.0f;
    float m_timeBetweenSparkles = 0.0f;
    float m_maskTotalDurationTimer = 0.0f;
    glm::vec2 m_lastMaskParticleEmissionPos{0.0f};
    engine::Ref<engine::ParticleSystem> m_sparkleParticle;
    bool m_sparkleActive = false;
    std::vector<SegmentData> m_maskedHairSegments;
    std::mt19937 m_random{0x5eed};
};

class DryerTool final : public HairTool {
public:
    static constexpr float k_blowSpeed = 50.0f;
    static constexpr float k_waveMaxVariance = 0.5f;
    static constexpr float k_waveVariancePeriod = 0.6f;
    static constexpr float k_attachmentTime = 1.0f;
    static constexpr float k_attachmentForce = 40.0f;
    static constexpr glm::vec2 k_headPos{0.0f, 2.1f};
    static constexpr float k_nearDistanceSquared = 5.0f;

    DryerTool() {
        m_strands.reserve(64);
        m_attachments.reserve(32);
    }

    Tool HairToolType() const override { return Tool::DRYER; }
    void Activate() override;
    void Deactivate() override;
    void BeginInput() override;
    void EndInput() override;
    void UpdateInput(glm::vec2 in_point, std::span<const HairToolHit> in_hits) override;
    std::string_view GetRewardName() const override { return "HairTool_Dryer"; }
    glm::vec3 GetRewardSource() const override { return m_rewardSource; }

private:
    struct Held {
        engine::Ref<HairRoot> m_root;
        uint32_t m_generation = 0;
        HairStrand* Get() const;
    };

    float m_time = 0.0f;
    std::vector<Held> m_strands;
    std::vector<engine::Ref<engine::SceneObject>> m_attachments;  // riding strands; blown off once
    glm::vec3 m_dryerTarget{0.0f};
    glm::vec3 m_rewardSource{0.0f};
    glm::vec2 m_particlePosition{0.0f};  // where the dryer's particles were last played
    std::mt19937 m_random{0xd5e7};
};

} // namespace game
