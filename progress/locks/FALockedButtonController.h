#pragma once
// The guard in front of a lockable item button's other flow actions: a press on a locked item
// opens the lock's response (an alert for event locks, the coin purchase dialog, a rewarded
// video) and holds the press back, to be replayed when the response succeeds; a press on an
// unlocked item clears its new-item mark and lets the press through. Its forms: the logic
// (FALockedButtonControllerStatic) and the component placed before the button's other actions
// (FALockedButtonController). Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "flow/IFlowAction.h"

#include <memory>
#include <string>

namespace engine {
template <class T> class FieldList;
class Transform;
}

namespace game {

class IUIGraphicProvider;
class UIInteractionController;

struct FALockedButtonControllerStatic {
    // Text of the alert shown for an event lock, and for a video lock while no video is ready.
    static constexpr const char* k_eventLockText = "TEXT_LOCK_EVENT";
    static constexpr const char* k_videoNotReadyText = "TEXT_VIDEO_NOT_READY";

    // Locked: pushes the response (with a transaction that replays the press through
    // in_interactionController when one is given) and answers EXECUTED_EXCLUSIVE. Unlocked:
    // clears the new-item mark (saved when it changed) and answers EXECUTED.
    static FlowActionResult Execute(FlowState& in_state, const std::string& in_lockName, const std::string& in_itemCategory,
                                    IUIGraphicProvider* in_graphicProvider, UIInteractionController* in_interactionController,
                                    const engine::Transform* in_uiTransform);
    // The state to push for a locked item; null for a lock that is not in the bank.
    static std::shared_ptr<FlowState> RespondToLock(const std::string& in_lockName, const std::string& in_itemCategory,
                                                    const engine::Transform* in_uiTransform, IUIGraphicProvider* in_graphicProvider);
};

class FALockedButtonController final : public engine::Component, public IFlowActionMono {
public:
    std::string m_lockName;      // serialised, or set by the tray
    std::string m_itemCategory;  // serialised, or set by the tray
    engine::Ref<IUIGraphicProvider> m_graphicProvider;                 // the object's own when not set
    engine::Ref<UIInteractionController> m_interactionController;      // serialised: the button's

    static void DescribeFields(engine::FieldList<FALockedButtonController>& out_fields);
    FlowActionResult Execute(FlowState& in_state) override;

protected:
    void OnCreate() override;
};

} // namespace game
