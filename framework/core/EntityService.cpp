#include "framework/core/EntityService.h"

#include "framework/core/Director.h"
#include "framework/core/IEntity.h"

#include <algorithm>

namespace game {

void EntityService::SubscribeEntity(IEntity* in_entity) {
    if (in_entity == nullptr || std::ranges::find(m_entities, in_entity) != m_entities.end()) return;
    m_entities.push_back(in_entity);
}

void EntityService::UnsubscribeEntity(IEntity* in_entity) { std::erase(m_entities, in_entity); }

void EntityService::ServiceUpdate() {
    if (m_ownerDirector == nullptr || !m_ownerDirector->IsReady()) return;
    // Indices: an entity may unregister itself (or another) while it is updated.
    for (std::size_t i = 0; i < m_entities.size(); ++i) {
        IEntity* entity = m_entities[i];
        entity->EntityUpdate();
        if (i < m_entities.size() && m_entities[i] != entity) --i;  // it went; the next moved here
    }
}

void EntityService::OnUnregister() {
    // Disposal unregisters each entity from the live list, so walk a copy.
    const std::vector<IEntity*> entities = m_entities;
    for (IEntity* entity : entities) entity->Dispose();
    m_entities.clear();
}

} // namespace game
