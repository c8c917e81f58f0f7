/*
 * Drives the UI event system with simulated pointer input and compares the order of the events
 * that reach each target. The fixture builds a world with one event system and one canvas, and
 * MakeTarget adds images whose recorders all append to one shared log. A press, move or release is
 * queued on the Input and takes effect when the world steps, so the helpers pair each with a step.
 * The tests then compare the whole log, which also proves that no other target heard anything.
 */
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::testing {
namespace {

// Writes every event it receives into a shared log as "name:event".
class Recorder : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler,
                 public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    // Not owned, and read without a null check, so it must be set before the first event arrives.
    // MakeTarget points it at the fixture's log.
    std::vector<std::string>* m_log = nullptr;
    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData&) override { Add("click"); }
    void OnBeginDrag(PointerEventData&) override { Add("begin"); }
    void OnDrag(PointerEventData&) override { Add("drag"); }
    void OnEndDrag(PointerEventData&) override { Add("end"); }

private:
    void Add(const char* in_event) { m_log->push_back(GetObject().GetName() + ":" + in_event); }
};

class EventSystemTests : public ::testing::Test {
protected:
    EventSystemTests() : m_input(m_test.GetWorld()) {
        // Fixes the screen at 400 x 300, so that the pixel positions in the tests have a known
        // meaning: (200, 150) is the centre.
        Screen::SetSize(400, 300);
        m_events = m_test->CreateObject("EventSystem").AddComponent<EventSystem>();
        m_canvas = &MakeCanvas("Canvas", 0);
    }

    SceneObject& MakeCanvas(std::string in_name, int in_order) {
        SceneObject& object = m_test->CreateObject(std::move(in_name), nullptr, true);
        object.AddComponent<Canvas>()->m_sortingOrder = in_order;
        return object;
    }
    // A 100 x 100 image centred at (x, y) of the screen, with a recorder.
    SceneObject& MakeTarget(std::string in_name, glm::vec2 in_centre, SceneObject* in_parent = nullptr) {
        SceneObject& object = m_test->CreateObject(std::move(in_name), in_parent != nullptr ? in_parent : m_canvas, true);
        // The cast is unchecked. It relies on the object having been created with true as the last
        // argument, which gives it a RectTransform.
        auto& rect = static_cast<RectTransform&>(object.GetTransform());
        // With both anchors on one corner nothing stretches with the parent, so the size delta is
        // the full size and the position counts from that corner. A centre of (200, 150) on the
        // canvas covers x 150 to 250 and y 100 to 200.
        rect.SetAnchorMin({0.0f, 0.0f});
        rect.SetAnchorMax({0.0f, 0.0f});
        rect.SetSizeDelta({100.0f, 100.0f});
        rect.SetAnchoredPosition(in_centre);
        object.AddComponent<Image>();
        object.AddComponent<Recorder>()->m_log = &m_log;
        return object;
    }
    // Queues the press and steps once, so its events are in the log when the helper returns. Move
    // and Release work the same way.
    void Press(glm::vec2 in_at) { m_input.PressPointer(in_at); m_test.Step(); }
    void Move(glm::vec2 in_to) { m_input.MovePointer(in_to); m_test.Step(); }
    void Release(glm::vec2 in_at) { m_input.ReleasePointer(in_at); m_test.Step(); }

    // Must stay declared before m_input, whose constructor takes the world from it. Members are
    // built in declaration order and destroyed in reverse, so the world also outlives the input.
    TestWorld m_test;
    Input m_input;
    EventSystem* m_events = nullptr;
    SceneObject* m_canvas = nullptr;
    std::vector<std::string> m_log;
};

TEST_F(EventSystemTests, TheNearestTargetTakesThePressAndTheClick) {
    MakeTarget("Back", {200, 150});
    MakeTarget("Front", {220, 150});  // drawn later: nearer
    m_test.Step();
    // The point lies in both images: Back covers x 150 to 250 and Front 170 to 270. Only the
    // nearer one may hear of it.
    Press({215, 150});
    Release({215, 150});
    EXPECT_EQ(m_log, (std::vector<std::string>{"Front:down", "Front:up", "Front:click"}));

    // A canvas with a higher sorting order lies over both, wherever it is in the tree.
    SceneObject& top = MakeCanvas("Top", 5);
    m_test->GetSceneRoots()[0]->GetTransform().SetAsLastSibling();
    MakeTarget("Over", {210, 150}, &top);
    // Cleared so that the comparison below sees the second press alone. Its point now lies in all
    // three images.
    m_log.clear();
    Press({215, 150});
    Release({215, 150});
    EXPECT_EQ(m_log, (std::vector<std::string>{"Over:down", "Over:up", "Over:click"}));
}

TEST_F(EventSystemTests, AGroupThatBlocksNothingLetsThePressThrough) {
    MakeTarget("Back", {200, 150});
    SceneObject& front = MakeTarget("Front", {200, 150});
    CanvasGroup* group = front.AddComponent<CanvasGroup>();
    // Front covers Back exactly and would win as the later one drawn. With this flag off, the
    // search for a target passes over it and reaches Back.
    group->m_blocksRaycasts = false;
    Press({200, 150});
    Release({200, 150});
    EXPECT_EQ(m_log, (std::vector<std::string>{"Back:down", "Back:up", "Back:click"}));
}

TEST_F(EventSystemTests, ReleasingElsewhereIsNoClick) {
    MakeTarget("A", {100, 150});
    MakeTarget("B", {300, 150});
    Press({100, 150});
    // One step carries both the movement and the release, so the drag begins, moves and ends
    // within it. The up event goes to A, which took the press, and not to the object under the
    // pointer.
    Release({300, 150});
    // The release moved the pointer far: a drag of A, and nothing for B.
    EXPECT_EQ(m_log, (std::vector<std::string>{"A:down", "A:begin", "A:drag", "A:up", "A:end"}));
}

TEST_F(EventSystemTests, ADragBeginsPastTheThreshold) {
    MakeTarget("List", {200, 150});
    m_events->SetDragThreshold(10);
    Press({200, 150});
    Move({206, 150});  // 6 pixels: still a press
    EXPECT_EQ(m_log, (std::vector<std::string>{"List:down"}));
    // Only 6 pixels from the last position but 12 from the press, so the threshold is measured
    // from where the press began. The begin event and the first drag arrive in this same step.
    Move({212, 150});
    Move({220, 150});
    // Released where the pointer already was, so no third drag event is sent before the up.
    Release({220, 150});
    // Past the threshold the press can no longer click; the drag ends on release.
    EXPECT_EQ(m_log, (std::vector<std::string>{"List:down", "List:begin", "List:drag", "List:drag", "List:up",
                                               "List:end"}));
}

TEST_F(EventSystemTests, PointerOverUI) {
    MakeTarget("Panel", {100, 100});
    m_input.MovePointer({100, 100});
    m_test.Step();
    // No press is needed: the pointer resting inside the panel, which covers 50 to 150 on both
    // axes, is enough.
    EXPECT_TRUE(m_events->IsPointerOverUI());
    m_input.MovePointer({300, 250});
    m_test.Step();
    EXPECT_FALSE(m_events->IsPointerOverUI());
}

TEST_F(EventSystemTests, ButtonsClickOnlyWhileInteractable) {
    SceneObject& object = MakeTarget("Ok", {200, 150});
    Button* button = object.AddComponent<Button>();
    int clicks = 0;
    button->GetOnClick().AddListener([&clicks] { ++clicks; });
    struct Case { bool m_interactable, m_groupInteractable; int m_clicks; };
    // Both flags must be on for a click to count. Turning off either the button or the group above
    // it is enough to stop it.
    const Case k_cases[] = {{true, true, 1}, {false, true, 0}, {true, false, 0}};
    // Placed on the canvas, the parent of the button, so the group's flag has to reach the button
    // through the hierarchy.
    CanvasGroup* group = m_canvas->AddComponent<CanvasGroup>();
    for (const Case& c : k_cases) {
        // Reset for each row, since the listener keeps counting into the same variable.
        clicks = 0;
        button->SetInteractable(c.m_interactable);
        group->m_interactable = c.m_groupInteractable;
        Press({200, 150});
        Release({200, 150});
        EXPECT_EQ(clicks, c.m_clicks) << c.m_interactable << c.m_groupInteractable;
    }
}

} // namespace
} // namespace engine::testing
