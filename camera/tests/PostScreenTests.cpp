// The image-post screen on a bare template: stickers hit last placed first, a small one-finger
// movement moves nothing, a pinch stays within the bank's limits, a sticker dropped with no
// corner on the picture goes; confirming writes the picture once (a second tap posts nothing
// more), and a failed write or a refused post leaves no file and no post behind.

#include "camera/CameraInstall.h"
#include "camera/feed/FSRadadazadurCreateImagePost.h"
#include "camera/feed/FSRadadazadurCreateVideoPost.h"
#include "camera/feed/Radadazadur.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Files.h"
#include "engine/render/Texture.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

namespace game::testing {
namespace {

// Drives the post screens as a player would: stickers are added, picked, dragged and released,
// then the post is confirmed and both the post list and the media folder are inspected. The
// fixture writes minimal templates first and only then creates the screen state, whose UI is built
// from them. Gestures go through Select, then DragSelected, then ReleaseSelected, each acting on
// the sticker selected before. Confirming has to keep files and posts in step, which is why the
// tests count both.
class PostScreenTest : public ::testing::Test {
protected:
    PostScreenTest() {
        InstallCamera(m_world.GetWorld());
        m_world.WriteData("Metadata/Radadazadur.json", "[]");
        m_world.WriteData("Metadata/RadadazadurStickersBank.json", "[]");
        m_world.WriteData("Prefabs/Radadazadur/Sticker.json",
                          R"({"name": "Sticker", "rect": true, "sizeDelta": [40, 40], "components": [{"type": "RadadazadurSticker"}]})");
        WriteScreen("UIRadadazadurCreateImagePost");
        // A small filled picture is enough, as the tests look at whether a file is written and not
        // at its pixels.
        auto picture = std::make_shared<engine::Texture>(8, 6, engine::TextureFormat::RGBA8);
        picture->Fill({200, 100, 50, 255});
        m_state = std::make_shared<FSRadadazadurCreateImagePost>(FSRadadazadurCreateImagePost::ImageType::Selfie, picture);
        m_ui = m_state->GetCreateUI();
    }

    // A bare post screen: a 400 x 300 picture in its frame.
    void WriteScreen(const std::string& in_type) {
        // The paths in m_frame and m_image start below the screen's root, so they must change
        // together with the child names. The frame is 20 larger than the picture each way, leaving
        // a border of 10 on every side.
        m_world.WriteData("Prefabs/Radadazadur/" + in_type + ".json",
                          R"({"name": "Screen", "rect": true, "sizeDelta": [800, 600],
                              "components": [{"type": ")" + in_type + R"(", "m_frame": "AspectRatioContainer/Frame"}],
                              "children": [{"name": "AspectRatioContainer", "rect": true, "sizeDelta": [800, 600], "children": [
                                {"name": "Frame", "rect": true, "sizeDelta": [420, 320],
                                 "components": [{"type": "UIRadadazadurFrame", "m_image": "AspectRatioContainer/Frame/Picture"}],
                                 "children": [{"name": "Picture", "rect": true, "sizeDelta": [400, 300], "components": [{"type": "RawImage"}]}]}]}]})");
    }

    RadadazadurSticker* Add(float in_minScale = 0.5f, float in_maxScale = 2.0f) {
        // The pair holds the smallest and largest scale a pinch may give this sticker. New
        // stickers join the end of the list, which is why the last entry is returned.
        m_ui->AddSticker({"FeedSticker_Heart", {in_minScale, in_maxScale}});
        return m_ui->GetStickers().back().Get();
    }

    std::size_t MediaFiles() const {
        std::size_t count = 0;
        std::error_code ignored;
        // With an error code the iterator does not throw: a media folder that does not exist yet
        // simply counts as zero files.
        for (const auto& entry : std::filesystem::directory_iterator(Radadazadur::GetMediaFolder(), ignored)) {
            // Only files with content count.
            if (entry.file_size(ignored) > 0) ++count;
        }
        return count;
    }

    std::size_t PlayerPosts() const {
        std::size_t count = 0;
        // Posts not made by the player are left out, so the counts do not depend on others in the
        // feed.
        for (const Radadazadur::Post& post : Radadazadur::GetInstance().GetPosts()) count += post.Data.isUserGenerated ? 1 : 0;
        return count;
    }

    // A step of zero seconds: no test here needs world time to pass.
    engine::testing::TestWorld m_world{0.0};
    std::shared_ptr<FSRadadazadurCreateImagePost> m_state;
    UIRadadazadurCreateImagePost* m_ui = nullptr;
};

TEST_F(PostScreenTest, StickersHitLastPlacedFirstAndMoveOnlyPastTheThreshold) {
    ASSERT_NE(m_ui, nullptr);
    RadadazadurSticker* first = Add();
    RadadazadurSticker* second = Add();
    ASSERT_NE(first, nullptr);
    const glm::vec3 centre = second->GetObject().GetTransform().GetPosition();
    EXPECT_EQ(m_ui->HitSticker(centre), second);  // both lie there: the one on top
    // 500 to the side is far outside a sticker that reaches only 20 from its centre.
    EXPECT_EQ(m_ui->HitSticker(centre + glm::vec3(500.0f, 0.0f, 0.0f)), nullptr);

    const StickerGestureSample start = StickerGestureSample::Create(glm::vec2(centre), {});
    m_ui->Select(second, start);
    m_ui->DragSelected(StickerGestureSample::Create(glm::vec2(centre) + glm::vec2(0.05f, 0.0f), {}), 1.0f);
    EXPECT_EQ(second->GetObject().GetTransform().GetPosition(), centre);  // a tap does not move it
    m_ui->DragSelected(StickerGestureSample::Create(glm::vec2(centre) + glm::vec2(30.0f, 0.0f), {}), 1.0f);
    // The sticker moves the full 30 from where the drag began; neither the threshold nor the
    // earlier 0.05 is taken off.
    EXPECT_NEAR(second->GetObject().GetTransform().GetPosition().x, centre.x + 30.0f, 1e-3f);
}

TEST_F(PostScreenTest, APinchTurnsAndScalesWithinTheLimits) {
    RadadazadurSticker* sticker = Add(0.5f, 1.5f);
    const glm::vec2 at(sticker->GetObject().GetTransform().GetPosition());
    // The three pairs share their first finger and lie along the same line, so position and angle
    // stay put and only the distance between the fingers changes.
    const std::array<glm::vec2, 2> narrow{at, at + glm::vec2(100.0f, 0.0f)};
    const std::array<glm::vec2, 2> wide{at, at + glm::vec2(1000.0f, 0.0f)};
    const std::array<glm::vec2, 2> tiny{at, at + glm::vec2(1.0f, 0.0f)};
    m_ui->Select(sticker, StickerGestureSample::Create(at, narrow));
    m_ui->DragSelected(StickerGestureSample::Create(at, wide), 0.0f);
    // The fingers go from 100 to 1000 apart, a factor of ten, which is cut to the upper limit of
    // 1.5.
    EXPECT_FLOAT_EQ(sticker->GetObject().GetTransform().GetLocalScale().x, 1.5f);
    m_ui->DragSelected(StickerGestureSample::Create(at, tiny), 0.0f);
    // From 100 to 1 apart would be a hundredth, which is raised to 0.5. It is measured against the
    // start of the gesture, so having hit the upper limit leaves no trace.
    EXPECT_FLOAT_EQ(sticker->GetObject().GetTransform().GetLocalScale().x, 0.5f);
    // Depth is not scaled with the other axes.
    EXPECT_FLOAT_EQ(sticker->GetObject().GetTransform().GetLocalScale().z, 1.0f);
}

TEST_F(PostScreenTest, AStickerGoesOnlyWhenNoCornerIsOnThePicture) {
    struct Case {
        glm::vec3 offset;
        bool stays;
    };
    // The picture is 400 x 300 about its centre; the sticker 40 x 40.
    const Case cases[] = {{{0.0f, 0.0f, 0.0f}, true}, {{215.0f, 0.0f, 0.0f}, true}, {{300.0f, 0.0f, 0.0f}, false}, {{0.0f, -400.0f, 0.0f}, false}};
    engine::ScopedLogCapture log;
    for (const Case& c : cases) {
        RadadazadurSticker* sticker = Add();
        engine::Transform& transform = sticker->GetObject().GetTransform();
        transform.SetPosition(transform.GetPosition() + c.offset);
        m_ui->Select(sticker, {});
        // The decision falls on release, and only for the selected sticker, hence the Select
        // before it.
        m_ui->ReleaseSelected();
        // The list is checked for being empty before its last entry is read. A removed sticker is
        // only compared by address here, never used.
        const bool stays = !m_ui->GetStickers().empty() && m_ui->GetStickers().back().Get() == sticker;
        EXPECT_EQ(stays, c.stays) << c.offset.x << ", " << c.offset.y;
        // Each case starts with no stickers, so one that stayed cannot be mistaken for the next.
        m_ui->ClearStickers();
    }
}

TEST_F(PostScreenTest, ConfirmWritesThePictureOnceAndASecondTapPostsNothingMore) {
    m_ui->ConfirmPost();
    EXPECT_TRUE(m_ui->IsConfirmed());
    // The second tap comes after a successful confirm and must change neither count.
    m_ui->ConfirmPost();
    EXPECT_EQ(PlayerPosts(), 1u);
    EXPECT_EQ(MediaFiles(), 1u);
}

TEST_F(PostScreenTest, AFailedWriteOrARefusedPostLeavesNoFileAndNoPost) {
    engine::ScopedLogCapture log;
    // Fails one write only, so the later confirm in this test gets past the writing and is refused
    // for its key instead.
    engine::Files::FailNextWriteForTesting();
    m_ui->ConfirmPost();
    // The screen stays unconfirmed after a failure, which is what lets the same screen be
    // confirmed again below.
    EXPECT_FALSE(m_ui->IsConfirmed());
    EXPECT_EQ(PlayerPosts(), 0u);
    EXPECT_EQ(MediaFiles(), 0u);
    EXPECT_TRUE(log.Contains("nothing is posted"));

    // Five posts in this clock tick take every key the sixth could have.
    for (int i = 0; i < Radadazadur::k_postOffsetAttempts; ++i) {
        // These posts only name a picture path; the test writes no such files itself.
        Radadazadur::GetInstance().CreatePost(0, (Radadazadur::GetMediaFolder() / ("taken" + std::to_string(i) + ".png")).string());
    }
    // Counted after the posts are made, so the comparison below shows just what the refused
    // confirm left behind.
    const std::size_t files = MediaFiles();
    m_ui->ConfirmPost();
    EXPECT_FALSE(m_ui->IsConfirmed());
    EXPECT_EQ(PlayerPosts(), static_cast<std::size_t>(Radadazadur::k_postOffsetAttempts));
    EXPECT_EQ(MediaFiles(), files);  // its picture went again
}

// The video post on a bare template: confirmed, the post holds the thumbnail and the video.
TEST_F(PostScreenTest, AConfirmedVideoPostHoldsItsThumbnailAndItsVideo) {
    // The fixture wrote only the image screen, so the video template must be in place before the
    // state is asked for its UI.
    WriteScreen("UIRadadazadurCreateVideoPost");
    const auto record = [](const std::string& in_path) {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the state is given its path.
        std::ofstream(in_path) << "video";
        auto thumbnail = std::make_shared<engine::Texture>(4, 4, engine::TextureFormat::RGBA8);
        thumbnail->Fill({10, 20, 30, 255});
        return std::make_shared<FSRadadazadurCreateVideoPost>(thumbnail, in_path);
    };
    const std::string kept = (Radadazadur::GetMediaFolder() / "kept.mp4").string();
    // Must come before the recording below: opening a file in a missing folder would fail without
    // a word and leave no video to keep.
    std::filesystem::create_directories(Radadazadur::GetMediaFolder());
    auto confirmed = record(kept);
    ASSERT_NE(confirmed->GetCreateUI(), nullptr);
    // Confirmed through the state, where the image tests call the screen directly; the screen must
    // still end up confirmed.
    confirmed->ConfirmPost();
    EXPECT_TRUE(confirmed->GetCreateUI()->IsConfirmed());
    const Radadazadur::Post post = Radadazadur::GetInstance().GetPosts().front();
    EXPECT_TRUE(post.IsVideo);
    EXPECT_EQ(post.Data.videoPath.value_or(""), kept);
    // The thumbnail gets a file of its own, so the feed has a still picture to show next to the
    // video's path.
    EXPECT_NE(post.Data.imagePath, kept);
    EXPECT_TRUE(std::filesystem::exists(post.Data.imagePath));

    // The post refers to the video by its original path, so confirming must leave that file where
    // it was recorded.
    EXPECT_TRUE(std::filesystem::exists(kept));
}

} // namespace
} // namespace game::testing
