/*
 * Each screen pairs a flow state, which sets how the screen presents and how it answers messages
 * and the back command, with a UI component that holds the visible parts. The main screen's UI
 * already stands in the scene, while the gift box and the reward are instantiated from prefabs on
 * the modal layer. Validation has one static routine behind both of its entry points, the
 * code-built command and the scene component, so the two act alike.
 */
#pragma once
// The event scene's screens: the main screen (the stage with the "photo" button), the gift box
// that a tap anywhere opens, the reward screen that shows the next event reward and unlocks it,
// and the action that validates the event (the customer completed, the game saved). Registered
// by EventDirector; main thread only.

#include "engine/core/Ref.h"
#include "flow/IFlowAction.h"
#include "flow/UIBMonoAnimated.h"
#include "flow/UIBase.h"
#include "flow/states/FSGeneric.h"
#include "progress/banks/EventRewardMetadata.h"

#include <vector>

namespace engine {
class RectTransform;
}

namespace game {

class TextLocalisationMono;
class UIAnimationPosition;

class UIEventMain final : public UIBase {
public:
    static void DescribeFields(engine::FieldList<UIEventMain>& out_fields);

protected:
    void StartInitializationState() override;
    void StartPresentingState() override;
    void UpdatePresentingState() override;
    void StartActiveState() override;
    void StartDeactivatedState() override;

private:
    void ShowAnimations(bool in_show);

    // Refs to the animation components rather than plain pointers, so read each through Get() and
    // check it for null.
    std::vector<engine::Ref<UIAnimationPosition>> m_uiAnimations;
    // Starts false: the buttons count as shown until something hides them.
    bool m_buttonsHidden = false;
};

class FSEventMain final : public FSGeneric {
public:
    static constexpr const char* k_name = "Event_Main";
    static constexpr const char* k_uiName = "UIEventMain";
    // IN_SCENE goes with the AcquireUIFromScene override below; this state names no template path
    // because nothing is instantiated for it.
    FSEventMain() : FSGeneric(FlowStateType::EVENT_MAIN, FlowStateLayer::MAIN, k_name, UIAcquisitionMethod::IN_SCENE) {}

    FlowActionResult HandleGenericMessage(const std::string& in_message) override;
    FlowActionResult HandleBackCommand() override;
    // Unlike the two modals, the main screen holds other states back until its own dismissal has
    // finished.
    bool AllowOtherStatesToPresentDuringDismissal() override { return false; }
    bool RequireCurtainClosedForPresent() override { return false; }

protected:
    bool AcquireUIFromScene() override;
    void StartPresentingState() override;
    void StartPresentedState() override;
};

// Moves itself under the main canvas; dismissing hides it at once.
class UIEventGiftBox final : public UIBMonoAnimated {
public:
    static void DescribeFields(engine::FieldList<UIEventGiftBox>& out_fields);

protected:
    void StartInitializationState() override;
    void StartDismissingState() override;
    void UpdateDismissingState() override;
};

class FSEventGiftBox final : public FSGeneric {
public:
    static constexpr const char* k_name = "EventGiftBox";
    static constexpr const char* k_templatePath = "Prefabs/Event/UIEventGiftBox";
    // INSTANTIATE needs a prefab, which GetUITemplatePath supplies; changing one without the other
    // breaks the pairing.
    FSEventGiftBox() : FSGeneric(FlowStateType::EVENT_GIFTBOX, FlowStateLayer::MODAL, k_name, UIAcquisitionMethod::INSTANTIATE) {}

    // NO_ACTION means the back command does not close the box.
    FlowActionResult HandleBackCommand() override { return FlowActionResult::NO_ACTION; }
    bool AllowOtherStatesToPresentDuringDismissal() override { return true; }
    bool RequireCurtainClosedForPresent() override { return false; }

protected:
    std::string GetUITemplatePath() const override { return k_templatePath; }
    void StartPresentingState() override;
    void StartActiveState() override;
    // A per-frame hook while the box is active; the main and reward states override only the start
    // of that phase.
    void UpdateActiveState() override;
};

class UIEventReward final : public UIBMonoAnimated {
public:
    engine::Ref<engine::SceneObject> m_itemContainer;  // serialised; its rect holds the item's picture
    engine::Ref<TextLocalisationMono> unlockText;      // serialised
    engine::Ref<TextLocalisationMono> sceneText;       // serialised

    static void DescribeFields(engine::FieldList<UIEventReward>& out_fields);
    // Takes the entry by non-const reference, so the call may change it; the entry must exist, as
    // a reference cannot be null.
    void Init(EventRewardMetadata::EventRewardInfo& io_item);

protected:
    void StartInitializationState() override;
    void StartPresentingState() override;
};

// Declares no back handling of its own, so FSGeneric's applies here, unlike in the other two
// states.
class FSEventReward final : public FSGeneric {
public:
    static constexpr const char* k_name = "Event Reward";
    static constexpr const char* k_templatePath = "Prefabs/Event/UIEventReward";
    FSEventReward() : FSGeneric(FlowStateType::EVENT_REWARD, FlowStateLayer::MODAL, k_name, UIAcquisitionMethod::INSTANTIATE) {}

    bool AllowOtherStatesToPresentDuringDismissal() override { return true; }
    bool RequireCurtainClosedForPresent() override { return false; }
    // Null until an entry has been chosen, so callers must check. They get a read-only view, while
    // the state itself can modify the entry.
    const EventRewardMetadata::EventRewardInfo* GetItemInfo() const { return m_itemInfo; }

protected:
    std::string GetUITemplatePath() const override { return k_templatePath; }
    bool InstantiateUI() override;
    void StartPresentingState() override;
    void UpdatePresentingState() override;
    void StartActiveState() override;

private:
    // A plain pointer that the state has no destructor to free: the entry belongs elsewhere and
    // must outlive its use here.
    EventRewardMetadata::EventRewardInfo* m_itemInfo = nullptr;
};

struct FAValidateEventStatic {
    static constexpr const char* k_firstCustomerEvent = "Loop_Guided_Completion";
    static constexpr const char* k_completionEvent = "EVENT_Completion";
    static FlowActionResult Execute(FlowState& in_state);
};

class FAValidateEventCommand final : public IFlowActionCommand {
public:
    FlowActionResult Execute(FlowState& in_state) override { return FAValidateEventStatic::Execute(in_state); }
};

class FAValidateEvent final : public engine::Component, public IFlowActionMono {
public:
    // Empty because the component has no serialised fields; a field added later must be described
    // here.
    static void DescribeFields(engine::FieldList<FAValidateEvent>&) {}
    FlowActionResult Execute(FlowState& in_state) override { return FAValidateEventStatic::Execute(in_state); }
};

} // namespace game
