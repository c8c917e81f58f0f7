/*
 * Checks the state machine in two halves: descriptors, which hold the declared states and
 * transitions and are shared as one instance per type, and FSM objects, which bind callbacks to
 * those states and run them. A machine needs its bindings first, then Start, and only then do
 * actions and updates have an effect. The callbacks append to a list of lines, so the tests
 * compare the order of calls as well as the final state.
 */
#include "framework/core/CommonFSMDescriptors.h"
#include "framework/core/FSM.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

// The on/off and tracker descriptors can't know these local enums, so states and actions match by
// number. The tests use the same numbers directly: state 0 is ON and 1 is OFF.
enum class Light { NONE = -1, ON = 0, OFF = 1, COUNT = 2 };
enum class Switch { NONE = -1, TURN_ON = 0, TURN_OFF = 1, COUNT = 2 };

} // namespace
} // namespace game

// The descriptor takes its stored state and action names from here, such as the "ON" and
// "TURN_OFF" expected below.
ENGINE_ENUM_NAMES(game::Light, ON, OFF);
ENGINE_ENUM_NAMES(game::Switch, TURN_ON, TURN_OFF);

namespace game {
namespace {

using Lines = std::vector<std::string>;

// Declarations a descriptor must ignore.
class Sloppy final : public FSMDescriptor {
public:
    Sloppy() {
        AddState(Light::ON);
        AddState(Light::OFF);
        AddState(Light::ON);
        AddTransition(Switch::TURN_ON, Light::OFF, Light::ON);
        AddTransition(Switch::TURN_OFF, Light::ON, Light::OFF);
        // If this replaced the line before it, TURN_OFF would lead from ON back to ON, and the
        // target checked below would be 0 instead of 1.
        AddTransition(Switch::TURN_OFF, Light::ON, Light::ON);  // duplicate (action, from)
        AddTransitionInfo(7, "UNDECLARED", 0, 42);              // undeclared target
    }
};

using OnOff = OnOffFSM;
using Tracker = EventTrackerFSM;

// The callbacks capture this, so an owner must stay where it is once Bind has run; a copy's
// callbacks would write to the first owner's lines.
template <class D> struct Owner {
    FSM<D> m_fsm{"owner", false};
    Lines m_lines;
    void Bind(Light in_starting) {
        m_fsm.AddStateBinding(Light::ON, [this] { m_lines.push_back("start ON"); }, [this] { m_lines.push_back("update ON"); },
                              in_starting == Light::ON);
        m_fsm.AddStateBinding(Light::OFF, [this] { m_lines.push_back("start OFF"); }, [this] { m_lines.push_back("update OFF"); },
                              in_starting == Light::OFF);
    }
};

TEST(FSMTests, DescriptorKeepsTheFirstDeclarationOfEachStateAndTransition) {
    const Sloppy& descriptor = FSMDescriptor::GetInstance<Sloppy>();
    EXPECT_EQ(&descriptor, &FSMDescriptor::GetInstance<Sloppy>());
    EXPECT_EQ(descriptor.GetStatesCount(), 2);
    EXPECT_EQ(descriptor.GetState(0)->m_stateName, "ON");
    // The arguments are the action and then the from-state: TURN_OFF (1) while ON (0).
    const FSMDescriptor::TransitionInfo* off = descriptor.GetTransition(1, 0);
    ASSERT_NE(off, nullptr);
    EXPECT_EQ(off->m_toState, 1);
    EXPECT_EQ(off->m_actionName, "TURN_OFF");
    EXPECT_EQ(descriptor.GetTransition(7, 0), nullptr);
    EXPECT_EQ(descriptor.GetTransition(0, 42), nullptr);  // undeclared from-state
}

// Each case: the starting state, the actions fired, and what the owner sees.
struct Case {
    const char* m_name;
    bool m_tracker;
    std::vector<Switch> m_actions;
    Lines m_lines;
    int32_t m_finalState;
};

TEST(FSMTests, TransitionTableRules) {
    const Case k_cases[] = {
        {"start enters the starting state", false, {}, {"start OFF"}, 1},
        {"a transition runs the target's start", false, {Switch::TURN_ON}, {"start OFF", "start ON"}, 0},
        {"no transition from the current state is ignored", false, {Switch::TURN_OFF}, {"start OFF"}, 1},
        {"on/off: TURN_ON while ON is ignored", false, {Switch::TURN_ON, Switch::TURN_ON}, {"start OFF", "start ON"}, 0},
        {"tracker: TURN_OFF while OFF re-enters", true, {Switch::TURN_OFF}, {"start OFF", "start OFF"}, 1},
        {"tracker: TURN_ON while ON re-enters", true, {Switch::TURN_ON, Switch::TURN_ON},
         {"start OFF", "start ON", "start ON"}, 0},
    };
    for (const Case& c : k_cases) {
        Lines lines;
        int32_t state = 0;
        // The two descriptors give unrelated FSM types, so a generic lambda runs the same steps on
        // either and copies the results out before the owner is destroyed.
        auto run = [&](auto& io_owner) {
            io_owner.Bind(Light::OFF);
            io_owner.m_fsm.Start();
            // A repeated entry would add another "start OFF" and break each case's expected lines.
            io_owner.m_fsm.Start();  // a second Start does nothing
            for (Switch action : c.m_actions) io_owner.m_fsm.ExecuteAction(action);
            lines = io_owner.m_lines;
            state = io_owner.m_fsm.GetCurrentState();
        };
        if (c.m_tracker) {
            Owner<Tracker> owner;
            run(owner);
        } else {
            Owner<OnOff> owner;
            run(owner);
        }
        EXPECT_EQ(lines, c.m_lines) << c.m_name;
        EXPECT_EQ(state, c.m_finalState) << c.m_name;
    }
}

TEST(FSMTests, NothingHappensBeforeStartOrAfterStop) {
    Owner<OnOff> owner;
    owner.Bind(Light::OFF);
    owner.m_fsm.ExecuteAction(Switch::TURN_ON);
    owner.m_fsm.UpdateFSM();
    EXPECT_FALSE(owner.m_fsm.HasStarted());
    EXPECT_TRUE(owner.m_lines.empty());
    owner.m_fsm.Start();
    owner.m_fsm.UpdateFSM();
    owner.m_fsm.Stop();
    owner.m_fsm.UpdateFSM();
    EXPECT_EQ(owner.m_fsm.GetCurrentState(), FSMDescriptor::k_invalidState);
    // The lines hold one start and one update: the action and update before Start, and the update
    // after Stop, left nothing.
    EXPECT_EQ(owner.m_lines, (Lines{"start OFF", "update OFF"}));
    owner.m_fsm.Start();  // enters the starting state again
    EXPECT_EQ(owner.m_fsm.GetCurrentState(), 1);
}

TEST(FSMTests, StartingStateRules) {
    Owner<OnOff> twoStarting;  // the first flagged binding wins
    twoStarting.m_fsm.AddStateBinding(Light::ON, nullptr, nullptr, true);
    twoStarting.m_fsm.AddStateBinding(Light::OFF, nullptr, nullptr, true);
    twoStarting.m_fsm.Start();
    EXPECT_EQ(twoStarting.m_fsm.GetCurrentState(), 0);

    Owner<OnOff> undeclared;  // a starting binding for an undeclared state never starts
    // The second binding is valid but not flagged as starting, and it isn't used as a fallback.
    // Empty callbacks are allowed.
    undeclared.m_fsm.AddStateBinding(42, nullptr, nullptr, true);
    undeclared.m_fsm.AddStateBinding(Light::OFF, nullptr, nullptr, false);
    undeclared.m_fsm.Start();
    EXPECT_FALSE(undeclared.m_fsm.HasStarted());

    Owner<OnOff> unbound;  // a transition to an unbound state is ignored
    unbound.m_fsm.AddStateBinding(Light::OFF, nullptr, nullptr, true);
    unbound.m_fsm.Start();
    unbound.m_fsm.ExecuteAction(Switch::TURN_ON);
    EXPECT_EQ(unbound.m_fsm.GetCurrentState(), 1);
}

TEST(FSMTests, AStartCallbackMayFireTheNextAction) {
    FSM<OnOff> fsm("nested", false);
    Lines lines;
    // The action fires while Start is still running. The state must end as ON (0), so Start must
    // not put OFF back after the callback returns.
    fsm.AddStateBinding(Light::OFF, [&] { lines.push_back("start OFF"); fsm.ExecuteAction(Switch::TURN_ON); }, nullptr, true);
    fsm.AddStateBinding(Light::ON, [&] { lines.push_back("start ON"); }, [&] { lines.push_back("update ON"); });
    fsm.Start();
    EXPECT_EQ(fsm.GetCurrentState(), 0);
    fsm.UpdateFSM();
    EXPECT_EQ(lines, (Lines{"start OFF", "start ON", "update ON"}));
}

} // namespace
} // namespace game
