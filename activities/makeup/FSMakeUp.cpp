/*
 * Connects the make-up modes to the scene around them. The constructor builds the modes and ties
 * the towel to the head bone, and AcquireUIFromScene then gives the modes their menus. While the
 * state runs, pointer input, tab messages and item choices are forwarded to m_modes, which is also
 * updated on each late update. The make-up already on the avatar is read afresh whenever the modes
 * are activated or a tab message is passed on.
 */
#include "activities/makeup/FSMakeUp.h"

#include "activities/makeup/MakeUpAvatar.h"
#include "activities/makeup/UIMakeUp.h"
#include "character/attachments/BoneAttachment.h"
#include "character/makeup/CharacterMakeUp.h"
#include "character/model/Character.h"
#include "flow/FlowService.h"
#include "flow/states/FSDialogs.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/Time.h"
#include "framework/media/InputService.h"
#include "framework/media/InputSubscribers.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace game {

// The modes receive m_feedback by reference, so it must stay declared before m_modes in the class:
// members are built in declaration order and destroyed in reverse. A missing towel or skeleton is
// not fatal; m_towelAttachment then stays null and the late update skips it.
FSMakeUp::FSMakeUp(IMakeUpAvatar& in_avatar)
    : FSActivity(k_name, UIAcquisitionMethod::IN_SCENE), m_avatar(in_avatar),
      m_modes(MakeUpModes::CreateActivities(in_avatar, m_feedback)) {
    engine::World* world = engine::World::Current();
    engine::SceneObject* towel = world != nullptr ? world->FindObject(k_towelObject) : nullptr;
    engine::SkeletonAnimation* animation = m_avatar.GetSkeletonAnimation();
    if (towel == nullptr || animation == nullptr) {
        engine::Log::Warning("FSMakeUp::FSMakeUp", "no '{}' object or no skeleton; the towel stays where it is", k_towelObject);
        return;
    }
    m_towelAttachment = std::make_unique<BoneAttachment>(towel->GetTransform(), *animation, "head");
}

// Defined here, where BoneAttachment is a complete type; the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
FSMakeUp::~FSMakeUp() = default;

bool FSMakeUp::AcquireUIFromScene() {
    engine::World* world = engine::World::Current();
    UIMakeUp* ui = world != nullptr ? world->FindComponent<UIMakeUp>() : nullptr;
    if (ui == nullptr) return false;
    m_makeUpUI = ui;
    m_activityUI = ui;
    SetUI(ui);
    // The character type and the modes' menu source are both set before Initialize, so they are
    // already in place for whatever the UI does there.
    ui->m_character = m_avatar.GetCharacterType();
    // The modes get a getter that reads m_makeUpUI at each call, not a fixed pointer to the UI.
    m_modes.SetMenus([this]() -> IMakeUpMenus* { return m_makeUpUI.Get(); });
    ui->Initialize(this);
    return true;
}

std::vector<std::string> FSMakeUp::AppliedMakeUp() const {
    const CharacterMakeUp* makeUp = m_avatar.GetMakeUp();
    return makeUp != nullptr ? makeUp->CreateData().MakeUp : std::vector<std::string>{};
}

FlowActionResult FSMakeUp::HandleGenericMessage(const std::string& in_message) {
    const FlowActionResult result = FSActivity::HandleGenericMessage(in_message);
    // Only a message that the base leaves at NO_ACTION reaches the tabs, so a tab can't override
    // one the base has handled.
    if (result != FlowActionResult::NO_ACTION) return result;
    return m_modes.HandleTabMessage(in_message, AppliedMakeUp());
}

FlowActionResult FSMakeUp::HandleBackCommand() {
    FlowService* flow = GetFlowService();
    return flow != nullptr ? BackCommandUtils::BackCommandReturnToLobbyStyle(*flow, *this) : FlowActionResult::NO_ACTION;
}

FlowActionResult FSMakeUp::ApplyMakeUpItem(MakeUpActivityType in_type, const std::string& in_id, LockBank::LockType in_lockedByType) {
    return m_modes.ApplyMakeUpItem(in_type, in_id, in_lockedByType);
}

void FSMakeUp::SaveCustomer() {
    Character* character = m_avatar.GetCharacter();
    if (character == nullptr) {
        engine::Log::Warning("FSMakeUp::SaveCustomer", "the avatar has no character; nothing is saved");
        return;
    }
    character->Save(k_saveFlags);
}

void FSMakeUp::StartActiveState() {
    if (InputService* input = GlobalDirector::Service<InputService>()) {
        // The handlers capture this, so the subscription must not outlive the state;
        // StartDeactivatedState removes it under the same key.
        input->Subscribe(
            InputSubscribers::k_makeUpControl, [this](glm::vec2 in_pos) { m_modes.OnInputDown(in_pos); },
            [this](glm::vec2 in_pos) { m_modes.OnInputDragged(in_pos); }, [this](glm::vec2) { m_modes.OnInputUp(); });
    }
    m_modes.OnActivated(AppliedMakeUp());
    FSActivity::StartActiveState();
}

void FSMakeUp::StartBackgroundingState() {
    FSActivity::StartBackgroundingState();
    m_modes.OnBackgrounded();
}

void FSMakeUp::StartDeactivatedState() {
    if (InputService* input = GlobalDirector::Service<InputService>()) input->Unsubscribe(InputSubscribers::k_makeUpControl);
    FSActivity::StartDeactivatedState();
}

void FSMakeUp::StartDismissedState() {
    m_modes.StopCurrentActivity();
    FSActivity::StartDismissedState();
}

void FSMakeUp::UniversalLateUpdate() {
    m_modes.Update();
    if (m_towelAttachment != nullptr) m_towelAttachment->Update(Time::GetDeltaTime(TimeChannel::GAME));
}

} // namespace game
