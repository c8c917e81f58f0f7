// The game run headless, fresh, by script from its boot scene into her first activity: a touch
// skips the splash movie, the age gate takes 8, Go leads to the character select, the centre
// customer is chosen and arrives at the door, the hub shows her request, and a tap on its bubble
// opens the hair salon. The back key's "yes" leads back to the lobby; that fourth counted scene
// change closes the curtain and shows the break card over it, tapped away by its close button; the
// hub's salon button opens the salon again. Checked by the save game, the analytics log and a screenshot of each screen.

#include "engine/io/Files.h"
#include "engine/render/Texture.h"
#include "framework/data/FileStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Frames at 20 a second: the movie's 16 s run out about frame 330 and the lobby loads then.
constexpr const char* k_script = R"(20 tap 640 360
450 down 1000 350
452 move 900 350
454 move 700 350
456 move 500 350
458 move 300 350
460 move 200 350
464 up 200 350
475 down 1000 350
477 move 900 350
479 move 700 350
481 move 500 350
483 move 300 350
485 move 200 350
489 up 200 350
520 tap 640 170
540 tap 640 190
680 tap 640 300
880 tap 900 430
1150 key escape
1170 tap 490 250
1222 tap 1190 630
1330 tap 310 65
)";

engine::Color32 PixelAt(const fs::path& in_file, int in_x, int in_y) {
    const std::optional<std::vector<uint8_t>> bytes = engine::Files::ReadBytes(in_file);
    engine::Texture image(1, 1, engine::TextureFormat::RGB24);
    if (!bytes || !image.LoadImage(*bytes)) return {};
    return image.GetPixel32(in_x, in_y);
}

TEST(LobbyRoad, FromTheSplashThroughTheHubIntoTheSalonAndBackPastTheBreakCard) {
    const fs::path dir = fs::temp_directory_path() / ("makeover-lobby-e2e-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "capture");
    std::ofstream(dir / "input.txt") << k_script;
    const std::string command = "XDG_DATA_HOME=" + (dir / "data").string() + " XDG_CACHE_HOME=" + (dir / "cache").string() +
                                " " + MAKEOVER_EXECUTABLE + " --headless --scene Boot --fixed-dt 0.05 --frames 1450" +
                                " --size 1280x720 --input " + (dir / "input.txt").string() + " --capture " +
                                (dir / "capture").string() + " --capture-frames 60,500,660,859,1099,1160,1190,1215,1224,1300,1449 > " + (dir / "log.txt").string() +
                                " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);

    // Each screen, by a pixel that only it shows: the sign's pink plaque, the age gate's white
    // panel with the chosen number, the character select's name plate, the hub's salon button, the
    // salon's violet wall where the hub shows a yellow poster, the back dialog's white panel, the
    // curtain closed before the break card, the card's sky, the curtain still closed the moment the
    // card goes (the salon is not seen again), the hub again and the salon again.
    struct Shot { const char* m_file; int m_x; int m_y; bool (*m_test)(engine::Color32); };
    const Shot k_shots[] = {
        {"frame_00060.png", 420, 360, [](engine::Color32 c) { return c.r > 200 && c.g < 150 && c.b > 120; }},
        {"frame_00500.png", 640, 360, [](engine::Color32 c) { return c.r > 240 && c.g > 240 && c.b > 240; }},
        {"frame_00660.png", 455, 650, [](engine::Color32 c) { return c.r > 240 && c.g > 240 && c.b > 240; }},
        {"frame_00859.png", 276, 64, [](engine::Color32 c) { return c.r > 230 && c.g < 190; }},
        {"frame_01099.png", 150, 470, [](engine::Color32 c) { return c.b > c.r + 30 && c.g < 150; }},
        {"frame_01160.png", 640, 360, [](engine::Color32 c) { return c.r > 240 && c.g > 235 && c.b > 235; }},
        {"frame_01190.png", 900, 360, [](engine::Color32 c) { return c.r > 200 && c.g < 160 && c.b < 190; }},
        {"frame_01215.png", 640, 650, [](engine::Color32 c) { return c.b > 230 && c.r < 190 && c.g > 190; }},
        {"frame_01224.png", 900, 360, [](engine::Color32 c) { return c.r > 200 && c.g < 160 && c.b < 190; }},
        {"frame_01300.png", 276, 64, [](engine::Color32 c) { return c.r > 230 && c.g < 190; }},
        {"frame_01449.png", 150, 470, [](engine::Color32 c) { return c.b > c.r + 30 && c.g < 150; }},
    };
    for (const Shot& shot : k_shots) {
        const engine::Color32 c = PixelAt(dir / "capture" / shot.m_file, shot.m_x, shot.m_y);
        EXPECT_TRUE(shot.m_test(c)) << shot.m_file << ": " << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }

    // The save game: the age 8 with its stamps, and the chosen customer active.
    const std::optional<std::vector<uint8_t>> saved = engine::Files::ReadBytes(dir / "data" / "makeover" / "ShriekSaveData" / "Game.json");
    ASSERT_TRUE(saved.has_value());
    const std::optional<std::string> text = game::FileStore::Decipher(*saved);
    ASSERT_TRUE(text.has_value());
    const nlohmann::json record = nlohmann::json::parse(*text, nullptr, false);
    ASSERT_FALSE(record.is_discarded());
    const std::string dump = record.dump();
    EXPECT_NE(dump.find("\"user_age\":8"), std::string::npos) << dump.substr(0, 2000);
    EXPECT_NE(dump.find("user_age_yearStamp"), std::string::npos);
    EXPECT_NE(dump.find("SEAMORA"), std::string::npos);

    // The analytics log, in order: the road to the hub, the break card on the way back from the
    // salon, the salon chosen on the hub's selection page; no sharing for an eight-year-old.
    std::ifstream in(dir / "cache" / "makeover" / "analytics" / "events.jsonl");
    std::stringstream events;
    events << in.rdbuf();
    const std::string log = events.str();
    const std::size_t selection = log.find("\"name\":\"Character_Selection\"");
    const std::size_t click = log.find("\"Unlock_Click\":\"" + std::string("seamora") + "\"", selection);
    const std::size_t step = log.find("1_character_selection", selection);
    const std::size_t bubble = log.find("\"name\":\"Thought_Bubble_Impression\"", step);
    EXPECT_NE(selection, std::string::npos) << log;
    EXPECT_NE(click, std::string::npos) << log;
    EXPECT_NE(step, std::string::npos) << log;
    const std::size_t card = log.find("\"name\":\"Interstital_Impression\"", bubble);
    const std::size_t page = log.find("\"name\":\"Selection_Page\"", card);
    EXPECT_NE(bubble, std::string::npos) << log;
    EXPECT_NE(card, std::string::npos) << log;
    ASSERT_NE(page, std::string::npos) << log;
    const std::string pageEvent = log.substr(page, log.find('\n', page) - page);
    EXPECT_NE(pageEvent.find("\"Clicks\":\"Salon\""), std::string::npos) << pageEvent;
    EXPECT_EQ(log.find("Social_Share_Enabled"), std::string::npos) << log;
    fs::remove_all(dir);
}

} // namespace
