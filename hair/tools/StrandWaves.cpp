/*
 * Keeps the list of waves and ties each to an update listener on its strand. Start registers the
 * listener, the shower's listener calls Find and Advance on each update, and Retire, called by the
 * owner, drops what has finished or lost its strand.
 */
#include "hair/tools/StrandWaves.h"

#include "hair/head/HairRoot.h"
#include "hair/tools/HairTool.h"

#include <algorithm>

namespace game {
namespace {

HairStrand* StrandOf(const StrandWaves::Wave& in_wave) { return FindHeldStrand(in_wave.m_root, in_wave.m_generation); }

} // namespace

StrandWaves::~StrandWaves() {
    for (const Wave& wave : m_waves) {
        if (HairStrand* strand = StrandOf(wave)) strand->RemoveUpdateListener(wave.m_listener);
    }
}

bool StrandWaves::Start(HairRoot& io_root, std::function<void(HairStrand&)> in_listener) {
    HairStrand* strand = io_root.GetStrand();
    if (strand == nullptr || Find(*strand) != nullptr) return false;
    const int listener = strand->AddUpdateListener(std::move(in_listener));
    m_waves.push_back({engine::Ref<HairRoot>(&io_root), io_root.GetStrandGeneration(), listener, 0.0f, io_root.ShapeCurve, false});
    return true;
}

// The pointer leads into m_waves, so a later Start or Retire can invalidate it.
StrandWaves::Wave* StrandWaves::Find(const HairStrand& in_strand) {
    for (Wave& wave : m_waves) {
        if (!wave.m_done && StrandOf(wave) == &in_strand) return &wave;
    }
    return nullptr;
}

bool StrandWaves::Advance(Wave& io_wave, float in_length, float in_rate, float in_dt, Step& out_step) {
    if (in_dt <= 0.0f) return false;  // a zero step skips the frame (and would divide by zero)
    const float step = in_rate * in_dt;
    out_step.m_from = io_wave.m_position;
    out_step.m_bottom = std::clamp(io_wave.m_position + step, 0.0f, in_length);
    // At rate 16 and dt 0.02 the step is 0.32: from 2 the bottom is 2.32, the feather 0.5 and the
    // position moves to 2.16. From 7.9 on a strand of 8 the feather falls to about 0.16 and the
    // position passes 8, which ends the wave.
    out_step.m_feather = (out_step.m_bottom - io_wave.m_position) / step * 0.5f;
    io_wave.m_position += step * (1.0f - out_step.m_feather);
    if (io_wave.m_position >= in_length) io_wave.m_done = true;
    return true;
}

void StrandWaves::Retire() {
    std::erase_if(m_waves, [](const Wave& in_wave) {
        HairStrand* strand = StrandOf(in_wave);
        if (strand == nullptr) return true;  // the strand went, and its listeners with it
        if (!in_wave.m_done) return false;
        strand->RemoveUpdateListener(in_wave.m_listener);
        return true;
    });
}

} // namespace game
