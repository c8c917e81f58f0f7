#pragma once
// Base of objects that a Pool hands out, and the reference-counted handle through which they
// are held. An item is free (in its pool) or out (owned by the pool that handed it out); while
// out it lives as long as a handle holds it, and the release of the last handle returns it to
// its pool. Returning, resetting or reclaiming an item makes every handle of that hand-out stale:
// a stale handle reads as none and never touches the item's next holder. Main thread only.

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace game {

class PooledItem;
template <class T> class PoolHandle;

// Pools as seen by callers that do not name the item type.
class IPool {
public:
    virtual ~IPool() = default;
    virtual const char* GetName() const = 0;
    // Pool<T>::GetItem and GetRecyclableItem, for callers that do not name T.
    virtual PoolHandle<PooledItem> GetPooledItem() = 0;
    virtual PoolHandle<PooledItem> GetRecyclablePooledItem() = 0;
    // Every item counts as free afterwards, including those still held.
    virtual void PoolReset() = 0;
    // Ignored for an item without owner (free already) or of another type.
    virtual void ReturnToPool(PooledItem& io_item) = 0;
};

class PooledItem {
public:
    virtual ~PooledItem() = default;
    PooledItem(const PooledItem&) = delete;
    PooledItem& operator=(const PooledItem&) = delete;

    // The pool that handed the item out; null while it is free.
    IPool* GetOwnerPool() const { return m_ownerPool; }
    void SetupPooledItem(IPool& in_pool);
    // Clears the owner (every handle of this hand-out goes stale), then the item's own data.
    void PooledItemReset();
    // Back to the owner pool; nothing when it has none.
    void ReturnToPool();

protected:
    PooledItem() = default;
    virtual void OnPooledItemReset() = 0;

private:
    template <class T> friend class PoolHandle;
    template <class T> friend class Pool;

    void AddHandle(uint32_t in_generation);
    // Answers true when the item must be deleted (its pool is gone and no handle is left).
    bool ReleaseHandle(uint32_t in_generation);
    bool IsCurrent(uint32_t in_generation) const { return m_ownerPool != nullptr && in_generation == m_generation; }

    IPool* m_ownerPool = nullptr;
    uint32_t m_generation = 0;   // changes with every reset; a handle remembers its hand-out's
    uint32_t m_holders = 0;      // handles of the current hand-out
    uint32_t m_handles = 0;      // every handle, stale ones included (they still read the item)
    bool m_orphaned = false;     // the pool went while handles were left; the last one deletes it
};

// A counted reference to a handed-out item. Copying adds a holder; the last holder's release
// returns the item to its pool. Reads as none once the item was returned or reclaimed.
template <class T> class PoolHandle {
    static_assert(std::is_base_of_v<PooledItem, T>);

public:
    PoolHandle() = default;
    PoolHandle(std::nullptr_t) {}
    PoolHandle(const PoolHandle& in_other) : PoolHandle(in_other.m_item, in_other.m_generation) {}
    PoolHandle(PoolHandle&& in_other) noexcept : m_item(in_other.m_item), m_generation(in_other.m_generation) {
        in_other.m_item = nullptr;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    PoolHandle(const PoolHandle<U>& in_other) : PoolHandle(in_other.m_item, in_other.m_generation) {}
    PoolHandle& operator=(PoolHandle in_other) noexcept {
        std::swap(m_item, in_other.m_item);
        std::swap(m_generation, in_other.m_generation);
        return *this;
    }
    ~PoolHandle() { Reset(); }

    // The handle of a type the item really has, or none.
    template <class U> PoolHandle<U> DynamicCast() const {
        U* item = dynamic_cast<U*>(Get());
        return item != nullptr ? PoolHandle<U>(item, m_generation) : PoolHandle<U>();
    }

    // The item, or null once this hand-out ended.
    T* Get() const { return m_item != nullptr && m_item->IsCurrent(m_generation) ? m_item : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const PoolHandle& in_other) const { return Get() == in_other.Get(); }

    void Reset() {
        T* item = m_item;
        m_item = nullptr;
        if (item != nullptr && item->ReleaseHandle(m_generation)) delete item;
    }

private:
    template <class U> friend class PoolHandle;
    template <class U> friend class Pool;

    PoolHandle(T* in_item, uint32_t in_generation) : m_item(in_item), m_generation(in_generation) {
        if (m_item != nullptr) m_item->AddHandle(m_generation);
    }

    T* m_item = nullptr;
    uint32_t m_generation = 0;
};

} // namespace game
