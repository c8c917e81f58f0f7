/*
 * Drives one tutorial's state from text messages and reports each transition to the bank that
 * holds it. A message is tested against the trigger groups that fit the current state, and the
 * first match picks one transition method. That method stores the new state first and calls the
 * bank second, so the bank's lists and listeners already see the new state. Tutorials held back by
 * dependencies ignore messages until the bank calls OnDependenciesMet.
 */
#include "progress/tutorial/Tutorial.h"

#include "engine/serial/Fields.h"
#include "progress/tutorial/TutorialBank.h"

#include <algorithm>

namespace game {

void Tutorial::Triggers::DescribeFields(engine::FieldList<Triggers>& out_fields) {
    out_fields.Add("Full", &Triggers::Full).Add("Prefix", &Triggers::Prefix).Add("Suffix", &Triggers::Suffix);
}

// A list that is present but empty matches nothing, just like an absent one.
bool Tutorial::Triggers::Contains(std::string_view in_message) const {
    if (Full && std::find(Full->begin(), Full->end(), in_message) != Full->end()) return true;
    if (Prefix && std::any_of(Prefix->begin(), Prefix->end(), [&](const std::string& in_prefix) { return in_message.starts_with(in_prefix); })) {
        return true;
    }
    return Suffix && std::any_of(Suffix->begin(), Suffix->end(), [&](const std::string& in_suffix) { return in_message.ends_with(in_suffix); });
}

void Tutorial::DescribeFields(engine::FieldList<Tutorial>& out_fields) {
    // The bank pointer is not among the fields, so a loaded tutorial reports to nobody until
    // TutorialBank::Init sets it.
    out_fields.Add("Name", &Tutorial::Name)
        .Add("StateIndex", &Tutorial::StateIndex)
        .AddProperty<TutorialState>(
            "State", [](const Tutorial& in_tutorial) { return in_tutorial.GetState(); },
            [](Tutorial& io_tutorial, TutorialState in_state) { io_tutorial.SetState(in_state); })
        .Add("Priority", &Tutorial::Priority)
        .Add("Dependencies", &Tutorial::Dependencies)
        .Add("HasPreviouslyStarted", &Tutorial::HasPreviouslyStarted)
        .Add("CancelTriggers", &Tutorial::CancelTriggers)
        .Add("ShortCircuitCompleteTriggers", &Tutorial::ShortCircuitCompleteTriggers)
        .Add("StartTriggers", &Tutorial::StartTriggers)
        .Add("CompleteTriggers", &Tutorial::CompleteTriggers)
        .Add("AbandonTriggers", &Tutorial::AbandonTriggers)
        .Add("PostponeTriggers", &Tutorial::PostponeTriggers)
        .Add("Presentation", &Tutorial::Presentation);
}

void Tutorial::ProcessTutorialMessage(std::string_view in_message) {
    // The state is read once, so a message that starts a tutorial cannot also complete it in the
    // same call, even when both trigger groups list it. Within a state the order of the tests
    // decides: a text in both CompleteTriggers and PostponeTriggers completes.
    switch (GetState()) {
    case TutorialState::ACTIVE:
        if (Matches(CompleteTriggers, in_message)) {
            Complete();
        } else if (Matches(PostponeTriggers, in_message)) {
            Postpone();
        } else if (Matches(AbandonTriggers, in_message)) {
            Abandon();
        }
        break;
    case TutorialState::WAITING_FOR_TRIGGER:
        if (Matches(StartTriggers, in_message)) {
            Start();
        } else if (Matches(CancelTriggers, in_message)) {
            Cancel();
        } else if (Matches(ShortCircuitCompleteTriggers, in_message)) {
            ShortCircuitComplete();
        }
        break;
    default:
        break;
    }
}

bool Tutorial::Start() {
    SetState(TutorialState::ACTIVE);
    if (m_tutorialBank != nullptr) m_tutorialBank->OnTutorialStarted(*this);
    // Set after the listeners heard of it: they still see false on the very first start.
    HasPreviouslyStarted = true;
    return true;
}

bool Tutorial::Cancel() {
    SetState(TutorialState::CANCELLED);
    if (m_tutorialBank != nullptr) m_tutorialBank->OnTutorialCancelled(*this);
    return true;
}

// Completes straight from waiting: no start is reported and HasPreviouslyStarted keeps its value.
bool Tutorial::ShortCircuitComplete() { return Complete(); }

bool Tutorial::Complete() {
    // Must come before the call to the bank, whose dependency pass reads this state to decide
    // which tutorials to release.
    SetState(TutorialState::COMPLETED);
    if (m_tutorialBank != nullptr) m_tutorialBank->OnTutorialCompleted(*this);
    return true;
}

bool Tutorial::Postpone() {
    // Back to waiting, so a later start trigger can start it again; completed, abandoned and
    // cancelled tutorials react to no message.
    SetState(TutorialState::WAITING_FOR_TRIGGER);
    if (m_tutorialBank != nullptr) m_tutorialBank->OnTutorialPostponed(*this);
    return true;
}

bool Tutorial::Abandon() {
    SetState(TutorialState::ABANDONED);
    if (m_tutorialBank != nullptr) m_tutorialBank->OnTutorialAbandoned(*this);
    return true;
}

void Tutorial::OnDependenciesMet() {
    // Keeps a tutorial that has already moved on from being set back to waiting.
    if (GetState() != TutorialState::WAITING_FOR_DEPENDENCIES) return;
    SetState(TutorialState::WAITING_FOR_TRIGGER);
    if (!StartTriggers) Start();
}

} // namespace game
