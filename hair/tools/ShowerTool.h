#pragma once
// The shower: a column of water under the finger that grows downwards while the finger is held.
// Segments in it soak up wetness and hang free; a strand wet through starts a wash wave that runs
// from root to tip. While another tool is current the shower dries all hair that nothing keeps
// wet. Built once by ToolService. Strands are held as their root's Ref and strand generation; the
// wash waves are StrandWaves.

#include "hair/tools/HairTool.h"
#include "hair/tools/StrandWaves.h"

#include "engine/core/Ref.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace game {

class HairStubble;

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

    ShowerTool() { m_strands.reserve(64); }

    Tool HairToolType() const override { return Tool::SHOWER; }
    void Activate() override;
    void Deactivate() override;
    void BeginInput() override;
    void EndInput() override;
    void UpdateInput(glm::vec2 in_point, std::span<const HairToolHit> in_hits) override;
    void ActiveUpdate() override { m_data.Retire(); }
    void InactiveUpdate() override;
    std::string GetRewardName() const override { return "HairTool_Shower"; }
    glm::vec3 GetRewardSource() const override { return m_rewardSource; }

    const Area& GetArea() const { return m_area; }
    bool IsHairDry() const { return m_hairIsDry; }
    // Waves still running (a finished one counts until the tool's next frame removes it).
    int GetWaveCount() const { return m_data.GetCount(); }

private:
    struct Held {
        engine::Ref<HairRoot> m_root;
        uint32_t m_generation = 0;
        bool m_soaked = false;  // wet through during this activation
    };
    void OnUpdateRemoveColor(HairStrand& io_strand);
    // Washes the stubble under a point back to the natural colour.
    void WashStubble(glm::vec2 in_point);
    void ForEachStrand(void (*in_apply)(HairStrand&));

    Area m_area;
    StrandWaves m_data;
    std::vector<Held> m_strands;
    bool m_hairIsDry = false;
    glm::vec3 m_rewardSource{0.0f};
    std::array<glm::vec4, 8> m_washColour{};  // the customer's natural gradient
    engine::Ref<HairStubble> m_hairStubble;
};

} // namespace game
