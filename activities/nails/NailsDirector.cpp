/*
 * Sets up the nails scene: local services first, then the controller, the customer's hand, the two
 * screens and the music. ActivityStart keeps a fixed order, because the controller must have found
 * its views before it gets a customer, and the menus must be hidden before the hand screen is
 * pushed. A scene without a controller stops there with an error, whereas a missing customer only
 * means that no hand is shown. The score calls read the reward's running total for the copy bonus.
 */
#include "activities/nails/NailsDirector.h"

#include "activities/nails/FSHand.h"
#include "activities/nails/FSNails.h"
#include "activities/nails/FingerView.h"
#include "activities/nails/NailView.h"
#include "activities/nails/NailsSceneController.h"
#include "activities/nails/UIHand.h"
#include "activities/nails/UINails.h"
#include "character/hand/CharacterHandAvatar.h"
#include "character/hand/CharacterHandAvatarService.h"
#include "character/model/Character.h"
#include "flow/FlowService.h"
#include "flow/FlowStateSet.h"
#include "flow/UICurtain.h"
#include "framework/media/AudioUtils.h"
#include "progress/activity/ActivityMusic.h"
#include "progress/activity/ActivityValidationService.h"
#include "progress/banks/RewardBank.h"
#include "progress/coins/CurrencyService.h"
#include "progress/tutorial/TutorialService.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

NailsDirector* NailsDirector::GetNailsDirectorInstance() { return dynamic_cast<NailsDirector*>(LocalDirector::GetInstance()); }

void NailsDirector::StartTrackingNailScore() {
    m_copyBonus.StartTracking(RewardBank::GetInstance().GetRewardCumulativeScore(k_rewardKey));
}

float NailsDirector::TryClaimCopiedNailScore() {
    // Must read the same key as StartTrackingNailScore, as the bonus is measured between the two
    // readings.
    return m_copyBonus.TryClaim(RewardBank::GetInstance().GetRewardCumulativeScore(k_rewardKey));
}

void NailsDirector::OnRegisteringLocalServices() {
    m_serviceProvider->RegisterService<FlowService>();
    RegisterSlot(ServiceSlot::SALON_PARTICLES);
    m_serviceProvider->RegisterService<CurrencyService>();
    // NailsSceneController looks this service up to create the hand, and ActivityValidationService
    // below to pass on the activities' points.
    m_serviceProvider->RegisterService<CharacterHandAvatarService>();
    m_serviceProvider->RegisterService<ActivityValidationService>();
    m_serviceProvider->RegisterService<TutorialService>();
}

void NailsDirector::OnLocalDirectorDispose() {
    // The reference is empty when ActivityStart found no controller, and then there is nothing to
    // release.
    if (NailsSceneController* controller = m_sceneController.Get()) controller->OnUnload();
}

void NailsDirector::ActivityStart() {
    NailsSceneController* controller = GetWorld().FindComponent<NailsSceneController>(true);
    if (controller == nullptr) {
        engine::Log::Error("NailsDirector::ActivityStart", "the scene has no NailsSceneController; the nails activity cannot start");
        return;
    }
    m_sceneController = controller;
    // Both screens close the curtain over their changes; the scene's curtain starts here.
    if (UICurtain* curtain = UICurtain::Find(); curtain != nullptr && curtain->GetFSMState() == FlowStateFSM::State::COUNT) {
        curtain->Initialize(nullptr);
    }
    // Has to come before SetCustomer, which fills the finger and nail views that Init finds.
    controller->Init();
    std::shared_ptr<Character> character =
        m_customer != nullptr ? std::dynamic_pointer_cast<Character>(m_customer->GetCharacter()) : nullptr;
    if (character == nullptr) engine::Log::Warning("NailsDirector::ActivityStart", "no active customer's character; no hand is shown");
    controller->SetCustomer(character);
    // Each screen shows what it needs when it presents.
    if (CharacterHandAvatar* hand = controller->GetCustomerHandAvatar()) hand->Enable(false);
    if (FingerView* finger = controller->GetCustomerFingerView()) finger->Enable(false);
    if (NailView* view = controller->GetCustomerNailView()) view->Enable(false);

    // The screens' menus are built with their containers on; each screen shows its own when it presents.
    for (UIActivity* screen : {static_cast<UIActivity*>(GetWorld().FindComponent<UIHand>(true)),
                               static_cast<UIActivity*>(GetWorld().FindComponent<UINails>(true))}) {
        // Switches off the first child, the menu container, and leaves the screen's own object
        // active.
        if (screen != nullptr && screen->GetObject().GetChildCount() > 0) screen->GetObject().GetChild(0).SetActive(false);
    }

    // The hand's and the nail's states replace the debug state the base registered.
    FlowStateSet::ClearStaticStates();
    auto hand = std::make_shared<FSHand>(*controller);
    auto nails = std::make_shared<FSNails>(*controller);
    FlowStateSet::AddStaticState(FlowStateType::NAILS_HAND, hand);
    FlowStateSet::AddStaticState(FlowStateType::NAILS_NAIL, nails);
    // One FSHand object serves as the static state, the activity's flow state and the pushed
    // state, so all three refer to the same screen.
    SetActivityFlowState(hand);
    if (m_flowService != nullptr) m_flowService->PushState(hand);
    PlayActivityMusic(AudioUtils::k_salonMusicId);
}

} // namespace game
