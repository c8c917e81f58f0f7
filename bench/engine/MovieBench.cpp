// The movie player on the 720p intro movie: what one frame costs the main thread while the
// decoder keeps ahead (taking the due picture and uploading it, then drawing), and how fast the
// decoder thread turns out pictures. Needs an offscreen GL context and the built data tree.

#include "bench/common/AllocationCounter.h"
#include "bench/common/OffscreenGL.h"
#include "engine/render/RenderPipeline.h"
#include "engine/testing/TestWorld.h"
#include "engine/video/MovieDecoder.h"
#include "engine/video/MoviePlayer.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

constexpr const char* k_movie = "IntroVideo3Small.mp4";

std::filesystem::path BuiltMovie() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / ".." / "data" / k_movie;
}

// One frame at 24 a second with a new picture due in each: the World's frame with the player
// taking the due picture, uploading it and drawing it. The decoder is given time to keep ahead
// and the GPU is waited for outside the timed part, so the figure is the main thread's work.
void BM_MoviePlayerFrame720p(benchmark::State& state) {
    if (!bench::OpenGL()) return state.SkipWithError("no offscreen GL context");
    std::ifstream file(BuiltMovie(), std::ios::binary);
    const std::string movie{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (movie.empty()) return state.SkipWithError("no intro movie in the data tree (build the content first)");
    engine::testing::TestWorld test(1.0 / 24.0);
    test.WriteData(k_movie, movie);
    engine::RenderPipeline pipeline(test.GetWorld());
    engine::MoviePlayer& player = engine::MoviePlayer::Get(test.GetWorld());
    player.Play(k_movie, {});
    for (int i = 0; i < 5; ++i) test.Step();
    uint64_t allocations = 0;
    int64_t pictures = 0;
    for (auto _ : state) {
        state.PauseTiming();
        glFinish();
        if (!player.IsPlaying()) player.Play(k_movie, {});
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        const int64_t before = player.GetShownFrameIndex();
        state.ResumeTiming();
        const bench::AllocationScope scope;
        test.Step();
        allocations += scope.Count();
        pictures += player.GetShownFrameIndex() != before ? 1 : 0;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["new_picture_share"] = static_cast<double>(pictures) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MoviePlayerFrame720p)->Unit(benchmark::kMillisecond)->Iterations(300);

// Pictures the decoder thread delivers, taken as soon as they are ready.
void BM_MovieDecode720p(benchmark::State& state) {
    std::string error;
    std::unique_ptr<engine::MovieDecoder> decoder = engine::MovieDecoder::Open(BuiltMovie(), error);
    if (decoder == nullptr) return state.SkipWithError("no intro movie in the data tree (build the content first)");
    for (auto _ : state) {
        if (!decoder->WaitForFrame(1, 5.0)) {
            state.PauseTiming();
            decoder = engine::MovieDecoder::Open(BuiltMovie(), error);
            state.ResumeTiming();
            continue;
        }
        decoder->PopFrame();
    }
    state.counters["pictures_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MovieDecode720p)->Unit(benchmark::kMillisecond)->Iterations(384)->UseRealTime();

} // namespace
