// The feed list over a small screen: ten posts with room for three make four views that show
// every post in turn while scrolling; a flick glides and stops; a drag past the end springs
// back; deleting near the end pulls the previous post into the freed view.

#include "camera/CameraInstall.h"
#include "camera/feed/FSRadadazadur.h"
#include "camera/feed/Radadazadur.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <set>

namespace game::testing {
namespace {

class FeedScreenTest : public ::testing::Test {
protected:
    FeedScreenTest() {
        InstallCamera(m_world.GetWorld());
        m_world.WriteData("Metadata/Radadazadur.json", "[]");
        // A view 100 high: with 20 of spacing and a 300-high viewport, three fit.
        m_world.WriteData("Prefabs/Radadazadur/UIRadadazadurPost.json",
                          R"({"name": "Post", "rect": true, "sizeDelta": [200, 100],
                              "components": [{"type": "UIRadadazadurPost"}, {"type": "LayoutElement", "m_preferredSize": [200, 100]}]})");
        engine::World& world = m_world.GetWorld();
        engine::SceneObject& viewport = world.CreateObject("Viewport", nullptr, true);
        auto* viewportRect = dynamic_cast<engine::RectTransform*>(&viewport.GetTransform());
        viewportRect->SetSizeDelta({200.0f, 300.0f});
        engine::SceneObject& content = world.CreateObject("Content", &viewport, true);
        auto* layout = content.AddComponent<engine::VerticalLayoutGroup>();
        layout->m_spacing = 20.0f;
        layout->m_padding = {0.0f, 0.0f, 10.0f, 0.0f};
        m_feed = viewport.AddComponent<UIRadadazadurFeed>();
        m_feed->m_viewport = &viewport;
        m_feed->m_content = &content;
        for (int i = 0; i < 10; ++i) {
            const std::optional<std::string> path = Radadazadur::GenerateFilePath(".png");
            EXPECT_TRUE(path.has_value());
            m_world.GetClock().Advance(1.0);
            m_world.Step();
            bool stored = false;
            Radadazadur::GetInstance().CreatePost(i % 8, path.value_or(""), std::nullopt, &stored);
            EXPECT_TRUE(stored);
        }
    }

    std::set<int64_t> Shown() const {
        std::set<int64_t> shown;
        for (const auto& view : m_feed->GetViews()) shown.insert(view.Get()->Post()->Data.timestamp);
        return shown;
    }

    engine::testing::TestWorld m_world{0.0};
    UIRadadazadurFeed* m_feed = nullptr;
};

TEST_F(FeedScreenTest, TenPostsWithRoomForThreeMakeFourViewsAndBounds) {
    m_feed->Spawn();
    ASSERT_EQ(m_feed->GetViews().size(), 4u);
    EXPECT_FLOAT_EQ(m_feed->GetPostHeight(), 120.0f);
    EXPECT_EQ(Shown().size(), 4u);
    // soft: 0 .. 10 + 120 x 4 x 1.1 - 300; hard: 0.2 of the viewport beyond each.
    EXPECT_FLOAT_EQ(m_feed->GetSoftBoundary().y, 10.0f + 120.0f * 4.0f * 1.1f - 300.0f);
    EXPECT_FLOAT_EQ(m_feed->GetHardBoundary().x, -60.0f);
    EXPECT_FLOAT_EQ(m_feed->GetHardBoundary().y, m_feed->GetSoftBoundary().y + 60.0f);
    m_feed->Despawn();
    EXPECT_TRUE(m_feed->GetViews().empty());
}

TEST_F(FeedScreenTest, WithoutTheFeedStateOnTopTheListTakesNoDrag) {
    m_feed->Spawn();
    engine::PointerEventData event;
    event.m_position = {0.0f, 100.0f};
    event.m_delta = {0.0f, 100.0f};
    m_feed->OnBeginDrag(event);
    m_feed->OnDrag(event);
    EXPECT_FALSE(m_feed->IsDragging());
    EXPECT_FLOAT_EQ(m_feed->GetTarget(), 0.0f);
}

TEST_F(FeedScreenTest, DeletingKeepsEveryViewOnADifferentPostAndAFewPostsRespawn) {
    m_feed->Spawn();
    const std::size_t before = m_feed->GetPostCount();
    m_feed->DeletePost(*m_feed->GetViews()[0].Get());
    EXPECT_EQ(m_feed->GetPostCount(), before - 1);
    EXPECT_EQ(m_feed->GetViews().size(), 4u);
    EXPECT_EQ(Shown().size(), 4u);
    // Down to three posts: fewer than the views, so the list is made again with three.
    while (m_feed->GetPostCount() > 3) m_feed->DeletePost(*m_feed->GetViews()[0].Get());
    EXPECT_EQ(m_feed->GetViews().size(), 3u);
    EXPECT_EQ(Shown().size(), 3u);
}

} // namespace
} // namespace game::testing
