#pragma once
// The accessorise section's tools. AccessoryTool picks up the accessory under the finger, drags
// it (above the finger), pinches it to scale and turn it, and drops it on a front strand or the
// head, where it attaches again, or elsewhere, where it falls; a tap knocks it off. It also makes
// new accessories from the bank ("Metadata/AccessoryBank") at a random place in the hair.
// Accessories and their attachments belong to the customer's attachment container; the tool
// holds only Refs. Built once by ToolService; main thread only.

#include "hair/tools/HairTool.h"

#include "character/attachments/PlacedObjects.h"
#include "flow/FlowServiceInterfaces.h"

#include "engine/core/Ref.h"

#include <glm/vec3.hpp>

#include <functional>
#include <optional>
#include <vector>

namespace engine { class Camera; class SceneObject; }

namespace game {

class CharacterAttachments;

// What the salon scene lends the accessory tool, filled by its table: switching the table's drag
// off while an accessory is held. One per World; empty outside the salon.
struct SalonTableHooks {
    std::function<void(bool in_enabled)> m_setDraggingEnabled;
};

class AccessoryTool final : public HairTool {
public:
    static constexpr float k_hairAttachmentScore = 1.0f;
    static constexpr float k_bodyAttachmentScore = 1.0f;
    static constexpr float k_sqrHeadRadius = 16.0f;
    static constexpr float k_scaleFactor = 0.01f;
    static constexpr float k_rotateFactor = 2.0f;
    static constexpr float k_sqrPositionThreshhold = 0.01f;
    static constexpr float k_throwThreshold = 10.0f;
    static constexpr float k_followRate = 10.0f;
    static constexpr const char* k_glowPrefab = "Prefabs/AccessoryGlow";
    static constexpr const char* k_accessoryPrefab = "Prefabs/Accessories/Accessory";
    static constexpr const char* k_removeSound = "SFX_Tool_Use_ACCESSORY_Remove";
    static constexpr const char* k_headBone = "head";
    static constexpr glm::vec2 k_positionOffset{0.0f, 1.5f};
    static constexpr glm::vec3 k_headOffset{0.0f, 2.5f, 0.0f};

    // One sample of the pointer, or of a two-finger gesture.
    struct InputData {
        glm::vec2 position{0.0f};
        glm::vec2 gesture{0.0f};  // touch 0 minus touch 1, in screen pixels
        float rotation = 0.0f;    // degrees
        float scale = 0.0f;
        // With two touches or more the pinch of touches 0 and 1 (null camera: the main one).
        static InputData Create(glm::vec2 in_inputPosition, const engine::Camera* in_worldCamera);
    };

    AccessoryTool() : m_uiButtonEngager(*this) {}

    // --- Entry points of the accessorise section
    // Every record of the accessory bank, in file order (empty, logged, when it cannot be read).
    static std::vector<Accessory::Data> ReadBank();
    // A new accessory from the record on the active customer, on a random front strand (or on
    // the head for HEAD accessories and a head without front hair); null at 10 accessories.
    static Accessory* CreateAccessory(const Accessory::Data& in_record);

    Tool HairToolType() const override { return Tool::ACCESSORY; }
    bool ShouldTrackDefaultUsageForMetrics() const override { return false; }
    void Activate() override;
    void Deactivate() override;
    void BeginInput() override;
    void EndInput() override;
    void UpdateInput(glm::vec2 in_point, std::span<const HairToolHit> in_hits) override;
    std::string_view GetRewardName() const override { return "HairTool_Accessory"; }
    glm::vec3 GetRewardSource() const override { return m_rewardSource; }

    // Picks up (a held one is dropped first) and drops.
    void Select(Accessory& io_accessory);
    void Deselect();
    Accessory* GetSelected() const { return m_selected.Get(); }

private:
    class UIButtonEngager final : public IFlowServiceExternalEngage {
    public:
        explicit UIButtonEngager(AccessoryTool& in_tool) : m_tool(in_tool) {}
        std::string GetName() const override { return "AccessoryTool"; }
        void OnForcedDisengage() override { m_tool.EndInput(); }

    private:
        AccessoryTool& m_tool;
    };

    // A new attachment where the accessory lies: on the nearest front strand, else on the head
    // within its radius; none when neither is in reach.
    std::unique_ptr<Attachment> AttachWhereDropped(Accessory& io_accessory);
    void SetTableDragging(bool in_enabled);

    engine::Ref<engine::SceneObject> m_glowInstance;
    InputData m_previousInput;
    bool m_tap = false;
    bool m_inStroke = false;
    engine::Ref<Accessory> m_selected;
    UIButtonEngager m_uiButtonEngager;
    glm::vec3 m_rewardSource{0.0f};
    std::optional<bool> m_multiTouchBefore;
};

} // namespace game
