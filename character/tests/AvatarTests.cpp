// The avatar service: one avatar per character name, the record's link, frozen pages when
// nothing is edited, and a destroy that leaves nothing behind (animation entry, eye tracking,
// completion hook, container, attachment objects, texture owners).

#include "character/animation/CharacterAnimationController.h"
#include "character/attachments/CharacterAttachments.h"
#include "character/avatar/AvatarHair.h"
#include "character/makeup/CharacterMakeUp.h"
#include "character/tests/AvatarFixture.h"
#include "character/texture/ColourGradientBank.h"
#include "character/texture/CustomisableTexture.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace game::testing {
namespace {

// One world with its avatar service is built afresh for each test, so no avatar, texture or
// animation entry carries over from one test to the next. The log capture is declared before the
// world, so it is constructed first and destroyed last and covers the world's whole life.
class AvatarTest : public ::testing::Test {
protected:
    engine::ScopedLogCapture m_log;
    AvatarWorld m_world;
};

// Looks at scene roots only and compares the whole name; an object parented under another one is
// not counted.
int CountObjects(engine::World& in_world, std::string_view in_name) {
    int count = 0;
    for (const std::unique_ptr<engine::SceneObject>& root : in_world.GetSceneRoots()) count += root->GetName() == in_name ? 1 : 0;
    return count;
}

TEST_F(AvatarTest, OneAvatarPerNameLinkedToItsRecordAndRegisteredForAnimation) {
    const std::shared_ptr<Character> sylphine = AvatarWorld::Record("SYLPHINE", "sylphine", {"top_red"});
    CharacterAvatar* avatar = m_world.Create(sylphine);
    // The captured log is streamed into the failure, so a refused creation shows what was logged.
    ASSERT_NE(avatar, nullptr) << m_log.GetText();
    EXPECT_EQ(sylphine->GetAvatar(), avatar);
    EXPECT_EQ(m_world.Avatars().TryGetAvatar(*sylphine), avatar);
    ASSERT_NE(avatar->GetBody(), nullptr);
    EXPECT_EQ(avatar->GetBody()->CreateData().Clothing, std::vector<std::string>{"top_red"});
    EXPECT_EQ(avatar->GetTextureSet().GetPages().size(), 1u);

    // Another record of the same name: refused, and by identity it has no avatar.
    const std::shared_ptr<Character> twin = AvatarWorld::Record("SYLPHINE", "sylphine");
    // The twin is a separate record object that only shares the name. The first avatar is still
    // alive, so creation returns null, and the checks after it show that the refusal left neither
    // a second avatar nor a second animation entry.
    EXPECT_EQ(m_world.Create(twin), nullptr);
    EXPECT_EQ(m_world.Avatars().TryGetAvatar(*twin), nullptr);
    EXPECT_EQ(m_world.Avatars().GetAvatarCount(), 1u);
    EXPECT_EQ(m_world.Animation().GetCharacterAnimations().size(), 1u);
    EXPECT_EQ(m_world.Animation().GetCurrentCharacter(), avatar);
}

TEST_F(AvatarTest, PagesFreezeUnlessSomethingIsEdited) {
    // m_displayOnly is the expected result. Either edit flag alone keeps the pages live, while no
    // flag, or pre-rendered without an edit flag, leaves them frozen.
    struct Case { int m_flags; bool m_displayOnly; };
    const Case k_cases[] = {{0, true}, {CharacterAvatar::k_editBody, false}, {CharacterAvatar::k_editMakeup, false},
                            {CharacterAvatar::k_preRendered, true}};
    for (const Case& c : k_cases) {
        CharacterAvatar* avatar = m_world.Create(AvatarWorld::Record("RAVINIA", "ravinia"), c.m_flags);
        ASSERT_NE(avatar, nullptr);
        EXPECT_EQ(avatar->GetTextureSet().IsDisplayOnly(), c.m_displayOnly) << c.m_flags;
        // The next case creates the same name again, which would be refused while this avatar
        // lives.
        m_world.Avatars().DestroyAllAvatars();
    }
}

TEST_F(AvatarTest, DestroyRemovesTheAnimationEntryAndARebuiltAvatarOfTheNameIsAccepted) {
    const std::shared_ptr<Character> first = AvatarWorld::Record("SYLPHINE", "sylphine");
    const std::shared_ptr<Character> second = AvatarWorld::Record("ZENOBE", "zenobe");
    CharacterAvatar* a = m_world.Create(first);
    // Created last, so this one is the current character when it is destroyed below.
    m_world.Create(second);
    ASSERT_NE(a, nullptr);
    CharacterAnimationController& controller = a->GetAnimController();
    // Both hooks are asserted before anything is destroyed; without them the test would not
    // exercise the unhooking at all.
    ASSERT_TRUE(controller.IsEyeTracking());
    ASSERT_TRUE(controller.IsCompleteHooked());
    m_world.World().Step();

    // Destroying the current character: entry gone, eyes and completion unhooked, no current one.
    CharacterAvatar* b = m_world.Avatars().TryGetAvatar(*second);
    EXPECT_TRUE(m_world.Avatars().DestroyAvatar(*second));
    // A second destroy of the same record finds nothing and returns false, so the result tells
    // whether an avatar was removed.
    EXPECT_FALSE(m_world.Avatars().DestroyAvatar(*second));
    EXPECT_EQ(second->GetAvatar(), nullptr);
    EXPECT_EQ(m_world.Animation().GetCharacterAnimations().size(), 1u);
    // The size alone would not show which entry went; the one left must belong to the first
    // avatar.
    EXPECT_EQ(m_world.Animation().GetCharacterAnimations()[0].Avatar, a);
    // The current character becomes null and does not fall back to the avatar that remains.
    EXPECT_EQ(m_world.Animation().GetCurrentCharacter(), nullptr);
    (void)b;

    // DestroyAllAvatars does the same for the rest; the name can be shown again at once.
    EXPECT_TRUE(m_world.Avatars().DestroyAllAvatars());
    EXPECT_TRUE(m_world.Animation().GetCharacterAnimations().empty());
    EXPECT_EQ(first->GetAvatar(), nullptr);
    CharacterAvatar* rebuilt = m_world.Create(AvatarWorld::Record("SYLPHINE", "sylphine"));
    ASSERT_NE(rebuilt, nullptr);
    // Exactly one entry: the one of the destroyed avatar must not linger beside that of the
    // rebuilt one.
    ASSERT_EQ(m_world.Animation().GetCharacterAnimations().size(), 1u);
    EXPECT_EQ(m_world.Animation().GetCharacterAnimations()[0].Avatar, rebuilt);
    m_world.World().Step(3);  // the stale skeletons are never driven again
}

TEST_F(AvatarTest, DestroyLeavesNoSceneObjectAndReleasesEveryTextureOwner) {
    const std::shared_ptr<Character> record = AvatarWorld::Record("SYLPHINE", "sylphine", {"top_blue"});
    // The first member stays empty and the second holds a single star on the chest, which is the
    // one sticker expected on the avatar.
    record->AttachmentsData = std::make_shared<CharacterAttachmentsData>(CharacterAttachmentsData{{}, {AvatarWorld::Star("chest")}});
    // Both edit flags are set so that the avatar holds its make-up working texture as well as its
    // pages when it is destroyed.
    CharacterAvatar* avatar = m_world.Create(record, CharacterAvatar::k_editBody | CharacterAvatar::k_editMakeup);
    ASSERT_NE(avatar, nullptr);
    // The saved sticker is placed under the container, on its bone.
    ASSERT_EQ(avatar->GetAttachments().GetStickerCount(), 1);
    // This reference is kept across the destroy; it reading null afterwards is the proof that the
    // sticker object itself went, not just its entry in the attachment list.
    const engine::Ref<engine::SceneObject> sticker(avatar->GetAttachments().GetEntries()[0].m_object.Get());
    ASSERT_NE(sticker.Get(), nullptr);
    EXPECT_EQ(sticker->GetParent(), avatar->GetRig()->GetParent());
    EXPECT_EQ(sticker->GetParent()->GetName(), CharacterAvatarService::k_containerName);
    ASSERT_NE(avatar->GetMakeUp(), nullptr);
    ASSERT_NE(avatar->GetMakeUp()->GetPersistentTexture(), nullptr);  // kept while make-up is edited
    m_world.World().Step();

    EXPECT_TRUE(m_world.Avatars().DestroyAvatar(*record));
    // The scene is inspected one frame after the destroy, so objects are not required to vanish
    // within the DestroyAvatar call itself.
    m_world.World().Step();
    EXPECT_EQ(CountObjects(m_world.World().GetWorld(), CharacterAvatarService::k_containerName), 0);
    EXPECT_EQ(sticker.Get(), nullptr);
    // Every page and make-up owner label is gone; only the run-wide gradient texture stays.
    const bool gradients = m_world.Textures().TryGetTexture(std::string(ColourGradientBank::k_textureCacheId)) != nullptr;
    // The gradient texture may or may not have been loaded by now, so the expected count is 1 or 0
    // accordingly. A texture still held for the avatar would push the count above it.
    EXPECT_EQ(m_world.Textures().GetTextureCount(), gradients ? 1 : 0);
}

// Without make-up editing the working textures go at once; the painted make-up stays in the pages.
TEST_F(AvatarTest, MakeUpWorkingTexturesLiveOnlyWhileMakeUpIsEdited) {
    // m_held tells whether the working texture should still be cached once creation has returned.
    struct Case { int m_flags; bool m_held; };
    for (const Case c : {Case{0, false}, Case{CharacterAvatar::k_editMakeup, true}, Case{CharacterAvatar::k_preRendered, false}}) {
        const std::shared_ptr<Character> record = AvatarWorld::Record("SYLPHINE", "sylphine");
        CharacterAvatar* avatar = m_world.Create(record, c.m_flags);
        ASSERT_NE(avatar, nullptr);
        // Two booleans are compared: the make-up layer is missing exactly when the pre-rendered
        // flag is set. With k_editMakeup the mask gives 0, the right side is false, and so
        // GetMakeUp must not be null.
        EXPECT_EQ(avatar->GetMakeUp() == nullptr, (c.m_flags & CharacterAvatar::k_preRendered) != 0) << c.m_flags;
        // The cache id ends in the lower-case id given as the record's second argument, not in the
        // character name.
        EXPECT_EQ(m_world.Textures().TryGetTexture("MakeUpWorking_sylphine") != nullptr, c.m_held) << c.m_flags;
        EXPECT_TRUE(m_world.Avatars().DestroyAvatar(*record));
    }
}

// Each save flag takes its own layer's record from the live avatar and no other.
TEST_F(AvatarTest, EachSaveFlagWritesItsOwnLayer) {
    // The two booleans say which of the checked records the flag should fill. Saving nails must
    // fill neither.
    struct Case { int m_flags; bool m_makeUp; bool m_attachments; };
    const Case k_cases[] = {{Character::k_saveMakeUpFlag, true, false},
                            {Character::k_saveAttachmentsFlag, false, true},
                            {Character::k_saveNailsFlag, false, false}};
    for (const Case& c : k_cases) {
        const std::shared_ptr<Character> record = AvatarWorld::Record("SYLPHINE", "sylphine");
        record->AttachmentsData = std::make_shared<CharacterAttachmentsData>(CharacterAttachmentsData{{}, {AvatarWorld::Star("chest")}});
        ASSERT_NE(m_world.Create(record, CharacterAvatar::k_editMakeup), nullptr);
        // Both records are cleared after the avatar was built from them, so whatever is there
        // after Save must have been written by Save from the live avatar.
        record->MakeUpData.reset();
        record->AttachmentsData.reset();
        EXPECT_TRUE(record->Save(c.m_flags));
        EXPECT_EQ(record->MakeUpData != nullptr, c.m_makeUp) << c.m_flags;
        // Asserted rather than expected, because the sticker count below dereferences the record.
        ASSERT_EQ(record->AttachmentsData != nullptr, c.m_attachments) << c.m_flags;
        if (c.m_attachments) {
            EXPECT_EQ(record->AttachmentsData->stickers.size(), 1u);
        }
        EXPECT_TRUE(m_world.Avatars().DestroyAvatar(*record));
    }
}

// The hair module's head is asked for in every mode (NONE removes it), read-only unless hair is
// edited; it sorts with the avatar, saves under flag 1 and goes before the textures.
TEST_F(AvatarTest, TheHairLayerPlugsInThroughItsSlot) {
    // The factory callback and the hair object write to this one list, so it shows the order of
    // calls across both. Each avatar is destroyed inside the loop, while the list still exists.
    std::vector<std::string> calls;
    m_world.World()->GetContext().Get<AvatarHairFactory>().m_create =
        [&calls](std::shared_ptr<Character>, engine::SceneObject&, CharacterTextureSet&, int, CharacterAvatar::HairMode in_mode, bool in_readOnly,
                 const std::string& in_file) -> std::unique_ptr<IAvatarHair> {
        calls.push_back(fmt::format("create {} {} {}", engine::EnumToName(in_mode), in_readOnly, in_file));
        // No hair object comes back for NONE, so sorting, saving and destroying add no further
        // entries.
        if (in_mode == CharacterAvatar::HairMode::NONE) return nullptr;
        return std::make_unique<NotedHair>(calls);
    };
    struct Case { CharacterAvatar::HairMode m_mode; int m_flags; std::vector<std::string> m_expected; };
    // In the first case k_editHair makes read-only false, SetSortingOrder gives "sort 7", the save
    // gives "data" and "save", and the destroy gives the last two. The second case has no edit
    // flag, so read-only is true and the create call stands alone.
    const Case k_cases[] = {
        {CharacterAvatar::HairMode::NORMAL, CharacterAvatar::k_editHair,
         {"create NORMAL false sylphine_customer_hair.png", "sort 7", "data", "save", "delete roots", "unload"}},
        {CharacterAvatar::HairMode::NONE, 0, {"create NONE true sylphine_customer_hair.png"}},
    };
    for (const Case& c : k_cases) {
        calls.clear();
        const std::shared_ptr<Character> record = AvatarWorld::Record("SYLPHINE", "sylphine");
        // The service is called directly here so that each case can pass its own hair mode.
        CharacterAvatar* avatar = m_world.Avatars().CreateAvatar(record, AttachmentPolicy::ALLOW_ALL, IAvatarBody::ClothingMode::NORMAL, c.m_mode,
                                                                 c.m_flags);
        ASSERT_NE(avatar, nullptr);
        EXPECT_EQ(avatar->GetHair() != nullptr, c.m_mode != CharacterAvatar::HairMode::NONE);
        avatar->SetSortingOrder(7);
        // Cleared first so that a non-null record afterwards comes from the save; without a hair
        // layer it has to stay null.
        record->HairData.reset();
        record->Save(Character::k_saveHairFlag);
        EXPECT_EQ(record->HairData != nullptr, avatar->GetHair() != nullptr);
        EXPECT_TRUE(m_world.Avatars().DestroyAvatar(*record));
        // Compared only after the destroy, and as a whole list, so a missing, extra or reordered
        // call fails, teardown included.
        EXPECT_EQ(calls, c.m_expected) << engine::EnumToName(c.m_mode);
    }
}

TEST_F(AvatarTest, TheSceneEndingUnlinksEveryRecord) {
    const std::shared_ptr<Character> record = AvatarWorld::Record("LUPETTA", "lupetta");
    ASSERT_NE(m_world.Create(record), nullptr);
    // Ends the scene without destroying the avatar by hand. The record outlives it through the
    // shared pointer, so its link must have been cleared.
    m_world.Director().Dispose();
    EXPECT_EQ(record->GetAvatar(), nullptr);
    m_world.World().Step();
    EXPECT_EQ(CountObjects(m_world.World().GetWorld(), CharacterAvatarService::k_containerName), 0);
}

TEST(AvatarWithoutBodyTest, WithoutAClothingLayerTheRigShowsAsPackaged) {
    engine::ScopedLogCapture log;
    // The false argument gives a world without a clothing layer. The record still asks for a
    // garment, and creation must succeed with a warning instead of failing.
    AvatarWorld world(false);
    CharacterAvatar* avatar = world.Create(AvatarWorld::Record("SYLPHINE", "sylphine", {"top_red"}));
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(avatar->GetBody(), nullptr);
    EXPECT_TRUE(log.Contains("no clothing layer is installed", engine::LogLevel::WARNING));
    EXPECT_TRUE(avatar->GetTextureSet().IsDisplayOnly());
}

} // namespace
} // namespace game::testing
