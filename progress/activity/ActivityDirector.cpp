/*
 * Prepares an activity scene once and then checks its progress every frame. StartOnState sets the
 * reward key, wires the flow service, looks up the game, customer and activity, and calls
 * ActivityStart last, so the subclass finds all of these in place. Any of them may still be null,
 * and the steps that need a missing one are skipped. UpdateOnState lets the subclass act first and
 * then compares the service's displayed progress with what the activity state last accepted.
 * Validation reads the reward bank instead, so it does not wait for the display.
 */
#include "progress/activity/ActivityDirector.h"

#include "progress/GameService.h"
#include "progress/activity/ActivityPublisherHooks.h"
#include "progress/activity/ActivityValidationService.h"
#include "progress/activity/FSActivity.h"
#include "progress/banks/RewardBank.h"
#include "progress/tutorial/TutorialBank.h"
#include "progress/tutorial/TutorialFlowServiceListener.h"

#include "engine/core/Log.h"
#include "flow/FlowService.h"
#include "flow/FlowServiceInterfaces.h"
#include "flow/FlowStateSet.h"
#include "flow/UICurtain.h"
#include "flow/states/FSDialogs.h"
#include "framework/core/GlobalDirector.h"

#include <cmath>

namespace game {

// Out of line: the header only declares the listener types it holds.
ActivityDirector::ActivityDirector() = default;
ActivityDirector::~ActivityDirector() = default;

void ActivityDirector::SetActivityFlowState(std::shared_ptr<FSActivity> in_state) {
    m_activityFlowState = std::move(in_state);
    // Displayed progress runs from 0 to 1, so -1 never matches it and the next UpdateValidation
    // offers the value to the new state even if it has not changed.
    m_lastProgress = -1.0f;
}

void ActivityDirector::StartOnState() {
    // The set is static and outlives a single scene, so it is emptied before this scene adds its
    // own entry.
    FlowStateSet::ClearStaticStates();
    FlowStateSet::AddStaticState(FlowStateType::DEBUG, std::make_shared<FSDebug>());

    m_validationService = GetService<ActivityValidationService>();
    if (m_validationService != nullptr) {
        // The key must be set before the displayed progress is read further down, because the
        // service looks its reward up by this key.
        m_validationService->SetRewardKey(GetValidationRewardKey());
    } else {
        engine::Log::Error("ActivityDirector::StartOnState", "the scene registers no ActivityValidationService; no progress is shown");
    }

    // Comes before ActivityStart, so that the curtain and the listeners are in place when the
    // subclass pushes its first state.
    SetUpFlow();

    GameService* games = GlobalDirector::Service<GameService>();
    m_game = games != nullptr ? games->GetGame() : nullptr;
    if (m_game != nullptr) {
        // A vacant game is given its next customer first; otherwise the lookup below would have no
        // active customer to find.
        if (m_game->GetState() == Game::GameState::VACANT) m_game->ActivateNextCustomer();
        m_customer = m_game->GetActiveCustomer();
        m_activity = m_customer != nullptr ? m_customer->GetActivity(GetActivityType()) : nullptr;
    }
    if (m_activity == nullptr) {
        engine::Log::Warning("ActivityDirector::StartOnState", "no active customer with a {} activity; it cannot be validated",
                             engine::EnumToName(GetActivityType()));
    }

    const ActivityPublisherHooks* hooks = ActivityPublisherHooks::Find();
    // The entry and the single hook are tested separately, since calling an empty std::function
    // throws.
    if (hooks != nullptr && hooks->m_showBannerAds) hooks->m_showBannerAds();

    // The smallest quarter above the progress already reached: quarters passed before are not repeated.
    const float progress = m_validationService != nullptr ? m_validationService->GetDisplayableAmountFloat() : 0.0f;
    // With progress 0.5 the steps are 0.25, 0.5 and 0.75, and the loop stops at 0.75. A quarter
    // exactly reached counts as passed. Multiples of 0.25 are exact in a float, so the repeated
    // addition does not drift.
    m_nextProgressMessageAt = k_progressMessageInterval;
    while (m_nextProgressMessageAt <= progress) m_nextProgressMessageAt += k_progressMessageInterval;

    if (hooks != nullptr && hooks->m_logActivityEntered) hooks->m_logActivityEntered(GetActivityType());
    ActivityStart();
}

void ActivityDirector::SetUpFlow() {
    m_flowService = GetService<FlowService>();
    if (m_flowService == nullptr) return;
    if (UICurtain* curtain = UICurtain::Find()) {
        // A run started in an activity scene (tests, developers) has not passed the splash, which
        // readies the run's one curtain: ready it here, or the first screen waits for it for ever.
        if (curtain->GetFSMState() == FlowStateFSM::State::COUNT) curtain->Initialize(nullptr);
        m_flowService->SetCurtainUI(curtain);
    }
    const ActivityPublisherHooks* hooks = ActivityPublisherHooks::Find();
    if (hooks != nullptr && hooks->m_makeBackCommandIntercept) {
        m_backCommandIntercept = hooks->m_makeBackCommandIntercept();
        // The service gets only a raw pointer; the member assigned above keeps the object alive.
        m_flowService->SetBackCommandIntercept(m_backCommandIntercept.get());
    }
    m_tutorialListener = std::make_unique<TutorialFlowServiceListener>();
    m_flowService->AddListener(m_tutorialListener.get());
    if (hooks != nullptr && hooks->m_makeCrashBreadcrumbsListener) {
        m_crashBreadcrumbsListener = hooks->m_makeCrashBreadcrumbsListener();
        if (m_crashBreadcrumbsListener != nullptr) m_flowService->AddListener(m_crashBreadcrumbsListener.get());
    }
}

void ActivityDirector::UpdateOnState() {
    // The subclass goes first, so scores it adds in this frame are already seen by the validation
    // below.
    ActivityUpdate();
    UpdateValidation();
}

void ActivityDirector::UpdateValidation() {
    if (m_validationService == nullptr) return;
    // The poll stands first in the condition, so the pulse is cleared even without an activity
    // state and does not fire late once one is set.
    if (m_validationService->PollAndClearProgressPulse() && m_activityFlowState != nullptr) m_activityFlowState->PulseValidateButton();

    const float progress = m_validationService->GetDisplayableAmountFloat();
    if (progress != m_lastProgress && m_activityFlowState != nullptr) {
        // While no UI takes the value, m_lastProgress stays as it was and the same progress is
        // offered again next frame. The quarter messages below do not wait for the UI.
        if (m_activityFlowState->SetValidationProgress(progress)) m_lastProgress = progress;
        // A loop, because one gain can pass several quarters: a jump from 0.2 to 0.8 announces 25,
        // 50 and 75 and leaves 1.0 as the next.
        while (m_nextProgressMessageAt <= progress) {
            const int percent = static_cast<int>(std::floor(m_nextProgressMessageAt * 100.0f));
            TutorialBank::GetInstance().ProcessMessage(m_validationService->GetRewardKey() + "_" + std::to_string(percent));
            m_activityFlowState->OnProgressMessage(percent);
            m_nextProgressMessageAt += k_progressMessageInterval;
        }
    }

    // Once Validate has succeeded, IsValidated ends the method here on later frames, so completion
    // is reported once. If Validate refuses, it is tried again next frame.
    if (m_activity == nullptr || m_activity->IsValidated()) return;
    if (!RewardBank::GetInstance().IsComplete(m_validationService->GetRewardKey()) || !m_activity->Validate()) return;
    // m_game needs no check: m_activity is found only through it.
    m_game->UpdateProgress();
    if (const ActivityPublisherHooks* hooks = ActivityPublisherHooks::Find()) {
        if (hooks->m_logEvent) hooks->m_logEvent(std::string(engine::EnumToName(GetActivityType())) + "_Completion");
        if (hooks->m_logActivityCompleted) hooks->m_logActivityCompleted(GetActivityType());
    }
    if (GameService* games = GlobalDirector::Service<GameService>(); games == nullptr || !games->SaveGame()) {
        engine::Log::Error("ActivityDirector::UpdateValidation", "the validated {} activity could not be saved; it stays validated for this run",
                           engine::EnumToName(GetActivityType()));
    }
}

} // namespace game
