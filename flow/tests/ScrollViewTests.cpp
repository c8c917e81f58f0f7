/*
 * Drives horizontal scroll views with made-up pointer events, velocities and frame steps, then
 * reads back where the content stands. The fixture builds Canvas, View and Content; a test adds
 * items and a scroll component to them, and the snapping tests extend it with a carousel and its
 * arrow. Content moves left, to negative x, to bring later items to the centre, so item 2 is
 * centred at x = -200. A world step is 0.02 s, which is how the step counts below turn into
 * seconds.
 */
#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/HorizontalItemScrollSnap.h"
#include "flow/UIButtonAnimation.h"
#include "FlowTestSupport.h"
#include "flow/UIScrollRect.h"
#include "flow/UIScrollViewStartScroll.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

// The cast is unchecked, so pass only objects that have a RectTransform; the fixture's own are
// created with true as the last argument for that.
engine::RectTransform& RectOf(engine::SceneObject& in_object) {
    return static_cast<engine::RectTransform&>(in_object.GetTransform());
}

// A 100 x 100 horizontal view centred on a canvas, its content holding items 100 wide side by
// side (item i at content x = 100 i), each with a label unless in_labels says otherwise.
class ScrollViewTests : public ::testing::Test {
protected:
    ScrollViewTests() {
        engine::Screen::SetSize(400, 300);
        m_canvas = &m_test->CreateObject("Canvas", nullptr, true);
        m_canvas->AddComponent<engine::Canvas>();
        m_view = &m_test->CreateObject("View", m_canvas, true);
        m_content = &m_test->CreateObject("Content", m_view, true);
    }
    // Names, positions and the content width start again from item 0 on each call, while m_labels
    // only grows. Remove the old items first, and clear m_labels if labels are looked up by index.
    void AddItems(int in_count, bool in_labels = true) {
        for (int i = 0; i < in_count; ++i) {
            engine::SceneObject& item = m_test->CreateObject("Item" + std::to_string(i), m_content, true);
            RectOf(item).SetAnchoredPosition({100.0f * static_cast<float>(i), 0.0f});
            if (in_labels) m_labels.push_back(item.AddComponent<engine::Text>());
        }
        RectOf(*m_content).SetSizeDelta({100.0f * static_cast<float>(in_count), 100.0f});
    }
    template <class T> T* AddScroll() {
        T* scroll = m_view->AddComponent<T>();
        scroll->m_content = m_content;
        scroll->m_vertical = false;
        m_canvas->GetComponent<engine::Canvas>()->RefreshLayout();
        return scroll;
    }
    float ContentX() { return RectOf(*m_content).GetAnchoredPosition().x; }

    engine::testing::TestWorld m_test;
    engine::SceneObject* m_canvas = nullptr;
    engine::SceneObject* m_view = nullptr;
    engine::SceneObject* m_content = nullptr;
    std::vector<engine::Text*> m_labels;
};

// --- UIScrollRect

TEST_F(ScrollViewTests, ScrollRectRaisesDragEventsAfterItsOwnHandling) {
    AddItems(4);
    auto* scroll = AddScroll<UIScrollRect>();
    std::vector<std::string> log;
    // The listeners note IsDragging at the moment they run: true in the begin event and already
    // false in the end event shows that the view handles each one before raising it.
    scroll->OnBeginDragEvent.AddListener([&](engine::PointerEventData&) { log.push_back(scroll->IsDragging() ? "begin:dragging" : "begin"); });
    const int drag = scroll->onDragEvent.AddListener([&](engine::PointerEventData&) { log.push_back("drag"); });
    scroll->onEndDragEvent.AddListener([&](engine::PointerEventData&) { log.push_back(scroll->IsDragging() ? "end:dragging" : "end"); });

    engine::PointerEventData pointer;
    pointer.m_position = {200.0f, 150.0f};
    scroll->OnBeginDrag(pointer);
    pointer.m_position.x -= 30.0f;
    scroll->OnDrag(pointer);
    EXPECT_NEAR(ContentX(), -30.0f, 1e-3f);  // the view's own drag ran
    scroll->onDragEvent.RemoveListener(drag);
    scroll->OnDrag(pointer);
    scroll->OnEndDrag(pointer);
    EXPECT_EQ(log, (std::vector<std::string>{"begin:dragging", "drag", "end"}));
}

// --- UIScrollViewStartScroll

TEST_F(ScrollViewTests, StartOffsetDependsOnItemCount) {
    struct Case { int m_items; float m_offset; };
    // The offsets follow 6 / count, capped at 1: 3 items give 2, cut to 1, and 10 give 0.6. No
    // items give 0.
    const Case k_cases[] = {{0, 0.0f}, {3, 1.0f}, {6, 1.0f}, {10, 0.6f}, {12, 0.5f}};
    auto* scroll = AddScroll<engine::ScrollRect>();
    auto* start = m_view->AddComponent<UIScrollViewStartScroll>();
    start->m_scrollRect = scroll;
    for (const Case& c : k_cases) {
        while (m_content->GetChildCount() > 0) m_content->GetChild(0).GetTransform().SetParent(nullptr);
        AddItems(c.m_items);
        EXPECT_FLOAT_EQ(start->CalculateStartOffset(), c.m_offset) << c.m_items;
    }
}

TEST_F(ScrollViewTests, GlideRunsBackAtConstantSpeedThenRestoresTheView) {
    AddItems(10);
    RectOf(*m_content).SetPivot({0.0f, 0.5f});
    RectOf(*m_content).SetAnchoredPosition({-50.0f, 0.0f});  // left edges together
    auto* scroll = AddScroll<engine::ScrollRect>();
    scroll->SetMovementType(engine::ScrollMovementType::CLAMPED);
    const float k_rate = scroll->GetDecelerationRate();
    engine::SceneObject& holder = m_test->CreateObject("Holder", m_canvas, true);
    // The holder stays off until m_scrollRect is set, because enabling the component is what
    // starts the glide.
    holder.SetActive(false);
    auto* start = holder.AddComponent<UIScrollViewStartScroll>();
    start->m_scrollRect = scroll;
    holder.SetActive(true);

    EXPECT_NEAR(scroll->GetHorizontalNormalizedPosition(), 0.6f, 1e-4f);
    EXPECT_EQ(scroll->GetDecelerationRate(), 1.0f);
    EXPECT_EQ(scroll->GetMovementType(), engine::ScrollMovementType::UNRESTRICTED);
    // 1.5 viewport widths a second, without slowing: 540 of 900 to go take 3.6 s.
    m_test.Step();
    const float startX = ContentX();
    m_test.Step(10);
    EXPECT_NEAR(ContentX() - startX, 150.0f * 0.2f, 0.5f);
    EXPECT_FLOAT_EQ(scroll->GetVelocity().x, 150.0f);

    // A second enable mid-glide keeps the first saved rate.
    holder.SetActive(false);
    // While the glide runs the view's rate reads 1; saving it a second time would lose k_rate and
    // leave the view never slowing down.
    holder.SetActive(true);
    // 200 steps are 4 s, longer than a full glide of 3.6 s, so it ends even if the second enable
    // began it again.
    m_test.Step(200);
    EXPECT_FALSE(start->IsScrolling());
    EXPECT_EQ(scroll->GetDecelerationRate(), k_rate);
    EXPECT_EQ(scroll->GetMovementType(), engine::ScrollMovementType::ELASTIC);
    EXPECT_NEAR(scroll->GetHorizontalNormalizedPosition(), 0.0f, 0.02f);
}

// --- HorizontalItemScrollSnap

class ScrollSnapTests : public ScrollViewTests {
protected:
    void Build(int in_items, bool in_labels = true) {
        AddItems(in_items, in_labels);
        m_scroll = AddScroll<engine::ScrollRect>();
        m_arrow = &m_test->CreateObject("Arrow", m_canvas, true);
        // AddComponent enables the carousel at once, so the content already stands at the starting
        // position when the fields below are set.
        m_snap = m_view->AddComponent<HorizontalItemScrollSnap>();
        m_snap->m_arrowTransform = m_arrow;
        m_snap->m_arrowInY = 40.0f;
        m_snap->m_arrowOutY = 0.0f;
        m_snap->SnapVelocityThreshold = 100.0f;
        m_snap->SnappingMagnitude = 2000.0f;
        m_snap->LargeFontSize = 40;
        m_snap->RegularFontSize = 20;
    }
    // Steps until the carousel rests on an item (at most 10 s).
    void Settle() {
        for (int i = 0; i < 500 && m_snap->GetCentreItem() == nullptr; ++i) m_test.Step();
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_NE(m_snap->GetCentreItem(), nullptr);
    }
    // Needs a label on every item, with m_labels[i] belonging to Item i. For index 2 the content
    // must stand at -200, label 2 be white at size 40, and labels 1 and 3 magenta at size 20.
    void ExpectCentred(int in_index) {
        ASSERT_NE(m_snap->GetCentreItem(), nullptr);
        EXPECT_EQ(m_snap->GetCentreItem()->GetObject().GetName(), "Item" + std::to_string(in_index));
        EXPECT_NEAR(ContentX(), -100.0f * static_cast<float>(in_index), 1e-3f);
        EXPECT_TRUE(m_snap->IsResting());
        const glm::vec4 k_white(1.0f), k_magenta(1.0f, 0.0f, 1.0f, 1.0f);
        EXPECT_EQ(m_labels[static_cast<std::size_t>(in_index)]->GetColor(), k_white);
        EXPECT_EQ(m_labels[static_cast<std::size_t>(in_index)]->m_fontSize, 40);
        for (int neighbour : {in_index - 1, in_index + 1}) {
            if (neighbour < 0 || neighbour >= static_cast<int>(m_labels.size())) continue;
            EXPECT_EQ(m_labels[static_cast<std::size_t>(neighbour)]->GetColor(), k_magenta) << neighbour;
            EXPECT_EQ(m_labels[static_cast<std::size_t>(neighbour)]->m_fontSize, 20) << neighbour;
        }
        EXPECT_NEAR(RectOf(*m_arrow).GetAnchoredPosition().y, 40.0f, 1e-3f);
    }

    engine::ScrollRect* m_scroll = nullptr;
    HorizontalItemScrollSnap* m_snap = nullptr;
    engine::SceneObject* m_arrow = nullptr;
};

TEST_F(ScrollSnapTests, EnableFliesTheFarItemInAndCentresIt) {
    Build(5);
    EXPECT_FLOAT_EQ(ContentX(), HorizontalItemScrollSnap::k_startingPosition);
    m_test.Step();  // the item is many widths away: the fling is cut at once
    EXPECT_EQ(m_scroll->GetVelocity().x, 0.0f);
    EXPECT_FALSE(m_snap->IsResting());
    Settle();
    ExpectCentred(0);  // with the content far to the right, the first item is the nearest
}

// The carousel's button pulses (the packaged button controller's "Attract") only while it rests.
TEST_F(ScrollSnapTests, ButtonAttractsWhileTheCarouselRests) {
    // The controller file must be in the world's data before Load asks for it by the same path
    // without its extension.
    m_test.WriteData("Animators/UIButton.json", testing::ReadPackaged("Animators/UIButton.json"));
    Build(5);
    engine::SceneObject& button = m_test->CreateObject("GoButton", m_canvas, true);
    engine::Animator* animator = button.AddComponent<engine::Animator>();
    animator->SetController(m_test->GetResources().Load<engine::AnimatorController>("Animators/UIButton"));
    m_snap->Button = button.AddComponent<UIButtonAnimation>();
    const int attract = engine::Animator::StringToHash("Attract");
    m_test.Step();
    EXPECT_FALSE(animator->GetBool("attract"));
    Settle();
    m_test.Step(10);  // past the 0.15 s blend into it
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).m_shortNameHash, attract);
    float largest = 0.0f;
    // Forty frames are 0.8 s of pulse; keeping the largest scale spares the test from knowing
    // where in the pulse it starts.
    for (int i = 0; i < 40; ++i, m_test.Step()) largest = std::max(largest, button.GetTransform().GetLocalScale().x);
    EXPECT_GT(largest, 1.05f) << "it pulses";
    // Velocity alone, with no drag, ends the rest: 500 is above the snap threshold of 100.
    m_scroll->SetVelocity({500.0f, 0.0f});
    m_test.Step(10);
    EXPECT_FALSE(animator->GetBool("attract")) << "moving again";
}

TEST_F(ScrollSnapTests, FlingsSnapToTheNearestItem) {
    // m_contentX is where the drag leaves the content, and m_centred is the item expected to end
    // in the centre, with -1 for any item. At -130 item 1 is 30 away and item 2 is 70 away; at
    // -170 it is the other way round.
    struct Case { float m_contentX; float m_velocity; int m_centred; };
    const Case k_cases[] = {
        {-130.0f, -50.0f, 1},   // slow: snaps at once to the item 30 left of the centre
        {-170.0f, 50.0f, 2},
        {-150.0f, 0.0f, 1},     // two items equally near, set moving by a drag: the earlier
        {0.0f, -1000.0f, -1},   // fast: runs on until the view slows it, then snaps
    };
    for (const Case& c : k_cases) {
        Build(5);
        Settle();
        m_snap->OnBeginDrag(*std::make_unique<engine::PointerEventData>());
        EXPECT_EQ(m_snap->GetCentreItem(), nullptr);
        EXPECT_FALSE((m_test.Step(), m_snap->IsResting()));  // dragging is not resting
        RectOf(*m_content).SetAnchoredPosition({c.m_contentX, 0.0f});
        m_scroll->SetVelocity({c.m_velocity, 0.0f});
        // A moving case ends its drag with no step in between, so the view has not yet moved the
        // content or slowed it when the carousel looks.
        if (c.m_velocity != 0.0f) {
            engine::PointerEventData pointer;
            m_snap->OnEndDrag(pointer);
        } else {
            m_test.Step();  // one dragging frame finds the closest item
            engine::PointerEventData pointer;
            m_snap->OnEndDrag(pointer);
        }
        if (c.m_centred < 0) {
            m_test.Step(5);
            // Past -50 item 1 is nearer than item 0, so the content cannot have snapped straight
            // back.
            EXPECT_LT(ContentX(), -50.0f);  // the fling carried on
            Settle();
            // Turns the resting position into an item number, -300 into 3, and checks that it is a
            // whole one.
            const float x = -ContentX() / 100.0f;
            EXPECT_NEAR(x, std::round(x), 1e-3f);
            ExpectCentred(static_cast<int>(std::round(x)));
        } else {
            Settle();
            ExpectCentred(c.m_centred);
        }
        m_view->GetTransform().SetParent(nullptr);  // a fresh carousel for the next case
        m_test->Destroy(*m_view);
        m_test.Step();
        // The old labels went with the old view; without this, m_labels[0] would still be the
        // first carousel's.
        m_labels.clear();
        m_view = &m_test->CreateObject("View", m_canvas, true);
        m_content = &m_test->CreateObject("Content", m_view, true);
    }
}

TEST_F(ScrollSnapTests, ItemsWithoutLabelsStillSnap) {
    // With no labels m_labels is empty, so ExpectCentred, which indexes it, cannot be used here.
    Build(3, false);
    Settle();
    EXPECT_EQ(m_snap->GetCentreItem()->GetObject().GetName(), "Item0");
    EXPECT_FLOAT_EQ(RectOf(*m_arrow).GetAnchoredPosition().y, 0.0f);  // no label: the arrow stays
}

TEST_F(ScrollSnapTests, EmptyCarouselStaysStill) {
    Build(0);
    m_test.Step(20);
    EXPECT_EQ(m_snap->GetCentreItem(), nullptr);
    EXPECT_EQ(m_snap->FindClosestItemToCentre(), nullptr);
}

} // namespace
} // namespace game
