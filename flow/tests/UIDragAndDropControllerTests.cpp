/*
 * Plays whole drag gestures with simulated pointer input and checks where the items end up, which
 * events were raised and what state the controller is in. DragScene builds the canvas, the items
 * and the controller, and a Driver component in the same world updates the controller once per
 * frame, so stepping the world advances the drag. A press moves an item to the dragging layer, the
 * release starts a glide, and the state returns to NONE when the glide ends. Tests must therefore
 * step enough frames before reading final places. Each case builds its own scene, so layouts and
 * logs do not carry over.
 */
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "flow/UIDragAndDropController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

// Calls the controller once per frame, as its owner would.
class Driver final : public engine::Component {
public:
    // Not owned. It is null from AddComponent until the scene assigns it, hence the check in
    // OnFrame.
    UIDragAndDropController* m_controller = nullptr;
protected:
    void OnFrame() override { if (m_controller != nullptr) m_controller->OnUpdate(); }
};

// Two trays, each holding a spacer then an item (A at x 100, B at x 200), a drop slot at x 300
// that already holds two children, and the dragging layer. Every box is 80 x 80 at y 150.
struct DragScene {
    DragScene() : m_input(m_test.GetWorld()) {
        // Pointer positions and box centres share one coordinate range, 0 to 400 by 0 to 300, so a
        // test can press an item simply by using its centre.
        engine::Screen::SetSize(400, 300);
        m_test->CreateObject("EventSystem").AddComponent<engine::EventSystem>();
        m_canvas = &m_test->CreateObject("Canvas", nullptr, true);
        m_canvas->AddComponent<engine::Canvas>();
        engine::SceneObject& trayA = Layer("TrayA");
        engine::SceneObject& trayB = Layer("TrayB");
        // The spacers put each item at sibling index 1, so an item returned to the front of its
        // tray by mistake would show as index 0. They have no image and so cannot be hit.
        Box("Spacer", &trayA, {0, 0}, false);
        Box("Spacer", &trayB, {0, 0}, false);
        m_a = &Box("A", &trayA, {100, 150}, true);
        m_b = &Box("B", &trayB, {200, 150}, true);
        // A spans 60 to 140 by 110 to 190. Measured from its bottom-left corner, (40, 120) is
        // (100, 230) on the canvas, so the badge covers y 190 to 270, just above A.
        Box("Badge", m_a, {40, 120}, true);  // a child of A, outside A's own rect
        m_slot = &Box("Slot", m_canvas, {300, 150}, true);
        // With two children already present, an item appended to the slot gets index 2.
        Box("Old0", m_slot, {40, 40}, false);
        Box("Old1", m_slot, {40, 40}, false);
        engine::SceneObject& layer = Layer("DragLayer");

        // The badge has an image but is in neither list, so it is neither an item nor a place to
        // drop one.
        engine::SceneObject* const draggables[] = {m_a, m_b};
        engine::SceneObject* const locations[] = {m_slot};
        m_controller = std::make_unique<UIDragAndDropController>(draggables, locations, layer.GetTransform());
        m_controller->OnDraggingStarted.AddListener([this](engine::SceneObject* in_item) { m_log.push_back("start " + in_item->GetName()); });
        m_controller->OnDropped.AddListener([this](engine::SceneObject* in_item, engine::SceneObject* in_location) {
            m_log.push_back("dropped " + in_item->GetName() + " " + (in_location != nullptr ? in_location->GetName() : "none"));
        });
        m_controller->OnSwapped.AddListener([this](engine::SceneObject* in_item, engine::SceneObject* in_other) {
            m_log.push_back("swapped " + in_item->GetName() + " " + in_other->GetName());
        });
        // The driver is connected last, after the listeners are added, so no event can be raised
        // before the log is listening.
        m_test->CreateObject("Driver").AddComponent<Driver>()->m_controller = m_controller.get();
    }
    // An 80 x 80 box centred at in_centre from its parent's bottom-left corner (a raycast
    // target when it has an image).
    engine::SceneObject& Box(const char* in_name, engine::SceneObject* in_parent, glm::vec2 in_centre, bool in_image) {
        engine::SceneObject& object = m_test->CreateObject(in_name, in_parent, true);
        auto& rect = static_cast<engine::RectTransform&>(object.GetTransform());
        // With both anchors on the same corner, the size delta is the box's actual size and the
        // anchored position is measured from that corner.
        rect.SetAnchorMin({0.0f, 0.0f});
        rect.SetAnchorMax({0.0f, 0.0f});
        rect.SetSizeDelta({80.0f, 80.0f});
        rect.SetAnchoredPosition(in_centre);
        if (in_image) object.AddComponent<engine::Image>();
        return object;
    }
    // A container covering the whole canvas.
    engine::SceneObject& Layer(const char* in_name) {
        engine::SceneObject& object = m_test->CreateObject(in_name, m_canvas, true);
        auto& rect = static_cast<engine::RectTransform&>(object.GetTransform());
        // Stretched anchors with a zero size delta make the layer match the canvas, so a box
        // placed at (100, 150) in a tray is also at (100, 150) on the canvas.
        rect.SetAnchorMin({0.0f, 0.0f});
        rect.SetAnchorMax({1.0f, 1.0f});
        rect.SetSizeDelta({0.0f, 0.0f});
        return object;
    }
    // The frame between press and move lets the item be picked up at its starting point. The 30
    // frames, 0.6 s at 0.02 s each, let it catch up with the pointer before the release. On return
    // the glide has only begun, so callers must step further to see the item land.
    void Drag(glm::vec2 in_from, glm::vec2 in_to) {
        m_input.PressPointer(in_from);
        m_test.Step();
        m_input.MovePointer(in_to);
        m_test.Step(30);
        m_input.ReleasePointer(in_to);
        m_test.Step();
    }
    // Parent name and sibling index in one string, such as TrayA#1, so a wrong parent and a wrong
    // order both fail the same comparison.
    std::string Place(engine::SceneObject& in_object) {
        return in_object.GetParent()->GetName() + "#" + std::to_string(in_object.GetTransform().GetSiblingIndex());
    }
    glm::vec2 Position(engine::SceneObject& in_object) { return glm::vec2(in_object.GetTransform().GetPosition()); }

    // The order of these members matters. The log capture is in place before the world is built,
    // m_input is constructed from the world, and destruction runs in reverse, so the controller
    // goes before the world that holds its items.
    engine::ScopedLogCapture m_logCapture;  // these scenes run without a global director
    engine::testing::TestWorld m_test;
    engine::Input m_input;
    engine::SceneObject* m_canvas = nullptr;
    engine::SceneObject* m_a = nullptr;
    engine::SceneObject* m_b = nullptr;
    engine::SceneObject* m_slot = nullptr;
    std::unique_ptr<UIDragAndDropController> m_controller;
    std::vector<std::string> m_log;
};

TEST(DragAndDropTests, HeldItemGrowsFollowsThePointerWithALag) {
    DragScene s;
    s.m_input.PressPointer({100, 150});
    s.m_test.Step();
    EXPECT_EQ(s.m_controller->GetState(), UIDragAndDropController::State::DRAGGING);
    EXPECT_EQ(s.Place(*s.m_a), "DragLayer#0");
    // The pointer moves 50 to the right, and 0.02 / 0.05 = 0.4 of that is 20, so the item should
    // be at 120 after one frame.
    s.m_input.MovePointer({150, 150});
    s.m_test.Step();  // 0.02 s of a 0.05 s lag: 40 % of the way
    EXPECT_NEAR(s.Position(*s.m_a).x, 120.0f, 1e-3f);
    s.m_test.Step(30);
    EXPECT_NEAR(s.Position(*s.m_a).x, 150.0f, 1e-2f);
    EXPECT_NEAR(s.m_a->GetTransform().GetLocalScale().x, 1.1f, 1e-4f);
    // The start is logged once, although the item was held for many frames.
    EXPECT_EQ(s.m_log, std::vector<std::string>{"start A"});
}

TEST(DragAndDropTests, ReleaseSwapsDropsOrReturns) {
    // m_landedA is the position after the glide. The log column also fixes the order of events,
    // and shows that a swap raises the swapped event in place of the dropped one.
    struct Case {
        glm::vec2 m_from, m_to;
        std::string m_placeA, m_placeB;
        glm::vec2 m_landedA;
        std::vector<std::string> m_log;
    };
    const Case k_cases[] = {
        {{100, 150}, {100, 40}, "TrayA#1", "TrayB#1", {100, 150}, {"start A", "dropped A none"}},   // nothing under: back
        {{100, 150}, {100, 150}, "TrayA#1", "TrayB#1", {100, 150}, {"start A", "dropped A none"}}, // own start place
        {{100, 150}, {300, 150}, "Slot#2", "TrayB#1", {300, 150}, {"start A", "dropped A Slot"}},  // third child
        {{100, 150}, {200, 150}, "TrayB#1", "TrayA#1", {200, 150}, {"start A", "swapped A B"}},
    };
    for (const Case& c : k_cases) {
        DragScene fixture;
        fixture.Drag(c.m_from, c.m_to);
        // Even the row that releases the item where it started passes through SNAPPING; the state
        // does not depend on the distance left to travel.
        EXPECT_EQ(fixture.m_controller->GetState(), UIDragAndDropController::State::SNAPPING);
        fixture.m_test.Step(30);
        EXPECT_EQ(fixture.m_controller->GetState(), UIDragAndDropController::State::NONE);
        EXPECT_EQ(fixture.Place(*fixture.m_a), c.m_placeA) << c.m_to.x;
        EXPECT_EQ(fixture.Place(*fixture.m_b), c.m_placeB) << c.m_to.x;
        EXPECT_NEAR(glm::distance(fixture.Position(*fixture.m_a), c.m_landedA), 0.0f, 1e-3f) << c.m_to.x;
        // Only the swap row moves B, and it must land on the place A left.
        if (c.m_placeB == "TrayA#1") {
            EXPECT_NEAR(glm::distance(fixture.Position(*fixture.m_b), glm::vec2(100, 150)), 0.0f, 1e-3f);
        }
        EXPECT_EQ(fixture.m_log, c.m_log) << c.m_to.x;
    }
}

TEST(DragAndDropTests, PressesOnChildrenOrDuringAGlideStartNothingAndPauseDoesNotStopIt) {
    DragScene s;
    // This point lies above A's top edge at 190, so the ray hits the badge. A press on an item's
    // child does not count as a press on the item.
    s.m_input.PressPointer({100, 230});  // on A's badge only
    s.m_test.Step();
    EXPECT_EQ(s.m_controller->GetState(), UIDragAndDropController::State::NONE);
    s.m_input.ReleasePointer({100, 230});
    s.m_test.Step();

    s.m_test->GetClock().SetTimeScale(0.0f);  // the game is paused: the APP clock runs on
    s.Drag({100, 150}, {100, 40});
    // The press comes while A is still gliding. It must neither replace A as the current item nor
    // cut its glide short.
    s.m_input.PressPointer({200, 150});       // on B while A glides home
    s.m_test.Step();
    EXPECT_EQ(s.m_controller->GetState(), UIDragAndDropController::State::SNAPPING);
    EXPECT_EQ(s.m_controller->GetCurrentlyDragging(), s.m_a);
    // The pointer is still down on B when the glide ends, yet the state becomes NONE: the ignored
    // press is not taken up later.
    s.m_test.Step(30);
    EXPECT_EQ(s.m_controller->GetState(), UIDragAndDropController::State::NONE);
    EXPECT_EQ(s.Place(*s.m_b), "TrayB#1");
    EXPECT_EQ(s.m_log, (std::vector<std::string>{"start A", "dropped A none"}));
}

TEST(DragAndDropTests, SwapWithinOneTrayExchangesTheirOrder) {
    struct Case { glm::vec2 m_from, m_to; };
    const Case k_cases[] = {{{100, 150}, {200, 150}}, {{200, 150}, {100, 150}}};  // A onto B, B onto A
    for (const Case& c : k_cases) {
        DragScene s;
        engine::SceneObject& tray = *s.m_a->GetParent();
        // The second argument keeps B's world position, so it stays at x 200 while becoming the
        // tray's third child.
        s.m_b->GetTransform().SetParent(&tray.GetTransform(), true);  // tray: Spacer, A, B
        s.Drag(c.m_from, c.m_to);
        s.m_test.Step(30);
        // Both directions must give the same result, with A going from 1 to 2 and B from 2 to 1.
        // This is the delicate case for indices, because the held item sits in the dragging layer
        // and is away from the tray while the other one is hit.
        EXPECT_EQ(s.Place(*s.m_a), "TrayA#2") << c.m_from.x;
        EXPECT_EQ(s.Place(*s.m_b), "TrayA#1") << c.m_from.x;
        EXPECT_NEAR(glm::distance(s.Position(*s.m_a), glm::vec2(200, 150)), 0.0f, 1e-3f);
        EXPECT_NEAR(glm::distance(s.Position(*s.m_b), glm::vec2(100, 150)), 0.0f, 1e-3f);
    }
}

} // namespace
} // namespace game
