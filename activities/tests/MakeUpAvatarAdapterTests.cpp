// The make-up modes' view of a real avatar answers through the record's live avatar, and none
// once the avatar service has destroyed it (the scene's services go before its flow state).

#include "activities/makeup/CharacterMakeUpAvatar.h"
#include "character/attachments/CharacterAttachments.h"
#include "character/tests/AvatarFixture.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

TEST(MakeUpAvatarAdapterTests, AnswersThroughTheLiveAvatarAndNoneOnceItIsGone) {
    engine::ScopedLogCapture log;
    AvatarWorld world;
    const std::shared_ptr<Character> record = AvatarWorld::Record("SYLPHINE", "sylphine");
    CharacterAvatar* avatar = world.Create(record, CharacterAvatar::k_editMakeup);
    ASSERT_NE(avatar, nullptr) << log.GetText();
    CharacterMakeUpAvatar adapter(record, &world.Animation());
    EXPECT_EQ(adapter.GetCharacterType(), Characters::SYLPHINE);
    EXPECT_EQ(adapter.GetCharacter(), record.get());
    EXPECT_EQ(adapter.GetMakeUp(), avatar->GetMakeUp());
    EXPECT_EQ(adapter.GetAttachments(), &avatar->GetAttachments());
    EXPECT_EQ(adapter.GetSkeletonAnimation(), avatar->GetSkeletonAnim());
    avatar->SetSortingOrder(7);
    EXPECT_EQ(adapter.GetSortingOrder(), 7);

    ASSERT_TRUE(world.Avatars().DestroyAvatar(*record));
    EXPECT_EQ(adapter.GetMakeUp(), nullptr);
    EXPECT_EQ(adapter.GetAttachments(), nullptr);
    EXPECT_EQ(adapter.GetSkeletonAnimation(), nullptr);
    EXPECT_EQ(adapter.GetSortingOrder(), 0);
    adapter.PlayAnimation(1, "makeup_start", false, 0.0f, false);  // nothing to play on, nothing happens
    adapter.ReactToSuccess();
    EXPECT_EQ(adapter.GetCharacter(), record.get());  // the record itself stays, for the save

    const CharacterMakeUpAvatar empty(nullptr, nullptr);
    EXPECT_EQ(empty.GetCharacterType(), Characters::NONE);
    EXPECT_EQ(empty.GetCharacter(), nullptr);
    EXPECT_EQ(empty.GetMakeUp(), nullptr);
}

} // namespace
} // namespace game::testing
