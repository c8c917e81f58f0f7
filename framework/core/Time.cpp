/*
 * Answers time queries from the global TimeScaleService when there is one, and otherwise from the
 * running World's clock. Only the two delta queries go through the service; the other readings
 * come straight from the clock. Without a World the clock readings are zero, while the Unix
 * timestamp falls back to the system clock.
 */
#include "framework/core/Time.h"

#include "engine/core/World.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/TimeScaleService.h"

#include <chrono>

namespace game {
namespace {

const engine::Clock* GetClock() {
    engine::World* world = engine::World::Current();
    return world != nullptr ? &world->GetClock() : nullptr;
}

// A clock reading, or zero when no world runs.
template <class R> R FromClock(R (engine::Clock::*in_read)() const) {
    const engine::Clock* clock = GetClock();
    return clock != nullptr ? (clock->*in_read)() : R{};
}

} // namespace

float Time::GetDeltaTime(TimeChannel in_channel) {
    if (const TimeScaleService* service = GlobalDirector::Service<TimeScaleService>()) return service->GetDeltaTime(in_channel);
    const engine::Clock* clock = GetClock();
    if (clock == nullptr) return 0.0f;
    // APP ignores the engine's time scale, so it keeps running when that scale is zero.
    if (in_channel == TimeChannel::APP) return clock->GetUnscaledDeltaTime();
    // Inside a fixed step the clock's own delta is used as it is, not the product below.
    if (clock->IsInFixedStep()) return clock->GetDeltaTime();
    // The engine's scaled delta without the engine's own cap: only the service caps frames.
    return clock->GetUnscaledDeltaTime() * clock->GetTimeScale();
}

// The fallback ignores the channel: without the service each channel gets the engine's fixed step.
float Time::GetFixedDeltaTime(TimeChannel in_channel) {
    if (const TimeScaleService* service = GlobalDirector::Service<TimeScaleService>()) {
        return service->GetFixedDeltaTime(in_channel);
    }
    const engine::Clock* clock = GetClock();
    return clock != nullptr ? clock->GetFixedDeltaTime() : 0.0f;
}

float Time::GetTime() { return FromClock(&engine::Clock::GetTime); }
float Time::GetUnscaledTime() { return FromClock(&engine::Clock::GetUnscaledTime); }
float Time::GetTimeSinceLevelLoad() { return FromClock(&engine::Clock::GetTimeSinceLevelLoad); }
float Time::GetRealtimeSinceStartup() { return FromClock(&engine::Clock::GetRealtimeSinceStartup); }
int32_t Time::GetFrameCount() { return static_cast<int32_t>(FromClock(&engine::Clock::GetFrameCount)); }

int64_t Time::GetUnixTimestamp() {
    const engine::Clock* clock = GetClock();
    const auto now = clock != nullptr ? clock->GetUtcNow() : std::chrono::system_clock::now();
    // The cast drops the fraction: 1.9 seconds after the epoch gives 1.
    return std::chrono::duration_cast<std::chrono::seconds>(now - k_unixEpochTime).count();
}

} // namespace game
