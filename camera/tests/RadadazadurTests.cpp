// The photo feed's store: first run, the merge of packaged posts, keys within one tick, the
// feed file's paths, likes and numbers, and paths that would lead out of the media folder.

#include "camera/feed/Radadazadur.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/testing/TestWorld.h"
#include "framework/data/FileStore.h"
#include "framework/data/JsonUtils.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace game::testing {
namespace {

using namespace std::chrono_literals;
using std::chrono::system_clock;

// 2026-05-01 12:00:00 UTC and two packaged posts an hour and a day before it.
const system_clock::time_point k_now = system_clock::from_time_t(1777636800);
const int64_t k_packagedNewer = Radadazadur::ToPackedDate(k_now - 1h);
const int64_t k_packagedOlder = Radadazadur::ToPackedDate(k_now - 24h);

// Gives each test its own world and packaged posts. The store reads its files when GetInstance is
// first called in a world, so a test writes its feed file before that call, and calls Restart when
// it wants the files read again.
class RadadazadurTest : public ::testing::Test {
protected:
    RadadazadurTest() {
        m_world.GetClock().SetUtcStart(k_now);
        // The older post is written first, so a newest-first feed has to come from sorting and not
        // from the order here. The two entries also spell a missing video in two ways, null and an
        // empty string.
        m_world.WriteData("Metadata/Radadazadur.json",
                          "[{\"isUserGenerated\":false,\"timestamp\":" + std::to_string(k_packagedOlder) +
                              ",\"imagePath\":\"Radadazadur/Beach\",\"videoPath\":null,\"character\":4},"
                              "{\"isUserGenerated\":false,\"timestamp\":" + std::to_string(k_packagedNewer) +
                              ",\"imagePath\":\"Radadazadur/Party\",\"videoPath\":\"\",\"character\":-1}]");
    }

    std::filesystem::path FeedFile() { return FileStore::FullPath(FileLocation::PERSISTENT, "Radadazadur.json"); }
    engine::Json ReadFeed() { return *JsonUtils::ParseJsonFileFromLocation<engine::Json>("Radadazadur", FileLocation::PERSISTENT); }
    void WriteFeed(const std::string& in_json) {
        // An ofstream creates no folders, and a test may write the feed before the store has saved
        // anything; without this step the write would fail silently.
        std::filesystem::create_directories(FeedFile().parent_path());
        std::ofstream(FeedFile()) << in_json;
    }
    // A picture in the media folder, as the camera leaves it.
    std::string MakePicture() {
        // The call also creates a file at the path it returns. EXPECT is used because ASSERT works
        // in void functions only, and this one returns a string.
        const std::optional<std::string> path = Radadazadur::GenerateFilePath(".png");
        EXPECT_TRUE(path.has_value());
        return path.value_or("");
    }

    engine::testing::TestWorld m_world{0.0};  // the wall clock stands still unless a test moves it
};

TEST_F(RadadazadurTest, FirstRunHoldsThePackagedPostsNewestFirstAndWritesTheFeedFile) {
    ASSERT_FALSE(std::filesystem::exists(FeedFile()));
    const auto posts = Radadazadur::GetInstance().GetPosts();
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].Data.imagePath, "Radadazadur/Party");
    // Numbers count up from the oldest post, so the newest of two stands at index 0 with number 2.
    EXPECT_EQ(posts[0].Number, 2);
    EXPECT_EQ(posts[1].Number, 1);
    EXPECT_FALSE(posts[0].IsVideo);

    const engine::Json feed = ReadFeed();
    ASSERT_EQ(feed.size(), 2u);
    EXPECT_EQ(feed[0]["timestamp"].get<int64_t>(), k_packagedNewer);
    EXPECT_TRUE(feed[1]["videoPath"].is_null());
}

TEST_F(RadadazadurTest, PostsWithinOneTickTakeTheNextKeysAndASixthIsRefusedUnsaved) {
    Radadazadur& feed = Radadazadur::GetInstance();
    // The clock stands still, so every CreatePost below asks for this same key and the later ones
    // are pushed on: the fourth post, i = 3, gets wanted + 3.
    const int64_t wanted = Radadazadur::ToPackedDate(k_now);
    EXPECT_EQ(wanted & (int64_t{1} << 62), int64_t{1} << 62);  // the UTC kind

    for (int i = 0; i < 5; ++i) {
        bool stored = false;
        EXPECT_EQ(feed.CreatePost(2, "/p" + std::to_string(i), std::nullopt, &stored).timestamp, wanted + i);
        EXPECT_TRUE(stored);
    }
    const std::string before = ReadFeed().dump();
    engine::ScopedLogCapture log;
    // Starts as true so that the refusal has to write false for the next check to pass.
    bool stored = true;
    const Radadazadur::PostData refused = feed.CreatePost(2, "/p5", std::nullopt, &stored);
    EXPECT_FALSE(stored);
    // The refused post carries the key it asked for, which the first stored post owns, so a caller
    // must go by the stored flag and not by the timestamp.
    EXPECT_EQ(refused.timestamp, wanted);
    EXPECT_EQ(feed.GetPosts().size(), 7u);
    EXPECT_EQ(ReadFeed().dump(), before);
    EXPECT_TRUE(log.Contains("every key"));
}

TEST_F(RadadazadurTest, AnEmptyPicturePathStoresNothing) {
    bool stored = true;
    const Radadazadur::PostData post = Radadazadur::GetInstance().CreatePost(3, "", std::nullopt, &stored);
    EXPECT_FALSE(stored);
    EXPECT_EQ(post.character, 0);
    EXPECT_EQ(post.timestamp, 0);
    EXPECT_EQ(Radadazadur::GetInstance().GetPosts().size(), 2u);
}

TEST_F(RadadazadurTest, ThePlayersPicturePathIsRelativeInTheFileAndAbsoluteWhenLoaded) {
    const std::string picture = MakePicture();
    const int64_t key = Radadazadur::GetInstance().CreatePost(1, picture).timestamp;
    const std::string name = std::filesystem::path(picture).filename().string();
    // The newest entry comes first in the file. Its path is the bare name behind a slash, and
    // loading joins it to the current media folder.
    EXPECT_EQ(ReadFeed()[0]["imagePath"], "/" + name);

    m_world.Restart();
    m_world.GetClock().SetUtcStart(k_now);
    const auto posts = Radadazadur::GetInstance().GetPosts();
    ASSERT_EQ(posts.size(), 3u);
    EXPECT_EQ(posts[0].Data.timestamp, key);
    EXPECT_EQ(posts[0].Data.imagePath, (Radadazadur::GetMediaFolder() / name).string());
}

TEST_F(RadadazadurTest, APlayerPostOnAPackagedKeyMovesOnAndStaysDeletable) {
    const std::string picture = MakePicture();
    const std::string name = std::filesystem::path(picture).filename().string();
    // The saved player post has exactly the key of a packaged one. Loading keeps the packaged key
    // and moves the player's post to the next, or one key would name two posts and DeletePost
    // could not tell them apart.
    WriteFeed("[{\"isUserGenerated\":true,\"timestamp\":" + std::to_string(k_packagedNewer) + ",\"imagePath\":\"/" + name +
              "\",\"videoPath\":null,\"character\":0}]");
    ASSERT_EQ(Radadazadur::GetInstance().GetPosts().size(), 3u);
    Radadazadur::GetInstance().SavePersistentData();

    m_world.Restart();
    Radadazadur& feed = Radadazadur::GetInstance();
    const auto posts = feed.GetPosts();
    ASSERT_EQ(posts.size(), 3u);
    // Still + 1 after a save and a second load: the moved key was stored, and it no longer
    // collides.
    EXPECT_EQ(posts[0].Data.timestamp, k_packagedNewer + 1);
    EXPECT_TRUE(posts[0].Data.isUserGenerated);
    EXPECT_FALSE(feed.DeletePost(k_packagedNewer));  // the packaged post stays
    EXPECT_TRUE(feed.DeletePost(k_packagedNewer + 1));
    EXPECT_FALSE(std::filesystem::exists(picture));
    EXPECT_EQ(ReadFeed().size(), 2u);
}

TEST_F(RadadazadurTest, PathsThatLeaveTheMediaFolderReadAsMissingAndNothingOutsideIsDeleted) {
    // The file lies in the parent of the media folder, where the first three paths lead; the
    // fourth names that parent itself.
    const std::filesystem::path outside = Radadazadur::GetMediaFolder().parent_path() / "keep.png";
    std::filesystem::create_directories(outside.parent_path());
    std::ofstream(outside) << "mine";
    struct Case {
        const char* stored;
    };
    for (const Case& c : {Case{"/../keep.png"}, Case{"../keep.png"}, Case{"/sub/../../keep.png"}, Case{"/.."}}) {
        SCOPED_TRACE(c.stored);
        // Key 7 is far below the packaged keys, so this post sorts last and back() finds it.
        WriteFeed(std::string("[{\"isUserGenerated\":true,\"timestamp\":7,\"imagePath\":\"") + c.stored +
                  "\",\"videoPath\":\"" + c.stored + "\",\"character\":0}]");
        m_world.Restart();
        engine::ScopedLogCapture log;
        Radadazadur& feed = Radadazadur::GetInstance();
        EXPECT_TRUE(log.Contains("not a media file name"));
        EXPECT_EQ(feed.GetPosts().back().Data.imagePath, "");
        EXPECT_TRUE(feed.DeletePost(7));
        EXPECT_TRUE(std::filesystem::exists(outside));
    }
}

TEST_F(RadadazadurTest, APlayersPictureLoadsFromItsFileAndAGonePictureShowsNoneButStillDeletes) {
    const std::string picture = MakePicture();
    engine::Texture pixels(4, 2);
    const std::vector<uint8_t> png = pixels.EncodeToPNG();
    ASSERT_TRUE(FileStore::Write(png, picture, FileLocation::ABSOLUTE));
    Radadazadur& feed = Radadazadur::GetInstance();
    const int64_t key = feed.CreatePost(0, picture).timestamp;

    Radadazadur::Post post = std::move(feed.GetPosts().front());
    const std::shared_ptr<engine::Texture> image = post.GetImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 4);
    // Unload destroys the texture even though the test still holds a shared pointer to it, so a
    // holder must not use the image after that.
    post.Unload();
    EXPECT_TRUE(image->IsDestroyed());

    std::filesystem::remove(picture);
    EXPECT_EQ(feed.GetPosts().front().GetImage(), nullptr);
    EXPECT_TRUE(feed.DeletePost(key));
}

TEST_F(RadadazadurTest, ADamagedFeedFileIsKeptAsideAndThePackagedPostsStillShow) {
    WriteFeed("[{\"isUserGenerated\":tr");
    engine::ScopedLogCapture log;
    EXPECT_EQ(Radadazadur::GetInstance().GetPosts().size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(FeedFile().string() + ".bad"));
}

TEST_F(RadadazadurTest, LikesCountWholeMinutesPlusThreeAndAFuturePostShowsThree) {
    struct Case {
        std::chrono::seconds age;
        int likes;
    };
    // An hour gives 60 + 3 = 63 and 59 s gives 0 + 3. For -30 s, a post half a minute ahead of the
    // clock, rounding the minutes down would give -1 + 3 = 2, so this case pins the 3.
    for (const Case& c : {Case{0s, 3}, Case{59s, 3}, Case{1h, 63}, Case{-30s, 3}}) {
        const Radadazadur::Post post(1, Radadazadur::PostData{true, Radadazadur::ToPackedDate(k_now - c.age), "/x", {}, 0});
        EXPECT_EQ(post.GetLikes(), c.likes) << c.age.count() << " s old";
    }
}

TEST_F(RadadazadurTest, MediaNamesAreNeverIssuedTwiceWithinOneTick) {
    std::set<std::string> paths;
    for (int i = 0; i < Radadazadur::k_postOffsetAttempts; ++i) {
        const std::optional<std::string> path = Radadazadur::GenerateFilePath(".mp4");
        ASSERT_TRUE(path.has_value());
        EXPECT_TRUE(std::filesystem::exists(*path));
        paths.insert(*path);
        std::filesystem::remove(*path);  // a name whose file went stays issued
    }
    // The literal pins k_postOffsetAttempts at five; the test of keys within one tick counts on
    // the same number.
    EXPECT_EQ(paths.size(), 5u);
    engine::ScopedLogCapture log;
    EXPECT_FALSE(Radadazadur::GenerateFilePath(".mp4").has_value());
    EXPECT_TRUE(log.Contains("no free name"));
    // Issued names are counted per extension, so using up .mp4 leaves .wav free.
    EXPECT_TRUE(Radadazadur::GenerateFilePath(".wav").has_value());
}

TEST(RadadazadurContent, PackagedPostsAreUtcStampedApartAndHaveTheirPictures) {
    const char* data = std::getenv("MAKEOVER_DATA_DIR");
    ASSERT_NE(data, nullptr) << "MAKEOVER_DATA_DIR names the built data tree (ctest sets it)";
    std::ifstream file(std::string(data) + "/Metadata/Radadazadur.json");
    const auto posts = JsonUtils::ParseJsonFileFromBuffer<std::vector<Radadazadur::PostData>>(
        std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
    ASSERT_TRUE(posts.has_value());
    EXPECT_GE(posts->size(), 6u);
    std::set<int64_t> keys;
    for (const Radadazadur::PostData& post : *posts) {
        SCOPED_TRACE(post.imagePath);
        EXPECT_FALSE(post.isUserGenerated);
        // The shift leaves the top two bits, where 1 marks UTC.
        EXPECT_EQ(post.timestamp >> 62, 1);
        // Apart by more than the keys a displaced player post may take.
        for (int64_t key : keys) EXPECT_GE(std::abs(key - post.timestamp), Radadazadur::k_postOffsetAttempts);
        // Inserted after the comparison, so a repeated key meets its twin at distance 0 and fails.
        // With five attempts a displaced post gets at most key + 4, which a gap of five leaves
        // free.
        keys.insert(post.timestamp);
        EXPECT_TRUE(std::filesystem::exists(std::string(data) + "/" + post.imagePath + ".png"));
        EXPECT_GE(post.character, -1);
        EXPECT_LT(post.character, 8);
    }
}

} // namespace
} // namespace game::testing
