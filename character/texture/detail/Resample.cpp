#include "character/texture/detail/Resample.h"

#include <algorithm>
#include <cmath>

namespace game::detail {

// ---- Resampling -------------------------------------------------------------------------------

namespace {

constexpr double k_contributionThreshold = 0.00390625;

bool BlockFits(std::size_t in_size, int in_w, int in_h) {
    return in_size >= static_cast<std::size_t>(std::max(in_w, 0)) * static_cast<std::size_t>(std::max(in_h, 0));
}

static_assert(sizeof(Colour32) == 4, "pixels are read as bytes");

struct Contribution {
    int m_source;
    double m_weight;
};

// Per output cell, the source rows (or columns) it overlaps by at least 1/256 and their overlaps.
// Cell v covers [v * s, (v + 1) * s] with s = (size - 0.001) / outSize, which keeps the last
// cell's far edge inside the last source pixel.
void CellContributions(int in_size, int in_outSize, std::vector<Contribution>& out_list, std::vector<int>& out_starts) {
    const double s = (static_cast<double>(in_size) - 0.001) / static_cast<double>(in_outSize);
    out_list.clear();
    out_starts.assign(static_cast<std::size_t>(in_outSize) + 1, 0);
    for (int v = 0; v < in_outSize; ++v) {
        out_starts[v] = static_cast<int>(out_list.size());
        const double a = v * s;
        const double b = (v + 1) * s;
        const int last = std::min(static_cast<int>(std::floor(b)), in_size - 1);
        for (int k = static_cast<int>(std::floor(a)); k <= last; ++k) {
            const double overlap = std::min(b, k + 1.0) - std::max(a, static_cast<double>(k));
            if (overlap >= k_contributionThreshold) out_list.push_back({k, overlap});
        }
    }
    out_starts[in_outSize] = static_cast<int>(out_list.size());
}

} // namespace

std::vector<Colour32> ResampleBox(std::span<const Colour32> in_pixels, int in_w, int in_h, int in_outW, int in_outH) {
    std::vector<Colour32> out(static_cast<std::size_t>(std::max(in_outW, 0)) * std::max(in_outH, 0));
    if (in_w <= 0 || in_h <= 0 || in_outW <= 0 || in_outH <= 0 || !BlockFits(in_pixels.size(), in_w, in_h)) return out;
    std::vector<Contribution> rows, cols;
    std::vector<int> rowStarts, colStarts;
    CellContributions(in_h, in_outH, rows, rowStarts);
    CellContributions(in_w, in_outW, cols, colStarts);
    // Weights are products of a row and a column weight, so each output row is first reduced
    // over its source rows into one line of doubles (four channels a pixel), then each cell
    // over its columns.
    const std::size_t lineSize = static_cast<std::size_t>(in_w) * 4;
    std::vector<double> line(lineSize);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(in_pixels.data());
    for (int v = 0; v < in_outH; ++v) {
        std::fill(line.begin(), line.end(), 0.0);
        double rowWeight = 0.0;
        for (int i = rowStarts[v]; i < rowStarts[v + 1]; ++i) {
            const uint8_t* src = bytes + static_cast<std::size_t>(rows[i].m_source) * lineSize;
            const double weight = rows[i].m_weight;
            rowWeight += weight;
            for (std::size_t k = 0; k < lineSize; ++k) line[k] += weight * static_cast<double>(src[k]);
        }
        Colour32* dst = out.data() + static_cast<std::size_t>(v) * in_outW;
        for (int u = 0; u < in_outW; ++u) {
            double sum[4] = {0.0, 0.0, 0.0, 0.0};
            double weight = 0.0;
            for (int i = colStarts[u]; i < colStarts[u + 1]; ++i) {
                const double* pixel = line.data() + static_cast<std::size_t>(cols[i].m_source) * 4;
                const double w = cols[i].m_weight;
                for (int k = 0; k < 4; ++k) sum[k] += w * pixel[k];
                weight += w;
            }
            weight *= rowWeight;
            if (weight <= 0.0) continue;
            // The small bias keeps an exact channel value from truncating to the one below it.
            uint8_t channel[4];
            for (int k = 0; k < 4; ++k) channel[k] = static_cast<uint8_t>(std::clamp(sum[k] / weight + 1e-7, 0.0, 255.0));
            dst[u] = {channel[0], channel[1], channel[2], channel[3]};
        }
    }
    return out;
}

std::vector<Colour32> HalveMean(std::span<const Colour32> in_pixels, int in_w, int in_h) {
    const int outW = std::max(in_w / 2, 0);
    const int outH = std::max(in_h / 2, 0);
    std::vector<Colour32> out(static_cast<std::size_t>(outW) * outH);
    if (!BlockFits(in_pixels.size(), in_w, in_h)) return out;
    for (int r = 0; r < outH; ++r) {
        const Colour32* low = in_pixels.data() + static_cast<std::size_t>(2 * r) * in_w;
        const Colour32* high = low + in_w;
        for (int c = 0; c < outW; ++c) {
            const Colour32 p[4] = {low[2 * c], low[2 * c + 1], high[2 * c], high[2 * c + 1]};
            auto mean = [&](uint8_t Colour32::*in_channel) {
                return static_cast<uint8_t>((p[0].*in_channel + p[1].*in_channel + p[2].*in_channel + p[3].*in_channel) >> 2);
            };
            out[static_cast<std::size_t>(r) * outW + c] = {mean(&Colour32::r), mean(&Colour32::g), mean(&Colour32::b),
                                                           mean(&Colour32::a)};
        }
    }
    return out;
}

} // namespace game::detail
