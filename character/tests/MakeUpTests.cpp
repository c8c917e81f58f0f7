/*
 * Checks how a face's make-up is laid out, filled, saved and restored. The packer is tested as a
 * plain function; most other tests build a CharacterTextureSet on the face rig and a
 * CharacterMakeUp over it, which adds a working and a persistent texture of its own.
 * ApplyLoadedTexture fills the display and staging regions, from the saved image if there is one
 * and otherwise from pattern files and the atlas, and SaveTexture writes the persistent texture
 * out. The set has to outlive the make-up built on it.
 */
#include "character/makeup/CharacterMakeUp.h"
#include "character/model/ItemLookups.h"
#include "character/makeup/MakeUpRegionLayout.h"
#include "character/tests/FaceRigFixture.h"

#include "engine/core/Log.h"
#include "engine/render/Png.h"
#include "framework/data/RuntimeFileUtils.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

using Regions = CharacterMakeUp::Regions;

// Lips and brows take two working places each; a region that would pass the bottom edge starts
// a column one widest region to the right; the staging column is packed on its own.
TEST(MakeUpRegionLayoutTests, RegionsGoDownColumnsOfTheWidestRegion) {
    // The flag says whether a region takes two working places. The widest is 120, so the second
    // column starts at x 120. At 512 the first region fills y 0 to 400; the second needs 300 more,
    // which would end at 700, so it moves over. At 1024 it fits below, at 400 and 550. The empty
    // region keeps its entry but takes no room.
    const MakeUpRegionSize k_regions[] = {{{100, 200}, true}, {{80, 150}, true}, {{0, 0}, false}, {{120, 100}, false}};
    struct Case { int m_size; std::vector<MakeUpRegionPlaces> m_places; };
    const Case k_cases[] = {
        {512,
         {{{0, 0, 100, 200}, glm::ivec4{0, 200, 100, 200}, {0, 0, 100, 200}},
          {{120, 0, 80, 150}, glm::ivec4{120, 150, 80, 150}, {0, 200, 80, 150}},
          {{120, 300, 0, 0}, std::nullopt, {0, 350, 0, 0}},
          {{120, 300, 120, 100}, std::nullopt, {0, 350, 120, 100}}}},
        {1024,
         {{{0, 0, 100, 200}, glm::ivec4{0, 200, 100, 200}, {0, 0, 100, 200}},
          {{0, 400, 80, 150}, glm::ivec4{0, 550, 80, 150}, {0, 200, 80, 150}},
          {{0, 700, 0, 0}, std::nullopt, {0, 350, 0, 0}},
          {{0, 700, 120, 100}, std::nullopt, {0, 350, 120, 100}}}},
    };
    for (const Case& c : k_cases) {
        const std::vector<MakeUpRegionPlaces> places = PackMakeUpRegions(k_regions, c.m_size);
        ASSERT_EQ(places.size(), c.m_places.size());
        for (std::size_t i = 0; i < places.size(); ++i) {
            EXPECT_EQ(places[i].m_read1, c.m_places[i].m_read1) << c.m_size << " region " << i;
            EXPECT_EQ(places[i].m_read2, c.m_places[i].m_read2) << c.m_size << " region " << i;
            EXPECT_EQ(places[i].m_staging, c.m_places[i].m_staging) << c.m_size << " region " << i;
        }
    }
}

class MakeUpTest : public FaceRigTest {
protected:
    MakeUpTest() {
        // Lip and brow patterns: the left half red 0 and opaque, the right half red 1 and half transparent.
        std::vector<Colour32> pattern;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 8; ++x) pattern.push_back(x < 4 ? Colour32{0, 0, 0, 255} : Colour32{255, 0, 0, 128});
        }
        // The encoder takes raw bytes, four to a pixel: 32 pixels make 128 bytes.
        const auto* bytes = reinterpret_cast<const uint8_t*>(pattern.data());
        const std::vector<uint8_t> png = engine::EncodePng(8, 4, 4, std::span(bytes, pattern.size() * 4));
        for (Regions region : {Regions::LIP_TOP, Regions::LIP_BOTTOM, Regions::EYEBROW_LEFT, Regions::EYEBROW_RIGHT, Regions::EYELID_LEFT,
                               Regions::EYELID_RIGHT}) {
            m_world.World().WriteData(CharacterMakeUp::GetPatternPath(region, "morvella"), std::string(png.begin(), png.end()));
        }
    }
    // The pattern's red picks the gradient colour, 0 the first and 255 the last, and its alpha is
    // kept. In these values red grows by 10 a colour and green by 10 an image row, so colour 2 in
    // row 15 is (20, 150).
    static constexpr Colour32 k_lipLeft{0, 150, 0, 255};     // lip gradient colour 0 (image row 15)
    static constexpr Colour32 k_lipRight{20, 150, 0, 128};   // colour 2, the pattern's alpha
    static constexpr Colour32 k_browLeft{0, 140, 0, 255};    // brow gradient (image row 14)
};

TEST_F(MakeUpTest, TexturesAreHalfSizeAtMediumAndFullAtHigh) {
    struct Case { int m_level; int m_size; };
    for (const Case c : {Case{0, 512}, Case{1, 1024}}) {
        engine::SkeletonAnimation& anim = Avatar();
        CharacterTextureSet set("morvella", anim, c.m_level, false);
        CharacterMakeUp makeUp(*Record("CUSTOMER"), set);
        ASSERT_NE(makeUp.GetWorkingTexture(), nullptr);
        EXPECT_EQ(makeUp.GetWorkingTexture()->w(), c.m_size);
        EXPECT_EQ(makeUp.GetPersistentTexture()->h(), c.m_size);
        EXPECT_EQ(makeUp.GetPersistentTexture()->GetName(), "MakeUpPersistent_morvella.png");
        // Lips take two working places, the eyelids one.
        EXPECT_EQ(makeUp.GetReadRegion2(Regions::LIP_TOP)->y, 4);
        // Each region is 4 high. LIP_TOP's two working places, at y 0 and 4, push LIP_BOTTOM down
        // to 8; in the staging column, with one place each, it follows at 4.
        EXPECT_EQ(makeUp.GetReadRegion1(Regions::LIP_BOTTOM)->y, 8);
        EXPECT_EQ(makeUp.GetReadRegion2(Regions::EYELID_LEFT), nullptr);
        EXPECT_EQ(makeUp.GetSavingRegion(Regions::LIP_BOTTOM)->y, 4);
        EXPECT_EQ(makeUp.GetReadRegion1(Regions::LIP_TOP)->name, "r0Read1");
        EXPECT_EQ(makeUp.GetSavingRegion(Regions::COUNT), nullptr);
        // The set is unloaded by hand, while makeUp, declared after it, is destroyed first at the
        // end of the pass and frees its own textures.
        set.UnloadTextures();
    }
    // Each layer let its textures go when it went.
    EXPECT_EQ(m_world.Service().TryGetTexture("MakeUpWorking_morvella"), nullptr);
    EXPECT_EQ(m_world.Service().TryGetTexture("MakeUpPersistent_morvella.png"), nullptr);
}

// Without a saved image the lips, brows and lids come from the patterns in the default colours
// and the rest is copied from the atlas; the staging regions then save as her make-up PNG, and
// the next avatar repaints every display region from it without reading a pattern.
TEST_F(MakeUpTest, DefaultsAreFilledFromPatternsThenRestoredFromTheSavedImage) {
    std::shared_ptr<Character> record = Record("CUSTOMER");
    {
        // The inner scope destroys the first avatar's layers before the restart, so the second
        // half can get its pixels only through the saved file.
        CharacterTextureSet set("morvella", Avatar(), 1, false);
        set.OverwriteRegion(CharacterMakeUp::k_regionNames[6], Colour32{9, 8, 7, 255});  // the eyeshadow already shows
        CharacterMakeUp makeUp(*record, set);
        makeUp.ApplyLoadedTexture();
        // Column 0 lies in the pattern's left half, red 0, and gets gradient colour 0. Column 7
        // lies in the right half and gets colour 2 with alpha 128.
        EXPECT_EQ(PixelOf(*makeUp.GetDisplayRegion(Regions::LIP_TOP), 0, 0), k_lipLeft);
        EXPECT_EQ(PixelOf(*makeUp.GetDisplayRegion(Regions::LIP_TOP), 7, 3), k_lipRight);
        EXPECT_EQ(PixelOf(*makeUp.GetSavingRegion(Regions::LIP_BOTTOM), 7, 0), k_lipRight);
        EXPECT_EQ(PixelOf(*makeUp.GetDisplayRegion(Regions::EYEBROW_RIGHT), 1, 1), k_browLeft);
        EXPECT_EQ(PixelOf(*makeUp.GetSavingRegion(Regions::EYESHADOW_LEFT), 3, 2), (Colour32{9, 8, 7, 255}));
        EXPECT_EQ(PixelOf(*makeUp.GetReadRegion1(Regions::LIP_TOP), 7, 0), (Colour32{255, 0, 0, 128}));  // the pattern itself
        // A painter's stroke on the staging region is part of what is saved.
        TextureRegion* lash = makeUp.GetSavingRegion(Regions::EYELASH_LEFT);
        lash->PrepareDefaultWorkRegion();
        lash->Clear(engine::ToColor(Colour32{1, 2, 3, 255}));
        lash->PushWorkArray(true);
        ASSERT_TRUE(makeUp.SaveTexture());
        EXPECT_TRUE(RuntimeFileUtils::DoesFileExist("MakeUpPersistent_morvella.png", FileLocation::PERSISTENT));
        makeUp.UnloadTextures();
        set.UnloadTextures();
    }
    m_world.Restart();
    for (Regions region : {Regions::LIP_TOP, Regions::LIP_BOTTOM, Regions::EYEBROW_LEFT, Regions::EYEBROW_RIGHT}) {
        // Broken patterns act as a tripwire: the avatar built next would have to decode one to use
        // it, and the check at the end expects no log message about a pattern.
        m_world.World().WriteData(CharacterMakeUp::GetPatternPath(region, "morvella"), "not an image");
    }
    engine::ScopedLogCapture log;
    CharacterTextureSet set("morvella", Avatar(), 1, false);
    CharacterMakeUp makeUp(*record, set);
    makeUp.ApplyLoadedTexture();
    EXPECT_EQ(PixelOf(*makeUp.GetDisplayRegion(Regions::LIP_TOP), 7, 3), k_lipRight);
    EXPECT_EQ(PixelOf(*makeUp.GetDisplayRegion(Regions::EYESHADOW_LEFT), 0, 0), (Colour32{9, 8, 7, 255}));
    EXPECT_EQ(PixelOf(*makeUp.GetDisplayRegion(Regions::EYELASH_LEFT), 5, 1), (Colour32{1, 2, 3, 255}));
    EXPECT_FALSE(log.Contains("pattern")) << log.GetText();
}

// A read-only template has no make-up file: nothing is read or written under a shared name.
TEST_F(MakeUpTest, ATemplatesMakeUpIsNeverSaved) {
    // An empty name plus the extension gives ".png". A file is planted there, so reading it would
    // spoil the default lips and writing it would replace "stale".
    RuntimeFileUtils::SaveToFile(std::string("stale"), ".png", FileLocation::PERSISTENT);
    CharacterTextureSet set("morvella", Avatar(), 0, false);
    CharacterMakeUp makeUp(*Record("BRAND_DEFAULT"), set);
    makeUp.ApplyLoadedTexture();
    EXPECT_EQ(makeUp.GetPersistentTexture()->GetPersistencePath(), "");
    EXPECT_EQ(PixelOf(*makeUp.GetDisplayRegion(Regions::LIP_TOP), 0, 0), k_lipLeft);
    EXPECT_FALSE(makeUp.SaveTexture());
    EXPECT_EQ(RuntimeFileUtils::ReadFromFile(".png", FileLocation::PERSISTENT).value_or(""), "stale");
}

TEST_F(MakeUpTest, TextureSwapItemsPaintTheirSlotsOnce) {
    m_world.World().WriteData("Items/lens.bytes", EncodePattern(8, 4, 7));
    // Both items use the slot key "eyes" but paint different lashes from the same image. An id
    // outside the two gives an empty optional, which is how a missing item is reported.
    m_world.World()->GetContext().Get<MakeUpItemLookup>().m_findSwapItem = [](std::string_view in_id) {
        std::optional<std::vector<MakeUpSwapSlot>> slots;
        if (in_id == "lens") slots = std::vector<MakeUpSwapSlot>{{"eyes", "eyelash_left", "Items/lens"}};
        if (in_id == "lens2") slots = std::vector<MakeUpSwapSlot>{{"eyes", "eyelash_right", "Items/lens"}};
        return slots;
    };
    CharacterTextureSet set("morvella", Avatar(), 0, false);
    CharacterMakeUp makeUp(*Record("CUSTOMER"), set);
    engine::ScopedLogCapture log;
    const CharacterMakeUp::Data saved{{"lens", "missing"}};
    EXPECT_TRUE(makeUp.ApplyData(&saved));
    EXPECT_TRUE(log.Contains("no item 'missing'", engine::LogLevel::WARNING)) << log.GetText();
    // Region rows count from the opposite end to the image's: in a region 4 high, row 0 shows
    // image row 3.
    EXPECT_EQ(PixelOf(*set.FindRegion("eyelash_left"), 2, 0), PatternPixel(2, 3, 7));
    EXPECT_FALSE(makeUp.AddMakeUp("lens"));  // applied already
    EXPECT_EQ(makeUp.CreateData().MakeUp, std::vector<std::string>{"lens"});
    // The record is kept by slot key, not by the region painted, so lens2 replaces lens even
    // though it paints the other eye.
    EXPECT_TRUE(makeUp.AddMakeUp("lens2"));  // takes the slot key over
    EXPECT_EQ(makeUp.CreateData().MakeUp, std::vector<std::string>{"lens2"});
    // Null data counts as nothing to apply, and succeeds.
    EXPECT_TRUE(makeUp.ApplyData(nullptr));
}

TEST(MakeUpNameTests, NamesOfACharacterAndNoneForOthers) {
    EXPECT_EQ(CharacterMakeUp::GetLipGradientName(Characters::MORVELLA), "LipsMorvella");
    EXPECT_EQ(CharacterMakeUp::GetLidEraserGradientName(Characters::UMBRINE), "LidsUmbrineNatural");
    EXPECT_EQ(CharacterMakeUp::GetBrowGradientName(Characters::SYLPHINE), "BrowsSylphine");
    EXPECT_EQ(CharacterMakeUp::GetBaseEyelinerName(Characters::MORVELLA), "morvella_eyeliner_base");
    EXPECT_EQ(CharacterMakeUp::GetEyelashName(Characters::ZENOBE), "zenobe_lash");
    EXPECT_EQ(CharacterMakeUp::GetPatternPath(Regions::EYELID_RIGHT, "zenobe"), "CharacterTextures/makeup/eyelid/eyelid_zenobe_right.bytes");
    EXPECT_EQ(CharacterMakeUp::GetPatternPath(Regions::EYESHADOW_LEFT, "zenobe"), "");
    // NONE and COUNT are enum values that stand for no character, so they give empty names rather
    // than an index past the tables.
    for (Characters other : {Characters::NONE, Characters::COUNT}) {
        EXPECT_EQ(CharacterMakeUp::GetLipGradientName(other), "");
        EXPECT_EQ(CharacterMakeUp::GetEyelashName(other), "");
    }
}

} // namespace
} // namespace game::testing
