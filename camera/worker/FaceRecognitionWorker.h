#pragma once
// Finds faces and their 68 landmarks in one camera frame at a time on its own thread
// ("FaceRecognitionWorker"). The main thread copies a frame out of the plug-in's ring
// (Process), the thread works on it and writes the one result record. The hand-over has no
// lock and no queue: IsRunning, set with release ordering when a frame is handed over and
// cleared with release ordering when its result is written, says who may touch the result, the
// frame copy and the grey image (the main thread only while it reads clear with acquire
// ordering; the worker only while set). The thread sleeps on an auto-reset event. Owned by the
// face recognition service from its initialisation until it is unregistered.

#include "camera/native/FaceRecognitionNative.h"
#include "camera/worker/AutoResetEvent.h"
#include "camera/worker/LandmarkDetector.h"

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace game {

class FaceRecognitionWorker {
public:
    // The model file's packaged name; the path setting maps it to the installed model.
    static constexpr const char* k_shapePredictorAssetPath = "shape_predictor_68_face_landmarks_for_mobile.dat";

    struct ResultData {
        int64_t deltaTime = 0;
        int32_t frame = -1;                  // -1: no unconsumed result
        int32_t count = 0;
        std::vector<FaceRectangle> faces;    // full-resolution frame pixels, y downward
        std::vector<FaceLandmarks> points;   // entry i for face i; only grows
    };

    // The installed model for k_shapePredictorAssetPath: the environment's
    // MAKEOVER_LANDMARK_MODEL when set, else the build's setting (Debian's libdlib-data file).
    static std::filesystem::path ResolveModelPath();

    // Main thread. in_plugin answers the plug-in's own face detection; in_factory makes the
    // detector for the model file (MakeDlibLandmarkDetector in the game).
    FaceRecognitionWorker(platform::CameraPlugin* in_plugin, const std::filesystem::path& in_modelFile,
                          const LandmarkDetectorFactory& in_factory);
    ~FaceRecognitionWorker();
    FaceRecognitionWorker(const FaceRecognitionWorker&) = delete;
    FaceRecognitionWorker& operator=(const FaceRecognitionWorker&) = delete;

    // Main thread, only while alive and not running: copies frame in_frame out of the ring.
    void Process(int in_frame, const FaceRecognitionNative::Data& in_data);
    // Main thread: ends the thread after the frame in work, drops detector and buffers. Once.
    void Stop();

    bool IsAlive() const { return m_alive.load(std::memory_order_acquire); }
    bool IsRunning() const { return m_running.load(std::memory_order_acquire); }
    // Main thread, only while not running.
    ResultData& Results() { return m_results; }
    const std::vector<uint8_t>& PixelBuffer() const { return m_pixelBuffer; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

    // The grey conversions (exposed for tests): a plain average of the channels.
    static void GreyscaleImage(const uint8_t* in_rgb, int in_width, int in_height, uint8_t* out_grey);
    static void DownsampleAndGreyscaleImageHalfRes(const uint8_t* in_rgb, int in_width, int in_height, uint8_t* out_grey);

private:
    void Update();
    void ProcessFrame();

    platform::CameraPlugin* m_plugin;
    std::unique_ptr<LandmarkDetector> m_detector;
    std::thread m_thread;
    AutoResetEvent m_event;
    std::vector<uint8_t> m_pixelBuffer;
    std::vector<uint8_t> m_downSampled;
    int m_width = 0;
    int m_height = 0;
    std::atomic<bool> m_alive{false};
    std::atomic<bool> m_running{false};
    ResultData m_results;
    int m_frameIndex = 0;
};

} // namespace game
