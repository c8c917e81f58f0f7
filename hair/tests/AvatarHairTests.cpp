// The hair install gives every avatar its hair head: the character's prefab on the rig's head
// bone, built from the record, saved back into it and gone with the avatar.

#include "hair/HairInstall.h"
#include "hair/head/AvatarHairAdapter.h"
#include "hair/head/HairHead.h"
#include "hair/head/HairRoot.h"
#include "hair/head/HairService.h"
#include "hair/sim/HairStrand.h"

#include "character/attachments/Attachment.h"
#include "character/tests/AvatarFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/BoneFollower.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

// Two front roots and a back root in head units.
constexpr const char* k_hairHead = R"({"name": "sylphine_HairHead", "components": [{"type": "HairHead", "OuterRootClipperRadius": 1.1}],
  "children": [
    {"name": "F0", "position": [-0.2, 0.3, -0.3], "components": [{"type": "HairRoot", "HairIndex": 0, "m_length": 4}]},
    {"name": "F1", "position": [0.2, 0.3, -0.2], "components": [{"type": "HairRoot", "HairIndex": 1, "m_length": 5}]},
    {"name": "B2", "position": [0.0, 0.5, 0.4], "components": [{"type": "HairRoot", "HairIndex": 2, "StrandType": "BACK", "m_length": 6}]}]})";

// The scene file names this class by its type string, so the world builds it on loading, and the
// tests then reach the avatar service through it.
class HairAvatarTestDirector final : public LocalDirector {
public:
    std::string GetDirectorName() const override { return "HairAvatarTestDirector"; }

protected:
    void OnRegisteringLocalServices() override {
        m_serviceProvider->RegisterService<CharacterAvatarService>();
        m_serviceProvider->RegisterService<CharacterAnimationService>();
        m_serviceProvider->RegisterService<HairService>();
    }
};

class AvatarHairTest : public ::testing::Test {
protected:
    AvatarHairTest() {
        engine::testing::TestWorld& world = m_avatars.World();
        world.WriteData("Prefabs/Hair/HairRoot.json", R"({"name": "HairRoot", "components": [{"type": "HairRoot"}]})");
        // The prefab exists for sylphine alone. The last test counts on there being none for
        // lupetta, so adding one here would defeat it.
        world.WriteData("Prefabs/Hair/sylphine_HairHead.json", k_hairHead);
        world.WriteData("Scenes/HairAvatars.json", R"({"objects": [{"name": "Director", "components": [{"type": "HairAvatarTestDirector"}]}]})");
        StartScene();
    }
    // A new run of the game over the same folders, in the hair scene again.
    void Restart() {
        // The director found in the earlier run must not be used after this; StartScene looks up
        // the new one.
        m_avatars.Restart();
        StartScene();
    }
    // The order matters: the hair install and the director's type have to be in place before the
    // scene that names the director is loaded. The steps give the scene a few frames before the
    // director is looked up.
    void StartScene() {
        engine::testing::TestWorld& world = m_avatars.World();
        InstallHair(world.GetWorld());
        world->GetComponentRegistry().Register<HairAvatarTestDirector>("HairAvatarTestDirector");
        world->LoadSceneNow("HairAvatars");
        world.Step(3);
        m_director = world->FindComponent<HairAvatarTestDirector>();
    }

    // Answers null when the director or its service is missing, so a broken setup fails the
    // caller's ASSERT instead of crashing. The step lets the new avatar live through one frame
    // before a test inspects it.
    CharacterAvatar* Create(const std::shared_ptr<Character>& in_record, CharacterAvatar::HairMode in_mode = CharacterAvatar::HairMode::NORMAL) {
        CharacterAvatarService* avatars = m_director != nullptr ? m_director->GetService<CharacterAvatarService>() : nullptr;
        if (avatars == nullptr) return nullptr;
        CharacterAvatar* avatar = avatars->CreateAvatar(in_record, AttachmentPolicy::ALLOW_ALL, IAvatarBody::ClothingMode::NORMAL, in_mode,
                                                        CharacterAvatar::k_editHair);
        m_avatars.World().Step();
        return avatar;
    }
    // The step after destroying gives the world a frame to finish removing objects, so the counts
    // the tests take next see the result.
    bool Destroy(const Character& in_record) {
        const bool destroyed = m_director->GetService<CharacterAvatarService>()->DestroyAvatar(in_record);
        m_avatars.World().Step();
        return destroyed;
    }
    // Null covers two cases: the avatar has no hair at all, since dynamic_cast passes a null
    // pointer through, or its hair is not an AvatarHairAdapter.
    static HairHead* Head(CharacterAvatar& in_avatar) {
        auto* adapter = dynamic_cast<AvatarHairAdapter*>(in_avatar.GetHair());
        return adapter != nullptr ? adapter->GetHead() : nullptr;
    }
    // Roots without a strand are left out, so the list can be shorter than the root list. That is
    // why the first test checks both sizes against 3. Lengths keep the order of the roots.
    static std::vector<float> StrandLengths(const HairHead& in_head) {
        std::vector<float> lengths;
        for (const engine::Ref<HairRoot>& root : in_head.GetRoots()) {
            if (root.Get() != nullptr && root->GetStrand() != nullptr) lengths.push_back(root->GetStrand()->GetLength());
        }
        return lengths;
    }
    std::size_t HairHeadsInWorld() { return m_avatars.World()->FindComponents<HairHead>().size(); }

    // Declared ahead of the world so that it is constructed before it and destroyed after it;
    // messages from the world's own setup can then be captured too.
    engine::ScopedLogCapture m_log;
    AvatarWorld m_avatars;
    HairAvatarTestDirector* m_director = nullptr;
};

TEST_F(AvatarHairTest, ADefaultAvatarWearsHerHairHeadOnTheHeadBone) {
    const std::shared_ptr<Character> record = AvatarWorld::Record("SYLPHINE", "sylphine");
    CharacterAvatar* avatar = Create(record);
    ASSERT_NE(avatar, nullptr) << m_log.GetText();
    HairHead* head = Head(*avatar);
    ASSERT_NE(head, nullptr) << m_log.GetText();
    EXPECT_EQ(head->GetRoots().size(), 3u);
    EXPECT_EQ(StrandLengths(*head).size(), 3u);
    EXPECT_TRUE(head->UsesRootClipping());  // bound as an avatar
    EXPECT_FALSE(head->IsReadOnly());
    // On a holder at the rig's head bone (hip 0.5 + chest 1 + head 0.6 above the rig), at the
    // skull's centre above it.
    engine::SceneObject* holder = head->GetObject().GetParent();
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(holder->GetComponent<engine::BoneFollower>(), nullptr);
    EXPECT_NEAR(holder->GetTransform().GetLocalPosition().y, 2.1f, 1e-4f);
    EXPECT_NEAR(head->GetTransform().GetLocalPosition().y, AvatarHairAdapter::k_skullCentreAboveHeadBone, 1e-4f);
    // The prefab has hair indices 0 to 2, so 1 finds a strand to attach to, while 9 has none and
    // must answer null.
    EXPECT_NE(avatar->GetHair()->AttachToStrand(avatar->GetTrans()->GetObject().GetTransform(), 1, 1.0f), nullptr);
    EXPECT_EQ(avatar->GetHair()->AttachToStrand(avatar->GetTrans()->GetObject().GetTransform(), 9, 1.0f), nullptr);
    EXPECT_TRUE(Destroy(*record));
}

TEST_F(AvatarHairTest, SavedHairComesBackAndGoesWithTheAvatar) {
    const std::shared_ptr<Character> record = AvatarWorld::Record("SYLPHINE", "sylphine");
    CharacterAvatar* avatar = Create(record);
    ASSERT_NE(avatar, nullptr) << m_log.GetText();
    HairHead* head = Head(*avatar);
    ASSERT_NE(head, nullptr) << m_log.GetText();
    // One strand is changed so that the record differs from the prefab; a head rebuilt from the
    // prefab alone would then fail the length comparison below.
    head->GetRoots()[1]->GetStrand()->Grow(2.5f);
    // Copied out as plain numbers, because the head and its strands are gone once the avatar is
    // destroyed.
    const std::vector<float> grown = StrandLengths(*head);
    record->Save(Character::k_saveHairFlag);
    ASSERT_NE(record->HairData, nullptr);
    EXPECT_EQ(record->HairData->Roots.size(), 3u);
    EXPECT_TRUE(Destroy(*record));
    EXPECT_EQ(HairHeadsInWorld(), 0u);
    // Roots are counted apart from heads, so a root left behind without its head would also be
    // noticed.
    EXPECT_EQ(m_avatars.World()->FindComponents<HairRoot>().size(), 0u);

    // The same record is used again, now holding hair data, so this covers rebuilding from memory;
    // the next test goes through the file.
    CharacterAvatar* again = Create(record);
    ASSERT_NE(again, nullptr);
    ASSERT_NE(Head(*again), nullptr) << m_log.GetText();
    const std::vector<float> rebuilt = StrandLengths(*Head(*again));
    ASSERT_EQ(rebuilt.size(), grown.size()) << m_log.GetText();
    for (std::size_t i = 0; i < grown.size(); ++i) EXPECT_NEAR(rebuilt[i], grown[i], 1e-3f) << i;
    EXPECT_TRUE(Destroy(*record));
    EXPECT_EQ(HairHeadsInWorld(), 0u);
}

// Her hair as she left it, read back from her saved file in a new run: each strand's length,
// the style and the colour painted into its column, and the hair texture's pixels.
TEST_F(AvatarHairTest, ACustomerLoadedFromHerFileHasHerSavedHairBack) {
    std::shared_ptr<Character> record = AvatarWorld::Record("SYLPHINE", "sylphine");
    CharacterAvatar* avatar = Create(record);
    ASSERT_NE(avatar, nullptr) << m_log.GetText();
    HairHead* head = Head(*avatar);
    ASSERT_NE(head, nullptr) << m_log.GetText();
    HairStrandColumn::Colours pink;
    pink.fill(glm::vec4(0.95f, 0.3f, 0.6f, 1.0f));
    HairStrand& curled = *head->GetRoots()[0]->GetStrand();
    HairStrand& grown = *head->GetRoots()[1]->GetStrand();
    HairStrand& coloured = *head->GetRoots()[2]->GetStrand();
    // Each strand gets a different change, style on the first, length on the second and colour on
    // the third, so a failure further down points to the property that was lost.
    curled.GetColumn()->Style(0.0f, 1.0f, 0.0f, 0.0f, HairPatternType::Curly);
    grown.Grow(6.5f);
    coloured.GetColumn()->Colour(pink, 0.0f, 1.0f, 0.0f, 0.0f, true);
    const std::vector<float> lengths = StrandLengths(*head);
    // Taken before saving as the value to compare with later. The ASSERT after it makes sure that
    // curly and straight widths differ at this point; if they were equal, the later width check
    // would pass even with the style lost.
    const float curledWidth = curled.GetColumn()->GetWidth(0.1f);
    ASSERT_NE(curledWidth, grown.GetColumn()->GetWidth(0.1f));  // the straight one's
    const glm::vec4 paint = coloured.GetColumn()->GetAverageColour(0.1f);
    // Confirms that the paint reached the column, so the comparison after loading cannot succeed
    // on an unpainted strand.
    ASSERT_NEAR(paint.r, 0.95f, 0.02f);
    ASSERT_TRUE(record->Save(Character::k_saveHairFlag)) << m_log.GetText();
    EXPECT_TRUE(Destroy(*record));
    record.reset();

    // The avatar, head and strand references above belong to the old run and must not be touched
    // from here on. Just the copied values, lengths, curledWidth and paint, carry over.
    Restart();
    // The freshly made record serves to work out the file name; the hair itself has to come from
    // the loaded file.
    const std::shared_ptr<Character> loaded =
        Character::LoadCharacter({}, Character::GetCharacterPersistenceFileName(*AvatarWorld::Record("SYLPHINE", "sylphine")));
    ASSERT_NE(loaded, nullptr) << m_log.GetText();
    ASSERT_NE(loaded->HairData, nullptr);
    CharacterAvatar* again = Create(loaded);
    ASSERT_NE(again, nullptr) << m_log.GetText();
    HairHead* back = Head(*again);
    ASSERT_NE(back, nullptr) << m_log.GetText();
    const std::vector<float> rebuilt = StrandLengths(*back);
    ASSERT_EQ(rebuilt.size(), lengths.size()) << m_log.GetText();
    for (std::size_t i = 0; i < lengths.size(); ++i) EXPECT_NEAR(rebuilt[i], lengths[i], 1e-3f) << i;
    // Finds a root by its HairIndex instead of its place in the list, so the style and colour
    // checks do not depend on the order in which roots are rebuilt. The length loop above does
    // compare by place.
    const auto strandOf = [&](int in_index) -> HairStrand* {
        for (const engine::Ref<HairRoot>& root : back->GetRoots()) {
            if (root.Get() != nullptr && root->HairIndex == in_index) return root->GetStrand();
        }
        return nullptr;
    };
    ASSERT_NE(strandOf(0), nullptr);
    ASSERT_NE(strandOf(2), nullptr);
    // The stored style and the width it produces are checked separately: the first shows that the
    // value was kept, the second that it was applied to the rebuilt column.
    EXPECT_EQ(strandOf(0)->GetColumn()->RootStyle, HairPatternType::Curly);
    EXPECT_FLOAT_EQ(strandOf(0)->GetColumn()->GetWidth(0.1f), curledWidth);  // the curly width profile
    // The colour comes back from her saved hair image, not from a fresh default.
    const glm::vec4 kept = strandOf(2)->GetColumn()->GetAverageColour(0.1f);
    // Compared with the colour measured before saving, not with the pink that was asked for, so
    // any small loss from painting itself does not count against the file.
    EXPECT_NEAR(kept.r, paint.r, 0.02f);
    EXPECT_NEAR(kept.g, paint.g, 0.02f);
    EXPECT_NEAR(kept.b, paint.b, 0.02f);
    EXPECT_TRUE(Destroy(*loaded));
}

// NONE removes the head; a character without a hair prefab shows no hair, said once.
TEST_F(AvatarHairTest, NoHairModeAndAMissingPrefabLeaveNoHead) {
    const std::shared_ptr<Character> sylphine = AvatarWorld::Record("SYLPHINE", "sylphine");
    // This character does have a prefab, so the missing head can be put down to the mode. The
    // avatar itself must still be created.
    CharacterAvatar* bald = Create(sylphine, CharacterAvatar::HairMode::NONE);
    ASSERT_NE(bald, nullptr);
    EXPECT_EQ(bald->GetHair(), nullptr);
    EXPECT_EQ(HairHeadsInWorld(), 0u);
    const std::shared_ptr<Character> lupetta = AvatarWorld::Record("LUPETTA", "lupetta");
    CharacterAvatar* missing = Create(lupetta);
    // A missing hair prefab must not stop the avatar from being made: its hair is null and an
    // error is logged.
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->GetHair(), nullptr);
    EXPECT_TRUE(m_log.Contains("AvatarHairAdapter::Create", engine::LogLevel::ERROR)) << m_log.GetText();
}

} // namespace
} // namespace game::testing
