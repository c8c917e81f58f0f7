// The hair tools per frame: a finger sweeping back and forth across a head of 32 strands with
// each tool in turn, the whole scene frame timed, allocations per frame counted once settled.

#include "bench/common/FrameLoop.h"
#include "hair/HairInstall.h"
#include "hair/head/HairHead.h"
#include "hair/tools/ToolService.h"

#include "framework/FrameworkComponents.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/LocalDirector.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/testing/TestWorld.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace game {
namespace {

// 32 front roots of length 8 in a row, 0.1 apart.
std::string Scene() {
    std::string roots;
    for (int i = 0; i < 32; ++i) {
        if (!roots.empty()) roots += ",";
        roots += R"({"name": "R)" + std::to_string(i) + R"(", "position": [)" + std::to_string(-1.6 + 0.1 * i) +
                 R"(, 0, 0], "components": [{"type": "HairRoot", "HairIndex": )" + std::to_string(i) +
                 R"(, "m_length": 8, "CreationAngle": 0}]})";
    }
    return R"({"objects": [{"name": "Camera", "position": [0, 2], "components": [{"type": "Camera", "m_orthographicSize": 6}]},
        {"name": "Director", "components": [{"type": "HairToolTestDirector"}]},
        {"name": "Head", "position": [0, 5], "components": [{"type": "HairHead"}], "children": [)" + roots + "]}]}";
}

void BM_ToolFrame(benchmark::State& state) {
    const auto tool = static_cast<HairTool::Tool>(state.range(0));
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
    world.Step(60);
    ToolService* tools = LocalDirector::GetInstance()->GetService<ToolService>();
    tools->SetTool(tool, UISelectionType::MANUAL);
    const engine::Camera* camera = engine::Camera::GetMain();
    auto screen = [camera](float in_x, float in_y) {
        const glm::vec3 p = camera->WorldToScreenPoint({in_x, in_y, 0.0f});
        return glm::vec2(p.x, p.y);
    };
    tools->OnPointerDown(screen(-2.0f, 1.0f));
    int frame = 0;
    bench::RunFrames(state, [&] {
        // Sweeps across all 32 strands once a second, 4 below the roots.
        const float x = 2.0f * std::sin(static_cast<float>(frame++) * 0.1f);
        tools->OnPointerDragged(screen(x, 1.0f));
        world.Step();
    }, 120);
    tools->OnPointerUp(screen(0.0f, 1.0f));
}
BENCHMARK(BM_ToolFrame)
    ->ArgName("tool")
    ->DenseRange(static_cast<int>(HairTool::Tool::SHOWER), static_cast<int>(HairTool::Tool::MOUSSE))
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace game
