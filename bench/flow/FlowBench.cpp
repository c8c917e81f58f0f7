// Per-frame cost of a settled flow and of a push-and-pop of a modal with its UI.

#include "bench/common/AllocationCounter.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestWorld.h"
#include "flow/FlowService.h"
#include "flow/UIBase.h"
#include "framework/FrameworkComponents.h"
#include "framework/core/LocalDirector.h"
#include "engine/serial/ComponentRegistry.h"

#include <benchmark/benchmark.h>

namespace {

// Drives the flow service with minimal states and times its frames. BenchState carries only a
// layer and an optional UI that already exists in the world: with a UI it asks for the in-scene
// method and hands that UI over in AcquireUIFromScene, without one it asks for none. BenchDirector
// registers the flow service, and Flow boots the directors, fetches the service and builds UIs.
// The benchmarks push states and step the world until the service is ready for the next change.
// The UI pointer is not owned, so the world has to outlive its use.
class BenchState final : public game::FlowState {
public:
    BenchState(std::string in_name, game::FlowStateLayer in_layer, game::UIBase* in_ui)
        : FlowState(std::move(in_name), in_ui != nullptr ? UIAcquisitionMethod::IN_SCENE : UIAcquisitionMethod::NONE),
          m_layer(in_layer), m_sceneUI(in_ui) {}
    game::FlowStateType GetFlowStateType() const override { return game::FlowStateType::NONE; }
    game::FlowStateLayer GetFlowStateLayer() const override { return m_layer; }

protected:
    bool AcquireUIFromScene() override {
        m_sceneUI->Initialize(this);
        SetUI(m_sceneUI);
        return true;
    }

private:
    game::FlowStateLayer m_layer;
    game::UIBase* m_sceneUI;
};

class BenchDirector final : public game::LocalDirector {
public:
    std::string GetDirectorName() const override { return "BenchDirector"; }

protected:
    // Flow's constructor fetches this same service once the director is ready.
    void OnRegisteringLocalServices() override { m_serviceProvider->RegisterService<game::FlowService>(); }
};

// The framework's global director and a scene director holding the flow, both ON.
struct Flow {
    // The members are initialised before this body runs, so the world already exists. Types are
    // registered and both JSON files written before the scene loads, since the files name their
    // components by registered type.
    Flow() {
        game::RegisterFrameworkComponents(test->GetComponentRegistry());
        test->GetComponentRegistry().Register<BenchDirector>("BenchDirector");
        test.WriteData("GlobalDirector.json", R"({"components": [{"type": "GlobalDirector"}]})");
        test.WriteData("Scenes/Bench.json", R"({"objects": [{"name": "Director", "components": [{"type": "BenchDirector"}]}]})");
        test->LoadSceneNow("Bench");
        while (game::LocalDirector::GetInstance() == nullptr || !game::LocalDirector::GetInstance()->IsReady()) test.Step();
        // Fetched only after the director reports ready, which may take several steps.
        service = game::LocalDirector::GetInstance()->GetService<game::FlowService>();
    }
    // Makes 13 objects: a canvas of its own, the named object with the UIBase, a container and ten
    // widgets. The container is assigned here, before a pushed state initialises the UI.
    game::UIBase* MakeUI(const char* in_name) {
        engine::SceneObject& canvas = test->CreateObject("Canvas");
        engine::SceneObject& object = test->CreateObject(in_name, &canvas);
        engine::SceneObject& container = test->CreateObject("UI", &object);
        for (int i = 0; i < 10; ++i) test->CreateObject("Widget", &container);
        game::UIBase* ui = object.AddComponent<game::UIBase>();
        ui->m_UIContainer = &container;
        return ui;
    }
    // Steps before it tests, so a change that was just requested gets at least one frame even if
    // the service still reports ready.
    void Settle() {
        do test.Step(); while (!service->IsReadyForStateChange());
    }

    engine::testing::TestWorld test{0.016};
    game::FlowService* service = nullptr;
};

// A base screen, a modal over it and two global states, all settled.
void BM_SettledFlowFrame(benchmark::State& state) {
    Flow flow;
    flow.service->PushState(std::make_shared<BenchState>("base", game::FlowStateLayer::MAIN, flow.MakeUI("Base")));
    flow.Settle();
    flow.service->PushState(std::make_shared<BenchState>("modal", game::FlowStateLayer::MODAL, flow.MakeUI("Modal")));
    flow.Settle();
    // With no UI these states skip acquisition altogether.
    for (int i = 0; i < 2; ++i) flow.service->AddGlobalState(std::make_shared<BenchState>("global", game::FlowStateLayer::GLOBAL, nullptr));
    flow.test.Step(3);
    // Opened after the setup, so building and settling the screens is not counted.
    bench::AllocationScope allocations;
    for (auto _ : state) flow.test.Step();
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SettledFlowFrame)->Unit(benchmark::kMicrosecond);

// One modal pushed over the base and popped again, frame by frame until READY.
void BM_PushPopModal(benchmark::State& state) {
    Flow flow;
    flow.service->PushState(std::make_shared<BenchState>("base", game::FlowStateLayer::MAIN, flow.MakeUI("Base")));
    flow.Settle();
    // The modal and its UI are made once and pushed again in every iteration, so their
    // construction is not measured. This pointer keeps the state alive between a pop and the next
    // push.
    auto modal = std::make_shared<BenchState>("modal", game::FlowStateLayer::MODAL, flow.MakeUI("Modal"));
    int64_t frames = 0;
    bench::AllocationScope allocations;
    for (auto _ : state) {
        flow.service->PushState(modal);
        // Settle written out so that frames can be counted. A push that takes 3 steps and a pop
        // that takes 2 make 5 frames per cycle; the least possible is 2.
        do { flow.test.Step(); ++frames; } while (!flow.service->IsReadyForStateChange());
        flow.service->PopState();
        do { flow.test.Step(); ++frames; } while (!flow.service->IsReadyForStateChange());
    }
    state.counters["frames_per_cycle"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["allocs_per_cycle"] = static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PushPopModal)->Unit(benchmark::kMicrosecond);

} // namespace
