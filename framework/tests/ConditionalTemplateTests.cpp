/*
 * Checks that template instantiators in a loaded scene show one copy while their condition holds
 * and none otherwise. The fixture writes a scene with a director and a shelf of three
 * instantiators; LoadDecorated loads it and steps a few frames, so both the first-frame refresh
 * and the service's refresh have run. Tests then flip the condition and call Refresh themselves.
 */
#include "DirectorFixture.h"

#include "engine/core/Transform.h"
#include "framework/core/ConditionalTemplateInstantiatorMono.h"
#include "framework/core/ConditionalTemplateService.h"

namespace game::testing {
namespace {

// Shows its template while s_condition holds.
class FlagInstantiator final : public ConditionalTemplateInstantiatorMono {
public:
    // Static, so one flag rules all the instantiators in the scene and can be set before any of
    // them exists.
    static inline bool s_condition = true;
    static void DescribeFields(engine::FieldList<FlagInstantiator>& out_fields) {
        out_fields.Inherit<ConditionalTemplateInstantiatorMono>();
    }

protected:
    bool InstantiatorCondition() override { return s_condition; }
};

class DecoratedSceneDirector final : public LocalDirector {
public:
    std::string GetDirectorName() const override { return "DecoratedSceneDirector"; }

protected:
    void OnRegisteringLocalServices() override { m_serviceProvider->RegisterService<ConditionalTemplateService>(); }
};

class ConditionalTemplateTest : public DirectorTest {
protected:
    ConditionalTemplateTest() {
        // The flag outlives a test, so it is reset here; otherwise a test that left it false would
        // spoil the next one.
        FlagInstantiator::s_condition = true;
        m_test->GetComponentRegistry().Register<FlagInstantiator>("FlagInstantiator");
        m_test->GetComponentRegistry().Register<DecoratedSceneDirector>("DecoratedSceneDirector");
        m_test.WriteData("Prefabs/Bow.json", R"({"name": "Bow", "position": [3, 4, 0]})");
        m_test.WriteData("Scenes/Decorated.json", R"({"objects": [
            {"name": "Director", "components": [{"type": "DecoratedSceneDirector"}]},
            {"name": "Shelf", "position": [100, 0, 0], "children": [
                {"name": "Deco", "components": [{"type": "FlagInstantiator", "Template": "Prefabs/Bow", "RefreshOnStart": true}]},
                {"name": "Plain", "components": [{"type": "FlagInstantiator", "Template": "Prefabs/Bow"}]},
                {"name": "Empty", "components": [{"type": "FlagInstantiator"}]}]}]})");
    }
    FlagInstantiator* LoadDecorated() {
        EXPECT_TRUE(m_test->LoadSceneNow("Decorated"));
        m_test.Step(3);
        // Root 1 is the shelf, the second object in the scene data. The result is null when Deco
        // is not found, so callers assert on it first.
        engine::Transform* deco = m_test->GetSceneRoots()[1]->GetTransform().Find("Deco");
        return deco != nullptr ? deco->GetObject().GetComponent<FlagInstantiator>() : nullptr;
    }
};

TEST_F(ConditionalTemplateTest, TheSceneComesUpWithOneCopyAtTheTemplatesLocalPlace) {
    FlagInstantiator* deco = LoadDecorated();
    ASSERT_NE(deco, nullptr);
    EXPECT_EQ(m_test->FindComponent<DecoratedSceneDirector>()->GetState(), Director::DirectorFSM::State::ON);
    ASSERT_EQ(deco->GetObject().GetTransform().GetChildCount(), 1u);  // the first-frame refresh kept it
    engine::SceneObject* copy = deco->m_instance.Get();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(&copy->GetTransform(), deco->GetObject().GetTransform().GetChild(0));
    // The template's position is taken as local to the parent: under a shelf at x = 100 the copy
    // is at x = 103, whereas keeping 3 as its world position would give a local x of -97.
    EXPECT_EQ(copy->GetTransform().GetLocalPosition(), glm::vec3(3, 4, 0));
    deco->Refresh();
    EXPECT_EQ(deco->GetObject().GetTransform().GetChildCount(), 1u);
    // Without a first-frame refresh the service's refresh made the copy; no template, no copy.
    EXPECT_EQ(m_test->GetSceneRoots()[1]->GetTransform().Find("Plain")->GetChildCount(), 1u);
    EXPECT_EQ(m_test->GetSceneRoots()[1]->GetTransform().Find("Empty")->GetChildCount(), 0u);
}

TEST_F(ConditionalTemplateTest, AFailedConditionDestroysTheCopy) {
    FlagInstantiator* deco = LoadDecorated();
    ASSERT_NE(deco, nullptr);
    FlagInstantiator::s_condition = false;
    deco->Refresh();
    EXPECT_FALSE(deco->m_instance);
    // The handle is empty right after Refresh, while the child count is read only after a step,
    // which gives the destruction a frame to finish.
    m_test.Step();
    EXPECT_EQ(deco->GetObject().GetTransform().GetChildCount(), 0u);
    FlagInstantiator::s_condition = true;
    deco->Refresh();
    EXPECT_EQ(deco->GetObject().GetTransform().GetChildCount(), 1u);
}

TEST_F(ConditionalTemplateTest, AFalseConditionShowsNothing) {
    // Set before loading, so the refreshes during start-up already see a false condition.
    FlagInstantiator::s_condition = false;
    FlagInstantiator* deco = LoadDecorated();
    ASSERT_NE(deco, nullptr);
    EXPECT_FALSE(deco->m_instance);
    EXPECT_EQ(deco->GetObject().GetTransform().GetChildCount(), 0u);
}

} // namespace
} // namespace game::testing
