// Pictures named by atlas and key, with conditional overrides.

#include "DataFixture.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/data/SpriteSetter.h"
#include "framework/data/TaggedResourceLoadService.h"

namespace game::testing {
namespace {

// Takes over the key while m_active; records what the setter tells it.
class KeyOverride final : public engine::Component, public SpriteSetter::IConditionalOverride {
public:
    std::string m_key = "heart";
    bool m_active = false;
    std::vector<std::string> m_changes;
    SpriteSetter* m_setter = nullptr;

    std::string_view GetAtlas() const override { return "Other"; }
    std::string_view GetKey() const override { return m_key; }
    bool ShouldOverrideAtlas() const override { return false; }
    bool ShouldOverrideKey() const override { return m_active; }
    void OnKeyChanged(std::string_view in_key) override { m_changes.emplace_back(in_key); }
    void OnAtlasChanged(std::string_view) override {}
    void SetSpriteSetter(SpriteSetter* in_setter) override { m_setter = in_setter; }
};

class SpriteSetterTest : public DataTest {
protected:
    SpriteSetterTest() { WriteAtlas("Icons", {"star", "heart", "moon"}); }
    // A renderer (unless in_withRenderer is false), an override and a setter of Icons/star.
    SpriteSetter& Make(bool in_withRenderer = true, const char* in_atlas = "Icons") {
        engine::SceneObject& object = m_test->CreateObject("Picture");
        if (in_withRenderer) m_renderer = object.AddComponent<engine::SpriteRenderer>();
        m_override = object.AddComponent<KeyOverride>();
        SpriteSetter& setter = *object.AddComponent<SpriteSetter>();
        setter.m_atlas = in_atlas;
        setter.m_key = "star";
        return setter;
    }
    std::string Shown() const {
        return m_renderer != nullptr && m_renderer->GetSprite() != nullptr ? m_renderer->GetSprite()->m_name : "";
    }
    engine::SpriteRenderer* m_renderer = nullptr;
    KeyOverride* m_override = nullptr;
};

TEST_F(SpriteSetterTest, WaitsForTheGlobalServicesThenShowsItsSprite) {
    SpriteSetter& setter = Make();
    EXPECT_EQ(m_override->m_setter, &setter);
    EXPECT_FALSE(setter.Refresh());  // no global director yet
    ASSERT_NE(GlobalDirector::GetInstance(), nullptr);
    m_test.Step(2);
    EXPECT_EQ(Shown(), "star");
    // A key the atlas lacks shows its first sprite.
    setter.SetSprite("sun");
    EXPECT_EQ(Shown(), "star");
    setter.SetSprite("moon");
    EXPECT_EQ(Shown(), "moon");
    EXPECT_EQ(m_override->m_changes, (std::vector<std::string>{"sun", "moon"}));
    // The same key again: no notification, no refresh.
    m_override->m_active = true;
    setter.SetSprite("moon");
    EXPECT_EQ(m_override->m_changes.size(), 2u);
    EXPECT_EQ(Shown(), "moon");
    // The override's condition shows on the next refresh.
    EXPECT_TRUE(setter.Refresh());
    EXPECT_EQ(Shown(), "heart");
    setter.ShowSprite(false);
    EXPECT_FALSE(m_renderer->IsEnabled());
}

TEST_F(SpriteSetterTest, MissingAtlasOrRendererIsAskedAgainWithoutCrashing) {
    ASSERT_NE(GlobalDirector::GetInstance(), nullptr);
    m_test.Step();
    SpriteSetter& noRenderer = Make(false);
    SpriteSetter& noAtlas = Make(true, "Missing");
    m_test.Step(3);
    EXPECT_FALSE(noRenderer.Refresh());
    EXPECT_FALSE(noAtlas.Refresh());
    EXPECT_EQ(Shown(), "");
    // Logged once, though asked every frame.
    EXPECT_EQ(m_log.Count(engine::LogLevel::WARNING) - 2, 1) << m_log.GetText();
    EXPECT_TRUE(m_log.Contains("UIAtlas/Missing"));
    // Once the scene's misses are forgotten, a new atlas is picked up by the retries.
    WriteAtlas("Missing", {"found"});
    GlobalDirector::Service<TaggedResourceLoadService>()->UnloadSceneAtlasResources(m_test->GetActiveSceneName());
    m_test.Step();
    EXPECT_EQ(Shown(), "found");
}

} // namespace
} // namespace game::testing
