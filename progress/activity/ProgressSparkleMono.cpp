/*
 * Moves one sparkle through MOVE, DISSOLVE and DONE while it holds back a share of the displayed
 * progress. Init starts or restarts a flight, QDTUpdate advances it, and OnRemoved hands the
 * finished sparkle back to the service's pool or destroys it. The link to the service is cleared
 * on removal, so the destructor reports only a sparkle that is still pending.
 */
#include "progress/activity/ProgressSparkleMono.h"

#include "progress/activity/ActivityValidationService.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/core/Time.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace game {

ProgressSparkleMono::~ProgressSparkleMono() {
    // Destroyed before the service let it go (the scene is unloading): it must not keep a stale entry.
    if (m_parentService != nullptr) m_parentService->NotifyTransactionComplete(this);
}

// Sets the whole flight state again, because a pooled sparkle arrives inactive, with its sprite
// and emission off and m_complete still true.
void ProgressSparkleMono::Init(float in_quantity, const glm::vec2& in_start, const glm::vec2& in_target,
                               ActivityValidationService& io_service) {
    m_spriteRenderer = GetObject().GetComponent<engine::SpriteRenderer>();
    m_particleSystem = GetObject().GetComponentInChildren<engine::ParticleSystem>(true);
    m_quantity = in_quantity;
    m_position = in_start;
    m_target = in_target;
    m_parentService = &io_service;
    GetObject().SetActive(true);
    if (engine::SpriteRenderer* sprite = m_spriteRenderer.Get()) sprite->SetEnabled(true);
    if (engine::ParticleSystem* particles = m_particleSystem.Get()) particles->SetEmissionEnabled(true);
    m_initialSpeed = k_homingInitialSpeed;
    m_time = 0.0f;
    m_acceleration = k_homingAcceleration;
    m_velocity = io_service.RandomInsideUnitCircle() * k_maxInitialVelocity;
    m_complete = false;
    m_state = State::MOVE;
}

void ProgressSparkleMono::QDTUpdate() {
    const float dt = Time::GetDeltaTime(TimeChannel::GAME);
    switch (m_state) {
    case State::MOVE: {
        m_time += dt;
        // Speed grows with flight time: from 0 at 30 per second, it reaches 15 after half a
        // second.
        const float speed = m_initialSpeed + m_time * m_acceleration;
        const glm::vec2 toTarget = m_target - m_position;
        const float distance = glm::length(toTarget);
        // Snaps to the target when this frame's step would reach it, which prevents overshooting.
        // A distance of zero also ends up here, so the division below never divides by zero.
        if (distance <= dt * speed) {
            m_position = m_target;
            StartDissolve();
        } else {
            const glm::vec2 homing = toTarget / distance * speed;
            // Blends the random launch velocity towards the homing one, at 60 frames per second by
            // about 3% a frame. The clamp keeps a frame longer than half a second from blending
            // past the homing velocity.
            m_velocity = glm::mix(m_velocity, homing, std::clamp(2.0f * dt, 0.0f, 1.0f));
            m_position += m_velocity * dt;
        }
        engine::Transform& transform = GetObject().GetTransform();
        transform.SetPosition(glm::vec3(m_position, -k_particleZ));
        transform.SetRotation(transform.GetRotation() * glm::angleAxis(glm::radians(360.0f * dt), glm::vec3(0.0f, 0.0f, 1.0f)));
        break;
    }
    case State::DISSOLVE:
        m_time += dt;
        m_quantity = std::max(m_quantity - k_dissolveRate * dt, 0.0f);
        // The share drains at 20 per second, so even a full 1.0 is released in 0.05 seconds; the
        // 0.75 second minimum then keeps the object active for particles already emitted. The
        // exact comparison works because std::max stops at 0.
        if (m_time >= k_minimumDissolveTime && m_quantity == 0.0f) {
            GetObject().SetActive(false);
            m_complete = true;
            m_state = State::DONE;
        }
        break;
    case State::DONE:
        break;
    }
}

void ProgressSparkleMono::StartDissolve() {
    if (engine::SpriteRenderer* sprite = m_spriteRenderer.Get()) sprite->SetEnabled(false);
    if (engine::ParticleSystem* particles = m_particleSystem.Get()) particles->SetEmissionEnabled(false);
    // The timer now counts dissolve time instead of flight time.
    m_time = 0.0f;
    m_state = State::DISSOLVE;
    if (m_parentService != nullptr) m_parentService->OnProgressSparkleStartsDissolve(*this);
}

void ProgressSparkleMono::OnRemoved() {
    ActivityValidationService* service = m_parentService;
    // Cleared before anything else, so that if the object is destroyed below, its destructor does
    // not report to the service a second time.
    m_parentService = nullptr;
    // Switched off when it finished; the service keeps it for a later launch while it has room.
    if (service == nullptr || !service->ReturnSparkle(*this)) GetWorld().Destroy(GetObject());
}

} // namespace game
