// Per-frame cost of a moving carousel (closest-item search and highlighting every frame) and
// of an item held by the drag and drop controller.

#include "bench/common/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "flow/HorizontalItemScrollSnap.h"
#include "flow/UIDragAndDropController.h"

#include <benchmark/benchmark.h>

namespace {

// Times two interactions that would normally end by themselves, a fling and a drag, by renewing
// their input in every frame. RectOf gives the scenes access to their UI layout; its cast is
// unchecked, so it may only be given objects whose transform is a RectTransform, here those
// created with true as the last argument. Each benchmark builds its scene, then hands a frame
// function to the shared loop.
engine::RectTransform& RectOf(engine::SceneObject& in_object) {
    return static_cast<engine::RectTransform&>(in_object.GetTransform());
}

// A carousel of 20 labelled items kept in a fast fling, so every frame searches and highlights.
void BM_MovingCarouselFrame(benchmark::State& state) {
    engine::testing::TestWorld test{0.016};
    engine::Screen::SetSize(400, 300);
    engine::SceneObject& canvas = test->CreateObject("Canvas", nullptr, true);
    canvas.AddComponent<engine::Canvas>();
    engine::SceneObject& view = test->CreateObject("View", &canvas, true);
    engine::SceneObject& content = test->CreateObject("Content", &view, true);
    for (int i = 0; i < 20; ++i) {
        engine::SceneObject& item = test->CreateObject("Item", &content, true);
        RectOf(item).SetAnchoredPosition({100.0f * static_cast<float>(i), 0.0f});
        item.AddComponent<engine::Text>();
    }
    auto* scroll = view.AddComponent<engine::ScrollRect>();
    scroll->m_content = &content;
    scroll->m_vertical = false;
    auto* snap = view.AddComponent<game::HorizontalItemScrollSnap>();
    // The fling speed of 500 set in each frame is well above this threshold, so the carousel does
    // not start a frame slow enough to settle.
    snap->SnapVelocityThreshold = 100.0f;
    snap->SnappingMagnitude = 2000.0f;
    // Two different sizes, so highlighting an item really changes its text.
    snap->LargeFontSize = 40;
    snap->RegularFontSize = 20;
    auto frame = [&] {
        // Position and speed are put back before every step, so the content cannot run off its end
        // or slow down. Items lie 100 apart, so at -950 the items at 900 and 1000 are 50 either
        // side of the content's parent origin.
        RectOf(content).SetAnchoredPosition({-950.0f, 0.0f});
        scroll->SetVelocity({-500.0f, 0.0f});
        test.Step();
    };
    bench::RunFrames(state, frame, 10);
}
BENCHMARK(BM_MovingCarouselFrame);

// An item held and following the pointer.
void BM_HeldItemFrame(benchmark::State& state) {
    engine::ScopedLogCapture quiet;  // no global director here
    engine::testing::TestWorld test{0.016};
    engine::Input input(test.GetWorld());
    engine::Screen::SetSize(400, 300);
    test->CreateObject("EventSystem").AddComponent<engine::EventSystem>();
    engine::SceneObject& canvas = test->CreateObject("Canvas", nullptr, true);
    canvas.AddComponent<engine::Canvas>();
    engine::SceneObject& item = test->CreateObject("Item", &canvas, true);
    // With both anchors at zero the position counts from that corner, so the item's {100, 150}
    // uses the same figures as the pointer press below.
    RectOf(item).SetAnchorMin({0.0f, 0.0f});
    RectOf(item).SetAnchorMax({0.0f, 0.0f});
    RectOf(item).SetAnchoredPosition({100.0f, 150.0f});
    item.AddComponent<engine::Image>();
    engine::SceneObject& layer = test->CreateObject("Layer", &canvas, true);
    engine::SceneObject* const draggables[] = {&item};
    game::UIDragAndDropController controller(draggables, {}, layer.GetTransform());
    // The press has to go through a world step before the controller updates, so the item is
    // picked up before timing starts. It is never released, so every timed frame belongs to the
    // same hold.
    input.PressPointer({100.0f, 150.0f});
    test.Step();
    controller.OnUpdate();
    float x = 100.0f;
    auto frame = [&] {
        // Runs from 105 to 305 in steps of 5 and then jumps back to 100. The pointer moves in
        // every frame and stays inside the 400-wide screen.
        x = x > 300.0f ? 100.0f : x + 5.0f;
        input.MovePointer({x, 150.0f});
        test.Step();
        controller.OnUpdate();
    };
    bench::RunFrames(state, frame, 10);
}
BENCHMARK(BM_HeldItemFrame);

} // namespace
