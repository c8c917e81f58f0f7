// Variant lookup of packaged texts and atlases, and the per-scene atlas cache.

#include "DataFixture.h"

#include "engine/render/Sprite.h"
#include "framework/data/LocalisedTextResource.h"
#include "framework/data/ResourceLevelSettings.h"
#include "framework/data/TaggedResourceLoadService.h"
#include "framework/data/UIAtlasResource.h"

namespace game::testing {
namespace {

// Reaches the load service through the global director and writes its packages with the data
// fixture's helpers, so each test decides which file names exist before it asks for a resource.
class TaggedResourceTest : public DataTest {
protected:
    // Looked up on every call, not kept in the fixture.
    TaggedResourceLoadService& Service() {
        TaggedResourceLoadService* service = GlobalDirector::Service<TaggedResourceLoadService>();
        EXPECT_NE(service, nullptr);
        return *service;
    }
    // A missing atlas reads as an empty list, so a failed load shows up as a mismatch of names
    // instead of a null dereference.
    static std::vector<std::string> Names(const std::shared_ptr<UIAtlasResource>& in_atlas) {
        return in_atlas != nullptr ? in_atlas->GetSpriteList() : std::vector<std::string>{};
    }
};

TEST_F(TaggedResourceTest, FirstExistingVariantWinsAndEnglishIsTheLastResort) {
    // The version numbers mark the files: whichever number comes back tells which variant was
    // picked.
    m_test.WriteData("Text/Sample.English.json", R"({"Version":1,"Text":{"A":"english"}})");
    m_test.WriteData("Text/Sample.Med.json", R"({"Version":2,"Text":{"A":"medium"}})");
    m_test.WriteData("Text/Other.English.json", R"({"Version":3,"Text":{"A":"english"}})");
    TaggedResourceLoadService& service = Service();
    // The expected names depend on both language and level tag, so the language is set before the
    // first load and the tag is asserted rather than assumed.
    ResourceLevelSettings::GetInstance().SetLanguage("French");
    ASSERT_EQ(ResourceLevelSettings::GetInstance().ResourceTag(), "Med");
    // .French.Med, .Med.French, .French, .Med: the level variant comes before the English one.
    EXPECT_EQ(service.LoadLocalisedText("Text/Sample")->m_version, 2);
    // Only the English fallback name exists.
    EXPECT_EQ(service.LoadLocalisedText("Text/Other")->m_version, 3);
    // With no variant at all, not even an English one, the result is null.
    EXPECT_EQ(service.LoadLocalisedText("Text/None"), nullptr);
    // Cached under the requested path until cleared.
    EXPECT_EQ(service.LoadLocalisedText("Text/Sample"), service.LoadLocalisedText("Text/Sample"));
    // .French ranks above .Med, yet the cached answer stays at version 2 until the cache is
    // cleared; then the lookup runs again and finds version 4.
    m_test.WriteData("Text/Sample.French.json", R"({"Version":4,"Text":{}})");
    EXPECT_EQ(service.LoadLocalisedText("Text/Sample")->m_version, 2);
    service.ClearLocalisedTextCache();
    EXPECT_EQ(service.LoadLocalisedText("Text/Sample")->m_version, 4);
}

TEST_F(TaggedResourceTest, AtlasesAndSplitAtlases) {
    WriteAtlas("Icons", {"star", "heart"});
    // No atlas is written for these two names, only numbered images. Parts runs 0, 1, 2 without a
    // break; Gap lacks number 1.
    for (const char* part : {"Parts.0", "Parts.1", "Parts.2"}) WriteImage(std::string("UIAtlas/") + part + ".png");
    for (const char* part : {"Gap.0", "Gap.2"}) WriteImage(std::string("UIAtlas/") + part + ".png");
    TaggedResourceLoadService& service = Service();

    const std::shared_ptr<UIAtlasResource> icons = service.LoadUIAtlas("Icons", "Salon");
    EXPECT_EQ(Names(icons), (std::vector<std::string>{"star", "heart"}));
    EXPECT_EQ(icons->GetSprite("heart")->m_name, "heart");
    // An unknown key gives the first sprite of the list, not null, so callers cannot use the
    // result to test whether a key exists.
    EXPECT_EQ(icons->GetSprite("missing")->m_name, "star");
    EXPECT_EQ(Names(service.LoadUIAtlas("Parts", "Salon")), (std::vector<std::string>{"Parts.0", "Parts.1", "Parts.2"}));
    // Counting ends at the first number that is absent: Gap.0 is taken, Gap.1 is not there, and
    // Gap.2 is never reached.
    EXPECT_EQ(Names(service.LoadUIAtlas("Gap", "Salon")), (std::vector<std::string>{"Gap.0"}));
    EXPECT_EQ(service.LoadUIAtlas("Nothing", "Salon"), nullptr);
    // A miss is remembered for the scene: an atlas that appears later is found only after the scene.
    WriteAtlas("Nothing", {"late"});
    EXPECT_EQ(service.LoadUIAtlas("Nothing", "Salon"), nullptr);
    // Forgets the remembered miss together with the scene's atlases, which is why the next request
    // finds the file.
    service.UnloadSceneAtlasResources("Salon");
    EXPECT_EQ(Names(service.LoadUIAtlas("Nothing", "Salon")), (std::vector<std::string>{"late"}));
    // Unloading the scene lets its atlases go.
    EXPECT_TRUE(icons->GetSpriteList().empty());
}

TEST_F(TaggedResourceTest, GlobalAtlasSurvivesTheSceneAndIsShared) {
    WriteAtlas("Icons", {"star"});
    TaggedResourceLoadService& service = Service();
    // Held across the unloads below, so that both the identity of the atlas and its contents can
    // be checked afterwards.
    const std::shared_ptr<UIAtlasResource> salon = service.LoadUIAtlas("Icons", "Salon");
    // Another scene reuses the atlas where it is.
    EXPECT_EQ(service.LoadUIAtlas("Icons", "Makeup"), salon);
    // Must come before the unload: an atlas still belonging to the scene would have its sprite
    // list emptied.
    service.MoveUIAtlasToGlobal("Icons");
    service.UnloadSceneAtlasResources("Salon");
    EXPECT_EQ(Names(salon), (std::vector<std::string>{"star"}));
    EXPECT_EQ(service.LoadUIAtlas("Icons", "Nails"), salon);
    // Unloading by the name "Global" does not drop the atlas either: the same object is handed out
    // again.
    service.UnloadSceneAtlasResources("Global");
    EXPECT_EQ(service.LoadUIAtlas("Icons", "Nails"), salon);
}

TEST_F(TaggedResourceTest, UnmanagedResourcesFollowTheVariants) {
    m_test.WriteData("Text/Credits.Med.txt", "medium credits");
    m_test.WriteData("Text/Credits.txt", "credits");
    // Path and extension are passed apart because the variant tag goes between them: Text/Credits,
    // .Med, .txt. Both files exist, and the tagged one wins over the plain one.
    const std::shared_ptr<engine::TextAsset> credits = Service().LoadUnmanagedResource<engine::TextAsset>("Text/Credits", ".txt");
    ASSERT_NE(credits, nullptr);
    EXPECT_EQ(credits->m_text, "medium credits");
    EXPECT_EQ(Service().LoadUnmanagedResource<engine::TextAsset>("Text/Nothing", ".txt"), nullptr);
}

} // namespace
} // namespace game::testing
