#pragma once
// The global service that blends prioritised time-profile requests, each fading in and out over
// its own durations, into one scale per time channel, and pushes the GAME scale to the engine's
// time scale. It requests the normal profile at construction and keeps it for good. Owned by
// the global director. Main thread only.

#include "framework/core/Service.h"
#include "framework/core/TimeChannel.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace game {

class TimeScaleService final : public Service {
public:
    static constexpr float k_defaultAnimTime = 0.0f;
    static constexpr std::size_t k_channelCount = static_cast<std::size_t>(TimeChannel::TOTAL);
    using Scales = std::array<float, k_channelCount>;

    // What a profile asks of each channel; immutable once built.
    class TimeProfile {
    public:
        // Scales for APP, GAME_UNSCALED, GAME in order; missing entries are 1.
        TimeProfile(int32_t in_priority, std::initializer_list<float> in_scales, bool in_deferredTime);
        float GetTimeScale(TimeChannel in_channel) const { return m_timeScale[static_cast<std::size_t>(in_channel)]; }
        bool IsDeferredTime() const { return m_deferredTime; }
        // Lower is stronger.
        int32_t GetPriority() const { return m_priority; }

    private:
        Scales m_timeScale{};
        bool m_deferredTime;
        int32_t m_priority;
    };

    // One application of a profile; the caller keeps it to Unrequest it later.
    class TimeProfileRequest {
    public:
        TimeProfileRequest(TimeProfile in_profile, float in_fadeInDuration, float in_fadeOutDuration)
            : m_profile(in_profile), m_fadeInDuration(in_fadeInDuration), m_fadeOutDuration(in_fadeOutDuration) {}

        bool IsActive() const { return m_activationFraction > 0.0f; }
        bool IsRequested() const { return m_requested; }
        // Starts the fade-out; the request leaves the service once its fraction reaches 0.
        void Unrequest() { m_requested = false; }
        float GetFadeInDuration() const { return m_fadeInDuration; }
        float GetFadeOutDuration() const { return m_fadeOutDuration; }
        float GetActivationFraction() const { return m_activationFraction; }
        void SetActivationFraction(float in_value) { m_activationFraction = in_value; }
        const TimeProfile& GetProfile() const { return m_profile; }

    private:
        TimeProfile m_profile;
        float m_fadeInDuration;
        float m_fadeOutDuration;
        bool m_requested = true;
        float m_activationFraction = 0.0f;
    };
    using RequestHandle = std::shared_ptr<TimeProfileRequest>;

    TimeScaleService();

    RequestHandle CreateNormalTimeProfileRequest(float in_fadeIn, float in_fadeOut);
    RequestHandle CreateSlowMotionTimeProfileRequest(float in_fadeIn, float in_fadeOut);
    RequestHandle CreateTimeStopTimeProfileRequest(float in_fadeIn, float in_fadeOut);
    RequestHandle CreateGamePausedTimeProfileRequest(float in_fadeIn, float in_fadeOut);
    // Inserts before the first request of equal or greater priority value; false when the
    // request is null or already present.
    bool AddTimeProfileRequest(const RequestHandle& in_request);

    // min(engine unscaled delta, 0.1) times the channel's blended scale.
    float GetDeltaTime(TimeChannel in_channel) const;
    float GetFixedDeltaTime(TimeChannel in_channel) const;
    float GetActiveScale(TimeChannel in_channel) const { return m_activeScales[Index(in_channel)]; }
    bool IsDeferredTimeEnabled() const { return m_deferredTimeActive; }
    // Requests in blend order, for diagnostics.
    const std::vector<RequestHandle>& GetRequests() const { return m_requestedProfiles; }

    // The blend with an explicit real-time step (ServiceUpdate passes the engine's).
    void Blend(float in_unscaledDelta);

protected:
    void ServiceUpdate() override;
    void OnUnregister() override;

private:
    static std::size_t Index(TimeChannel in_channel);
    RequestHandle CreateRequest(const TimeProfile& in_profile, float in_fadeIn, float in_fadeOut);

    std::vector<RequestHandle> m_requestedProfiles;
    Scales m_activeScales{};
    bool m_deferredTimeActive = false;
    TimeChannel m_engineTimeChannel = TimeChannel::GAME;
    float m_initialFixedDeltaTime = 0.0f;
};

// The game's common time profiles.
struct CommonTimeProfiles {
    static constexpr float k_normalTimeScale = 1.0f;
    static constexpr float k_slowTimeScale = 0.1f;
    static constexpr float k_stoppedTimeScale = 0.0f;
    static const TimeScaleService::TimeProfile k_NormalTimeProfile;
    static const TimeScaleService::TimeProfile k_SlowMotionTimeProfile;
    static const TimeScaleService::TimeProfile k_TimeStopTimeProfile;
    static const TimeScaleService::TimeProfile k_GamePausedTimeProfile;
};

} // namespace game
