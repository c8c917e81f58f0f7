/*
 * Stands in for the camera so that tests can check which calls were made and in what order. A test
 * sets the public fields, runs the code under test and compares what Take returns; Take also
 * empties the list, so the next check sees newer calls alone. Most overrides pass through one of
 * the two Log overloads, the second of which hands the field's value back as the answer. The list
 * has no lock, so the face queries, which arrive from the worker thread, leave it alone.
 * camera_setupDisplayTexture has to run before FindDisplayTexture can return a texture.
 */
#pragma once
// A camera plug-in for tests that records the name of every call in order and answers from
// its fields: a ring it owns, a display texture, and face detection of its own when asked.

#include "engine/render/Texture.h"
#include "platform/camera/CameraPlugin.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game::testing {

class RecordingCameraPlugin final : public platform::CameraPlugin {
public:
    std::vector<std::string> m_calls;
    int m_permission = 3;
    bool m_hasCamera = true;
    bool m_ready = false;
    int m_width = 8;
    int m_height = 6;
    int m_buffers = 4;
    int m_cameraIndex = -1;
    int m_renderIndex = -1;
    // One flag answers both whether detection is supported and whether a face is there, so support
    // without a face cannot be set up.
    bool m_nativeFaces = false;
    bool m_recordingEnded = false;
    bool m_interleaved = false;
    // Holds 576 bytes: 8 x 6 pixels, 3 bytes each, in 4 buffers. It does not follow m_width,
    // m_height or m_buffers, so a test that raises them must resize it too.
    std::vector<uint8_t> m_ring = std::vector<uint8_t>(8 * 6 * 3 * 4);
    std::shared_ptr<engine::Texture> m_texture;

    // The calls since the last Take, and forgets them.
    std::vector<std::string> Take() { return std::exchange(m_calls, {}); }

    int camera_getPermissionStatus() override { return Log("camera_getPermissionStatus", m_permission); }
    void camera_tryRequestPermission() override { Log("camera_tryRequestPermission"); }
    int mediaRecorder_getMicPermissionStatus() override { return Log("mediaRecorder_getMicPermissionStatus", 1); }
    void mediaRecorder_tryRequestMicPermission() override { Log("mediaRecorder_tryRequestMicPermission"); }
    bool camera_hasFrontCamera() override { return Log("camera_hasFrontCamera", m_hasCamera); }
    bool camera_hasBackCamera() override { return Log("camera_hasBackCamera", false); }
    bool camera_hasAnyCamera() override { return Log("camera_hasAnyCamera", m_hasCamera); }
    void camera_startSession() override { Log("camera_startSession"); }
    bool camera_isReady() override { return Log("camera_isReady", m_ready); }
    int camera_getFrameCaptureWidth() override { return Log("camera_getFrameCaptureWidth", m_width); }
    int camera_getFrameCaptureHeight() override { return Log("camera_getFrameCaptureHeight", m_height); }
    int camera_getNumFrameCaptureBuffers() override { return Log("camera_getNumFrameCaptureBuffers", m_buffers); }
    int64_t camera_getFrameCaptureBufferAddress() override {
        // The address stays valid only while m_ring is neither resized nor destroyed.
        return Log("camera_getFrameCaptureBufferAddress", static_cast<int64_t>(reinterpret_cast<intptr_t>(m_ring.data())));
    }
    int camera_setupDisplayTexture(int in_width, int in_height) override {
        // Each call replaces the earlier texture, yet the id stays 7, the one FindDisplayTexture
        // knows.
        m_texture = std::make_shared<engine::Texture>(in_width, in_height, engine::TextureFormat::RGB24);
        return Log("camera_setupDisplayTexture", 7);
    }
    int camera_getCameraFrameIndex() override { return Log("camera_getCameraFrameIndex", m_cameraIndex); }
    int camera_getRenderFrameIndex() override { return Log("camera_getRenderFrameIndex", m_renderIndex); }
    void camera_setRenderFrameOffset(int in_offset) override {
        Log("camera_setRenderFrameOffset(" + std::to_string(in_offset) + ")");
    }
    void camera_updateDisplayTexture(int in_id) override { Log("camera_updateDisplayTexture(" + std::to_string(in_id) + ")"); }
    void camera_stopSession() override { Log("camera_stopSession"); }
    void camera_changeCamera() override { Log("camera_changeCamera"); }
    // Face detection comes from the worker thread: not recorded.
    bool camera_isFaceDetectionSupported() override { return m_nativeFaces; }
    bool camera_isFaceDetected(int) override { return m_nativeFaces; }
    // The four answers differ, so a mix-up of position and size shows in a test.
    int camera_getFaceX(int) override { return 3; }
    int camera_getFaceY(int) override { return 4; }
    int camera_getFaceWidth(int) override { return 5; }
    int camera_getFaceHeight(int) override { return 6; }
    // The path goes into the recorded text; the two numbers are dropped.
    int64_t mediaRecorder_prepareForVideoRecording(const std::string& in_path, int, int) override {
        Log("mediaRecorder_prepareForVideoRecording(" + in_path + ")");
        return 0;
    }
    void mediaRecorder_recordVideoFrame() override { Log("mediaRecorder_recordVideoFrame"); }
    void mediaRecorder_endVideoRecording() override { Log("mediaRecorder_endVideoRecording"); }
    bool mediaRecorder_isVideoRecordingEnded() override { return Log("mediaRecorder_isVideoRecordingEnded", m_recordingEnded); }
    void mediaRecorder_interleaveMedia(const std::string&, const std::string&, const std::string&) override {
        Log("mediaRecorder_interleaveMedia");
    }
    bool mediaRecorder_hasInterleavingFinished() override { return Log("mediaRecorder_hasInterleavingFinished", m_interleaved); }
    std::shared_ptr<engine::Texture> FindDisplayTexture(int in_id) override { return in_id == 7 ? m_texture : nullptr; }

private:
    void Log(std::string in_call) { m_calls.push_back(std::move(in_call)); }
    // T is the field's own type, so a bool or int64_t answer comes back unconverted.
    template <class T> T Log(const char* in_call, T in_answer) {
        m_calls.emplace_back(in_call);
        return in_answer;
    }
};

} // namespace game::testing
