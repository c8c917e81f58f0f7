#pragma once
// One set of ready-made particle effects for a scene (cut hair, bubbles, dryer air, shine,
// steam, shower water, mousse, lightning, hair mask, small shine), all children of one effects
// object built from "Prefabs/Particles/particles" and sharing its position. Bursts are capped
// at particleLimitPerSecond particles a second of GAME time; the excess is dropped. A stopped
// effect is switched off once its last particle has died. Also the coins' sparkle emitter.
// Registered by the salon, lobby, make-up, dress-up and nail directors. Main thread only.

#include "framework/core/Service.h"
#include "progress/coins/CurrencyAnimationManager.h"

#include "engine/core/Ref.h"

#include <array>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace engine {
class ParticleSystem;
class SceneObject;
class Transform;
} // namespace engine

namespace game {

class SalonParticleService final : public Service, public ICoinSparkleEmitter {
public:
    enum class ParticleType { HAIR = 0, BUBBLE, DRYER, SHINEY, STEAM, SHOWER, MOUSSE, VOLTIFY, MASK, SHINEYSMALL, COUNT };

    static constexpr const char* k_effectsTemplate = "Prefabs/Particles/particles";
    // The effects object's child system of each type, in the order of the types.
    static constexpr std::array<const char*, static_cast<int>(ParticleType::COUNT)> k_systemNames{
        "cut hair", "bubbles (1)", "hair_dryer", "shiney", "steamer", "shower", "mouseBubbles", "lightning_02", "hairMask", "shiney_small"};

    int particleLimitPerSecond = 500;

    // A burst at a point, cut to what this second's budget still allows.
    void Emit(ParticleType in_type, const glm::vec3& in_position, int in_count);
    // Starts a continuous effect at a point (its emission and that of the systems below it on).
    void PlayAt(ParticleType in_type, const glm::vec3& in_position);
    // Switches a continuous effect's emission off; its object goes once its particles have died.
    void Stop(ParticleType in_type);
    void SetColor(ParticleType in_type, const glm::vec4& in_colour);
    void SetRotation(ParticleType in_type, float in_rotation);
    // Does nothing: effects emit at the rates their templates give.
    void EmitAtRate(ParticleType, float) {}
    // The effects object's transform, for callers that move or orient every effect; null before
    // initialisation or when the template is missing.
    engine::Transform* GetTransform() const;

    // One small shine where a flying coin has moved on.
    void EmitCoinSparkle(const glm::vec3& in_worldPosition) override { Emit(ParticleType::SHINEYSMALL, in_worldPosition, 1); }

    int GetParticlesThisCycle() const { return particlesThisCycle; }

protected:
    void OnCompleteInitialisation() override;
    void ServiceUpdate() override;

private:
    // The type's system, its object moved to in_position and activated; null when the effects
    // object lacks it (logged once, at initialisation).
    engine::ParticleSystem* Prepare(ParticleType in_type, const glm::vec3& in_position);
    engine::ParticleSystem* Find(ParticleType in_type) const;

    std::array<engine::Ref<engine::ParticleSystem>, static_cast<int>(ParticleType::COUNT)> m_particleSystems;
    std::vector<engine::Ref<engine::ParticleSystem>> m_deactivationBuffer;
    std::vector<engine::ParticleSystem*> m_systemsScratch;  // reused by Stop and PlayAt
    engine::Ref<engine::SceneObject> m_particlesPrivateStorage;
    int particlesThisCycle = 0;
    float limitTimer = 0.0f;
};

} // namespace game
