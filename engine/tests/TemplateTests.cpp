/*
 * Exercises the path from JSON text to live objects. The fixture registers one component whose
 * described fields span the kinds of value a template can set. Most tests write JSON through
 * TestWorld, instantiate or load it, and then check either the tree that was built or the error
 * that was logged. The failure tests also insist that nothing half-built stays behind and that a
 * running scene survives. The last test calls the record and codec functions directly, with no
 * template around them.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace engine::testing {
namespace {

// NONE is -1, so the real moods count from 0 and COUNT comes out as 2. COUNT gets no text name in
// ENGINE_ENUM_NAMES below.
enum class Mood { NONE = -1, HAPPY, SLEEPY, COUNT };

// A plain record nested in Badge. It needs no base class, only a static DescribeFields that pairs
// each JSON name with a member pointer. The initialisers matter: they are what a member keeps when
// the JSON leaves it out.
struct Trim {
    std::string m_colour = "pink";
    int m_width = 1;
    static void DescribeFields(FieldList<Trim>& out_fields) {
        out_fields.Add("m_colour", &Trim::m_colour).Add("m_width", &Trim::m_width);
    }
};

class Badge : public Component {
public:
    bool m_shiny = false;
    int64_t m_big = 0;
    float m_size = 1.0f;
    std::string m_label;
    // Starts as NONE, so the SLEEPY checked later can only have come from the JSON.
    Mood m_mood = Mood::NONE;
    glm::vec2 m_offset{0.0f};
    glm::vec4 m_tint{1.0f};
    std::vector<int> m_levels;
    std::map<std::string, float> m_weights;
    Trim m_trim;
    Ref<SceneObject> m_icon;
    Ref<Badge> m_partner;
    // Has three states: -1 until OnCreate has run, then 1 or 0 for whether m_icon was set at that
    // moment. It is absent from DescribeFields, so a template does not set it.
    int m_createdWithIcon = -1;

    static void DescribeFields(FieldList<Badge>& out_fields) {
        out_fields.Add("m_shiny", &Badge::m_shiny).Add("m_big", &Badge::m_big).Add("m_size", &Badge::m_size)
            .Add("m_label", &Badge::m_label).Add("m_mood", &Badge::m_mood).Add("m_offset", &Badge::m_offset)
            .Add("m_tint", &Badge::m_tint).Add("m_levels", &Badge::m_levels).Add("m_weights", &Badge::m_weights)
            .Add("m_trim", &Badge::m_trim).Add("m_icon", &Badge::m_icon).Add("m_partner", &Badge::m_partner);
    }

protected:
    // References are resolved before the first callback.
    void OnCreate() override { m_createdWithIcon = m_icon ? 1 : 0; }
};

class TemplateTests : public ::testing::Test {
protected:
    // Runs before each test on that test's own world. The text is what templates give as "type";
    // an unregistered one is refused as an unknown component type.
    void SetUp() override { m_test.GetWorld().GetComponentRegistry().Register<Badge>("Badge"); }
    TestWorld m_test;
};

}  // namespace
}  // namespace engine::testing

// Stands at global scope with the full type name, which is why the namespaces close above and
// reopen below. The listed names are the texts JSON may hold: "SLEEPY" is read, "GRUMPY" is
// refused.
ENGINE_ENUM_NAMES(engine::testing::Mood, NONE, HAPPY, SLEEPY);

namespace engine::testing {
namespace {

TEST_F(TemplateTests, FieldsAndReferences) {
    // Two numbers in "position" leave z at 0, and a single "scale" number goes to all three axes.
    // A reference is written as the path of an object; for a Ref<Badge> it leads to the Badge on
    // that object.
    m_test.WriteData("Prefabs/Badge.json", R"({
      "position": [1, 2],
      "scale": 2,
      "components": [{"type": "Badge", "m_shiny": true, "m_big": 9007199254740993, "m_size": 2.5,
                      "m_label": "star", "m_mood": "SLEEPY", "m_offset": {"x": 3, "y": 4},
                      "m_tint": "#FF800080", "m_levels": [1, 2, 3], "m_weights": {"a": 0.5},
                      "m_trim": {"m_width": 4}, "m_icon": "Face/Icon", "m_partner": "Other"}],
      "children": [
        {"name": "Face", "children": [{"name": "Icon", "active": false}]},
        {"name": "Other", "components": [{"type": "Badge", "m_partner": ""}]}
      ]})");
    SceneObject* object = m_test->Instantiate("Prefabs/Badge");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetName(), "Badge");  // named like the template
    EXPECT_EQ(object->GetTransform().GetLocalPosition(), glm::vec3(1, 2, 0));
    EXPECT_EQ(object->GetTransform().GetLocalScale(), glm::vec3(2, 2, 2));
    Badge* badge = object->GetComponent<Badge>();
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->m_shiny);
    // The number is 2^53 + 1. Passing through a double would turn it into 9007199254740992.
    EXPECT_EQ(badge->m_big, 9007199254740993LL);  // exact beyond double precision
    EXPECT_FLOAT_EQ(badge->m_size, 2.5f);
    EXPECT_EQ(badge->m_mood, Mood::SLEEPY);
    EXPECT_EQ(badge->m_offset, glm::vec2(3, 4));
    // The colour text is read as red, green, blue, alpha: the second pair, 80, is 128 of 255, so
    // green is about 0.502.
    EXPECT_NEAR(badge->m_tint.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(badge->m_levels, (std::vector<int>{1, 2, 3}));
    EXPECT_FLOAT_EQ(badge->m_weights.at("a"), 0.5f);
    EXPECT_EQ(badge->m_trim.m_colour, "pink");  // missing member keeps its default
    EXPECT_EQ(badge->m_trim.m_width, 4);
    EXPECT_EQ(badge->m_icon.Get(), &object->GetTransform().Find("Face/Icon")->GetObject());
    // Icon is a grandchild listed after the components, yet it was already built and linked when
    // OnCreate ran.
    EXPECT_EQ(badge->m_createdWithIcon, 1);
    Badge* other = object->GetTransform().Find("Other")->GetObject().GetComponent<Badge>();
    EXPECT_EQ(badge->m_partner.Get(), other);
    EXPECT_EQ(other->m_partner.Get(), badge);  // "" is the template's root
    // Find and m_icon both reach Icon although it is inactive; being inactive does not hide an
    // object from path lookup.
    EXPECT_FALSE(object->GetTransform().Find("Face/Icon")->GetObject().IsActiveInHierarchy());
}

TEST_F(TemplateTests, NestedTemplatesWithOverrides) {
    m_test.WriteData("Prefabs/Leaf.json", R"({"name": "Leaf", "components": [{"type": "Badge", "m_icon": "Dot"}],
                                             "children": [{"name": "Dot"}]})");
    // Keys beside "template" override the nested file: Left gets its name and position here, while
    // its Badge and its Dot child come from Leaf.json.
    m_test.WriteData("Prefabs/Tree.json", R"({"children": [{"template": "Prefabs/Leaf", "name": "Left", "position": [5, 0, 0]}],
                                             "components": [{"type": "Badge", "m_partner": "Left"}]})");
    SceneObject* tree = m_test->Instantiate("Prefabs/Tree");
    ASSERT_NE(tree, nullptr);
    Transform* left = tree->GetTransform().Find("Left");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->GetLocalPosition().x, 5.0f);
    Badge* leaf = left->GetObject().GetComponent<Badge>();
    EXPECT_EQ(leaf->m_icon.Get(), &left->Find("Dot")->GetObject());  // resolved inside the nested template
    // The outer path uses the overriding name "Left", not "Leaf", and reaches a component that the
    // nested template supplied.
    EXPECT_EQ(tree->GetComponent<Badge>()->m_partner.Get(), leaf);
}

TEST_F(TemplateTests, BadTemplatesInstantiateNothing) {
    struct Case { const char* m_json; const char* m_expected; };
    // Numbers fail in two ways. 2.5 has a fraction, and 1e300 and -1e19 do not fit 64 bits, so all
    // three are "not whole"; 3e9 fits 64 bits but exceeds the int maximum 2147483647, so it is
    // "out of range". Self names itself as its child's template, which only a depth bound can end.
    // The bad name beside Prefabs/Missing must be reported although that file does not exist.
    const Case k_cases[] = {
        {R"({"components": [{"type": "Badge", "m_mood": "GRUMPY"}]})", "unknown enum name 'GRUMPY'"},
        {R"({"components": [{"type": "Badge", "m_size": "big"}]})", "expected a number"},
        {R"({"components": [{"type": "Badge", "m_levels": [1, 2.5]}]})", "expected a whole number"},
        {R"({"components": [{"type": "Badge", "m_big": 1e300}]})", "m_big: expected a whole number"},
        {R"({"components": [{"type": "Badge", "m_levels": [-1e19]}]})", "m_levels[0]: expected a whole number"},
        {R"({"components": [{"type": "Badge", "m_levels": [3e9]}]})", "m_levels[0]: integer out of range"},
        {R"({"components": [{"type": "Nothing"}]})", "unknown component type 'Nothing'"},
        {R"({"children": [{"template": "Prefabs/Self"}]})", "nest too deeply"},
        // A member of the wrong kind refuses the whole template, named by its path.
        {R"({"name": 5})", "name: expected a text"},
        {R"({"rect": "true"})", "rect: expected true or false"},
        {R"({"tag": ["UI"]})", "tag: expected a text"},
        {R"({"persistent": 1})", "persistent: expected true or false"},
        {R"({"children": [{}, {"name": "Two", "layer": "five"}]})", "children[1].layer: expected a whole number"},
        {R"({"children": [{"template": "Prefabs/Missing", "name": false}]})", "children[0].name: expected a text"},
        {R"({"components": [5]})", "components[0]: a component must be a JSON object"},
        {R"({"components": [{"type": 5}]})", "components[0].type: expected a text"},
        {R"({"components": [{"type": "Badge", "enabled": "yes"}]})", "components[0].enabled: expected true or false"},
        {R"([{"name": "Array"}])", "an object must be a JSON object"},
    };
    for (const Case& c : k_cases) {
        // The same path is rewritten for each case, so Instantiate must see the new text and not
        // an earlier reading of it.
        m_test.WriteData("Prefabs/Self.json", c.m_json);
        // A capture per case keeps the message of one case from satisfying the next.
        ScopedLogCapture log;
        EXPECT_EQ(m_test->Instantiate("Prefabs/Self"), nullptr) << c.m_json;
        EXPECT_TRUE(log.Contains(c.m_expected, LogLevel::ERROR)) << log.GetText();
    }
    // Checked once after all cases: a partly built object left as a root by one of them would show
    // here.
    EXPECT_TRUE(m_test->GetSceneRoots().empty());
    ScopedLogCapture log;
    EXPECT_EQ(m_test->Instantiate("Prefabs/Missing"), nullptr);
    EXPECT_TRUE(log.Contains("not found", LogLevel::ERROR));
}

TEST_F(TemplateTests, DeepAndHugeTreesAreRefused) {
    // 20,000 nested children would overflow the stack of a recursive build.
    std::string deep;
    // Each round opens one object and one list; the loop below closes them again around a single
    // innermost {}.
    for (int i = 0; i < 20000; ++i) deep += R"({"children": [)";
    deep += "{}";
    for (int i = 0; i < 20000; ++i) deep += "]}";
    m_test.WriteData("Prefabs/Deep.json", deep);
    // Each level holds two copies of the one below: 2^22 objects in all.
    m_test.WriteData("Prefabs/Level0.json", R"({"name": "Leaf"})");
    // Level n has 2^n leaves but is only n levels deep, so Level22 must be stopped by the object
    // count and not by the depth. In the format text {0} is i - 1, and doubled braces come out
    // single.
    for (int i = 1; i <= 22; ++i) {
        m_test.WriteData(fmt::format("Prefabs/Level{}.json", i),
                         fmt::format(R"({{"children": [{{"template": "Prefabs/Level{0}"}}, {{"template": "Prefabs/Level{0}"}}]}})", i - 1));
    }
    struct Case { const char* m_path; const char* m_expected; };
    const Case k_cases[] = {
        {"Prefabs/Deep", "nest too deeply"},
        {"Prefabs/Level22", "more than 10000 objects in one instantiation"},
    };
    for (const Case& c : k_cases) {
        ScopedLogCapture log;
        EXPECT_EQ(m_test->Instantiate(c.m_path), nullptr) << c.m_path;
        EXPECT_TRUE(log.Contains(c.m_expected, LogLevel::ERROR)) << log.GetText();
    }
    // A tree within both bounds still builds: 2^12 leaves under 4,095 inner objects.
    SceneObject* tree = m_test->Instantiate("Prefabs/Level12");
    // 4,096 + 4,095 = 8,191 objects, under the bound of 10,000. The count must start afresh here,
    // since the refused Level22 came just before.
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetTransform().GetChildCount(), 2u);
}

TEST_F(TemplateTests, BrokenScenesLeaveTheOldSceneRunning) {
    m_test.WriteData("Scenes/Good.json", R"({"objects": [{"name": "Kept"}]})");
    ASSERT_TRUE(m_test->LoadSceneNow("Good"));
    struct Case { const char* m_json; const char* m_expected; };
    // The first two have no list under "objects". The other two put a good entry before the bad
    // one, so the error must name index 1 and "Fine" must not reach the world.
    const Case k_cases[] = {
        {R"([{"name": "Top"}])", "has no \"objects\" list"},
        {R"({"objects": {"name": "Top"}})", "has no \"objects\" list"},
        {R"({"objects": [{"name": "Fine"}, {"name": "Broken", "rect": 1}]})", "objects[1]"},
        {R"({"objects": [{"name": "Fine"}, 7]})", "objects[1]"},
    };
    for (const Case& c : k_cases) {
        m_test.WriteData("Scenes/Broken.json", c.m_json);
        ScopedLogCapture log;
        EXPECT_FALSE(m_test->LoadSceneNow("Broken")) << c.m_json;
        EXPECT_TRUE(log.Contains(c.m_expected, LogLevel::ERROR)) << log.GetText();
        // Stops the test unless exactly one root is left, because the next line indexes it.
        ASSERT_EQ(m_test->GetSceneRoots().size(), 1u);
        EXPECT_EQ(m_test->GetSceneRoots()[0]->GetName(), "Kept");
    }
}

TEST_F(TemplateTests, RecordsRoundTrip) {
    Trim trim{"blue", 7};
    const Json written = WriteRecord(trim);
    // Compared as text, so the key order and the lack of spaces count too.
    EXPECT_EQ(written.dump(), R"({"m_colour":"blue","m_width":7})");
    Trim read;
    ReadContext ctx;
    ASSERT_TRUE(ReadRecord(written, read, ctx));
    EXPECT_EQ(read.m_colour, "blue");
    EXPECT_EQ(read.m_width, 7);

    std::map<Mood, int> byMood{{Mood::HAPPY, 2}};
    Json map;
    // Enum keys are written by name, which lets the map become a JSON object.
    Codec<std::map<Mood, int>>::Write(byMood, map);
    EXPECT_EQ(map.dump(), R"({"HAPPY":2})");
    ReadContext refCtx;
    Ref<SceneObject> ref;
    // refCtx has no template behind it, so the path "x" has no tree to be looked up in and the
    // read is refused.
    EXPECT_FALSE(Codec<Ref<SceneObject>>::Read(Json("x"), ref, refCtx));  // only inside templates
}

} // namespace
} // namespace engine::testing
