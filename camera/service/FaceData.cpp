/*
 * Measures how bright a face is and blends face measurements over time. One component-wise mix
 * serves both the interpolation between two measured frames and the low-pass, which differ in how
 * the share is chosen and where the result goes. The mix leaves the frame number alone.
 */
#include "camera/service/FaceData.h"

#include <algorithm>
#include <cmath>

namespace game {

void FaceData::CalculateFaceLuminance(std::span<const uint8_t> in_pixels, int in_width, int in_height, float in_split) {
    const int xMin = static_cast<int>(rect.x);
    const int xMax = static_cast<int>(rect.x + rect.width);
    const int yMin = static_cast<int>(rect.y);
    const int yMax = static_cast<int>(rect.y + rect.height);
    // The rectangle's y runs downward, the buffer's rows upward.
    const int rowBegin = std::clamp(in_height - 1 - yMax, 0, in_height);
    // With a height of 480, y from 100 to 200 gives the rows 279 up to, but not including, 379.
    const int rowEnd = std::clamp(in_height - 1 - yMin, 0, in_height);
    const int columnBegin = std::clamp(xMin, 0, in_width);
    const int columnEnd = std::clamp(xMax, 0, in_width);
    double sum = 0.0, darkSum = 0.0, brightSum = 0.0;
    int count = 0, darkCount = 0, brightCount = 0;
    // A buffer too small for the frame is not read, and all three luminances become 0.
    if (in_pixels.size() >= static_cast<std::size_t>(in_width) * in_height * 3) {
        for (int row = rowBegin; row < rowEnd; ++row) {
            const uint8_t* p = in_pixels.data() + (static_cast<std::size_t>(row) * in_width + columnBegin) * 3;
            for (int column = columnBegin; column < columnEnd; ++column, p += 3) {
                // The Rec. 709 weights for red, green and blue add up to 1, so a white pixel gives
                // 1.
                const float luminance = p[0] / 255.0f * 0.2126f + p[1] / 255.0f * 0.7152f + p[2] / 255.0f * 0.0722f;
                sum += luminance;
                ++count;
                if (luminance < in_split) {
                    darkSum += luminance;
                    ++darkCount;
                } else {
                    brightSum += luminance;
                    ++brightCount;
                }
            }
        }
    }
    // The divisor of at least 1 covers an empty group: without dark pixels the minimum is 0.
    averageLuminace = static_cast<float>(sum / std::max(1, count));
    minLuminance = static_cast<float>(darkSum / std::max(1, darkCount));
    maxLuminance = static_cast<float>(brightSum / std::max(1, brightCount));
}

namespace {

// The output may be one of the inputs, as in LowPass, because each value depends only on its own
// old value.
void Blend(const FaceData& in_a, const FaceData& in_b, float in_t, FaceData& out) {
    auto mix = [in_t](float a, float b) { return a + (b - a) * in_t; };
    out.rect = {mix(in_a.rect.x, in_b.rect.x), mix(in_a.rect.y, in_b.rect.y), mix(in_a.rect.width, in_b.rect.width),
                mix(in_a.rect.height, in_b.rect.height)};
    for (std::size_t i = 0; i < out.points.size(); ++i) out.points[i] = in_a.points[i] + (in_b.points[i] - in_a.points[i]) * in_t;
    out.averageLuminace = mix(in_a.averageLuminace, in_b.averageLuminace);
    out.minLuminance = mix(in_a.minLuminance, in_b.minLuminance);
    out.maxLuminance = mix(in_a.maxLuminance, in_b.maxLuminance);
}

} // namespace

void FaceData::Lerp(const FaceData& in_a, const FaceData& in_b, float in_t) { Blend(in_a, in_b, in_t, *this); }

void LowPass(const FaceData& in_input, FaceData& io_previous, float in_threshold) {
    // Only the rectangle's corner counts, by the larger of its two axis moves.
    const float move = std::max(std::abs(in_input.rect.x - io_previous.rect.x), std::abs(in_input.rect.y - io_previous.rect.y));
    const float share = in_threshold > 0.0f ? std::clamp(move / in_threshold, 0.0f, 1.0f) : 1.0f;
    // With a threshold of 192, a move of 48 gives a share of 0.25 and t = 0.3875.
    const float t = 0.2f + (0.95f - 0.2f) * share;
    Blend(io_previous, in_input, t, io_previous);
    io_previous.frame = in_input.frame;
}

} // namespace game
