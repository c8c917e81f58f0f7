#pragma once
// The one place game code reads frame time from, by channel. With the global TimeScaleService
// the frame delta is capped at 0.1 s and scaled by the channel's blended scale; before it
// exists the engine's deltas pass through uncapped. Static; main thread only.

#include "framework/core/TimeChannel.h"

#include <chrono>
#include <cstdint>

namespace game {

class Time {
public:
    static constexpr float k_deltaTimeMax = 0.1f;
    // 1 January 1970, 00:00 UTC: the origin of GetUnixTimestamp.
    static constexpr std::chrono::sys_days k_unixEpochTime{std::chrono::year{1970} / std::chrono::January / 1};

    static float GetDeltaTime(TimeChannel in_channel);
    static float GetFixedDeltaTime(TimeChannel in_channel);
    static float GetTime();
    static float GetUnscaledTime();
    static float GetTimeSinceLevelLoad();
    static float GetRealtimeSinceStartup();
    static int32_t GetFrameCount();
    // Whole seconds from k_unixEpochTime to now (the engine's UTC clock).
    static int64_t GetUnixTimestamp();
};

} // namespace game
