#pragma once
// The shower: a column of water under the finger that grows downwards while the finger is held.
// Segments in it soak up wetness and hang free, accessories and foam on strands in it are washed
// off, stubble under it is washed back; a strand wet through starts dripping from its tip and a
// wash wave runs from root to tip, repainting the natural colour. While another tool is current
// the shower dries all hair that nothing keeps wet and stops the drips of drying strands.
// Built once by ToolService. Strands, drips and washable objects are held as Refs (roots with
// their strand generation), so a cut, shave or destroyed object leaves nothing dangling; the
// wash waves are StrandWaves.

#include "hair/tools/HairTool.h"
#include "hair/tools/StrandWaves.h"

#include "engine/core/Ref.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace engine { class ParticleSystem; class SceneObject; }

namespace game {

class HairStubble;
class ShowerHead;

class ShowerTool final : public HairTool {
public:
    static constexpr float k_washRate = 16.0f;
    static constexpr float k_yOffset = 0.5f;
    static constexpr float k_wetRate = 2.0f;
    static constexpr float k_dropRate = 2.0f;
    static constexpr float k_passiveDryRate = 0.05f;
    static constexpr float k_wetnessThreshold = 4.0f;
    static constexpr float k_columnWidth = 2.0f;
    static constexpr float k_splashDepth = -20.0f;
    static constexpr const char* k_dripTemplate = "Prefabs/Particles/Drip";
    static constexpr const char* k_dripBounceTemplate = "Prefabs/Particles/Drip_Bounce";
    static constexpr const char* k_salonUI = "UIHairSalon";

    // The water column in world space: x, y at the bottom left.
    struct Area {
        float m_x = 0.0f;
        float m_y = 0.0f;
        float m_width = 0.0f;
        float m_height = 0.0f;
        bool Contains(glm::vec2 in_point) const;
    };

    ShowerTool();

    Tool HairToolType() const override { return Tool::SHOWER; }
    void Activate() override;
    void Deactivate() override;
    void BeginInput() override;
    void EndInput() override;
    void UpdateInput(glm::vec2 in_point, std::span<const HairToolHit> in_hits) override;
    void ActiveUpdate() override { m_data.Retire(); }
    void InactiveUpdate() override;
    std::string_view GetRewardName() const override { return "HairTool_Shower"; }
    glm::vec3 GetRewardSource() const override { return m_rewardSource; }

    const Area& GetArea() const { return m_area; }
    bool IsHairDry() const { return m_hairIsDry; }
    // Waves still running (a finished one counts until the tool's next frame removes it).
    int GetWaveCount() const { return m_data.GetCount(); }
    // Drips still emitting.
    int GetDripCount() const;

private:
    struct Held {
        engine::Ref<HairRoot> m_root;
        uint32_t m_generation = 0;
        bool m_soaked = false;  // wet through during this activation
    };
    // The drip hanging from a strand's tip.
    struct Drip {
        engine::Ref<HairRoot> m_root;
        uint32_t m_generation = 0;
        engine::Ref<engine::ParticleSystem> m_system;
    };
    void OnUpdateRemoveColor(HairStrand& io_strand);
    void StartDrip(HairRoot& io_root, HairStrand& io_strand);
    void RemoveDrips(const HairRoot& in_root);
    bool IsDrip(const engine::SceneObject& in_object) const;
    void SetSplashEmission(bool in_on);
    ShowerHead* FindShowerHead();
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
    std::vector<engine::Ref<engine::SceneObject>> m_attachments;  // on strands, washable this activation
    std::vector<Drip> m_activeDripSystems;
    engine::Ref<engine::SceneObject> m_dripBounce;
    std::vector<engine::ParticleSystem*> m_systemsScratch;  // the splash's systems, found per stroke
    engine::Ref<ShowerHead> m_showerUI;
};

} // namespace game
