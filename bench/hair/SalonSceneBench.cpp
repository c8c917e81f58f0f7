// The "Salon" scene from the data tree with every game module installed, on a fresh save (its
// first customer asks for the salon), without rendering: entering the scene to its director's
// first ON frame, and one whole salon frame (her avatar, every strand stepped and meshed, a tool
// swept across her hair, the salon's particles and UI) with its allocations counted and what the
// tool did (the hair length it left, the progress it scored). The heads can be topped up to the
// texture's 96 strand regions with copies of their own roots set between neighbours. The peak
// resident memory of the process is reported as "peak RSS MB". The data tree comes from
// MAKEOVER_DATA_DIR, or from data/ beside the benchmark's build folder.

#include "bench/common/FrameLoop.h"
#include "hair/HairInstall.h"
#include "hair/head/HairRoot.h"
#include "hair/head/HairService.h"
#include "hair/sim/HairStrand.h"
#include "hair/tools/ColorTool.h"
#include "hair/tools/ToolService.h"

#include "activities/ActivitiesInstall.h"
#include "camera/CameraInstall.h"
#include "character/CharacterInstall.h"
#include "flow/FlowInstall.h"
#include "framework/FrameworkInstall.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/LocalDirector.h"
#include "lobby/LobbyInstall.h"
#include "progress/activity/ActivityValidationService.h"
#include "progress/ProgressInstall.h"
#include "publisher/PublisherInstall.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace game {
namespace {

namespace fs = std::filesystem;

fs::path DataTree() {
    if (const char* data = std::getenv("MAKEOVER_DATA_DIR")) return data;
    return fs::read_symlink("/proc/self/exe").parent_path() / ".." / "data";
}

// The process's peak resident memory in MB, from /proc/self/status.
double PeakRssMb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kb = 0.0;
            status >> kb;
            return kb / 1024.0;
        }
        status.ignore(4096, '\n');
    }
    return 0.0;
}

constexpr int k_maxEnterFrames = 600;

// Adds roots to a head prefab until it has in_strands: each a copy of one of its roots, halfway
// to the next one, with its own index and no mirror.
void TopUpHead(const fs::path& in_prefab, int in_strands) {
    nlohmann::json head = nlohmann::json::parse(std::ifstream(in_prefab));
    nlohmann::json& children = head["children"];
    const nlohmann::json roots = children;
    const int count = static_cast<int>(roots.size());
    for (int i = 0; count > 1 && count + i < in_strands; ++i) {
        nlohmann::json root = roots[i % count];
        const nlohmann::json& next = roots[(i + 1) % count];
        for (int axis = 0; axis < 3; ++axis) {
            const float shift = 0.5f * static_cast<float>(i / count + 1) / static_cast<float>(in_strands / count + 1);
            root["position"][axis] = root["position"][axis].get<float>() * (1.0f - shift) + next["position"][axis].get<float>() * shift;
        }
        root["name"] = root["name"].get<std::string>() + "-" + std::to_string(i);
        nlohmann::json& component = root["components"][0];
        component["HairIndex"] = count + i;
        component.erase("MirrorIndex");
        children.push_back(std::move(root));
    }
    std::ofstream(in_prefab) << head.dump();
}

// A world over the data tree with the game's modules installed in the game's order; the save
// roots are the world's own (fresh) folder.
struct SalonWorld {
    engine::ScopedLogCapture quiet;
    std::unique_ptr<engine::testing::TestWorld> test;

    explicit SalonWorld(int in_strands = 0) {
        test = std::make_unique<engine::testing::TestWorld>(1.0 / 30.0);
        const fs::path data = test->GetBase() / "data";
        fs::copy(DataTree(), data, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        for (const fs::directory_entry& entry : fs::directory_iterator(data / "Prefabs" / "Hair")) {
            if (in_strands > 0 && entry.path().filename().string().ends_with("_HairHead.json")) TopUpHead(entry.path(), in_strands);
        }
        engine::World& world = test->GetWorld();
        world.GetResources().Rescan();
        InstallFramework(world);
        InstallFlow(world);
        InstallProgress(world);
        InstallLobby(world);
        InstallPublisher(world);
        InstallCharacter(world);
        InstallActivities(world);
        InstallHair(world);
        InstallCamera(world);
        GlobalDirector::GetInstance();
        test->Step();
    }
    // Loads the salon and steps until its director is ON; the frames it took, or -1.
    int Enter() {
        if (!(*test)->LoadSceneNow("Salon")) return -1;
        for (int frame = 1; frame <= k_maxEnterFrames; ++frame) {
            test->Step();
            const LocalDirector* director = LocalDirector::GetInstance();
            if (director != nullptr && director->IsReady()) return frame;
        }
        return -1;
    }
};

void BM_EnterSalon(benchmark::State& state) {
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<SalonWorld>();
        state.ResumeTiming();
        frames = world->Enter();
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
        if (frames < 0) {
            state.SkipWithError("the Salon scene did not load or its director never went ON (is the data tree built?)");
            return;
        }
    }
    state.counters["frames"] = frames;
    state.counters["peak RSS MB"] = PeakRssMb();
}
BENCHMARK(BM_EnterSalon)->Unit(benchmark::kMillisecond)->Iterations(5);

glm::vec2 Screen(const glm::vec3& in_world) {
    const glm::vec3 p = engine::Camera::GetMain()->WorldToScreenPoint(in_world);
    return {p.x, p.y};
}

// Args: the tool swept back and forth across the middle of her hair every frame, and the strands
// her head is topped up to (0: her own).
void BM_SalonFrame(benchmark::State& state) {
    SalonWorld world(static_cast<int>(state.range(1)));
    if (world.Enter() < 0) {
        state.SkipWithError("the Salon scene did not load or its director never went ON");
        return;
    }
    world.test->Step(60);
    HairService* hair = HairService::Find();
    ToolService* tools = LocalDirector::GetInstance()->GetService<ToolService>();
    const auto* validation = LocalDirector::GetInstance()->GetService<ActivityValidationService>();
    if (hair == nullptr || tools == nullptr || validation == nullptr || hair->GetRoots().empty()) {
        state.SkipWithError("the salon has no hair, tool or validation service, or no strands");
        return;
    }
    // Across the strands' middles, at their mean height.
    float left = 1e9f, right = -1e9f, y = 0.0f, length = 0.0f;
    int strands = 0;
    for (const engine::Ref<HairRoot>& root : hair->GetRoots()) {
        const HairStrand* strand = root.Get() != nullptr ? root.Get()->GetStrand() : nullptr;
        if (strand == nullptr || strand->GetDrawingPoints().empty()) continue;
        const glm::vec2 middle = strand->GetDrawingPoints()[strand->GetDrawingPoints().size() / 2];
        left = std::min(left, middle.x);
        right = std::max(right, middle.x);
        y += middle.y;
        length += strand->GetLength();
        ++strands;
    }
    if (strands == 0) {
        state.SkipWithError("her hair has no strands");
        return;
    }
    y /= static_cast<float>(strands);
    ColorTool::Colours colours;
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = glm::vec4(0.9f, 0.1f * static_cast<float>(i), 0.5f, 1.0f);
    ColorTool::SetColor(colours, 1);
    tools->SetTool(static_cast<HairTool::Tool>(state.range(0)), UISelectionType::MANUAL);
    const float progress = validation->GetActualAmountFloat();
    tools->OnPointerDown(Screen({left, y, 0.0f}));
    int frame = 0;
    bench::RunFrames(state, [&] {
        const float t = 0.5f + 0.5f * std::sin(static_cast<float>(frame++) * 0.2f);
        tools->OnPointerDragged(Screen({left + t * (right - left), y, 0.0f}));
        world.test->Step();
    }, 60);
    tools->OnPointerUp(Screen({left, y, 0.0f}));
    float lengthAfter = 0.0f;
    for (const engine::Ref<HairRoot>& root : hair->GetRoots()) {
        if (const HairStrand* strand = root.Get() != nullptr ? root.Get()->GetStrand() : nullptr) lengthAfter += strand->GetLength();
    }
    state.counters["strands"] = strands;
    state.counters["hair length kept"] = lengthAfter / length;
    state.counters["progress scored"] = validation->GetActualAmountFloat() - progress;
    state.counters["peak RSS MB"] = PeakRssMb();
}
BENCHMARK(BM_SalonFrame)
    ->ArgNames({"tool", "strands"})
    ->ArgsProduct({{static_cast<int>(HairTool::Tool::COLOR_SMALL), static_cast<int>(HairTool::Tool::SCISSORS_FLAT)}, {0, 96}})
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace game
