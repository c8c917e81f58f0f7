// Depth sorting per frame: a head of 32 strands all held by a tool (the active set re-sorted and
// its depths applied every frame) while the strands swing, allocations counted once settled.

#include "bench/common/AllocationCounter.h"
#include "hair/HairInstall.h"
#include "hair/head/HairHead.h"
#include "hair/head/HairRoot.h"
#include "hair/sim/HairStrand.h"

#include "framework/FrameworkComponents.h"
#include "framework/core/GlobalDirector.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/testing/TestWorld.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace game {
namespace {

// 32 front roots of length 3 in a row, 0.1 apart, fanned from left to right.
std::string Scene() {
    std::string roots;
    for (int i = 0; i < 32; ++i) {
        if (!roots.empty()) roots += ",";
        roots += R"({"name": "R)" + std::to_string(i) + R"(", "position": [)" + std::to_string(-1.6 + 0.1 * i) +
                 R"(, 0, 0], "components": [{"type": "HairRoot", "HairIndex": )" + std::to_string(i) +
                 R"(, "m_length": 3, "CreationAngle": )" + std::to_string(300 + 4 * i) + "}]}";
    }
    return R"({"objects": [{"name": "Director", "components": [{"type": "HairTestDirector"}]},
        {"name": "Head", "position": [0, 5], "components": [{"type": "HairHead"}], "children": [)" + roots + "]}]}";
}

void BM_ActiveSorting32(benchmark::State& state) {
    engine::ScopedLogCapture log;
    engine::testing::TestWorld world{0.02};
    world.WriteData("GlobalDirector.json", R"({"components": [{"type": "GlobalDirector"}]})");
    world.WriteData("Prefabs/Hair/HairRoot.json", R"({"name": "HairRoot", "components": [{"type": "HairRoot"}]})");
    world.WriteData("Scenes/Bench.json", Scene());
    RegisterFrameworkComponents(world->GetComponentRegistry());
    InstallHair(world.GetWorld());
    GlobalDirector::GetInstance();
    world.Step();
    world->LoadSceneNow("Bench");
    world.Step(30);
    HairHead* head = world->FindObject("Head")->GetComponent<HairHead>();
    for (const engine::Ref<HairRoot>& root : head->GetRoots()) head->MoveStrandToActiveSorting(*root.Get());
    // The strands' first points swing across each other, so the order changes from frame to frame.
    int frame = 0;
    const auto swing = [&] {
        const float phase = static_cast<float>(frame++) * 0.3f;
        int i = 0;
        for (const engine::Ref<HairRoot>& root : head->GetRoots()) {
            HairStrand& strand = *root->GetStrand();
            strand.GetSegment(1).Pos.x = strand.GetSegment(0).Pos.x + 0.5f * std::sin(phase + 0.7f * static_cast<float>(i++));
        }
    };
    for (int i = 0; i < 10; ++i) {
        swing();
        head->UpdateSorting();
    }
    bench::AllocationScope allocations;
    for (auto _ : state) {
        swing();
        head->UpdateSorting();
    }
    state.counters["allocations"] = static_cast<double>(allocations.Count());
}
BENCHMARK(BM_ActiveSorting32)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace game
