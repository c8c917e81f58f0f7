// Rendering and UI: building and submitting a frame of sprites, re-laying out labels, and
// uploading the changed rows of a large texture. Needs an offscreen GL context (opened once).

#include "bench/common/AllocationCounter.h"
#include "bench/common/OffscreenGL.h"
#include "bench/common/FrameLoop.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Files.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

// 2,000 sprites from two atlas pages, in two runs of 1,000 (so they batch by page).
std::vector<engine::SpriteRenderer*> MakeSprites(engine::testing::TestWorld& io_test) {
    io_test->CreateObject("Camera").AddComponent<engine::Camera>();
    std::shared_ptr<engine::Texture> pages[2];
    for (auto& page : pages) {
        page = std::make_shared<engine::Texture>(512, 512);
        page->Fill({255, 200, 220, 255});
    }
    std::vector<engine::SpriteRenderer*> sprites;
    for (int i = 0; i < 2000; ++i) {
        engine::SceneObject& object = io_test->CreateObject("Sprite");
        object.GetTransform().SetLocalPosition({(i % 50) * 0.2f - 5.0f, (i / 50) * 0.25f - 5.0f, 0.0f});
        auto* renderer = object.AddComponent<engine::SpriteRenderer>();
        const glm::ivec4 region((i % 8) * 64, ((i / 8) % 8) * 64, 64, 64);
        renderer->SetSprite(engine::Sprite::Create(pages[i < 1000 ? 0 : 1], region));
        sprites.push_back(renderer);
    }
    return sprites;
}

// Building the camera's draw list alone: every sprite's quad, then the sort.
void BM_SpriteFrameBuild(benchmark::State& state) {
    engine::testing::TestWorld test(0.016);
    std::vector<engine::SpriteRenderer*> sprites = MakeSprites(test);
    test.Step();
    engine::Camera* camera = test->FindComponent<engine::Camera>();
    engine::DrawList list;
    for (auto _ : state) {
        list.Clear();
        list.SetView(camera->GetViewMatrix());
        for (engine::SpriteRenderer* sprite : sprites) sprite->Collect(list, *camera);
        list.Sort();
        benchmark::DoNotOptimize(list.GetSorted().data());
    }
}
BENCHMARK(BM_SpriteFrameBuild)->Unit(benchmark::kMillisecond);

// One whole frame built and submitted per iteration, with the GPU's rasteriser discarding
// what it is sent: our collection, sorting, batching and GL calls, and the driver's work for
// those calls (uploads, vertex processing), without the software GPU's pixel work.
void BM_SpriteFrameSubmit(benchmark::State& state) {
    if (!bench::OpenGL()) return state.SkipWithError("no GL context");
    engine::testing::TestWorld test(0.016);
    engine::RenderPipeline pipeline(test.GetWorld());
    MakeSprites(test);
    pipeline.RenderFrame();
    glFinish();
    glEnable(GL_RASTERIZER_DISCARD);
    bench::AllocationScope allocations;
    for (auto _ : state) {
        pipeline.RenderFrame();
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    glDisable(GL_RASTERIZER_DISCARD);
    state.counters["draw_calls"] = pipeline.GetDrawCallCount();
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SpriteFrameSubmit)->Unit(benchmark::kMillisecond);

// The driver's share of the same frame: the wait for the software GPU to draw what one
// frame submitted (the submission itself untimed).
void BM_SpriteFrameDriver(benchmark::State& state) {
    if (!bench::OpenGL()) return state.SkipWithError("no GL context");
    engine::testing::TestWorld test(0.016);
    engine::RenderPipeline pipeline(test.GetWorld());
    MakeSprites(test);
    pipeline.RenderFrame();
    glFinish();
    for (auto _ : state) {
        state.PauseTiming();
        pipeline.RenderFrame();
        state.ResumeTiming();
        glFinish();
    }
}
BENCHMARK(BM_SpriteFrameDriver)->Unit(benchmark::kMillisecond)->UseRealTime();  // the driver draws on its own threads

// The game's font from the data tree beside the benchmarks; null when the content is not built.
std::shared_ptr<engine::Font> LoadDataFont() {
    const std::filesystem::path font = std::filesystem::read_symlink("/proc/self/exe").parent_path() /
                                       ".." / "data" / "Fonts" / "DejaVuSans.ttf";
    std::optional<std::vector<uint8_t>> bytes = engine::Files::ReadBytes(font);
    return bytes ? std::make_shared<engine::Font>(std::move(*bytes)) : nullptr;
}

// 100 labels whose texts change every iteration, laid out again (glyphs cached after warm-up).
void BM_LabelRelayout(benchmark::State& state) {
    std::shared_ptr<engine::Font> shared = LoadDataFont();
    if (shared == nullptr) return state.SkipWithError("no font in the data tree (build the content first)");
    engine::testing::TestWorld test(0.016);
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

// A settled screen of 800 UI elements on a scaled overlay canvas: 40 cards under fading
// groups, each a sliced panel, 9 icons (simple, filled and sliced images) and 10 labels.
struct CanvasScreen {
    engine::Canvas* m_canvas = nullptr;
    std::vector<engine::Text*> m_labels;
};
CanvasScreen MakeCanvasScreen(engine::testing::TestWorld& io_test, const std::shared_ptr<engine::Font>& in_font) {
    engine::Screen::SetSize(1280, 720);
    auto page = std::make_shared<engine::Texture>(256, 256);
    page->Fill({255, 255, 255, 255});
    std::shared_ptr<engine::Sprite> panel = engine::Sprite::Create(page, {0, 0, 96, 96});
    panel->m_border = glm::vec4(24.0f);
    std::shared_ptr<engine::Sprite> icon = engine::Sprite::Create(page, {128, 0, 64, 64});
    CanvasScreen screen;
    engine::SceneObject& root = io_test->CreateObject("Canvas", nullptr, true);
    screen.m_canvas = root.AddComponent<engine::Canvas>();
    screen.m_canvas->m_scaleMode = engine::CanvasScaleMode::SCALE_WITH_SCREEN_SIZE;
    screen.m_canvas->m_referenceResolution = {1920.0f, 1080.0f};
    for (int card = 0; card < 40; ++card) {
        engine::SceneObject& object = io_test->CreateObject("Card", &root, true);
        auto& rect = static_cast<engine::RectTransform&>(object.GetTransform());
        rect.SetSizeDelta({220.0f, 200.0f});
        rect.SetAnchoredPosition({-800.0f + 230.0f * static_cast<float>(card % 8), 400.0f - 210.0f * static_cast<float>(card / 8)});
        object.AddComponent<engine::CanvasGroup>();
        auto* background = object.AddComponent<engine::Image>();
        background->SetSprite(panel);
        background->m_type = engine::ImageType::SLICED;
        for (int i = 0; i < 9; ++i) {
            engine::SceneObject& child = io_test->CreateObject("Icon", &object, true);
            static_cast<engine::RectTransform&>(child.GetTransform()).SetSizeDelta({20.0f, 20.0f});
            child.GetTransform().SetLocalPosition({-90.0f + 22.0f * static_cast<float>(i), 70.0f, 0.0f});
            auto* image = child.AddComponent<engine::Image>();
            image->SetSprite(i % 3 == 2 ? panel : icon);
            image->m_type = static_cast<engine::ImageType>(i % 3);
            image->m_fillAmount = 0.6f;
        }
        for (int i = 0; i < 10; ++i) {
            engine::SceneObject& child = io_test->CreateObject("Label", &object, true);
            static_cast<engine::RectTransform&>(child.GetTransform()).SetSizeDelta({200.0f, 14.0f});
            child.GetTransform().SetLocalPosition({0.0f, 40.0f - 14.0f * static_cast<float>(i), 0.0f});
            auto* label = child.AddComponent<engine::Text>();
            label->m_font = in_font;
            label->m_fontSize = 12;
            label->SetText("Item " + std::to_string(card * 10 + i) + ": 120 coins");
            screen.m_labels.push_back(label);
        }
    }
    return screen;
}

// One frame of the canvas's own work on the settled screen: layout, geometry, draw list.
void BM_SettledCanvasFrame(benchmark::State& state) {
    std::shared_ptr<engine::Font> font = LoadDataFont();
    if (font == nullptr) return state.SkipWithError("no font in the data tree (build the content first)");
    engine::testing::TestWorld test(0.016);
    CanvasScreen screen = MakeCanvasScreen(test, font);
    test.Step();
    engine::DrawList list;
    bench::RunFrames(state, [&] {
        list.Clear();
        screen.m_canvas->CollectOverlay(list);
        list.Sort();
        benchmark::DoNotOptimize(list.GetSorted().data());
    }, 10);
    state.counters["elements"] = 800;
}
BENCHMARK(BM_SettledCanvasFrame)->Unit(benchmark::kMicrosecond);

// The same screen with one label changing its text (same length) every frame.
void BM_CanvasFrameOneLabelChanged(benchmark::State& state) {
    std::shared_ptr<engine::Font> font = LoadDataFont();
    if (font == nullptr) return state.SkipWithError("no font in the data tree (build the content first)");
    engine::testing::TestWorld test(0.016);
    CanvasScreen screen = MakeCanvasScreen(test, font);
    test.Step();
    engine::DrawList list;
    const std::string texts[2] = {"Coins: 1234", "Coins: 5678"};
    engine::Text* label = screen.m_labels[123];
    int flip = 0;
    bench::RunFrames(state, [&] {
        flip ^= 1;
        label->m_text = texts[flip];  // assigned in place: the string keeps its buffer
        list.Clear();
        screen.m_canvas->CollectOverlay(list);
        list.Sort();
        benchmark::DoNotOptimize(list.GetSorted().data());
    }, 10);
}
BENCHMARK(BM_CanvasFrameOneLabelChanged)->Unit(benchmark::kMicrosecond);

// A 1024 x 1024 texture with 64 rows changed between uploads.
void BM_TextureUpload64Rows(benchmark::State& state) {
    if (!bench::OpenGL()) return state.SkipWithError("no GL context");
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
