#pragma once
// The six styling tools: straightener, curler, toaster, braid, voltify and wavy. Each gives the
// strands it styles a pattern and a bend (the root's shape curve) through a style wave that runs
// from the root to the tip once a strand is touched; all but voltify hold the touched strands
// with a Brusher while they style, voltify styles the whole head at its first touch. Every strand
// can be styled once per activation. Built once by ToolService; strands are held as root Ref and
// strand generation.

#include "hair/tools/BrushTools.h"
#include "hair/tools/HairTool.h"
#include "hair/tools/StrandWaves.h"

#include "hair/texture/HairTextureSet.h"

#include <glm/vec3.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace game {

class DesignTool final : public HairTool {
public:
    static constexpr float k_applyStyleRate = 20.0f;
    static constexpr HairShapeCurve k_straightShapeCurve{0.0f, 0.6f, 0.1f};
    static constexpr HairShapeCurve k_braidShapeCurve{0.0f, 0.0f, 0.0f};
    static constexpr HairShapeCurve k_curlyShapeCurve{0.0f, 0.0f, 0.0f};
    static constexpr HairShapeCurve k_toastedShapeCurve{0.0f, 0.0f, 0.0f};
    static constexpr HairShapeCurve k_voltaicShapeCurve{0.0f, 0.0f, 0.0f};
    static constexpr HairShapeCurve k_wavyShapeCurve{0.0f, 1.4f, 0.6f};

    explicit DesignTool(Tool in_tool);

    Tool HairToolType() const override { return m_toolEnum; }
    bool CanInteractWithStrandType(HairStrandType in_type) const override {
        return !(m_toolEnum == Tool::WAVY && in_type == HairStrandType::PONYTAIL);
    }
    bool ShouldTrackDefaultUsageForMetrics() const override { return m_brusher.has_value(); }
    void Activate() override;
    void Deactivate() override;
    void BeginInput() override;
    void EndInput() override;
    void UpdateInput(glm::vec2 in_point, std::span<const HairToolHit> in_hits) override;
    void ActiveUpdate() override { m_styleData.Retire(); }
    void InactiveUpdate() override { m_styleData.Retire(); }
    std::string_view GetRewardName() const override;
    glm::vec3 GetRewardSource() const override { return m_rewardSource; }

    int GetWaveCount() const { return m_styleData.GetCount(); }

private:
    struct Held {
        engine::Ref<HairRoot> m_root;
        uint32_t m_generation = 0;
    };

    bool UsesSteam() const { return m_toolEnum == Tool::STRAIGHTENER || m_toolEnum == Tool::CURLER || m_toolEnum == Tool::TOASTER; }
    void StartStyle(HairRoot& io_root);
    void OnUpdateApplyStyle(HairStrand& io_strand);

    Tool m_toolEnum = Tool::NONE;
    HairPatternType m_pattern = HairPatternType::Straight;
    std::vector<Held> m_strands;  // not yet styled in this activation
    StrandWaves m_styleData;
    std::optional<Brusher> m_brusher;
    HairShapeCurve m_shapeCurve{};
    glm::vec3 m_rewardSource{0.0f};
};

} // namespace game
