/*
 * Serves camera frames from a picture source or webcam through a ring of eight buffers. The first
 * camera question or session start picks the sources; camera_startSession sizes the ring, Poll
 * writes due frames into it, and camera_updateDisplayTexture copies the render frame to the
 * texture. Frame numbers run on across sessions, and a frame's number modulo eight gives its slot.
 * A session counts as ready only after a Poll has delivered a frame.
 */
#include "platform/camera/LinuxCameraPlugin.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "platform/camera/CameraSource.h"

#include <array>
#include <cstring>
#include <string>
#include <system_error>

namespace platform {

namespace {

// The position of a name is its status number, so the order must stay.
constexpr std::array<std::string_view, 4> k_permissionNames{"NotDetermined", "Restricted", "Denied", "Authorized"};
constexpr int k_authorised = 3;
constexpr int k_notDetermined = 0;

} // namespace

// Accepts the exact name or the digit: "Denied" and "2" both give 2. out_status is untouched on
// false.
bool ParseCameraPermission(std::string_view in_text, int& out_status) {
    for (std::size_t i = 0; i < k_permissionNames.size(); ++i) {
        if (in_text == k_permissionNames[i] || in_text == std::to_string(i)) {
            out_status = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

// Compacts argv in place: {app, --camera-source, v4l2, -x} becomes {app, -x} with a count of 2.
// io_argc is written only on success.
bool ExtractCameraArguments(int& io_argc, char** io_argv, CameraSettings& out_settings, std::string& out_error) {
    int kept = 1;
    for (int i = 1; i < io_argc; ++i) {
        const std::string_view flag = io_argv[i];
        if (flag != "--camera-source" && flag != "--camera-permission") {
            io_argv[kept++] = io_argv[i];
            continue;
        }
        if (i + 1 >= io_argc) {
            out_error = std::string(flag) + " wants a value";
            return false;
        }
        const std::string_view value = io_argv[++i];
        if (flag == "--camera-source") {
            out_settings.m_source = std::string(value);
        } else if (!ParseCameraPermission(value, out_settings.m_permission)) {
            out_error = "--camera-permission wants NotDetermined, Restricted, Denied or Authorized (or 0 to 3), not '" +
                        std::string(value) + "'";
            return false;
        }
    }
    io_argc = kept;
    // Keeps the null end that argv has by convention; kept never passes the old count, so the
    // entry exists.
    io_argv[kept] = nullptr;
    return true;
}

// m_permission reads m_settings, not the moved-from parameter, which relies on m_settings being
// declared first.
LinuxCameraPlugin::LinuxCameraPlugin(CameraSettings in_settings, std::filesystem::path in_dataRoot)
    : m_settings(std::move(in_settings)), m_dataRoot(std::move(in_dataRoot)), m_permission(m_settings.m_permission) {}

// Defined here because the header only forward-declares CameraSource, and deleting the cameras
// needs the full type.
LinuxCameraPlugin::~LinuxCameraPlugin() = default;

std::unique_ptr<CameraSource> LinuxCameraPlugin::OpenStill() {
    const std::filesystem::path still = m_dataRoot / (std::string(k_stillPath) + ".png");
    auto source = std::make_unique<PictureSequenceSource>(std::vector<std::filesystem::path>{still});
    if (!source->Open()) {
        engine::Log::Warning("LinuxCameraPlugin::OpenStill", "no packaged still at '{}'; there is no camera",
                             still.string());
        return nullptr;
    }
    return source;
}

// Chosen once, on the first question about cameras, so that runs without the selfie open nothing.
void LinuxCameraPlugin::ResolveCameras() {
    if (m_resolved) return;
    // Set before anything is tried, so a run that finds no camera does not search again.
    m_resolved = true;
    const std::string& wanted = m_settings.m_source;
    const bool tryWebcam = wanted == "v4l2" || (wanted.empty() && !m_settings.m_headless);
    if (tryWebcam) {
        for (int index = 0; index < 2; ++index) {
            if (!HasV4l2Device(index)) continue;
            std::unique_ptr<CameraSource> webcam = MakeV4l2Source(index);
            // The first webcam that opens counts as the front camera, a second one as the back. If
            // only /dev/video1 opens, it is the front camera.
            if (webcam->Open()) m_cameras.push_back({std::move(webcam), m_cameras.empty()});
        }
        if (m_cameras.empty() && wanted == "v4l2") {
            engine::Log::Warning("LinuxCameraPlugin::ResolveCameras", "no webcam opens; the packaged still stands in");
        }
    } else if (!wanted.empty()) {
        std::error_code error;
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(wanted, error)) {
            files = PictureSequenceSource::ListFolder(wanted);
        } else {
            files.push_back(wanted);
        }
        auto pictures = std::make_unique<PictureSequenceSource>(std::move(files));
        if (pictures->Open()) {
            m_cameras.push_back({std::move(pictures), true});
        } else {
            engine::Log::Warning("LinuxCameraPlugin::ResolveCameras",
                                 "camera source '{}' gives no picture; the packaged still stands in", wanted);
        }
    }
    // Reached with an empty list when no webcam or picture opened, and also for a headless run
    // with no source named.
    if (m_cameras.empty()) {
        if (std::unique_ptr<CameraSource> still = OpenStill()) m_cameras.push_back({std::move(still), true});
    }
}

void LinuxCameraPlugin::camera_tryRequestPermission() {
    // A desktop user asked once grants it; a refusal stays until changed in the settings.
    if (m_permission == k_notDetermined) m_permission = k_authorised;
}

bool LinuxCameraPlugin::camera_hasFrontCamera() {
    ResolveCameras();
    for (const Camera& camera : m_cameras) if (camera.m_front) return true;
    return false;
}

bool LinuxCameraPlugin::camera_hasBackCamera() {
    ResolveCameras();
    for (const Camera& camera : m_cameras) if (!camera.m_front) return true;
    return false;
}

bool LinuxCameraPlugin::camera_hasAnyCamera() {
    ResolveCameras();
    return !m_cameras.empty();
}

// Does nothing when a session runs or no camera exists, and leaves the session stopped if the
// source fails to open. Callers learn of success through camera_isReady, after a Poll.
void LinuxCameraPlugin::camera_startSession() {
    ResolveCameras();
    if (m_running || m_cameras.empty()) return;
    CameraSource& source = *m_cameras[m_currentCamera].m_source;
    if (!source.Open()) return;
    m_width = source.GetWidth();
    m_height = source.GetHeight();
    const std::size_t ringSize = static_cast<std::size_t>(m_width) * m_height * 3 * k_bufferCount;
    // Reallocated only for a new frame size, which keeps the buffer address valid across sessions
    // of equal size. At 640x480 the ring takes 640 * 480 * 3 * 8 = 7372800 bytes.
    if (m_ring.size() != ringSize) m_ring.assign(ringSize, 0);
    m_running = true;
    m_sessionStart = -1.0;
    m_sessionFrames = 0;
    // Numbering continues: if the last session ended at frame 41, this one starts at 42, and older
    // frames left in the ring do not make it ready.
    m_sessionFirstFrame = m_newestFrame + 1;
}

void LinuxCameraPlugin::Poll(double in_seconds) {
    if (!m_running) return;
    // The session clock starts at the first poll, not at camera_startSession, so the source sees 0
    // seconds first.
    if (m_sessionStart < 0.0) m_sessionStart = in_seconds;
    CameraSource& source = *m_cameras[m_currentCamera].m_source;
    const std::size_t frameBytes = static_cast<std::size_t>(m_width) * m_height * 3;
    // At most a ring's worth a poll: after a long stall the source catches up over several frames.
    for (int written = 0; written < k_bufferCount; ++written) {
        const int64_t next = m_newestFrame + 1;
        // Frame 10 goes to slot 10 % 8 = 2, overwriting frame 2.
        std::span<uint8_t> slot(m_ring.data() + frameBytes * static_cast<std::size_t>(next % k_bufferCount), frameBytes);
        if (!source.ReadFrame(in_seconds - m_sessionStart, m_sessionFrames, slot)) break;
        // The counters advance only after a successful read, so a number is not used up when no
        // frame is due.
        m_newestFrame = next;
        ++m_sessionFrames;
    }
}

// Ask again after a session starts with another frame size, since the ring may then have moved.
int64_t LinuxCameraPlugin::camera_getFrameCaptureBufferAddress() {
    return static_cast<int64_t>(reinterpret_cast<intptr_t>(m_ring.data()));
}

// Each call replaces the held texture under a fresh id, so earlier ids no longer resolve.
int LinuxCameraPlugin::camera_setupDisplayTexture(int in_width, int in_height) {
    m_displayTexture = std::make_shared<engine::Texture>(in_width, in_height, engine::TextureFormat::RGB24);
    m_displayTexture->SetName("CameraDisplay");
    m_displayTextureId = m_nextTextureId++;
    return m_displayTextureId;
}

int LinuxCameraPlugin::camera_getRenderFrameIndex() {
    if (!camera_isReady()) return -1;
    // Never a frame older than the session (its slot may hold another camera's picture).
    const int64_t render = std::max(m_sessionFirstFrame, m_newestFrame - m_renderOffset);
    return static_cast<int>(render);
}

void LinuxCameraPlugin::camera_updateDisplayTexture(int in_textureId) {
    if (in_textureId != m_displayTextureId || m_displayTexture == nullptr || !camera_isReady()) return;
    // A whole frame is uploaded as raw bytes, so a texture of another size is left as it is.
    if (m_displayTexture->GetWidth() != m_width || m_displayTexture->GetHeight() != m_height) return;
    const std::size_t frameBytes = static_cast<std::size_t>(m_width) * m_height * 3;
    const int64_t render = camera_getRenderFrameIndex();
    m_displayTexture->LoadRawData({m_ring.data() + frameBytes * static_cast<std::size_t>(render % k_bufferCount), frameBytes});
    m_displayTexture->Apply();
}

// Frame numbers and the ring survive. The display texture is destroyed even if a caller still
// holds the pointer from FindDisplayTexture, so such pointers should be dropped by then.
void LinuxCameraPlugin::camera_stopSession() {
    if (m_running) m_cameras[m_currentCamera].m_source->Close();
    m_running = false;
    if (m_displayTexture != nullptr) m_displayTexture->Destroy();
    m_displayTexture.reset();
    m_displayTextureId = -1;
}

// Only the choice changes here; frame size and ring follow in camera_startSession. The order is
// therefore stop, change, start. With a single camera nothing changes.
void LinuxCameraPlugin::camera_changeCamera() {
    ResolveCameras();
    if (m_cameras.size() > 1) m_currentCamera = (m_currentCamera + 1) % m_cameras.size();
}

int64_t LinuxCameraPlugin::mediaRecorder_prepareForVideoRecording(const std::string& in_path, int, int) {
    engine::Log::Warning("LinuxCameraPlugin::mediaRecorder_prepareForVideoRecording",
                         "no video encoder on this device; '{}' is not recorded", in_path);
    return 0;
}

std::shared_ptr<engine::Texture> LinuxCameraPlugin::FindDisplayTexture(int in_textureId) {
    // Without a texture the current id is -1, and asking for -1 still gives null because the
    // pointer is empty too.
    return in_textureId == m_displayTextureId ? m_displayTexture : nullptr;
}

// The returned reference is good while the slot keeps this plug-in. Each call adds another frame
// handler, so install once per World.
LinuxCameraPlugin& InstallCameraPlugin(engine::World& io_world, CameraSettings in_settings) {
    auto plugin = std::make_unique<LinuxCameraPlugin>(std::move(in_settings), io_world.GetRoots().m_data);
    LinuxCameraPlugin& installed = *plugin;
    io_world.GetContext().Get<CameraPluginSlot>().m_plugin = std::move(plugin);
    io_world.AddStageHandler(engine::World::Stage::INPUT, [&io_world] {
        CameraPluginSlot* slot = io_world.GetContext().Find<CameraPluginSlot>();
        // The handler goes through the slot instead of capturing the plug-in, so replacing the
        // plug-in leaves no dangling pointer; a fake of another type is simply not polled.
        if (auto* linuxPlugin = slot != nullptr ? dynamic_cast<LinuxCameraPlugin*>(slot->m_plugin.get()) : nullptr) {
            linuxPlugin->Poll(io_world.GetClock().GetRealtimeSinceStartupAsDouble());
        }
    });
    return installed;
}

} // namespace platform
