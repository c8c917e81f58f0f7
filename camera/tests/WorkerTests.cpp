// The landmark worker: its grey images, the scale back to full resolution, the points list,
// the plug-in's own detection, Stop during a frame, and the dlib detector on the test photo.

#include "camera/tests/FakeLandmarkDetector.h"
#include "camera/tests/RecordingCameraPlugin.h"
#include "camera/worker/FaceRecognitionWorker.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/render/Png.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace game {
namespace {

using testing::FakeDetectorRecord;

// Process returns before the frame is finished, so Results may be read only once IsRunning is
// false; sooner, the worker thread could still be writing them.
void WaitIdle(FaceRecognitionWorker& in_worker) {
    while (in_worker.IsRunning()) std::this_thread::sleep_for(std::chrono::microseconds(100));
}

TEST(WorkerGreyTests, AveragesChannelsAndBlocksAndDropsTheOddRow) {
    // 4 x 3 pixels, R G B per pixel; the half-size image keeps 2 x 1 (the last row is left out).
    const uint8_t rgb[4 * 3 * 3] = {
        0, 0, 0,   4, 4, 4,   10, 20, 30, 10, 20, 30,  //
        8, 8, 8,   3, 3, 3,   1, 2, 3,    255, 255, 255,  //
        9, 9, 9,   9, 9, 9,   9, 9, 9,    9, 9, 9};
    uint8_t half[2] = {0, 0};
    FaceRecognitionWorker::DownsampleAndGreyscaleImageHalfRes(rgb, 4, 3, half);
    EXPECT_EQ(half[0], 3);                                     // (0+4+8+3)>>2 = 3 in each channel
    // The three channels give 69, 74 and 79, whose mean is 74. Each channel is shifted before the
    // mean is taken.
    EXPECT_EQ(half[1], (69 + 74 + 79) / 3);  // channel sums 276, 297, 318 shifted right by 2
    uint8_t full[4];
    // With height 1 just the first row is read: (10 + 20 + 30) / 3 = 20.
    FaceRecognitionWorker::GreyscaleImage(rgb, 4, 1, full);
    EXPECT_EQ(full[2], 20);
    EXPECT_EQ(full[3], 20);
}

// plugin has to be declared before data, whose initialiser takes the address of the plug-in's
// ring: members are initialised in order of declaration. The tests create the fixture before the
// worker, so the ring outlives it.
struct WorkerFixture {
    WorkerFixture() : data{8, 6, 8 * 6 * 3, 0, 4, static_cast<int64_t>(reinterpret_cast<intptr_t>(plugin.m_ring.data()))} {}
    testing::RecordingCameraPlugin plugin;
    FaceRecognitionNative::Data data;
    std::shared_ptr<FakeDetectorRecord> record = std::make_shared<FakeDetectorRecord>();
};

TEST(WorkerTests, SearchesTheHalfImageAndScalesResultsBack) {
    WorkerFixture f;
    f.record->m_faces = {{1, 2, 3, 4}, {5, 6, 7, 8}, {0, 0, 1, 1}};
    // Without a plug-in the detector searches the image itself. The fake factory does not need the
    // model, so the file need not exist.
    FaceRecognitionWorker worker(nullptr, "unused.dat", testing::FakeDetectorFactory(f.record));
    worker.Process(5, f.data);
    WaitIdle(worker);
    FaceRecognitionWorker::ResultData& result = worker.Results();
    EXPECT_EQ(f.record->m_width, 4);
    EXPECT_EQ(f.record->m_height, 3);
    EXPECT_EQ(result.frame, 5);
    ASSERT_EQ(result.count, 3);
    EXPECT_EQ(result.faces[1].x, 10.0f);
    EXPECT_EQ(result.faces[1].height, 16.0f);
    // The fake puts point i at the rectangle's corner plus i in both directions, so point 67 of
    // the second face is (72, 73) on the half image and (144, 146) at full size.
    EXPECT_EQ(result.points[1][67], glm::vec2((5 + 67) * 2, (6 + 67) * 2));

    // A later frame with one face refreshes entry 0 and leaves the others as they were.
    f.record->m_faces = {{20, 20, 2, 2}};
    result.frame = -1;
    worker.Process(6, f.data);
    WaitIdle(worker);
    ASSERT_EQ(result.count, 1);
    // The list keeps its three entries while count falls to 1, so readers must stop at count and
    // not at the list's size.
    ASSERT_EQ(result.points.size(), 3u);
    EXPECT_EQ(result.points[0][0], glm::vec2(40, 40));
    EXPECT_EQ(result.points[1][67], glm::vec2((5 + 67) * 2, (6 + 67) * 2));
    // 144 bytes: the whole colour frame is kept although the search ran on the half image.
    EXPECT_EQ(worker.PixelBuffer().size(), 8u * 6 * 3);
}

TEST(WorkerTests, ThePluginsOwnDetectionGivesTheRectangleAtFullSize) {
    WorkerFixture f;
    f.plugin.m_nativeFaces = true;
    FaceRecognitionWorker worker(&f.plugin, "unused.dat", testing::FakeDetectorFactory(f.record));
    worker.Process(2, f.data);
    WaitIdle(worker);
    const FaceRecognitionWorker::ResultData& result = worker.Results();
    ASSERT_EQ(result.count, 1);
    EXPECT_EQ(result.faces[0].x, 3.0f);
    EXPECT_EQ(result.faces[0].height, 6.0f);
    EXPECT_EQ(result.points[0][1], glm::vec2(4, 5));
    // The detector gets the 8 pixel wide frame, not a half image, since the rectangle is already
    // in full-size pixels; it fits landmarks but runs no search.
    EXPECT_EQ(f.record->m_width, 8);
    EXPECT_EQ(f.record->m_searches, 0);
}

TEST(WorkerTests, StopDuringAFrameReturnsOnceTheFrameIsDone) {
    WorkerFixture f;
    f.record->m_faces = {{1, 1, 1, 1}};
    // The slow fit keeps the frame in work when Stop is called, so the test shows that Stop waits
    // for it instead of dropping it.
    f.record->m_fitDelay = std::chrono::milliseconds(60);
    FaceRecognitionWorker worker(nullptr, "unused.dat", testing::FakeDetectorFactory(f.record));
    worker.Process(1, f.data);
    while (f.record->m_searches == 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
    worker.Stop();
    EXPECT_EQ(f.record->m_fits, 1);
    EXPECT_FALSE(worker.IsAlive());
    EXPECT_TRUE(worker.PixelBuffer().empty());
    worker.Process(2, f.data);  // a stopped worker takes nothing
    EXPECT_FALSE(worker.IsRunning());
}

// The dlib detector on the packaged still (the cropped test photo) and on a blank frame.
TEST(DlibWorkerTests, FindsTheFaceOfThePhotoAndNoneOnABlankFrame) {
    const char* data = std::getenv("MAKEOVER_DATA_DIR");
    const std::optional<std::vector<uint8_t>> bytes =
        data != nullptr ? engine::Files::ReadBytes(std::filesystem::path(data) / "Camera/SelfieStill.png") : std::nullopt;
    if (!bytes || !std::filesystem::exists(FaceRecognitionWorker::ResolveModelPath())) {
        GTEST_SKIP() << "no test photo or no landmark model (scripts/install-deps installs both)";
    }
    std::optional<engine::PngImage> photo = engine::DecodePng(*bytes, 3);
    ASSERT_TRUE(photo);
    const int bytesPerBuffer = photo->m_width * photo->m_height * 3;
    // Two slots filled with grey; the photo then overwrites the first, and the second stays blank.
    std::vector<uint8_t> ring(static_cast<std::size_t>(bytesPerBuffer) * 2, 128);
    std::copy(photo->m_pixels.begin(), photo->m_pixels.end(), ring.begin());
    FaceRecognitionNative::Data frames{photo->m_width, photo->m_height, bytesPerBuffer, 0, 2,
                                       static_cast<int64_t>(reinterpret_cast<intptr_t>(ring.data()))};
    FaceRecognitionWorker worker(nullptr, FaceRecognitionWorker::ResolveModelPath(), MakeDlibLandmarkDetector);
    FaceRecognitionWorker::ResultData& result = worker.Results();

    worker.Process(1, frames);  // slot 1: grey
    WaitIdle(worker);
    EXPECT_EQ(result.count, 0);

    worker.Process(0, frames);
    WaitIdle(worker);
    ASSERT_EQ(result.count, 1);
    const FaceRectangle& face = result.faces[0];
    EXPECT_GE(face.width, 150.0f);
    const FaceLandmarks& points = result.points[0];
    // The jaw spans the face, the eyes sit above the nose tip, the chin below the mouth.
    EXPECT_GE(points[16].x - points[0].x, 150.0f);
    // Rows run downward, so a smaller y is higher in the photo.
    EXPECT_LT(points[36].y, points[30].y);
    EXPECT_GT(points[8].y, points[57].y);
    // Points may stray a quarter of the width past each side: a face at x 100 and 200 wide allows
    // 50 to 350.
    for (const glm::vec2& point : points) {
        EXPECT_GE(point.x, face.x - face.width * 0.25f);
        EXPECT_LE(point.x, face.x + face.width * 1.25f);
    }
}

TEST(DlibWorkerTests, AMissingModelIsLoggedAndFindsNoFace) {
    engine::ScopedLogCapture capture;
    std::vector<uint8_t> ring(8 * 6 * 3, 50);
    FaceRecognitionNative::Data frames{8, 6, 8 * 6 * 3, 0, 1, static_cast<int64_t>(reinterpret_cast<intptr_t>(ring.data()))};
    FaceRecognitionWorker worker(nullptr, "/nonexistent/model.dat", MakeDlibLandmarkDetector);
    worker.Process(0, frames);
    WaitIdle(worker);
    EXPECT_EQ(worker.Results().count, 0);
    // Stopping first ends the worker thread, so it adds nothing to the log while that is searched.
    worker.Stop();
    EXPECT_TRUE(capture.Contains("cannot read the landmark model"));
}

} // namespace
} // namespace game
