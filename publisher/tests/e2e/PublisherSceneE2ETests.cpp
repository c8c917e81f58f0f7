// The game run headless on "PublisherTest" with scripted taps: a scene change behind the break
// card, a rewarded video, the rate-us screen (don't ask again, rate), the more-apps page, the
// privacy text and a gallery copy. Checked by the analytics log, the stored preferences, the
// gallery folder and the screenshots of both cards and the privacy screen.

#include "engine/testing/CapturedFrames.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using engine::testing::Rgb;

class PublisherSceneRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // ctest runs each test in a process of its own, side by side: one folder each.
        s_dir = fs::temp_directory_path() / ("makeover-publisher-e2e-" + std::to_string(::getpid()));
        fs::remove_all(s_dir);
        fs::create_directories(s_dir / "capture");
        // Bottom-left origin, a 1280x720 screen: the buttons' rows at y 470 and 210.
        std::ofstream(s_dir / "input.txt") << "40 tap 340 470\n"    // a scene change: the curtain, then a break ad
                                              "100 tap 640 360\n"   // a tap after a second closes the card
                                              "160 tap 640 470\n"   // a rewarded video for the locked item
                                              "280 tap 940 470\n"   // rate-us
                                              "305 tap 450 114\n"   // don't ask again
                                              "315 tap 470 275\n"   // rate
                                              "345 tap 340 210\n"   // more apps
                                              "380 tap 640 205\n"   // close
                                              "405 tap 640 210\n"   // privacy
                                              "440 tap 640 245\n"   // OK
                                              "470 tap 940 210\n";  // a gallery copy
        const std::string env = "MAKEOVER_CACHE_DIR=" + (s_dir / "cache").string() + " MAKEOVER_PERSISTENT_DIR=" +
                                (s_dir / "persistent").string() + " MAKEOVER_PICTURES_DIR=" + (s_dir / "pictures").string() + " ";
        const std::string command = env + std::string(MAKEOVER_EXECUTABLE) + " --headless --scene PublisherTest --fixed-dt 0.0333333" +
                                    " --frames 520 --size 1280x720 --input " + (s_dir / "input.txt").string() + " --capture " +
                                    (s_dir / "capture").string() + " --capture-frames 30,70,200,425" + " > " +
                                    (s_dir / "log.txt").string() + " 2>&1";
        s_exitCode = std::system(command.c_str());
    }
    static void TearDownTestSuite() { fs::remove_all(s_dir); }

    static std::optional<engine::PngImage> Frame(int in_frame) { return engine::testing::ReadCapturedFrame(s_dir / "capture", in_frame); }
    // The pixel at (x, y) from the bottom left.
    static Rgb At(const engine::PngImage& in_image, int in_x, int in_y) { return engine::testing::PixelAt(in_image, in_x, in_y); }
    static std::vector<nlohmann::json> Events() {
        std::vector<nlohmann::json> events;
        std::ifstream in(s_dir / "cache" / "analytics" / "events.jsonl");
        for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line, nullptr, false));
        return events;
    }

    static inline fs::path s_dir;
    static inline int s_exitCode = -1;
};

TEST_F(PublisherSceneRun, TheAnalyticsLogHoldsTheEarlyEventAndBothAds) {
    ASSERT_EQ(s_exitCode, 0);
    const std::vector<nlohmann::json> events = Events();
    ASSERT_GE(events.size(), 3u);
    // Logged at the scene's load, before the SDK was ready: held, then sent first.
    EXPECT_EQ(events[0]["name"], "PublisherTest_scene_duration");
    EXPECT_EQ(events[0]["seq"], 1);
    std::vector<std::string> names;
    for (const nlohmann::json& event : events) names.push_back(event.value("name", ""));
    EXPECT_EQ(std::count(names.begin(), names.end(), "Interstital_Impression"), 1);
    const auto rewarded = std::find(names.begin(), names.end(), "PublisherTest_rv_item_completed");
    ASSERT_NE(rewarded, names.end());
    EXPECT_EQ(events[static_cast<std::size_t>(rewarded - names.begin())]["params"]["Item"], "PublisherTest");
    // The scene change behind the break ad happened once the card closed.
    std::ifstream log(s_dir / "log.txt");
    int loads = 0;
    for (std::string line; std::getline(log, line);) loads += line.find("scene 'PublisherTest' loaded") != std::string::npos ? 1 : 0;
    EXPECT_EQ(loads, 2);
}

TEST_F(PublisherSceneRun, TheRateChoicesAreStoredAndThePictureIsInTheGallery) {
    ASSERT_EQ(s_exitCode, 0);
    std::ifstream in(s_dir / "persistent" / "prefs.json");
    const nlohmann::json preferences = nlohmann::json::parse(in, nullptr, false);
    EXPECT_EQ(preferences["RateShown"]["int"], 1);
    EXPECT_EQ(preferences["RateNeverShow"]["int"], 1);
    EXPECT_GT(fs::file_size(s_dir / "pictures" / "AdCards.png"), 0u);
}

TEST_F(PublisherSceneRun, CapturesShowTheBreakCardTheRewardedCardAndThePrivacyScreen) {
    ASSERT_EQ(s_exitCode, 0);
    struct Shot { int m_frame; int m_x; int m_y; bool (*m_fits)(const Rgb&); const char* m_what; };
    const Shot k_shots[] = {
        {70, 40, 680, [](const Rgb& c) { return c.b > 240 && c.r < 200; }, "the break card's sky"},
        {200, 100, 360, [](const Rgb& c) { return c.r > 215 && c.b > 240 && c.g < 235; }, "the rewarded card's glow"},
        {200, 650, 530, [](const Rgb& c) { return c.r > 240 && c.b < 170; }, "the rewarded card's filling ring"},
        {425, 640, 450, [](const Rgb& c) { return c.r > 240 && c.g > 235 && c.b > 235; }, "the privacy screen's panel"},
        {425, 60, 360, [](const Rgb& c) { return c.r < 200 && c.g < 170; }, "the dimmed screen behind it"},
    };
    for (const Shot& shot : k_shots) {
        std::optional<engine::PngImage> image = Frame(shot.m_frame);
        ASSERT_TRUE(image.has_value()) << shot.m_frame;
        const Rgb c = At(*image, shot.m_x, shot.m_y);
        EXPECT_TRUE(shot.m_fits(c)) << shot.m_what << ": " << c.r << "," << c.g << "," << c.b;
    }
}

} // namespace
