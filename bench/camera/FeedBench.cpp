// The photo feed's costs: one frame of the feed list with ten posts and room for three (four
// views; the list settled and gliding, with its allocations), a frame of a drag that moves one
// view to another post (its picture, a 1024x1024 PNG, decoded), and the post's picture written
// as a PNG at the zlib levels in question (1536x1024 RGB, the size of a post with stickers).

#include "bench/common/AllocationCounter.h"
#include "camera/CameraInstall.h"
#include "camera/feed/FSRadadazadur.h"
#include "camera/feed/Radadazadur.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/io/Files.h"
#include "engine/render/Png.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "flow/FlowService.h"
#include "framework/FrameworkComponents.h"
#include "framework/core/LocalDirector.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <vector>

namespace {

// Builds the feed by hand from two objects and a post prefab, with no flow or screen around it. A
// post is 100 high and the layout adds 20 between posts, so the 300-high viewport spans two and a
// half steps of 120. No picture bytes are written for these posts, unlike in ActiveFeed, so the
// fixture suits measurements of the list's own work.
struct FeedFixture {
    FeedFixture() {
        game::InstallCamera(world.GetWorld());
        // An empty array as the stored metadata, so the posts created below make up the feed.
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
        // The viewport and content must be set before Spawn; in the screen's prefab the same two
        // fields are filled from JSON paths instead.
        feed->m_viewport = &viewport;
        feed->m_content = &content;
        for (int i = 0; i < 10; ++i) {
            // The clock moves on a second before each post, so no two posts are made at the same
            // clock time.
            world.GetClock().Advance(1.0);
            world.Step();
            // The first argument runs 0 to 7 and then 0 and 1 again for the last two posts. When
            // no path can be generated the post is left out, so the feed may hold fewer than ten.
            if (auto path = game::Radadazadur::GenerateFilePath(".png")) game::Radadazadur::GetInstance().CreatePost(i % 8, *path);
        }
        // Spawn comes last because the views are made from posts that must already exist.
        feed->Spawn();
    }
    // The world owns the object that carries the feed component, so the feed pointer is good only
    // while this fixture lives.
    engine::testing::TestWorld world{0.0};
    game::UIRadadazadurFeed* feed = nullptr;
};

// A settled list: the frame's easing and bounds, no view changes post.
void BM_FeedFrameSettled(benchmark::State& io_state) {
    FeedFixture fixture;
    // One untimed step first, so that work done once after Spawn is not charged to the measured
    // frames.
    fixture.feed->Step(1.0f / 60.0f);
    uint64_t allocations = 0;
    for (auto _ : io_state) {
        // A fresh scope in each iteration limits the count to the single Step below it.
        bench::AllocationScope scope;
        fixture.feed->Step(1.0f / 60.0f);
        allocations += scope.Count();
    }
    // kAvgIterations divides the sum by the iteration count: 500 allocations over 1000 frames are
    // reported as 0.5.
    io_state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    io_state.counters["views"] = static_cast<double>(fixture.feed->GetViews().size());
}
BENCHMARK(BM_FeedFrameSettled);

// RGB rows of a photo-like gradient.
std::vector<uint8_t> PhotoPixels(int in_width, int in_height) {
    // The width is widened before the multiplication, so the whole product is computed in size_t
    // and not in int. The pixel index below does the same.
    std::vector<uint8_t> rgb(static_cast<std::size_t>(in_width) * in_height * 3);
    for (int y = 0; y < in_height; ++y) {
        for (int x = 0; x < in_width; ++x) {
            uint8_t* p = &rgb[(static_cast<std::size_t>(y) * in_width + x) * 3];
            // Each channel stays inside a byte without wrapping: red runs from 28 to 228, green
            // from 38 to 218 and blue from 96 to 159.
            p[0] = static_cast<uint8_t>(128 + 100 * std::sin(x * 0.01));
            p[1] = static_cast<uint8_t>(128 + 90 * std::cos(y * 0.013));
            // The exclusive-or adds fine detail that the smooth waves lack, so the encoder does
            // not get pure gradients. At x = 5, y = 3 it gives 6, and blue becomes 102.
            p[2] = static_cast<uint8_t>((x ^ y) & 0x3f) + 96;
        }
    }
    return rgb;
}

// The director that Scenes/Bench.json names. It supplies the scene with the flow service that
// ActiveFeed later asks for, and registers no other service itself.
class FeedBenchDirector final : public game::LocalDirector {
public:
    std::string GetDirectorName() const override { return "FeedBenchDirector"; }

protected:
    void OnRegisteringLocalServices() override { m_serviceProvider->RegisterService<game::FlowService>(); }
};

// The feed's screen active on the scene's flow, over ten posts whose pictures are real PNGs.
struct ActiveFeed {
    ActiveFeed() {
        // The component types, the bench director among them, are registered before the scene is
        // loaded, since the JSON refers to them by name.
        game::RegisterFrameworkComponents(world->GetComponentRegistry());
        game::InstallCamera(world.GetWorld());
        world->GetComponentRegistry().Register<FeedBenchDirector>("FeedBenchDirector");
        world.WriteData("GlobalDirector.json", R"({"components": [{"type": "GlobalDirector"}]})");
        world.WriteData("Scenes/Bench.json", R"({"objects": [{"name": "Director", "components": [{"type": "FeedBenchDirector"}]}]})");
        world.WriteData("Metadata/Radadazadur.json", "[]");
        world.WriteData("Prefabs/Radadazadur/UIRadadazadurPost.json",
                        R"({"name": "Post", "rect": true, "sizeDelta": [200, 100],
                            "components": [{"type": "UIRadadazadurPost"}, {"type": "LayoutElement", "m_preferredSize": [200, 100]}]})");
        // The two paths in the feed component start below the prefab's root: Container/Viewport is
        // the feed's own object, and Content is its child.
        world.WriteData("Prefabs/Radadazadur/UIRadadazadur.json",
                        R"({"name": "UIRadadazadur", "rect": true, "components": [{"type": "UIRadadazadur"}], "children": [
                            {"name": "Container", "rect": true, "children": [
                              {"name": "Viewport", "rect": true, "sizeDelta": [200, 300],
                               "components": [{"type": "UIRadadazadurFeed", "m_viewport": "Container/Viewport",
                                               "m_content": "Container/Viewport/Content"}],
                               "children": [{"name": "Content", "rect": true,
                                             "components": [{"type": "VerticalLayoutGroup", "m_spacing": 20}]}]}]}]})");
        world->LoadSceneNow("Bench");
        while (game::LocalDirector::GetInstance() == nullptr || !game::LocalDirector::GetInstance()->IsReady()) world.Step();
        // Encoded once and written to ten files, so each post costs the same to decode: 1024 x
        // 1024 x 3 = 3,145,728 bytes of pixels.
        const std::vector<uint8_t> png = engine::EncodePng(1024, 1024, 3, PhotoPixels(1024, 1024), 3);
        for (int i = 0; i < 10; ++i) {
            world.GetClock().Advance(1.0);
            world.Step();
            const std::optional<std::string> path = game::Radadazadur::GenerateFilePath(".png");
            if (!path) continue;
            // The picture is on disk before the post that names it is created.
            engine::Files::WriteAtomic(*path, std::span<const uint8_t>(png));
            game::Radadazadur::GetInstance().CreatePost(i % 8, *path);
        }
        flow = game::LocalDirector::GetInstance()->GetService<game::FlowService>();
        flow->PushState(std::make_shared<game::FSRadadazadur>(game::FSRadadazadur::LaunchPath::FROM_STANDARD));
        // The screen needs some frames to become active, so the wait is bounded at 200 steps. The
        // null test comes first because the stack may have no active state yet. Running out of
        // steps is not reported here; the benchmark looks at the feed and its views instead.
        for (int i = 0; i < 200 && (flow->GetActiveStackState() == nullptr ||
                                    flow->GetActiveStackState()->GetCurrentState() != game::FlowStateFSM::State::ACTIVE); ++i) {
            world.Step();
        }
        // Null when the screen never produced a feed, which the user of this fixture must check.
        feed = world->FindComponent<game::UIRadadazadurFeed>();
    }
    engine::testing::TestWorld world{0.0};
    game::FlowService* flow = nullptr;
    game::UIRadadazadurFeed* feed = nullptr;
};

// A drag a little past one post a frame, down the list: every frame one view takes the next
// post and decodes its picture. At the end of the list the views are made again, untimed.
void BM_FeedFrameMovingAView(benchmark::State& io_state) {
    ActiveFeed fixture;
    game::UIRadadazadurFeed* feed = fixture.feed;
    // Without views there is nothing to move, and the post height and the last index below would
    // mean nothing.
    if (feed == nullptr || feed->GetViews().empty()) {
        io_state.SkipWithError("the feed screen did not become active");
        return;
    }
    engine::PointerEventData drag;
    feed->OnBeginDrag(drag);
    // Five percent more than the post height, so that a single drag event is enough to carry a
    // view over to the next post.
    drag.m_delta = {0.0f, 1.05f * feed->GetPostHeight()};
    // The first index at which the views reach the end of the list: with ten posts and four views
    // it is 6.
    const int last = static_cast<int>(feed->GetPostCount() - feed->GetViews().size());
    uint64_t moved = 0;
    uint64_t allocations = 0;
    for (auto _ : io_state) {
        // At the end a further drag could bring in no new post and the frame would be too cheap.
        // The views are therefore made again and the drag begun anew, with the timer stopped.
        if (feed->GetPostIndex() >= last) {
            io_state.PauseTiming();
            feed->Despawn();
            feed->Spawn();
            feed->OnBeginDrag(drag);
            io_state.ResumeTiming();
        }
        const int index = feed->GetPostIndex();
        // Opened after the possible respawn, so the allocations of making the views again are not
        // counted.
        bench::AllocationScope scope;
        feed->OnDrag(drag);
        feed->Step(1.0f / 60.0f);
        allocations += scope.Count();
        // Counts the frames in which the index really changed. A moved/frame value near 1 confirms
        // that the time describes frames that move a view; a lower one means that cheaper frames
        // are mixed in.
        moved += feed->GetPostIndex() != index ? 1 : 0;
    }
    io_state.counters["moved/frame"] = benchmark::Counter(static_cast<double>(moved), benchmark::Counter::kAvgIterations);
    io_state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FeedFrameMovingAView)->Unit(benchmark::kMillisecond);

// The post's PNG: RGB rows of a photo-like gradient, encoded and written atomically.
void BM_PostPngWrite(benchmark::State& io_state) {
    const int width = 1536, height = 1024;
    const std::vector<uint8_t> rgb = PhotoPixels(width, height);
    const auto path = std::filesystem::temp_directory_path() / "makeover-feed-bench.png";
    std::size_t bytes = 0;
    for (auto _ : io_state) {
        // The level comes from the Arg values of the registration, so levels 1, 3 and 6 run as
        // separate benchmarks over the same pixels.
        const std::vector<uint8_t> png = engine::EncodePng(width, height, 3, rgb, static_cast<int>(io_state.range(0)));
        // The same path is written in each iteration, so the files do not pile up and one removal
        // at the end is enough.
        engine::Files::WriteAtomic(path, std::span<const uint8_t>(png));
        // Input and level do not change within a run, so the size from the last iteration stands
        // for all of them.
        bytes = png.size();
    }
    std::filesystem::remove(path);
    io_state.counters["KB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_PostPngWrite)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond);

} // namespace
