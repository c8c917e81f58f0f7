// The Linux camera plug-in over numbered picture frames: ring slots, frame numbers that only
// grow, the render frame, the display texture, sources that fail, and the command line.

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/render/Png.h"
#include "engine/render/Texture.h"
#include "platform/camera/LinuxCameraPlugin.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace platform {
namespace {

// A folder of three 2 x 2 pictures; picture n is filled with the value 10 * (n + 1).
class CameraPluginTests : public ::testing::Test {
protected:
    // The process id in the folder name keeps test processes that run at the same time out of each
    // other's pictures.
    CameraPluginTests() : m_dir(std::filesystem::temp_directory_path() / ("camera_plugin_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(m_dir / "frames");
        // Writing f2 first and f0 last makes the creation order differ from the name order, so the
        // looping check in the first test fails if the pictures are taken in creation order.
        for (int n = 2; n >= 0; --n) {
            // Three channels for 2 x 2 pixels make 12 equal bytes: 10 for f0, 20 for f1, 30 for
            // f2.
            const std::vector<uint8_t> pixels(2 * 2 * 3, static_cast<uint8_t>(10 * (n + 1)));
            const std::vector<uint8_t> png = engine::EncodePng(2, 2, 3, pixels);
            engine::Files::WriteAtomic(m_dir / "frames" / ("f" + std::to_string(n) + ".png"), png);
        }
    }
    ~CameraPluginTests() override { std::filesystem::remove_all(m_dir); }

    // The data folder is passed but not created here; the fallback test makes it when it needs a
    // still.
    LinuxCameraPlugin MakePlugin(std::string in_source) {
        CameraSettings settings;
        settings.m_source = std::move(in_source);
        settings.m_headless = true;
        return LinuxCameraPlugin(settings, m_dir / "data");
    }
    // Reads the first byte of a slot, which is enough to name the picture because its bytes are
    // all equal. The 12 is the slot size of a 2 x 2 picture with three channels, so the helper
    // does not fit other sizes.
    static uint8_t SlotValue(LinuxCameraPlugin& in_plugin, int in_frame) {
        const auto* ring = reinterpret_cast<const uint8_t*>(in_plugin.camera_getFrameCaptureBufferAddress());
        return ring[(in_frame % LinuxCameraPlugin::k_bufferCount) * 12];
    }

    std::filesystem::path m_dir;
};

TEST_F(CameraPluginTests, FramesFillTheirSlotsAtThirtyASecondAndNumbersOnlyGrow) {
    LinuxCameraPlugin plugin = MakePlugin((m_dir / "frames").string());
    ASSERT_TRUE(plugin.camera_hasAnyCamera());
    EXPECT_TRUE(plugin.camera_hasFrontCamera());
    EXPECT_FALSE(plugin.camera_hasBackCamera());
    EXPECT_FALSE(plugin.camera_isReady());
    plugin.camera_startSession();
    // The first poll fixes the session's time origin: frame 0 belongs to 100.0, and later due
    // times count from there.
    plugin.Poll(100.0);
    ASSERT_TRUE(plugin.camera_isReady());
    EXPECT_EQ(plugin.camera_getFrameCaptureWidth(), 2);
    EXPECT_EQ(plugin.camera_getCameraFrameIndex(), 0);
    // Half a frame past the fifth due time keeps floating-point rounding from deciding whether
    // frame 5 is due. One poll has to catch up on all five.
    plugin.Poll(100.0 + 5.5 / 30.0);  // frames 1 to 5 are due
    EXPECT_EQ(plugin.camera_getCameraFrameIndex(), 5);
    plugin.Poll(100.0 + 10.5 / 30.0);
    EXPECT_EQ(plugin.camera_getCameraFrameIndex(), 10);
    // Frame 3 gives 3 % 3 + 1 = 1, so 10; frame 5 gives 30 and frame 10 gives 20. Frames 6 to 10
    // arrived in a single poll, so this also shows that catching up fills the slots it passes.
    for (int frame = 3; frame <= 10; ++frame) {
        EXPECT_EQ(SlotValue(plugin, frame), 10 * (frame % 3 + 1)) << frame;  // name order, looping
    }

    plugin.camera_setRenderFrameOffset(3);
    // The newest frame is 10, and 10 - 3 = 7.
    EXPECT_EQ(plugin.camera_getRenderFrameIndex(), 7);
    const int id = plugin.camera_setupDisplayTexture(2, 2);
    // The test's own shared pointer keeps the texture alive, so the null lookup after the stop
    // shows that the plug-in dropped its entry.
    std::shared_ptr<engine::Texture> texture = plugin.FindDisplayTexture(id);
    ASSERT_NE(texture, nullptr);
    plugin.camera_updateDisplayTexture(id);
    EXPECT_EQ(texture->GetRawData()[0], 20);  // frame 7 is picture 1

    // Stopping forgets the texture; the next session (after a camera change) numbers on.
    plugin.camera_stopSession();
    EXPECT_EQ(plugin.FindDisplayTexture(id), nullptr);
    EXPECT_FALSE(plugin.camera_isReady());
    plugin.camera_changeCamera();
    plugin.camera_startSession();
    plugin.Poll(200.0);
    // The clock jumped by 100 seconds, which would be about 3000 frames at thirty a second. One
    // new frame, 10 + 1, shows that the new session takes its own first poll as origin.
    EXPECT_EQ(plugin.camera_getCameraFrameIndex(), 11);
    // Had the picture cycle run on, frame 11 would be picture 11 % 3 = 2 with the value 30.
    EXPECT_EQ(SlotValue(plugin, 11), 10);  // the session starts at the first picture
    // The render frame never reaches back into the earlier session.
    EXPECT_EQ(plugin.camera_getRenderFrameIndex(), 11);
}

TEST_F(CameraPluginTests, AFailingSourceFallsBackToTheStillOrToNoCamera) {
    // The capture has to exist before the plug-in, because the messages are expected without a
    // session or a poll.
    engine::ScopedLogCapture capture;
    LinuxCameraPlugin none = MakePlugin((m_dir / "missing.png").string());
    EXPECT_FALSE(none.camera_hasAnyCamera());
    EXPECT_TRUE(capture.Contains("the packaged still stands in"));
    EXPECT_TRUE(capture.Contains("there is no camera"));
    // Starting and polling without a camera must do no harm and leave the plug-in not ready.
    none.camera_startSession();
    none.Poll(1.0);
    EXPECT_FALSE(none.camera_isReady());

    std::filesystem::create_directories(m_dir / "data/Camera");
    // Picture 1 has the value 20, which tells the still apart from the first numbered picture with
    // its 10.
    std::filesystem::copy_file(m_dir / "frames/f1.png", m_dir / "data/Camera/SelfieStill.png");
    // No folder of this name is made, so the source fails and the still takes its place.
    LinuxCameraPlugin still = MakePlugin((m_dir / "empty").string());
    ASSERT_TRUE(still.camera_hasAnyCamera());
    still.camera_startSession();
    still.Poll(0.0);
    EXPECT_EQ(SlotValue(still, 0), 20);
}

TEST(CameraArgumentTests, TakesItsFlagsOutAndKeepsTheRest) {
    // m_left is the argument count expected after extraction; rows that fail are not checked
    // against it. A permission of 3 is what remains when no flag sets one.
    struct Case {
        std::vector<std::string> m_args;
        bool m_ok;
        std::string m_source;
        int m_permission;
        int m_left;
    };
    // In the first row six arguments shrink to four: the source flag and its value go, while
    // --headless stays for others to read. A permission may be given as a name or a number, so
    // "Denied" gives 2 and "0" gives 0.
    const Case k_cases[] = {
        {{"makeover", "--headless", "--camera-source", "a.png", "--frames", "3"}, true, "a.png", 3, 4},
        {{"makeover", "--camera-permission", "Denied"}, true, "", 2, 1},
        {{"makeover", "--camera-permission", "0"}, true, "", 0, 1},
        {{"makeover", "--camera-permission", "maybe"}, false, "", 3, 0},
        {{"makeover", "--camera-source"}, false, "", 3, 0},
    };
    for (const Case& c : k_cases) {
        std::vector<char*> argv;
        // The argument array needs writable characters, so the row is copied. The pointers lead
        // into these strings, which must stay unchanged while argv is in use.
        std::vector<std::string> storage = c.m_args;
        for (std::string& arg : storage) argv.push_back(arg.data());
        // As in main, argv ends with a null pointer that argc does not count.
        argv.push_back(nullptr);
        int argc = static_cast<int>(storage.size());
        CameraSettings settings;
        std::string error;
        EXPECT_EQ(ExtractCameraArguments(argc, argv.data(), settings, error), c.m_ok) << storage[1];
        if (!c.m_ok) continue;
        EXPECT_EQ(settings.m_source, c.m_source);
        EXPECT_EQ(settings.m_permission, c.m_permission);
        EXPECT_EQ(argc, c.m_left);
        if (c.m_left == 4) {
            EXPECT_STREQ(argv[3], "3");
        }
    }
}

TEST(CameraPermissionTests, RequestGrantsOnlyAnUndecidedPermission) {
    LinuxCameraPlugin plugin(CameraSettings{}, "/nonexistent");
    // Each pair is the status before and after the request: 0 becomes 3, the others stay.
    for (const auto& [before, after] : std::vector<std::pair<int, int>>{{0, 3}, {1, 1}, {2, 2}, {3, 3}}) {
        plugin.SetPermissionStatus(before);
        plugin.camera_tryRequestPermission();
        EXPECT_EQ(plugin.camera_getPermissionStatus(), after) << before;
    }
}

} // namespace
} // namespace platform
