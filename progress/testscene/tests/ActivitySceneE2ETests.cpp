// The game run headless on the activity test scene: four taps on the star fill the validate
// button through flying sparkles, the activity is validated and saved, the validate tutorial's
// bubble and pointer come in, and a fifth tap sends sparkles while they show. Checked by the
// screenshots and by the saved game.

#include "framework/data/FileStore.h"

#include "engine/testing/CapturedFrames.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using engine::testing::Rgb;

class ActivitySceneRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = fs::temp_directory_path() / ("makeover-activity-e2e-" + std::to_string(::getpid()));
        fs::remove_all(s_dir);
        fs::create_directories(s_dir / "capture");
        fs::create_directories(s_dir / "save");
        // The star is at (380, 400) on a 1280 x 720 screen; the last tap comes once the bubble is in.
        std::ofstream(s_dir / "input.txt") << "20 tap 380 400\n35 tap 380 400\n50 tap 380 400\n65 tap 380 400\n280 tap 380 400\n";
        std::string command;
        for (const char* root : {"MAKEOVER_PERSISTENT_DIR", "MAKEOVER_CACHE_DIR", "MAKEOVER_PICTURES_DIR"}) {
            command += std::string(root) + "=" + (s_dir / "save").string() + " ";
        }
        command += std::string(MAKEOVER_EXECUTABLE) + " --headless --scene ActivityTest --fixed-dt 0.0333333 --frames 300" +
                   " --size 1280x720 --input " + (s_dir / "input.txt").string() + " --capture " + (s_dir / "capture").string() +
                   " --capture-frames 10,24,150,290 > " + (s_dir / "log.txt").string() + " 2>&1";
        s_exitCode = std::system(command.c_str());
    }
    static void TearDownTestSuite() { fs::remove_all(s_dir); }

    static std::optional<engine::PngImage> Frame(int in_frame) { return engine::testing::ReadCapturedFrame(s_dir / "capture", in_frame); }
    // The pixel at (x, y) from the bottom left.
    static Rgb At(const engine::PngImage& in_image, int in_x, int in_y) { return engine::testing::PixelAt(in_image, in_x, in_y); }
    // Pixels in the box that differ clearly from the background.
    static int Marked(const engine::PngImage& in_image, int in_x0, int in_y0, int in_x1, int in_y1, bool (*in_test)(Rgb)) {
        int count = 0;
        for (int y = in_y0; y < in_y1; ++y) {
            for (int x = in_x0; x < in_x1; ++x) count += in_test(At(in_image, x, y)) ? 1 : 0;
        }
        return count;
    }
    static std::optional<nlohmann::json> SavedGame() {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(s_dir / "save")) {
            if (entry.path().filename() != "Game.json") continue;
            std::ifstream file(entry.path(), std::ios::binary);
            const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
            const std::optional<std::string> text = game::FileStore::Decipher(bytes);
            if (text) return nlohmann::json::parse(*text, nullptr, false);
        }
        return std::nullopt;
    }

    static inline fs::path s_dir;
    static inline int s_exitCode = -1;
};

bool IsFillPink(Rgb in_c) { return in_c.r > 230 && in_c.g < 170 && in_c.b > 120 && in_c.b < 210; }
bool IsSparkleLight(Rgb in_c) { return in_c.r > 245 && in_c.g > 230 && in_c.b > 120 && in_c.b < 230; }
bool IsBubbleCream(Rgb in_c) { return in_c.r > 250 && in_c.g > 240 && in_c.b > 200 && in_c.b < 235; }
bool IsHandSkin(Rgb in_c) { return in_c.r > 250 && in_c.g > 210 && in_c.g < 235 && in_c.b > 185 && in_c.b < 215; }

TEST_F(ActivitySceneRun, TapsFillTheButtonValidateAndSaveWhileTheTutorialShows) {
    ASSERT_EQ(s_exitCode, 0) << "see " << (s_dir / "log.txt");
    const auto before = Frame(10);
    const auto flying = Frame(24);
    const auto filled = Frame(150);
    const auto tutorial = Frame(290);
    ASSERT_TRUE(before && flying && filled && tutorial);
    // The validate button's bar (bottom right): empty, then filled.
    const int fillBefore = Marked(*before, 840, 95, 1100, 155, IsFillPink);
    const int fillAfter = Marked(*filled, 840, 95, 1100, 155, IsFillPink);
    EXPECT_GT(fillAfter, fillBefore + 2000) << fillBefore << " -> " << fillAfter;
    // Sparkles rising from the star just after the first tap, and again after the last.
    const int sparklesBefore = Marked(*before, 250, 120, 1000, 560, IsSparkleLight);
    EXPECT_GT(Marked(*flying, 250, 120, 1000, 560, IsSparkleLight), sparklesBefore + 20);
    EXPECT_GT(Marked(*tutorial, 250, 250, 640, 560, IsSparkleLight), sparklesBefore + 20);
    // The bubble hangs from the centre of the screen, and the hand points at the button (this
    // scene stands in for the salon, whose validate tutorial points up at its button).
    EXPECT_GT(Marked(*tutorial, 660, 220, 1040, 350, IsBubbleCream), 10000);
    EXPECT_EQ(Marked(*before, 660, 220, 1040, 350, IsBubbleCream), 0);
    EXPECT_GT(Marked(*tutorial, 1100, 40, 1280, 220, IsHandSkin), 500);
    EXPECT_EQ(Marked(*before, 1100, 40, 1280, 220, IsHandSkin), 0);

    // The validation is in the saved game: the first customer's salon visit is done.
    const std::optional<nlohmann::json> game = SavedGame();
    ASSERT_TRUE(game && game->is_object()) << "no readable Game.json under " << (s_dir / "save");
    bool salonDone = false;
    for (const auto& [name, customer] : (*game)["Customers"].items()) {
        salonDone = salonDone || customer["Activities"]["SALON"]["State"] == "COMPLETED";
    }
    EXPECT_TRUE(salonDone) << game->dump();
}

} // namespace
