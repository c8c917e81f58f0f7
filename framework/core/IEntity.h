#pragma once
// A plain object stepped once per frame by its scene's EntityService while the scene director
// is ON. Owned by whoever created it; it unregisters itself when disposed. Main thread only.

namespace game {

class IEntity {
public:
    virtual ~IEntity() = default;
    virtual void EntityUpdate() = 0;
    virtual void Dispose() = 0;
};

} // namespace game
