/*
 * Moves and turns single objects frame by frame: a bob, a pendulum, a steady rotation, a swinging
 * spotlight and a jumping, rattling prize. Most of them add up the effect frame time in their own
 * timers, whereas the spotlight derives its angle directly from the global time and keeps no
 * state. The bob and the rotator build on the object's current transform, while the pendulum, the
 * spotlight and the prize write absolute values. Pendulum and prize are small state machines that
 * pause between movements.
 */
#include "flow/effects/AutoMotions.h"

#include "engine/core/SceneObject.h"
#include "engine/serial/Fields.h"
#include "flow/effects/EffectSupport.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/Time.h"
#include "framework/media/AudioService.h"

#include <cmath>
#include <numbers>

namespace game {

// ---------------------------------------------------------------------------------------------
// AutoBob

void AutoBob::DescribeFields(engine::FieldList<AutoBob>& out_fields) {
    out_fields.Add("m_period", &AutoBob::m_period)
        .Add("m_direction", &AutoBob::m_direction)
        .Add("m_bobDistance", &AutoBob::m_bobDistance)
        .Add("m_delay", &AutoBob::m_delay);
}

// The offset from the rest position is a function of the time alone, and the object moves by
// the change of that offset, so a frame rate changes neither the width of the swing nor the
// distance covered per second (moving by the offset itself each frame would).
void AutoBob::OnFrame() {
    float dt = EffectDeltaTime();
    if (m_delay > 0.0f) {
        // With 0.02 s of delay left and a frame of 0.05 s, m_delay becomes -0.03 and the bob
        // starts with the remaining 0.03 s.
        m_delay -= dt;
        if (m_delay > 0.0f) return;
        dt = -m_delay;  // the part of this frame after the delay ran out
        m_delay = 0.0f;
    }
    if (m_period <= 0.0f) return;
    // Wrapping at the period keeps the timer small, so the sine does not lose precision in a
    // long-running scene. The wrap causes no jump because the sine has the same value at both
    // ends.
    m_timer = std::fmod(m_timer + dt, m_period);
    const float phase = 2.0f * std::numbers::pi_v<float> * m_timer / m_period;
    // With a period of 4 s and a bob distance of 2, a timer of 1 s gives a phase of a quarter turn
    // and an offset of 2 along m_direction; at 3 s it is -2. A direction that is not of unit
    // length scales the swing.
    const glm::vec3 offset = std::sin(phase) * m_direction * m_bobDistance;
    engine::Transform& transform = GetObject().GetTransform();
    // The step is turned by the local rotation, so m_direction is meant in the object's own axes.
    // Adding to the current position lets something else move the object at the same time.
    transform.SetLocalPosition(transform.GetLocalPosition() + transform.GetLocalRotation() * (offset - m_offset));
    m_offset = offset;
}

// ---------------------------------------------------------------------------------------------
// AutoPendulum

void AutoPendulum::DescribeFields(engine::FieldList<AutoPendulum>& out_fields) {
    out_fields.Add("m_degreesPerSecond", &AutoPendulum::m_degreesPerSecond)
        .Add("m_axis", &AutoPendulum::m_axis)
        .Add("m_minDegrees", &AutoPendulum::m_minDegrees)
        .Add("m_maxDegrees", &AutoPendulum::m_maxDegrees)
        .Add("m_maxTurnDelay", &AutoPendulum::m_maxTurnDelay)
        .Add("m_minTurnDelay", &AutoPendulum::m_minTurnDelay);
}

void AutoPendulum::OnCreate() { m_waitTime = EffectRandomRange(GetWorld(), m_minTurnDelay, m_maxTurnDelay); }

void AutoPendulum::OnFrame() {
    float dt = EffectDeltaTime();
    if (m_state == State::WAITING) {
        m_waitTimer += dt;
        // No rotation is written during a wait, so before the first swing the object keeps the
        // rotation it was given in the scene.
        if (m_waitTimer < m_waitTime) return;
        dt = m_waitTimer - m_waitTime;  // the part of this frame after the wait: swung at once
        m_waitTime = EffectRandomRange(GetWorld(), m_minTurnDelay, m_maxTurnDelay);
        m_waitTimer = 0.0f;
        m_state = State::SWINGING;
    }
    m_degrees += m_degreesPerSecond * dt * m_direction;
    if (m_degrees >= m_maxDegrees || m_degrees <= m_minDegrees) {
        // Overshoot is cut off at the limit: at 29 degrees with a limit of 30, a step of 3 ends at
        // 30, not 32. The direction is reversed here, ready for the swing after the wait.
        m_degrees = m_degrees >= m_maxDegrees ? m_maxDegrees : m_minDegrees;
        m_direction = -m_direction;
        m_state = State::WAITING;
    }
    // Replaces the whole local rotation, so a rotation set in the scene is lost once the swing
    // starts; m_degrees counts from no rotation at all.
    GetObject().GetTransform().SetLocalRotation(AxisRotation(m_degrees, m_axis));
}

// ---------------------------------------------------------------------------------------------
// AutoRotator

void AutoRotator::DescribeFields(engine::FieldList<AutoRotator>& out_fields) {
    out_fields.Add("m_degreesPerSecond", &AutoRotator::m_degreesPerSecond).Add("m_axis", &AutoRotator::m_axis);
}

void AutoRotator::OnFrame() {
    engine::Transform& transform = GetObject().GetTransform();
    // Multiplying on the right applies the step in the object's own frame, after the rotation it
    // already has, so the starting orientation is kept.
    transform.SetLocalRotation(transform.GetLocalRotation() * AxisRotation(m_degreesPerSecond * EffectDeltaTime(), m_axis));
}

// ---------------------------------------------------------------------------------------------
// SpotlightController

void SpotlightController::DescribeFields(engine::FieldList<SpotlightController>& out_fields) {
    out_fields.Add("rotationFrom", &SpotlightController::rotationFrom)
        .Add("rotationTo", &SpotlightController::rotationTo)
        .Add("speed", &SpotlightController::speed);
}

// A triangle wave between 0 and in_length. With a length of 10, a time of 13 gives 10 - |13 - 10|
// = 7 on the way back, and 23 wraps to 3 and gives 3 on the way up.
float SpotlightController::PingPong(float in_t, float in_length) {
    // Guards the fmod against a zero divisor. It also means that a rotationTo.z at or below
    // rotationFrom.z leaves the spotlight standing at rotationFrom.
    if (in_length <= 0.0f) return 0.0f;
    const float cycle = std::fmod(std::fabs(in_t), 2.0f * in_length);
    return in_length - std::fabs(cycle - in_length);
}

void SpotlightController::OnFrame() {
    // The swing depends on the global time alone, so spotlights with the same speed and range move
    // in step whenever they were created. Only z of rotationTo is used; x and y come from
    // rotationFrom.
    const float swing = PingPong(Time::GetTime() * speed, rotationTo.z - rotationFrom.z);
    GetObject().GetTransform().SetEulerAngles({rotationFrom.x, rotationFrom.y, rotationFrom.z + swing});
}

// ---------------------------------------------------------------------------------------------
// AutoPrizeShake

void AutoPrizeShake::DescribeFields(engine::FieldList<AutoPrizeShake>& out_fields) {
    out_fields.Add("m_idleDuration", &AutoPrizeShake::m_idleDuration)
        .Add("m_jumpDuration", &AutoPrizeShake::m_jumpDuration)
        .Add("m_rattleDuration", &AutoPrizeShake::m_rattleDuration)
        .Add("m_jumpDistance", &AutoPrizeShake::m_jumpDistance)
        .Add("m_jumpSfxId", &AutoPrizeShake::m_jumpSfxId);
}

// Each state measures its time from zero, so every change of state must go through here. Time left
// over from the previous state is dropped.
void AutoPrizeShake::Enter(State in_state) {
    m_state = in_state;
    m_timer = 0.0f;
}

// in_height is a fraction of the jump: 0 is the rest position and 1 is m_jumpDistance above it
// along the parent's y axis.
void AutoPrizeShake::PlaceAt(float in_height) {
    GetObject().GetTransform().SetLocalPosition(m_startPos + glm::vec3(0.0f, 1.0f, 0.0f) * m_jumpDistance * in_height);
}

void AutoPrizeShake::OnFrame() {
    m_timer += EffectDeltaTime();
    // Progress through a jump half, eased; a jump of no duration is over at once.
    const auto jumpEase = [this] {
        if (m_jumpDuration <= 0.0f) return 1.0f;
        // A quarter sine wave, quick at first and slowing towards the end: half the duration
        // already gives sin(45 degrees), about 0.71. The min holds the result at its peak when a
        // frame runs past the duration.
        return std::sin(std::min(m_timer, m_jumpDuration) / m_jumpDuration * std::numbers::pi_v<float> * 0.5f);
    };
    switch (m_state) {
    case State::IDLE:
        if (m_timer < m_idleDuration) return;
        // The rest position is read anew before each jump, so an object moved while idle jumps
        // from its new place. It must be set before RISE, because PlaceAt builds on it.
        m_startPos = GetObject().GetTransform().GetLocalPosition();
        if (!m_jumpSfxId.empty()) {
            if (AudioService* audio = GlobalDirector::Service<AudioService>()) audio->Play2DSound(m_jumpSfxId);
        }
        // Rounds up to whole rattles: 0.12 s at 0.05 s each is 2.4 and becomes 3. The small
        // subtraction keeps an exact multiple from gaining an extra rattle when the float division
        // lands just above the whole number.
        m_numRattlesRemaining = static_cast<int>(std::ceil(m_rattleDuration / k_singleRattleDuration - 1e-4f));
        Enter(State::RISE);
        return;
    case State::RISE:
        PlaceAt(jumpEase());
        if (m_timer >= m_jumpDuration) Enter(State::RATTLE);
        return;
    case State::RATTLE:
        // One rattle per 0.05 s of time, however the frames fall: the remainder carries over.
        while (m_timer >= k_singleRattleDuration) {
            m_timer -= k_singleRattleDuration;
            // Tested after an interval has been taken off, so the last angle is held for its full
            // time. With 3 rattles the angles change at 0.05, 0.10 and 0.15 s, and at 0.20 s the
            // object is set upright and falls.
            if (m_numRattlesRemaining <= 0) {
                GetObject().GetTransform().SetLocalEulerAngles(glm::vec3(0.0f));
                Enter(State::FALL);
                return;
            }
            const float angle = EffectRandomRange(GetWorld(), k_singleRattleAngleMin, k_singleRattleAngleMax);
            // The random draw sets the size of the tilt and m_rattleDirection its sign, which
            // flips each time so that successive rattles go to opposite sides.
            GetObject().GetTransform().SetLocalEulerAngles({0.0f, 0.0f, angle * m_rattleDirection});
            m_rattleDirection = -m_rattleDirection;
            --m_numRattlesRemaining;
        }
        return;
    case State::FALL:
        // The same easing turned round: the height drops quickly at first and settles gently. At
        // the full duration it reaches 0, which puts the object back on m_startPos before IDLE
        // begins.
        PlaceAt(1.0f - jumpEase());
        if (m_timer >= m_jumpDuration) Enter(State::IDLE);
        return;
    }
}

} // namespace game
