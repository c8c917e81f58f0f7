#include "engine/core/Clock.h"

#include <algorithm>

namespace engine {

double SteadyClockSource::GetSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

Clock::Clock(std::unique_ptr<ClockSource> in_source)
    : m_source(in_source ? std::move(in_source) : std::make_unique<SteadyClockSource>()) {
    m_startSeconds = m_lastSeconds = m_source->GetSeconds();
}

int Clock::BeginFrame() {
    const double now = m_source->GetSeconds();
    // The first frame has no previous frame to measure against.
    m_unscaledDelta = m_first ? 0.0 : std::max(0.0, now - m_lastSeconds);
    m_first = false;
    m_lastSeconds = now;
    ++m_frameCount;

    const double capped = std::min(m_unscaledDelta, k_maximumDelta);
    m_delta = capped * m_timeScale;
    m_unscaledTime += m_unscaledDelta;
    m_time += m_delta;

    // Fixed steps catch up with game time, which the capped delta bounds to 0.1 s a frame.
    m_fixedAccumulator += m_delta;
    int steps = 0;
    // A small tolerance keeps 0.02 + 0.02 + ... from missing a step by rounding.
    while (m_fixedAccumulator + 1e-9 >= m_fixedStep) {
        m_fixedAccumulator -= m_fixedStep;
        ++steps;
    }
    return steps;
}

void Clock::BeginFixedStep() {
    m_inFixedStep = true;
    m_fixedTime += m_fixedStep;
}

void Clock::EndFixedStep() {
    m_inFixedStep = false;
}

} // namespace engine
