// UI labels that localise themselves and UI images set by atlas and key.

#include "DataFixture.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/data/LocalisationService.h"
#include "framework/data/LocalisedFontResource.h"
#include "framework/data/TaggedResourceLoadService.h"
#include "framework/data/TextLocalisationMono.h"
#include "framework/data/UIAtlasResource.h"
#include "framework/data/UISpriteSetter.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace game::testing {
namespace {

// Reads in binary mode so that the font's bytes arrive unchanged. MAKEOVER_DATA_DIR has to be set,
// as a string cannot be built from a null pointer; a file that does not open gives an empty
// result.
std::string PackagedBytes(const std::string& in_relativePath) {
    std::ifstream file(std::string(std::getenv("MAKEOVER_DATA_DIR")) + "/" + in_relativePath, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

class LabelTest : public DataTest {
protected:
    LabelTest() {
        ::setenv("LC_ALL", "en_GB", 1);
        // The locale is set above, before a service exists, because the device language picks the
        // table that is read.
        m_test.WriteData("Text/MasterText.English.json",
                         R"({"Version":1,"Text":{"LABEL_CURRENCY":"{0} coins","TITLE_EXIT":"Leaving?","TEXT_PAIR":"{0} and {1}"}})");
        // A real font, since one test measures the text. The Regular entry below names DejaVuSans,
        // for which no file is written.
        m_test.WriteData("Fonts/DejaVuSans-Bold.ttf", PackagedBytes("Fonts/DejaVuSans-Bold.ttf"));
        m_test.WriteData("Fonts/FontSet.json", R"({"Version":1,"Default":"Regular","Fonts":{
            "Regular":{"AssetName":"DejaVuSans","MaterialName":""},"Bold":{"AssetName":"DejaVuSans-Bold","MaterialName":""}}})");
    }
    ~LabelTest() override { ::unsetenv("LC_ALL"); }

    // The key and font are set after the component was added, which is early enough because the
    // label applies them in a later frame.
    TextLocalisationMono& MakeLabel(const char* in_key, const char* in_font = "") {
        engine::SceneObject& object = m_test->CreateObject("Label", nullptr, true);
        m_text = object.AddComponent<engine::Text>();
        TextLocalisationMono& label = *object.AddComponent<TextLocalisationMono>();
        label.m_key = in_key;
        label.m_font = in_font;
        return label;
    }
    void StartServices() {
        ASSERT_NE(GlobalDirector::GetInstance(), nullptr);
        m_test.Step();
        ASSERT_TRUE(GlobalDirector::IsGlobalDirectorReady());
    }
    // Belongs to the label made last.
    engine::Text* m_text = nullptr;
};

TEST_F(LabelTest, KeyFromTheSceneShowsOnceTheServicesExist) {
    // Its first question creates the global director, which is not ready within that call.
    TextLocalisationMono& label = MakeLabel("title_exit", "Bold");
    EXPECT_EQ(m_text->GetText(), "");
    // One frame for the label to ask and the director to be created, one for the label to find it
    // ready.
    m_test.Step(2);
    // The lower case key still finds TITLE_EXIT, because keys are upper-cased for the lookup.
    EXPECT_EQ(m_text->GetText(), "Leaving?");
    // The bold entry's font; the regular one is missing from this data tree and keeps the label's.
    ASSERT_NE(m_text->m_font, nullptr);
    EXPECT_EQ(m_text->m_font, GlobalDirector::Service<LocalisationService>()->GetLocalisedFont("Bold")->GetTMPFontAsset());
    const std::shared_ptr<engine::Font> bold = m_text->m_font;
    // A font that cannot be had returns false and leaves the current one in place.
    EXPECT_FALSE(label.SetFont("Regular"));
    EXPECT_EQ(m_text->m_font, bold);
    EXPECT_GT(label.GetTextAreaSize().x, 0.0f);
    // The extents are half of the size, measured from the centre.
    EXPECT_EQ(label.GetTextExtentSize(), label.GetTextAreaSize() * 0.5f);
    EXPECT_NE(label.GetUIRect(), nullptr);
}

TEST_F(LabelTest, ParametersFormatTheTextAndStayForLaterFrames) {
    TextLocalisationMono& label = MakeLabel("");
    // Asked before the services exist: kept and shown once they do.
    EXPECT_FALSE(label.SetText("LABEL_CURRENCY", std::vector<std::string>{"12"}));
    StartServices();
    m_test.Step();
    EXPECT_EQ(m_text->GetText(), "12 coins");
    // Keeps the key set before and replaces just its parameters.
    EXPECT_TRUE(label.SetParams(std::vector<std::string>{"30"}));
    EXPECT_EQ(m_text->GetText(), "30 coins");
    // More placeholders than parameters: the extra one stays as written.
    EXPECT_TRUE(label.SetText("TEXT_PAIR", std::vector<std::string>{"Ana"}));
    EXPECT_EQ(m_text->GetText(), "Ana and {1}");
    // An unknown key counts as applied: the result is true, and the placeholder text is shown.
    EXPECT_TRUE(label.SetText("NOT_A_KEY"));
    EXPECT_EQ(m_text->GetText(), "MISSING_TEXT");
    // A new generation applies the text (and its parameters) again.
    label.SetText("LABEL_CURRENCY", std::vector<std::string>{"7"});
    // Changes the text behind the label's back, so that the next check can tell whether the label
    // wrote it again.
    m_text->SetText("scribbled");
    // Marks every label at once; the text changes when the label next runs, hence the step.
    TextLocalisationMono::MarkAllDirty();
    m_test.Step();
    EXPECT_EQ(m_text->GetText(), "7 coins");
}

TEST_F(LabelTest, NoFontSetKeepsTheLabelsFont) {
    // Valid JSON but no object. It replaces the constructor's file and has to be written before
    // the services read it.
    m_test.WriteData("Fonts/FontSet.json", "[]");
    TextLocalisationMono& label = MakeLabel("TITLE_EXIT", "Bold");
    StartServices();
    m_test.Step(2);
    // The missing font does not hold the text back.
    EXPECT_EQ(m_text->GetText(), "Leaving?");
    EXPECT_EQ(m_text->m_font, nullptr);
    EXPECT_FALSE(label.SetFont("Bold"));
}

class UISpriteSetterTest : public DataTest {
protected:
    UISpriteSetterTest() { WriteAtlas("Icons", {"star", "heart"}); }
    UISpriteSetter& Make(const char* in_atlas, const char* in_key, bool in_allowEmpty = false, bool in_global = false) {
        engine::SceneObject& object = m_test->CreateObject("Picture", nullptr, true);
        // The object gets both an image and a renderer, so a test can see which of them the setter
        // uses.
        m_image = object.AddComponent<engine::Image>();
        m_renderer = object.AddComponent<engine::SpriteRenderer>();
        // The fields are the template's: set before the component is created.
        auto setter = std::make_unique<UISpriteSetter>();
        setter->m_atlas = in_atlas;
        setter->m_key = in_key;
        setter->m_allowEmptySettings = in_allowEmpty;
        setter->m_makeAtlasGlobal = in_global;
        // The unique_ptr has been moved from, so the setter is reached through the pointer that
        // AddComponent returns.
        return *static_cast<UISpriteSetter*>(object.AddComponent(std::move(setter)));
    }
    // A null sprite gives an empty name, so a missing sprite fails the comparison instead of
    // crashing the test.
    static std::string NameOf(const std::shared_ptr<engine::Sprite>& in_sprite) { return in_sprite != nullptr ? in_sprite->m_name : ""; }
    engine::Image* m_image = nullptr;
    engine::SpriteRenderer* m_renderer = nullptr;
};

TEST_F(UISpriteSetterTest, TheImageWinsOverTheRenderer) {
    // The director has to be ready before the setter is made, as the setter looks for its sprite
    // while it is being created.
    ASSERT_NE(GlobalDirector::GetInstance(), nullptr);
    m_test.Step();
    UISpriteSetter& setter = Make("Icons", "heart");
    EXPECT_EQ(NameOf(m_image->GetSprite()), "heart");  // refreshed at creation
    EXPECT_EQ(m_renderer->GetSprite(), nullptr);
    // Hiding goes to the component that shows the sprite, so the renderer stays enabled.
    setter.ShowSprite(false);
    EXPECT_FALSE(m_image->IsEnabled());
    EXPECT_TRUE(m_renderer->IsEnabled());
}

TEST_F(UISpriteSetterTest, EmptySettingsWaitForAKey) {
    ASSERT_NE(GlobalDirector::GetInstance(), nullptr);
    m_test.Step();
    UISpriteSetter& setter = Make("", "", true);
    m_test.Step(2);
    EXPECT_EQ(m_image->GetSprite(), nullptr);
    setter.m_atlas = "Icons";
    // Takes just the key; the atlas comes from the field set above.
    setter.SetSprite("star");
    EXPECT_EQ(NameOf(m_image->GetSprite()), "star");
    EXPECT_EQ(m_log.Count(engine::LogLevel::WARNING), 2) << m_log.GetText();  // only the two empty slots
}

TEST_F(UISpriteSetterTest, GlobalAtlasOutlivesItsScene) {
    ASSERT_NE(GlobalDirector::GetInstance(), nullptr);
    m_test.Step();
    // The last argument makes the atlas global, which keeps it through the unload of the active
    // scene's atlases below.
    Make("Icons", "star", false, true);
    const std::shared_ptr<engine::Sprite> shown = m_image->GetSprite();
    TaggedResourceLoadService* service = GlobalDirector::Service<TaggedResourceLoadService>();
    service->UnloadSceneAtlasResources(m_test->GetActiveSceneName());
    Make("Icons", "star");
    // Compares pointers, not names: the same sprite object shows that the atlas was kept and not
    // loaded a second time.
    EXPECT_EQ(m_image->GetSprite(), shown);
    // The two sprites are the star and the heart written by the constructor.
    EXPECT_EQ(service->LoadUIAtlas("Icons", "Another")->GetSpriteList().size(), 2u);
}

} // namespace
} // namespace game::testing
