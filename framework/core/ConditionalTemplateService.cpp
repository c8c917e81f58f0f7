/*
 * Collects the conditional components of the current World into a list of references, then has
 * each one evaluate its condition. The list must be filled before it is refreshed.
 */
#include "framework/core/ConditionalTemplateService.h"

#include "engine/core/World.h"
#include "framework/core/ConditionalTemplateInstantiatorMono.h"

namespace game {

void ConditionalTemplateService::OnCompleteInitialisation() {
    FindInstantiatorsInScene();
    RefreshInstantiators();
}

void ConditionalTemplateService::FindInstantiatorsInScene() {
    m_instantiators.clear();
    engine::World* world = engine::World::Current();
    if (world == nullptr) return;
    for (ConditionalTemplateInstantiatorMono* instantiator : world->FindComponents<ConditionalTemplateInstantiatorMono>()) {
        m_instantiators.emplace_back(instantiator);
    }
}

// Refreshing one object can destroy others, so each reference is resolved just before its use.
void ConditionalTemplateService::RefreshInstantiators() {
    for (const engine::Ref<ConditionalTemplateInstantiatorMono>& instantiator : m_instantiators) {
        if (ConditionalTemplateInstantiatorMono* alive = instantiator.Get()) alive->Refresh();
    }
}

} // namespace game
