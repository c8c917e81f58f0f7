#pragma once
// The make-up scene's one flow state: owns the eight make-up modes (MakeUpModes), feeds them the
// menu choices, the tab messages and the finger while active, keeps the towel on her head and
// saves the painted make-up and the stickers when the activity finishes. Held by the scene's
// director and the flow service; holds the avatar, which outlives it. Main thread only.

#include "activities/makeup/MakeUpFeedback.h"
#include "activities/makeup/MakeUpModes.h"
#include "progress/activity/FSActivity.h"

#include <memory>
#include <string>

namespace game {

class BoneAttachment;
class IMakeUpAvatar;
class UIMakeUp;

class FSMakeUp final : public FSActivity {
public:
    static constexpr const char* k_name = "MakeUp";
    static constexpr const char* k_towelObject = "Towel";
    static constexpr int k_saveFlags = 12;  // the make-up texture and record (4) and the stickers (8)

    explicit FSMakeUp(IMakeUpAvatar& in_avatar);
    ~FSMakeUp() override;

    FlowStateType GetFlowStateType() const override { return FlowStateType::MAKEUP_MAIN; }
    FlowStateLayer GetFlowStateLayer() const override { return FlowStateLayer::MAIN; }

    // "finish" and "validate" first (the activity base), then the seven tabs.
    FlowActionResult HandleGenericMessage(const std::string& in_message) override;
    FlowActionResult HandleBackCommand() override;
    // Every make-up menu button ends here.
    FlowActionResult ApplyMakeUpItem(MakeUpActivityType in_type, const std::string& in_id, LockBank::LockType in_lockedByType);
    // Writes the customer with the make-up and sticker flags; logged and nothing written when the
    // avatar has no character.
    void SaveCustomer() override;

    MakeUpModes& GetModes() { return m_modes; }

protected:
    // The scene's UIMakeUp becomes the state's UI and the modes' menus; false without one.
    bool AcquireUIFromScene() override;
    void StartActiveState() override;
    void StartBackgroundingState() override;
    void StartDeactivatedState() override;
    void StartDismissedState() override;
    void UniversalLateUpdate() override;

private:
    std::vector<std::string> AppliedMakeUp() const;

    IMakeUpAvatar& m_avatar;
    SceneMakeUpFeedback m_feedback;
    MakeUpModes m_modes;
    std::unique_ptr<BoneAttachment> m_towelAttachment;
    engine::Ref<UIMakeUp> m_makeUpUI;
};

} // namespace game
