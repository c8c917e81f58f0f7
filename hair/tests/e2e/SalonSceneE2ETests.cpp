// The game run headless on the salon from a fresh save (its first customer asks for the salon):
// the table pans to the cut section with the scissors in hand, a finger cuts and showers her
// hair, the section icons and a drag on the table change sections (the room takes each one's
// colours), a bottle is picked, the hair is reset behind the curtain, and the back key's "yes"
// saves her and returns to the lobby. Checked by the screenshots, the analytics log and the save.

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

// Pointer lines: x and y in pixels from the bottom left of the 1280 x 720 screen.
constexpr const char* k_input = R"(# the cut section's scissors across her hair
110 down 560 420
112 move 600 400
114 move 640 380
116 move 680 360
118 up 680 360
# to the wash by its icon, then the shower over her hair
130 tap 865 662
160 down 560 450
164 move 640 430
168 move 720 450
170 up 720 450
# one section back by dragging the table: the colour bottles
190 down 300 110
192 move 400 110
194 move 550 110
196 move 700 110
198 up 700 110
# the purple bottle
225 tap 812 152
# start again: the reset dialog, yes
250 tap 84 636
275 tap 490 170
# back to the lobby: the back key, yes
360 key escape
385 tap 490 170
)";

class SalonSceneRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = fs::temp_directory_path() / ("makeover-salon-e2e-" + std::to_string(::getpid()));
        fs::remove_all(s_dir);
        fs::create_directories(s_dir / "capture");
        fs::create_directories(s_dir / "save");
        std::ofstream(s_dir / "input.txt") << k_input;
        std::string command;
        for (const char* root : {"MAKEOVER_PERSISTENT_DIR", "MAKEOVER_CACHE_DIR", "MAKEOVER_PICTURES_DIR"}) {
            command += std::string(root) + "=" + (s_dir / "save").string() + " ";
        }
        command += std::string(MAKEOVER_EXECUTABLE) + " --headless --scene Salon --fixed-dt 0.0333333 --frames 480" +
                   " --size 1280x720 --input " + (s_dir / "input.txt").string() + " --capture " + (s_dir / "capture").string() +
                   " --capture-frames 125,180,240,300,470 > " + (s_dir / "log.txt").string() + " 2>&1";
        s_exitCode = std::system(command.c_str());
    }
    static void TearDownTestSuite() { fs::remove_all(s_dir); }

    static std::optional<engine::PngImage> Frame(int in_frame) { return engine::testing::ReadCapturedFrame(s_dir / "capture", in_frame); }
    // The pixel at (x, y) from the bottom left.
    static Rgb At(const engine::PngImage& in_image, int in_x, int in_y) { return engine::testing::PixelAt(in_image, in_x, in_y); }
    static int Marked(const engine::PngImage& in_image, int in_x0, int in_y0, int in_x1, int in_y1, bool (*in_test)(Rgb)) {
        int count = 0;
        for (int y = in_y0; y < in_y1; ++y) {
            for (int x = in_x0; x < in_x1; ++x) count += in_test(At(in_image, x, y)) ? 1 : 0;
        }
        return count;
    }
    static std::optional<nlohmann::json> SavedFile(const std::string& in_name) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(s_dir / "save")) {
            if (entry.path().filename() != in_name) continue;
            std::ifstream file(entry.path(), std::ios::binary);
            const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
            const std::optional<std::string> text = game::FileStore::Decipher(bytes);
            if (text) return nlohmann::json::parse(*text, nullptr, false);
            return nlohmann::json::parse(std::string(bytes.begin(), bytes.end()), nullptr, false);
        }
        return std::nullopt;
    }
    static std::string Text(const fs::path& in_file) {
        std::ifstream file(in_file);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    static inline fs::path s_dir;
    static inline int s_exitCode = -1;
};

bool IsSelectedGlow(Rgb in_c) { return in_c.r > 245 && in_c.g > 235 && in_c.b > 150 && in_c.b < 225; }
bool IsCurtainPink(Rgb in_c) { return in_c.r > 200 && in_c.g < 150 && in_c.b > 90 && in_c.b < 190; }
bool IsBottleRed(Rgb in_c) { return in_c.r > 170 && in_c.g < 110 && in_c.b < 120; }
bool IsBlueWall(Rgb in_c) { return in_c.b > 200 && in_c.r < 170 && in_c.g > 150; }
bool IsPurpleWall(Rgb in_c) { return in_c.b > 180 && in_c.r > 120 && in_c.g < 170 && in_c.r < 230; }

TEST_F(SalonSceneRun, ASalonVisitChangesSectionsResetsAndSavesHerOnTheWayBackToTheLobby) {
    ASSERT_EQ(s_exitCode, 0) << "see " << (s_dir / "log.txt");
    const auto cut = Frame(125);
    const auto wash = Frame(180);
    const auto colour = Frame(240);
    const auto curtain = Frame(300);
    const auto lobby = Frame(470);
    ASSERT_TRUE(cut && wash && colour && curtain && lobby) << "frames missing in " << (s_dir / "capture");

    // The cut: the flat scissors (second of six on the tray) glow; the wall is the cut's purple.
    EXPECT_GT(Marked(*cut, 360, 40, 470, 150, IsSelectedGlow), 1500);
    EXPECT_EQ(Marked(*cut, 210, 40, 320, 150, IsSelectedGlow), 0);
    EXPECT_TRUE(IsPurpleWall(At(*cut, 100, 520))) << At(*cut, 100, 520).r << "," << At(*cut, 100, 520).g << "," << At(*cut, 100, 520).b;
    // The wash: the shower (first of four) glows in front of a blue wall.
    EXPECT_GT(Marked(*wash, 360, 40, 470, 150, IsSelectedGlow), 1500);
    EXPECT_TRUE(IsBlueWall(At(*wash, 100, 520))) << At(*wash, 100, 520).r << "," << At(*wash, 100, 520).g << "," << At(*wash, 100, 520).b;
    // The colour section's bottles, the red one among them, and the purple one picked.
    EXPECT_GT(Marked(*colour, 610, 20, 1010, 180, IsBottleRed), 50);
    EXPECT_GT(Marked(*colour, 800, 100, 880, 180, IsSelectedGlow), 300);
    // The reset happens behind the closed curtain; the lobby follows the back key's "yes".
    EXPECT_GT(Marked(*curtain, 0, 0, 1280, 720, IsCurtainPink), 1280 * 720 / 2);
    EXPECT_EQ(Marked(*lobby, 360, 40, 470, 150, IsSelectedGlow), 0);

    const std::string log = Text(s_dir / "log.txt");
    EXPECT_NE(log.find("scene 'MainMenu' loaded"), std::string::npos) << log;
    const std::string events = Text(s_dir / "save" / "analytics" / "events.jsonl");
    for (const char* opened : {R"("Automatically":"Salon_CUT")", R"("Manually":"Salon_WASH")", R"("Manually":"Salon_COLOR")"}) {
        EXPECT_NE(events.find(opened), std::string::npos) << opened;
    }

    // She was written on leaving, and the game still has her visit to the salon open.
    const std::optional<nlohmann::json> customer = SavedFile("seamora_customer.json");
    ASSERT_TRUE(customer && customer->is_object()) << "no readable customer file under " << (s_dir / "save");
    EXPECT_EQ((*customer)["Char"], "SEAMORA");
    const std::optional<nlohmann::json> game = SavedFile("Game.json");
    ASSERT_TRUE(game && game->is_object());
    EXPECT_NE(game->dump().find("SALON"), std::string::npos);
}

} // namespace
