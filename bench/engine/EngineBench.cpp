// Frame dispatch per component, template instantiation and the main-camera lookup.

#include "bench/common/AllocationCounter.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/testing/TestWorld.h"

#include <benchmark/benchmark.h>

namespace {

// A component whose frame callback is empty, so that the dispatch benchmark measures the cost of
// reaching it and not work done inside. The described field lets template JSON set m_value.
class Idle final : public engine::Component {
public:
    int m_value = 0;
    static void DescribeFields(engine::FieldList<Idle>& out_fields) { out_fields.Add("m_value", &Idle::m_value); }

protected:
    void OnFrame() override {}
};

// 10,000 components on 1,000 objects in a tree of depth three; one whole frame per iteration.
void BM_FrameDispatch(benchmark::State& state) {
    engine::testing::TestWorld test(0.016);
    const int objects = 1000;
    for (int i = 0; i < objects / 10; ++i) {
        engine::SceneObject& root = test->CreateObject("root");
        for (int j = 0; j < 10; ++j) {
            // The first child hangs from the root and the other nine from that child, which gives
            // the depth of three. The 100 roots carry no components: 100 x 10 children x 10
            // components make the 10,000.
            engine::SceneObject& child = test->CreateObject("child", j == 0 ? &root : &root.GetChild(0));
            for (int k = 0; k < 10; ++k) child.AddComponent<Idle>();
        }
    }
    // Stepped before the allocation scope opens, so that work done only in the first frames is not
    // counted.
    test.Step(3);
    bench::AllocationScope allocations;
    for (auto _ : state) test.Step();
    // Rate and invert together yield seconds per component: 100 frames in 0.01 s are 1,000,000
    // updates, so 1e-8 s, or 10 ns.
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 10000.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameDispatch)->Unit(benchmark::kMicrosecond);

// The main camera among 1,000 objects with four cameras: answered from the World's camera list.
void BM_CameraGetMain(benchmark::State& state) {
    engine::testing::TestWorld test;
    for (int i = 0; i < 1000; ++i) {
        engine::SceneObject& object = test->CreateObject("object");
        // True for objects 249, 499, 749 and 999.
        if (i % 250 == 249) object.AddComponent<engine::Camera>();
    }
    // One lookup ahead of the scope keeps any first-call allocation out of the count.
    benchmark::DoNotOptimize(engine::Camera::GetMain());
    bench::AllocationScope allocations;
    for (auto _ : state) benchmark::DoNotOptimize(engine::Camera::GetMain());
    state.counters["allocs_per_call"] = static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CameraGetMain)->Unit(benchmark::kNanosecond);

// A 50-object template (ten branches of five) with a component each.
void BM_InstantiateTemplate(benchmark::State& state) {
    engine::testing::TestWorld test;
    // The name must equal the "type" used in the JSON below, and be registered before the template
    // is instantiated.
    test->GetComponentRegistry().Register<Idle>("Idle");
    std::string branches;
    for (int i = 0; i < 10; ++i) {
        std::string leaf = R"({"name": "leaf", "components": [{"type": "Idle", "m_value": 3}]})";
        std::string chain = leaf;
        // Each pass wraps the chain in a new parent, so four passes around one leaf give five
        // nested objects.
        for (int j = 0; j < 4; ++j) chain = R"({"name": "n", "position": [1, 2, 0], "components": [{"type": "Idle"}], "children": [)" + chain + "]}";
        branches += (i == 0 ? "" : ",") + chain;
    }
    test.WriteData("Prefabs/Fifty.json", R"({"name": "root", "children": [)" + branches + "]}");
    for (auto _ : state) {
        engine::SceneObject* object = test->Instantiate("Prefabs/Fifty");
        benchmark::DoNotOptimize(object);
        // Clean-up stays off the clock. Without it each iteration would instantiate into a larger
        // world than the one before.
        state.PauseTiming();
        test->Destroy(*object);
        test.Step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMicrosecond);

} // namespace
