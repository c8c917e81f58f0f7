#pragma once
// One data-driven tutorial: a small state machine moved by the text messages the game sends
// (a screen became ready, a tool was picked). Its triggers say which messages start, cancel,
// complete, postpone or abandon it; dependencies name tutorials that must be completed first.
// Owned by TutorialBank for the whole run. Main thread only.

#include "engine/serial/EnumNames.h"
#include "engine/serial/FieldsFwd.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class TutorialBank;

class Tutorial {
public:
    enum class TutorialState {
        WAITING_FOR_DEPENDENCIES = 0,
        WAITING_FOR_TRIGGER = 1,
        ACTIVE = 2,
        COMPLETED = 3,
        ABANDONED = 4,
        CANCELLED = 5,
        COUNT = 6
    };

    // A message matcher: a full text, a prefix or a suffix (case-sensitive).
    struct Triggers {
        std::optional<std::vector<std::string>> Full;
        std::optional<std::vector<std::string>> Prefix;
        std::optional<std::vector<std::string>> Suffix;
        // Full first, then prefixes, then suffixes; absent lists are skipped.
        bool Contains(std::string_view in_message) const;
        static void DescribeFields(engine::FieldList<Triggers>& out_fields);
    };

    std::string Name;
    int32_t StateIndex = static_cast<int32_t>(TutorialState::WAITING_FOR_TRIGGER);
    int32_t Priority = 0;  // higher wins the screen; below 0 is never shown
    std::vector<std::string> Dependencies;
    bool HasPreviouslyStarted = false;
    std::optional<Triggers> CancelTriggers;
    std::optional<Triggers> ShortCircuitCompleteTriggers;
    std::optional<Triggers> StartTriggers;
    std::optional<Triggers> CompleteTriggers;
    std::optional<Triggers> AbandonTriggers;
    std::optional<Triggers> PostponeTriggers;
    std::map<std::string, std::string> Presentation;

    TutorialState GetState() const { return static_cast<TutorialState>(StateIndex); }
    void SetState(TutorialState in_state) { StateIndex = static_cast<int32_t>(in_state); }
    void SetTutorialBank(TutorialBank* in_bank) { m_tutorialBank = in_bank; }

    // At most one transition per message.
    void ProcessTutorialMessage(std::string_view in_message);
    bool Start();
    bool Cancel();
    bool ShortCircuitComplete();
    bool Complete();
    bool Postpone();
    bool Abandon();
    // Waiting for dependencies becomes waiting for a trigger; without start triggers it starts.
    void OnDependenciesMet();

    // Writes State (the member name) beside StateIndex; reading either sets the state.
    static void DescribeFields(engine::FieldList<Tutorial>& out_fields);

private:
    static bool Matches(const std::optional<Triggers>& in_triggers, std::string_view in_message) {
        return in_triggers && in_triggers->Contains(in_message);
    }

    TutorialBank* m_tutorialBank = nullptr;  // not saved; the owning bank
};

} // namespace game

ENGINE_ENUM_NAMES(game::Tutorial::TutorialState, WAITING_FOR_DEPENDENCIES, WAITING_FOR_TRIGGER, ACTIVE, COMPLETED,
                  ABANDONED, CANCELLED, COUNT);
