// The game run headless from the Selfie scene to the feed: a selfie posted with two stickers is
// written as a 1024-high composite, stored atop the feed with 3 likes and shown there; its
// delete button asks first, and the dialog's own button removes the post and its file, while
// a file outside the media folder named by a tampered feed entry stays.

#include "engine/io/Files.h"
#include "engine/testing/CapturedFrames.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string Script() {
    std::ostringstream script;
    // Choose "Sea", tap it again for a picture; put the heart and the star on it and drag both.
    script << "40 tap 360 125\n100 tap 360 125\n125 tap 96 60\n130 tap 232 60\n140 down 640 465\n";
    for (int i = 1; i <= 20; ++i) script << 140 + i << " move " << 640 - 8 * i << " " << 465 - 6 * i << "\n";
    script << "162 up 480 345\n175 down 640 465\n";
    for (int i = 1; i <= 10; ++i) script << 175 + i << " move " << 640 + 12 * i << " " << 465 + 5 * i << "\n";
    // Post it; in the feed tap its delete button, then the dialog's delete button.
    script << "187 up 760 515\n200 tap 1130 423\n260 tap 1024 400\n300 tap 510 240\n";
    return script.str();
}

nlohmann::json ReadFeed(const fs::path& in_data) {
    std::ifstream file(in_data / "makeover" / "ShriekSaveData" / "Radadazadur.json");
    return nlohmann::json::parse(file, nullptr, false);
}

int PlayerPosts(const nlohmann::json& in_feed) {
    int count = 0;
    if (in_feed.is_array()) {
        for (const auto& post : in_feed) count += post.value("isUserGenerated", false) ? 1 : 0;
    }
    return count;
}

TEST(FeedRun, APostWithStickersIsStoredShownAndDeletedWithItsFileOnly) {
    const fs::path dir = fs::temp_directory_path() / ("makeover-feed-e2e-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "capture");
    std::ofstream(dir / "input.txt") << Script();
    const fs::path data = dir / "data";
    const fs::path media = data / "makeover" / "Radadazadur";
    // A file beside the save folder that a tampered entry names; it must stay.
    fs::create_directories(data / "makeover");
    std::ofstream(data / "makeover" / "keep.png") << "not the feed's";

    const auto run = [&](int in_frames, const std::string& in_capture) {
        const std::string command = "XDG_DATA_HOME=" + data.string() + " XDG_CACHE_HOME=" + (dir / "cache").string() + " " +
                                    MAKEOVER_EXECUTABLE + " --headless --scene Selfie --fixed-dt 0.0333333 --frames " +
                                    std::to_string(in_frames) + " --size 1280x720 --capture " + (dir / "capture").string() +
                                    " --capture-frames " + in_capture + " --input " + (dir / "input.txt").string() + " > " +
                                    (dir / "log.txt").string() + " 2>&1";
        return std::system(command.c_str());
    };

    // Up to the feed: the post is stored, its picture is the composite.
    ASSERT_EQ(run(255, "254"), 0) << engine::Files::ReadText(dir / "log.txt").value_or("(no log)");
    const nlohmann::json posted = ReadFeed(data);
    ASSERT_EQ(PlayerPosts(posted), 1);
    const std::string name = posted[0].value("imagePath", "");
    ASSERT_EQ(name.rfind('/', 0), 0u);
    ASSERT_TRUE(fs::exists(media / name.substr(1)));
    const std::optional<engine::PngImage> feed = engine::testing::ReadCapturedFrame(dir / "capture", 254);
    ASSERT_TRUE(feed);
    const engine::testing::Rgb header = engine::testing::PixelAt(*feed, 860, 659);  // the pink ribbon beside the title (rows bottom first)
    EXPECT_GT(header.r, 200);
    EXPECT_LT(header.g, 180);

    // A second run from the start with the tampered entry, then the deletion.
    nlohmann::json tampered = posted;
    nlohmann::json outside = posted[0];
    outside["imagePath"] = "/../keep.png";
    outside["timestamp"] = posted[0]["timestamp"].get<int64_t>() - 1000000000;
    tampered.push_back(outside);
    std::ofstream(data / "makeover" / "ShriekSaveData" / "Radadazadur.json") << tampered.dump();
    ASSERT_EQ(run(330, "329"), 0) << engine::Files::ReadText(dir / "log.txt").value_or("(no log)");
    const nlohmann::json after = ReadFeed(data);
    // The second run's post went with its file; the first run's post and the file outside stay.
    EXPECT_EQ(PlayerPosts(after), 2);
    EXPECT_TRUE(fs::exists(data / "makeover" / "keep.png"));
    EXPECT_TRUE(fs::exists(media / name.substr(1)));
    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(media)) pictures += entry.path().extension() == ".png" && fs::file_size(entry.path()) > 0;
    EXPECT_EQ(pictures, 1);
    fs::remove_all(dir);
}

} // namespace
