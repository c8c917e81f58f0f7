// Rendering and UI: building and submitting a frame of sprites, re-laying out labels, and
// uploading the changed rows of a large texture. Needs an offscreen GL context (opened once).

#include "bench/common/AllocationCounter.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Files.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/system/Window.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

bool OpenGL() {
    static engine::Window* s_window = [] {
        auto* window = new engine::Window;  // lives to the end of the process
        engine::WindowSettings settings;
        settings.m_headless = true;
        settings.m_width = 1280;
        settings.m_height = 720;
        return window->Open(settings) ? window : nullptr;
    }();
    engine::Screen::SetSize(1280, 720);
    return s_window != nullptr;
}

// 2,000 sprites from two atlas pages, in two runs of 1,000 (so they batch by page); one
// frame built and submitted per iteration (CPU time; the GPU finishes outside the timing).
void BM_SpriteFrame(benchmark::State& state) {
    if (!OpenGL()) return state.SkipWithError("no GL context");
    engine::testing::TestWorld test(0.016);
    engine::RenderPipeline pipeline(test.GetWorld());
    test->CreateObject("Camera").AddComponent<engine::Camera>();
    std::shared_ptr<engine::Texture> pages[2];
    for (auto& page : pages) {
        page = std::make_shared<engine::Texture>(512, 512);
        page->Fill({255, 200, 220, 255});
    }
    for (int i = 0; i < 2000; ++i) {
        engine::SceneObject& object = test->CreateObject("Sprite");
        object.GetTransform().SetLocalPosition({(i % 50) * 0.2f - 5.0f, (i / 50) * 0.25f - 5.0f, 0.0f});
        auto* renderer = object.AddComponent<engine::SpriteRenderer>();
        const glm::ivec4 region((i % 8) * 64, ((i / 8) % 8) * 64, 64, 64);
        renderer->SetSprite(engine::Sprite::Create(pages[i < 1000 ? 0 : 1], region));
    }
    pipeline.RenderFrame();
    glFinish();
    bench::AllocationScope allocations;
    for (auto _ : state) {
        pipeline.RenderFrame();
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = pipeline.GetDrawCallCount();
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SpriteFrame)->Unit(benchmark::kMillisecond);

// 100 labels whose texts change every iteration, laid out again (glyphs cached after warm-up).
void BM_LabelRelayout(benchmark::State& state) {
    const std::filesystem::path font = std::filesystem::read_symlink("/proc/self/exe").parent_path() /
                                       ".." / "data" / "Fonts" / "DejaVuSans.ttf";
    std::optional<std::vector<uint8_t>> bytes = engine::Files::ReadBytes(font);
    if (!bytes) return state.SkipWithError("no font in the data tree (build the content first)");
    engine::testing::TestWorld test(0.016);
    auto shared = std::make_shared<engine::Font>(std::move(*bytes));
    engine::SceneObject& canvas = test->CreateObject("Canvas", nullptr, true);
    canvas.AddComponent<engine::Canvas>();
    std::vector<engine::Text*> labels;
    for (int i = 0; i < 100; ++i) {
        engine::SceneObject& object = test->CreateObject("Label", &canvas, true);
        static_cast<engine::RectTransform&>(object.GetTransform()).SetSizeDelta({300, 60});
        auto* text = object.AddComponent<engine::Text>();
        text->m_font = shared;
        text->m_fontSize = 24;
        labels.push_back(text);
    }
    const std::string texts[2] = {"Welcome to the salon, 1234 coins!", "Pick a colour for her nails: 5678"};
    int flip = 0;
    for (engine::Text* text : labels) text->SetText(texts[1]), text->Rebuild();
    for (auto _ : state) {
        flip ^= 1;
        for (engine::Text* text : labels) {
            text->SetText(texts[flip]);
            text->Rebuild();
        }
    }
    state.counters["labels_per_iteration"] = 100;
}
BENCHMARK(BM_LabelRelayout)->Unit(benchmark::kMicrosecond);

// A 1024 x 1024 texture with 64 rows changed between uploads.
void BM_TextureUpload64Rows(benchmark::State& state) {
    if (!OpenGL()) return state.SkipWithError("no GL context");
    engine::Texture texture(1024, 1024);
    texture.Apply();
    glFinish();
    std::vector<engine::Color32> rows(1024 * 64, engine::Color32{10, 20, 30, 255});
    int start = 0;
    int64_t uploaded = 0;
    for (auto _ : state) {
        texture.SetPixels32(0, start, 1024, 64, rows);
        const int64_t before = texture.GetUploadedRowCount();
        texture.Apply();
        glFinish();
        uploaded += texture.GetUploadedRowCount() - before;
        start = (start + 64) % (1024 - 64);
    }
    state.counters["rows_uploaded_per_apply"] = static_cast<double>(uploaded) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TextureUpload64Rows)->Unit(benchmark::kMicrosecond);

} // namespace
