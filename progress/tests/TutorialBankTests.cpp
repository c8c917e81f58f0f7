/*
 * Feeds plain string messages to TutorialBank and checks how each tutorial moves between its
 * states and what listeners are told. One test matches triggers on their own; the others load a
 * small table of tutorials, send messages through ProcessMessage, and compare the states with the
 * recorded list of events. The bank is a single shared instance that reads its tutorials from
 * data, so the data has to be written before the instance is first asked for. The restart test
 * saves, drops the instance and builds another to see what comes back.
 */
#include "progress/tests/ProgressFixture.h"

#include "progress/tutorial/TutorialBank.h"

#include <string>
#include <vector>

namespace game::testing {
namespace {

using State = Tutorial::TutorialState;

// A message matches when one of the three lists accepts it: Full wants the whole string, Prefix
// its beginning, Suffix its end, all with exact case. "ValidateActivity_Salon_100" passes by its
// suffix alone, while "XToolSelected_" fails because the prefix does not stand at its start.
TEST(TutorialTriggerTests, FullThenPrefixThenSuffix) {
    Tutorial::Triggers triggers;
    triggers.Full = std::vector<std::string>{"FSLobbyStart"};
    triggers.Prefix = std::vector<std::string>{"ToolSelected_"};
    triggers.Suffix = std::vector<std::string>{"_100"};
    struct Case { const char* m_message; bool m_match; };
    const Case k_cases[] = {
        {"FSLobbyStart", true},          {"FSLobbyStartX", false},        {"fslobbystart", false},
        {"ToolSelected_SCISSORS", true}, {"XToolSelected_", false},       {"ValidateActivity_Salon_100", true},
        {"ValidateActivity_Salon_75", false}, {"", false},
    };
    for (const Case& c : k_cases) EXPECT_EQ(triggers.Contains(c.m_message), c.m_match) << c.m_message;
    Tutorial::Triggers everything;
    everything.Prefix = std::vector<std::string>{""};
    EXPECT_TRUE(everything.Contains("anything"));
    // With none of the lists filled there is nothing to match, so a tutorial that lacks a kind of
    // trigger cannot be moved by it.
    EXPECT_FALSE(Tutorial::Triggers{}.Contains("anything"));
}

// Records what listeners hear, as "Event:Name[:previously started]".
class Recorder final : public TutorialBank::Listener {
public:
    // The text is built during the call, so later changes to the tutorial do not alter what was
    // recorded.
    void OnTutorialStarted(const Tutorial& in_t) override {
        m_events.push_back("Started:" + in_t.Name + (in_t.HasPreviouslyStarted ? ":again" : ""));
    }
    void OnTutorialCancelled(const Tutorial& in_t) override { m_events.push_back("Cancelled:" + in_t.Name); }
    void OnTutorialPostponed(const Tutorial& in_t) override { m_events.push_back("Postponed:" + in_t.Name); }
    void OnTutorialCompleted(const Tutorial& in_t) override { m_events.push_back("Completed:" + in_t.Name); }
    void OnTutorialAbandoned(const Tutorial& in_t) override { m_events.push_back("Abandoned:" + in_t.Name); }
    // All five kinds of event share one list, which lets a test check their order against each
    // other as well as their number.
    std::vector<std::string> m_events;
};

// A and B share priority 5 to set up a tie. AfterBoth has dependencies but no start trigger,
// NoStart has neither, and Orphan depends on a name that is not in the table. The order of entries
// matters too: the save test expects A at index 0.
constexpr const char* k_tutorials = R"([
  {"Name": "A", "Priority": 5, "StartTriggers": {"Full": ["GoA"]}, "CompleteTriggers": {"Full": ["DoneA"]},
   "PostponeTriggers": {"Full": ["LaterA"]}},
  {"Name": "B", "Priority": 5, "StartTriggers": {"Full": ["GoB"]}, "CompleteTriggers": {"Full": ["DoneB"]},
   "CancelTriggers": {"Full": ["NoB"]}, "AbandonTriggers": {"Full": ["QuitB"]}},
  {"Name": "AfterBoth", "Priority": 1, "Dependencies": ["A", "B"]},
  {"Name": "Hidden", "Priority": -1, "StartTriggers": {"Full": ["GoHidden"]}},
  {"Name": "NoStart", "Priority": 9},
  {"Name": "Orphan", "Dependencies": ["Nobody"]},
  {"Name": "Skip", "StartTriggers": {"Full": ["GoSkip"]}, "ShortCircuitCompleteTriggers": {"Prefix": ["Skip"]}}
])";

class TutorialBankTest : public ProgressTest {
protected:
    // Writes the table before GetInstance, so that a bank built here finds it. The restart test
    // calls this again after ResetInstance, which both builds the new bank and attaches the
    // recorder to it.
    TutorialBank& Bank() {
        WritePackaged("Tutorial/Tutorials", k_tutorials);
        TutorialBank& bank = TutorialBank::GetInstance();
        bank.AddListener(&m_recorder);
        return bank;
    }
    // The bank holds a plain pointer to the recorder and can outlive the fixture, so the pointer
    // is taken out before the member is destroyed.
    ~TutorialBankTest() override { TutorialBank::GetInstance().RemoveListener(&m_recorder); }
    Recorder m_recorder;
};

TEST_F(TutorialBankTest, PackagedStatesAndUnknownNames) {
    TutorialBank& bank = Bank();
    EXPECT_EQ(bank.GetTutorialState("A"), State::WAITING_FOR_TRIGGER);
    EXPECT_EQ(bank.GetTutorialState("AfterBoth"), State::WAITING_FOR_DEPENDENCIES);
    // COUNT stands for "no such tutorial", so a caller can tell an unknown name from every real
    // state.
    EXPECT_EQ(bank.GetTutorialState("nope"), State::COUNT);
    // Without dependencies and start triggers a tutorial waits for ever.
    bank.ProcessMessage("anything");
    EXPECT_EQ(bank.GetTutorialState("NoStart"), State::WAITING_FOR_TRIGGER);
    EXPECT_EQ(bank.GetVisibleTutorial(), nullptr);
}

TEST_F(TutorialBankTest, DependentStartsBeforeTheCompletionThatReleasedItIsReported) {
    TutorialBank& bank = Bank();
    bank.ProcessMessage("GoA");
    bank.ProcessMessage("GoB");
    bank.ProcessMessage("DoneA");
    // One completed dependency of two is not enough.
    EXPECT_EQ(bank.GetTutorialState("AfterBoth"), State::WAITING_FOR_DEPENDENCIES);
    bank.ProcessMessage("DoneB");
    // With its dependencies done and no start trigger to wait for, the tutorial goes straight to
    // ACTIVE within the same message.
    EXPECT_EQ(bank.GetTutorialState("AfterBoth"), State::ACTIVE);
    EXPECT_EQ(bank.GetTutorialState("Orphan"), State::WAITING_FOR_DEPENDENCIES);
    // AfterBoth starts while B's completion is still being handled, so its event comes before
    // "Completed:B". A listener that reacts to a completion finds the released tutorials already
    // running.
    const std::vector<std::string> expected{"Started:A", "Started:B", "Completed:A", "Started:AfterBoth", "Completed:B"};
    EXPECT_EQ(m_recorder.m_events, expected);
}

TEST_F(TutorialBankTest, VisiblePriorityTiesGoToTheFirstActive) {
    TutorialBank& bank = Bank();
    bank.ProcessMessage("GoHidden");
    EXPECT_EQ(bank.GetTutorialState("Hidden"), State::ACTIVE);
    // An active tutorial with a negative priority runs without ever being offered for display.
    EXPECT_EQ(bank.GetVisibleTutorial(), nullptr);
    bank.ProcessMessage("GoB");
    bank.ProcessMessage("GoA");
    ASSERT_NE(bank.GetVisibleTutorial(), nullptr);
    // B was started first, so it wins the tie at priority 5 even though A stands earlier in the
    // table. Once B is done, A is still active and takes its place.
    EXPECT_EQ(bank.GetVisibleTutorial()->Name, "B");
    bank.ProcessMessage("DoneB");
    EXPECT_EQ(bank.GetVisibleTutorial()->Name, "A");
}

TEST_F(TutorialBankTest, TransitionsFromEachState) {
    TutorialBank& bank = Bank();
    bank.ProcessMessage("GoA");
    // Postponing puts the tutorial back to waiting for its trigger, so the same "GoA" can start it
    // again, this time with HasPreviouslyStarted set.
    bank.ProcessMessage("LaterA");
    EXPECT_EQ(bank.GetTutorialState("A"), State::WAITING_FOR_TRIGGER);
    bank.ProcessMessage("GoA");
    // B is cancelled while it is still waiting, so the list below has a "Cancelled:B" with no
    // start before it.
    bank.ProcessMessage("NoB");
    bank.ProcessMessage("GoB");  // cancelled is final
    // The short-circuit trigger matches by the prefix "Skip" and completes a tutorial that never
    // started, so only its completion is reported.
    bank.ProcessMessage("SkipIt");
    bank.ProcessMessage("DoneB");  // a waiting tutorial ignores its complete trigger
    EXPECT_EQ(bank.GetTutorialState("B"), State::CANCELLED);
    EXPECT_EQ(bank.GetTutorialState("Skip"), State::COMPLETED);
    const std::vector<std::string> expected{"Started:A", "Postponed:A", "Started:A:again", "Cancelled:B", "Completed:Skip"};
    EXPECT_EQ(m_recorder.m_events, expected);
}

// "Next" is both First's complete trigger and Second's start trigger. The single message finishes
// First, frees Second from its dependency and then starts it. If a message could move a tutorial
// only one step, Second would be left waiting for a trigger that had already gone by.
TEST(TutorialChainTests, OneMessageCompletesReleasesAndStartsALaterTutorial) {
    engine::testing::TestWorld world(0.0);
    world.WriteData("Tutorial/Tutorials.json", R"([
      {"Name": "First", "StartTriggers": {"Full": ["Go"]}, "CompleteTriggers": {"Full": ["Next"]}},
      {"Name": "Second", "Dependencies": ["First"], "StartTriggers": {"Full": ["Next"]}}
    ])");
    TutorialBank& bank = TutorialBank::GetInstance();
    bank.ProcessMessage("Go");
    bank.ProcessMessage("Next");
    EXPECT_EQ(bank.GetTutorialState("First"), State::COMPLETED);
    EXPECT_EQ(bank.GetTutorialState("Second"), State::ACTIVE);
}

TEST_F(TutorialBankTest, SavedStatesSurviveARestart) {
    TutorialBank& bank = Bank();
    bank.ProcessMessage("GoA");
    bank.ProcessMessage("GoB");
    // Abandons B while it is active, so the save holds one running and one finished tutorial.
    bank.ProcessMessage("QuitB");
    EXPECT_TRUE(bank.SavePersistentTutorials());
    const engine::Json saved = ReadSave("Tutorials");
    ASSERT_TRUE(saved.is_array());
    EXPECT_EQ(saved[0]["Name"], "A");
    // The state is saved both as its name and as its index, so renaming or reordering the states
    // changes what is written to a save.
    EXPECT_EQ(saved[0]["State"], "ACTIVE");
    EXPECT_EQ(saved[0]["StateIndex"], 2);

    // The recorder leaves the old bank before that bank is dropped; Bank() then attaches it to the
    // new one.
    bank.RemoveListener(&m_recorder);
    TutorialBank::ResetInstance();
    TutorialBank& reloaded = Bank();
    EXPECT_EQ(reloaded.GetTutorialState("A"), State::ACTIVE);
    EXPECT_EQ(reloaded.GetTutorialState("B"), State::ABANDONED);
    // A is on show again without another "GoA", and it still answers to its complete trigger: a
    // restored tutorial carries on where it stopped.
    ASSERT_NE(reloaded.GetVisibleTutorial(), nullptr);
    EXPECT_EQ(reloaded.GetVisibleTutorial()->Name, "A");
    reloaded.ProcessMessage("DoneA");
    EXPECT_EQ(reloaded.GetTutorialState("A"), State::COMPLETED);
}

} // namespace
} // namespace game::testing
