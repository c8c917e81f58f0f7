// The only source that sees dlib: its HOG frontal face detector and 68-point shape predictor
// behind LandmarkDetector.

#include "camera/worker/LandmarkDetector.h"

#include "engine/core/Log.h"

#include <dlib/image_processing.h>
#include <glm/common.hpp>
#include <dlib/image_processing/frontal_face_detector.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace game {

namespace {

// The shape predictor of a model file, read once for the process: loading takes about a second
// and the data never changes, so every later worker shares it.
struct SharedModel {
    std::once_flag m_once;
    std::filesystem::path m_file;
    dlib::shape_predictor m_predictor;
    bool m_loaded = false;
};

std::shared_ptr<SharedModel> ModelFor(const std::filesystem::path& in_file) {
    static std::mutex s_mutex;
    static std::vector<std::shared_ptr<SharedModel>> s_models;
    std::lock_guard lock(s_mutex);
    for (const std::shared_ptr<SharedModel>& model : s_models) if (model->m_file == in_file) return model;
    auto model = std::make_shared<SharedModel>();
    model->m_file = in_file;
    s_models.push_back(model);
    return model;
}

void Load(SharedModel& io_model) {
    std::call_once(io_model.m_once, [&io_model] {
        try {
            dlib::deserialize(io_model.m_file.string()) >> io_model.m_predictor;
            io_model.m_loaded = true;
        } catch (const std::exception& error) {
            engine::Log::Error("DlibLandmarkDetector::Load",
                               "cannot read the landmark model '{}' ({}); no faces are found (scripts/install-deps "
                               "installs libdlib-data)",
                               io_model.m_file.string(), error.what());
        }
    });
}

class DlibLandmarkDetector final : public LandmarkDetector {
public:
    explicit DlibLandmarkDetector(const std::filesystem::path& in_modelFile) : m_model(ModelFor(in_modelFile)) {}

    void SetImage(const uint8_t* in_pixels, int in_width, int in_height, int in_bytesPerPixel,
                  bool in_flipVertically) override {
        if (m_image.nr() != in_height || m_image.nc() != in_width) {
            m_image.set_size(in_height, in_width);
            m_tracking = false;
        }
        for (int y = 0; y < in_height; ++y) {
            const int source = in_flipVertically ? in_height - 1 - y : y;
            const uint8_t* row = in_pixels + static_cast<std::size_t>(source) * in_width * in_bytesPerPixel;
            for (int x = 0; x < in_width; ++x) m_image[y][x] = row[static_cast<std::size_t>(x) * in_bytesPerPixel];
        }
    }

    void Prepare() override {
        if (!Ready()) return;
        MakeHog();
    }

    void FindFaces(double in_adjustThreshold, std::vector<FaceRectangle>& out_faces) override {
        out_faces.clear();
        if (!Ready()) return;
        MakeHog();
        if (m_tracking && ++m_trackedSearches < k_searchesPerCheck) {
            out_faces.push_back(m_tracked);
            return;
        }
        m_trackedSearches = 0;
        // The check while tracking searches only round the tracked face: a fraction of the cost.
        if (m_tracking && SearchAroundTracked(in_adjustThreshold, out_faces)) return;
        m_tracking = false;
        for (const dlib::rectangle& found : m_hog(m_image, in_adjustThreshold)) {
            out_faces.push_back({static_cast<float>(found.left()), static_cast<float>(found.top()),
                                 static_cast<float>(found.width()), static_cast<float>(found.height())});
        }
    }

    void FitLandmarks(const FaceRectangle& in_face, FaceLandmarks& out_points) override {
        if (!Ready()) {
            out_points.fill(glm::vec2(0.0f));
            return;
        }
        const dlib::rectangle box(std::lround(in_face.x), std::lround(in_face.y),
                                  std::lround(in_face.x + in_face.width) - 1, std::lround(in_face.y + in_face.height) - 1);
        const dlib::full_object_detection shape = m_model->m_predictor(m_image, box);
        glm::vec2 low(1e9f), high(-1e9f);
        for (unsigned i = 0; i < shape.num_parts() && i < out_points.size(); ++i) {
            out_points[i] = glm::vec2(static_cast<float>(shape.part(i).x()), static_cast<float>(shape.part(i).y()));
            low = glm::min(low, out_points[i]);
            high = glm::max(high, out_points[i]);
        }
        Track(in_face, low, high);
    }

private:
    void MakeHog() {
        if (m_hogMade) return;
        m_hog = dlib::get_frontal_face_detector();
        m_hogMade = true;
    }

    // The HOG search on the tracked box grown by half its size on every side; true with the
    // face found there (in image coordinates), false when it is gone.
    bool SearchAroundTracked(double in_adjustThreshold, std::vector<FaceRectangle>& out_faces) {
        const long left = std::max(0L, static_cast<long>(m_tracked.x - m_tracked.width * 0.5f));
        const long top = std::max(0L, static_cast<long>(m_tracked.y - m_tracked.height * 0.5f));
        const long right = std::min(m_image.nc(), static_cast<long>(m_tracked.x + m_tracked.width * 1.5f));
        const long bottom = std::min(m_image.nr(), static_cast<long>(m_tracked.y + m_tracked.height * 1.5f));
        if (right - left < 80 || bottom - top < 80) return false;
        m_crop.set_size(bottom - top, right - left);
        for (long y = top; y < bottom; ++y) {
            for (long x = left; x < right; ++x) m_crop[y - top][x - left] = m_image[y][x];
        }
        for (const dlib::rectangle& found : m_hog(m_crop, in_adjustThreshold)) {
            out_faces.push_back({static_cast<float>(found.left() + left), static_cast<float>(found.top() + top),
                                 static_cast<float>(found.width()), static_cast<float>(found.height())});
        }
        return !out_faces.empty();
    }

    bool Ready() {
        Load(*m_model);
        return m_model->m_loaded;
    }

    // The next search answers the box of this fit, as long as the fit stays the size and place
    // of the box it was made in; a fit that drifts (face gone or turned away) ends tracking and
    // the next search runs the HOG detector again (as does every k_searchesPerCheck-th search).
    void Track(const FaceRectangle& in_face, glm::vec2 in_low, glm::vec2 in_high) {
        // The HOG box runs from the brows to below the chin; the landmarks' box is a little
        // smaller. These shares keep the tracked box matching the detector's.
        const float width = (in_high.x - in_low.x) * 1.1f;
        const float height = (in_high.y - in_low.y) * 1.15f;
        const glm::vec2 centre = (in_low + in_high) * 0.5f;
        const FaceRectangle next{centre.x - width * 0.5f, centre.y - height * 0.45f, width, height};
        const float sizeRatio = in_face.width > 0.0f ? next.width / in_face.width : 0.0f;
        const float shift = std::hypot(next.x + next.width * 0.5f - (in_face.x + in_face.width * 0.5f),
                                       next.y + next.height * 0.5f - (in_face.y + in_face.height * 0.5f));
        m_tracking = sizeRatio > 0.7f && sizeRatio < 1.4f && shift < in_face.width * 0.35f &&
                     next.x >= 0.0f && next.y >= 0.0f && next.x + next.width <= m_image.nc() &&
                     next.y + next.height <= m_image.nr() && HasDetail(next);
        m_tracked = next;
    }

    // A face has contrast: a flat box (a covered lens, a blank wall) cannot hold a fit.
    bool HasDetail(const FaceRectangle& in_box) const {
        constexpr int k_step = 4;
        double sum = 0.0, squares = 0.0;
        int count = 0;
        for (long y = static_cast<long>(in_box.y); y < static_cast<long>(in_box.y + in_box.height); y += k_step) {
            for (long x = static_cast<long>(in_box.x); x < static_cast<long>(in_box.x + in_box.width); x += k_step) {
                const double value = m_image[y][x];
                sum += value;
                squares += value * value;
                ++count;
            }
        }
        if (count == 0) return false;
        const double mean = sum / count;
        return squares / count - mean * mean >= k_minimumVariance;
    }

    // A fit inside a box always answers a shape, even where the face has gone: every so many
    // searches the HOG detector checks again.
    static constexpr int k_searchesPerCheck = 15;
    static constexpr double k_minimumVariance = 64.0;  // a grey spread of 8 levels

    std::shared_ptr<SharedModel> m_model;
    int m_trackedSearches = 0;
    dlib::array2d<unsigned char> m_image;
    dlib::array2d<unsigned char> m_crop;
    dlib::frontal_face_detector m_hog;
    bool m_hogMade = false;
    bool m_tracking = false;
    FaceRectangle m_tracked;
};

} // namespace

std::unique_ptr<LandmarkDetector> MakeDlibLandmarkDetector(const std::filesystem::path& in_modelFile) {
    return std::make_unique<DlibLandmarkDetector>(in_modelFile);
}

} // namespace game
