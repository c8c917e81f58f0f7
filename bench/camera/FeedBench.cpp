// The photo feed's costs: one frame of the feed list with ten posts and room for three (four
// views; the list settled and gliding, with its allocations), and the post's picture written
// as a PNG at the zlib levels in question (1536x1024 RGB, the size of a post with stickers).

#include "bench/common/AllocationCounter.h"
#include "camera/CameraInstall.h"
#include "camera/feed/FSRadadazadur.h"
#include "camera/feed/Radadazadur.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Files.h"
#include "engine/render/Png.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <vector>

namespace {

struct FeedFixture {
    FeedFixture() {
        game::InstallCamera(world.GetWorld());
        world.WriteData("Metadata/Radadazadur.json", "[]");
        world.WriteData("Prefabs/Radadazadur/UIRadadazadurPost.json",
                        R"({"name": "Post", "rect": true, "sizeDelta": [200, 100],
                            "components": [{"type": "UIRadadazadurPost"}, {"type": "LayoutElement", "m_preferredSize": [200, 100]}]})");
        engine::World& w = world.GetWorld();
        engine::SceneObject& viewport = w.CreateObject("Viewport", nullptr, true);
        dynamic_cast<engine::RectTransform*>(&viewport.GetTransform())->SetSizeDelta({200.0f, 300.0f});
        engine::SceneObject& content = w.CreateObject("Content", &viewport, true);
        content.AddComponent<engine::VerticalLayoutGroup>()->m_spacing = 20.0f;
        feed = viewport.AddComponent<game::UIRadadazadurFeed>();
        feed->m_viewport = &viewport;
        feed->m_content = &content;
        for (int i = 0; i < 10; ++i) {
            world.GetClock().Advance(1.0);
            world.Step();
            if (auto path = game::Radadazadur::GenerateFilePath(".png")) game::Radadazadur::GetInstance().CreatePost(i % 8, *path);
        }
        feed->Spawn();
    }
    engine::testing::TestWorld world{0.0};
    game::UIRadadazadurFeed* feed = nullptr;
};

// A settled list: the frame's easing and bounds, no view changes post.
void BM_FeedFrameSettled(benchmark::State& io_state) {
    FeedFixture fixture;
    fixture.feed->Step(1.0f / 60.0f);
    uint64_t allocations = 0;
    for (auto _ : io_state) {
        bench::AllocationScope scope;
        fixture.feed->Step(1.0f / 60.0f);
        allocations += scope.Count();
    }
    io_state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    io_state.counters["views"] = static_cast<double>(fixture.feed->GetViews().size());
}
BENCHMARK(BM_FeedFrameSettled);

// The post's PNG: RGB rows of a photo-like gradient, encoded and written atomically.
void BM_PostPngWrite(benchmark::State& io_state) {
    const int width = 1536, height = 1024;
    std::vector<uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            p[0] = static_cast<uint8_t>(128 + 100 * std::sin(x * 0.01));
            p[1] = static_cast<uint8_t>(128 + 90 * std::cos(y * 0.013));
            p[2] = static_cast<uint8_t>((x ^ y) & 0x3f) + 96;
        }
    }
    const auto path = std::filesystem::temp_directory_path() / "makeover-feed-bench.png";
    std::size_t bytes = 0;
    for (auto _ : io_state) {
        const std::vector<uint8_t> png = engine::EncodePng(width, height, 3, rgb, static_cast<int>(io_state.range(0)));
        engine::Files::WriteAtomic(path, std::span<const uint8_t>(png));
        bytes = png.size();
    }
    std::filesystem::remove(path);
    io_state.counters["KB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_PostPngWrite)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond);

} // namespace
