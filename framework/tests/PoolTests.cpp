#include "framework/core/Pool.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

class Item final : public PooledItem {
public:
    int m_value = 0;
    int m_index = -1;

protected:
    void OnPooledItemReset() override { m_value = 0; }
};

class Other final : public PooledItem {
protected:
    void OnPooledItemReset() override {}
};

TEST(PoolTests, GrowsByAQuarterRoundedUp) {
    struct Case { int32_t m_base; std::vector<std::size_t> m_capacities; };
    const Case k_cases[] = {{20, {20, 25, 32, 40, 50}}, {1, {1, 2, 3, 4, 5}}, {0, {1, 2}}, {-3, {1, 2}}};
    for (const Case& c : k_cases) {
        Pool<Item> pool("grow", c.m_base, true);
        std::vector<PoolHandle<Item>> held;
        std::vector<std::size_t> capacities{pool.GetCapacity()};
        while (capacities.size() < c.m_capacities.size()) {
            while (pool.GetFreeCount() > 0) held.push_back(pool.GetItem());
            held.push_back(pool.GetItem());  // runs dry: grows
            capacities.push_back(pool.GetCapacity());
        }
        EXPECT_EQ(capacities, c.m_capacities) << "base " << c.m_base;
    }
}

TEST(PoolTests, CreationCallbackSeesEveryNewItemWithItsIndex) {
    std::vector<int> indices;
    Pool<Item> pool("made", 2, true, [&](Item& io_item, int32_t in_index) {
        io_item.m_index = in_index;
        indices.push_back(in_index);
    });
    PoolHandle<Item> a = pool.GetItem(), b = pool.GetItem(), c = pool.GetItem();
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 2}));  // grown from 2 to 3
    EXPECT_EQ(c->m_index, 2);
    EXPECT_EQ(pool.ContentToString(), "Pool made: Capacity = 3 - Free items count = 0");
}

TEST(PoolTests, AFixedPoolRunsOutAndReusesWhatComesBack) {
    Pool<Item> pool("fixed", 5, false);
    std::vector<PoolHandle<Item>> held;
    for (int i = 0; i < 5; ++i) held.push_back(pool.GetItem());
    EXPECT_FALSE(pool.GetItem());
    Item* third = held[2].Get();
    third->m_value = 7;
    third->ReturnToPool();
    EXPECT_FALSE(held[2]);  // the old holder's handle went stale
    PoolHandle<Item> again = pool.GetItem();
    EXPECT_EQ(again.Get(), third);
    EXPECT_EQ(again->m_value, 0);  // reset on return
    held[2].Reset();               // a stale release does not return the new holder's item
    EXPECT_TRUE(again);
    EXPECT_EQ(pool.GetFreeCount(), 0u);
}

TEST(PoolTests, TheLastHandleReturnsTheItem) {
    Pool<Item> pool("counted", 2, false);
    PoolHandle<Item> first = pool.GetItem();
    first->m_value = 3;
    PoolHandle<Item> copy = first;
    PoolHandle<PooledItem> base = copy;
    first.Reset();
    copy = nullptr;
    EXPECT_EQ(pool.GetFreeCount(), 1u);
    EXPECT_EQ(base.DynamicCast<Item>()->m_value, 3);
    EXPECT_FALSE(base.DynamicCast<Other>());
    base.Reset();
    EXPECT_EQ(pool.GetFreeCount(), 2u);
}

TEST(PoolTests, ReturnsAreIdempotentAndGoToTheOwner) {
    Pool<Item> owner("owner", 2, false), stranger("stranger", 2, false);
    Pool<Other> others("others", 1, false);
    PoolHandle<Item> item = owner.GetItem();
    stranger.ReturnToPool(*item);  // passed on to its owner
    EXPECT_EQ(owner.GetFreeCount(), 2u);
    EXPECT_EQ(stranger.GetFreeCount(), 2u);
    Item& raw = *owner.GetItem();
    owner.ReturnToPool(raw);
    owner.ReturnToPool(raw);  // no owner any more: ignored
    EXPECT_EQ(owner.GetFreeCount(), 2u);
    PoolHandle<Other> other = others.GetItem();
    owner.ReturnToPool(*other);  // not an Item: ignored
    EXPECT_TRUE(other);
}

TEST(PoolTests, ReclaimsTheOldestLiveRecyclableAndSkipsStaleEntries) {
    Pool<Item> pool("recycle", 3, false);
    PoolHandle<Item> a = pool.GetRecyclableItem(), b = pool.GetRecyclableItem(), c = pool.GetRecyclableItem();
    Item* oldest = a.Get();
    PoolHandle<Item> next = pool.GetItem();  // exhausted: the first recyclable is reclaimed
    EXPECT_EQ(next.Get(), oldest);
    EXPECT_FALSE(a);

    // b is returned and handed out again normally; its queue entry is stale and must not
    // take it from its new holder.
    Item* second = b.Get();
    b.Reset();
    PoolHandle<Item> newHolder = pool.GetItem();
    EXPECT_EQ(newHolder.Get(), second);
    PoolHandle<Item> reclaimed = pool.GetItem();
    EXPECT_TRUE(newHolder);
    EXPECT_FALSE(c);  // c's entry was the live one
    EXPECT_TRUE(reclaimed);
    EXPECT_FALSE(pool.GetItem());  // nothing recyclable is left
}

TEST(PoolTests, ResetFreesEverythingIncludingHeldItems) {
    Pool<Item> pool("reset", 3, false);
    PoolHandle<Item> held = pool.GetRecyclableItem();
    held->m_value = 5;
    pool.PoolReset();
    EXPECT_FALSE(held);
    EXPECT_EQ(pool.GetFreeCount(), 3u);
    held.Reset();
    EXPECT_EQ(pool.GetFreeCount(), 3u);
}

TEST(PoolTests, HandlesMayOutliveTheirPool) {
    PoolHandle<Item> survivor;
    {
        Pool<Item> pool("short", 2, false);
        survivor = pool.GetItem();
    }
    EXPECT_FALSE(survivor);
    survivor.Reset();  // frees the orphaned item (the sanitizer build checks it)
}

} // namespace
} // namespace game
