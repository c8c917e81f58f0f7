// The worker's lock-free hand-over under ThreadSanitizer: the main thread hands over frames as
// fast as the worker frees itself, reads each result and checks that it belongs to its frame.

#include "camera/tests/FakeLandmarkDetector.h"
#include "camera/worker/FaceRecognitionWorker.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace game {
namespace {

TEST(WorkerThreadTests, EveryResultBelongsToTheFrameHandedOver) {
    constexpr int k_width = 8, k_height = 6, k_buffers = 4, k_frames = 400;
    const int bytes = k_width * k_height * 3;
    std::vector<uint8_t> ring(static_cast<std::size_t>(bytes) * k_buffers);
    FaceRecognitionNative::Data data{k_width, k_height, bytes, 0, k_buffers,
                                     static_cast<int64_t>(reinterpret_cast<intptr_t>(ring.data()))};
    auto record = std::make_shared<testing::FakeDetectorRecord>();
    record->m_faceFromImage = true;
    FaceRecognitionWorker worker(nullptr, "unused.dat", testing::FakeDetectorFactory(record));
    int handed = 0, checked = 0;
    while (checked < k_frames) {
        if (worker.IsRunning()) {
            std::this_thread::yield();
            continue;
        }
        FaceRecognitionWorker::ResultData& result = worker.Results();
        if (result.frame >= 0) {
            ASSERT_EQ(result.count, 1);
            // The fake's face x is the frame's grey value, scaled back by 2.
            EXPECT_EQ(result.faces[0].x, static_cast<float>((result.frame % 200) * 2));
            EXPECT_EQ(result.points[0][5].x, result.faces[0].x + 10.0f);
            result.frame = -1;
            ++checked;
        }
        const int frame = handed++;
        std::fill_n(ring.begin() + static_cast<std::ptrdiff_t>(bytes) * (frame % k_buffers), bytes,
                    static_cast<uint8_t>(frame % 200));
        worker.Process(frame, data);
    }
    worker.Stop();
    EXPECT_FALSE(worker.IsAlive());
}

TEST(WorkerThreadTests, StopRightAfterAHandOverEndsCleanly) {
    std::vector<uint8_t> ring(4 * 4 * 3, 7);
    FaceRecognitionNative::Data data{4, 4, 48, 0, 1, static_cast<int64_t>(reinterpret_cast<intptr_t>(ring.data()))};
    for (int round = 0; round < 20; ++round) {
        auto record = std::make_shared<testing::FakeDetectorRecord>();
        record->m_faces = {{0.0f, 0.0f, 1.0f, 1.0f}};
        FaceRecognitionWorker worker(nullptr, "unused.dat", testing::FakeDetectorFactory(record));
        worker.Process(round, data);
        worker.Stop();
        worker.Stop();
    }
}

} // namespace
} // namespace game
