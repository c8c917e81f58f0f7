// The game run headless on the salon from a fresh save (its first customer asks for the salon).
// A visit: the table pans to the cut section with the scissors in hand, a finger cuts and showers
// her hair, the section icons and a drag on the table change sections (the room takes each one's
// colours), a bottle is picked, the hair is reset behind the curtain, and the back key's "yes"
// saves her and returns to the lobby. A whole play: a finger cuts, washes, dries, dyes, braids
// and brushes her hair until the validate button fills, and validating leads on to her next
// requested activity with the salon done in the saved game. Checked by the screenshots, the
// analytics log and the save.

#include "framework/data/FileStore.h"

#include "engine/render/Png.h"
#include "engine/testing/CapturedFrames.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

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
225 tap 770 152
# start again: the reset dialog, yes
250 tap 84 636
275 tap 490 170
# back to the lobby: the back key, yes
360 key escape
385 tap 490 170
)";

// One run of the game per fixture: Script gives its input, its length and the frames captured.
template <class Script> class SalonRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = fs::temp_directory_path() / ("makeover-salon-e2e-" + std::string(Script::k_name) + "-" + std::to_string(::getpid()));
        fs::remove_all(s_dir);
        fs::create_directories(s_dir / "capture");
        fs::create_directories(s_dir / "save");
        std::ofstream(s_dir / "input.txt") << Script::Input();
        if constexpr (requires { Script::Seed(s_dir / "save"); }) Script::Seed(s_dir / "save");
        std::string command;
        for (const char* root : {"MAKEOVER_PERSISTENT_DIR", "MAKEOVER_CACHE_DIR", "MAKEOVER_PICTURES_DIR"}) {
            command += std::string(root) + "=" + (s_dir / "save").string() + " ";
        }
        command += std::string(MAKEOVER_EXECUTABLE) + " --headless --scene Salon --fixed-dt 0.0333333 --frames " +
                   std::to_string(Script::k_frames) + " --size 1280x720 --input " + (s_dir / "input.txt").string() + " --capture " +
                   (s_dir / "capture").string() + " --capture-frames " + Script::k_captures + " > " + (s_dir / "log.txt").string() + " 2>&1";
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

struct VisitScript {
    static constexpr const char* k_name = "visit";
    static constexpr int k_frames = 480;
    static constexpr const char* k_captures = "125,180,240,300,470";
    static std::string Input() { return k_input; }
};
class SalonSceneRun : public SalonRun<VisitScript> {};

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
    EXPECT_GT(Marked(*colour, 730, 100, 810, 180, IsSelectedGlow), 300);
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

// A whole play, built from horizontal passes of the finger across her hair.
struct PlayScript {
    static constexpr const char* k_name = "play";
    static constexpr int k_frames = 1150;
    static constexpr const char* k_captures = "105,160,590,990,1010,1140";
    static constexpr int k_validateFrame = 1000;

    // One pass per height, left to right then back, over her hair (x 470 to 790); returns the
    // frame after the last pass.
    static int Passes(std::string& io_input, int in_frame, std::initializer_list<int> in_heights) {
        int frame = in_frame;
        bool leftToRight = true;
        for (const int y : in_heights) {
            auto line = [&](const char* in_action, int in_x) {
                io_input += std::to_string(frame) + " " + in_action + " " + std::to_string(in_x) + " " + std::to_string(y) + "\n";
            };
            const int from = leftToRight ? 470 : 790;
            const int step = leftToRight ? 40 : -40;
            line("down", from);
            frame += 2;
            for (int i = 1; i <= 8; ++i, ++frame) line("move", from + i * step);
            line("up", from + 8 * step);
            frame += 3;
            leftToRight = !leftToRight;
        }
        return frame;
    }
    static std::string Tap(int in_frame, int in_x, int in_y) {
        return std::to_string(in_frame) + " tap " + std::to_string(in_x) + " " + std::to_string(in_y) + "\n";
    }
    // Section icons along the top (y 662): wash 865, colour 775, design 685, cut 595. Tool
    // buttons along the bottom (y 110).
    static std::string Input() {
        std::string input;
        int f = Passes(input, 110, {330, 290, 250});  // the flat scissors through her side hair
        input += Tap(f + 5, 865, 662);                // the wash: shower, shampoo, dryer
        f = Passes(input, f + 40, {460, 400, 340, 280, 220, 460, 400, 340});
        input += Tap(f + 5, 565, 110);
        f = Passes(input, f + 15, {440, 360, 280, 440, 360});
        input += Tap(f + 5, 865, 110);
        f = Passes(input, f + 15, {440, 360, 280, 440, 360});
        input += Tap(f + 5, 775, 662);                // the colour: the small brush, then the large one
        f = Passes(input, f + 40, {460, 420, 380, 340, 300, 260});
        input += Tap(f + 5, 481, 110);
        f = Passes(input, f + 15, {460, 400, 340, 280, 460, 400});
        input += Tap(f + 5, 685, 662);                // the design: mousse, then the braid
        f = Passes(input, f + 40, {460, 380, 300, 460, 380});
        input += Tap(f + 5, 565, 110);
        f = Passes(input, f + 15, {460, 380, 300, 460, 380});
        input += Tap(f + 5, 595, 662) + Tap(f + 40, 265, 110);  // the cut section's brush
        f = Passes(input, f + 55, {460, 400, 340, 280, 460, 400});
        input += Tap(k_validateFrame, 1080, 630);     // the filled validate button
        return input;
    }
};
class SalonPlayRun : public SalonRun<PlayScript> {};

bool IsDyedRed(Rgb in_c) { return in_c.r > 150 && in_c.g < 90 && in_c.b < 110; }
bool IsFillPink(Rgb in_c) { return in_c.r > 220 && in_c.g < 170 && in_c.b > 120 && in_c.b < 210; }

TEST_F(SalonPlayRun, TheToolsChangeHerHairAndValidatingLeadsOnWithTheSalonDone) {
    ASSERT_EQ(s_exitCode, 0) << "see " << (s_dir / "log.txt");
    const auto before = Frame(105);
    const auto cut = Frame(160);
    const auto dyed = Frame(590);
    const auto full = Frame(990);
    const auto curtain = Frame(1010);
    ASSERT_TRUE(before && cut && dyed && full && curtain) << "frames missing in " << (s_dir / "capture");
    // Her hair round her face (x 470 to 810, y 200 to 500; the sides, x 470 to 560 and 720 to
    // 810, where her eyes do not blink): the scissors cut and swung it, the small brush dyed it
    // red (the first bottle is red).
    const auto Changed = [](const engine::PngImage& in_a, const engine::PngImage& in_b) {
        int count = 0;
        for (int y = 200; y < 500; ++y) {
            for (const int x0 : {470, 720}) {
                for (int x = x0; x < x0 + 90; ++x) {
                    const Rgb a = At(in_a, x, y);
                    const Rgb b = At(in_b, x, y);
                    count += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 90 ? 1 : 0;
                }
            }
        }
        return count;
    };
    EXPECT_GT(Changed(*before, *cut), 1500);
    const auto Hair = [](const engine::PngImage& in_image, bool (*in_test)(Rgb)) { return Marked(in_image, 470, 200, 810, 500, in_test); };
    const int redBefore = Hair(*before, IsDyedRed);
    EXPECT_GT(Hair(*dyed, IsDyedRed), redBefore + 3000) << redBefore;
    // The validate button's bar (top right, x 950 to 1140) is full before it is tapped.
    EXPECT_GT(Marked(*full, 960, 640, 1120, 660, IsFillPink), 1500);
    EXPECT_GT(Marked(*curtain, 0, 0, 1280, 720, IsCurtainPink), 1280 * 720 / 8) << "the curtain closes on the way out";

    const std::string log = Text(s_dir / "log.txt");
    EXPECT_NE(log.find("changing scene from 'Salon' to 'Makeup'"), std::string::npos) << log;
    EXPECT_EQ(log.find("no music service"), std::string::npos) << "the salon's music plays through the shell";

    // Her hair, its picture and the salon done were saved on the way.
    const std::optional<nlohmann::json> customer = SavedFile("seamora_customer.json");
    ASSERT_TRUE(customer && customer->is_object());
    std::string keys;
    for (const auto& [key, value] : customer->items()) keys += key + (value.is_null() ? "(null) " : " ");
    EXPECT_TRUE(customer->contains("HairData") && (*customer)["HairData"].is_object()) << keys;
    const std::optional<nlohmann::json> game = SavedFile("Game.json");
    ASSERT_TRUE(game && game->is_object());
    const nlohmann::json salon = (*game)["Customers"][(*game)["ActiveCustomer"].get<std::string>()]["Activities"]["SALON"];
    EXPECT_EQ(salon["State"], "COMPLETED") << salon.dump();
    // Her saved hair picture holds the dye.
    std::ifstream picture(s_dir / "save" / "ShriekSaveData" / "seamora_customer_hair.png", std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(picture), std::istreambuf_iterator<char>()};
    const std::optional<engine::PngImage> hair = engine::DecodePng(bytes, 3);
    ASSERT_TRUE(hair) << "the hair picture cannot be read";
    int red = 0;
    for (int y = 0; y < hair->m_height; ++y) {
        for (int x = 0; x < hair->m_width; ++x) red += IsDyedRed(At(*hair, x, y)) ? 1 : 0;
    }
    EXPECT_GT(red, 1000);
}

// A visit of a player who won the event's three colour bottles: they stand among the salon's
// bottles, and the candy-cane one dyes her hair in red and white streaks.
struct FestiveScript {
    static constexpr const char* k_name = "festive";
    static constexpr int k_frames = 300;
    static constexpr const char* k_captures = "220,295";
    static void Seed(const fs::path& in_save) {
        fs::create_directories(in_save / "ShriekSaveData");
        std::ofstream(in_save / "ShriekSaveData" / "Locks.json") << R"([{"Name": "pattern_xmas_01", "Locked": false},
            {"Name": "pattern_xmas_02", "Locked": false}, {"Name": "pattern_xmas_03", "Locked": false}])";
    }
    // To the colour section by its icon, the candy-cane bottle (second row, third), then the
    // large brush across her hair.
    static std::string Input() {
        std::string input = PlayScript::Tap(110, 775, 662) + PlayScript::Tap(222, 705, 60) + PlayScript::Tap(228, 420, 110);
        PlayScript::Passes(input, 235, {460, 420, 380, 340, 300, 260});
        return input;
    }
};
class SalonFestiveRun : public SalonRun<FestiveScript> {};

bool IsPineGreen(Rgb in_c) { return in_c.g > in_c.r + 40 && in_c.g > in_c.b + 30; }
bool IsCandyWhite(Rgb in_c) { return in_c.r > 230 && in_c.g > 215 && in_c.b > 215; }
bool IsDarkHair(Rgb in_c) { return in_c.r < 90 && in_c.g < 90 && in_c.b < 90; }

TEST_F(SalonFestiveRun, TheEventsBottlesStandAmongTheSalonsAndDyeHerHairInStreaks) {
    ASSERT_EQ(s_exitCode, 0) << "see " << (s_dir / "log.txt");
    const auto bottles = Frame(220);
    const auto dyed = Frame(295);
    ASSERT_TRUE(bottles && dyed) << "frames missing in " << (s_dir / "capture");
    // The second row of bottles (y 20 to 100) holds the pine-and-gold one beside the candy cane.
    EXPECT_GT(Marked(*bottles, 745, 20, 800, 100, IsPineGreen), 150);
    // Her black hair (x 470 to 810, y 200 to 500) took both colours.
    const auto Dyed = [&](bool (*in_test)(Rgb)) {
        int count = 0;
        for (int y = 200; y < 500; ++y) {
            for (int x = 470; x < 810; ++x) count += IsDarkHair(At(*bottles, x, y)) && in_test(At(*dyed, x, y)) ? 1 : 0;
        }
        return count;
    };
    EXPECT_GT(Dyed(IsDyedRed), 1000);
    EXPECT_GT(Dyed(IsCandyWhite), 1000);
    const std::string log = Text(s_dir / "log.txt");
    EXPECT_EQ(log.find("ColorPicker::SetGradient"), std::string::npos) << "every bottle has its gradient";
}

} // namespace
