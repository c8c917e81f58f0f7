#pragma once
// Placement, clipping and iteration shared by the brushes of TextureRegion. Included only by
// the texture engine's sources. Every loop walks row starts and indices incrementally and
// allocates nothing.

#include "character/texture/Colour.h"
#include "character/texture/TextureRegion.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

namespace game::detail {

// One axis of a stamp clipped to the work array: work cells [m_first, m_first + m_count) take
// brush cells from m_brushFirst on.
struct ClippedAxis {
    int m_first = 0;
    int m_brushFirst = 0;
    int m_count = 0;
};

inline ClippedAxis ClipAxis(int in_to, int in_brushSize, int in_workSize) {
    ClippedAxis axis;
    axis.m_first = std::max(in_to, 0);
    axis.m_brushFirst = std::max(-in_to, 0);
    axis.m_count = std::min(in_to + in_brushSize, in_workSize) - axis.m_first;
    return axis;
}

// Colour lists of the gradient rules need two entries, the indexed ones one. Logs when short.
inline bool CheckColours(const char* in_where, const std::string& in_region, std::size_t in_count, std::size_t in_minimum) {
    if (in_count >= in_minimum) return true;
    engine::Log::Error(in_where, "{} colours given for '{}', at least {} needed; nothing painted", in_count, in_region,
                       in_minimum);
    return false;
}

// The gradient sample G(v) of a colour list of at least two entries.
inline Colour SampleGradient(std::span<const Colour> in_colors, float in_v) {
    const float f = (static_cast<float>(in_colors.size()) - 1.00001f) * in_v;
    int i = static_cast<int>(f);
    i = std::clamp(i, 0, static_cast<int>(in_colors.size()) - 2);
    return LerpUnclamped(in_colors[i], in_colors[i + 1], f - static_cast<float>(i));
}

// The entry of trunc(v * (n - 1)), kept inside the list.
inline const Colour& IndexedColour(std::span<const Colour> in_colors, float in_v) {
    const int i = static_cast<int>(in_v * static_cast<float>(in_colors.size() - 1));
    return in_colors[std::clamp(i, 0, static_cast<int>(in_colors.size()) - 1)];
}

// Calls in_op(D, b) for every painted pixel of a stamp. False when nothing is left to paint.
template <class Op>
bool ForEachStamped(std::span<Colour> io_work, int in_workW, int in_workH, const TextureRegion::Brush& in_brush,
                    int in_toX, int in_toY, Op&& in_op) {
    const ClippedAxis cols = ClipAxis(in_toX, in_brush.w, in_workW);
    const ClippedAxis rows = ClipAxis(in_toY, in_brush.h, in_workH);
    if (cols.m_count <= 0 || rows.m_count <= 0) return false;
    for (int r = 0; r < rows.m_count; ++r) {
        Colour* d = io_work.data() + static_cast<std::ptrdiff_t>(rows.m_first + r) * in_workW + cols.m_first;
        const float* b = in_brush.BrushArray.data() + static_cast<std::ptrdiff_t>(rows.m_brushFirst + r) * in_brush.w +
                         cols.m_brushFirst;
        for (int c = 0; c < cols.m_count; ++c) in_op(d[c], b[c], d + c - io_work.data());
    }
    return true;
}

// Calls in_op(D, b, sourceIndex) for every painted pixel of a source brush. The source index of
// the first painted pixel is its destination index plus in_sourceYOffset source rows; each
// painted row starts one source row further on, wrapping round the source array.
template <class Op>
bool ForEachSourced(std::span<Colour> io_work, int in_workW, int in_workH, const TextureRegion::Brush& in_brush,
                    int in_toX, int in_toY, int in_sourceW, std::size_t in_sourceLength, int in_sourceYOffset,
                    bool in_1DBrush, Op&& in_op) {
    const ClippedAxis cols = in_1DBrush ? ClippedAxis{0, 0, in_workW} : ClipAxis(in_toX, in_brush.w, in_workW);
    const ClippedAxis rows = ClipAxis(in_toY, in_brush.h, in_workH);
    if (cols.m_count <= 0 || rows.m_count <= 0 || in_sourceLength == 0) return false;
    const int64_t length = static_cast<int64_t>(in_sourceLength);
    int64_t rowStart = static_cast<int64_t>(rows.m_first) * in_workW + cols.m_first +
                       static_cast<int64_t>(in_sourceYOffset) * in_sourceW;
    for (int r = 0; r < rows.m_count; ++r, rowStart += in_sourceW) {
        rowStart = ((rowStart % length) + length) % length;
        Colour* d = io_work.data() + static_cast<std::ptrdiff_t>(rows.m_first + r) * in_workW + cols.m_first;
        const float* b = in_brush.BrushArray.data() + static_cast<std::ptrdiff_t>(rows.m_brushFirst + r) * in_brush.w +
                         cols.m_brushFirst;
        std::size_t s = static_cast<std::size_t>(rowStart);
        for (int c = 0; c < cols.m_count; ++c, ++s) {
            if (s >= in_sourceLength) s %= in_sourceLength;
            in_op(d[c], in_1DBrush ? b[0] : b[c], s);
        }
    }
    return true;
}

} // namespace game::detail
