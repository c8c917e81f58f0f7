/*
 * Keeps an x position, a slot and a sorting order for each character and moves them together as a
 * ring. Drags, flicks and spins go through MoveCarousel, which renumbers the slots and wraps
 * characters round the ends; only the final easing in Update writes x directly. Setup must run
 * first, since it spreads the characters over distinct slots. A drag runs from StartDragging
 * through Drag to Release, after which Update glides, eases and returns to IDLE.
 */
#include "lobby/select/CharacterCarousel.h"

#include "lobby/menu/AgeCarousel.h"

#include <algorithm>
#include <cmath>

namespace game {

float CharacterCarousel::CalcScaleBasedOnPosition(float in_x) {
    // Linear in the distance from the centre: x = 3 gives 0.5 - 0.4 * 3 / 12 = 0.4, and x = -6
    // gives 0.3.
    return k_maxCharacterScale + (k_minCharacterScale - k_maxCharacterScale) * std::fabs(in_x) / (k_fullRevolutionSpinDist * 0.5f);
}

void CharacterCarousel::Setup(Characters in_default) {
    // Clamping turns an out-of-range value into the first or last character. With 6 as the
    // default, character 7 gets slot 1, character 0 slot 2 and character 3 slot -3 at x = -9.
    const int first = std::clamp(static_cast<int>(in_default), 0, k_count - 1);
    for (int step = 0; step < k_count; ++step) {
        const int character = (first + step) % k_count;
        const int slot = step <= k_rightMostSlotIndex ? step : step - k_count;
        m_slot[static_cast<std::size_t>(character)] = slot;
        m_x[static_cast<std::size_t>(character)] = static_cast<float>(slot) * k_offsetBetweenCharacters;
        m_sortingOrder[static_cast<std::size_t>(character)] = -std::abs(slot);
    }
    m_velocity = 0.0f;
    m_state = State::IDLE;
}

void CharacterCarousel::MoveCarousel(float in_moveBy) {
    float centreX = 0.0f;
    bool hasCentre = false;
    for (int i = 0; i < k_count; ++i) {
        if (m_slot[static_cast<std::size_t>(i)] == 0) {
            centreX = m_x[static_cast<std::size_t>(i)];
            hasCentre = true;
            break;
        }
    }
    // The whole slots the centre character will be away from the centre.
    const int away = hasCentre ? std::abs(AgeCarousel::RoundHalfToEven((centreX + in_moveBy) / k_offsetBetweenCharacters)) : 0;
    const int sign = in_moveBy < 0.0f ? -1 : 1;
    for (std::size_t i = 0; i < m_x.size(); ++i) {
        m_x[i] += in_moveBy;
        int slot = m_slot[i] + away * sign;
        if (in_moveBy > 0.0f && slot > k_rightMostSlotIndex) {
            slot -= k_count;
            m_x[i] -= k_fullRevolutionSpinDist;
        } else if (in_moveBy < 0.0f && slot < k_leftMostSlotIndex) {
            slot += k_count;
            m_x[i] += k_fullRevolutionSpinDist;
        }
        m_sortingOrder[i] = -std::abs(m_slot[i]);
        m_slot[i] = slot;
    }
}

void CharacterCarousel::SpinCarouselFull() {
    m_state = State::SPINNING;
    m_targetSpinDist = k_fullRevolutionSpinDist;
    m_spinDirection = 1.0f;
    m_currentSpinDist = 0.0f;
}

void CharacterCarousel::SpinToCentre(float in_x) {
    m_state = State::SPINNING;
    // The distance is kept positive and the side goes into the direction. Update moves against the
    // direction, so a character at x = 6 travels 6 units left.
    m_targetSpinDist = std::fabs(in_x);
    m_spinDirection = in_x < 0.0f ? -1.0f : 1.0f;
    m_currentSpinDist = 0.0f;
}

void CharacterCarousel::StartDragging(float in_worldX, float in_time) {
    m_state = State::DRAGGING;
    m_velocity = 0.0f;
    m_lastWorldInputPos = m_initWorldInputPos = in_worldX;
    m_initWorldInputTime = in_time;
}

void CharacterCarousel::Drag(float in_worldX) {
    if (m_state != State::DRAGGING) return;
    MoveCarousel(in_worldX - m_lastWorldInputPos);
    m_lastWorldInputPos = in_worldX;
}

void CharacterCarousel::Release(float in_worldX, float in_time) {
    if (m_state != State::DRAGGING) return;
    const float dt = in_time - m_initWorldInputTime;
    // The speed is averaged over the whole drag, and only a drag of at most 0.4 seconds counts as
    // a flick: 2 units in 0.2 seconds give 10 units a second. A slower drag, or one with no
    // elapsed time, goes straight to easing.
    m_velocity = dt > 0.0f && dt <= k_flickWindow ? (in_worldX - m_initWorldInputPos) / dt : 0.0f;
    m_state = State::SNAPPING;
}

void CharacterCarousel::Update(float in_dt) {
    if (m_state == State::SPINNING) {
        if (m_currentSpinDist < m_targetSpinDist) {
            // The last step is cut to the distance left, so the spin ends on its target whatever
            // the frame time.
            const float step = std::min(in_dt * k_spinSpeed, m_targetSpinDist - m_currentSpinDist);
            m_currentSpinDist += step;
            MoveCarousel(-step * m_spinDirection);
        }
        if (m_currentSpinDist >= m_targetSpinDist) m_state = State::IDLE;
        return;
    }
    if (m_state != State::SNAPPING) return;
    if (std::fabs(m_velocity) >= 0.1f) {
        MoveCarousel(m_velocity * in_dt);
        m_velocity *= k_snapDamping;
        return;
    }
    const float fraction = std::clamp(in_dt * 5.0f, 0.0f, 1.0f);
    for (std::size_t i = 0; i < m_x.size(); ++i) {
        // Closes a share of the gap to the slot: a frame of 0.02 seconds covers a tenth of it. The
        // clamp keeps a long frame from overshooting.
        m_x[i] += (static_cast<float>(m_slot[i]) * k_offsetBetweenCharacters - m_x[i]) * fraction;
    }
    // Characters move by the same amounts and wrap by whole turns, so they share one offset and
    // testing character 0 is enough.
    if (std::fabs(m_x[0] - static_cast<float>(m_slot[0]) * k_offsetBetweenCharacters) <= 0.1f) m_state = State::IDLE;
}

Characters CharacterCarousel::GetSelectableCharacter() const {
    for (int i = 0; i < k_count; ++i) {
        if (m_slot[static_cast<std::size_t>(i)] == 0) return static_cast<Characters>(i);
    }
    return Characters::COUNT;
}

} // namespace game
