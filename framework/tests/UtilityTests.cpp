/*
 * Pins down the results of the shared helpers: searches in object trees, creation from templates,
 * dictionary and array functions, geometry, weighted choice, signed display text and the singleton
 * base. Pure functions are called with literal input and compared with literal results, while
 * tests that need objects build a test world first. The search tests share one fixture whose tree
 * repeats names at several depths, so the pointer that comes back reveals the order and depth of
 * the search.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/testing/TestWorld.h"
#include "framework/core/ArrayUtils.h"
#include "framework/core/DictionaryUtils.h"
#include "framework/core/MathUtils.h"
#include "framework/core/SceneObjectUtils.h"
#include "framework/core/Singleton.h"
#include "framework/core/UIFormatUtils.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace game {
namespace {

using engine::SceneObject;

// root
//   a            b                c (tag "T")   name "x"
//   a/x (tag T)  b/b1/x "second"  c/x
class SearchTest : public ::testing::Test {
protected:
    // Siblings are created in the order the searches are expected to meet them: a, b, then the
    // tagged x. One AP_Hand sits directly below the root and a second below AP_Head, which gives
    // the attachment point test a duplicate name to drop.
    SearchTest() {
        m_root = &m_test->CreateObject("root");
        SceneObject& a = Child(*m_root, "a");
        m_ax = &Child(a, "x");
        m_ax->SetTag("T");
        SceneObject& b = Child(*m_root, "b");
        m_bx = &Child(Child(b, "b1"), "x");
        m_c = &Child(*m_root, "x");
        m_c->SetTag("T");
        m_cx = &Child(*m_c, "x");
        Child(*m_root, "AP_Hand");
        Child(Child(*m_root, "AP_Head"), "AP_Hand");
    }
    SceneObject& Child(SceneObject& in_parent, const char* in_name) { return m_test->CreateObject(in_name, &in_parent); }

    engine::testing::TestWorld m_test;
    SceneObject* m_root = nullptr;
    SceneObject* m_ax = nullptr;
    SceneObject* m_bx = nullptr;
    SceneObject* m_c = nullptr;
    SceneObject* m_cx = nullptr;
};

TEST_F(SearchTest, FirstMatchIsDepthFirst) {
    EXPECT_EQ(SceneObjectUtils::FindChildByName(*m_root, "x"), m_ax);
    EXPECT_EQ(SceneObjectUtils::FindChildByName(*m_root, "b1")->GetName(), "b1");
    EXPECT_EQ(SceneObjectUtils::FindChildByName(*m_root, "root"), nullptr);  // itself excluded
    EXPECT_EQ(SceneObjectUtils::FindChildByTag(*m_root, "T"), m_ax);
}

TEST_F(SearchTest, AllMatchesStopBelowAMatch) {
    // m_cx is left out because its parent m_c already matched and the search goes no deeper there.
    // m_bx is found, since neither b nor b1 matches.
    EXPECT_EQ(SceneObjectUtils::FindChildrenByName(*m_root, "x"), (std::vector<SceneObject*>{m_ax, m_bx, m_c}));
    EXPECT_EQ(SceneObjectUtils::FindChildrenByTag(*m_root, "T"), (std::vector<SceneObject*>{m_ax, m_c}));
}

TEST_F(SearchTest, NamesContainingATextKeepTheFirstOfEachName) {
    std::map<std::string, SceneObject*> points = SceneObjectUtils::GetAvailableAttachmentPoints(*m_root);
    // Three objects have AP_ names but two share AP_Hand, so the map holds two entries, and the
    // one directly below the root wins.
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points["AP_Hand"]->GetParent(), m_root);
    EXPECT_EQ(points["AP_Head"]->GetName(), "AP_Head");
}

TEST(TemplatePathTests, InstantiatesNamedAndPlacedLikeTheTemplate) {
    engine::testing::TestWorld test;
    // The template's own name and position differ from the expected results on purpose: the object
    // is named after the last part of the path, and without scaling both its position and scale
    // are reset.
    test.WriteData("Prefabs/UI/Panel.json", R"({"name": "Other", "position": [1, 2, 3], "scale": [2, 2, 2]})");
    SceneObject* plain = SceneObjectUtils::InstantiateFromTemplatePath("Prefabs/UI/Panel", false);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetName(), "Panel");
    EXPECT_EQ(plain->GetTransform().GetLocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(plain->GetTransform().GetLocalScale(), glm::vec3(1.0f));
    SceneObject* scaled = SceneObjectUtils::InstantiateFromTemplatePath("Prefabs/UI/Panel", true);
    EXPECT_EQ(scaled->GetTransform().GetLocalScale(), glm::vec3(2.0f));
    engine::ScopedLogCapture log;
    EXPECT_EQ(SceneObjectUtils::InstantiateFromTemplatePath("Prefabs/Missing", false), nullptr);
    EXPECT_TRUE(log.Contains("Prefabs/Missing", engine::LogLevel::ERROR));
}

TEST(DictionaryUtilsTests, AddUpdateAndLookUp) {
    std::map<int, int> counts;
    DictionaryUtils::AddOrUpdate(counts, 1, 5);
    DictionaryUtils::AddOrUpdate(counts, 1, 6);
    // The factory form inserts 10 on the first call and applies the update to the stored value on
    // the second, giving 11. Running the update on insertion as well would give 12.
    DictionaryUtils::AddOrUpdate(counts, 2, [] { return 10; }, [](int in_old) { return in_old + 1; });
    DictionaryUtils::AddOrUpdate(counts, 2, [] { return 10; }, [](int in_old) { return in_old + 1; });
    EXPECT_EQ(counts, (std::map<int, int>{{1, 6}, {2, 11}}));
    EXPECT_EQ(DictionaryUtils::GetValueOrDefault(counts, 3, -1), -1);
    // A missing key yields 0 for int, which a caller cannot tell from a stored 0;
    // GetValueOrDefault lets it choose a distinct value.
    EXPECT_EQ(DictionaryUtils::TryGetValue(counts, 3), 0);
    EXPECT_EQ(DictionaryUtils::TryGetValue(counts, 1), 6);
}

TEST(ArrayUtilsTests, FilterMergeAndShuffle) {
    const std::vector<int> numbers{1, 2, 3, 4, 5};
    const std::vector<char> letters{'a', 'b', 'c', 'd', 'e'};
    auto even = [](int in_n) { return in_n % 2 == 0; };
    EXPECT_EQ(ArrayUtils::Filter<int>(numbers, even), (std::vector<int>{2, 4}));
    // The predicate sees only the numbers, and the letters follow by index: 2 and 4 sit at indices
    // 1 and 3, which selects b and d.
    auto [kept, paired] = ArrayUtils::FilterPaired<int, char>(numbers, letters, even);
    EXPECT_EQ(kept, (std::vector<int>{2, 4}));
    EXPECT_EQ(paired, (std::vector<char>{'b', 'd'}));

    const std::vector<int> three{10, 20, 30};
    auto minus = [](int in_first, int in_second) { return in_first - in_second; };
    // Elements are combined while both arrays have one, 10 - 1, 20 - 2 and 30 - 3, and the tail 4,
    // 5 of the longer array is copied unchanged.
    EXPECT_EQ(ArrayUtils::Merge<int>(three, numbers, minus), (std::vector<int>{9, 18, 27, 4, 5}));
    // Swapping the arguments changes nothing, because the callback receives the shorter array's
    // element first. Otherwise this result would begin with 1 - 10 = -9.
    EXPECT_EQ(ArrayUtils::Merge<int>(numbers, three, minus), (std::vector<int>{9, 18, 27, 4, 5}));
    EXPECT_EQ(ArrayUtils::Merge<int>({}, three, minus), three);
    EXPECT_TRUE(ArrayUtils::Merge<int>({}, {}, minus).empty());

    EXPECT_TRUE(ArrayUtils::IndexWithinRange(numbers, 4));
    EXPECT_FALSE(ArrayUtils::IndexWithinRange(numbers, 5));
    EXPECT_FALSE(ArrayUtils::IndexWithinRange(numbers, -1));

    std::vector<int> shuffled = numbers;
    // The order is random, so the test sorts the result and checks only that no element was lost,
    // added or changed.
    ArrayUtils::Shuffle<int>(shuffled);
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, numbers);
}

TEST(MathUtilsTests, GeometryAndWeightedChoice) {
    EXPECT_FLOAT_EQ(MathUtils::AngleToWorldForwardXZPlane({0, 0, 1}), 0.0f);
    EXPECT_FLOAT_EQ(MathUtils::AngleToWorldForwardXZPlane({1, 0, 0}), 90.0f);
    EXPECT_FLOAT_EQ(MathUtils::AngleToWorldForward({0, 1}), 0.0f);
    EXPECT_FLOAT_EQ(MathUtils::AngleToWorldForward({1, 0}), 90.0f);

    // Starts at a value neither call produces, so that the writes on success and on failure both
    // show.
    glm::vec2 at(5.0f);
    EXPECT_TRUE(MathUtils::LineLineIntersection2D({0, 0}, {2, 2}, {0, 2}, {2, 0}, at));
    EXPECT_EQ(at, glm::vec2(1, 1));
    // Parallel segments fail and also overwrite the output with zero, so a caller cannot rely on
    // its previous value surviving.
    EXPECT_FALSE(MathUtils::LineLineIntersection2D({0, 0}, {1, 0}, {0, 1}, {1, 1}, at));
    EXPECT_EQ(at, glm::vec2(0, 0));

    const glm::vec2 flat = MathUtils::GetPitchRollFromAcceleration({0, 0, -1});
    EXPECT_NEAR(flat.x, 0.0f, 1e-5f);
    EXPECT_NEAR(flat.y, 0.0f, 1e-5f);

    const std::vector<glm::vec3> line{{0, 0, 0}, {4, 8, 0}};
    // Two control points give a straight line, so a quarter of the way to (4, 8, 0) is (1, 2, 0).
    EXPECT_EQ(MathUtils::BezierInterpolation(0.25f, line), glm::vec3(1, 2, 0));
    EXPECT_EQ(MathUtils::BezierInterpolation(0.5f, std::vector<glm::vec3>{{3, 3, 3}}), glm::vec3(3, 3, 3));
    const std::vector<glm::vec3> arch{{0, 0, 0}, {1, 2, 0}, {2, 0, 0}};
    EXPECT_EQ(MathUtils::BezierInterpolation(2.0f, arch), glm::vec3(2, 0, 0));  // t clamped
    // Three points are weighted 0.25, 0.5 and 0.25 at the middle: x is 0.5 + 0.5 = 1 and y is 0.5
    // * 2 = 1.
    EXPECT_EQ(MathUtils::BezierInterpolation(0.5f, arch), glm::vec3(1, 1, 0));

    const std::vector<int32_t> weights{25, 25, 50};
    struct Case { int32_t m_random; int32_t m_index; };
    // The weights add up to ranges: 0 to 24 picks index 0, 25 to 49 index 1 and 50 to 99 index 2.
    // A draw of 100 lies past the total and returns INT32_MIN, which must not be used as an index.
    for (Case c : {Case{0, 0}, Case{24, 0}, Case{25, 1}, Case{30, 1}, Case{99, 2}, Case{100, INT32_MIN}}) {
        EXPECT_EQ(MathUtils::GetIndexPercentageChance(c.m_random, weights), c.m_index) << c.m_random;
    }
}

TEST(UIFormatUtilsTests, SignedDifferences) {
    EXPECT_EQ(UIFormatUtils::ToDiffString(5), "+5");
    // Zero and negative values get a leading space where positive ones get a plus.
    EXPECT_EQ(UIFormatUtils::ToDiffString(0), " 0");
    EXPECT_EQ(UIFormatUtils::ToDiffString(-5), " -5");
    // 0.125 is exactly 12.5 percent and goes down to 12, while 0.135 goes up to 14, which fits
    // rounding halves to the even number.
    EXPECT_EQ(UIFormatUtils::ToDiffPercentageString(0.125f), "+12%");
    EXPECT_EQ(UIFormatUtils::ToDiffPercentageString(0.135f), "+14%");
    EXPECT_EQ(UIFormatUtils::ToDiffPercentageString(-0.5f), " -50%");
    // The flag says whether a rise counts as good, so the same +2 changes colour with it; zero is
    // plain white.
    EXPECT_EQ(UIFormatUtils::ToDiffColour(2, true), UIFormatUtils::k_goodCol);
    EXPECT_EQ(UIFormatUtils::ToDiffColour(2, false), UIFormatUtils::k_badCol);
    EXPECT_EQ(UIFormatUtils::ToDiffColour(-2, true), UIFormatUtils::k_badCol);
    EXPECT_EQ(UIFormatUtils::ToDiffColour(0.0f, true), glm::vec4(1.0f));
}

class Keeper final : public Singleton<Keeper> {};

TEST(SingletonTests, FindsOrCreatesOneAndAnswersNoneOnceDestroyed) {
    engine::testing::TestWorld test;
    Keeper* created = Keeper::GetInstance();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetObject().GetName(), "(singleton) Keeper");
    EXPECT_TRUE(created->GetObject().IsPersistent());
    EXPECT_EQ(Keeper::GetInstance(), created);
    test->Destroy(created->GetObject());
    test.Step();
    // After destruction the answer is null and no replacement is created, so callers must be ready
    // for null.
    EXPECT_EQ(Keeper::GetInstance(), nullptr);

    engine::testing::TestWorld next;  // a new run finds the one its scene holds
    // The null answer from the first world must not carry over, and the existing component must be
    // found before a new one is created.
    Keeper* placed = next->CreateObject("placed").AddComponent<Keeper>();
    EXPECT_EQ(Keeper::GetInstance(), placed);
}

} // namespace
} // namespace game
