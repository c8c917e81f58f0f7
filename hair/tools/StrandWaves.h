#pragma once
// Waves that run down strands from the root to the tip (the shower's wash, the design tools'
// style). Each wave holds its strand as the root's Ref and strand generation and is stepped by
// a listener on the strand; the owner retires finished waves from its own frame (never from
// inside the listener), and the destructor takes every listener away, so no strand keeps calling
// a tool that has gone. Owned by its tool; main thread only.

#include "character/model/HairData.h"

#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace game {

class HairRoot;
class HairStrand;

class StrandWaves {
public:
    struct Wave {
        engine::Ref<HairRoot> m_root;
        uint32_t m_generation = 0;
        int m_listener = 0;
        float m_position = 0.0f;        // distance from the root already done
        HairShapeCurve m_shapeCurve;    // the root's curve when the wave started
        bool m_done = false;
    };
    // One frame's stretch of a wave: from the old position to in_bottom, soft towards the tip.
    struct Step {
        float m_from = 0.0f;
        float m_bottom = 0.0f;
        float m_feather = 0.0f;
    };

    StrandWaves() { m_waves.reserve(64); }
    ~StrandWaves();
    StrandWaves(const StrandWaves&) = delete;
    StrandWaves& operator=(const StrandWaves&) = delete;

    // Starts a wave on the root's strand with in_listener stepping it; false when one runs there.
    bool Start(HairRoot& io_root, std::function<void(HairStrand&)> in_listener);
    // The running wave of this strand, or null.
    Wave* Find(const HairStrand& in_strand);
    // Advances the wave by in_rate * in_dt (half of it while the edge is away from the tip); the
    // wave is done once it reaches the strand's end. None for a step that is not positive.
    static bool Advance(Wave& io_wave, float in_length, float in_rate, float in_dt, Step& out_step);
    // Removes finished waves and those whose strand has gone.
    void Retire();
    int GetCount() const { return static_cast<int>(m_waves.size()); }

private:
    std::vector<Wave> m_waves;
};

} // namespace game
