/*
 * Checks that a label's inline picture setter finishes its set-up and leaves the label enabled,
 * whether its atlas exists or not; a missing atlas only adds a warning.
 */
#include "DataFixture.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "framework/tween/UIInlineGraphicSetter.h"

namespace game::testing {
namespace {

class InlineGraphicTest : public DataTest {};

TEST_F(InlineGraphicTest, LoadsThePicturesOnceTheServiceIsThereAndRebuildsTheLabel) {
    WriteAtlas("Emoji", {"smile"});
    struct Case { const char* m_file; bool m_warns; };
    const Case k_cases[] = {{"Emoji", false}, {"Missing", true}};
    for (const Case& c : k_cases) {
        engine::SceneObject& object = m_test->CreateObject(c.m_file, nullptr, true);
        engine::Text* label = object.AddComponent<engine::Text>();
        UIInlineGraphicSetter* setter = object.AddComponent<UIInlineGraphicSetter>();
        setter->m_file = c.m_file;
        // The setter needs a few frames for the global director's services to start. The log is
        // shared by both cases, so the file name in the warning keeps them apart.
        m_test.Step(3);
        EXPECT_TRUE(setter->IsInitialised()) << c.m_file;
        EXPECT_TRUE(label->IsEnabled()) << c.m_file;
        EXPECT_EQ(m_log.Contains(std::string("no inline pictures 'UIAtlas/") + c.m_file, engine::LogLevel::WARNING),
                  c.m_warns)
            << c.m_file;
    }
}

} // namespace
} // namespace game::testing
