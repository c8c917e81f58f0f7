#pragma once
// Looping motions that decorate scenes and UIs, each on its own object only: a bob along a
// direction, a pendulum that pauses at each end, a steady rotation, a swinging spotlight and a
// prize that jumps and rattles. They move by the GAME channel's frame time (they stop while the
// game is paused) and cover the same ground per second at any frame rate. Scene components,
// configured in scene data. Main thread only.

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <string>

namespace engine {
template <class T> class FieldList;
}

namespace game {

// Swings the object around where it was along m_direction, m_bobDistance out at the peaks.
class AutoBob final : public engine::Component {
public:
    float m_period = 1.0f;                  // serialised; seconds per swing
    glm::vec3 m_direction{0.0f, 1.0f, 0.0f};  // serialised; in the object's own axes
    float m_bobDistance = 0.0f;             // serialised
    float m_delay = 0.0f;                   // serialised; seconds before it starts

    static void DescribeFields(engine::FieldList<AutoBob>& out_fields);
    // Seconds into the current period.
    float GetTimer() const { return m_timer; }

protected:
    void OnFrame() override;

private:
    float m_timer = 0.0f;
    glm::vec3 m_offset{0.0f};  // the offset applied so far, so that other movers keep theirs
};

// Swings between two angles about an axis at a fixed speed, waiting a random time at each end.
class AutoPendulum final : public engine::Component {
public:
    float m_degreesPerSecond = 0.0f;       // serialised
    glm::vec3 m_axis{0.0f, 0.0f, 1.0f};    // serialised
    float m_minDegrees = 0.0f;             // serialised
    float m_maxDegrees = 0.0f;             // serialised
    float m_maxTurnDelay = 0.0f;           // serialised
    float m_minTurnDelay = 0.0f;           // serialised

    enum class State { SWINGING = 0, WAITING = 1 };

    static void DescribeFields(engine::FieldList<AutoPendulum>& out_fields);
    float GetDegrees() const { return m_degrees; }
    State GetState() const { return m_state; }

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    float m_degrees = 0.0f;
    float m_direction = 1.0f;
    float m_waitTimer = 0.0f;
    float m_waitTime = 0.0f;
    State m_state = State::WAITING;
};

// Turns the object about m_axis (its own axes) at a steady speed.
class AutoRotator final : public engine::Component {
public:
    float m_degreesPerSecond = 0.0f;     // serialised
    glm::vec3 m_axis{0.0f, 0.0f, 1.0f};  // serialised

    static void DescribeFields(engine::FieldList<AutoRotator>& out_fields);

protected:
    void OnFrame() override;
};

// Swings the object's world z angle back and forth between rotationFrom.z and rotationTo.z at
// speed degrees per second of game time; x and y stay at rotationFrom's.
class SpotlightController final : public engine::Component {
public:
    glm::vec3 rotationFrom{0.0f};  // serialised; Euler degrees
    glm::vec3 rotationTo{0.0f};    // serialised
    float speed = 4.0f;            // serialised

    static void DescribeFields(engine::FieldList<SpotlightController>& out_fields);
    // in_t bounced between 0 and in_length (0 for a length of 0 or less).
    static float PingPong(float in_t, float in_length);

protected:
    void OnFrame() override;
};

// A prize that waits, jumps up, rattles side to side, falls back and waits again.
class AutoPrizeShake final : public engine::Component {
public:
    static constexpr float k_singleRattleDuration = 0.05f;
    static constexpr float k_singleRattleAngleMin = 5.0f;
    static constexpr float k_singleRattleAngleMax = 10.0f;

    float m_idleDuration = 1.0f;    // serialised
    float m_jumpDuration = 0.2f;    // serialised
    float m_rattleDuration = 0.3f;  // serialised
    float m_jumpDistance = 0.0f;    // serialised
    std::string m_jumpSfxId;        // serialised; empty plays nothing

    enum class State { IDLE = 0, RISE = 1, RATTLE = 2, FALL = 3 };

    static void DescribeFields(engine::FieldList<AutoPrizeShake>& out_fields);
    State GetState() const { return m_state; }
    int GetRattlesRemaining() const { return m_numRattlesRemaining; }

protected:
    void OnFrame() override;

private:
    void Enter(State in_state);
    // The local position at in_height (0: rest, 1: top) of the jump.
    void PlaceAt(float in_height);

    State m_state = State::IDLE;
    float m_timer = 0.0f;
    float m_rattleDirection = 1.0f;
    glm::vec3 m_startPos{0.0f};
    int m_numRattlesRemaining = 0;
};

} // namespace game
