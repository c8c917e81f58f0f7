/*
 * Tests how CharacterAttachments turns a saved record of accessories and stickers into scene
 * objects on a skeleton, and back into a record. The fixture writes the accessory bank and the
 * object templates, builds a test skeleton and points an AttachmentTarget at it. The tests pass a
 * record and that target to ApplyData, inspect the live entries, and in some cases call CreateData
 * to compare what would be saved. Removed objects leave the scene on a world step, so tests that
 * look for leftovers step the world first.
 */
#include "character/attachments/CharacterAttachments.h"
#include "character/attachments/PlacedObjects.h"
#include "character/attachments/TransformAttachment.h"
#include "character/model/ItemLookups.h"
#include "character/tests/TextureFixtures.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tests/SkeletonTestData.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

using Policy = CharacterAttachments::AttachmentPolicy;
using Type = CharacterAttachmentData::AttachmentType;
using Kind = AttachmentTarget::Kind;

// A null bone leaves boneName at its default, for entries held by something other than a bone. The
// offset and scale are not neutral values, so losing them between loading and saving would be
// noticed.
CharacterAttachmentData Entry(const char* in_name, Type in_type, const char* in_bone, float in_x = 0.5f) {
    CharacterAttachmentData entry;
    entry.name = in_name;
    entry.attachmentType = in_type;
    if (in_bone != nullptr) entry.boneName = in_bone;
    entry.positionOffset = {in_x, 0.25f, 0.0f};
    entry.scaleOffset = {2.0f, 2.0f, 1.0f};
    return entry;
}

CharacterAttachmentData Sticker(const char* in_name, const char* in_bone, int in_order) {
    CharacterAttachmentData entry = Entry(in_name, Type::BONE, in_bone);
    entry.atlas = "Stickers";
    entry.sortingOrder = in_order;
    return entry;
}

class CharacterAttachmentsTest : public ::testing::Test {
protected:
    CharacterAttachmentsTest() {
        // The bank lists just bow and clip. Tests use the name crown for an accessory that the
        // bank does not have.
        m_world.World().WriteData("Metadata/AccessoryBank.json", R"([{"sprite": "bow"}, {"sprite": "clip"}])");
        m_world.World().WriteData("Prefabs/Accessories/Accessory.json", R"({"name": "Accessory", "components": [{"type": "Accessory"}]})");
        m_world.World().WriteData("Prefabs/Accessories/ring_star.json", R"({"name": "ring_star", "components": [{"type": "Accessory"}]})");
        // The sprite sits on a child object, which is why the tests look for the renderer with
        // GetComponentInChildren.
        m_world.World().WriteData("Prefabs/MakeUp/MakeUpSticker.json",
                                  R"({"name": "Sticker", "components": [{"type": "MakeUpSticker"}],
                                      "children": [{"name": "Image", "components": [{"type": "SpriteRenderer"}]}]})");
        auto* anim = m_world.World()->CreateObject("Avatar").AddComponent<engine::SkeletonAnimation>();
        anim->m_skeletonDataAsset = engine::testing::MakeTestSkeletonAsset();
        EXPECT_TRUE(anim->Initialize(false));
        // Gives the bones their world transforms before anything is attached to them.
        anim->GetSkeleton()->UpdateWorldTransform();
        m_target.m_skeleton = anim;
    }
    static std::shared_ptr<const CharacterAttachments::Data> Record(std::vector<CharacterAttachmentData> in_accessories,
                                                                   std::vector<CharacterAttachmentData> in_stickers) {
        return std::make_shared<const CharacterAttachments::Data>(CharacterAttachments::Data{std::move(in_accessories), std::move(in_stickers)});
    }
    TextureServiceWorld m_world;
    AttachmentTarget m_target;
};

void ExpectSameEntries(const std::vector<CharacterAttachmentData>& in_actual, const std::vector<CharacterAttachmentData>& in_expected) {
    // The size check ends this helper on a mismatch, so the loop cannot index past the shorter
    // list; the calling test carries on.
    ASSERT_EQ(in_actual.size(), in_expected.size());
    for (std::size_t i = 0; i < in_actual.size(); ++i) {
        EXPECT_EQ(in_actual[i].name, in_expected[i].name);
        EXPECT_EQ(in_actual[i].atlas, in_expected[i].atlas) << in_actual[i].name;
        EXPECT_EQ(in_actual[i].sortingOrder, in_expected[i].sortingOrder) << in_actual[i].name;
        EXPECT_EQ(in_actual[i].attachmentType, in_expected[i].attachmentType) << in_actual[i].name;
        EXPECT_EQ(in_actual[i].boneName, in_expected[i].boneName) << in_actual[i].name;
        EXPECT_EQ(in_actual[i].positionOffset, in_expected[i].positionOffset) << in_actual[i].name;
        EXPECT_EQ(in_actual[i].scaleOffset, in_expected[i].scaleOffset) << in_actual[i].name;
    }
}

TEST_F(CharacterAttachmentsTest, ARecordIsShownOnTheBonesAndSavedBackUnchanged) {
    CharacterAttachments attachments;
    const auto record = Record({Entry("bow", Type::BONE, "chest"), Entry("clip", Type::BONE, "arm", -1.0f)},
                               {Sticker("star", "chest", 3), Sticker("heart", "hip", 1)});
    ASSERT_TRUE(attachments.ApplyData(record, m_target));
    // Accessories come first and stickers after them, each in record order, so index 2 is the
    // first sticker, star.
    ASSERT_EQ(attachments.GetEntries().size(), 4u);
    EXPECT_EQ(attachments.GetAccessoryCount(), 2);
    EXPECT_EQ(attachments.GetEntries()[0].m_object.Get()->GetName(), "Accessory-bow");
    const MakeUpSticker* star = attachments.GetEntries()[2].m_sticker.Get();
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->GetObject().GetComponentInChildren<engine::SpriteRenderer>()->m_sortingOrder, 3);
    EXPECT_EQ(star->GetAttachment(), attachments.GetEntries()[2].m_attachment.get());

    // Attachments follow their bones once before saving, which shows that an update does not leak
    // into the saved offsets and scales.
    attachments.UpdateAttachments();
    const CharacterAttachments::Data saved = attachments.CreateData();
    ExpectSameEntries(saved.accessories, record->accessories);
    ExpectSameEntries(saved.stickers, record->stickers);

    EXPECT_FALSE(attachments.ApplyData(nullptr, m_target));  // no record: nothing shown
    EXPECT_TRUE(attachments.GetEntries().empty());
}

// Saved entries whose accessory, sticker, bone or strand is gone are skipped with a line each;
// everything else of the record is shown.
TEST_F(CharacterAttachmentsTest, EntriesWhoseTargetIsGoneAreSkippedAndTheRestShown) {
    // Makes a single image name count as removed from the game; all other stickers still exist.
    m_world.World()->GetContext().Get<StickerLookup>().m_exists = [](std::string_view, std::string_view in_image) { return in_image != "retired"; };
    int strandAsked = -1;
    engine::Transform& strand = m_world.World()->CreateObject("Strand").GetTransform();
    // Stands in for the hair: strand 3 can be attached to, and any other index returns null, which
    // is how a missing strand is reported. The references captured here are to locals, so the
    // callback must not be called after this test ends.
    m_target.m_attachToStrand = [&](engine::Transform& in_object, int in_index, float) -> std::unique_ptr<Attachment> {
        strandAsked = in_index;
        return in_index == 3 ? std::make_unique<TransformAttachment>(in_object, strand) : nullptr;
    };
    CharacterAttachmentData onStrand = Entry("clip", Type::HAIR, nullptr);
    onStrand.strandIndex = 3;
    CharacterAttachmentData lostStrand = Entry("bow", Type::HAIR, nullptr);
    lostStrand.strandIndex = 9;
    struct Case { CharacterAttachmentData m_entry; bool m_sticker; const char* m_line; };
    const Case k_cases[] = {
        {Entry("bow", Type::BONE, "tail"), false, "no bone 'tail' for 'bow'"},
        {lostStrand, false, "no hair strand 9 for 'bow'"},
        {Entry("crown", Type::BONE, "chest"), false, "the accessory bank has no 'crown'"},
        {Entry("bow", Type::OTHER, nullptr), false, "accessory 'bow' is held by nothing"},
        {Sticker("retired", "chest", 0), true, "sticker 'retired' of 'Stickers' is no longer in the game"},
        {Sticker("star", "wing", 0), true, "no bone 'wing' for 'star'"},
    };
    std::vector<CharacterAttachmentData> accessories{Entry("bow", Type::BONE, "chest"), onStrand};
    std::vector<CharacterAttachmentData> stickers{Sticker("star", "hip", 2)};
    // The broken entries are appended after the good ones, so the record holds 2 + 4 accessories
    // and 1 + 2 stickers. The three good ones must remain: bow, clip and star.
    for (const Case& c : k_cases) (c.m_sticker ? stickers : accessories).push_back(c.m_entry);
    CharacterAttachments attachments;
    engine::ScopedLogCapture log;
    ASSERT_TRUE(attachments.ApplyData(Record(accessories, stickers), m_target));
    for (const Case& c : k_cases) EXPECT_TRUE(log.Contains(c.m_line, engine::LogLevel::WARNING)) << c.m_line << "\n" << log.GetText();
    // Strand 9 was asked for last because its entry comes after the one on strand 3, so the lookup
    // did run for the entry that was skipped.
    EXPECT_EQ(strandAsked, 9);
    ASSERT_EQ(attachments.GetEntries().size(), 3u);
    EXPECT_EQ(attachments.GetEntries()[1].m_accessory.Get()->Name, "clip");
    EXPECT_EQ(attachments.GetEntries()[2].m_sticker.Get()->ImageName, "star");
    // The skipped objects do not linger in the scene.
    m_world.World().Step();
    int placed = 0;
    for (const auto& root : m_world.World()->GetSceneRoots()) {
        // The count covers scene roots, so it relies on placed objects not being children of the
        // avatar.
        placed += root->GetComponent<Accessory>() != nullptr || root->GetComponent<MakeUpSticker>() != nullptr ? 1 : 0;
    }
    EXPECT_EQ(placed, 3);
}

// The make-up scene's avatar shows no accessories but keeps them through a save.
TEST_F(CharacterAttachmentsTest, HiddenAccessoriesSurviveSaving) {
    CharacterAttachments attachments(Policy::DISALLOW_ACCESSORIES);
    // Clip has no strand to hold on to here and crown is not in the bank, so neither could be
    // shown anyway. Both still come back from CreateData, because hidden accessories are kept as
    // data and not rebuilt from scene objects.
    const auto record = Record({Entry("bow", Type::BONE, "chest"), Entry("clip", Type::HAIR, nullptr), Entry("crown", Type::BONE, "arm")},
                               {Sticker("star", "chest", 0)});
    ASSERT_TRUE(attachments.ApplyData(record, m_target));
    EXPECT_EQ(attachments.GetAccessoryCount(), 0);
    EXPECT_EQ(attachments.GetStickerCount(), 1);
    const CharacterAttachments::Data saved = attachments.CreateData();
    ExpectSameEntries(saved.accessories, record->accessories);
    ExpectSameEntries(saved.stickers, record->stickers);
}

TEST_F(CharacterAttachmentsTest, AFallenAccessoryIsNotSavedAndGoesOnceFarAway) {
    CharacterAttachments attachments;
    ASSERT_TRUE(attachments.ApplyData(Record({Entry("bow", Type::BONE, "chest")}, {Sticker("star", "chest", 0)}), m_target));
    // This reference outlives the entry, and reads as null once the object has been destroyed.
    const engine::Ref<engine::SceneObject> bow = attachments.GetEntries()[0].m_object;
    attachments.GetEntries()[0].m_attachment->SetState(Attachment::AttachmentState::FREE);
    // A freed accessory is left out of the save at once, while its object is still falling and its
    // entry still exists.
    EXPECT_TRUE(attachments.CreateData().accessories.empty());
    EXPECT_EQ(attachments.CreateData().stickers.size(), 1u);
    // Each round advances the world and then lets the attachments react to the new position. The
    // cap of 400 frames keeps the test from hanging if the accessory is never removed.
    for (int frame = 0; frame < 400 && attachments.GetAccessoryCount() > 0; ++frame) {
        m_world.World().Step();
        attachments.UpdateAttachments();
    }
    EXPECT_EQ(attachments.GetAccessoryCount(), 0);
    ASSERT_EQ(attachments.GetEntries().size(), 1u);
    // Removing the entry does not destroy the object right away; it is gone after the next step.
    m_world.World().Step();
    EXPECT_EQ(bow.Get(), nullptr);
}

TEST_F(CharacterAttachmentsTest, TenOfAKindIsTheLimitForEachKind) {
    CharacterAttachments attachments;
    // Entries with the same name count separately, so repeating bow is enough to reach the limit.
    // Stickers have a count of their own and can still be added.
    std::vector<CharacterAttachmentData> accessories(CharacterAttachments::k_maxAccessories, Entry("bow", Type::BONE, "chest"));
    ASSERT_TRUE(attachments.ApplyData(Record(accessories, {}), m_target));
    EXPECT_FALSE(attachments.CanAddAccessory());
    EXPECT_TRUE(attachments.CanAddSticker());
}

// On a hand only bone entries count; accessories come from their own templates and stickers
// draw over the hand's order.
TEST_F(CharacterAttachmentsTest, OnAHandOnlyBoneEntriesAreShown) {
    // The kind and the sorting order have to be set before ApplyData, which reads the target while
    // placing the objects.
    m_target.m_kind = Kind::HAND;
    m_target.m_sortingOrder = 20;
    CharacterAttachments attachments;
    ASSERT_TRUE(attachments.ApplyData(Record({Entry("ring_star", Type::BONE, "arm"), Entry("ring_star", Type::HAIR, nullptr)},
                                             {Sticker("star", "arm", 2), Entry("dot", Type::OTHER, "arm")}),
                                      m_target));
    // Two of the four entries remain. The dot entry names a bone but is of type OTHER, so it is
    // the type and not the bone name that decides.
    ASSERT_EQ(attachments.GetEntries().size(), 2u);
    // The object keeps its template's name, without the "Accessory-" prefix seen on the avatar,
    // and ring_star needs no entry in the accessory bank.
    EXPECT_EQ(attachments.GetEntries()[0].m_object.Get()->GetName(), "ring_star");
    // The sticker's own order 2 is added to the hand's 20.
    EXPECT_EQ(attachments.GetEntries()[1].m_object.Get()->GetComponentInChildren<engine::SpriteRenderer>()->m_sortingOrder, 22);
}

} // namespace
} // namespace game::testing
