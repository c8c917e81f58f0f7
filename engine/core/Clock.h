#pragma once
// The engine's clocks: unscaled and scaled frame delta, time scale, the fixed step, elapsed
// times and the frame count. Time comes from an injectable ClockSource so that tests and
// headless runs step it by a fixed delta. Owned by the World. Main thread only.

#include <chrono>
#include <cstdint>
#include <memory>

namespace engine {

// Where the clock reads the time from.
class ClockSource {
public:
    virtual ~ClockSource() = default;
    // Monotonic seconds since an arbitrary origin.
    virtual double GetSeconds() = 0;
    // The wall clock in UTC.
    virtual std::chrono::system_clock::time_point GetUtcNow() { return std::chrono::system_clock::now(); }
};

// The machine's steady clock.
class SteadyClockSource final : public ClockSource {
public:
    double GetSeconds() override;
};

// Advances by a set step each time it is read for a new frame (tests, headless runs).
class ManualClockSource final : public ClockSource {
public:
    explicit ManualClockSource(double in_step = 0.0) : m_step(in_step) {}
    double GetSeconds() override { return m_seconds; }
    std::chrono::system_clock::time_point GetUtcNow() override { return m_utcStart + std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(m_seconds)); }
    void Advance(double in_seconds) { m_seconds += in_seconds; }
    void Step() { m_seconds += m_step; }
    double GetStep() const { return m_step; }
    void SetUtcStart(std::chrono::system_clock::time_point in_start) { m_utcStart = in_start; }

private:
    double m_step;
    double m_seconds = 0.0;
    std::chrono::system_clock::time_point m_utcStart = std::chrono::system_clock::now();
};

class Clock {
public:
    static constexpr double k_fixedStep = 0.02;      // 50 Hz
    static constexpr double k_maximumDelta = 0.1;    // at most this much game time per frame

    explicit Clock(std::unique_ptr<ClockSource> in_source = nullptr);

    ClockSource& GetSource() { return *m_source; }

    // Frame delta in game time (scaled and capped); the fixed step while fixed steps run.
    float GetDeltaTime() const { return static_cast<float>(m_inFixedStep ? m_fixedStep : m_delta); }
    float GetUnscaledDeltaTime() const { return static_cast<float>(m_inFixedStep ? m_fixedStep : m_unscaledDelta); }
    float GetTimeScale() const { return static_cast<float>(m_timeScale); }
    void SetTimeScale(float in_scale) { m_timeScale = in_scale < 0.0f ? 0.0 : in_scale; }
    float GetFixedDeltaTime() const { return static_cast<float>(m_fixedStep); }
    void SetFixedDeltaTime(float in_step) { m_fixedStep = in_step > 0.0f ? in_step : k_fixedStep; }

    float GetTime() const { return static_cast<float>(m_inFixedStep ? m_fixedTime : m_time); }
    double GetTimeAsDouble() const { return m_inFixedStep ? m_fixedTime : m_time; }
    float GetUnscaledTime() const { return static_cast<float>(m_unscaledTime); }
    float GetTimeSinceLevelLoad() const { return static_cast<float>(m_time - m_levelLoadTime); }
    float GetRealtimeSinceStartup() const { return static_cast<float>(GetRealtimeSinceStartupAsDouble()); }
    // The same in double precision, for differences of long spans (play time counters).
    double GetRealtimeSinceStartupAsDouble() const { return m_source->GetSeconds() - m_startSeconds; }
    int64_t GetFrameCount() const { return m_frameCount; }
    std::chrono::system_clock::time_point GetUtcNow() const { return m_source->GetUtcNow(); }
    bool IsInFixedStep() const { return m_inFixedStep; }

    // --- Driven by the World
    // Reads the source and computes this frame's deltas; answers how many fixed steps are due.
    int BeginFrame();
    void BeginFixedStep();
    void EndFixedStep();
    void MarkLevelLoaded() { m_levelLoadTime = m_time; }

private:
    std::unique_ptr<ClockSource> m_source;
    double m_startSeconds = 0.0;
    double m_lastSeconds = 0.0;
    double m_unscaledDelta = 0.0;
    double m_delta = 0.0;
    double m_timeScale = 1.0;
    double m_fixedStep = k_fixedStep;
    double m_fixedAccumulator = 0.0;
    double m_time = 0.0;
    double m_fixedTime = 0.0;
    double m_unscaledTime = 0.0;
    double m_levelLoadTime = 0.0;
    int64_t m_frameCount = 0;
    bool m_inFixedStep = false;
    bool m_first = true;
};

} // namespace engine
