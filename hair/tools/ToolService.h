#pragma once
// The salon's hair tools and the finger that drives them. Builds every tool once, keeps the one
// current tool, takes the pointer from InputService as "HairControl", splits each frame's finger
// movement into at most k_maxIterations world steps, hit-tests them against the head's roots (one
// hit per root, in root order) and hands the hits to the current tool. Every frame each tool also
// gets its active or inactive update, so effects a tool started carry on after a switch.
// A scene service of the salon, owned by its director; main thread only.

#include "hair/tools/HairTool.h"

#include "character/attachments/CharacterAttachments.h"
#include "framework/core/Service.h"

#include "engine/core/Ref.h"

#include <glm/vec2.hpp>

#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace engine { class Camera; }

namespace game {

class CharacterAnimationService;
class CharacterAvatar;
class HairService;

class ToolService final : public Service {
public:
    static constexpr float k_iterationDistance = 0.5f;
    static constexpr int k_maxIterations = 5;
    static constexpr std::size_t k_initialHitCapacity = 20;

    using ToolUIActiveChanged = std::function<void(HairTool::Tool in_tool, bool in_active, UISelectionType in_type)>;

    ToolService();
    ~ToolService() override;

    // Where the tools pin what they put on the hair (foam, drops, accessories): the customer
    // avatar's attachments, or, on a head shown without an avatar, the tool service's own (kept
    // up every frame and cleared with the scene). Null without a tool service and an avatar.
    static CharacterAttachments* FindAttachments();
    // The active customer's avatar behind the scene's hair head, or null.
    static CharacterAvatar* FindAvatar();

    // Steps for a world movement of in_distance: one per k_iterationDistance, 1 to k_maxIterations.
    static int CountInputSteps(float in_distance);

    // Ends the old tool's stroke and span, then makes in_tool current (none for NONE or an
    // unregistered tool). Re-selecting the current tool only tells the tutorials.
    void SetTool(HairTool::Tool in_tool, UISelectionType in_selectionType);
    HairTool* GetCurrentTool() const { return m_currentTool; }
    // The registered tool of that type, or null.
    HairTool* GetTool(HairTool::Tool in_tool) const;
    bool IsToolLocked() const { return m_toolLocked; }
    void SetToolLocked(bool in_locked) { m_toolLocked = in_locked; }

    // Handlers of "a tool stopped or started being current"; the id removes one again.
    int AddToolUIActiveChangedHandler(ToolUIActiveChanged in_handler);
    void RemoveToolUIActiveChangedHandler(int in_id);

    // Registers a tool after those built; one of a type already held takes that tool's place in
    // the order (a scene or a test gives its own tool for a type).
    void AddTool(std::unique_ptr<HairTool> in_tool);

    // The pointer, in screen pixels (what InputService calls).
    void OnPointerDown(glm::vec2 in_position);
    void OnPointerDragged(glm::vec2 in_position);
    void OnPointerUp(glm::vec2 in_position);

    // This frame's step points in world space. Valid until the next frame update.
    std::span<const glm::vec2> GetInputSteps() const { return m_inputSteps; }

protected:
    void OnCompleteInitialisation() override;
    void OnUnregister() override;
    void ServiceUpdate() override;

private:
    void RaiseToolUIActiveChanged(HairTool::Tool in_tool, bool in_active, UISelectionType in_type);
    void ProcessInput();
    void CollectHits();

    engine::Ref<engine::Camera> m_camera;
    std::vector<HairToolHit> m_inputData;
    bool m_applyingTool = false;
    glm::vec2 m_inputPosition{0.0f};
    glm::vec2 m_previousInputPosition{0.0f};
    std::vector<glm::vec2> m_inputSteps;
    std::vector<std::unique_ptr<HairTool>> m_allTools;  // registration order; the registry
    std::vector<std::pair<int, ToolUIActiveChanged>> m_uiActiveChanged;
    int m_nextHandlerId = 1;
    HairTool* m_currentTool = nullptr;
    bool m_animationEventTriggered = false;
    bool m_toolLocked = false;
    bool m_subscribed = false;
    CharacterAttachments m_ownAttachments;  // for heads without an avatar
};

} // namespace game
