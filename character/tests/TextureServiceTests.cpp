/*
 * Exercises the service that caches textures by name, from creation through upload to saving and
 * reading back in a later run. A texture lives as long as at least one owner label refers to it,
 * and asking again for a cached name returns the existing texture whatever size or scale is
 * passed. Rig atlas text is turned into such cached pages with named regions, either blank or
 * filled from images, and a page saved earlier takes precedence over both. Stepping the world
 * uploads pending changes.
 */
#include "character/tests/TextureFixtures.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using Access = CustomisableTexture::AccessType;

// m_service is initialised from m_world, so m_world has to be declared first. The reference
// belongs to the run it was taken in; a test that restarts the world must ask m_world.Service()
// again.
class TextureServiceTests : public ::testing::Test {
protected:
    testing::TextureServiceWorld m_world;
    CustomisableTextureService& m_service = m_world.Service();
};

TEST_F(TextureServiceTests, OwnerLabelsKeepATextureAliveUntilTheLastLetsGo) {
    CustomisableTexture* first = m_service.CreateOrLoadCustomisableTexture("A0", "Shared", 4, 4, Colour32{1, 2, 3, 4});
    CustomisableTexture* second = m_service.CreateOrLoadCustomisableTexture("B0", "Shared", 16, 16, std::nullopt);
    // The request for 16 x 16 is answered with the cached 4 x 4 texture, so a caller can't rely on
    // getting the size it asked for.
    EXPECT_EQ(first, second);  // the second owner gets the first owner's texture and size
    EXPECT_EQ(second->w(), 4);
    EXPECT_EQ(m_service.GetOwners("Shared")->size(), 2u);
    EXPECT_FALSE(m_service.AddTextureReference(first, "A0"));  // already there

    EXPECT_TRUE(m_service.RemoveTextureReference(first, "A0"));
    ASSERT_EQ(m_service.TryGetTexture("Shared"), first);
    // A0 has already let go, so the call answers false and must not count against B0, whose label
    // still holds the texture.
    EXPECT_FALSE(m_service.RemoveTextureReference(first, "A0"));  // twice: nothing new destroyed
    EXPECT_EQ(m_service.TryGetTexture("Shared"), first);
    EXPECT_TRUE(m_service.RemoveTextureReference(first, "B0"));
    EXPECT_EQ(m_service.TryGetTexture("Shared"), nullptr);
    EXPECT_FALSE(m_service.AddTextureReference(first, "C0"));  // not cached any more
}

TEST_F(TextureServiceTests, RemovingAllOfAnOwnerVisitsEveryEntry) {
    m_service.CreateOrLoadCustomisableTexture("Keeper", "One", 2, 2, std::nullopt);
    m_service.CreateOrLoadCustomisableTexture("Keeper", "Two", 2, 2, std::nullopt);
    m_service.CreateOrLoadCustomisableTexture("Other", "Two", 2, 2, std::nullopt);
    // Taken as a baseline so that the test doesn't depend on what else the service may hold.
    const int before = m_service.GetTextureCount();
    EXPECT_EQ(m_service.RemoveAllTextureReferencesForOwner("Nobody"), before);
    // The result counts the entries visited, not those removed: Keeper's removal destroys only
    // One, yet the answer is the full count from before. This also shows that destroying an entry
    // during the walk doesn't make it skip the next. Two survives through Other.
    EXPECT_EQ(m_service.RemoveAllTextureReferencesForOwner("Keeper"), before);
    EXPECT_EQ(m_service.TryGetTexture("One"), nullptr);
    EXPECT_NE(m_service.TryGetTexture("Two"), nullptr);
}

TEST_F(TextureServiceTests, OwnerLabelsCountPerClass) {
    // The label is the given prefix followed directly by a number, and each prefix has its own
    // counter. The counters are static and outlive a test, so the prefixes here must not be used
    // by anything else in the same process.
    const std::string a = CustomisableTextureService::NextOwnerLabel("LabelTestA_");
    const std::string b = CustomisableTextureService::NextOwnerLabel("LabelTestA_");
    const std::string c = CustomisableTextureService::NextOwnerLabel("LabelTestB");
    EXPECT_EQ(a, "LabelTestA_0");
    EXPECT_EQ(b, "LabelTestA_1");
    EXPECT_EQ(c, "LabelTestB0");
}

TEST_F(TextureServiceTests, ModifiedTexturesUploadOnceAtTheEndOfTheFrame) {
    CustomisableTexture* painted = m_service.CreateOrLoadCustomisableTexture("P", "Painted", 8, 8, Colour32{0, 0, 0, 0});
    CustomisableTexture* untouched = m_service.CreateOrLoadCustomisableTexture("P", "Untouched", 8, 8, Colour32{0, 0, 0, 0});
    m_world.World().Step();  // the initial fills go out
    EXPECT_FALSE(painted->IsModified());
    // A baseline taken after the initial fill went out, so any later upload of this texture would
    // raise the count.
    const int64_t untouchedRows = untouched->texture()->GetUploadedRowCount();

    TextureRegion* region = painted->CreateRegion(0, 0, 8, 8, "all", false);
    const TextureRegion::Brush brush = TextureRegion::GenerateRoundBrush(3, 3, 1.0f, 1.5f, 1.0f, 1.0f, false);
    for (int stroke = 0; stroke < 3; ++stroke) {
        // The rectangle moves one column per stroke and overlaps the one before. Pushing at the
        // end of each stroke is what lets the next pull see the earlier paint, so the strokes add
        // up.
        region->PrepareWorkRegion(stroke, 0, 3, 3, false);
        region->ColorBrush(Colour(1.0f), brush, 0, 0);
        region->PushWorkArray(false);
    }
    EXPECT_TRUE(painted->IsModified());
    // The rows sent to the GPU are counted by the render tests; here the flags tell.
    m_world.World().Step();
    EXPECT_FALSE(painted->IsModified());
    // False means that nothing was pending: painting one texture must not mark another.
    EXPECT_FALSE(untouched->ApplyModifications());
    EXPECT_EQ(untouched->texture()->GetUploadedRowCount(), untouchedRows);
}

// ---- Rig atlas ----------------------------------------------------------------------------------

constexpr const char* k_atlas =
    "page.png\n"
    "size: 8, 8\n"
    "format: RGBA8888\n"
    "filter: Linear, Linear\n"
    "repeat: none\n"
    "body\n"
    "  rotate: false\n"
    "  xy: 0, 0\n"
    "  size: 4, 2\n"
    "  split: 1, 1, 1, 1\n"
    "  pad: 0, 0, 0, 0\n"
    "  orig: 4, 2\n"
    "  offset: 0, 0\n"
    "  index: -1\n"
    "arm\n"
    "  rotate: true\n"
    "  xy: 4, 2\n"
    "  size: 3, 2\n"
    "  orig: 3, 2\n"
    "  offset: 0, 0\n"
    "  index: -1\n"
    "\n"
    "other.png\n"
    "format: RGBA8888\n"
    "filter: Nearest, Nearest\n"
    "repeat: none\n"
    "hand\n"
    "  rotate: false\n"
    "  xy: 1, 1\n"
    "  size: 2, 2\n"
    "  orig: 2, 2\n"
    "  offset: 0, 0\n"
    "  index: -1\n";

TEST_F(TextureServiceTests, ReadsAtlasPagesAndRegions) {
    m_world.World().WriteData("Rig/body_atlas.txt", k_atlas);
    // Applied to region names only; page names are built from the prefix and the file name without
    // its extension, as in Char_page.
    const auto namer = [](const std::string& in_name) { return "rig/" + in_name; };
    // The path is given without .txt. With loading off, page sizes come from the size line alone,
    // here 8 * 0.5 = 4.
    const std::vector<CustomisableTexture*> pages = m_service.CreateOrLoadRigAtlasBasedCustomisableTextures(
        "Set0", "Rig/body_atlas", false, 0.5f, "Char_", std::string("saved"), Access::READ_WRITE, namer);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0]->GetName(), "Char_page");
    EXPECT_EQ(pages[0]->w(), 4);  // the size line, scaled
    EXPECT_EQ(pages[0]->GetPersistencePath(), "saved/page.png");
    EXPECT_EQ(pages[1]->GetPixelWidth(), 1);  // no size line: a 0 x 0 page (the engine keeps 1 x 1)
    EXPECT_EQ(pages[0]->GetRegionNames(), (std::vector<std::string>{"rig/body", "rig/arm"}));
    const TextureRegion* arm = pages[0]->GetRegion("rig/arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_TRUE(arm->rotated);
    EXPECT_FALSE(arm->rig);
    // The arm's xy 4, 2 and size 3, 2 are halved and cut to whole numbers: 3 * 0.5 = 1.5 becomes
    // 1. Width and height are those of the unturned image even though the region is rotated.
    EXPECT_EQ(glm::ivec4(arm->x, arm->y, arm->w, arm->h), glm::ivec4(2, 1, 1, 1));

    // A second owner with the same prefix gets the cached pages and no second set of regions.
    const std::vector<CustomisableTexture*> again = m_service.CreateOrLoadRigAtlasBasedCustomisableTextures(
        "Set1", "Rig/body_atlas", false, 1.0f, "Char_", std::nullopt, Access::READ_WRITE);
    // The other scale and the lack of a namer have no effect on cached pages: they keep their size
    // and region names, and only the owner label is added.
    EXPECT_EQ(again, pages);
    EXPECT_EQ(pages[0]->GetRegionNames().size(), 2u);
    EXPECT_EQ(m_service.GetOwners("Char_page")->size(), 2u);
}

TEST_F(TextureServiceTests, LoadsAtlasPagesFromTheirImages) {
    m_world.World().WriteData("Rig/hand_atlas.txt",
                              "hand.png\nformat: RGBA8888\nfilter: Linear, Linear\nrepeat: none\n"
                              "nail\n  rotate: false\n  xy: 0, 0\n  size: 2, 2\n  orig: 2, 2\n  offset: 0, 0\n  index: -1\n");
    m_world.World().WriteData("Rig/hand.png", testing::EncodePattern(4, 4));
    const std::vector<CustomisableTexture*> pages = m_service.CreateOrLoadRigAtlasBasedCustomisableTextures(
        "Hand0", "Rig/hand_atlas", true, 0.5f, "", std::nullopt, Access::READ_WRITE);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0]->GetInstantiation(), CustomisableTexture::InstantiationType::SOURCE);
    // The atlas has no size line, so the 4 x 4 image found beside it supplies the size, and 4 *
    // 0.5 = 2. The region is scaled along with it, from 2 to 1, and so still covers the same part
    // of the image.
    EXPECT_EQ(pages[0]->w(), 2);  // resampled by the scale
    EXPECT_EQ(pages[0]->GetRegion("nail")->w, 1);
}

// A page painted at one scale, saved and read on a later run at the same or another scale keeps
// its paint: the lower-left quadrant painted red comes back red, the rest as it was.
TEST_F(TextureServiceTests, ScaledPagesSavedAndReadBackKeepTheirPaint) {
    struct Case { const char* m_name; bool m_loadTexture; float m_savedScale, m_readScale; };
    const Case k_cases[] = {
        {"loaded page, same scale", true, 0.5f, 0.5f},
        {"loaded page, scale changed", true, 0.5f, 1.0f},
        {"blank page, same scale", false, 0.5f, 0.5f},
        {"blank page, scale changed", false, 0.5f, 1.0f},
    };
    const Colour32 k_paint{200, 10, 20, 255};
    for (const Case& c : k_cases) {
        m_world.World().WriteData("Rig/page_atlas.txt", "page.png\nsize: 8, 8\nformat: RGBA8888\nfilter: Linear, Linear\n"
                                                        "repeat: none\n");
        m_world.World().WriteData("Rig/page.png", testing::EncodePattern(8, 8));
        // The index of the case gives each one its own folder, pages0 to pages3, so that a page
        // saved by one case isn't read by the next.
        const std::string folder = std::string("pages") + std::to_string(&c - k_cases);
        // Fetches the service on every call because the world is restarted between the calls.
        auto readPage = [&](float in_scale) {
            const std::vector<CustomisableTexture*> pages = m_world.Service().CreateOrLoadRigAtlasBasedCustomisableTextures(
                "Set0", "Rig/page_atlas", c.m_loadTexture, in_scale, "", folder, Access::READ_WRITE);
            return pages.size() == 1 ? pages[0] : nullptr;
        };
        CustomisableTexture* painted = readPage(c.m_savedScale);
        ASSERT_NE(painted, nullptr) << c.m_name;
        // At scale 0.5 the page is 4 x 4, so half is 2 and the painted quadrant is 2 x 2 pixels.
        const int half = painted->w() / 2;
        painted->WriteBlock32(0, 0, half, half, std::vector<Colour32>(static_cast<std::size_t>(half) * half, k_paint));
        ASSERT_TRUE(painted->SavePersistentTexture()) << c.m_name;
        // Copies of the pixels and the size are taken now because painted belongs to this run and
        // can't be read after the restart.
        const std::vector<Colour32> before = painted->GetPixels32();
        const int savedSize = painted->w();

        m_world.Restart();
        engine::ScopedLogCapture log;
        CustomisableTexture* page = readPage(c.m_readScale);
        ASSERT_NE(page, nullptr) << c.m_name;
        // The saved page must win over both the source image and a blank page.
        EXPECT_EQ(page->GetInstantiation(), CustomisableTexture::InstantiationType::PERSISTENCE) << c.m_name;
        const int size = static_cast<int>(8 * c.m_readScale);
        // The size follows the scale of the reading run, not that of the file: a 4 x 4 page read
        // at scale 1 becomes 8 x 8.
        ASSERT_EQ(glm::ivec2(page->GetPixelWidth(), page->GetPixelHeight()), glm::ivec2(size, size)) << c.m_name;
        const std::vector<Colour32> after = page->GetPixels32();
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const Colour32 pixel = after[static_cast<std::size_t>(y) * size + x];
                // The paint must match exactly up to the quadrant's border. In the 8 x 8 case a
                // resize that blended neighbours would already fail at column 3, next to unpainted
                // pixels.
                if (x < size / 2 && y < size / 2) {
                    EXPECT_EQ(pixel, k_paint) << c.m_name << " at " << x << ", " << y;
                } else if (size == savedSize) {
                    // Outside the paint, pixels can be compared one to one only if the size didn't
                    // change; after a resize just the painted quadrant is checked.
                    EXPECT_EQ(pixel, before[static_cast<std::size_t>(y) * size + x]) << c.m_name << " at " << x << ", " << y;
                }
            }
        }
        // The saved file was accepted as it stood and not set aside under a .bad name, even when
        // its size didn't fit the new scale.
        EXPECT_FALSE(RuntimeFileUtils::DoesFileExist(folder + "/page.png.bad", RuntimeFileUtils::Location::PERSISTENT)) << c.m_name;
        // The next case asks for the same page name, and without a new run it would get this
        // case's cached page instead of building its own.
        m_world.Restart();
    }
}

TEST_F(TextureServiceTests, MalformedAtlasesAnswerEmptyAndKeepNothing) {
    // m_name doubles as the name prefix, so each case looks for leftovers under a page name of its
    // own.
    struct Case { const char* m_name; const char* m_text; const char* m_log; };
    const Case k_cases[] = {
        {"no colon", "page.png\nsize: 8, 8\nformat RGBA8888\n", "invalid line 'format RGBA8888'"},
        {"bad rotate", "page.png\nformat: x\nfilter: x\nrepeat: x\nr\n  rotate: maybe\n  xy: 0, 0\n  size: 1, 1\n"
                       "  orig: 1, 1\n  offset: 0, 0\n  index: -1\n", "rotate must be true or false"},
        {"bad number", "page.png\nformat: x\nfilter: x\nrepeat: x\nr\n  rotate: false\n  xy: 0, zero\n  size: 1, 1\n"
                       "  orig: 1, 1\n  offset: 0, 0\n  index: -1\n", "not a whole number"},
        {"cut short", "page.png\nformat: x\nfilter: x\nrepeat: x\nr\n  rotate: false\n", "the text ends"},
    };
    for (const Case& c : k_cases) {
        m_world.World().WriteData("Rig/bad.txt", c.m_text);
        // A fresh capture for each case, so that a message from an earlier one can't satisfy the
        // check.
        engine::ScopedLogCapture log;
        EXPECT_TRUE(m_service.CreateOrLoadRigAtlasBasedCustomisableTextures("Bad0", "Rig/bad", false, 1.0f, c.m_name,
                                                                            std::nullopt, Access::READ_WRITE).empty())
            << c.m_name;
        EXPECT_TRUE(log.Contains(c.m_log, engine::LogLevel::ERROR)) << c.m_name << "\n" << log.GetText();
        // In the last three cases the page header is complete and the error comes only in a
        // region. The page must still be absent afterwards, so a failed read leaves no half-built
        // texture in the cache.
        EXPECT_EQ(m_service.TryGetTexture(std::string(c.m_name) + "page"), nullptr) << c.m_name;
    }
    engine::ScopedLogCapture log;
    // An absent file gives the same empty answer as a malformed one; only the logged message tells
    // them apart.
    EXPECT_TRUE(m_service.CreateOrLoadRigAtlasBasedCustomisableTextures("Bad0", "Rig/missing", false, 1.0f, "", std::nullopt,
                                                                        Access::READ_WRITE).empty());
    EXPECT_TRUE(log.Contains("is missing", engine::LogLevel::ERROR));
}

} // namespace
} // namespace game
