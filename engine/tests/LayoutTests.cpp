#include "engine/core/SceneObject.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

RectTransform& RectOf(SceneObject& in_object) { return static_cast<RectTransform&>(in_object.GetTransform()); }

class LayoutTests : public ::testing::Test {
protected:
    LayoutTests() {
        Screen::SetSize(400, 300);
        m_canvas = &m_test->CreateObject("Canvas", nullptr, true);
        m_canvas->AddComponent<Canvas>();
    }
    SceneObject& Child(SceneObject& in_parent, glm::vec2 in_size) {
        SceneObject& object = m_test->CreateObject("Child", &in_parent, true);
        RectOf(object).SetSizeDelta(in_size);
        return object;
    }
    // World-space bottom-left corner of an object.
    static glm::vec2 Corner(SceneObject& in_object) {
        glm::vec3 corners[4];
        RectOf(in_object).GetWorldCorners(corners);
        return glm::vec2(corners[0]);
    }
    TestWorld m_test;
    SceneObject* m_canvas = nullptr;
};

TEST_F(LayoutTests, ReparentingKeepsWorldPlacementOrAnchoredPosition) {
    SceneObject& left = Child(*m_canvas, {100, 100});
    RectOf(left).SetAnchoredPosition({-120, 0});
    SceneObject& right = Child(*m_canvas, {50, 200});
    RectOf(right).SetAnchorMin({1, 0});
    RectOf(right).SetAnchorMax({1, 1});
    RectOf(right).SetAnchoredPosition({-40, 10});
    SceneObject& item = Child(left, {20, 20});
    RectOf(item).SetAnchorMin({0, 0});
    RectOf(item).SetAnchorMax({0, 0});
    RectOf(item).SetAnchoredPosition({15, 25});

    const glm::vec3 world = item.GetTransform().GetPosition();
    item.GetTransform().SetParent(&right.GetTransform(), true);
    EXPECT_NEAR(item.GetTransform().GetPosition().x, world.x, 1e-3f);
    EXPECT_NEAR(item.GetTransform().GetPosition().y, world.y, 1e-3f);
    RectOf(item).Refresh();  // a later layout pass keeps it there
    EXPECT_NEAR(item.GetTransform().GetPosition().x, world.x, 1e-3f);

    item.GetTransform().SetParent(&left.GetTransform(), false);
    RectOf(item).SetAnchoredPosition({15, 25});
    const glm::vec2 anchored = RectOf(item).GetAnchoredPosition();
    item.GetTransform().SetParent(&right.GetTransform(), false);
    EXPECT_EQ(RectOf(item).GetAnchoredPosition(), anchored);
}

TEST_F(LayoutTests, RectsFollowAnchorsWhenTheScreenChanges) {
    SceneObject& stretched = Child(*m_canvas, {-20, -20});  // 10 in from every edge
    RectOf(stretched).SetAnchorMin({0, 0});
    RectOf(stretched).SetAnchorMax({1, 1});
    for (const glm::ivec2& screen : {glm::ivec2(400, 300), glm::ivec2(200, 500)}) {
        Screen::SetSize(screen.x, screen.y);
        m_canvas->GetComponent<Canvas>()->RefreshLayout();
        EXPECT_EQ(Corner(stretched), glm::vec2(10, 10));
        EXPECT_EQ(RectOf(stretched).GetRect().m_size, glm::vec2(screen) - glm::vec2(20));
    }
    // Moving through the plain transform moves the anchored position.
    RectOf(stretched).SetPosition(RectOf(stretched).GetPosition() + glm::vec3(5, 0, 0));
    EXPECT_EQ(RectOf(stretched).GetAnchoredPosition(), glm::vec2(5, 0));
}

TEST_F(LayoutTests, GroupsPlaceChildrenInRowsColumnsAndGrids) {
    SceneObject& panel = Child(*m_canvas, {300, 100});
    auto* row = panel.AddComponent<HorizontalLayoutGroup>();
    row->m_spacing = 10;
    row->m_padding = {5, 5, 5, 5};
    SceneObject& a = Child(panel, {40, 20});
    SceneObject& b = Child(panel, {60, 30});
    m_canvas->GetComponent<Canvas>()->RefreshLayout();
    // The panel spans 50..350 x 100..200; children from its top left.
    EXPECT_EQ(Corner(a), glm::vec2(55, 200 - 5 - 20));
    EXPECT_EQ(Corner(b), glm::vec2(55 + 40 + 10, 200 - 5 - 30));

    row->m_childAlignment = TextAnchor::MIDDLE_CENTER;
    m_canvas->GetComponent<Canvas>()->RefreshLayout();
    EXPECT_EQ(Corner(a).x, 50 + 5 + (290 - 110) / 2.0f);

    m_test->Destroy(*row);
    m_test.Step();
    auto* grid = panel.AddComponent<GridLayoutGroup>();
    grid->m_cellSize = {100, 40};
    grid->m_spacing = {10, 10};
    SceneObject& c = Child(panel, {1, 1});
    m_canvas->GetComponent<Canvas>()->RefreshLayout();
    // Two columns fit in 300; the third child starts the second row.
    EXPECT_EQ(Corner(b), glm::vec2(160, 160));
    EXPECT_EQ(Corner(c), glm::vec2(50, 110));
}

TEST_F(LayoutTests, ScrollContentGlidesAndSpringsBack) {
    SceneObject& view = Child(*m_canvas, {100, 100});
    auto* scroll = view.AddComponent<ScrollRect>();
    SceneObject& content = Child(view, {400, 100});
    RectOf(content).SetPivot({0, 0.5f});
    RectOf(content).SetAnchorMin({0, 0.5f});
    RectOf(content).SetAnchorMax({0, 0.5f});
    RectOf(content).SetAnchoredPosition({0, 0});  // its left edge on the view's left edge
    scroll->m_content = &content;
    scroll->m_vertical = false;
    m_canvas->GetComponent<Canvas>()->RefreshLayout();
    EXPECT_NEAR(scroll->GetHorizontalNormalizedPosition(), 0.0f, 1e-4f);
    scroll->SetHorizontalNormalizedPosition(1.0f);
    EXPECT_NEAR(RectOf(content).GetAnchoredPosition().x, -300.0f, 1e-3f);

    // A fling glides and slows down.
    scroll->SetHorizontalNormalizedPosition(0.5f);
    scroll->SetVelocity({-200, 0});
    m_test.Step(10);
    const float after = RectOf(content).GetAnchoredPosition().x;
    EXPECT_LT(after, -150.0f - 20.0f);
    EXPECT_LT(std::abs(scroll->GetVelocity().x), 200.0f);

    // Past the end, an elastic view pulls the content back.
    scroll->StopMovement();
    RectOf(content).SetAnchoredPosition({40, 0});
    m_test.Step(100);
    EXPECT_NEAR(RectOf(content).GetAnchoredPosition().x, 0.0f, 1.0f);
}

TEST_F(LayoutTests, ListPlacedBeforeTheFirstLayoutStaysInView) {
    // As a scene is made: the content is anchored to the view's top left while the view has no
    // size yet, then the view gets its size; the list is placed before the canvas lays out.
    SceneObject& view = Child(*m_canvas, {0, 0});
    auto* scroll = view.AddComponent<ScrollRect>();
    SceneObject& content = Child(view, {300, 400});
    RectOf(content).SetAnchorMin({0, 1});
    RectOf(content).SetAnchorMax({0, 1});
    RectOf(content).SetPivot({0, 1});
    RectOf(view).SetSizeDelta({300, 200});
    scroll->m_content = &content;
    scroll->m_horizontal = false;
    scroll->SetNormalizedPosition({0.0f, 1.0f});  // left and top ends
    m_canvas->GetComponent<Canvas>()->RefreshLayout();
    EXPECT_EQ(RectOf(content).GetAnchoredPosition(), glm::vec2(0, 0));
    EXPECT_EQ(Corner(content), Corner(view) + glm::vec2(0, -200));
}

TEST_F(LayoutTests, ListOfAViewScaledToNothingStaysInView) {
    // A menu that appears by scaling up from nothing: the list is placed and flung meanwhile.
    SceneObject& view = Child(*m_canvas, {300, 200});
    auto* scroll = view.AddComponent<ScrollRect>();
    SceneObject& content = Child(view, {300, 400});
    RectOf(content).SetPivot({0.5f, 1});
    RectOf(content).SetAnchoredPosition({0, 100});  // its top on the view's top
    scroll->m_content = &content;
    scroll->m_horizontal = false;
    view.GetTransform().SetLocalScale(glm::vec3(0.0f));
    m_canvas->GetComponent<Canvas>()->RefreshLayout();
    scroll->SetNormalizedPosition({0.6f, 1.0f});
    scroll->SetVelocity({450, 0});
    m_test.Step(5);
    view.GetTransform().SetLocalScale(glm::vec3(1.0f));
    EXPECT_EQ(RectOf(content).GetAnchoredPosition(), glm::vec2(0, 100));
    EXPECT_NEAR(scroll->GetVerticalNormalizedPosition(), 1.0f, 1e-4f);
}

} // namespace
} // namespace engine::testing
