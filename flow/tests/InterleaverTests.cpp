/*
 * Checks how objects of several kinds are merged into one order by a repeating pattern of kind
 * numbers. One test fills an Interleaver object by object and compares the names in the list it
 * returns. The other sorts the children of a container in place through a static call, with the
 * kind held in an InterleaverSortType on each item. Both build their objects in a TestWorld and
 * compare names, so a failure shows the whole order.
 */
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/testing/TestWorld.h"
#include "flow/Interleaver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

// Kinds given as item names ("a0 a1", "b0"), one string per kind.
struct PatternCase {
    std::vector<int> m_pattern;
    std::vector<std::vector<std::string>> m_kinds;
    std::vector<std::string> m_expected;
};

std::vector<std::string> Names(const std::vector<engine::SceneObject*>& in_objects) {
    std::vector<std::string> names;
    for (const engine::SceneObject* object : in_objects) names.push_back(object->GetName());
    return names;
}

TEST(InterleaverTests, PatternsSpreadKindsAndKeepEveryObject) {
    // In the second case two of kind 0 go out for each one of kind 1: a0 a1 b0, then a2 a3 b1,
    // then a4 alone. Kind 2 is not in the pattern, so c0 follows at the end.
    const PatternCase k_cases[] = {
        {{0, 1}, {{"a0", "a1", "a2"}, {"b0"}}, {"a0", "b0", "a1", "a2"}},
        {{0, 0, 1}, {{"a0", "a1", "a2", "a3", "a4"}, {"b0", "b1"}, {"c0"}},
         {"a0", "a1", "b0", "a2", "a3", "b1", "a4", "c0"}},
        {{-2, 0}, {{"a0", "a1"}, {"b0", "b1"}}, {"b0", "b1", "a0", "a1"}},
        {{}, {{"a0"}, {"b0", "b1"}, {"c0"}}, {"a0", "b0", "b1", "c0"}},
        {{1}, {{"a0"}, {}}, {"a0"}},  // the only named kind is empty: no object lost
    };
    for (const PatternCase& c : k_cases) {
        engine::testing::TestWorld world;
        Interleaver interleaver(static_cast<int>(c.m_kinds.size()));
        for (std::size_t kind = 0; kind < c.m_kinds.size(); ++kind) {
            for (const std::string& name : c.m_kinds[kind]) interleaver.AddObject(&world->CreateObject(name), static_cast<int>(kind));
        }
        EXPECT_EQ(Names(interleaver.GetInterleavedList(c.m_pattern)), c.m_expected) << c.m_expected.front();
    }
    EXPECT_EQ(Interleaver::GenerateReport(), "");
}

TEST(InterleaverTests, SortElementsInContainerReordersTrayAndIsStable) {
    engine::testing::TestWorld world;
    engine::SceneObject& tray = world->CreateObject("Tray");
    auto item = [&](const char* in_name, int in_type, engine::SceneObject* in_parent) -> engine::SceneObject& {
        engine::SceneObject& object = world->CreateObject(in_name, in_parent);
        object.AddComponent<InterleaverSortType>()->Type = in_type;
        return object;
    };
    item("a0", 0, &tray);
    item("a1", 0, &tray);
    world->CreateObject("Header", &tray);  // unmarked: keeps its place, ahead of the sorted items
    engine::SceneObject& group = world->CreateObject("Group", &tray);
    item("b0", 1, &group);                 // nested: becomes a direct child
    item("a2", 0, &tray);
    item("b1", 1, &tray);

    const int k_pattern[] = {0, 1};
    // Taking kinds 0 and 1 in turn from a0 a1 b0 a2 b1 gives a0 b0 a1 b1 a2. Group carries no sort
    // type either, so it stays in front with Header.
    const std::vector<std::string> k_expected = {"Header", "Group", "a0", "b0", "a1", "b1", "a2"};
    // The second pass starts from the sorted tray, with b0 now a direct child, and must leave the
    // order as it is.
    for (int pass = 0; pass < 2; ++pass) {
        Interleaver::SortElementsInContainer(tray.GetTransform(), k_pattern, "Tray");
        std::vector<std::string> order;
        for (std::size_t i = 0; i < tray.GetChildCount(); ++i) order.push_back(tray.GetChild(i).GetName());
        EXPECT_EQ(order, k_expected) << "pass " << pass;
    }
    EXPECT_EQ(group.GetChildCount(), 0u);
}

} // namespace
} // namespace game
