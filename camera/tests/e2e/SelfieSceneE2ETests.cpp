// The game run headless on the Selfie scene: with the packaged still the camera image fills
// the screen; with the camera refused the help panel asks a grown-up instead; a chosen filter
// tapped again takes a picture, shown until "OK".

#include "engine/render/Png.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs the scene for in_frames frames with the extra flags and the scripted input, and answers
// the captured frames in order.
std::vector<std::optional<engine::PngImage>> RunSelfie(const std::string& in_flags, const std::string& in_name,
                                                       int in_frames, const std::vector<int>& in_capture,
                                                       const std::string& in_input = {}) {
    const fs::path dir = fs::temp_directory_path() / ("makeover-selfie-e2e-" + in_name);
    fs::remove_all(dir);
    fs::create_directories(dir / "capture");
    std::string frames;
    for (int frame : in_capture) frames += (frames.empty() ? "" : ",") + std::to_string(frame);
    std::string command = "XDG_DATA_HOME=" + (dir / "data").string() + " XDG_CACHE_HOME=" + (dir / "cache").string() + " " +
                          MAKEOVER_EXECUTABLE + " --headless --scene Selfie --fixed-dt 0.0333333 --frames " +
                          std::to_string(in_frames) + " --size 1280x720 --capture " + (dir / "capture").string() +
                          " --capture-frames " + frames + " " + in_flags;
    if (!in_input.empty()) {
        std::ofstream(dir / "input.txt") << in_input;
        command += " --input " + (dir / "input.txt").string();
    }
    command += " > " + (dir / "log.txt").string() + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<std::optional<engine::PngImage>> shots;
    for (int frame : in_capture) {
        char name[32];
        std::snprintf(name, sizeof(name), "frame_%05d.png", frame);
        std::ifstream file(dir / "capture" / name, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        shots.push_back(bytes.empty() ? std::nullopt : engine::DecodePng(bytes, 3));
    }
    fs::remove_all(dir);
    return shots;
}

const uint8_t* At(const engine::PngImage& in_image, int in_x, int in_y) {
    return in_image.m_pixels.data() + (static_cast<std::size_t>(in_y) * in_image.m_width + in_x) * 3;
}

TEST(SelfieSceneRun, TheStillFillsTheScreenOrTheHelpPanelExplains) {
    const std::optional<engine::PngImage> camera = RunSelfie("", "still", 30, {29})[0];
    ASSERT_TRUE(camera);
    // The photo's cheek, a warm skin tone, where the pink background would be without it.
    const uint8_t* cheek = At(*camera, 560, 360);
    EXPECT_GT(cheek[0], cheek[2] + 40);
    EXPECT_LT(cheek[1], 220);

    const std::optional<engine::PngImage> refused = RunSelfie("--camera-permission Denied", "denied", 30, {29})[0];
    ASSERT_TRUE(refused);
    const uint8_t* panel = At(*refused, 640, 220);  // inside the white panel, below its text
    EXPECT_GT(panel[0], 240);
    EXPECT_GT(panel[2], 240);
    const uint8_t* corner = At(*refused, 20, 20);   // the soft pink of the scene
    EXPECT_GT(corner[0], 240);
    EXPECT_LT(corner[1], 240);
}

// Tap "Sea" to choose it, tap it again for a picture, close the picture with its close button.
TEST(SelfieSceneRun, ASecondTapTakesThePictureAndOkGoesBackToTheCamera) {
    const auto shots = RunSelfie("", "picture", 200, {130, 199}, "40 tap 474 175\n100 tap 474 175\n160 tap 70 650\n");
    ASSERT_TRUE(shots[0] && shots[1]);
    const uint8_t* frame = At(*shots[0], 330, 400);  // the picture's white frame
    EXPECT_GT(frame[0], 245);
    EXPECT_GT(frame[1], 245);
    EXPECT_LT(At(*shots[0], 20, 700)[1], 170);  // the screen behind is dimmed
    EXPECT_GT(At(*shots[1], 20, 700)[1], 180);  // closed: the camera image again
    EXPECT_LT(At(*shots[1], 330, 400)[2], 245);
}

} // namespace
