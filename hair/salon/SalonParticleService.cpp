/*
 * Keeps one instance of the effects template and switches its particle systems on and off by type.
 * Initialisation finds the systems by child name and leaves them inactive; Emit and PlayAt wake
 * one at a position, while Stop ends its emission and queues it for ServiceUpdate to switch off
 * once its particles are gone. Emit draws on a single budget shared by all types. The systems sit
 * under one root, so placing one effect moves the root of the others too.
 */
#include "hair/salon/SalonParticleService.h"

#include "framework/core/SceneObjectUtils.h"
#include "framework/core/Time.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/particles/ParticleSystem.h"

#include <algorithm>

namespace game {

void SalonParticleService::OnCompleteInitialisation() {
    engine::SceneObject* effects = SceneObjectUtils::InstantiateFromTemplatePath(k_effectsTemplate, true);
    if (effects == nullptr) {
        engine::Log::Error("SalonParticleService::OnCompleteInitialisation", "'{}' is missing; no particle effect will show",
                           k_effectsTemplate);
        return;
    }
    effects->SetName("particles");
    m_particlesPrivateStorage = effects;
    // The index doubles as the ParticleType value that Find uses, so the names must stay in the
    // enum's order. Only direct children are searched, and a missing one leaves its slot empty
    // without stopping the rest.
    for (std::size_t type = 0; type < k_systemNames.size(); ++type) {
        engine::ParticleSystem* system = nullptr;
        for (std::size_t i = 0; i < effects->GetChildCount() && system == nullptr; ++i) {
            engine::SceneObject& child = effects->GetChild(i);
            if (child.GetName() == k_systemNames[type]) system = child.GetComponent<engine::ParticleSystem>();
        }
        if (system == nullptr) {
            engine::Log::Error("SalonParticleService::OnCompleteInitialisation", "'{}' has no system '{}'", k_effectsTemplate,
                               k_systemNames[type]);
            continue;
        }
        m_particleSystems[type] = system;
        system->GetObject().SetActive(false);
    }
    // Stop can queue a system several times, once for each emitter it silences, so room is set
    // aside up front.
    m_deactivationBuffer.reserve(4 * k_systemNames.size());
}

void SalonParticleService::ServiceUpdate() {
    limitTimer += Time::GetDeltaTime(TimeChannel::GAME);
    // The timer restarts from zero and drops the excess, so a window can outlast a second: frames
    // of 0.4 s refill the budget after 1.2 s.
    if (limitTimer >= 1.0f) {
        particlesThisCycle = 0;
        limitTimer = 0.0f;
    }
    std::erase_if(m_deactivationBuffer, [](const engine::Ref<engine::ParticleSystem>& in_system) {
        engine::ParticleSystem* system = in_system.Get();
        if (system == nullptr) return true;
        // Live particles keep the object active, so that they finish their lives instead of
        // vanishing at once.
        if (system->GetParticleCount() >= 1) return false;
        system->GetObject().SetActive(false);
        return true;
    });
}

engine::ParticleSystem* SalonParticleService::Find(ParticleType in_type) const {
    const int index = static_cast<int>(in_type);
    if (index < 0 || index >= static_cast<int>(ParticleType::COUNT)) return nullptr;
    return m_particleSystems[index].Get();
}

engine::ParticleSystem* SalonParticleService::Prepare(ParticleType in_type, const glm::vec3& in_position) {
    // A system missing from the template was reported once at initialisation; tools call this
    // every frame, so it is not reported again.
    engine::ParticleSystem* system = Find(in_type);
    if (system == nullptr) return nullptr;
    if (engine::SceneObject* effects = m_particlesPrivateStorage.Get()) effects->GetTransform().SetPosition(in_position);
    system->GetObject().SetActive(true);
    return system;
}

void SalonParticleService::Emit(ParticleType in_type, const glm::vec3& in_position, int in_count) {
    engine::ParticleSystem* system = Prepare(in_type, in_position);
    if (system == nullptr || in_count <= 0) return;
    // Were the limit 100 with 90 already used, a request for 30 would emit 10 and leave the count
    // at 100. Requests beyond that emit nothing until the next refill.
    const int allowed = std::min(in_count, std::max(0, particleLimitPerSecond - particlesThisCycle));
    if (allowed > 0) system->Emit(allowed);
    particlesThisCycle = std::min(particleLimitPerSecond, particlesThisCycle + in_count);
}

void SalonParticleService::PlayAt(ParticleType in_type, const glm::vec3& in_position) {
    engine::ParticleSystem* system = Prepare(in_type, in_position);
    if (system == nullptr) return;
    // Tools may call this every frame; a system already playing is not started again. Emission is
    // switched on separately because Stop turns it off.
    if (!system->IsPlaying()) system->Play();
    system->SetEmissionEnabled(true, true);
}

void SalonParticleService::Stop(ParticleType in_type) {
    engine::ParticleSystem* system = Find(in_type);
    if (system == nullptr) return;
    m_systemsScratch.clear();
    system->GetObject().GetComponentsInChildren(m_systemsScratch, false);
    for (engine::ParticleSystem* each : m_systemsScratch) {
        // Skipping silent emitters means that a repeated Stop adds nothing more to the queue.
        if (!each->IsEmissionEnabled()) continue;
        each->SetEmissionEnabled(false);
        // Queues the parent system, not the emitter, since it is the parent's object that is
        // switched off. Duplicate entries pass the same test and only repeat the deactivation.
        m_deactivationBuffer.emplace_back(system);
    }
}

void SalonParticleService::SetColor(ParticleType in_type, const glm::vec4& in_colour) {
    if (engine::ParticleSystem* system = Find(in_type)) system->SetStartColor(in_colour);
}

void SalonParticleService::SetRotation(ParticleType in_type, float in_rotation) {
    if (engine::ParticleSystem* system = Find(in_type)) system->SetStartRotation(in_rotation);
}

// Null when the template could not be instantiated, so callers must check.
engine::Transform* SalonParticleService::GetTransform() const {
    engine::SceneObject* effects = m_particlesPrivateStorage.Get();
    return effects != nullptr ? &effects->GetTransform() : nullptr;
}

} // namespace game
