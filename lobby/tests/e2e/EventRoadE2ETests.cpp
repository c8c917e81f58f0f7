// The game run headless by script through the event scene: the photo button starts the shoot,
// the middle picture opens the post screen, posting it opens the feed with the gift box, a tap
// opens the box and the reward screen's button closes it. Checked by the saves (the customer
// completed, the first event reward unlocked and marked new), the feed and screenshots.

#include "engine/io/Files.h"
#include "engine/render/Texture.h"
#include "framework/data/FileStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Frames at 20 a second; the script's y counts from the bottom of the window.
constexpr const char* k_script = R"(40 tap 640 110
150 tap 640 410
200 tap 1130 420
260 tap 640 360
320 tap 640 155
)";

std::string ReadSave(const fs::path& in_file) {
    const std::optional<std::vector<uint8_t>> bytes = engine::Files::ReadBytes(in_file);
    if (!bytes) return {};
    return game::FileStore::Decipher(*bytes).value_or(std::string());
}

engine::Color32 PixelAt(const fs::path& in_file, int in_x, int in_y) {
    const std::optional<std::vector<uint8_t>> bytes = engine::Files::ReadBytes(in_file);
    engine::Texture image(1, 1, engine::TextureFormat::RGB24);
    if (!bytes || !image.LoadImage(*bytes)) return {};
    return image.GetPixel32(in_x, in_y);
}

TEST(EventRoad, FromTheShootToTheReward) {
    const fs::path dir = fs::temp_directory_path() / ("makeover-event-e2e-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "capture");
    std::ofstream(dir / "input.txt") << k_script;
    const std::string command = "XDG_DATA_HOME=" + (dir / "data").string() + " XDG_CACHE_HOME=" +
                                (dir / "cache").string() + " " + MAKEOVER_EXECUTABLE +
                                " --headless --scene Event --fixed-dt 0.05 --frames 360 --size 1280x720 --input " +
                                (dir / "input.txt").string() + " --capture " + (dir / "capture").string() +
                                " --capture-frames 30,140,180,250,300,359 > " + (dir / "log.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);

    // Points from the top left: the stage's photo button and the right-hand friend's dark hair,
    // the pictures' white frames, the post screen's green button, the gift box's pink, the reward
    // panel's white and, in its middle, the red berries of the unlocked hair accessory, the feed's
    // first post.
    struct Shot { const char* m_file; int m_x; int m_y; bool (*m_test)(engine::Color32); };
    const Shot k_shots[] = {
        {"frame_00030.png", 640, 535, [](engine::Color32 c) { return c.r > 230 && c.g < 150; }},
        {"frame_00030.png", 1090, 330, [](engine::Color32 c) { return c.r < 100 && c.g < 100 && c.b < 110; }},
        {"frame_00140.png", 1020, 430, [](engine::Color32 c) { return c.r > 240 && c.g > 240 && c.b > 240; }},
        {"frame_00180.png", 1200, 300, [](engine::Color32 c) { return c.g > 170 && c.r < 120; }},
        {"frame_00250.png", 560, 440, [](engine::Color32 c) { return c.r > 230 && c.g < 140 && c.b > 140; }},
        {"frame_00300.png", 400, 560, [](engine::Color32 c) { return c.r > 240 && c.g > 230 && c.b > 240; }},
        {"frame_00300.png", 640, 322, [](engine::Color32 c) { return c.r > 170 && c.g < 110 && c.b < 130; }},
        {"frame_00359.png", 900, 180, [](engine::Color32 c) { return c.r > 240 && c.g > 240 && c.b > 240; }},
    };
    for (const Shot& shot : k_shots) {
        const engine::Color32 c = PixelAt(dir / "capture" / shot.m_file, shot.m_x, 719 - shot.m_y);  // rows from the bottom
        EXPECT_TRUE(shot.m_test(c)) << shot.m_file << ": " << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }

    const fs::path saves = dir / "data" / "makeover" / "ShriekSaveData";
    const nlohmann::json game = nlohmann::json::parse(ReadSave(saves / "Game.json"), nullptr, false);
    ASSERT_FALSE(game.is_discarded());
    EXPECT_NE(game.dump().find("\"CustomersServed\":1"), std::string::npos) << game.dump().substr(0, 1500);
    const std::string locks = ReadSave(saves / "Locks.json");
    // The first event reward: unlocked and marked new.
    const std::size_t reward = locks.find("xmas_hair_ access1");
    ASSERT_NE(reward, std::string::npos) << locks.substr(0, 1500);
    const std::size_t end = locks.find('}', reward);
    const std::string entry = locks.substr(reward, end - reward);
    EXPECT_NE(entry.find("\"Locked\":false"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\"NewUnlock\":true"), std::string::npos) << entry;

    // The posted picture in the media folder.
    std::size_t pictures = 0;
    for (const auto& file : fs::directory_iterator(dir / "data" / "makeover" / "Radadazadur")) pictures += file.path().extension() == ".png";
    EXPECT_EQ(pictures, 1u);
    fs::remove_all(dir);
}

} // namespace
