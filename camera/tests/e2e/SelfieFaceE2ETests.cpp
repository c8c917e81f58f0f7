// The game run in this process on the Selfie scene, every module installed as the executable
// installs them, with one difference: the face of the packaged still is measured once before
// the run and the detector answers it at once. The filter is then on the face a few frames
// after it is chosen however loaded the machine is, so a late frame can be checked: the
// customer's hair, done in the salon by the game's executable beforehand and chosen with its
// button, hangs on the face.

#include "activities/ActivitiesInstall.h"
#include "camera/CameraInstall.h"
#include "camera/service/FaceRecognitionService.h"
#include "camera/worker/FaceRecognitionWorker.h"
#include "character/CharacterInstall.h"
#include "engine/EngineInstall.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/render/Png.h"
#include "engine/system/Application.h"
#include "engine/testing/CapturedFrames.h"
#include "flow/FlowInstall.h"
#include "framework/FrameworkInstall.h"
#include "hair/HairInstall.h"
#include "lobby/LobbyInstall.h"
#include "platform/PlatformInstall.h"
#include "platform/camera/LinuxCameraPlugin.h"
#include "progress/ProgressInstall.h"
#include "publisher/PublisherInstall.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace game {
namespace {

namespace fs = std::filesystem;

struct MeasuredFace {
    FaceRectangle rect;
    FaceLandmarks points{};
};

// The face of the packaged still, found by the real detector as the worker finds it (pixels of
// the full frame); none without the still, the model or a face.
std::optional<MeasuredFace> MeasureStill(const fs::path& in_data) {
    const auto bytes = engine::Files::ReadBytes(in_data / "Camera/SelfieStill.png");
    if (!bytes || !fs::exists(FaceRecognitionWorker::ResolveModelPath())) return std::nullopt;
    std::optional<engine::PngImage> photo = engine::DecodePng(*bytes, 3);
    if (!photo) return std::nullopt;
    const int w = photo->m_width, h = photo->m_height;
    FaceRecognitionNative::Data frames{w, h, w * h * 3, 0, 1, static_cast<int64_t>(reinterpret_cast<intptr_t>(photo->m_pixels.data()))};
    FaceRecognitionWorker worker(nullptr, FaceRecognitionWorker::ResolveModelPath(), MakeDlibLandmarkDetector);
    worker.Process(0, frames);
    while (worker.IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (worker.Results().count != 1) return std::nullopt;
    return MeasuredFace{worker.Results().faces[0], worker.Results().points[0]};
}

// Answers the measured face on the half-size image the worker searches.
class MeasuredFaceDetector final : public LandmarkDetector {
public:
    explicit MeasuredFaceDetector(const MeasuredFace& in_face) : m_face(in_face) {}
    void SetImage(const uint8_t*, int, int, int, bool) override {}
    void FindFaces(double, std::vector<FaceRectangle>& out_faces) override {
        const FaceRectangle& r = m_face.rect;
        out_faces.assign(1, {r.x / 2.0f, r.y / 2.0f, r.width / 2.0f, r.height / 2.0f});
    }
    void FitLandmarks(const FaceRectangle&, FaceLandmarks& out_points) override {
        for (std::size_t i = 0; i < out_points.size(); ++i) out_points[i] = m_face.points[i] / 2.0f;
    }

private:
    MeasuredFace m_face;
};

// Runs the Selfie scene at 1280x720 for in_frames frames of 1/30 s with the scripted input and
// the measured face, capturing in_capture into in_dir/capture; saves under in_dir/data.
int RunSelfie(const fs::path& in_dir, const MeasuredFace& in_face, const std::string& in_input, int in_frames,
              const std::vector<int64_t>& in_capture) {
    ::setenv("MAKEOVER_PERSISTENT_DIR", (in_dir / "data").c_str(), 1);
    ::setenv("MAKEOVER_CACHE_DIR", (in_dir / "cache").c_str(), 1);
    ::setenv("MAKEOVER_PICTURES_DIR", (in_dir / "pictures").c_str(), 1);
    std::ofstream(in_dir / "input.txt") << in_input;
    engine::AppSettings settings;
    settings.m_headless = true;
    settings.m_window.m_headless = true;
    settings.m_frames = in_frames;
    settings.m_fixedDelta = 1.0 / 30.0;
    settings.m_dataDir = std::getenv("MAKEOVER_DATA_DIR");
    settings.m_bootScene = "Selfie";
    settings.m_inputScript = in_dir / "input.txt";
    settings.m_captureDir = in_dir / "capture";
    settings.m_captureFrames = in_capture;
    fs::create_directories(settings.m_captureDir);
    platform::CameraSettings camera;
    camera.m_headless = true;
    engine::Application application;
    return application.Run(settings, [&](engine::World& io_world) {
        engine::InstallEngine(io_world);
        platform::InstallPlatform(io_world);
        platform::InstallCameraPlugin(io_world, camera);
        InstallFramework(io_world);
        InstallFlow(io_world);
        InstallProgress(io_world);
        InstallLobby(io_world);
        InstallPublisher(io_world);
        InstallCharacter(io_world);
        InstallActivities(io_world);
        InstallHair(io_world);
        InstallCamera(io_world);
        io_world.GetContext().Get<FaceRecognitionDetectorSetting>().m_factory = [in_face](const fs::path&) {
            return std::make_unique<MeasuredFaceDetector>(in_face);
        };
    });
}

// Her hair done in the salon by the game itself: a cut through her side hair, then back to the
// lobby, which saves her hair and its picture into in_dir/data.
int DoHerHairInTheSalon(const fs::path& in_dir) {
    std::ofstream(in_dir / "salon.txt") << "110 down 560 420\n112 move 600 400\n114 move 640 380\n116 move 680 360\n118 up 680 360\n"
                                           "150 key escape\n175 tap 490 170\n";
    const std::string command = "MAKEOVER_PERSISTENT_DIR=" + (in_dir / "data").string() + " MAKEOVER_CACHE_DIR=" +
                                (in_dir / "cache").string() + " MAKEOVER_PICTURES_DIR=" + (in_dir / "pictures").string() + " " + MAKEOVER_EXECUTABLE +
                                " --headless --scene Salon --fixed-dt 0.0333333 --frames 230 --input " + (in_dir / "salon.txt").string() +
                                " > " + (in_dir / "salon.log").string() + " 2>&1";
    return std::system(command.c_str());
}

// Pixels of a box (screen pixels, y downward) that were light in in_before and are dark, as
// her hair is, in in_after.
int DarkenedPixels(const engine::PngImage& in_before, const engine::PngImage& in_after, int in_x0, int in_y0, int in_x1, int in_y1) {
    int count = 0;
    for (int y = in_y0; y < in_y1; ++y) {
        for (int x = in_x0; x < in_x1; ++x) {
            const engine::testing::Rgb a = engine::testing::PixelAt(in_before, x, in_before.m_height - 1 - y);
            const engine::testing::Rgb b = engine::testing::PixelAt(in_after, x, in_after.m_height - 1 - y);
            const int change = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
            count += change > 90 && b.r + b.g + b.b < 200 ? 1 : 0;
        }
    }
    return count;
}

TEST(SelfieFaceRun, HerHairFromTheSalonHangsOnTheFace) {
    const char* data = std::getenv("MAKEOVER_DATA_DIR");
    ASSERT_NE(data, nullptr) << "MAKEOVER_DATA_DIR names the built data tree (ctest sets it)";
    const std::optional<MeasuredFace> face = MeasureStill(data);
    if (!face) GTEST_SKIP() << "no still, model or face in it";

    const fs::path dir = fs::temp_directory_path() / ("makeover-selfie-face-e2e-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ASSERT_EQ(DoHerHairInTheSalon(dir), 0) << "see " << (dir / "salon.log");
    ASSERT_TRUE(fs::exists(dir / "data" / "ShriekSaveData" / "seamora_customer_hair.png")) << "see " << (dir / "salon.log");

    // Her hair's button comes right after "none": choose it, then look a few seconds on.
    ASSERT_EQ(RunSelfie(dir, *face, "40 tap 360 125\n", 200, {30, 199}), 0);
    const std::optional<engine::PngImage> before = engine::testing::ReadCapturedFrame(dir / "capture", 30);
    const std::optional<engine::PngImage> after = engine::testing::ReadCapturedFrame(dir / "capture", 199);
    ASSERT_TRUE(before && after);
    // Over the forehead and the head top of the still's face (screen pixels): her dark hair
    // where the photo's light hair was.
    EXPECT_GT(DarkenedPixels(*before, *after, 420, 0, 860, 240), 10000) << "no hair on the head; frames in " << dir;
    // Laid on the head, not above it: her fringe over the forehead and her side locks down
    // past the eyes beside both cheeks.
    EXPECT_GT(DarkenedPixels(*before, *after, 520, 150, 760, 220), 3000) << "no fringe on the forehead; frames in " << dir;
    EXPECT_GT(DarkenedPixels(*before, *after, 420, 300, 560, 400), 2000) << "no hair beside her right cheek; frames in " << dir;
    EXPECT_GT(DarkenedPixels(*before, *after, 760, 300, 900, 400), 2000) << "no hair beside her left cheek; frames in " << dir;
    if (!HasFailure()) fs::remove_all(dir);
}

} // namespace
} // namespace game
