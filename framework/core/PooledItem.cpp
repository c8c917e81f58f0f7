/*
 * Tracks an item's hand-outs with two counts: holders of the current one, whose end returns the
 * item, and all handles, whose end lets an orphaned item be deleted.
 */
#include "framework/core/PooledItem.h"

namespace game {

void PooledItem::SetupPooledItem(IPool& in_pool) { m_ownerPool = &in_pool; }

void PooledItem::PooledItemReset() {
    m_ownerPool = nullptr;
    ++m_generation;
    m_holders = 0;
    OnPooledItemReset();
}

void PooledItem::ReturnToPool() {
    if (m_ownerPool != nullptr) m_ownerPool->ReturnToPool(*this);
}

void PooledItem::AddHandle(uint32_t in_generation) {
    ++m_handles;
    if (IsCurrent(in_generation)) ++m_holders;
}

bool PooledItem::ReleaseHandle(uint32_t in_generation) {
    --m_handles;
    // A stale handle skips this, so it cannot end the next holder's hand-out.
    if (IsCurrent(in_generation) && --m_holders == 0) {
        ReturnToPool();  // the last holder let go: the item is free again
        return false;
    }
    return m_orphaned && m_handles == 0;
}

} // namespace game
