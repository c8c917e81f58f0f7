/*
 * Checks that scene changes and quitting wait for the next world step instead of acting inside the
 * call. The fixture writes two more scene files, loads the starting scene and steps until the
 * service can be fetched. Tests then make requests, step once, and compare the active scene and
 * the journal of unregistered services.
 */
#include "DirectorFixture.h"

#include "framework/core/SceneService.h"

namespace game::testing {
namespace {

using Lines = std::vector<std::string>;

class SceneServiceTest : public DirectorTest {
protected:
    SceneServiceTest() {
        m_test.WriteData("Scenes/Salon.json", R"({"objects": [{"name": "Salon"}]})");
        m_test.WriteData("Scenes/Makeup.json", R"({"objects": [{"name": "Makeup"}]})");
        LoadScene();
        m_test.Step(4);
        m_service = GlobalDirector::Service<SceneService>();
        // Startup entries go, because the tests compare whole filtered lists and a total count.
        m_journal.m_lines.clear();
    }
    SceneService* m_service = nullptr;
};

TEST_F(SceneServiceTest, TheFirstRequestWinsAndTheDirectorGoesFirst) {
    ASSERT_NE(m_service, nullptr);
    m_service->LoadScene("Salon");
    m_service->LoadScene("Makeup");
    EXPECT_EQ(m_service->GetPendingScene(), "Salon");
    EXPECT_EQ(m_test->GetActiveSceneName(), "Scene");  // nothing happens before the next update
    m_test.Step();
    EXPECT_EQ(m_test->GetActiveSceneName(), "Salon");
    // A scene change unregisters S12 and S11 only; quitting, tested below, also unregisters S2 and
    // S1 after them.
    EXPECT_EQ(m_journal.Only(":unregister"), (Lines{"S12:unregister", "S11:unregister"}));
    // With the name cleared, the later request for Makeup is accepted, unlike the first one.
    EXPECT_TRUE(m_service->GetPendingScene().empty());
    EXPECT_TRUE(GlobalDirector::IsGlobalDirectorReady());  // survives the change

    // A scene without a director changes as well.
    m_service->LoadScene("Makeup");
    m_test.Step();
    EXPECT_EQ(m_test->GetActiveSceneName(), "Makeup");
}

TEST_F(SceneServiceTest, QuitWinsOverAPendingChange) {
    m_service->LoadScene("Salon");
    m_service->QuitApplication();
    m_test.Step();
    EXPECT_TRUE(m_test->IsQuitRequested());
    EXPECT_EQ(m_test->GetActiveSceneName(), "Scene");
    EXPECT_EQ(m_journal.Only(":unregister"),
              (Lines{"S12:unregister", "S11:unregister", "S2:unregister", "S1:unregister"}));
    EXPECT_EQ(GlobalDirector::GetInstance(), nullptr);
    m_test->SendAppQuit();  // the engine's quit after it disposes nothing twice
    EXPECT_EQ(m_journal.Only(":unregister").size(), 4u);
}

} // namespace
} // namespace game::testing
