#pragma once
// The selfie camera's bridge to the camera plug-in (platform/camera/CameraPlugin.h): permission,
// cameras, the capture session with its ring of frame buffers, the display texture, the
// plug-in's own face detection and the video encoder. Static calls; the per-run state lives in
// the World's context and is made on first use, which also sends the render offset 10. Main
// thread, except the face-detection calls, which the landmark worker makes with the plug-in it
// was given on the main thread.

#include "platform/camera/CameraPlugin.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine {
class Texture;
}

namespace game {

class FaceRecognitionNative {
public:
    static constexpr int k_bytesPerPixel = 3;

    // The session data; one record for the run, its address fixed.
    struct Data {
        int32_t width = 0;
        int32_t height = 0;
        int32_t bytesPerBuffer = 0;
        int32_t renderOffset = 0;
        int32_t pixelBufferCount = 0;
        int64_t pixelBuffers = 0;  // native address of the ring's first buffer
    };

    enum class AVAuthorizationStatus {
        AVAuthorizationStatusNotDetermined = 0,
        AVAuthorizationStatusRestricted = 1,
        AVAuthorizationStatusDenied = 2,
        AVAuthorizationStatusAuthorized = 3,
    };
    enum class MicAuthorizationStatus { NotDetermined = 0, Denied = 1, Granted = 2 };

    struct FaceRect {
        float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    };

    static Data& SessionData();
    static std::shared_ptr<engine::Texture> SessionTexture();
    // The plug-in this run talks to (null when none is installed), for the landmark worker.
    static platform::CameraPlugin* GetPlugin();

    static AVAuthorizationStatus AuthorizationStatus();
    static void RequestAuthorization();
    static MicAuthorizationStatus GetMicAuthorizationStatus();
    static void RequestMicAuthorization();
    static bool HasFrontCamera();
    static bool HasBackCamera();
    static void StartSession();
    static bool IsReady();
    static void RefreshTexture();
    static int GetIndexOfCamera();
    static int GetIndexOfRender();
    static void SetRenderOffset(int in_offset);
    static void UpdateFrame();
    static void StopSession();
    static void ChangeCamera();

    // Worker thread: the plug-in passed in was taken on the main thread (GetPlugin). Defined
    // here so that the worker needs nothing of the World.
    static bool IsNativeFaceDetectionSupported(platform::CameraPlugin* in_plugin) {
        return in_plugin != nullptr && in_plugin->camera_isFaceDetectionSupported();
    }
    static bool IsFaceDetected(platform::CameraPlugin* in_plugin, int in_cameraIndex) {
        return in_plugin != nullptr && in_plugin->camera_isFaceDetected(in_cameraIndex);
    }
    // The plug-in's rectangle (x, y, width, height) times in_scaler.
    static FaceRect GetFaceRect(platform::CameraPlugin* in_plugin, int in_cameraIndex, float in_scaler) {
        if (in_plugin == nullptr) return {};
        return {static_cast<float>(in_plugin->camera_getFaceX(in_cameraIndex)) * in_scaler,
                static_cast<float>(in_plugin->camera_getFaceY(in_cameraIndex)) * in_scaler,
                static_cast<float>(in_plugin->camera_getFaceWidth(in_cameraIndex)) * in_scaler,
                static_cast<float>(in_plugin->camera_getFaceHeight(in_cameraIndex)) * in_scaler};
    }

    static bool IsRecordingSupported() { return false; }
    static void StartRecording(const std::string& in_path, int in_width, int in_height);
    // Copies the pixels into the encoder's frame buffer, then asks it to encode the frame.
    static void RecordFrame(std::span<const uint8_t> in_pixels, int in_frame);
    static void StopRecording();
    static bool HasRecordingFinished();
    static void InterleaveMedia(const std::string& in_output, const std::string& in_video, const std::string& in_audio);
    static bool HasInterleavingFinished();

    // The per-run state (World context entry); made by the first call in a World.
    struct State;

private:
    static State* GetState();
};

} // namespace game
