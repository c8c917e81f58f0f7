#pragma once
// Base of the activity scenes' main states: shows the validation progress through its UI,
// answers "finish" and "validate" by leaving for the lobby, and can lead on to the customer's
// next requested activity. Each activity says how it saves its part of the customer's look.
// Held by its director and the flow service; main thread only.

#include "flow/FlowState.h"

#include "engine/core/Ref.h"

#include <string>

namespace game {

class UIActivity;

class FSActivity : public FlowState {
public:
    static constexpr const char* k_finishCommand = "finish";
    static constexpr const char* k_validateCommand = "validate";
    static constexpr const char* k_lobbyScene = "MainMenu";
    static constexpr const char* k_eventEntryEvent = "Main_Event_Entry";
    static constexpr const char* k_eventEntrySourceKey = "Entry_Source";
    static constexpr const char* k_eventEntryFromLoop = "guided_from_loop";

    // "finish" and "validate": FinishAndGoToLobby (EXECUTED when it went, else NOT_EXECUTED).
    FlowActionResult HandleGenericMessage(const std::string& in_message) override;

    // Default: sends "<state name>_<percent>" to the tutorials.
    virtual void OnProgressMessage(int in_percent);
    // Saves the customer and leaves for the lobby; false when the scene cannot change now.
    virtual bool FinishAndGoToLobby();
    // Updates the game's progress, saves the customer and leaves for her requested activity (the
    // lobby when none is left); false when the scene cannot change now.
    virtual bool FinishAndGoToNextActivity();
    // Saves the activity's part of the customer's look.
    virtual void SaveCustomer() = 0;

    // False while no UI takes it.
    bool SetValidationProgress(float in_progress);
    void PulseValidateButton();

protected:
    using FlowState::FlowState;

    engine::Ref<UIActivity> m_activityUI;  // set by the subclass when it takes its UI
};

} // namespace game
