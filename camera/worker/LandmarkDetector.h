#pragma once
// The face-landmark detector the worker uses: it takes a grey image, searches it for faces and
// fits the 68 landmarks (jaw 0-16, brows 17-26, nose 27-35, eyes 36-47, mouth 48-67) inside a
// face rectangle. Coordinates are pixels of the image as given, y downward. Made on the main
// thread, then used only by the worker thread.

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace game {

struct FaceRectangle {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

using FaceLandmarks = std::array<glm::vec2, 68>;

class LandmarkDetector {
public:
    virtual ~LandmarkDetector() = default;
    // Loads what the detector needs (worker thread, as the thread starts), so that the first
    // frame does not wait for it.
    virtual void Prepare() {}
    // The image to work on (in_bytesPerPixel bytes a pixel); with in_flipVertically its rows run
    // bottom first and are read the other way. The bytes must stay until the next SetImage.
    virtual void SetImage(const uint8_t* in_pixels, int in_width, int in_height, int in_bytesPerPixel,
                          bool in_flipVertically) = 0;
    // The faces of the image (out_faces cleared first).
    virtual void FindFaces(double in_adjustThreshold, std::vector<FaceRectangle>& out_faces) = 0;
    virtual void FitLandmarks(const FaceRectangle& in_face, FaceLandmarks& out_points) = 0;
};

// Makes the detector for a model file; the file may be read later, on the worker thread.
using LandmarkDetectorFactory = std::function<std::unique_ptr<LandmarkDetector>(const std::filesystem::path&)>;

// The dlib detector (HOG face search and the 68-point shape predictor). The model loads on the
// first use, once per process path, and is shared by later detectors; without a readable
// model it logs once and finds no faces. While the last fit tracks a face it answers the
// search from that fit and runs the HOG search only when tracking is lost.
std::unique_ptr<LandmarkDetector> MakeDlibLandmarkDetector(const std::filesystem::path& in_modelFile);

} // namespace game
