/*
 * Forwards static calls to the camera plug-in held by the World's state, and gives a fixed
 * fallback answer when there is no World or no plug-in. GetState makes that state on first use.
 * After StartSession the caller polls IsReady, which fills the frame-buffer record and the display
 * texture; UpdateFrame then refreshes that texture. StopSession drops the texture, which makes the
 * next ready IsReady set everything up again. Recording is a separate sequence: StartRecording,
 * RecordFrame for the frames, StopRecording, then polling HasRecordingFinished.
 */
#include "camera/native/FaceRecognitionNative.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "platform/camera/CameraPlugin.h"

#include <algorithm>
#include <cstring>

namespace game {

struct FaceRecognitionNative::State {
    State() {
        // The slot is read once, here, so the plug-in has to be installed before the first call
        // that creates this state. The state keeps a plain pointer and does not own the plug-in,
        // which therefore has to outlive it.
        auto* slot = engine::World::FindCurrent<platform::CameraPluginSlot>();
        m_plugin = slot != nullptr ? slot->m_plugin.get() : nullptr;
        if (m_plugin == nullptr) {
            engine::Log::Warning("FaceRecognitionNative::State", "no camera plug-in installed; the camera stays off");
        }
    }
    Data m_data;
    std::shared_ptr<engine::Texture> m_texture;
    // -1 until IsReady has set up a display texture, and again after StopSession.
    int m_displayTexId = -1;
    // Native address that RecordFrame copies to; 0 means no buffer, and the copy is skipped.
    int64_t m_videoFrameTransferBuffer = 0;
    platform::CameraPlugin* m_plugin = nullptr;
};

// SetRenderOffset calls GetState itself, so the state has to be in the context first; otherwise
// the two would call each other without end. By the time the first caller gets the state, its
// render offset is already 10.
FaceRecognitionNative::State* FaceRecognitionNative::GetState() {
    engine::World* world = engine::World::Current();
    if (world == nullptr) return nullptr;
    if (State* state = world->GetContext().Find<State>()) return state;
    world->GetContext().Emplace<State>();
    SetRenderOffset(10);
    return world->GetContext().Find<State>();
}

namespace {

// The plug-in of the current World's bridge, or null (no World, no plug-in).
platform::CameraPlugin* Plugin(FaceRecognitionNative::State* in_state) {
    return in_state != nullptr ? in_state->m_plugin : nullptr;
}
} // namespace

FaceRecognitionNative::Data& FaceRecognitionNative::SessionData() {
    // Outside a World there is no session: callers get an empty record of their own thread.
    static thread_local Data t_noSession;
    State* state = GetState();
    if (state != nullptr) return state->m_data;
    // Cleared on each such call, so values written to the record outside a World do not reach the
    // next caller.
    t_noSession = Data{};
    return t_noSession;
}

// Null until IsReady has found a texture, and again after StopSession. The returned share keeps
// the texture object alive even when the state lets go of it.
std::shared_ptr<engine::Texture> FaceRecognitionNative::SessionTexture() {
    State* state = GetState();
    return state != nullptr ? state->m_texture : nullptr;
}

platform::CameraPlugin* FaceRecognitionNative::GetPlugin() { return Plugin(GetState()); }

FaceRecognitionNative::AVAuthorizationStatus FaceRecognitionNative::AuthorizationStatus() {
    platform::CameraPlugin* plugin = GetPlugin();
    const int status = plugin != nullptr ? plugin->camera_getPermissionStatus() : 0;
    // The clamp keeps the cast inside the named values: a status of -1 becomes 0, not determined,
    // which is also the answer without a plug-in.
    return static_cast<AVAuthorizationStatus>(std::clamp(status, 0, 3));
}

void FaceRecognitionNative::RequestAuthorization() {
    if (platform::CameraPlugin* plugin = GetPlugin()) plugin->camera_tryRequestPermission();
}

FaceRecognitionNative::MicAuthorizationStatus FaceRecognitionNative::GetMicAuthorizationStatus() {
    platform::CameraPlugin* plugin = GetPlugin();
    const int status = plugin != nullptr ? plugin->mediaRecorder_getMicPermissionStatus() : 0;
    // Same clamp as for the camera, but the microphone has three states, so the upper end is 2.
    return static_cast<MicAuthorizationStatus>(std::clamp(status, 0, 2));
}

void FaceRecognitionNative::RequestMicAuthorization() {
    if (platform::CameraPlugin* plugin = GetPlugin()) plugin->mediaRecorder_tryRequestMicPermission();
}

bool FaceRecognitionNative::HasFrontCamera() {
    platform::CameraPlugin* plugin = GetPlugin();
    return plugin != nullptr && plugin->camera_hasFrontCamera();
}

bool FaceRecognitionNative::HasBackCamera() {
    platform::CameraPlugin* plugin = GetPlugin();
    return plugin != nullptr && plugin->camera_hasBackCamera();
}

// Nothing is reported back, neither success nor the lack of a camera; the caller learns that the
// session runs by polling IsReady.
void FaceRecognitionNative::StartSession() {
    platform::CameraPlugin* plugin = GetPlugin();
    if (plugin != nullptr && plugin->camera_hasAnyCamera()) plugin->camera_startSession();
}

// This query also does the set-up, with a null m_texture as the sign that it is still due. If no
// texture is found the set-up is repeated on the next call. True means that the plug-in is ready,
// so a caller that needs the texture still has to test SessionTexture for null.
bool FaceRecognitionNative::IsReady() {
    State* state = GetState();
    platform::CameraPlugin* plugin = Plugin(state);
    if (plugin == nullptr || !plugin->camera_isReady()) return false;
    if (state->m_texture == nullptr) {
        Data& data = state->m_data;
        data.width = plugin->camera_getFrameCaptureWidth();
        data.height = plugin->camera_getFrameCaptureHeight();
        // Counts tightly packed rows: 640 x 480 at 3 bytes gives 921600 bytes.
        data.bytesPerBuffer = data.width * data.height * k_bytesPerPixel;
        data.pixelBufferCount = plugin->camera_getNumFrameCaptureBuffers();
        data.pixelBuffers = plugin->camera_getFrameCaptureBufferAddress();
        state->m_displayTexId = plugin->camera_setupDisplayTexture(data.width, data.height);
        // Has to follow the line that stores m_displayTexId, because the texture is looked up by
        // that id.
        RefreshTexture();
    }
    return true;
}

void FaceRecognitionNative::RefreshTexture() {
    State* state = GetState();
    platform::CameraPlugin* plugin = Plugin(state);
    if (plugin == nullptr) return;
    // Without a texture: the plug-in's display texture is wrapped; with one, it is bound again
    // to whatever the plug-in now holds under the id.
    std::shared_ptr<engine::Texture> texture = plugin->FindDisplayTexture(state->m_displayTexId);
    if (texture == nullptr) {
        engine::Log::Warning("FaceRecognitionNative::RefreshTexture", "the plug-in has no display texture {}; no image",
                             state->m_displayTexId);
        // An earlier texture stays in place when the lookup fails.
        return;
    }
    texture->SetFilterMode(engine::FilterMode::BILINEAR);
    state->m_texture = std::move(texture);
}

int FaceRecognitionNative::GetIndexOfCamera() {
    platform::CameraPlugin* plugin = GetPlugin();
    return plugin != nullptr ? plugin->camera_getCameraFrameIndex() : -1;
}

int FaceRecognitionNative::GetIndexOfRender() {
    platform::CameraPlugin* plugin = GetPlugin();
    return plugin != nullptr ? plugin->camera_getRenderFrameIndex() : -1;
}

void FaceRecognitionNative::SetRenderOffset(int in_offset) {
    State* state = GetState();
    if (state == nullptr) return;
    // Recorded even without a plug-in, so SessionData shows the requested offset either way.
    state->m_data.renderOffset = in_offset;
    if (state->m_plugin != nullptr) state->m_plugin->camera_setRenderFrameOffset(in_offset);
}

// Passes on the id that IsReady stored, so it belongs after a ready IsReady and before
// StopSession.
void FaceRecognitionNative::UpdateFrame() {
    State* state = GetState();
    if (platform::CameraPlugin* plugin = Plugin(state)) plugin->camera_updateDisplayTexture(state->m_displayTexId);
}

void FaceRecognitionNative::StopSession() {
    State* state = GetState();
    platform::CameraPlugin* plugin = Plugin(state);
    if (plugin == nullptr) return;
    plugin->camera_stopSession();
    // Resetting the texture is what makes IsReady read sizes and buffers afresh. m_data keeps its
    // last values until then, so its figures are no sign of a running session.
    state->m_texture.reset();
    state->m_displayTexId = -1;
}

void FaceRecognitionNative::ChangeCamera() {
    if (platform::CameraPlugin* plugin = GetPlugin()) plugin->camera_changeCamera();
}

void FaceRecognitionNative::StartRecording(const std::string& in_path, int in_width, int in_height) {
    State* state = GetState();
    if (platform::CameraPlugin* plugin = Plugin(state)) {
        state->m_videoFrameTransferBuffer = plugin->mediaRecorder_prepareForVideoRecording(in_path, in_width, in_height);
    }
}

// The copy takes its length from in_pixels alone, so the caller must pass no more bytes than the
// buffer prepared for StartRecording's size holds. With a buffer address of 0 the copy is left
// out, but the plug-in is still asked to record a frame.
void FaceRecognitionNative::RecordFrame(std::span<const uint8_t> in_pixels, int) {
    State* state = GetState();
    platform::CameraPlugin* plugin = Plugin(state);
    if (plugin == nullptr) return;
    if (state->m_videoFrameTransferBuffer != 0) {
        std::memcpy(reinterpret_cast<void*>(static_cast<intptr_t>(state->m_videoFrameTransferBuffer)), in_pixels.data(),
                    in_pixels.size());
    }
    plugin->mediaRecorder_recordVideoFrame();
}

void FaceRecognitionNative::StopRecording() {
    if (platform::CameraPlugin* plugin = GetPlugin()) plugin->mediaRecorder_endVideoRecording();
}

// True without a plug-in, so a caller that waits for the end does not wait forever.
bool FaceRecognitionNative::HasRecordingFinished() {
    platform::CameraPlugin* plugin = GetPlugin();
    return plugin == nullptr || plugin->mediaRecorder_isVideoRecordingEnded();
}

void FaceRecognitionNative::InterleaveMedia(const std::string& in_output, const std::string& in_video,
                                            const std::string& in_audio) {
    if (platform::CameraPlugin* plugin = GetPlugin()) plugin->mediaRecorder_interleaveMedia(in_output, in_video, in_audio);
}

// Answers true without a plug-in for the same reason as HasRecordingFinished.
bool FaceRecognitionNative::HasInterleavingFinished() {
    platform::CameraPlugin* plugin = GetPlugin();
    return plugin == nullptr || plugin->mediaRecorder_hasInterleavingFinished();
}

} // namespace game
