/*
 * Checks how long objects kept in a World's context live: one per type, made by the first Get,
 * replaced by Emplace, and destroyed newest first when the world restarts or ends. The test types
 * note their own destruction in a shared list, which makes the order visible.
 */
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Points at a vector local to the test. It must be set before any First or Second dies and the
// vector must outlive the world, since their destructors write through it.
std::vector<std::string>* s_order = nullptr;

// Notes its end; the second one asks for the first while it goes.
struct First {
    ~First() { s_order->push_back("first"); }
    int m_value = 1;
};
struct Second {
    ~Second() {
        s_order->push_back(World::FindCurrent<First>() != nullptr ? "second (first still there)" : "second");
    }
};
struct Slot {
    int m_filled = 0;
};

TEST(WorldContextTests, EntriesBelongToOneWorldAndGoNewestFirst) {
    std::vector<std::string> order;
    s_order = &order;
    {
        testing::TestWorld test;
        WorldContext& context = test->GetContext();
        EXPECT_EQ(context.Find<First>(), nullptr);
        First& first = context.Get<First>();
        EXPECT_EQ(&context.Get<First>(), &first) << "one per type";
        EXPECT_EQ(World::FindCurrent<First>(), &first);
        context.Get<Second>();
        context.Get<Slot>().m_filled = 3;

        context.Emplace<First>().m_value = 2;  // replaces: the old one goes at once
        EXPECT_EQ(order, (std::vector<std::string>{"first"}));
        EXPECT_EQ(context.Get<First>().m_value, 2);
        order.clear();

        test.Restart();  // a new run starts with nothing
        EXPECT_EQ(order, (std::vector<std::string>{"first", "second"})) << "newest first: the replaced First is newer";
        // The context is asked for again here instead of through the reference taken before the
        // restart.
        EXPECT_EQ(test->GetContext().Find<Slot>(), nullptr);
        EXPECT_EQ(test->GetContext().Find<First>(), nullptr);
        order.clear();
        // First is now the older entry, so Second goes before it and can still find it.
        test->GetContext().Get<First>();
        test->GetContext().Get<Second>();
    }
    EXPECT_EQ(order, (std::vector<std::string>{"second (first still there)", "first"}));
    s_order = nullptr;
}

TEST(WorldContextTests, AttachedSystemsAreFoundWhileTheyLive) {
    testing::TestWorld test;
    EXPECT_EQ(Input::Current(), nullptr);
    {
        Input input(test.GetWorld());
        EXPECT_EQ(Input::Current(), &input);
        EXPECT_EQ(test->GetContext().Find<Input>(), &input);
    }
    EXPECT_EQ(Input::Current(), nullptr) << "detached when it goes; the World never deletes it";
}

} // namespace
} // namespace engine
