#pragma once
// One face measurement of the face recognition service: the camera frame it belongs to, the
// face rectangle and 68 landmarks in camera-frame pixels (y downward), and the face's
// luminances. Pooled by the service; the points array is copied into, never replaced. Main
// thread.

#include "camera/worker/LandmarkDetector.h"

#include <cstdint>
#include <span>

namespace game {

struct FaceData {
    int32_t frame = 0;
    FaceRectangle rect;
    FaceLandmarks points{};
    float averageLuminace = 0.0f;
    float minLuminance = 0.0f;
    float maxLuminance = 0.0f;

    // Measures the luminances over the rectangle on an RGB frame (rows of in_width * 3 bytes,
    // bottom row first): pixels darker than in_split count towards min, the others towards max.
    void CalculateFaceLuminance(std::span<const uint8_t> in_pixels, int in_width, int in_height, float in_split);
    // Component-wise, unclamped: this = a + (b - a) * t, frame untouched.
    void Lerp(const FaceData& in_a, const FaceData& in_b, float in_t);
    void CopyFrom(const FaceData& in_other) { *this = in_other; }
};

// The service's low-pass: io_previous follows in_input quickly for large moves of the
// rectangle (t up to 0.95 at in_threshold pixels) and slowly for jitter (t down to 0.2).
void LowPass(const FaceData& in_input, FaceData& io_previous, float in_threshold);

} // namespace game
