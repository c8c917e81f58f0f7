/*
 * Moves camera frames from the main thread to a detector thread and brings faces with landmarks
 * back. Process copies one ring slot, clears the result count, raises m_running and signals the
 * event; Update then runs ProcessFrame and lowers the flag, which hands the buffers and result
 * back. ProcessFrame takes the face either from the plug-in or from a search on a half-size grey
 * image, then fits landmarks and scales them to full-frame pixels. Stop must join the thread
 * before it frees what the thread uses.
 */
#include "camera/worker/FaceRecognitionWorker.h"

#include <pthread.h>

#include <cstdlib>
#include <cstring>

namespace game {

std::filesystem::path FaceRecognitionWorker::ResolveModelPath() {
    // A variable that is set but empty counts as unset, so the build's path is used.
    const char* configured = std::getenv("MAKEOVER_LANDMARK_MODEL");
    return configured != nullptr && *configured != '\0' ? std::filesystem::path(configured)
                                                         : std::filesystem::path(MAKEOVER_LANDMARK_MODEL);
}

FaceRecognitionWorker::FaceRecognitionWorker(platform::CameraPlugin* in_plugin, const std::filesystem::path& in_modelFile,
                                             const LandmarkDetectorFactory& in_factory)
    : m_plugin(in_plugin),
      m_detector(in_factory(in_modelFile)) {
    // Set before the thread starts, because Update leaves its loop as soon as it reads this flag
    // clear.
    m_alive.store(true, std::memory_order_release);
    m_running.store(false, std::memory_order_release);
    m_results.frame = -1;
    m_thread = std::thread([this] { Update(); });
    pthread_setname_np(m_thread.native_handle(), "FaceRecognitionW");  // 15 characters at most
}

FaceRecognitionWorker::~FaceRecognitionWorker() { Stop(); }

void FaceRecognitionWorker::Process(int in_frame, const FaceRecognitionNative::Data& in_data) {
    // A frame that arrives while the last one is in work is dropped, not queued. The count test
    // also keeps the modulo below from dividing by zero.
    if (!IsAlive() || IsRunning() || in_data.bytesPerBuffer <= 0 || in_data.pixelBufferCount <= 0) return;
    const std::size_t bytes = static_cast<std::size_t>(in_data.bytesPerBuffer);
    if (m_pixelBuffer.size() < bytes) m_pixelBuffer = std::vector<uint8_t>(bytes);
    // Grey bytes needed: one per RGB pixel at full size, or a quarter of that at half size. A
    // 640x480 frame has 921600 bytes, giving 307200 for the plug-in's detection and 76800
    // (320x240) for the half-size search.
    const std::size_t greyLength = FaceRecognitionNative::IsNativeFaceDetectionSupported(m_plugin)
                                       ? bytes / 3
                                       : (bytes / 4) / 3;
    if (m_downSampled.size() != greyLength) m_downSampled = std::vector<uint8_t>(greyLength);
    m_frameIndex = in_frame;
    // Frames go round the ring: with 3 buffers, frame 7 is in slot 1, one buffer length past the
    // start.
    const std::size_t slot = static_cast<std::size_t>(in_frame % in_data.pixelBufferCount);
    const auto* ring = reinterpret_cast<const uint8_t*>(static_cast<intptr_t>(in_data.pixelBuffers));
    std::memcpy(m_pixelBuffer.data(), ring + bytes * slot, bytes);
    m_width = in_data.width;
    m_height = in_data.height;
    m_results.frame = in_frame;
    m_results.deltaTime = 0;
    m_results.count = 0;
    // The flag goes up after all frame data is written and before the signal. Signalled first, the
    // worker could wake, find the flag clear and sleep again with the signal used up.
    m_running.store(true, std::memory_order_release);
    m_event.Set();
}

void FaceRecognitionWorker::Stop() {
    // A second call returns here, so the destructor may follow an explicit Stop.
    if (!m_alive.load(std::memory_order_acquire)) return;
    m_alive.store(false, std::memory_order_release);
    m_running.store(false, std::memory_order_release);
    // Wakes a sleeping worker so that it sees m_alive clear; without this the join would never
    // return.
    m_event.Set();
    if (m_thread.joinable()) m_thread.join();
    m_detector.reset();
    m_results = ResultData{};
    m_pixelBuffer = {};
    m_downSampled = {};
}

void FaceRecognitionWorker::Update() {
    if (m_detector != nullptr) m_detector->Prepare();
    while (m_alive.load(std::memory_order_acquire)) {
        // The flag decides, not the event: a signal left over from a frame already picked up costs
        // one extra turn of the loop.
        if (m_running.load(std::memory_order_acquire)) {
            ProcessFrame();
            m_running.store(false, std::memory_order_release);
        } else {
            m_event.Wait();
        }
    }
}

void FaceRecognitionWorker::ProcessFrame() {
    if (m_detector == nullptr) return;  // no detector was made: every frame has no face
    float scale = 1.0f;
    if (FaceRecognitionNative::IsNativeFaceDetectionSupported(m_plugin)) {
        m_results.faces.clear();
        if (FaceRecognitionNative::IsFaceDetected(m_plugin, m_frameIndex)) {
            // The plug-in's rectangle is already in full-frame pixels, so scale stays 1 on this
            // path.
            const FaceRecognitionNative::FaceRect rect = FaceRecognitionNative::GetFaceRect(m_plugin, m_frameIndex, 1.0f);
            m_results.faces.push_back({rect.x, rect.y, rect.width, rect.height});
            m_results.count = 1;
            if (m_downSampled.size() >= static_cast<std::size_t>(m_width) * m_height) {
                GreyscaleImage(m_pixelBuffer.data(), m_width, m_height, m_downSampled.data());
                m_detector->SetImage(m_downSampled.data(), m_width, m_height, 1, true);
            }
        } else {
            m_results.count = 0;
        }
    } else {
        // One row halves to none; the count stays at the 0 that Process wrote.
        if (m_height <= 1) return;
        DownsampleAndGreyscaleImageHalfRes(m_pixelBuffer.data(), m_width, m_height, m_downSampled.data());
        m_detector->SetImage(m_downSampled.data(), m_width / 2, m_height / 2, 1, true);
        m_detector->FindFaces(0.0, m_results.faces);
        m_results.count = static_cast<int32_t>(m_results.faces.size());
        scale = 2.0f;
    }
    if (m_results.count <= 0) return;
    // Arrays are kept and copied into: the list only grows and a later frame with fewer faces
    // leaves the extra entries as they were.
    if (m_results.points.size() < static_cast<std::size_t>(m_results.count)) m_results.points.resize(m_results.count);
    for (int32_t i = 0; i < m_results.count; ++i) {
        FaceRectangle& face = m_results.faces[i];
        FaceLandmarks& points = m_results.points[i];
        // The fit needs the rectangle in the detector's own image pixels, so scaling comes after
        // it. A half-size face at (40, 30), 100 wide, ends as (80, 60), 200 wide.
        m_detector->FitLandmarks(face, points);
        face = {face.x * scale, face.y * scale, face.width * scale, face.height * scale};
        for (glm::vec2& point : points) point *= scale;
    }
}

void FaceRecognitionWorker::GreyscaleImage(const uint8_t* in_rgb, int in_width, int in_height, uint8_t* out_grey) {
    const std::size_t count = static_cast<std::size_t>(in_width) * in_height;
    for (std::size_t i = 0; i < count; ++i) {
        const uint8_t* p = in_rgb + i * 3;
        // The sum is made in int, so three bytes cannot overflow; the division drops the
        // remainder: 10, 20 and 31 give 20.
        out_grey[i] = static_cast<uint8_t>((p[0] + p[1] + p[2]) / 3);
    }
}

void FaceRecognitionWorker::DownsampleAndGreyscaleImageHalfRes(const uint8_t* in_rgb, int in_width, int in_height,
                                                               uint8_t* out_grey) {
    if (in_height <= 1) return;
    const int outWidth = in_width / 2;
    // The stride uses the full width, so an odd width still steps by whole rows; the last odd
    // column or row is left out. A width of 5 gives 2 grey pixels, from columns 0 to 3.
    const std::size_t row = static_cast<std::size_t>(in_width) * 3;
    for (int i = 0; i < in_height / 2; ++i) {
        const uint8_t* top = in_rgb + row * static_cast<std::size_t>(2 * i);
        const uint8_t* bottom = top + row;
        for (int j = 0; j < outWidth; ++j) {
            const std::size_t x = static_cast<std::size_t>(2 * j) * 3;
            int channels[3];
            for (int c = 0; c < 3; ++c) {
                // Each channel averages a 2x2 block, rounding down: 10, 11, 12 and 13 sum to 46
                // and give 11.
                channels[c] = (top[x + c] + top[x + 3 + c] + bottom[x + c] + bottom[x + 3 + c]) >> 2;
            }
            out_grey[static_cast<std::size_t>(i) * outWidth + j] =
                static_cast<uint8_t>((channels[0] + channels[1] + channels[2]) / 3);
        }
    }
}

} // namespace game
