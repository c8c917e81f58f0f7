/*
 * Takes a test from an empty data folder to a running game in one call. Start writes the packaged
 * JSON, installs and registers the parts, and steps the world until the scene's director offers
 * its flow service, the base state is pushed and the SDK is ready; the service pointers are null
 * before that. A test then pushes flow states, waits with Settle for the base state to return, and
 * reads the outcome from the stack, the log capture or the event file. The director classes are
 * registered by name because the JSON creates them by that name.
 */
#pragma once
// A game-like world for the publisher's services: a global director with the save game, the SDK
// service, statistics and ads over the stand-in SDK, and a scene "AdScene" whose director runs
// a flow with one base state. Settings of the stand-in SDK and the game come from the test.

#include "engine/core/Log.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/testing/TestWorld.h"
#include "flow/FlowRegistration.h"
#include "flow/FlowService.h"
#include "framework/FrameworkComponents.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/LocalDirector.h"
#include "framework/core/ServiceProvider.h"
#include "platform/PlatformInstall.h"
#include "platform/sdk/StandInSdk.h"
#include "progress/GameService.h"
#include "progress/ProgressComponents.h"
#include "progress/StatService.h"
#include "publisher/AdService.h"
#include "publisher/FSAd.h"
#include "publisher/PublisherInstall.h"
#include "publisher/VantixService.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace game::testing {

// The base class registers its own services first; the four for these tests follow, with the ads
// last.
class PublisherGlobalDirector final : public GlobalDirector {
protected:
    void OnStartAddServicesState() override {
        GlobalDirector::OnStartAddServicesState();
        m_serviceProvider->RegisterService<GameService>();
        m_serviceProvider->RegisterService<VantixService>();
        m_serviceProvider->RegisterService<StatService>();
        m_serviceProvider->RegisterService<AdService>();
    }
};

// The flow service belongs to the scene, not to the global director, so Start has to look it up
// through LocalDirector once the scene is loaded.
class PublisherSceneDirector final : public LocalDirector {
public:
    std::string GetDirectorName() const override { return "PublisherSceneDirector"; }

protected:
    void OnRegisteringLocalServices() override { m_serviceProvider->RegisterService<FlowService>(); }
};

// The bottom of the flow's stack. It acquires no UI, so when it is on top again the states pushed
// over it are done.
class BaseState final : public FlowState {
public:
    BaseState() : FlowState("Base", UIAcquisitionMethod::NONE) {}
    FlowStateType GetFlowStateType() const override { return FlowStateType::NONE; }
    FlowStateLayer GetFlowStateLayer() const override { return FlowStateLayer::MAIN; }
};

// Counts its runs; what a follow-up of an ad state would do.
class CountingCommand final : public IFlowActionCommand {
public:
    // The counter stays with the test and is held by reference, so it has to outlive the command.
    explicit CountingCommand(int& io_runs) : m_runs(io_runs) {}
    FlowActionResult Execute(FlowState&) override {
        ++m_runs;
        return FlowActionResult::EXECUTED;
    }

private:
    int& m_runs;
};

class PublisherTest : public ::testing::Test {
protected:
    // in_sdk: the stand-in SDK's settings; in_gameSettings: the packaged "Metadata/GameSettings".
    void Start(const char* in_sdk = "{}",
               const char* in_gameSettings = R"([{"Name": "SharesPerAd", "Value": 2}, {"Name": "SelfiesPerAd", "Value": 2},
                                                 {"Name": "SceneChangesPerAd", "Value": 3}])") {
        // The data files are written before anything is installed or created, so that the
        // directors and services find them when they start.
        m_world.WriteData("GlobalDirector.json", R"({"components": [{"type": "PublisherGlobalDirector"}]})");
        m_world.WriteData("StreamingAssets/vantix_google.json",
                          R"({"locationMgr": {"locations": {"inScene": {}, "sceneTransitions": {}, "sessionStart": {}}}})");
        m_world.WriteData("Vantix/StandInSdkSettings.json", in_sdk);
        m_world.WriteData("Metadata/GameSettings.json", in_gameSettings);
        m_world.WriteData("Metadata/Customers.json", R"({"Customers": ["LUPETTA"], "Requests": [{"Activities": ["NAILS"]}]})");
        m_world.WriteData("Metadata/Locks.json", R"([{"Name": "Video", "Locked": true, "RewardVideo": true}])");
        m_world.WriteData("Scenes/AdScene.json",
                          R"({"objects": [{"name": "Director", "components": [{"type": "PublisherSceneDirector"}]}]})");
        engine::World& world = m_world.GetWorld();
        platform::InstallPlatform(world);
        InstallPublisher(world);
        engine::ComponentRegistry& registry = world.GetComponentRegistry();
        RegisterFrameworkComponents(registry);
        RegisterFlowComponents(registry);
        RegisterProgressComponents(registry);
        // These names must match the "type" values in GlobalDirector.json and AdScene.json above.
        registry.Register<PublisherGlobalDirector>("PublisherGlobalDirector");
        registry.Register<PublisherSceneDirector>("PublisherSceneDirector");
        GlobalDirector::GetInstance();
        m_world.Step();
        ASSERT_TRUE(world.LoadSceneNow("AdScene"));
        // The director may not exist or may not be ready in the first frames, so it is polled for
        // up to ten; its services are asked for only once IsReady holds.
        for (int i = 0; i < 10 && m_flow == nullptr; ++i) {
            m_world.Step();
            LocalDirector* director = LocalDirector::GetInstance();
            if (director != nullptr && director->IsReady()) m_flow = director->GetService<FlowService>();
        }
        ASSERT_NE(m_flow, nullptr);
        // Pushed before the long wait, so that the flow has settled on it when the test begins.
        m_flow->PushState(m_base);
        // Twenty steps of 0.05 s make one second of game time.
        m_world.Step(20);  // ads loaded, consent, the readiness gate
        m_vantix = GlobalDirector::Service<VantixService>();
        m_ads = GlobalDirector::Service<AdService>();
        ASSERT_TRUE(m_vantix != nullptr && m_vantix->IsVantixReady());
    }

    // Steps until the base state is on top and the flow is ready again (at most in_frames).
    void Settle(int in_frames = 200) {
        // Both conditions are needed: a pushed state can be on top with the flow ready, and the
        // base state can be on top while a transition still runs. Reaching the limit is not
        // reported, so callers check Top() themselves. With another state resting on top,
        // Settle(5) just runs five frames.
        for (int i = 0; i < in_frames && !(m_flow->IsReadyForStateChange() && Top() == m_base.get()); ++i) m_world.Step();
    }
    FlowState* Top() const { return m_flow->GetActiveStackState(); }
    // The ad state on the flow's stack, or null.
    const FSAd* FindAd() const {
        // Searches the whole stack, because an ad state need not be on top; the first match in
        // stack order is returned.
        for (const std::shared_ptr<FlowState>& state : m_flow->GetStateStack()) {
            if (const auto* ad = dynamic_cast<const FSAd*>(state.get())) return ad;
        }
        return nullptr;
    }

    // The analytics log's events, in order.
    std::vector<nlohmann::json> Events() {
        // Flushed before reading, so that the file holds the events sent so far.
        platform::StandInSdk::Of(m_world.GetWorld()).FlushAnalytics();
        std::vector<nlohmann::json> lines;
        std::ifstream in(m_world->GetRoots().m_cache / "analytics" / "events.jsonl");
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    int CountEvents(const std::string& in_name) {
        int count = 0;
        // An entry without a name counts as "", so it does not match a real name. The file is read
        // again at each call and the count covers everything logged since the start.
        for (const nlohmann::json& event : Events()) count += event.value("name", "") == in_name ? 1 : 0;
        return count;
    }

    // At 0.05 s a step, the default limit of Settle is 200 steps, or ten seconds of game time.
    engine::testing::TestWorld m_world{0.05};
    engine::ScopedLogCapture m_log;
    // Borrowed from the directors' service providers and filled in by Start.
    FlowService* m_flow = nullptr;
    VantixService* m_vantix = nullptr;
    AdService* m_ads = nullptr;
    // Shared with the flow, so the test can still compare Top() with this pointer after the push.
    std::shared_ptr<BaseState> m_base = std::make_shared<BaseState>();
};

} // namespace game::testing
