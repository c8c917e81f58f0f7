/*
 * Sends named events through StatService and checks three results: the count saved in the Game,
 * the conditions that are met once in every N counts, and the listeners that get called. The
 * fixture's constructor brings up a global director holding both services, then keeps raw pointers
 * to the stats service and the game for the test bodies. HandleEvent drives nearly everything. A
 * test sets up a saved count or a condition, sends events, and reads the effect back from the
 * game, from IsConditionMet or from a counting listener.
 */
#include "progress/StatService.h"

#include "progress/GameService.h"
#include "progress/tests/ProgressFixture.h"

#include "engine/core/Log.h"
#include "engine/serial/ComponentRegistry.h"
#include "framework/FrameworkComponents.h"
#include "framework/core/GlobalDirector.h"

#include <memory>

namespace game::testing {
namespace {

class StatGlobalDirector final : public GlobalDirector {
protected:
    // StatService keeps its counts in the Game that GameService hands out, so a director for these
    // tests needs both of them.
    void OnStartAddServicesState() override {
        GlobalDirector::OnStartAddServicesState();
        m_serviceProvider->RegisterService<GameService>();
        m_serviceProvider->RegisterService<StatService>();
    }
};

// A global director with GameService and StatService over a new game.
class StatServiceTest : public ProgressTest {
protected:
    // The director's JSON names StatGlobalDirector by its registered string, so the data file and
    // the registration both come before GetInstance and the step that makes the director ready.
    // The services are fetched only after that.
    StatServiceTest() {
        WritePackaged("Metadata/Customers", R"({"Customers": ["LUPETTA"], "Requests": [{"Activities": ["NAILS"]}]})");
        m_world.WriteData("GlobalDirector.json", R"({"components": [{"type": "StatGlobalDirector"}]})");
        RegisterFrameworkComponents(m_world->GetComponentRegistry());
        m_world->GetComponentRegistry().Register<StatGlobalDirector>("StatGlobalDirector");
        GlobalDirector* director = GlobalDirector::GetInstance();
        m_world.Step();
        // An ASSERT macro returns from its function, which a constructor does not allow, so this
        // is an EXPECT and the lines below run even when it fails.
        EXPECT_TRUE(director != nullptr && director->IsReady());
        m_stats = GlobalDirector::Service<StatService>();
        m_game = GlobalDirector::Service<GameService>()->GetGame();
    }

    // A listener that counts its calls.
    StatService::Listener Counter(int& io_calls) {
        // The lambda holds a reference, so the int must outlive the listener's last call. Each
        // call makes a new shared_ptr; a test that wants to remove a listener has to keep the
        // pointer it added.
        return std::make_shared<const std::function<void()>>([&io_calls] { ++io_calls; });
    }

    StatService* m_stats = nullptr;
    Game* m_game = nullptr;
};

TEST_F(StatServiceTest, ConditionContinuesTheSavedCycleAndFiresOnEveryNthEvent) {
    ASSERT_NE(m_stats, nullptr);
    m_game->SetPersistentInt("shares", 7);
    ASSERT_TRUE(m_stats->CreateCondition("shares", 3));
    int fired = 0;
    ASSERT_TRUE(m_stats->AddConditionListener("shares", Counter(fired)));

    struct Step { int m_saved; bool m_met; int m_fired; };
    // The cycle follows the saved count, not the events seen since the condition was made. With 7
    // saved and a target of 3, one event of the cycle is already done (7 = 2 x 3 + 1), so 9 and 12
    // meet it. The event after a hit, 10, makes it unmet again.
    const Step k_steps[] = {{8, false, 0}, {9, true, 1}, {10, false, 1}, {11, false, 1}, {12, true, 2}};
    for (const Step& step : k_steps) {
        m_stats->HandleEvent("shares");
        EXPECT_EQ(m_game->GetPersistentInt("shares"), step.m_saved);
        EXPECT_EQ(m_stats->IsConditionMet("shares"), step.m_met) << step.m_saved;
        EXPECT_EQ(fired, step.m_fired) << step.m_saved;
    }
    // The condition is met at this point, at count 12, so the reset is what clears it.
    m_stats->ResetCondition("shares");
    EXPECT_FALSE(m_stats->IsConditionMet("shares"));
}

TEST_F(StatServiceTest, TargetZeroIsAlwaysMetAndFiresEveryEvent) {
    m_game->SetPersistentInt("selfies", 4);
    // The three-argument form gives the condition a name apart from the stat it watches; the
    // two-argument form uses one name for both.
    ASSERT_TRUE(m_stats->CreateCondition("selfieAd", "selfies", 0));
    EXPECT_TRUE(m_stats->IsConditionMet("selfieAd"));
    int fired = 0;
    m_stats->AddConditionListener("selfieAd", Counter(fired));
    m_stats->HandleEvent("selfies");
    m_stats->HandleEvent("selfies");
    EXPECT_EQ(fired, 2);
    EXPECT_TRUE(m_stats->IsConditionMet("selfieAd"));
}

TEST_F(StatServiceTest, DuplicatesAndUnknownNamesAreRefused) {
    ASSERT_TRUE(m_stats->CreateCondition("ad", "sceneChanges", 2));
    // The refused call asks for another stat and a target of 5. Two sceneChanges events meeting
    // the condition show that neither value replaced the first.
    EXPECT_FALSE(m_stats->CreateCondition("ad", "shares", 5));  // the first one stays
    m_stats->HandleEvent("sceneChanges");
    m_stats->HandleEvent("sceneChanges");
    EXPECT_TRUE(m_stats->IsConditionMet("ad"));

    int calls = 0;
    const StatService::Listener listener = Counter(calls);
    EXPECT_FALSE(m_stats->AddConditionListener("missing", listener));
    EXPECT_FALSE(m_stats->RemoveConditionListener("missing", listener));
    EXPECT_FALSE(m_stats->IsConditionMet("missing"));
    m_stats->ResetCondition("missing");
    EXPECT_TRUE(m_stats->AddConditionListener("ad", listener));
    EXPECT_FALSE(m_stats->AddConditionListener("ad", listener));
    EXPECT_TRUE(m_stats->RemoveConditionListener("ad", listener));
    EXPECT_FALSE(m_stats->RemoveConditionListener("ad", listener));
    // These bring the count to 4, a multiple of the target 2, so a listener that was still
    // attached would be called here.
    m_stats->HandleEvent("sceneChanges");
    m_stats->HandleEvent("sceneChanges");
    EXPECT_EQ(calls, 0);
}

TEST_F(StatServiceTest, EventsWithoutConditionsOnlyCountAndReachDirectListeners) {
    m_stats->HandleEvent("characterSelfies");
    EXPECT_EQ(m_game->GetPersistentInt("characterSelfies"), 1);

    int calls = 0;
    const StatService::Listener listener = Counter(calls);
    EXPECT_FALSE(m_stats->RemoveEventListener("characterSelfies", listener));
    EXPECT_TRUE(m_stats->AddEventListener("characterSelfies", listener));
    m_stats->HandleEvent("characterSelfies");
    EXPECT_EQ(calls, 1);
    // Removing the listener stops the calls but not the counting: three events are saved, one was
    // heard.
    EXPECT_TRUE(m_stats->RemoveEventListener("characterSelfies", listener));
    m_stats->HandleEvent("characterSelfies");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(m_game->GetPersistentInt("characterSelfies"), 3);
}

} // namespace
} // namespace game::testing
