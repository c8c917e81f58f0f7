#include "progress/game/CharacterStore.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

ICharacterStore* FindCharacterStore(const char* in_where) {
    const CharacterStoreSlot* slot = engine::World::FindCurrent<CharacterStoreSlot>();
    if (slot == nullptr || slot->m_store == nullptr) {
        engine::Log::Warning(in_where, "no character store is installed; the customer has no character record");
        return nullptr;
    }
    return slot->m_store.get();
}

} // namespace game
