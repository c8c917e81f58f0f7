/*
 * Links an activity's main state to its UI and to the scenes that follow it. Both ways out save
 * the customer first and then ask ActivityPublisherHooks for the scene change, whose result
 * decides the return value. Progress calls from the director go on to the UI, if the subclass has
 * set one.
 */
#include "progress/activity/FSActivity.h"

#include "progress/GameService.h"
#include "progress/activity/ActivityPublisherHooks.h"
#include "progress/activity/UIActivity.h"
#include "progress/game/ActivityTypeUtils.h"
#include "progress/tutorial/TutorialBank.h"

#include "engine/core/Log.h"
#include "framework/core/GlobalDirector.h"

namespace game {

FlowActionResult FSActivity::HandleGenericMessage(const std::string& in_message) {
    // Both commands lead to the same exit; any other message is answered with NO_ACTION.
    if (in_message != k_finishCommand && in_message != k_validateCommand) return FlowActionResult::NO_ACTION;
    return FinishAndGoToLobby() ? FlowActionResult::EXECUTED : FlowActionResult::NOT_EXECUTED;
}

void FSActivity::OnProgressMessage(int in_percent) {
    TutorialBank::GetInstance().ProcessMessage(GetName() + "_" + std::to_string(in_percent));
}

bool FSActivity::FinishAndGoToLobby() {
    // Saved before the change is requested, so the look is kept even when the scene cannot change
    // and the method returns false.
    SaveCustomer();
    return ActivityPublisherHooks::ChangeScene(*this, k_lobbyScene) == FlowActionResult::EXECUTED;
}

bool FSActivity::FinishAndGoToNextActivity() {
    GameService* games = GlobalDirector::Service<GameService>();
    Game* game = games != nullptr ? games->GetGame() : nullptr;
    // Progress is updated before the customer is asked for her next activity, so the answer takes
    // the activity just played into account.
    if (game != nullptr) game->UpdateProgress();
    SaveCustomer();
    Game::Customer* customer = game != nullptr ? game->GetActiveCustomer() : nullptr;
    const Game::ActivityType next = customer != nullptr ? customer->GetRequestedActivity() : Game::ActivityType::COUNT;
    // Nothing left to do (or no customer): there is no scene "Count", so the way leads to the lobby.
    if (next == Game::ActivityType::COUNT) {
        engine::Log::Info("FSActivity::FinishAndGoToNextActivity", "no requested activity left; going to '{}'", k_lobbyScene);
        return ActivityPublisherHooks::ChangeScene(*this, k_lobbyScene) == FlowActionResult::EXECUTED;
    }
    if (next == Game::ActivityType::EVENT) {
        const ActivityPublisherHooks* hooks = ActivityPublisherHooks::Find();
        if (hooks != nullptr && hooks->m_startSplitEvent) hooks->m_startSplitEvent(k_eventEntryEvent, k_eventEntrySourceKey, k_eventEntryFromLoop);
    }
    return ActivityPublisherHooks::ChangeScene(*this, ActivityTypeUtils::ToSceneName(next)) == FlowActionResult::EXECUTED;
}

bool FSActivity::SetValidationProgress(float in_progress) {
    UIActivity* ui = m_activityUI.Get();
    // False tells the director that the value was not shown, and it offers the same progress again
    // on its next update.
    return ui != nullptr && ui->SetValidationProgress(in_progress);
}

void FSActivity::PulseValidateButton() {
    if (UIActivity* ui = m_activityUI.Get()) ui->PulseValidateButton();
}

} // namespace game
