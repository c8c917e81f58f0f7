#pragma once
// The arithmetic of the character select's carousel: the eight characters on eight slots 3
// world units apart (slot 0 the centre, slots -3 to 4), wrapping by 24 units (a full turn).
// Spins (to the centre or a whole turn at 12 units a second), drags, flicks and snaps. Fixed
// arrays: nothing is allocated after construction. Owned by UICharacterSelect; main thread only.

#include "progress/game/Characters.h"

#include <array>

namespace game {

class CharacterCarousel {
public:
    enum class State { IDLE = 0, DRAGGING = 1, SNAPPING = 2, SPINNING = 3 };

    static constexpr int k_count = static_cast<int>(Characters::COUNT);
    static constexpr int k_leftMostSlotIndex = (1 - k_count) / 2;                   // -3
    static constexpr int k_rightMostSlotIndex = k_leftMostSlotIndex + k_count - 1;  // 4
    static constexpr float k_offsetBetweenCharacters = 3.0f;
    static constexpr float k_fullRevolutionSpinDist = k_count * k_offsetBetweenCharacters;  // 24
    static constexpr float k_maxCharacterScale = 0.5f;
    static constexpr float k_minCharacterScale = 0.1f;
    static constexpr float k_carouselYPos = -5.25f;
    static constexpr float k_spinSpeed = 12.0f;  // units a second: four slots
    static constexpr float k_flickWindow = 0.4f;
    static constexpr float k_snapDamping = 0.9f;

    // in_default in slot 0, the next ones in enum order in slots 1 to 4, then -3 to -1.
    void Setup(Characters in_default);
    void MoveCarousel(float in_moveBy);
    void SpinCarouselFull();
    // Spins the character at in_x to the centre.
    void SpinToCentre(float in_x);
    void StartDragging(float in_worldX, float in_time);
    void Drag(float in_worldX);
    void Release(float in_worldX, float in_time);
    void StartSnapping() { m_state = State::SNAPPING; }
    // A press stops a glide where it is.
    void StopGliding() { m_velocity = 0.0f; }
    void Update(float in_dt);

    Characters GetSelectableCharacter() const;
    State GetState() const { return m_state; }
    float GetX(int in_character) const { return m_x[static_cast<std::size_t>(in_character)]; }
    int GetSlot(int in_character) const { return m_slot[static_cast<std::size_t>(in_character)]; }
    int GetSortingOrder(int in_character) const { return m_sortingOrder[static_cast<std::size_t>(in_character)]; }
    float GetVelocity() const { return m_velocity; }
    // 0.5 in the centre, down to 0.1 half a turn (12 units) away; not clamped.
    static float CalcScaleBasedOnPosition(float in_x);

private:
    std::array<float, k_count> m_x{};
    std::array<int, k_count> m_slot{};
    std::array<int, k_count> m_sortingOrder{};
    float m_lastWorldInputPos = 0.0f;
    float m_initWorldInputPos = 0.0f;
    float m_initWorldInputTime = 0.0f;
    float m_targetSpinDist = 0.0f;
    float m_currentSpinDist = 0.0f;
    float m_spinDirection = 1.0f;
    float m_velocity = 0.0f;
    State m_state = State::IDLE;
};

} // namespace game
