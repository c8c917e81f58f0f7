#pragma once
// One progress sparkle: launched with a random velocity, it homes in on the validate button,
// dissolves there and releases the progress it held back. A pending transaction of the
// ActivityValidationService that launched it; the service removes it when it is done, which
// switches it back into the service's pool (or destroys it when the pool is full). Made from
// "Prefabs/Particles/ProgressSparkle". Main thread only.

#include "progress/coins/QDTService.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/EnumNames.h"

#include <glm/glm.hpp>

namespace engine {
class ParticleSystem;
class SpriteRenderer;
}

namespace game {

class ActivityValidationService;

class ProgressSparkleMono final : public engine::Component, public QDTService::IQuasiDeferredTransaction {
public:
    enum class State { MOVE = 0, DISSOLVE = 1, DONE = 2 };

    static constexpr float k_homingInitialSpeed = 0.0f;
    static constexpr float k_homingAcceleration = 30.0f;
    static constexpr float k_maxInitialVelocity = 15.0f;
    static constexpr float k_dissolveRate = 20.0f;
    static constexpr float k_minimumDissolveTime = 0.75f;
    static constexpr float k_particleZ = 10.0f;

    ~ProgressSparkleMono() override;

    void Init(float in_quantity, const glm::vec2& in_start, const glm::vec2& in_target, ActivityValidationService& io_service);

    std::string GetName() const override { return "ProgressSparkleQDT"; }
    int GetDeferredQuantity() const override { return 0; }
    float GetDeferredQuantityFloat() const override { return m_quantity; }
    void QDTUpdate() override;
    bool IsComplete() const override { return m_complete; }
    void OnRemoved() override;

    State GetState() const { return m_state; }
    // The service is going away: the sparkle no longer reports to it.
    void DetachService() { m_parentService = nullptr; }

private:
    void StartDissolve();

    State m_state = State::MOVE;
    float m_quantity = 0.0f;
    glm::vec2 m_position{0.0f};
    glm::vec2 m_target{0.0f};
    glm::vec2 m_velocity{0.0f};
    float m_initialSpeed = 0.0f;
    float m_time = 0.0f;
    float m_acceleration = 0.0f;
    bool m_complete = false;
    engine::Ref<engine::SpriteRenderer> m_spriteRenderer;
    engine::Ref<engine::ParticleSystem> m_particleSystem;
    ActivityValidationService* m_parentService = nullptr;  // holds this sparkle until it is removed
};

} // namespace game

ENGINE_ENUM_NAMES(game::ProgressSparkleMono::State, MOVE, DISSOLVE, DONE);
