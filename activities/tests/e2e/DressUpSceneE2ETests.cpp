// The game run headless on the dress-up scene with a fresh save: a top from the tops menu, the
// trousers from the bottoms menu, the trousers tapped again to take them off, shoes from the shoe
// menu, then home. Checked by the saved customer, the saved game (the visit validated) and the
// screenshots.

#include "framework/data/FileStore.h"

#include "engine/testing/CapturedFrames.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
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

// Screen points (from the bottom left) of the tabs and of the first and third cells of a menu.
constexpr const char* k_script = R"(20 tap 945 654
30 tap 818 557
45 tap 781 654
55 tap 1042 557
70 tap 1042 557
85 tap 1027 654
95 tap 818 557
110 tap 70 650
)";

class DressUpSceneRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = fs::temp_directory_path() / ("makeover-dressup-e2e-" + std::to_string(::getpid()));
        fs::remove_all(s_dir);
        fs::create_directories(s_dir / "capture");
        fs::create_directories(s_dir / "save");
        std::ofstream(s_dir / "input.txt") << k_script;
        std::string command;
        for (const char* root : {"MAKEOVER_PERSISTENT_DIR", "MAKEOVER_CACHE_DIR", "MAKEOVER_PICTURES_DIR"}) {
            command += std::string(root) + "=" + (s_dir / "save").string() + " ";
        }
        command += std::string(MAKEOVER_EXECUTABLE) + " --headless --scene Dressup --fixed-dt 0.05 --frames 150" +
                   " --size 1280x720 --input " + (s_dir / "input.txt").string() + " --capture " + (s_dir / "capture").string() +
                   " --capture-frames 25,40,65,80,149 > " + (s_dir / "log.txt").string() + " 2>&1";
        s_exitCode = std::system(command.c_str());
    }
    static void TearDownTestSuite() { fs::remove_all(s_dir); }

    static std::optional<engine::PngImage> Frame(int in_frame) { return engine::testing::ReadCapturedFrame(s_dir / "capture", in_frame); }
    // Pixels of the box (from the bottom left) that pass the test.
    static int Marked(const engine::PngImage& in_image, int in_x0, int in_y0, int in_x1, int in_y1, bool (*in_test)(Rgb)) {
        int count = 0;
        for (int y = in_y0; y < in_y1; ++y) {
            for (int x = in_x0; x < in_x1; ++x) count += in_test(engine::testing::PixelAt(in_image, x, y)) ? 1 : 0;
        }
        return count;
    }
    static std::optional<std::string> ReadSaved(const std::string& in_name) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(s_dir / "save")) {
            if (entry.path().filename() != in_name) continue;
            std::ifstream file(entry.path(), std::ios::binary);
            return std::string{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        }
        return std::nullopt;
    }

    static inline fs::path s_dir;
    static inline int s_exitCode = -1;
};

bool IsCoralTop(Rgb in_c) { return in_c.r > 235 && in_c.g > 115 && in_c.g < 160 && in_c.b > 100 && in_c.b < 145; }
bool IsPlum(Rgb in_c) { return in_c.r > 120 && in_c.r < 175 && in_c.g > 75 && in_c.g < 125 && in_c.b > 175; }

TEST_F(DressUpSceneRun, GarmentsFromTwoMenusOneTakenOffAndTheCustomerSaved) {
    ASSERT_EQ(s_exitCode, 0) << "see " << (s_dir / "log.txt");
    const auto before = Frame(25);
    const auto topOn = Frame(40);
    const auto trousersOn = Frame(65);
    const auto trousersOff = Frame(80);
    ASSERT_TRUE(before && topOn && trousersOn && trousersOff);
    // Her chest takes the coral top; her legs the plum trousers, bare again once they come off.
    EXPECT_LT(Marked(*before, 400, 260, 540, 340, IsCoralTop), 500);
    EXPECT_GT(Marked(*topOn, 400, 260, 540, 340, IsCoralTop), 2000);
    EXPECT_GT(Marked(*trousersOn, 410, 80, 530, 160, IsPlum), 1500);
    EXPECT_LT(Marked(*trousersOff, 410, 80, 530, 160, IsPlum), 100);

    // The customer's record: the top, the shorts that keep her dressed, the new shoes; no trousers.
    const std::optional<std::string> customer = ReadSaved("seamora_customer.json");
    ASSERT_TRUE(customer.has_value());
    const nlohmann::json record = nlohmann::json::parse(*customer, nullptr, false);
    ASSERT_TRUE(record.is_object()) << *customer;
    std::vector<std::string> clothing = record["BodyData"]["Clothing"].get<std::vector<std::string>>();
    std::sort(clothing.begin(), clothing.end());
    EXPECT_EQ(clothing, (std::vector<std::string>{"shoes_morvella", "shorts_denim", "top_polka_coral"})) << *customer;

    // "finish" saved the game and left for the lobby.
    const std::optional<std::string> game = ReadSaved("Game.json");
    ASSERT_TRUE(game.has_value());
    const std::optional<std::string> text = game::FileStore::Decipher(std::span(reinterpret_cast<const uint8_t*>(game->data()), game->size()));
    ASSERT_TRUE(text.has_value());
    // Three garments put on complete the dress-up visit.
    const nlohmann::json saved = nlohmann::json::parse(*text, nullptr, false);
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved["Customers"]["SEAMORA"]["Activities"]["DRESSUP"]["State"], "COMPLETED") << *text;
    std::ifstream log(s_dir / "log.txt");
    const std::string lines{std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
    EXPECT_NE(lines.find("scene 'MainMenu' loaded"), std::string::npos) << lines.substr(lines.size() > 3000 ? lines.size() - 3000 : 0);
}

} // namespace
