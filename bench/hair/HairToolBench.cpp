// The hair tools per frame: a finger sweeping back and forth across a head of 32 strands with
// each tool in turn, the whole scene frame timed, allocations per frame counted once settled.

#include "bench/common/FrameLoop.h"
#include "hair/HairInstall.h"
#include "hair/head/HairHead.h"
#include "hair/tools/ColorTool.h"
#include "hair/tools/ShowerTool.h"
#include "hair/tools/ToolService.h"

#include "bench/common/OffscreenGL.h"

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
#include <cstdlib>
#include <fstream>
#include <iterator>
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

// The bench scene's world, its director on and the strands settled; the packaged pattern atlas,
// effect templates and sound source are copied in so that painting composites and the tools'
// effects play as in the game.
struct BenchWorld {
    engine::ScopedLogCapture log;
    engine::testing::TestWorld world{0.02};
    ToolService* tools = nullptr;

    BenchWorld() {
        world.WriteData("GlobalDirector.json", R"({"components": [{"type": "GlobalDirector"}]})");
        world.WriteData("Prefabs/Hair/HairRoot.json", R"({"name": "HairRoot", "components": [{"type": "HairRoot"}]})");
        world.WriteData("Scenes/Bench.json", Scene());
        const char* data = std::getenv("MAKEOVER_DATA_DIR");
        for (const char* file : {"CustomisableTexture/HairPatterns.atlas.txt", "CustomisableTexture/HairPatterns.png",
                                 "Prefabs/Particles/particles.json", "Prefabs/Particles/Sparkle.json",
                                 "Prefabs/Particles/Drip.json", "Prefabs/Particles/Drip_Bounce.json",
                                 "Prefabs/Particles/ShampooContainer.json", "Prefabs/TrailRenderers/cutting_trail.json",
                                 "AudioSourcePrefab.json", "UIAtlas/Particles.atlas", "UIAtlas/Particles.png"}) {
            std::ifstream in(std::string(data != nullptr ? data : "data") + "/" + file, std::ios::binary);
            world.WriteData(file, std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
        }
        RegisterFrameworkComponents(world->GetComponentRegistry());
        InstallHair(world.GetWorld());
        GlobalDirector::GetInstance();
        world.Step();
        world->LoadSceneNow("Bench");
        world.Step(60);
        tools = LocalDirector::GetInstance()->GetService<ToolService>();
    }
    glm::vec2 Screen(float in_x, float in_y) const {
        const glm::vec3 p = engine::Camera::GetMain()->WorldToScreenPoint({in_x, in_y, 0.0f});
        return {p.x, p.y};
    }
    // The tool held at height in_y and swept across all 32 strands once a second, each frame
    // timed after the warm-up; the finger stays down.
    void Sweep(benchmark::State& io_state, HairTool::Tool in_tool, float in_y, int in_warmUpFrames) {
        tools->SetTool(in_tool, UISelectionType::MANUAL);
        tools->OnPointerDown(Screen(-2.0f, in_y));
        int frame = 0;
        bench::RunFrames(io_state, [&] {
            const float x = 2.0f * std::sin(static_cast<float>(frame++) * 0.1f);
            tools->OnPointerDragged(Screen(x, in_y));
            world.Step();
        }, in_warmUpFrames);
    }
};

void BM_ToolFrame(benchmark::State& state) {
    BenchWorld bench;
    bench.Sweep(state, static_cast<HairTool::Tool>(state.range(0)), 1.0f, 120);  // 4 below the roots
    bench.tools->OnPointerUp(bench.Screen(0.0f, 1.0f));
}
BENCHMARK(BM_ToolFrame)
    ->ArgName("tool")
    ->DenseRange(static_cast<int>(HairTool::Tool::SHOWER), static_cast<int>(HairTool::Tool::WAVY))
    ->Unit(benchmark::kMicrosecond);

// A frame of the shower held above the roots and swept across them once the whole head is
// soaked: every strand drips from its tip, the water and the splash play, the wash waves are done.
void BM_ShowerWithDripsFrame(benchmark::State& state) {
    BenchWorld bench;
    bench.Sweep(state, HairTool::Tool::SHOWER, 6.0f, 400);
    const auto* shower = static_cast<const ShowerTool*>(bench.tools->GetTool(HairTool::Tool::SHOWER));
    state.counters["drips"] = static_cast<double>(shower->GetDripCount());
    bench.tools->OnPointerUp(bench.Screen(0.0f, 6.0f));
}
BENCHMARK(BM_ShowerWithDripsFrame)->Unit(benchmark::kMicrosecond);

// The worst painting frame: a colour brush crossing all 32 strands every frame while sliding
// along them, each strand's band composited and its rows uploaded to the GL texture.
void BM_ColourPaintingFrame(benchmark::State& state) {
    if (!bench::OpenGL()) {
        state.SkipWithError("no GL context");
        return;
    }
    BenchWorld bench;
    ToolService* tools = bench.tools;
    ColorTool::Colours colours;
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = glm::vec4(0.9f, 0.1f * static_cast<float>(i), 0.5f, 1.0f);
    ColorTool::SetColor(colours, 1);
    tools->SetTool(static_cast<HairTool::Tool>(state.range(0)), UISelectionType::MANUAL);
    tools->OnPointerDown(bench.Screen(-1.8f, 3.0f));
    int frame = 0;
    bench::RunFrames(state, [&] {
        // From one side to the other each frame, a little further down the strands each time.
        const float x = frame % 2 == 0 ? 1.8f : -1.8f;
        const float y = 3.0f - 0.05f * static_cast<float>(frame % 80);
        ++frame;
        tools->OnPointerDragged(bench.Screen(x, y));
        bench.world.Step();
    }, 20);
    tools->OnPointerUp(bench.Screen(0.0f, 1.0f));
}
BENCHMARK(BM_ColourPaintingFrame)
    ->ArgName("tool")
    ->Arg(static_cast<int>(HairTool::Tool::COLOR_SMALL))
    ->Arg(static_cast<int>(HairTool::Tool::COLOR_LARGE))
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace game
