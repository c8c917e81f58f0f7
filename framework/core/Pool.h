#pragma once
// Stand-in until the framework's object pools are built: the least of Pool<T>, IPool and
// PooledItem the audio service uses. A pool owns its items, creates them all up front (and on
// each growth step, by 1.25), hands out the last freed item first and resets items on return.
// Lives as long as its owner. Main thread only.

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

class PooledItem;

class IPool {
public:
    virtual ~IPool() = default;
    virtual const std::string& Name() const = 0;
    virtual void PoolReset() = 0;
    virtual void ReturnToPool(PooledItem* in_item) = 0;
};

class PooledItem {
public:
    virtual ~PooledItem() = default;
    IPool* OwnerPool() const { return m_ownerPool; }
    void SetupPooledItem(IPool* in_pool) { m_ownerPool = in_pool; }
    // Owner cleared, then the item clears its own data.
    void PooledItemReset() {
        m_ownerPool = nullptr;
        OnPooledItemReset();
    }
    void ReturnToPool() {
        if (m_ownerPool != nullptr) m_ownerPool->ReturnToPool(this);
    }

protected:
    virtual void OnPooledItemReset() = 0;

private:
    IPool* m_ownerPool = nullptr;
};

template <class T> class Pool final : public IPool {
public:
    static constexpr float k_expandRatio = 1.25f;
    using CreationDelegate = std::function<void(T& in_item, int in_index)>;

    Pool(std::string in_name, int in_baseCapacity, bool in_canExpand, CreationDelegate in_creation = nullptr)
        : m_canExpand(in_canExpand), m_creationDelegate(std::move(in_creation)), m_poolName(std::move(in_name)) {
        m_capacity = in_baseCapacity > 1 ? in_baseCapacity : 1;
        FillPool();
    }

    const std::string& Name() const override { return m_poolName; }
    int GetCapacity() const { return m_capacity; }

    // A free item, or null when the pool is exhausted and may not grow.
    T* GetItem() {
        if (m_freeItems.empty() && m_canExpand) {
            m_capacity = static_cast<int>(std::ceil(static_cast<float>(m_capacity) * k_expandRatio));
            FillPool();
        }
        if (m_freeItems.empty()) return nullptr;
        T* item = m_freeItems.back();
        m_freeItems.pop_back();
        item->SetupPooledItem(this);
        return item;
    }

    // Items this pool does not own (or that are already back) are passed on or ignored.
    void ReturnToPool(PooledItem* in_item) override {
        if (in_item == nullptr || in_item->OwnerPool() == nullptr) return;
        if (in_item->OwnerPool() != this) {
            in_item->OwnerPool()->ReturnToPool(in_item);
            return;
        }
        T* item = dynamic_cast<T*>(in_item);
        if (item == nullptr) return;
        item->PooledItemReset();
        m_freeItems.push_back(item);
    }

    // Every item counts as free again, including those still held.
    void PoolReset() override {
        m_freeItems.clear();
        for (const std::unique_ptr<T>& item : m_itemInstances) {
            item->PooledItemReset();
            m_freeItems.push_back(item.get());
        }
    }

private:
    void FillPool() {
        m_itemInstances.reserve(static_cast<std::size_t>(m_capacity));
        m_freeItems.reserve(static_cast<std::size_t>(m_capacity));
        while (static_cast<int>(m_itemInstances.size()) < m_capacity) {
            auto item = std::make_unique<T>();
            if (m_creationDelegate) m_creationDelegate(*item, static_cast<int>(m_itemInstances.size()));
            item->PooledItemReset();
            m_freeItems.push_back(item.get());
            m_itemInstances.push_back(std::move(item));
        }
    }

    std::vector<std::unique_ptr<T>> m_itemInstances;
    std::vector<T*> m_freeItems;
    bool m_canExpand;
    CreationDelegate m_creationDelegate;
    std::string m_poolName;
    int m_capacity = 1;
};

} // namespace game
