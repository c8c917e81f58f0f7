// The game run headless on the "AnimationRecording" scene: every customer plays each of her
// animations in turn (one log line each), and the captured frame shows the first of them.

#include "engine/io/Files.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(AnimationRecordingRun, EveryCustomerPlaysEachAnimation) {
    const fs::path dir = fs::temp_directory_path() / ("makeover-capture-e2e-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "capture");
    // The customers' looks are loaded as the game loads them, into a save folder of the test's own.
    const std::string command = "XDG_DATA_HOME=" + (dir / "saves").string() + " " + std::string(MAKEOVER_EXECUTABLE) +
                                " --headless --scene AnimationRecording --fixed-dt 0.25 --frames 3600 --size 320x180 --capture " +
                                (dir / "capture").string() + " --capture-frames 30 > " + (dir / "log.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);

    const std::optional<std::string> log = engine::Files::ReadText(dir / "log.txt");
    ASSERT_TRUE(log.has_value());
    std::map<std::string, int> played;  // customer -> animations played
    std::istringstream lines(*log);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t at = line.find("AnimationRecording::PlayNext: '");
        if (at == std::string::npos) continue;
        const std::size_t start = at + 31;
        ++played[line.substr(start, line.find('\'', start) - start)];
    }
    EXPECT_EQ(played.size(), 8u) << *log;
    for (const auto& [customer, count] : played) EXPECT_GE(count, 9) << customer;

    const std::optional<std::vector<uint8_t>> bytes = engine::Files::ReadBytes(dir / "capture" / "frame_00030.png");
    ASSERT_TRUE(bytes.has_value());
    engine::Texture image(1, 1, engine::TextureFormat::RGB24);
    ASSERT_TRUE(image.LoadImage(*bytes));
    // Her middle differs from the pale background around her.
    const engine::Color32 background = image.GetPixel32(10, 90);
    const engine::Color32 figure = image.GetPixel32(160, 70);
    EXPECT_NE(figure, background) << int(figure.r) << "," << int(figure.g) << "," << int(figure.b);
    fs::remove_all(dir);
}

} // namespace
