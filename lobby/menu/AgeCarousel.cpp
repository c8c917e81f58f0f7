/*
 * Every label carries a position in local units and the slot that position rounds to, while
 * callers speak in world units, which MoveCarousel converts. Setup has to run first, since until
 * then all labels share slot 0. A press, a release or a spin only changes the state and the stored
 * speed or distance; Update then plays the movement frame by frame, through SNAPPING to IDLE. The
 * age in the centre can be read at any time from the slots.
 */
#include "lobby/menu/AgeCarousel.h"

#include <algorithm>
#include <cmath>

namespace game {

int AgeCarousel::RoundHalfToEven(float in_value) {
    const float floor = std::floor(in_value);
    const float fraction = in_value - floor;
    int rounded = static_cast<int>(floor);
    // 2.5 stays 2 and 3.5 becomes 4. Testing for != 0 rather than == 1 matters below zero, where
    // -1 % 2 is -1: so -0.5 rounds to 0.
    if (fraction > 0.5f || (fraction == 0.5f && (rounded % 2) != 0)) ++rounded;
    return rounded;
}

// Corrects by one span only: with -49 to 50, 51 becomes -49, but 151 becomes 51 and is still
// outside.
int AgeCarousel::Wrap(int in_value, int in_min, int in_max) {
    const int span = in_max - in_min + 1;
    if (in_value > in_max) return in_value - span;
    if (in_value < in_min) return in_value + span;
    return in_value;
}

void AgeCarousel::Setup(float in_worldOffsetBetweenNumbers) {
    // MoveCarousel divides by this distance, so zero or a negative value is replaced by the
    // default.
    m_worldOffsetBetweenNumbers = in_worldOffsetBetweenNumbers > 0.0f ? in_worldOffsetBetweenNumbers : k_offsetBetweenNumbers;
    for (int n = 0; n < k_labelCount; ++n) {
        // Label 10 in the centre, 11 to 60 to its right, 61 to 99 and then 0 to 9 from the left.
        const int slot = ((n - 10 - k_leftMostSlotIndex) % k_labelCount + k_labelCount) % k_labelCount + k_leftMostSlotIndex;
        // Label 10 gives 49 % 100 - 49 = 0, label 60 gives 50, label 61 wraps to -49 and label 0
        // lands on -10.
        m_slot[static_cast<std::size_t>(n)] = slot;
        m_localX[static_cast<std::size_t>(n)] = static_cast<float>(slot) * k_offsetBetweenNumbers;
    }
    // Label 0 starts at slot -10, so 10.4 slots carry it to 0.4, which still rounds to slot 0; the
    // snap then pulls it back.
    m_spinDist = m_worldOffsetBetweenNumbers * 10.0f + m_worldOffsetBetweenNumbers * 0.4f;
    m_currentSpinDist = 0.0f;
    m_velocity = 0.0f;
    m_state = State::IDLE;
}

void AgeCarousel::MoveCarousel(float in_moveBy) {
    const float localMove = in_moveBy * k_offsetBetweenNumbers / m_worldOffsetBetweenNumbers;
    const float rowLength = k_offsetBetweenNumbers * static_cast<float>(k_labelCount);
    for (std::size_t i = 0; i < m_localX.size(); ++i) {
        float x = m_localX[i] + localMove;
        int slot = RoundHalfToEven(x / k_offsetBetweenNumbers);
        // A move of more than a whole row wraps as often as it must.
        while (slot > k_rightMostSlotIndex) {
            // A label at 10000 moved by 200 reaches slot 51, so it drops 20000 to -9800, slot -49.
            // Position and slot must change together.
            x -= rowLength;
            slot = RoundHalfToEven(x / k_offsetBetweenNumbers);
        }
        while (slot < k_leftMostSlotIndex) {
            x += rowLength;
            slot = RoundHalfToEven(x / k_offsetBetweenNumbers);
        }
        m_localX[i] = x;
        m_slot[i] = slot;
    }
}

void AgeCarousel::SpinCarousel() {
    m_state = State::SPINNING;
    m_currentSpinDist = 0.0f;
}

void AgeCarousel::OnInputDown(float in_worldX, float in_time) {
    m_velocity = 0.0f;
    m_state = State::DRAGGING;
    // Both samples start equal, so a tap without a drag has a time gap of 0 and releases with no
    // speed.
    m_lastWorldInputPositions[0] = m_lastWorldInputPositions[1] = in_worldX;
    m_lastWorldInputTimes[0] = m_lastWorldInputTimes[1] = in_time;
}

void AgeCarousel::OnInputDragged(float in_worldX, float in_time) {
    if (m_state != State::DRAGGING) return;
    m_lastWorldInputPositions[0] = m_lastWorldInputPositions[1];
    m_lastWorldInputTimes[0] = m_lastWorldInputTimes[1];
    m_lastWorldInputPositions[1] = in_worldX;
    m_lastWorldInputTimes[1] = in_time;
    MoveCarousel(m_lastWorldInputPositions[1] - m_lastWorldInputPositions[0]);
}

void AgeCarousel::OnInputUp() {
    if (m_state != State::DRAGGING) return;
    const float dt = m_lastWorldInputTimes[1] - m_lastWorldInputTimes[0];
    const float dx = m_lastWorldInputPositions[1] - m_lastWorldInputPositions[0];
    // The gap is between the last two samples. Zero would divide by zero, and one above the window
    // counts as a pause, not a flick.
    const float v = dt > 0.0f && dt <= k_flickWindow ? dx / dt : 0.0f;
    m_velocity = std::copysign(std::min(std::fabs(v), k_maxFlickVelocity), v);
    m_state = State::SNAPPING;
}

void AgeCarousel::Update(float in_dt) {
    if (m_state == State::SPINNING) {
        if (m_currentSpinDist >= m_spinDist) {
            m_state = State::SNAPPING;
        } else {
            // The last step is cut to what remains, so a long frame cannot carry the spin past its
            // distance.
            const float step = std::min(m_worldOffsetBetweenNumbers * 10.0f * in_dt, m_spinDist - m_currentSpinDist);
            m_currentSpinDist += step;
            MoveCarousel(step);
        }
        return;
    }
    if (m_state != State::SNAPPING) return;
    if (std::fabs(m_velocity) >= 0.1f) {
        MoveCarousel(m_velocity * in_dt);
        // Damped once per call, not by time: from 50 it takes 122 frames to fall below 0.1.
        m_velocity *= k_snapDamping;
        return;
    }
    // The clamp keeps a frame longer than 0.2 seconds from overshooting the slot.
    const float fraction = std::clamp(in_dt * 5.0f, 0.0f, 1.0f);
    for (std::size_t i = 0; i < m_localX.size(); ++i) {
        const float target = static_cast<float>(m_slot[i]) * k_offsetBetweenNumbers;
        m_localX[i] += (target - m_localX[i]) * fraction;
    }
    // Label 0 speaks for the whole row because every label is equally far from its slot. Slots are
    // not recomputed here, so easing never changes the selected age.
    if (std::fabs(m_localX[0] - static_cast<float>(m_slot[0]) * k_offsetBetweenNumbers) <= 10.0f) m_state = State::IDLE;
}

int AgeCarousel::GetSelectedAge() const {
    for (int n = 0; n < k_labelCount; ++n) {
        if (m_slot[static_cast<std::size_t>(n)] == 0) return n;
    }
    return -1;
}

} // namespace game
