// The selfie camera's costs: the landmark worker on the 640x480 test photo while it tracks the
// face and when it must search (HOG), and the main thread's share of one camera frame (ring
// fill, display upload, hand-over, face luminance, smoothing and mesh), with its allocations.

#include "bench/common/AllocationCounter.h"
#include "camera/mesh/FaceMesh.h"
#include "camera/service/FaceData.h"
#include "camera/worker/FaceRecognitionWorker.h"
#include "engine/io/Files.h"
#include "engine/render/Png.h"
#include "platform/camera/LinuxCameraPlugin.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

std::filesystem::path DataRoot() {
    const char* data = std::getenv("MAKEOVER_DATA_DIR");
    return data != nullptr ? std::filesystem::path(data) : std::filesystem::path("build-bench/data");
}

struct PhotoRing {
    PhotoRing() {
        const auto bytes = engine::Files::ReadBytes(DataRoot() / "Camera/SelfieStill.png");
        if (!bytes) return;
        photo = engine::DecodePng(*bytes, 3);
        if (!photo) return;
        const int frameBytes = photo->m_width * photo->m_height * 3;
        ring.assign(static_cast<std::size_t>(frameBytes) * 2, 128);  // slot 1: a blank grey frame
        std::copy(photo->m_pixels.begin(), photo->m_pixels.end(), ring.begin());
        data = {photo->m_width, photo->m_height, frameBytes, 0, 2, static_cast<int64_t>(reinterpret_cast<intptr_t>(ring.data()))};
    }
    std::optional<engine::PngImage> photo;
    std::vector<uint8_t> ring;
    game::FaceRecognitionNative::Data data;
};

void RunFrame(game::FaceRecognitionWorker& io_worker, int in_frame, const game::FaceRecognitionNative::Data& in_data) {
    io_worker.Process(in_frame, in_data);
    while (io_worker.IsRunning()) std::this_thread::sleep_for(std::chrono::microseconds(20));
}

// Every frame the photo: after the first search the detector tracks the face from its last fit.
void BM_WorkerTrackingFrame(benchmark::State& io_state) {
    PhotoRing photo;
    if (!photo.photo) {
        io_state.SkipWithError("no test photo (Camera/SelfieStill.png in MAKEOVER_DATA_DIR)");
        return;
    }
    game::FaceRecognitionWorker worker(nullptr, game::FaceRecognitionWorker::ResolveModelPath(), game::MakeDlibLandmarkDetector);
    RunFrame(worker, 0, photo.data);  // model load and the first search
    int faces = 0;
    for (auto _ : io_state) {
        RunFrame(worker, 0, photo.data);
        faces += worker.Results().count;
    }
    io_state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(io_state.iterations()), benchmark::Counter::kIsRate);
    io_state.counters["faces_per_frame"] = static_cast<double>(faces) / static_cast<double>(io_state.iterations());
}
BENCHMARK(BM_WorkerTrackingFrame)->UseRealTime()->Unit(benchmark::kMillisecond);

// Photo and blank frames in turn: the blank ends tracking, so every photo frame is a HOG search.
void BM_WorkerSearchFrame(benchmark::State& io_state) {
    PhotoRing photo;
    if (!photo.photo) {
        io_state.SkipWithError("no test photo (Camera/SelfieStill.png in MAKEOVER_DATA_DIR)");
        return;
    }
    game::FaceRecognitionWorker worker(nullptr, game::FaceRecognitionWorker::ResolveModelPath(), game::MakeDlibLandmarkDetector);
    RunFrame(worker, 0, photo.data);
    for (auto _ : io_state) {
        io_state.PauseTiming();
        RunFrame(worker, 1, photo.data);
        io_state.ResumeTiming();
        RunFrame(worker, 0, photo.data);
    }
}
BENCHMARK(BM_WorkerSearchFrame)->UseRealTime()->Unit(benchmark::kMillisecond);

// What the main thread does per camera frame, the worker's share left out: the plug-in fills
// the ring and uploads the display frame, one frame is handed over, a measurement gets its
// luminance, the low-pass runs and the face mesh is rebuilt.
void BM_MainThreadCameraFrame(benchmark::State& io_state) {
    platform::CameraSettings settings;
    settings.m_headless = true;
    platform::LinuxCameraPlugin plugin(settings, DataRoot());
    if (!plugin.camera_hasAnyCamera()) {
        io_state.SkipWithError("no camera still in MAKEOVER_DATA_DIR");
        return;
    }
    plugin.camera_startSession();
    double seconds = 0.0;
    plugin.Poll(seconds);
    const int width = plugin.camera_getFrameCaptureWidth();
    const int height = plugin.camera_getFrameCaptureHeight();
    const int texture = plugin.camera_setupDisplayTexture(width, height);
    plugin.camera_setRenderFrameOffset(3);
    const game::FaceRecognitionNative::Data data{width, height, width * height * 3, 3, plugin.camera_getNumFrameCaptureBuffers(),
                                                 plugin.camera_getFrameCaptureBufferAddress()};
    // A worker whose detector answers at once, so that every frame hands one over.
    struct Instant final : game::LandmarkDetector {
        void SetImage(const uint8_t*, int, int, int, bool) override {}
        void FindFaces(double, std::vector<game::FaceRectangle>& out_faces) override { out_faces.assign(1, {230, 130, 200, 200}); }
        void FitLandmarks(const game::FaceRectangle&, game::FaceLandmarks& out_points) override { out_points.fill({300, 200}); }
    };
    game::FaceRecognitionWorker worker(nullptr, "unused.dat",
                                       [](const std::filesystem::path&) { return std::make_unique<Instant>(); });
    game::FaceMesh mesh;
    game::FaceData face, previous;
    face.rect = {230, 130, 200, 220};
    int frame = 0;
    const auto cameraFrame = [&] {
        seconds += 1.0 / 30.0;
        plugin.Poll(seconds);
        plugin.camera_updateDisplayTexture(texture);
        if (!worker.IsRunning()) {
            if (worker.Results().frame >= 0) face.CalculateFaceLuminance(worker.PixelBuffer(), width, height, 0.5f);
            worker.Results().frame = -1;
            worker.Process(plugin.camera_getCameraFrameIndex(), data);
        }
        face.frame = ++frame;
        game::LowPass(face, previous, 0.3f * static_cast<float>(width));
        mesh.UpdateMesh(frame, previous, static_cast<float>(width), static_cast<float>(height));
    };
    for (int i = 0; i < 30; ++i) cameraFrame();  // the buffers settle
    uint64_t allocations = 0;
    for (auto _ : io_state) {
        const bench::ThreadAllocationScope scope;  // the worker allocates on its own thread
        cameraFrame();
        allocations += scope.Count();
    }
    io_state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(io_state.iterations());
}
BENCHMARK(BM_MainThreadCameraFrame)->Unit(benchmark::kMicrosecond);

} // namespace
