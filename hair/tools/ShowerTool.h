#pragma once
// The shower: a column of water under the finger that grows downwards while the finger is held.
// Segments in it soak up wetness and hang free; a strand wet through starts a wash wave that runs
// from root to tip. While another tool is current the shower dries all hair that nothing keeps
// wet. Built once by ToolService. Strands are held as their root's Ref and strand generation, and
// each wave's strand listener is removed by the tool (never from inside the listener), also when
// the tool goes before the strand.

#include "hair/tools/HairTool.h"

#include "engine/core/Ref.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace game {

class ShowerTool final : public HairTool {
public:
    static constexpr float k_washRate = 16.0f;
    static constexpr float k_yOffset = 0.5f;
    static constexpr float k_wetRate = 2.0f;
    static constexpr float k_dropRate = 2.0f;
    static constexpr float k_passiveDryRate = 0.05f;
    static constexpr float k_wetnessThreshold = 4.0f;
    static constexpr float k_columnWidth = 2.0f;

    // The water column in world space: x, y at the bottom left.
    struct Area {
        float m_x = 0.0f;
        float m_y = 0.0f;
        float m_width = 0.0f;
        float m_height = 0.0f;
        bool Contains(glm::vec2 in_point) const;
    };

    ShowerTool();
    ~ShowerTool() override;

    Tool HairToolType() const override { return Tool::SHOWER; }
    void Activate() override;
    void Deactivate() override;
    void BeginInput() override;
    void EndInput() override;
    void UpdateInput(glm::vec2 in_point, std::span<const HairToolHit> in_hits) override;
    void ActiveUpdate() override { RetireWaves(); }
    void InactiveUpdate() override;
    std::string GetRewardName() const override { return "HairTool_Shower"; }
    glm::vec3 GetRewardSource() const override { return m_rewardSource; }

    const Area& GetArea() const { return m_area; }
    bool IsHairDry() const { return m_hairIsDry; }
    // Waves still running (a finished one counts until the tool's next frame removes it).
    int GetWaveCount() const { return static_cast<int>(m_data.size()); }

private:
    struct Held {
        engine::Ref<HairRoot> m_root;
        uint32_t m_generation = 0;
        bool m_soaked = false;  // wet through during this activation
    };
    // A wash wave: the washed distance from the root, and the strand listener that steps it.
    struct Data {
        engine::Ref<HairRoot> m_root;
        uint32_t m_generation = 0;
        int m_listener = 0;
        float m_position = 0.0f;
        bool m_done = false;
    };

    void StartWave(HairRoot& io_root);
    void OnUpdateRemoveColor(HairStrand& io_strand);
    // Takes away the listeners of finished waves and of strands that are gone.
    void RetireWaves();
    void ForEachStrand(void (*in_apply)(HairStrand&));

    Area m_area;
    std::vector<Data> m_data;
    std::vector<Held> m_strands;
    bool m_hairIsDry = false;
    glm::vec3 m_rewardSource{0.0f};
};

} // namespace game
