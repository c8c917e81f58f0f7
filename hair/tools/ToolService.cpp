/*
 * Routes the finger to one current hair tool and drives the registered tools each frame. The
 * pointer callbacks record positions and mark the start and end of a stroke; ServiceUpdate does
 * the work, turning the path since the last frame into evenly spaced world points, testing the
 * roots against them and handing the hits to the tool. SetTool swaps the current tool, a plain
 * pointer into m_allTools, in a fixed order: end the stroke, tell the handlers, deactivate. The
 * static finders let tools reach the character's avatar and attachments.
 */
#include "hair/tools/ToolService.h"

#include "hair/head/HairHead.h"
#include "hair/head/HairRoot.h"
#include "hair/head/HairService.h"
#include "hair/tools/ColorTool.h"
#include "hair/tools/HairToolFactory.h"

#include "character/animation/CharacterAnimationService.h"
#include "character/avatar/CharacterAvatar.h"
#include "character/avatar/CharacterAvatarService.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/LocalDirector.h"
#include "framework/media/InputService.h"
#include "progress/tutorial/TutorialBank.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {
namespace {

std::string ToolMessage(const char* in_prefix, HairTool::Tool in_tool) {
    return in_prefix + std::string(engine::EnumToName(in_tool));
}

} // namespace

ToolService::ToolService() {
    m_inputData.reserve(k_initialHitCapacity);
    m_inputSteps.reserve(k_maxIterations);
}

ToolService::~ToolService() = default;

// Answers for the first root whose head has a character and looks no further, even if that
// character has no avatar.
CharacterAvatar* ToolService::FindAvatar() {
    const HairService* hair = HairService::Find();
    LocalDirector* director = LocalDirector::GetInstance();
    const CharacterAvatarService* avatars = director != nullptr ? director->GetService<CharacterAvatarService>() : nullptr;
    if (hair == nullptr || avatars == nullptr) return nullptr;
    for (const engine::Ref<HairRoot>& ref : hair->GetRoots()) {
        const HairRoot* root = ref.Get();
        const HairHead* head = root != nullptr ? root->GetHead() : nullptr;
        if (head != nullptr && head->GetCharacter() != nullptr) return avatars->TryGetAvatar(*head->GetCharacter());
    }
    return nullptr;
}

// Falls back to the service's own attachments, so drips still have a place to go when no avatar is
// found; null is left for when the service itself cannot be reached.
CharacterAttachments* ToolService::FindAttachments() {
    if (CharacterAvatar* avatar = FindAvatar()) return &avatar->GetAttachments();
    LocalDirector* director = LocalDirector::GetInstance();
    ToolService* tools = director != nullptr ? director->GetService<ToolService>() : nullptr;
    return tools != nullptr ? &tools->m_ownAttachments : nullptr;
}

// Rounds up: 2.5 spacings make 3 steps, if the cap allows. A finger at rest still gives 1, and
// beyond k_maxIterations the steps lie further apart instead of growing in number.
int ToolService::CountInputSteps(float in_distance) {
    const float steps = std::ceil(std::abs(in_distance) / k_iterationDistance);
    return std::clamp(static_cast<int>(steps), 1, k_maxIterations);
}

// --- Registry

void ToolService::OnCompleteInitialisation() {
    m_camera = engine::Camera::GetMain();
    if (InputService* input = GlobalDirector::Service<InputService>()) {
        // The callbacks capture this, so OnUnregister has to take them back; m_subscribed records
        // that there is something to take.
        input->Subscribe(
            InputSubscribers::k_hairControl, [this](glm::vec2 in_p) { OnPointerDown(in_p); },
            [this](glm::vec2 in_p) { OnPointerDragged(in_p); }, [this](glm::vec2 in_p) { OnPointerUp(in_p); });
        m_subscribed = true;
    } else {
        engine::Log::Warning("ToolService::OnCompleteInitialisation", "no input service; the tools get no finger");
    }
    for (std::unique_ptr<HairTool>& tool : BuildHairTools()) AddTool(std::move(tool));
}

void ToolService::AddTool(std::unique_ptr<HairTool> in_tool) {
    if (in_tool == nullptr) return;
    for (std::unique_ptr<HairTool>& tool : m_allTools) {
        if (tool->HairToolType() != in_tool->HairToolType()) continue;
        if (tool.get() == m_currentTool) SetTool(HairTool::Tool::NONE, UISelectionType::AUTO);
        tool = std::move(in_tool);
        return;
    }
    m_allTools.push_back(std::move(in_tool));
}

HairTool* ToolService::GetTool(HairTool::Tool in_tool) const {
    for (const std::unique_ptr<HairTool>& tool : m_allTools) {
        if (tool->HairToolType() == in_tool) return tool.get();
    }
    return nullptr;
}

void ToolService::OnUnregister() {
    if (m_subscribed) {
        if (InputService* input = GlobalDirector::Service<InputService>()) input->Unsubscribe(InputSubscribers::k_hairControl);
        m_subscribed = false;
    }
    // Ends the tool directly instead of through SetTool, so a locked tool is put away as well and
    // no handler is told.
    if (m_currentTool != nullptr) {
        if (m_applyingTool) m_currentTool->EndInput();
        m_currentTool->Deactivate();
    }
    m_currentTool = nullptr;
    m_applyingTool = false;
    m_ownAttachments.ClearAllAttachments();
    ColorTool::ResetSelection();  // the bottles go with the scene; the next salon starts afresh
}

// --- Selection

int ToolService::AddToolUIActiveChangedHandler(ToolUIActiveChanged in_handler) {
    m_uiActiveChanged.emplace_back(m_nextHandlerId, std::move(in_handler));
    return m_nextHandlerId++;
}

void ToolService::RemoveToolUIActiveChangedHandler(int in_id) {
    std::erase_if(m_uiActiveChanged, [in_id](const auto& in_entry) { return in_entry.first == in_id; });
}

void ToolService::RaiseToolUIActiveChanged(HairTool::Tool in_tool, bool in_active, UISelectionType in_type) {
    // A copy: a handler may add or remove handlers.
    const std::vector<std::pair<int, ToolUIActiveChanged>> handlers = m_uiActiveChanged;
    for (const auto& entry : handlers) {
        if (entry.second) entry.second(in_tool, in_active, in_type);
    }
}

void ToolService::SetTool(HairTool::Tool in_tool, UISelectionType in_selectionType) {
    if (m_toolLocked) return;
    // Sent before the check below, so picking the current tool again still tells the tutorial
    // although nothing changes.
    TutorialBank::GetInstance().ProcessMessage(ToolMessage("ToolSelected_", in_tool));
    if (m_currentTool != nullptr) {
        if (m_currentTool->HairToolType() == in_tool) return;
        if (m_applyingTool) m_currentTool->EndInput();
        RaiseToolUIActiveChanged(m_currentTool->HairToolType(), false, in_selectionType);
        m_currentTool->Deactivate();
        m_currentTool = nullptr;
        // The next tool gets no UpdateInput from a finger that is already down; it has to be
        // pressed again.
        m_applyingTool = false;
    }
    m_currentTool = GetTool(in_tool);
    if (m_currentTool == nullptr) return;
    m_currentTool->Activate();
    RaiseToolUIActiveChanged(in_tool, true, in_selectionType);
}

// --- Pointer

void ToolService::OnPointerDown(glm::vec2 in_position) {
    // Both positions start equal, so the path begins at this press and not where the last touch
    // ended.
    m_previousInputPosition = in_position;
    m_inputPosition = in_position;
    if (m_currentTool != nullptr) {
        m_applyingTool = true;
        m_currentTool->BeginInput();
        TutorialBank::GetInstance().ProcessMessage(ToolMessage("ToolInput_", m_currentTool->HairToolType()));
    }
    m_animationEventTriggered = false;
}

// Several drags within one frame collapse into the last position; ProcessInput fills in the points
// between it and the previous one.
void ToolService::OnPointerDragged(glm::vec2 in_position) { m_inputPosition = in_position; }

void ToolService::OnPointerUp(glm::vec2 in_position) {
    m_previousInputPosition = in_position;
    m_inputPosition = in_position;
    m_applyingTool = false;
    // Goes to whichever tool is current, so one picked while the finger was down gets EndInput
    // without a BeginInput.
    if (m_currentTool != nullptr) m_currentTool->EndInput();
}

// --- Frame

void ToolService::ServiceUpdate() {
    if (m_applyingTool && m_currentTool != nullptr) ProcessInput();
    m_ownAttachments.UpdateAttachments();
    for (const std::unique_ptr<HairTool>& tool : m_allTools) {
        if (tool.get() == m_currentTool) {
            tool->ActiveUpdate();
        } else {
            tool->InactiveUpdate();
        }
    }
}

void ToolService::ProcessInput() {
    m_inputData.clear();
    m_inputSteps.clear();
    const engine::Camera* camera = m_camera.Get();
    if (camera == nullptr) camera = engine::Camera::GetMain();
    // m_previousInputPosition is left as it was, so the skipped path is covered once there is a
    // camera.
    if (camera == nullptr) return;  // no view to turn the finger into world points
    const glm::vec3 from3 = camera->ScreenToWorldPoint(glm::vec3(m_previousInputPosition, 0.0f));
    const glm::vec3 to3 = camera->ScreenToWorldPoint(glm::vec3(m_inputPosition, 0.0f));
    const glm::vec2 from(from3.x, from3.y);
    const glm::vec2 to(to3.x, to3.y);
    const glm::vec2 d = to - from;
    const int steps = CountInputSteps(glm::length(d));
    // Leaves out the start point, where the previous frame's path ended: four steps from 0 to 1
    // give 0.25, 0.5 and 0.75, and the end is added below.
    for (int i = 1; i < steps; ++i) m_inputSteps.push_back(from + d * (static_cast<float>(i) / static_cast<float>(steps)));
    m_inputSteps.push_back(to);  // exactly the current point

    CollectHits();

    // Judged once a press, on its first processed frame; with no animation service the flag stays
    // clear and the next frame tries again.
    if (!m_animationEventTriggered) {
        LocalDirector* director = LocalDirector::GetInstance();
        CharacterAnimationService* animation = director != nullptr ? director->GetService<CharacterAnimationService>() : nullptr;
        if (animation != nullptr) {
            animation->HandleEvent(m_inputData.empty() ? CharacterAnimationService::EventTrigger::FAIL
                                                       : CharacterAnimationService::EventTrigger::SUCCESS);
            m_animationEventTriggered = true;
        }
    }

    // The tool sees m_inputData itself, which the next call clears, so it must not hold on to the
    // hits' storage.
    m_currentTool->UpdateInput(to, m_inputData);
    m_previousInputPosition = m_inputPosition;
}

void ToolService::CollectHits() {
    const HairService* hair = HairService::Find();
    if (hair == nullptr) return;
    const float widthRadius = m_currentTool->InputWidthRadius();
    const float endRadius = m_currentTool->InputEndRadius();
    for (const engine::Ref<HairRoot>& ref : hair->GetRoots()) {
        HairRoot* root = ref.Get();
        if (root == nullptr || !m_currentTool->CanInteractWithStrandType(root->StrandType)) continue;
        // The steps run from the oldest point to the newest, so the hit kept is the first touch
        // along the path.
        for (const glm::vec2& step : m_inputSteps) {
            HairInputData hit;
            if (!root->CalculateHairInputData(step, hit, widthRadius, endRadius)) continue;
            m_inputData.push_back({root, hit});
            break;  // one hit per root: its first step
        }
    }
}

} // namespace game
