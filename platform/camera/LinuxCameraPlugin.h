#pragma once
// The camera plug-in on Linux. Frames come from a CameraSource chosen on first need: the
// command line's picture, folder or "v4l2"; by default a webcam when one opens in a window, else
// (and headless) the packaged still "Camera/SelfieStill". A source that fails is logged and the
// still stands in; without the still there is no camera. Poll, called by the World at the start
// of every frame, fills the ring on the main thread. Recording and face detection of its own
// are not offered. Lives in the World's context for the run.

#include "platform/camera/CameraPlugin.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
}

namespace platform {

class CameraSource;

struct CameraSettings {
    std::string m_source;      // empty: the default; a PNG file, a folder of PNGs, or "v4l2"
    int m_permission = 3;      // camera permission status reported until changed
    bool m_headless = false;
};

// Takes "--camera-source X" and "--camera-permission S" out of argv (S a status name such as
// "Denied" or its number), leaving the other arguments in order. False with a message for a
// bad value.
bool ExtractCameraArguments(int& io_argc, char** io_argv, CameraSettings& out_settings, std::string& out_error);
// A status from its name ("NotDetermined", "Restricted", "Denied", "Authorized") or number.
bool ParseCameraPermission(std::string_view in_text, int& out_status);

class LinuxCameraPlugin final : public CameraPlugin {
public:
    static constexpr int k_bufferCount = 8;
    static constexpr const char* k_stillPath = "Camera/SelfieStill";

    LinuxCameraPlugin(CameraSettings in_settings, std::filesystem::path in_dataRoot);
    ~LinuxCameraPlugin() override;

    // Fills the ring with the frames due at in_seconds of engine time.
    void Poll(double in_seconds);
    // Test hook: the permission status reported from now on.
    void SetPermissionStatus(int in_status) { m_permission = in_status; }

    int camera_getPermissionStatus() override { return m_permission; }
    void camera_tryRequestPermission() override;
    int mediaRecorder_getMicPermissionStatus() override { return 1; }
    void mediaRecorder_tryRequestMicPermission() override {}
    bool camera_hasFrontCamera() override;
    bool camera_hasBackCamera() override;
    bool camera_hasAnyCamera() override;
    void camera_startSession() override;
    bool camera_isReady() override { return m_running && m_newestFrame >= m_sessionFirstFrame; }
    int camera_getFrameCaptureWidth() override { return m_width; }
    int camera_getFrameCaptureHeight() override { return m_height; }
    int camera_getNumFrameCaptureBuffers() override { return k_bufferCount; }
    int64_t camera_getFrameCaptureBufferAddress() override;
    int camera_setupDisplayTexture(int in_width, int in_height) override;
    int camera_getCameraFrameIndex() override { return static_cast<int>(m_newestFrame); }
    int camera_getRenderFrameIndex() override;
    void camera_setRenderFrameOffset(int in_offset) override { m_renderOffset = in_offset; }
    void camera_updateDisplayTexture(int in_textureId) override;
    void camera_stopSession() override;
    void camera_changeCamera() override;
    bool camera_isFaceDetectionSupported() override { return false; }
    bool camera_isFaceDetected(int) override { return false; }
    int camera_getFaceX(int) override { return 0; }
    int camera_getFaceY(int) override { return 0; }
    int camera_getFaceWidth(int) override { return 0; }
    int camera_getFaceHeight(int) override { return 0; }
    int64_t mediaRecorder_prepareForVideoRecording(const std::string& in_path, int in_width, int in_height) override;
    void mediaRecorder_recordVideoFrame() override {}
    void mediaRecorder_endVideoRecording() override {}
    bool mediaRecorder_isVideoRecordingEnded() override { return true; }
    void mediaRecorder_interleaveMedia(const std::string&, const std::string&, const std::string&) override {}
    bool mediaRecorder_hasInterleavingFinished() override { return true; }
    std::shared_ptr<engine::Texture> FindDisplayTexture(int in_textureId) override;

private:
    struct Camera {
        std::unique_ptr<CameraSource> m_source;
        bool m_front = true;
    };
    void ResolveCameras();
    std::unique_ptr<CameraSource> OpenStill();

    CameraSettings m_settings;
    std::filesystem::path m_dataRoot;
    int m_permission = 3;
    bool m_resolved = false;
    std::vector<Camera> m_cameras;
    std::size_t m_currentCamera = 0;
    bool m_running = false;
    double m_sessionStart = -1.0;     // engine seconds of the session's first poll; < 0: not yet
    int64_t m_sessionFrames = 0;      // frames given in this session
    int64_t m_newestFrame = -1;       // only grows, across sessions and cameras
    int64_t m_sessionFirstFrame = 0;  // number of this session's first frame
    int m_renderOffset = 0;
    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_ring;
    std::shared_ptr<engine::Texture> m_displayTexture;
    int m_displayTextureId = -1;
    int m_nextTextureId = 1;
};

// Puts a LinuxCameraPlugin into the World's CameraPluginSlot (replacing what was there) and
// polls whichever LinuxCameraPlugin the slot holds at the start of every frame.
LinuxCameraPlugin& InstallCameraPlugin(engine::World& io_world, CameraSettings in_settings);

} // namespace platform
