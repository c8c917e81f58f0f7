#pragma once
// A growable set of reusable items of one type, all created up front (and at each growth by
// 1.25), so handing out and returning allocate nothing. The pool owns its items; callers hold
// them through PoolHandle, and the last handle's release returns an item. A pool outlives its
// handles in normal use; if it goes first, items still held are freed with their last handle.
// Main thread only.

#include "framework/core/PooledItem.h"
#include "framework/core/detail/RingQueue.h"

#include <fmt/core.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

template <class T> class Pool final : public IPool {
    static_assert(std::is_base_of_v<PooledItem, T>);

public:
    static constexpr double k_expandRatio = 1.25;
    // Called once for each new item with its creation index.
    using CreationDelegate = std::function<void(T& io_item, int32_t in_index)>;

    Pool(std::string in_name, int32_t in_baseCapacity, bool in_canExpand, CreationDelegate in_creationDelegate = nullptr,
         bool in_debugPrint = false)
        : m_canExpand(in_canExpand), m_creationDelegate(std::move(in_creationDelegate)), m_debugPrint(in_debugPrint) {
        CreatePool(std::move(in_name), in_baseCapacity);
    }
    ~Pool() override {
        for (std::unique_ptr<T>& item : m_itemInstances) {
            if (item->m_handles == 0) continue;
            // Still held: freed by its last handle, which reads none from here on.
            item->m_ownerPool = nullptr;
            item->m_orphaned = true;
            item.release();
        }
    }
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // A free item (reclaiming the oldest recyclable one, or growing, when none is free); none
    // when the pool is exhausted.
    PoolHandle<T> GetItem() {
        if (m_freeItems.empty()) {
            if (!ReclaimRecyclable() && m_canExpand) {
                m_capacity = static_cast<std::size_t>(std::ceil(static_cast<double>(m_capacity) * k_expandRatio));
                FillPool();
            }
        }
        if (m_freeItems.empty()) return nullptr;
        T* item = m_freeItems.back();
        m_freeItems.pop_back();
        item->SetupPooledItem(*this);
        return PoolHandle<T>(item, item->m_generation);
    }
    // As GetItem; the item may later be reclaimed from its holder when the pool runs dry.
    PoolHandle<T> GetRecyclableItem() {
        PoolHandle<T> item = GetItem();
        if (item) m_recyclableItems.Push({item.Get(), item.m_generation});
        return item;
    }

    PoolHandle<PooledItem> GetPooledItem() override { return GetItem(); }
    PoolHandle<PooledItem> GetRecyclablePooledItem() override { return GetRecyclableItem(); }

    void ReturnToPool(PooledItem& io_item) override {
        T* item = dynamic_cast<T*>(&io_item);
        if (item == nullptr || item->GetOwnerPool() == nullptr) return;
        if (item->GetOwnerPool() != this) {
            item->GetOwnerPool()->ReturnToPool(io_item);
            return;
        }
        item->PooledItemReset();
        m_freeItems.push_back(item);
    }

    void PoolReset() override {
        m_freeItems.clear();
        m_recyclableItems.Clear();
        for (std::unique_ptr<T>& item : m_itemInstances) {
            item->PooledItemReset();
            m_freeItems.push_back(item.get());
        }
    }

    const char* GetName() const override { return m_poolName.c_str(); }
    std::size_t GetCapacity() const { return m_itemInstances.size(); }
    std::size_t GetFreeCount() const { return m_freeItems.size(); }
    std::string ContentToString() const {
        return fmt::format("Pool {}: Capacity = {} - Free items count = {}", m_poolName, m_itemInstances.size(),
                           m_freeItems.size());
    }

private:
    struct Recyclable {
        T* m_item = nullptr;
        uint32_t m_generation = 0;
    };

    void CreatePool(std::string in_name, int32_t in_baseCapacity) {
        m_poolName = std::move(in_name);
        m_capacity = static_cast<std::size_t>(std::max(1, in_baseCapacity));
        FillPool();
    }

    void FillPool() {
        m_itemInstances.reserve(m_capacity);
        m_freeItems.reserve(m_capacity);
        while (m_itemInstances.size() < m_capacity) {
            auto item = std::make_unique<T>();
            if (m_creationDelegate) m_creationDelegate(*item, static_cast<int32_t>(m_itemInstances.size()));
            item->PooledItemReset();
            m_freeItems.push_back(item.get());
            m_itemInstances.push_back(std::move(item));
        }
    }

    // The oldest recyclable item still in the hand-out it was queued for goes back to the pool;
    // entries for items returned since (and maybe handed out again) are skipped.
    bool ReclaimRecyclable() {
        while (!m_recyclableItems.Empty()) {
            const Recyclable entry = m_recyclableItems.Pop();
            if (entry.m_item->GetOwnerPool() == this && entry.m_item->m_generation == entry.m_generation) {
                ReturnToPool(*entry.m_item);
                return true;
            }
        }
        return false;
    }

    std::vector<std::unique_ptr<T>> m_itemInstances;  // creation order
    std::vector<T*> m_freeItems;                      // a stack: the last freed is handed out first
    detail::RingQueue<Recyclable> m_recyclableItems;
    std::size_t m_capacity = 1;
    bool m_canExpand;
    CreationDelegate m_creationDelegate;
    bool m_debugPrint;
    std::string m_poolName;
};

} // namespace game
