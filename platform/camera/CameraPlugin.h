#pragma once
// The game's own camera and media-recorder plug-in, as the selfie camera calls it. Each
// operation keeps the plug-in's method name, so a caller's order of calls reads like the
// device's. The plug-in owns a ring of frame buffers (8-bit RGB, bottom row first; frame f in
// buffer f mod the buffer count) and the display texture. Camera frame numbers only grow, over
// sessions and camera changes. Main thread, except the three face-detection calls, which the
// landmark worker makes from its own thread.

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Texture;
}

namespace platform {

class CameraPlugin {
public:
    virtual ~CameraPlugin() = default;

    // Permissions: camera as 0 not determined, 1 restricted, 2 denied, 3 authorised; microphone
    // as 0 not determined, 1 denied, 2 granted.
    virtual int camera_getPermissionStatus() = 0;
    virtual void camera_tryRequestPermission() = 0;
    virtual int mediaRecorder_getMicPermissionStatus() = 0;
    virtual void mediaRecorder_tryRequestMicPermission() = 0;

    virtual bool camera_hasFrontCamera() = 0;
    virtual bool camera_hasBackCamera() = 0;
    virtual bool camera_hasAnyCamera() = 0;
    virtual void camera_startSession() = 0;
    // True once the session has delivered its first frame.
    virtual bool camera_isReady() = 0;
    virtual int camera_getFrameCaptureWidth() = 0;
    virtual int camera_getFrameCaptureHeight() = 0;
    virtual int camera_getNumFrameCaptureBuffers() = 0;
    // Address of the ring's first buffer; the ring stays put while the frame size does.
    virtual int64_t camera_getFrameCaptureBufferAddress() = 0;
    // Makes the display texture of this session and answers its id.
    virtual int camera_setupDisplayTexture(int in_width, int in_height) = 0;
    virtual int camera_getCameraFrameIndex() = 0;
    virtual int camera_getRenderFrameIndex() = 0;
    virtual void camera_setRenderFrameOffset(int in_offset) = 0;
    // Copies the render frame into the display texture.
    virtual void camera_updateDisplayTexture(int in_textureId) = 0;
    virtual void camera_stopSession() = 0;
    virtual void camera_changeCamera() = 0;

    // Face detection of the plug-in itself (any thread).
    virtual bool camera_isFaceDetectionSupported() = 0;
    virtual bool camera_isFaceDetected(int in_cameraIndex) = 0;
    virtual int camera_getFaceX(int in_cameraIndex) = 0;
    virtual int camera_getFaceY(int in_cameraIndex) = 0;
    virtual int camera_getFaceWidth(int in_cameraIndex) = 0;
    virtual int camera_getFaceHeight(int in_cameraIndex) = 0;

    // The video encoder: answers the address of its frame buffer (0: none).
    virtual int64_t mediaRecorder_prepareForVideoRecording(const std::string& in_path, int in_width, int in_height) = 0;
    virtual void mediaRecorder_recordVideoFrame() = 0;
    virtual void mediaRecorder_endVideoRecording() = 0;
    virtual bool mediaRecorder_isVideoRecordingEnded() = 0;
    virtual void mediaRecorder_interleaveMedia(const std::string& in_output, const std::string& in_video,
                                               const std::string& in_audio) = 0;
    virtual bool mediaRecorder_hasInterleavingFinished() = 0;

    // The engine texture behind a display texture id (what the device's plug-in hands over as
    // a native GL texture); null for an unknown id.
    virtual std::shared_ptr<engine::Texture> FindDisplayTexture(int in_textureId) = 0;
};

// The World's context entry holding the run's plug-in (the Linux one, or a test's fake).
struct CameraPluginSlot {
    std::unique_ptr<CameraPlugin> m_plugin;
};

} // namespace platform
