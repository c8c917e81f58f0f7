// The game run headless on the Selfie scene: with the packaged still the camera image fills
// the screen; with the camera refused the help panel asks a grown-up instead.

#include "engine/render/Png.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs the scene for 30 frames with the extra flags and answers its last frame.
std::optional<engine::PngImage> RunSelfie(const std::string& in_flags, const std::string& in_name) {
    const fs::path dir = fs::temp_directory_path() / ("makeover-selfie-e2e-" + in_name);
    fs::remove_all(dir);
    fs::create_directories(dir / "capture");
    const std::string command = "XDG_DATA_HOME=" + (dir / "data").string() + " XDG_CACHE_HOME=" + (dir / "cache").string() +
                                " " + MAKEOVER_EXECUTABLE + " --headless --scene Selfie --fixed-dt 0.0333333 --frames 30" +
                                " --size 1280x720 --capture " + (dir / "capture").string() + " --capture-frames 29 " + in_flags +
                                " > " + (dir / "log.txt").string() + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream file(dir / "capture" / "frame_00029.png", std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    fs::remove_all(dir);
    if (bytes.empty()) return std::nullopt;
    return engine::DecodePng(bytes, 3);
}

const uint8_t* At(const engine::PngImage& in_image, int in_x, int in_y) {
    return in_image.m_pixels.data() + (static_cast<std::size_t>(in_y) * in_image.m_width + in_x) * 3;
}

TEST(SelfieSceneRun, TheStillFillsTheScreenOrTheHelpPanelExplains) {
    const std::optional<engine::PngImage> camera = RunSelfie("", "still");
    ASSERT_TRUE(camera);
    // The photo's cheek, a warm skin tone, where the pink background would be without it.
    const uint8_t* cheek = At(*camera, 560, 360);
    EXPECT_GT(cheek[0], cheek[2] + 40);
    EXPECT_LT(cheek[1], 220);

    const std::optional<engine::PngImage> refused = RunSelfie("--camera-permission Denied", "denied");
    ASSERT_TRUE(refused);
    const uint8_t* panel = At(*refused, 640, 220);  // inside the white panel, below its text
    EXPECT_GT(panel[0], 240);
    EXPECT_GT(panel[2], 240);
    const uint8_t* corner = At(*refused, 20, 20);   // the soft pink of the scene
    EXPECT_GT(corner[0], 240);
    EXPECT_LT(corner[1], 240);
}

} // namespace
