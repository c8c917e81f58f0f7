#pragma once
// Directors and services that write what happens to them into one journal, and a test world
// with the "GlobalDirector" template pointing at the test's global director.

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/testing/TestWorld.h"
#include "framework/FrameworkComponents.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/LocalDirector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::testing {

struct Journal {
    std::vector<std::string> m_lines;
    void Add(std::string in_line) { m_lines.push_back(std::move(in_line)); }
    // The lines that contain in_filter, in order.
    std::vector<std::string> Only(const std::string& in_filter) const {
        std::vector<std::string> found;
        for (const std::string& line : m_lines) {
            if (line.find(in_filter) != std::string::npos) found.push_back(line);
        }
        return found;
    }
};
inline Journal* s_journal = nullptr;
inline void Note(const std::string& in_line) {
    if (s_journal != nullptr) s_journal->Add(in_line);
}

// Service N answers ready from its s_asksBeforeReady-th question on.
template <int N> class Probe final : public Service {
public:
    static inline int s_asksBeforeReady = 1;
    static std::string Name() { return fmt::format("S{}", N); }  // (string + to_string trips a GCC 12 -O3 warning)
    int m_asked = 0;

protected:
    void OnCompleteInitialisation() override {
        Note(Name() + ":init" + (m_ownerDirector != nullptr ? "" : " without owner"));
    }
    void OnUnregister() override { Note(Name() + ":unregister"); }
    void ServiceFixedUpdate() override { Note(Name() + ":fixed"); }
    void ServiceUpdate() override { Note(Name() + ":update"); }
    void ServiceLateUpdate() override { Note(Name() + ":late"); }
    void OnServicePause() override { Note(Name() + ":pause"); }
    void OnServiceResume() override { Note(Name() + ":resume"); }
    bool IsServiceReady() override {
        Note(Name() + ":ready?");
        return ++m_asked >= s_asksBeforeReady;
    }
};

// The application's global director in these tests: the framework's services, then S1 and S2.
class TestGlobalDirector final : public GlobalDirector {
protected:
    void OnStartAddServicesState() override {
        GlobalDirector::OnStartAddServicesState();
        m_serviceProvider->RegisterService<Probe<1>>();
        m_serviceProvider->RegisterService<Probe<2>>();
    }
    void StartOnState() override { Note("global:on"); }
    void OnDirectorPause() override { Note("global:pause"); }
};

// A scene director with S11 and S12.
class TestSceneDirector final : public LocalDirector {
public:
    std::string GetDirectorName() const override { return "TestSceneDirector"; }

protected:
    void OnRegisteringLocalServices() override {
        Note("scene:register");
        m_serviceProvider->RegisterService<Probe<11>>();
        RegisterSlot(ServiceSlot::HAIR);
        m_serviceProvider->RegisterService<Probe<12>>();
        RegisterSlot(ServiceSlot::SALON_PARTICLES);
        m_serviceProvider->RegisterService<Probe<11>>();  // a second registration is ignored
    }
    void StartOnState() override { Note("scene:on"); }
    void UpdateOnState() override { Note("scene:updateOn"); }
    void OnLocalDirectorDispose() override { Note("scene:dispose"); }
};

class DirectorTest : public ::testing::Test {
protected:
    DirectorTest() {
        s_journal = &m_journal;
        Probe<1>::s_asksBeforeReady = 1;
        Probe<2>::s_asksBeforeReady = 1;
        Probe<11>::s_asksBeforeReady = 1;
        Probe<12>::s_asksBeforeReady = 1;
        RegisterFrameworkComponents(m_test->GetComponentRegistry());
        m_test->GetComponentRegistry().Register<TestGlobalDirector>("TestGlobalDirector");
        m_test->GetComponentRegistry().Register<TestSceneDirector>("TestSceneDirector");
        m_test.WriteData("GlobalDirector.json", R"({"components": [{"type": "TestGlobalDirector"}]})");
        m_test.WriteData("Scenes/Scene.json", R"({"objects": [{"name": "Director", "components": [{"type": "TestSceneDirector"}]}]})");
        m_test.WriteData("Scenes/Empty.json", R"({"objects": [{"name": "Nothing"}]})");
    }
    // The scene director of the loaded scene.
    TestSceneDirector* LoadScene(const char* in_name = "Scene") {
        EXPECT_TRUE(m_test->LoadSceneNow(in_name));
        return m_test->FindComponent<TestSceneDirector>();
    }

    Journal m_journal;  // outlives the world, whose teardown still writes to it
    engine::ScopedLogCapture m_log;
    engine::testing::TestWorld m_test{0.0};  // no fixed steps unless a test asks
};

} // namespace game::testing
