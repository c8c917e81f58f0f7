#pragma once
// The first service of every scene director: steps the scene's entities while the director is
// ON and disposes those still registered when the director goes, so no entity outlives its
// scene. Owned by the scene director's registry. Main thread only.

#include "framework/core/Service.h"

#include <vector>

namespace game {

class IEntity;

class EntityService final : public Service {
public:
    // Appends the entity unless it is null or already registered.
    void SubscribeEntity(IEntity* in_entity);
    // Removes the entity when registered.
    void UnsubscribeEntity(IEntity* in_entity);
    std::size_t GetEntityCount() const { return m_entities.size(); }

protected:
    void ServiceUpdate() override;
    void OnUnregister() override;

private:
    std::vector<IEntity*> m_entities;  // registration order; entities unregister on disposal
};

} // namespace game
