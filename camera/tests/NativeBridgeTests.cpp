// The bridge's calls into the plug-in, in order, checked on a recording plug-in.

#include "camera/native/FaceRecognitionNative.h"
#include "camera/tests/RecordingCameraPlugin.h"
#include "engine/core/Log.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using Strings = std::vector<std::string>;

// Checks which plug-in functions the camera bridge calls, and in what order, as a session starts,
// becomes ready, updates and stops. The fixture puts a recording plug-in into the world's slot,
// which owns it, and keeps a raw pointer to steer its answers and read its record. Take hands over
// the calls made since the previous Take, so each expected list covers just the steps between two
// of them. The last test leaves the slot empty and uses a world of its own.
class NativeBridgeTests : public ::testing::Test {
protected:
    NativeBridgeTests() {
        auto plugin = std::make_unique<testing::RecordingCameraPlugin>();
        m_plugin = plugin.get();
        m_world->GetContext().Get<platform::CameraPluginSlot>().m_plugin = std::move(plugin);
    }
    engine::testing::TestWorld m_world;
    testing::RecordingCameraPlugin* m_plugin = nullptr;
};

TEST_F(NativeBridgeTests, FirstUseSendsTheRenderOffsetThenSetsUpOncePerSession) {
    EXPECT_EQ(FaceRecognitionNative::AuthorizationStatus(),
              FaceRecognitionNative::AVAuthorizationStatus::AVAuthorizationStatusAuthorized);
    // The render offset goes out ahead of the very first call, even one that only asks for
    // permission, and is not sent again in the lists below.
    EXPECT_EQ(m_plugin->Take(), (Strings{"camera_setRenderFrameOffset(10)", "camera_getPermissionStatus"}));
    EXPECT_EQ(FaceRecognitionNative::SessionData().renderOffset, 10);

    FaceRecognitionNative::StartSession();
    EXPECT_FALSE(FaceRecognitionNative::IsReady());
    EXPECT_EQ(m_plugin->Take(), (Strings{"camera_hasAnyCamera", "camera_startSession", "camera_isReady"}));

    // Setup waits for the plug-in's first ready answer, since the frame size and buffer address
    // are asked for only after it.
    m_plugin->m_ready = true;
    EXPECT_TRUE(FaceRecognitionNative::IsReady());
    EXPECT_EQ(m_plugin->Take(), (Strings{"camera_isReady", "camera_getFrameCaptureWidth", "camera_getFrameCaptureHeight",
                                         "camera_getNumFrameCaptureBuffers", "camera_getFrameCaptureBufferAddress",
                                         "camera_setupDisplayTexture"}));
    const FaceRecognitionNative::Data& data = FaceRecognitionNative::SessionData();
    // Width 8 by height 6 at three bytes per pixel gives 144 bytes for one buffer.
    EXPECT_EQ(data.bytesPerBuffer, 8 * 6 * 3);
    EXPECT_EQ(data.pixelBufferCount, 4);
    EXPECT_EQ(data.pixelBuffers, static_cast<int64_t>(reinterpret_cast<intptr_t>(m_plugin->m_ring.data())));
    const std::shared_ptr<engine::Texture> texture = FaceRecognitionNative::SessionTexture();
    ASSERT_NE(texture, nullptr);

    // A second ready answer asks for nothing more and keeps the texture.
    EXPECT_TRUE(FaceRecognitionNative::IsReady());
    EXPECT_EQ(m_plugin->Take(), Strings{"camera_isReady"});
    EXPECT_EQ(FaceRecognitionNative::SessionTexture(), texture);

    FaceRecognitionNative::UpdateFrame();
    FaceRecognitionNative::StopSession();
    EXPECT_EQ(m_plugin->Take(), (Strings{"camera_updateDisplayTexture(7)", "camera_stopSession"}));
    // Stopping drops the session's texture, so code must fetch it again for the next session.
    EXPECT_EQ(FaceRecognitionNative::SessionTexture(), nullptr);

    // The next session sets up again.
    FaceRecognitionNative::StartSession();
    EXPECT_TRUE(FaceRecognitionNative::IsReady());
    // Two calls to start, one ready query and the five setup calls make eight. The render offset
    // is missing from the count because it was sent on first use.
    EXPECT_EQ(m_plugin->Take().size(), 8u);
    EXPECT_NE(FaceRecognitionNative::SessionTexture(), nullptr);
}

TEST_F(NativeBridgeTests, NoCameraMeansNoStartAndNeverReady) {
    m_plugin->m_hasCamera = false;
    FaceRecognitionNative::StartSession();
    // Discards the first start's record, which would also hold the one-time render offset, so that
    // the second start can be compared alone.
    m_plugin->Take();
    FaceRecognitionNative::StartSession();
    EXPECT_FALSE(FaceRecognitionNative::IsReady());
    // The start stops after the camera query, with no camera_startSession, yet IsReady still puts
    // its question to the plug-in.
    EXPECT_EQ(m_plugin->Take(), (Strings{"camera_hasAnyCamera", "camera_isReady"}));
    EXPECT_EQ(FaceRecognitionNative::SessionTexture(), nullptr);
}

TEST(NativeBridgeWithoutPluginTests, AnswersNothingAndLogsOnce) {
    engine::testing::TestWorld world;
    engine::ScopedLogCapture capture;
    EXPECT_FALSE(FaceRecognitionNative::IsReady());
    EXPECT_EQ(FaceRecognitionNative::GetIndexOfCamera(), -1);
    FaceRecognitionNative::StartSession();
    EXPECT_TRUE(capture.Contains("no camera plug-in installed"));
    // Three calls find no plug-in but only one warning is logged, so code polling every frame does
    // not flood the log.
    EXPECT_EQ(capture.Count(engine::LogLevel::WARNING), 1);
}

} // namespace
} // namespace game
