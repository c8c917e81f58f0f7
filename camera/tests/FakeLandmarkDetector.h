#pragma once
// A landmark detector for tests: its search answers the faces it is told (or, with
// m_faceFromImage, one face whose x is the image's first grey value), and its fit puts
// landmark i at the rectangle's corner plus (i, i). What it saw stays readable in the shared
// record after the worker has taken the detector.

#include "camera/worker/LandmarkDetector.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace game::testing {

struct FakeDetectorRecord {
    std::vector<FaceRectangle> m_faces;       // answered by each search (set before handing over)
    bool m_faceFromImage = false;
    std::chrono::milliseconds m_fitDelay{0};  // each fit takes this long
    std::atomic<int> m_searches{0};
    std::atomic<int> m_fits{0};
    std::atomic<int> m_width{0};
    std::atomic<int> m_height{0};
};

class FakeLandmarkDetector final : public LandmarkDetector {
public:
    explicit FakeLandmarkDetector(std::shared_ptr<FakeDetectorRecord> in_record) : m_record(std::move(in_record)) {}

    void SetImage(const uint8_t* in_pixels, int in_width, int in_height, int, bool) override {
        m_pixels = in_pixels;
        m_record->m_width = in_width;
        m_record->m_height = in_height;
    }
    void FindFaces(double, std::vector<FaceRectangle>& out_faces) override {
        ++m_record->m_searches;
        out_faces = m_record->m_faces;
        if (m_record->m_faceFromImage) out_faces.assign(1, {static_cast<float>(m_pixels[0]), 1.0f, 10.0f, 10.0f});
    }
    void FitLandmarks(const FaceRectangle& in_face, FaceLandmarks& out_points) override {
        std::this_thread::sleep_for(m_record->m_fitDelay);
        for (std::size_t i = 0; i < out_points.size(); ++i) {
            out_points[i] = glm::vec2(in_face.x + static_cast<float>(i), in_face.y + static_cast<float>(i));
        }
        ++m_record->m_fits;
    }

private:
    std::shared_ptr<FakeDetectorRecord> m_record;
    const uint8_t* m_pixels = nullptr;
};

inline LandmarkDetectorFactory FakeDetectorFactory(std::shared_ptr<FakeDetectorRecord> in_record) {
    return [in_record](const std::filesystem::path&) { return std::make_unique<FakeLandmarkDetector>(in_record); };
}

} // namespace game::testing
