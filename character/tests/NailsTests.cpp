/*
 * Checks how nails are edited, composited into the hand's atlas page, copied and saved. ApplyData
 * takes a shape, a tip and attachments for each nail; SetActiveEditingRegion then loads the layers
 * of one nail, Paint and the SetEditing calls change them, and Composite merges them into that
 * nail's display region. A region must therefore be made active before its layers are asked for.
 * The fixture supplies a small item bank and images of a single colour, so that the expected
 * pixels can be worked out by hand.
 */
#include "character/model/Character.h"
#include "character/model/ItemLookups.h"
#include "character/nails/CharacterNails.h"
#include "character/tests/TextureFixtures.h"
#include "character/texture/CustomisableTexture.h"
#include "character/texture/HandTextureSet.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Png.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tests/SkeletonTestData.h"

#include <gtest/gtest.h>

#include <map>

namespace game::testing {
namespace {

using Regions = CharacterNails::Regions;

std::string EncodeSolid(int in_w, int in_h, Colour32 in_colour) {
    const std::vector<Colour32> pixels(static_cast<std::size_t>(in_w) * in_h, in_colour);
    const auto* bytes = reinterpret_cast<const uint8_t*>(pixels.data());
    const std::vector<uint8_t> png = engine::EncodePng(in_w, in_h, 4, std::span(bytes, pixels.size() * 4));
    return std::string(png.begin(), png.end());
}

// The shape's shading 128/255 is a hair above neutral: channels may move by one.
::testing::AssertionResult Near(Colour32 in_actual, Colour32 in_expected) {
    // A difference of 2 still passes: 198 matches 200, and 197 does not.
    const auto close = [](uint8_t in_a, uint8_t in_b) { return std::abs(int(in_a) - int(in_b)) <= 2; };
    if (close(in_actual.r, in_expected.r) && close(in_actual.g, in_expected.g) && close(in_actual.b, in_expected.b) &&
        close(in_actual.a, in_expected.a)) {
        return ::testing::AssertionSuccess();
    }
    // The casts make the channels print as numbers; a uint8_t would be streamed as a character.
    return ::testing::AssertionFailure() << "(" << int(in_actual.r) << ", " << int(in_actual.g) << ", " << int(in_actual.b) << ", "
                                         << int(in_actual.a) << ")";
}

class NailsTest : public ::testing::Test {
protected:
    NailsTest() {
        // Five 4 x 4 nail regions side by side on one hand page.
        std::string atlas = "hand.png\nsize: 32, 8\nformat: RGBA8888\nfilter: Linear, Linear\nrepeat: none\n";
        for (std::size_t i = 0; i < CharacterNails::k_nailCount; ++i) {
            // Nail i starts at x 4 * i, so nail 3 is at 12 and the five together cover x 0 to 19
            // of the 32 wide page.
            atlas += std::string(CharacterNails::k_regionNames[i]) + "\n  rotate: false\n  xy: " + std::to_string(4 * i) +
                     ", 0\n  size: 4, 4\n  orig: 4, 4\n  offset: 0, 0\n  index: -1\n";
        }
        m_world.World().WriteData("Nails/HandAvatar/skeleton.atlas.txt", atlas);
        // The page starts fully transparent, so a visible pixel in a nail's region must have come
        // from compositing.
        m_world.World().WriteData("Nails/HandAvatar/hand.png", EncodeSolid(32, 8, {0, 0, 0, 0}));
        // A neutral shape (shading 0.5 changes nothing), drawn at twice the nail's size.
        m_world.World().WriteData("CharacterTextures/nails/shape/shape_round.bytes", EncodeSolid(8, 8, {128, 128, 128, 255}));
        // Its alpha of 200 tells this shape from the opaque round one in the composited result.
        m_world.World().WriteData("CharacterTextures/nails/shape/shape_almond.bytes", EncodeSolid(4, 4, {128, 128, 128, 200}));
        m_world.World().WriteData("CharacterTextures/nails/tips/tip_base.bytes", EncodeSolid(4, 4, {255, 255, 255, 255}));
        m_world.World().WriteData("CharacterTextures/nails/tips/tip_french.bytes", EncodeSolid(4, 4, {0, 0, 200, 255}));
        NailItemLookup& items = m_world.World()->GetContext().Get<NailItemLookup>();
        // One lookup serves both kinds of item, and in_shape picks the table. An unknown id gives
        // nullopt, on which the fallback test depends. std::less<> lets the maps be searched with
        // a string_view without building a string.
        items.m_findImage = [](std::string_view in_id, bool in_shape) -> std::optional<std::string> {
            static const std::map<std::string, std::string, std::less<>> k_shapes{{"round", "shape_round"}, {"almond", "shape_almond"}};
            static const std::map<std::string, std::string, std::less<>> k_tips{{"pattern_base", "tip_base"}, {"french", "tip_french"}};
            const auto& table = in_shape ? k_shapes : k_tips;
            const auto found = table.find(in_id);
            return found != table.end() ? std::optional<std::string>(found->second) : std::nullopt;
        };
        items.m_firstItem = [](bool in_shape) { return std::string(in_shape ? "round" : "pattern_base"); };

        m_anim = m_world.World()->CreateObject("Hand").AddComponent<engine::SkeletonAnimation>();
        // The asset has to be set before Initialize, and the texture set is built on the skeleton
        // only after that.
        m_anim->m_skeletonDataAsset = engine::testing::MakeTestSkeletonAsset();
        EXPECT_TRUE(m_anim->Initialize(false));
        m_set = std::make_unique<HandTextureSet>("morvella", *m_anim, 1.0f);
    }
    std::unique_ptr<CharacterNails> Nails(const char* in_type, std::vector<Colour> in_skin = {}) {
        Character::Data data;
        data.Char = "MORVELLA";
        data.Name = "morvella";
        data.Type = in_type;
        // The nails are handed a reference to the record, so it is kept in the fixture rather than
        // in a local that would end with this call.
        m_record = Character::FromData(data, "test");
        AttachmentTarget target;
        target.m_kind = AttachmentTarget::Kind::HAND;
        target.m_skeleton = m_anim;
        return std::make_unique<CharacterNails>(*m_record, *m_set, target, std::move(in_skin));
    }
    // Reads one pixel, counted from the region's own corner. A rig region's y runs from the
    // opposite end of the page to the pixel rows, so it is turned round: on a page 8 high, a
    // region with y 0 and height 4 starts at row 4. With x 12, its pixel (2, 2) is then index 6 *
    // 32 + 14 = 206.
    static Colour32 PixelOf(const TextureRegion& in_region, int in_x, int in_y) {
        const CustomisableTexture& page = *in_region.GetCustomisableTexture();
        const int row = in_region.rig ? page.h() - in_region.y - in_region.h + in_y : in_region.y + in_y;
        return page.GetPixels32()[static_cast<std::size_t>(row * page.w() + in_region.x + in_x)];
    }
    // Members are destroyed in reverse order, so the texture set goes before the world that holds
    // its skeleton.
    TextureServiceWorld m_world;
    engine::SkeletonAnimation* m_anim = nullptr;
    std::unique_ptr<HandTextureSet> m_set;
    std::shared_ptr<Character> m_record;
};

// A saved shape or tip the bank no longer holds becomes its first one; a new hand gets the
// first shape and tip on every nail.
TEST_F(NailsTest, SavedIdsTheBankLacksFallBackToItsFirstItems) {
    const CharacterNails::Data defaults = CharacterNails::CreateDefaultData();
    ASSERT_EQ(defaults.Nails.size(), 5u);
    for (const auto& nail : defaults.Nails) {
        EXPECT_EQ(nail.Shape, "round");
        EXPECT_EQ(nail.Tip, "pattern_base");
        ASSERT_TRUE(nail.Attachments.has_value());
        EXPECT_TRUE(nail.Attachments->stickers.empty());
    }
    CharacterNails::Data saved = defaults;
    // One nail has a bad shape, another a bad tip, and the last has ids the bank holds, to show
    // that valid ids are left alone. Its missing attachments are accepted too.
    saved.Nails[2].Shape = "gone";
    saved.Nails[3].Tip = "vanished";
    saved.Nails[4] = {"almond", "french", std::nullopt};
    std::unique_ptr<CharacterNails> nails = Nails("CUSTOMER");
    engine::ScopedLogCapture log;
    EXPECT_TRUE(nails->ApplyData(saved));
    EXPECT_EQ(nails->GetDataForRegion(Regions::MIDDLE_FINGER)->Shape, "round");
    EXPECT_EQ(nails->GetDataForRegion(Regions::RING_FINGER)->Tip, "pattern_base");
    EXPECT_EQ(nails->GetDataForRegion(Regions::LITTLE_FINGER)->Tip, "french");
    EXPECT_TRUE(log.Contains("the shape 'gone' the nail bank lacks", engine::LogLevel::WARNING)) << log.GetText();
    EXPECT_TRUE(log.Contains("the tip 'vanished'", engine::LogLevel::WARNING));
    EXPECT_EQ(nails->GetDataForRegion(Regions::COUNT), nullptr);
}

TEST_F(NailsTest, PaintingTheEditedNailShowsInItsAtlasRegion) {
    std::unique_ptr<CharacterNails> nails = Nails("CUSTOMER");
    CharacterNails::Data data = CharacterNails::CreateDefaultData();
    data.Nails[3].Tip = "french";
    nails->ApplyData(data);
    nails->SetActiveEditingRegion(Regions::RING_FINGER);
    TextureRegion* shape = nails->GetActiveEditingShapeRegion();
    ASSERT_NE(shape, nullptr);
    // The round shape's image is 8 x 8, so a width of 4 shows it was scaled down.
    EXPECT_EQ(glm::ivec2(shape->GetCustomisableTexture()->w(), shape->w), glm::ivec2(4, 4));  // fitted to the nail
    EXPECT_TRUE(nails->IsFullCompositeRequired());
    nails->SetActiveEditingRegion(Regions::RING_FINGER);  // the same nail: nothing reloaded
    EXPECT_EQ(nails->GetActiveEditingShapeRegion(), shape);

    nails->Composite();
    EXPECT_FALSE(nails->IsFullCompositeRequired());
    TextureRegion* display = nails->GetDisplayRegion(Regions::RING_FINGER);
    // The shape is neutral and the colour layer still empty, so only the tip's blue is left.
    EXPECT_TRUE(Near(PixelOf(*display, 0, 0), (Colour32{0, 0, 200, 255})));  // the tip shows through

    const std::vector<Colour> colours(5, Colour(1.0f, 0.0f, 0.0f, 1.0f));
    const TextureRegion::Brush brush = TextureRegion::GenerateRoundBrush(2, 2, 2.0f, 2.0f, 1.0f, 1.0f, false);
    nails->Paint(colours, brush, {0.5f, 0.5f}, {0.5f, 0.5f}, 1.0f);  // no movement: no stamp
    EXPECT_TRUE(Near(PixelOf(*display, 2, 2), (Colour32{0, 0, 200, 255})));
    // Paint takes positions as fractions of the nail. On 4 pixels the stroke runs from x 0.4 to
    // 3.6 at y 2, so a brush 2 wide covers pixel (2, 2) and misses (2, 0). The result shows in the
    // atlas without another Composite call.
    nails->Paint(colours, brush, {0.1f, 0.5f}, {0.9f, 0.5f}, 1.0f);
    EXPECT_TRUE(Near(PixelOf(*display, 2, 2), (Colour32{255, 0, 0, 255})));
    EXPECT_TRUE(Near(PixelOf(*display, 2, 0), (Colour32{0, 0, 200, 255})));  // outside the stroke
    nails->Paint({}, brush, {0.1f, 0.5f}, {0.9f, 0.5f}, 1.0f);  // no colours: erases
    EXPECT_TRUE(Near(PixelOf(*display, 2, 2), (Colour32{0, 0, 200, 255})));

    // Switching to the almond shape takes its alpha; the edited record follows.
    ASSERT_TRUE(nails->SetEditingShape("almond"));
    // A new shape reaches the atlas only with the next composite, unlike a stroke.
    nails->Composite();
    EXPECT_EQ(PixelOf(*display, 0, 0).a, 200);
    EXPECT_EQ(nails->GetDataForRegion(Regions::RING_FINGER)->Shape, "almond");
    EXPECT_FALSE(nails->SetEditingShape("gone"));
}

TEST_F(NailsTest, TheBareTipTakesTheSkinColours) {
    // The base tip is white, so a tint shows up directly. The first pixel takes the second skin
    // colour, (204, 153, 102) in bytes; with no skin colours the image's own white stays.
    const std::vector<Colour> skin{Colour(0.2f, 0.4f, 0.6f, 1.0f), Colour(0.8f, 0.6f, 0.4f, 1.0f)};
    for (const bool withSkin : {true, false}) {
        std::unique_ptr<CharacterNails> nails = Nails("CUSTOMER", withSkin ? skin : std::vector<Colour>{});
        nails->ApplyData(CharacterNails::CreateDefaultData());
        nails->SetActiveEditingRegion(Regions::THUMB);
        const TextureRegion* tip = nails->GetActiveEditingTipRegion();
        ASSERT_NE(tip, nullptr);
        const Colour32 pixel = tip->GetCustomisableTexture()->GetPixels32()[0];
        EXPECT_EQ(pixel, (withSkin ? engine::ToColor32(skin[1]) : Colour32{255, 255, 255, 255})) << withSkin;
        nails->UnloadTextures();
    }
}

TEST_F(NailsTest, CopyingANailGivesEveryNailItsLookAndItsOwnBone) {
    std::unique_ptr<CharacterNails> nails = Nails("CUSTOMER");
    nails->ApplyData(CharacterNails::CreateDefaultData());
    nails->SetAttachmentDataForActiveEditingRegion({});  // no nail chosen: nothing changes
    EXPECT_TRUE(nails->GetDataForRegion(Regions::THUMB)->Attachments->stickers.empty());
    nails->SetActiveEditingRegion(Regions::RING_FINGER);
    ASSERT_TRUE(nails->SetEditingTip("french"));
    // The sticker starts on the edited nail's own bone. After the copy each nail's sticker must
    // name that nail's bone instead, such as middle_bone_tip for the middle finger.
    CharacterAttachmentData star;
    star.name = "star";
    star.attachmentType = CharacterAttachmentData::AttachmentType::BONE;
    star.boneName = "ring_bone_tip";
    nails->SetAttachmentDataForActiveEditingRegion({{}, {star}});
    TextureRegion* colour = nails->GetActiveEditingColourRegion();
    // Fills the whole colour layer instead of painting strokes, so that one pixel of each nail is
    // enough to check the copy.
    colour->PrepareDefaultWorkRegion();
    colour->Clear(Colour(0.0f, 1.0f, 0.0f, 1.0f));
    // The copy also composites each nail, as the display regions are read below with no Composite
    // call, and it leaves the ring finger as the one being edited.
    nails->CopyEditingRegionToAllRegions();
    EXPECT_EQ(nails->GetActiveEditingRegion(), Regions::RING_FINGER);
    for (std::size_t i = 0; i < CharacterNails::k_nailCount; ++i) {
        const auto* nail = nails->GetDataForRegion(static_cast<Regions>(i));
        EXPECT_EQ(nail->Tip, "french") << i;
        ASSERT_EQ(nail->Attachments->stickers.size(), 1u) << i;
        EXPECT_EQ(nail->Attachments->stickers[0].boneName, std::string(CharacterNails::k_regionBones[i])) << i;
        EXPECT_TRUE(Near(PixelOf(*nails->GetDisplayRegion(static_cast<Regions>(i)), 1, 1), (Colour32{0, 255, 0, 255}))) << i;
    }
}

TEST_F(NailsTest, OnlyACustomersNailsAreSaved) {
    std::unique_ptr<CharacterNails> customer = Nails("CUSTOMER");
    ASSERT_NE(customer->GetPersistentTexture(), nullptr);
    // Five nails, each 4 wide, side by side.
    EXPECT_EQ(customer->GetPersistentTexture()->w(), 20);
    EXPECT_TRUE(customer->SaveTexture());
    EXPECT_TRUE(RuntimeFileUtils::DoesFileExist("NailsPersistent_morvellamorvella.png", FileLocation::PERSISTENT));
    customer->UnloadTextures();
    // Once unloaded there is no texture left to write, so saving fails even for a customer.
    EXPECT_FALSE(customer->SaveTexture());
    std::unique_ptr<CharacterNails> brand = Nails("BRAND_DEFAULT");
    // The brand record still has a persistent texture, but its path is empty and so nothing is
    // written.
    EXPECT_FALSE(brand->SaveTexture());
    EXPECT_EQ(brand->GetPersistentTexture()->GetPersistencePath(), "");
}

TEST(NailRegionTests, NeighboursWrapAroundTheHand) {
    // The thumb is first and the little finger last, so a step past either end comes back at the
    // other.
    EXPECT_EQ(CharacterNails::GetRegionToLeft(Regions::THUMB), Regions::LITTLE_FINGER);
    EXPECT_EQ(CharacterNails::GetRegionToRight(Regions::LITTLE_FINGER), Regions::THUMB);
    EXPECT_EQ(CharacterNails::GetRegionToRight(Regions::INDEX_FINGER), Regions::MIDDLE_FINGER);
    EXPECT_EQ(CharacterNails::GetBoneForRegion(Regions::MIDDLE_FINGER), "middle_bone_tip");
    EXPECT_EQ(CharacterNails::GetBoneForRegion(Regions::COUNT), "");
}

} // namespace
} // namespace game::testing
