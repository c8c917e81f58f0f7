/*
 * Checks the life of the global and scene directors frame by frame: start-up, service order,
 * slots, pause, disposal and quit. Each test loads a scene, steps the world a set number of frames
 * and compares what the probe services and directors noted in the shared journal, which is cleared
 * between phases. With probes that are ready at their first question, the global director is built
 * in frame 1 and goes ON in frame 2, when the scene director registers its services; the scene
 * goes ON in frame 3. The step counts in the tests depend on this.
 */
#include "DirectorFixture.h"

#include "engine/core/World.h"
#include "framework/core/EntityService.h"
#include "framework/core/IEntity.h"
#include "framework/core/SceneService.h"
#include "framework/core/TimeScaleService.h"

namespace game::testing {
namespace {

using Lines = std::vector<std::string>;
using State = Director::DirectorFSM::State;

TEST_F(DirectorTest, StartUpGoesOffThenAddServicesThenOnInTheRightFrames) {
    // Readiness is a count: S2 raises m_asked at each question and says yes from 3 on, so frames
    // 2, 3 and 4 answer no, no, yes.
    Probe<2>::s_asksBeforeReady = 3;  // the global director waits two extra frames for S2
    TestSceneDirector* scene = LoadScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetState(), State::OFF);
    EXPECT_EQ(LocalDirector::GetInstance(), scene);

    // Frame 1: the scene director asks for the global director, which is built from its
    // template and is in ADD_SERVICES, every service initialised, before the frame goes on.
    m_test.Step();
    GlobalDirector* global = GlobalDirector::GetInstance();
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(global->GetState(), State::ADD_SERVICES);
    EXPECT_TRUE(global->GetObject().IsPersistent());
    // S11 and S12 are absent because the scene director registers nothing until the global one is
    // ON.
    EXPECT_EQ(m_journal.Only(":init"), (Lines{"S1:init", "S2:init"}));
    EXPECT_EQ(scene->GetState(), State::OFF);

    // Frames 2 and 3: every service is updated and asked, even after S2 said no.
    m_journal.m_lines.clear();
    m_test.Step(2);
    // The whole journal is compared, so the order inside a frame counts too: updates, then
    // readiness questions, then late updates. S1 is asked again in frame 3 although it said yes in
    // frame 2.
    EXPECT_EQ(m_journal.m_lines, (Lines{"S1:update", "S2:update", "S1:ready?", "S2:ready?", "S1:late", "S2:late",
                                        "S1:update", "S2:update", "S1:ready?", "S2:ready?", "S1:late", "S2:late"}));
    EXPECT_EQ(global->GetState(), State::ADD_SERVICES);

    // Frame 4: all ready: the global director goes ON and its set-up runs; the scene director,
    // updated after it, then registers EntityService and its own services.
    m_journal.m_lines.clear();
    m_test.Step();
    EXPECT_EQ(global->GetState(), State::ON);
    EXPECT_EQ(m_journal.Only("global:on").size(), 1u);
    EXPECT_EQ(m_journal.Only("scene:"), (Lines{"scene:register"}));
    EXPECT_NE(scene->GetService<EntityService>(), nullptr);
    // Ten is eight framework services plus S1 and S2; the two unfilled slots add nothing to the
    // count.
    EXPECT_TRUE(m_log.Contains("'GlobalDirector' is ON with 10 services"));

    // Frame 5: the scene's services are ready: ON, and the scene's set-up runs in that frame.
    m_journal.m_lines.clear();
    m_test.Step();
    EXPECT_EQ(scene->GetState(), State::ON);
    // Only the set-up runs in the frame that turns the scene ON; UpdateOnState starts one frame
    // later.
    EXPECT_EQ(m_journal.Only("scene:"), (Lines{"scene:on"}));
    m_journal.m_lines.clear();
    m_test.Step();
    EXPECT_EQ(m_journal.Only("scene:"), (Lines{"scene:updateOn"}));
    // Three services and not four, because the fixture's second registration of Probe<11> is
    // dropped.
    EXPECT_TRUE(m_log.Contains("'TestSceneDirector' is ON with 3 services: EntityService, Probe<11>, Probe<12>"));
}

TEST_F(DirectorTest, GlobalServicesRegisterInTheirOrderWithSlotsFilledByHigherModules) {
    // The slots have to be filled before the first step, since the global director registers its
    // services in frame 1. Analytics lands ahead of the framework's services and the texture slot
    // behind them, whatever the order of these two calls.
    GlobalDirector::SetServiceRegistration<Probe<21>>(m_test.GetWorld(), GlobalDirector::ServiceSlot::ANALYTICS);
    GlobalDirector::SetServiceRegistration<Probe<22>>(m_test.GetWorld(), GlobalDirector::ServiceSlot::CUSTOMISABLE_TEXTURE);
    LoadScene();
    m_test.Step(2);
    ASSERT_TRUE(GlobalDirector::IsGlobalDirectorReady());
    EXPECT_TRUE(m_log.Contains("'GlobalDirector' is ON with 12 services: Probe<21>, SceneService, TimeScaleService, "
                               "TaggedResourceLoadService, InputService, AudioService, AssetBundleService, "
                               "MessageService, LocalisationService, Probe<22>, Probe<1>, Probe<2>"));
    // Two frames are enough for S11 and S12 to show up here: the scene director registers in the
    // same frame in which the global one goes ON.
    EXPECT_EQ(m_journal.Only(":init"), (Lines{"S21:init", "S22:init", "S1:init", "S2:init", "S11:init", "S12:init"}));
}

TEST_F(DirectorTest, SceneSlotsRegisterAtTheDirectorsPlaceInItsOrder) {
    // The fixture reaches HAIR after Probe<11> and SALON_PARTICLES after Probe<12>, so each filler
    // must directly follow that probe in the list.
    LocalDirector::SetServiceRegistration<Probe<31>>(m_test.GetWorld(), LocalDirector::ServiceSlot::HAIR);
    LocalDirector::SetServiceRegistration<Probe<32>>(m_test.GetWorld(), LocalDirector::ServiceSlot::SALON_PARTICLES);
    LoadScene();
    m_test.Step(4);
    EXPECT_TRUE(m_log.Contains(
        "'TestSceneDirector' is ON with 5 services: EntityService, Probe<11>, Probe<31>, Probe<12>, Probe<32>"));
}

TEST_F(DirectorTest, AnEmptySlotIsLeftOutWithAWarning) {
    LoadScene();
    m_test.Step(3);
    for (const char* slot : {"ANALYTICS", "CUSTOMISABLE_TEXTURE", "HAIR", "SALON_PARTICLES"}) {
        EXPECT_TRUE(m_log.Contains(std::string("no service fills the slot ") + slot, engine::LogLevel::WARNING)) << slot;
    }
    EXPECT_TRUE(GlobalDirector::IsGlobalDirectorReady());
    // Probe<12> is registered after the empty HAIR slot, so finding it shows that registration
    // carries on past a gap.
    EXPECT_NE(LocalDirector::GetInstance()->GetService<Probe<12>>(), nullptr);
}

TEST_F(DirectorTest, LookupsAreByExactType) {
    LoadScene();
    m_test.Step(3);
    EXPECT_NE(GlobalDirector::Service<SceneService>(), nullptr);
    EXPECT_NE(GlobalDirector::Service<Probe<1>>(), nullptr);
    // Probe<1> derives from Service, yet asking for the base finds nothing: a lookup doesn't
    // search for derived types. The global and scene directors also keep separate sets, so neither
    // answers for the other's services.
    EXPECT_EQ(GlobalDirector::Service<Service>(), nullptr);  // base type
    EXPECT_EQ(GlobalDirector::Service<Probe<11>>(), nullptr);  // a scene service
    EXPECT_NE(LocalDirector::GetInstance()->GetService<Probe<11>>(), nullptr);
    EXPECT_EQ(LocalDirector::GetInstance()->GetService<SceneService>(), nullptr);
}

TEST_F(DirectorTest, PauseReachesServicesOnlyWhileOn) {
    // A hundred questions can't be reached in three frames, which holds the global director in
    // ADD_SERVICES and the scene director in OFF.
    Probe<1>::s_asksBeforeReady = 100;
    LoadScene();
    m_test.Step(3);
    m_journal.m_lines.clear();
    m_test->SendAppPause(true);
    EXPECT_TRUE(m_journal.Only("pause").empty());  // both directors still short of ON

    // The limit is read at each question, so lowering it takes effect at once: the first step
    // turns the global director ON and the second the scene.
    Probe<1>::s_asksBeforeReady = 0;
    m_test.Step(2);
    m_journal.m_lines.clear();
    m_test->SendAppPause(true);
    m_test->SendAppPause(false);
    // The global director (persistent) first; within each, services in order, then the hook.
    EXPECT_EQ(m_journal.m_lines, (Lines{"S1:pause", "S2:pause", "global:pause", "S11:pause", "S12:pause",
                                        "S1:resume", "S2:resume", "S11:resume", "S12:resume"}));
}

// An entity that unsubscribes itself from inside Dispose, so the service's list changes while the
// service is disposing of its entities. Both entities must still be disposed, once each.
class CountingEntity final : public IEntity {
public:
    explicit CountingEntity(std::string in_name) : m_name(std::move(in_name)) {}
    void EntityUpdate() override { Note(m_name + ":entity"); }
    void Dispose() override {
        Note(m_name + ":entityDispose");
        if (m_service != nullptr) m_service->UnsubscribeEntity(this);
    }
    std::string m_name;
    EntityService* m_service = nullptr;
};

TEST_F(DirectorTest, DisposalUnregistersInReverseOnceAndEntitiesGoWithTheScene) {
    // S11 is first asked in frame 3 and says no (1 of 2), which leaves the scene in ADD_SERVICES
    // with its EntityService already available for subscribing.
    Probe<11>::s_asksBeforeReady = 2;
    TestSceneDirector* scene = LoadScene();
    m_test.Step(3);  // global ON; scene in ADD_SERVICES
    ASSERT_EQ(scene->GetState(), State::ADD_SERVICES);
    EntityService* entities = scene->GetService<EntityService>();
    CountingEntity a("A"), b("B");
    a.m_service = b.m_service = entities;
    entities->SubscribeEntity(&a);
    entities->SubscribeEntity(&b);
    // A repeated subscription must not count twice: A is stepped once per frame below and disposed
    // of once.
    entities->SubscribeEntity(&a);
    m_journal.m_lines.clear();
    m_test.Step();
    EXPECT_TRUE(m_journal.Only(":entity").empty());  // not stepped before ON
    m_test.Step();
    ASSERT_EQ(scene->GetState(), State::ON);
    m_journal.m_lines.clear();
    m_test.Step();
    EXPECT_EQ(m_journal.Only(":entity"), (Lines{"A:entity", "B:entity"}));

    m_journal.m_lines.clear();
    scene->Dispose();
    // The second call must leave no trace in the journal. EntityService was registered first, so
    // in reverse order it goes last, and the entities' lines follow those of S12 and S11.
    scene->Dispose();
    EXPECT_EQ(m_journal.m_lines, (Lines{"scene:dispose", "S12:unregister", "S11:unregister", "A:entityDispose",
                                        "B:entityDispose"}));
    EXPECT_TRUE(scene->IsDisposed());
    EXPECT_FALSE(scene->IsReady());
    EXPECT_EQ(scene->GetState(), State::NONE);
    EXPECT_EQ(scene->GetService<Probe<11>>(), nullptr);
    EXPECT_EQ(LocalDirector::GetInstance(), nullptr);  // the record is cleared; nothing else is found

    // A disposed director ignores the engine's calls, and its destruction does nothing more.
    m_journal.m_lines.clear();
    m_test.Step();
    m_test->Destroy(scene->GetObject());
    m_test.Step();
    // The global director's updates prove that frames really ran, so the missing scene lines mean
    // silence and not a stopped world.
    EXPECT_FALSE(m_journal.Only("S1:update").empty());
    EXPECT_TRUE(m_journal.Only("S11").empty());
    EXPECT_TRUE(m_journal.Only("scene:").empty());
}

TEST_F(DirectorTest, NoGlobalDirectorIsCreatedAgainAfterItsDisposal) {
    LoadScene();
    m_test.Step(3);
    GlobalDirector* global = GlobalDirector::GetInstance();
    ASSERT_NE(global, nullptr);
    m_journal.m_lines.clear();
    global->Dispose();
    // The full comparison also shows that disposing the global director leaves S11 and S12
    // registered.
    EXPECT_EQ(m_journal.m_lines, (Lines{"S2:unregister", "S1:unregister"}));
    EXPECT_EQ(GlobalDirector::GetInstance(), nullptr);
    EXPECT_EQ(GlobalDirector::Service<SceneService>(), nullptr);
    EXPECT_FALSE(GlobalDirector::IsGlobalDirectorReady());
    m_test.Step(3);
    EXPECT_EQ(GlobalDirector::GetInstance(), nullptr);
    // The one component found is the disposed director itself, still in the world; a second one
    // would mean that the template had been used again.
    EXPECT_EQ(m_test->FindComponents<GlobalDirector>(true).size(), 1u);
}

TEST_F(DirectorTest, ASecondGlobalDirectorStandsDownWithoutRegisteringAnything) {
    m_test.WriteData("Scenes/WithGlobal.json",
                     R"({"objects": [{"name": "Extra", "components": [{"type": "TestGlobalDirector"}]}]})");
    LoadScene();
    m_test.Step(3);
    GlobalDirector* global = GlobalDirector::GetInstance();
    ASSERT_TRUE(GlobalDirector::IsGlobalDirectorReady());
    m_journal.m_lines.clear();

    ASSERT_TRUE(m_test->LoadSceneNow("WithGlobal"));
    EXPECT_TRUE(m_journal.Only(":init").empty());
    m_test.Step();
    EXPECT_EQ(m_test->FindComponents<GlobalDirector>(true).size(), 1u);  // removed at the end of the frame
    // The extra director's removal must not unregister the services of the one in charge.
    EXPECT_TRUE(m_journal.Only("S1:unregister").empty());
    EXPECT_EQ(GlobalDirector::GetInstance(), global);
    EXPECT_TRUE(global->IsReady());
    EXPECT_EQ(m_journal.Only("S1:update").size(), 1u);
}

TEST_F(DirectorTest, AGlobalDirectorInTheFirstSceneIsTakenFromIt) {
    m_test.WriteData("Scenes/WithGlobal.json",
                     R"({"objects": [{"name": "Mine", "components": [{"type": "TestGlobalDirector"}]},
                                     {"name": "Director", "components": [{"type": "TestSceneDirector"}]}]})");
    LoadScene("WithGlobal");
    m_test.Step(3);
    GlobalDirector* global = GlobalDirector::GetInstance();
    ASSERT_NE(global, nullptr);
    // The name tells the two sources apart: this object comes from the scene file, so the template
    // was not used.
    EXPECT_EQ(global->GetObject().GetName(), "Mine");
    EXPECT_TRUE(global->GetObject().IsPersistent());
    EXPECT_EQ(m_test->FindComponents<GlobalDirector>(true).size(), 1u);
    m_test->LoadSceneNow("Empty");
    EXPECT_EQ(GlobalDirector::GetInstance(), global);  // survives the scene change
}

TEST_F(DirectorTest, AMissingTemplateIsLoggedOnceAndAnswersNone) {
    engine::testing::TestWorld bare(0.0);  // the same registry, no "GlobalDirector" template
    RegisterFrameworkComponents(bare->GetComponentRegistry());
    // The fixture's world does have the template, so an empty answer shows that the lookup goes to
    // the bare world. The second call adds no error, which keeps the count at 2.
    EXPECT_EQ(GlobalDirector::GetInstance(), nullptr);
    EXPECT_EQ(GlobalDirector::GetInstance(), nullptr);
    EXPECT_EQ(m_log.Count(engine::LogLevel::ERROR), 2);  // the engine's line and ours, once
}

TEST_F(DirectorTest, QuitDisposesTheSceneDirectorsThenTheGlobalOne) {
    TestSceneDirector* scene = LoadScene();
    m_test.Step(4);
    ASSERT_TRUE(scene->IsReady());
    m_journal.m_lines.clear();
    m_test->SendAppQuit();
    // Scene services go before global ones, each group in reverse order of registration, so a
    // scene service can still reach global services while it unregisters.
    EXPECT_EQ(m_journal.Only(":unregister"),
              (Lines{"S12:unregister", "S11:unregister", "S2:unregister", "S1:unregister"}));
}

TEST_F(DirectorTest, QuitAfterTheSceneDirectorWasDisposedDisposesItOnlyOnce) {
    TestSceneDirector* scene = LoadScene();
    m_test.Step(4);
    scene->Dispose();
    m_journal.m_lines.clear();
    m_test->SendAppQuit();
    EXPECT_EQ(m_journal.Only(":unregister"), (Lines{"S2:unregister", "S1:unregister"}));
}

} // namespace
} // namespace game::testing
