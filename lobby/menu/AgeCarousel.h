#pragma once
// The arithmetic of the age gate's number carousel: 100 labels (label n shows the age n, label
// 0 shows "-") on 100 slots 200 local units apart, slot 0 in the centre. Moving shifts every
// label; a label's slot is its position / 200 rounded half to even, and one that leaves the
// row at one end re-enters at the other, so the labels keep one slot each. Spinning, dragging,
// flicking and snapping as the gate plays them. Fixed arrays: nothing is allocated after
// construction. Owned by UILobbyAge; main thread only.

#include <array>

namespace game {

class AgeCarousel {
public:
    enum class State { IDLE = 0, DRAGGING = 1, SNAPPING = 2, SPINNING = 3 };

    static constexpr int k_labelCount = 100;
    static constexpr int k_maxAge = k_labelCount - 1;
    static constexpr float k_offsetBetweenNumbers = 200.0f;
    static constexpr int k_leftMostSlotIndex = (1 - k_labelCount) / 2;                    // -49
    static constexpr int k_rightMostSlotIndex = k_leftMostSlotIndex + k_labelCount - 1;   // 50
    static constexpr float k_maxFlickVelocity = 50.0f;  // world units a second
    static constexpr float k_flickWindow = 0.4f;        // seconds
    static constexpr float k_snapDamping = 0.95f;

    // Places the labels (label 10 in the centre) for a world distance between slots.
    void Setup(float in_worldOffsetBetweenNumbers);

    // Moves every label by in_moveBy world units along the row.
    void MoveCarousel(float in_moveBy);
    // Ten slots and 0.4 of one towards positive x, ten slots a second: "-" ends in the centre.
    void SpinCarousel();
    void OnInputDown(float in_worldX, float in_time);
    void OnInputDragged(float in_worldX, float in_time);
    void OnInputUp();
    // One frame of the spin or the snap.
    void Update(float in_dt);

    // The first label in slot 0 (0 is "-", no age); -1 when none.
    int GetSelectedAge() const;
    State GetState() const { return m_state; }
    float GetVelocity() const { return m_velocity; }
    float GetLocalX(int in_label) const { return m_localX[static_cast<std::size_t>(in_label)]; }
    int GetSlot(int in_label) const { return m_slot[static_cast<std::size_t>(in_label)]; }
    float GetWorldOffsetBetweenNumbers() const { return m_worldOffsetBetweenNumbers; }

    // in_value above in_max becomes in_value - (in_max - in_min + 1), below in_min + that span.
    static int Wrap(int in_value, int in_min, int in_max);
    // Rounds to the nearest integer, a half to the even neighbour.
    static int RoundHalfToEven(float in_value);

private:
    std::array<float, k_labelCount> m_localX{};
    std::array<int, k_labelCount> m_slot{};
    float m_lastWorldInputPositions[2] = {0.0f, 0.0f};
    float m_lastWorldInputTimes[2] = {0.0f, 0.0f};
    float m_worldOffsetBetweenNumbers = k_offsetBetweenNumbers;
    float m_spinDist = 0.0f;
    float m_currentSpinDist = 0.0f;
    float m_velocity = 0.0f;
    State m_state = State::IDLE;
};

} // namespace game
