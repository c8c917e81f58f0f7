// The game run headless on the Selfie scene: with the packaged still the camera image fills
// the screen; with the camera refused the help panel asks a grown-up instead; a chosen filter
// tapped again takes a picture, shown until "OK".

#include "engine/render/Png.h"
#include "framework/data/EncryptionUtils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// What a run leaves: the captured frames in order, its log and the save files it wrote
// (deciphered).
struct SceneRun {
    std::vector<std::optional<engine::PngImage>> m_shots;
    std::string m_log;
    std::string m_game;
    std::string m_rewards;
};

std::string ReadSave(const fs::path& in_file) {
    std::ifstream file(in_file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (!game::EncryptionUtils::IsMarked(bytes)) return std::string(bytes.begin(), bytes.end());
    const std::size_t marker = game::EncryptionUtils::k_encryptionHeader.size();
    const std::optional<std::vector<uint8_t>> plain =
        game::EncryptionUtils::Decrypt(std::span(bytes).subspan(marker), game::EncryptionUtils::GetSavePassPhrase());
    return plain ? std::string(plain->begin(), plain->end()) : std::string();
}

// Runs the scene for in_frames frames with the extra flags and the scripted input.
SceneRun RunSelfie(const std::string& in_flags, const std::string& in_name, int in_frames, const std::vector<int>& in_capture,
              const std::string& in_input = {}) {
    const fs::path dir = fs::temp_directory_path() / ("makeover-selfie-e2e-" + in_name + "-" + std::to_string(::getpid()));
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
    SceneRun run;
    for (int frame : in_capture) {
        char name[32];
        std::snprintf(name, sizeof(name), "frame_%05d.png", frame);
        std::ifstream file(dir / "capture" / name, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        run.m_shots.push_back(bytes.empty() ? std::nullopt : engine::DecodePng(bytes, 3));
    }
    std::ifstream log(dir / "log.txt");
    run.m_log.assign(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
    const fs::path saves = dir / "data" / "makeover" / "ShriekSaveData";
    run.m_game = ReadSave(saves / "Game.json");
    run.m_rewards = ReadSave(saves / "Rewards.json");
    fs::remove_all(dir);
    return run;
}

// Pixels of a box (screen pixels, y downward) in the wolf ears' lavender.
int LavenderPixels(const engine::PngImage& in_image, int in_x0, int in_y0, int in_x1, int in_y1) {
    int count = 0;
    for (int y = in_y0; y < in_y1; ++y) {
        for (int x = in_x0; x < in_x1; ++x) {
            const uint8_t* p = in_image.m_pixels.data() + (static_cast<std::size_t>(y) * in_image.m_width + x) * 3;
            count += p[2] > p[0] + 25 && p[2] > 150 && p[1] < p[2] ? 1 : 0;
        }
    }
    return count;
}

const uint8_t* At(const engine::PngImage& in_image, int in_x, int in_y) {
    return in_image.m_pixels.data() + (static_cast<std::size_t>(in_y) * in_image.m_width + in_x) * 3;
}

TEST(SelfieSceneRun, TheStillFillsTheScreenOrTheHelpPanelExplains) {
    const std::optional<engine::PngImage> camera = RunSelfie("", "still", 30, {29}).m_shots[0];
    ASSERT_TRUE(camera);
    // The photo's cheek, a warm skin tone, where the pink background would be without it.
    const uint8_t* cheek = At(*camera, 560, 360);
    EXPECT_GT(cheek[0], cheek[2] + 40);
    EXPECT_LT(cheek[1], 220);

    const std::optional<engine::PngImage> refused = RunSelfie("--camera-permission Denied", "denied", 30, {29}).m_shots[0];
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
    const auto shots = RunSelfie("", "picture", 200, {130, 199}, "40 tap 360 125\n100 tap 360 125\n160 tap 70 650\n").m_shots;
    ASSERT_TRUE(shots[0] && shots[1]);
    const uint8_t* frame = At(*shots[0], 330, 400);  // the picture's white frame
    EXPECT_GT(frame[0], 245);
    EXPECT_GT(frame[1], 245);
    EXPECT_LT(At(*shots[0], 20, 700)[1], 170);  // the screen behind is dimmed
    EXPECT_GT(At(*shots[1], 20, 700)[1], 180);  // closed: the camera image again
    EXPECT_LT(At(*shots[1], 330, 400)[2], 245);
}

// The whole visit: the wolf filter chosen, on the face once the worker has found it (it runs in
// real time, so late frames), a second tap takes the picture, its close button closes it, and the validate
// button leads on to the customer's next activity with the selfie saved as done and the
// picture counted.
TEST(SelfieSceneRun, AFilterOnTheFaceThenThePictureThenValidate) {
    const SceneRun run = RunSelfie("", "visit", 1500, {1140, 1250},
                              "40 tap 573 125\n1150 tap 573 125\n1300 tap 70 650\n1400 tap 1050 615\n");
    ASSERT_TRUE(run.m_shots[0] && run.m_shots[1]) << run.m_log;
    // Wolf ears over the hair, lavender where the photo is brown and grey.
    EXPECT_GT(LavenderPixels(*run.m_shots[0], 460, 40, 840, 220), 1500) << "no ears at the head top";
    // The picture in its white frame (whether the ears are in it depends on the worker having
    // kept up at that moment, which a loaded machine does not promise).
    EXPECT_GT(At(*run.m_shots[1], 330, 540)[0], 245);
    EXPECT_GT(At(*run.m_shots[1], 330, 540)[2], 245);
    EXPECT_NE(run.m_log.find("changing scene from 'Selfie' to"), std::string::npos) << run.m_log;
    // Saved: the customer's selfie done, the picture counted (its one-picture level reached).
    EXPECT_NE(run.m_game.find(R"("SELFIE":{"Type":"SELFIE","State":"COMPLETED"})"), std::string::npos) << run.m_game;
    const std::size_t photo = run.m_rewards.find(R"("Name":"Selfie_PHOTO")");
    ASSERT_NE(photo, std::string::npos) << run.m_rewards;
    const std::string reward = run.m_rewards.substr(photo, run.m_rewards.find('}', photo) - photo);
    EXPECT_NE(reward.find(R"("Level":1)"), std::string::npos) << reward;
}

} // namespace
