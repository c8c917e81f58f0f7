// The texture engine's hot paths: brush dabs and strokes with their push, the hair composite,
// resampling a page and saving a painted texture as PNG.

#include "bench/character/PaintedPixels.h"
#include "bench/common/AllocationCounter.h"
#include "character/texture/CustomisableTexture.h"
#include "character/texture/TextureRegion.h"
#include "character/texture/detail/Resample.h"
#include "engine/render/Texture.h"
#include "engine/testing/TestWorld.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using bench::PaintedPixels;

using game::Colour;
using game::Colour32;
using game::CustomisableTexture;
using game::TextureRegion;

struct Canvas {
    engine::testing::TestWorld m_world;
    CustomisableTexture m_texture{"Bench", 1024, 1024, "", Colour32{255, 255, 255, 255}};
    TextureRegion* m_region = m_texture.CreateRegion(0, 0, 1024, 1024, "all", false);
    TextureRegion::Brush m_brush = TextureRegion::GenerateRoundBrush(64, 64, 24.0f, 32.0f, 1.0f, 1.0f, false);
};

// One dab of radius 32: prepare its 64 x 64 box (pull), stamp, push.
void BM_BrushDab1024(benchmark::State& state) {
    Canvas canvas;
    int step = 0;
    canvas.m_region->PrepareWorkRegion(0, 0, 64, 64, false);
    bench::AllocationScope allocations;
    for (auto _ : state) {
        const int x = 64 + (step++ % 800);  // a new box every dab, as a finger moves
        canvas.m_region->PrepareWorkRegion(x, 480, 64, 64, false);
        canvas.m_region->ColorBrush(Colour(0.9f, 0.2f, 0.5f, 1.0f), canvas.m_brush, 0, 0);
        canvas.m_region->PushWorkArray(false);
    }
    state.counters["allocs_per_dab"] = static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BrushDab1024)->Unit(benchmark::kMicrosecond);

// A finger stroke of 20 dabs 4 pixels apart: one bounding box, 20 stamps, one push.
void BM_Stroke20Dabs(benchmark::State& state) {
    Canvas canvas;
    int step = 0;
    canvas.m_region->PrepareWorkRegion(0, 0, 64 + 19 * 4, 64, false);
    bench::AllocationScope allocations;
    for (auto _ : state) {
        const int y = 100 + (step++ % 800);
        canvas.m_region->PrepareWorkRegion(200, y, 64 + 19 * 4, 64, false);
        for (int dab = 0; dab < 20; ++dab) {
            canvas.m_region->ColorBrush(Colour(0.2f, 0.4f, 0.9f, 1.0f), canvas.m_brush, dab * 4, 0);
        }
        canvas.m_region->PushWorkArray(false);
    }
    state.counters["allocs_per_stroke"] = static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Stroke20Dabs)->Unit(benchmark::kMicrosecond);

// The hair strand composite over a full 512 x 512 region: grey pattern through colour bands of 8.
void BM_HairComposite512(benchmark::State& state) {
    engine::testing::TestWorld world;
    CustomisableTexture texture("Hair", 512, 1536, "", Colour32{0, 0, 0, 0});
    texture.WriteBlock32(0, 0, 512, 512, PaintedPixels(512));
    TextureRegion* pattern = texture.CreateRegion(0, 0, 512, 512, "pattern", false);
    TextureRegion* colour = texture.CreateRegion(0, 512, 512, 512, "colour", false);
    TextureRegion* composite = texture.CreateRegion(0, 1024, 512, 512, "composite", false);
    for (TextureRegion* region : {pattern, colour, composite}) region->PrepareDefaultWorkRegion();
    for (std::size_t i = 0; i < colour->GetWorkArray().size(); ++i) {
        colour->GetWorkArray()[i] = Colour(static_cast<float>(i % 8) / 7.0f, 0.3f, 0.6f, 1.0f);
    }
    const TextureRegion::IndexConversion normal = &TextureRegion::NormalIndex;
    for (auto _ : state) {
        composite->CompositeWithColourLuminanceGradientPoint(*pattern, *colour, 8, normal, {}, 0);
        benchmark::DoNotOptimize(composite->GetWorkArray().data());
    }
}
BENCHMARK(BM_HairComposite512)->Unit(benchmark::kMicrosecond);

void BM_Resample1024To512(benchmark::State& state) {
    const std::vector<Colour32> pixels = PaintedPixels(1024);
    for (auto _ : state) benchmark::DoNotOptimize(game::detail::ResampleBox(pixels, 1024, 1024, 512, 512));
}
BENCHMARK(BM_Resample1024To512)->Unit(benchmark::kMillisecond);

// Encoding and the atomic write of a painted 1024 x 1024 page.
void BM_SavePng1024(benchmark::State& state) {
    engine::testing::TestWorld world;
    CustomisableTexture texture("Saved", 1024, 1024, "bench/saved.png", std::nullopt);
    texture.WriteBlock32(0, 0, 1024, 1024, PaintedPixels(1024));
    for (auto _ : state) benchmark::DoNotOptimize(texture.SavePersistentTexture());
}
BENCHMARK(BM_SavePng1024)->Unit(benchmark::kMillisecond);

// The encoder alone by level (the figures behind the level saves use), with the size.
void BM_EncodePng1024(benchmark::State& state) {
    engine::Texture texture(1024, 1024);
    texture.SetPixels32(PaintedPixels(1024));
    std::size_t size = 0;
    for (auto _ : state) size = texture.EncodeToPNG(static_cast<int>(state.range(0))).size();
    state.counters["kilobytes"] = static_cast<double>(size) / 1024.0;
}
BENCHMARK(BM_EncodePng1024)->Arg(1)->Arg(2)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond);

} // namespace
