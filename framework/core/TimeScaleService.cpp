/*
 * Blends the requested time profiles into one scale per channel. Requests are kept sorted by
 * priority, and each update first moves their fades on and then mixes them, the lowest priority
 * number taking its share first. The resulting scales are stored until the next update; the delta
 * queries multiply by them, and the scale of one chosen channel is also written to the engine's
 * clock.
 */
#include "framework/core/TimeScaleService.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/core/Time.h"

#include <algorithm>

namespace game {
namespace {

engine::Clock* GetClock() {
    engine::World* world = engine::World::Current();
    return world != nullptr ? &world->GetClock() : nullptr;
}

} // namespace

using TimeProfile = TimeScaleService::TimeProfile;

// The scales stand in channel order: APP, GAME_UNSCALED, GAME. A lower number wins, so a full
// pause (1) hides slow motion and time stop (5), which in turn hide the normal profile (10).
const TimeProfile CommonTimeProfiles::k_NormalTimeProfile{10, {k_normalTimeScale, k_normalTimeScale, k_normalTimeScale}, false};
// Shares its priority with the time stop, so when both are active their scales are multiplied and
// neither hides the other.
const TimeProfile CommonTimeProfiles::k_SlowMotionTimeProfile{5, {k_normalTimeScale, k_normalTimeScale, k_slowTimeScale}, false};
const TimeProfile CommonTimeProfiles::k_TimeStopTimeProfile{5, {k_normalTimeScale, k_normalTimeScale, k_stoppedTimeScale}, false};
const TimeProfile CommonTimeProfiles::k_GamePausedTimeProfile{1, {k_normalTimeScale, k_stoppedTimeScale, k_stoppedTimeScale}, false};

TimeProfile::TimeProfile(int32_t in_priority, std::initializer_list<float> in_scales, bool in_deferredTime)
    : m_deferredTime(in_deferredTime), m_priority(in_priority) {
    // Filled first so that a short list leaves the remaining channels at normal speed: {0.5f}
    // gives 0.5, then 1 for the rest. Surplus values are ignored.
    m_timeScale.fill(1.0f);
    std::copy_n(in_scales.begin(), std::min(in_scales.size(), m_timeScale.size()), m_timeScale.begin());
}

TimeScaleService::TimeScaleService() {
    m_requestedProfiles.reserve(8);
    // Read once, as the base for GetFixedDeltaTime and the value OnUnregister puts back.
    if (const engine::Clock* clock = GetClock()) m_initialFixedDeltaTime = clock->GetFixedDeltaTime();
    // The base of the blend. With no active request the sum in Blend is zero and time would stand
    // still.
    CreateNormalTimeProfileRequest(0.0f, 0.0f);
}

std::size_t TimeScaleService::Index(TimeChannel in_channel) {
    const auto index = static_cast<std::size_t>(in_channel);
    // A negative channel becomes a huge unsigned value, so this one comparison covers both ends. A
    // channel out of range is treated as GAME.
    ENGINE_CHECK_OR_RETURN(index < k_channelCount, "TimeScaleService::Index", static_cast<std::size_t>(TimeChannel::GAME));
    return index;
}

// --- Requests

TimeScaleService::RequestHandle TimeScaleService::CreateRequest(const TimeProfile& in_profile, float in_fadeIn,
                                                                float in_fadeOut) {
    RequestHandle request = std::make_shared<TimeProfileRequest>(in_profile, in_fadeIn, in_fadeOut);
    // The list holds its own reference, so a caller that merely drops the handle does not end the
    // request.
    AddTimeProfileRequest(request);
    return request;
}

TimeScaleService::RequestHandle TimeScaleService::CreateNormalTimeProfileRequest(float in_fadeIn, float in_fadeOut) {
    return CreateRequest(CommonTimeProfiles::k_NormalTimeProfile, in_fadeIn, in_fadeOut);
}

TimeScaleService::RequestHandle TimeScaleService::CreateSlowMotionTimeProfileRequest(float in_fadeIn, float in_fadeOut) {
    return CreateRequest(CommonTimeProfiles::k_SlowMotionTimeProfile, in_fadeIn, in_fadeOut);
}

TimeScaleService::RequestHandle TimeScaleService::CreateTimeStopTimeProfileRequest(float in_fadeIn, float in_fadeOut) {
    return CreateRequest(CommonTimeProfiles::k_TimeStopTimeProfile, in_fadeIn, in_fadeOut);
}

TimeScaleService::RequestHandle TimeScaleService::CreateGamePausedTimeProfileRequest(float in_fadeIn, float in_fadeOut) {
    return CreateRequest(CommonTimeProfiles::k_GamePausedTimeProfile, in_fadeIn, in_fadeOut);
}

// Refuses null and a handle already in the list. Handles are compared, not profiles, so two
// separate requests for the same profile are both accepted.
bool TimeScaleService::AddTimeProfileRequest(const RequestHandle& in_request) {
    if (in_request == nullptr || std::ranges::find(m_requestedProfiles, in_request) != m_requestedProfiles.end()) {
        return false;
    }
    const int32_t priority = in_request->GetProfile().GetPriority();
    // Keeps the list ascending by priority, which Blend needs to find its groups. Adding a 5 to 1,
    // 5, 10 puts it before the existing 5; order among equals does not affect the blend.
    auto place = std::ranges::find_if(m_requestedProfiles, [priority](const RequestHandle& in_other) {
        return in_other->GetProfile().GetPriority() >= priority;
    });
    m_requestedProfiles.insert(place, in_request);
    return true;
}

// --- Queries

float TimeScaleService::GetDeltaTime(TimeChannel in_channel) const {
    const engine::Clock* clock = GetClock();
    // The cap comes before the scale: a frame of 0.25 s at scale 0.5 gives 0.1 * 0.5 = 0.05 s.
    const float delta = clock != nullptr ? std::min(clock->GetUnscaledDeltaTime(), Time::k_deltaTimeMax) : 0.0f;
    return delta * m_activeScales[Index(in_channel)];
}

float TimeScaleService::GetFixedDeltaTime(TimeChannel in_channel) const {
    // Scales the step stored at construction, not the clock's current one.
    return m_initialFixedDeltaTime * m_activeScales[Index(in_channel)];
}

// --- The blend

void TimeScaleService::Blend(float in_unscaledDelta) {
    // Worked out afresh each time from requests still being requested; one that is fading out no
    // longer counts.
    m_deferredTimeActive = false;
    // Fades; a fully faded-out request leaves the list.
    for (std::size_t i = 0; i < m_requestedProfiles.size();) {
        TimeProfileRequest& request = *m_requestedProfiles[i];
        float fraction = request.GetActivationFraction();
        if (request.IsRequested()) {
            if (fraction < 1.0f) {
                const float fadeIn = request.GetFadeInDuration();
                // A zero duration switches at once and avoids dividing by zero. With a fade of 0.5
                // s, a delta of 0.1 s adds 0.2. The step starts from the current fraction, so a
                // request renewed while fading out climbs back without a jump.
                request.SetActivationFraction(fadeIn == 0.0f ? 1.0f : std::min(fraction + in_unscaledDelta / fadeIn, 1.0f));
            }
            if (request.GetProfile().IsDeferredTime()) m_deferredTimeActive = true;
        } else {
            if (fraction > 0.0f) {
                const float fadeOut = request.GetFadeOutDuration();
                fraction = fadeOut == 0.0f ? 0.0f : std::max(fraction - in_unscaledDelta / fadeOut, 0.0f);
                request.SetActivationFraction(fraction);
            }
            // Also removes a request that was withdrawn before it had any effect.
            if (fraction == 0.0f) {
                m_requestedProfiles.erase(m_requestedProfiles.begin() + static_cast<std::ptrdiff_t>(i));
                // The erase has moved the next request to index i, so i must not advance.
                continue;
            }
        }
        ++i;
    }

    m_activeScales.fill(0.0f);
    for (std::size_t channel = 0; channel < k_channelCount; ++channel) {
        const auto timeChannel = static_cast<TimeChannel>(channel);
        // The share of the channel not yet taken by stronger groups.
        float weight = 1.0f;
        // Runs of equal priority form groups; each group's strongest request sets its weight.
        for (std::size_t start = 0; start < m_requestedProfiles.size();) {
            const int32_t priority = m_requestedProfiles[start]->GetProfile().GetPriority();
            std::size_t end = start;
            float strongest = 0.0f;
            while (end < m_requestedProfiles.size() && m_requestedProfiles[end]->GetProfile().GetPriority() == priority) {
                strongest = std::max(strongest, m_requestedProfiles[end]->GetActivationFraction());
                ++end;
            }
            // A group with no activation adds nothing, and skipping it keeps the division below
            // from being by zero.
            if (strongest > 0.0f) {
                float blended = 1.0f;
                for (std::size_t r = start; r < end; ++r) {
                    const TimeProfileRequest& request = *m_requestedProfiles[r];
                    const float relative = request.GetActivationFraction() / strongest;
                    // Each request pulls the scale from 1 towards its own by its fraction relative
                    // to the strongest. Two requests of scale 0.5 at fractions 0.8 and 0.4 have
                    // relatives 1 and 0.5, so the factors are 0.5 and 0.75 and the group's scale
                    // is 0.375.
                    blended *= request.GetProfile().GetTimeScale(timeChannel) * relative + (1.0f - relative);
                }
                // The group takes its share and leaves the rest to later groups. A scale of 0.2 at
                // fraction 0.25 adds 0.05 and leaves 0.75; a normal profile at full strength then
                // adds 0.75, giving 0.8.
                m_activeScales[channel] += weight * strongest * blended;
                weight *= 1.0f - strongest;
            }
            start = end;
        }
        // Limits the result to 0..1, so a profile with a scale above 1 cannot speed a channel up.
        m_activeScales[channel] = std::clamp(m_activeScales[channel], 0.0f, 1.0f);
    }
}

void TimeScaleService::ServiceUpdate() {
    engine::Clock* clock = GetClock();
    if (clock == nullptr) return;
    // Fades run on unscaled time; on scaled time a stopped game could never fade back in.
    Blend(clock->GetUnscaledDeltaTime());
    // The engine's clock has a single scale, so it follows one channel.
    const float engineScale = m_activeScales[Index(m_engineTimeChannel)];
    if (clock->GetTimeScale() != engineScale) clock->SetTimeScale(engineScale);
}

void TimeScaleService::OnUnregister() {
    if (engine::Clock* clock = GetClock()) clock->SetFixedDeltaTime(m_initialFixedDeltaTime);
}

} // namespace game
