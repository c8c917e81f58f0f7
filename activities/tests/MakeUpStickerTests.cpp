/*
 * Drives the sticker mode and the lens mode with item taps and finger input, and checks where
 * stickers end up, how they scale and turn, and what is recorded. Stickers are held in the
 * avatar's attachment list: a press picks one, the lift decides whether it stays on the head or
 * falls, and with two fingers down OnUpdate() turns their movement into scale and rotation.
 * Positions are given in world units and converted to the screen just before they are used as
 * input. The lens test needs no finger input, as the taps alone do the work.
 */
#include "activities/banks/BankLookups.h"
#include "activities/makeup/MakeUpActivityStickers.h"
#include "activities/tests/MakeUpFixture.h"
#include "character/attachments/CharacterAttachments.h"
#include "character/attachments/PlacedObjects.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/tests/SkeletonTestData.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace game::testing {
namespace {

using AS = Attachment::AttachmentState;

// A head bone at (1, 2) turned a quarter anticlockwise: its x axis points up the screen.
constexpr const char* k_headSkeleton = R"({"skeleton": {"name": "head"},
    "bones": [{"name": "root"}, {"name": "head", "parent": "root", "x": 1, "y": 2, "rotation": 90}]})";

class MakeUpStickerTest : public ::testing::Test {
protected:
    // The layer list has "Sticker" at index 8, the layer of the prefab's Image child; the two
    // numbers must stay in step. The 1 x 1 collider makes a sticker at the origin reach 0.5 to
    // each side, so a press at (0.2, 0.2) hits it and one at (3, 3) does not.
    MakeUpStickerTest() {
        engine::testing::TestWorld& world = m_world.World();
        world.WriteData("EngineSettings.json", R"({"layers": ["Default", "", "", "", "", "UI", "", "", "Sticker"]})");
        world.WriteData("Prefabs/MakeUp/MakeUpSticker.json", R"({"name": "Sticker", "components": [{"type": "MakeUpSticker"}],
            "children": [{"name": "Image", "layer": 8, "components": [{"type": "BoxCollider2D", "m_size": [1, 1]}]}]})");
        world->CreateObject("Camera").AddComponent<engine::Camera>()->m_orthographicSize = 5.0f;
        m_animation = world->CreateObject("Avatar").AddComponent<engine::SkeletonAnimation>();
        m_animation->m_skeletonDataAsset = engine::testing::MakeTestSkeletonAsset({}, k_headSkeleton);
        EXPECT_TRUE(m_animation->Initialize(false));
        m_animation->GetSkeleton()->UpdateWorldTransform();
        m_avatar.m_animation = m_animation;
        m_avatar.m_attachments = &m_attachments;
    }
    static glm::vec2 Screen(glm::vec2 in_world) { return ScreenOf(in_world); }
    // Entries stand in the order they were added, 0 being the oldest. The pointer is followed
    // directly, so the index must name a sticker that still exists.
    MakeUpSticker& Sticker(std::size_t in_index) { return *m_attachments.GetEntries()[in_index].m_sticker.Get(); }
    // Picks the top sticker at the world origin, puts it at in_world and lets go.
    void DropAt(MakeUpActivityStickers& io_stickers, glm::vec3 in_world) {
        // A sticker has to lie under the origin for the press to find it. If none does, the
        // assertion leaves only this function and the calling test goes on.
        io_stickers.OnInputDown(Screen({0.0f, 0.0f}));
        ASSERT_NE(io_stickers.GetDraggingSticker(), nullptr);
        io_stickers.GetDraggingSticker()->GetObject().GetTransform().SetPosition(in_world);
        io_stickers.OnInputUp();
    }

    TextureServiceWorld m_world;
    // Initialised from m_world, so it must stay declared after it.
    engine::Input m_input{m_world.World().GetWorld()};
    engine::SkeletonAnimation* m_animation = nullptr;
    CharacterAttachments m_attachments;
    FakeAvatar m_avatar;
    RecordingFeedback m_feedback;
};

TEST_F(MakeUpStickerTest, TheTargetIsTheFingerAboveInTheTurnedHeadBonesSpace) {
    MakeUpActivityStickers stickers(m_avatar, m_feedback);
    struct Case { glm::vec2 m_world; glm::vec3 m_target; };
    // The target is taken 0.5 above the finger. For the finger at (3, 4.5) that is (3, 5), which
    // is (2, 3) away from the bone; turned back by 90 degrees, the 3 upwards becomes x = 3 and the
    // 2 to the right becomes y = -2.
    const Case k_cases[] = {{{1.0f, 2.5f}, {1.0f, 0.0f, 0.0f}}, {{0.0f, 1.5f}, {0.0f, 1.0f, 0.0f}}, {{3.0f, 4.5f}, {3.0f, -2.0f, 0.0f}}};
    for (const Case& c : k_cases) {
        const glm::vec3 target = stickers.CalculateTargetPos(Screen(c.m_world));
        EXPECT_NEAR(target.x, c.m_target.x, 1e-3f) << c.m_world.x << "," << c.m_world.y;
        EXPECT_NEAR(target.y, c.m_target.y, 1e-3f) << c.m_world.x << "," << c.m_world.y;
        EXPECT_EQ(target.z, 0.0f);
    }
}

// Two stickers under the finger: the later (drawn on top) is dragged; a miss drags nothing.
TEST_F(MakeUpStickerTest, TheTopStickerUnderTheFingerIsPicked) {
    MakeUpActivityStickers stickers(m_avatar, m_feedback);
    stickers.OnItemSelected("star", LockBank::LockType::NONE, false);
    stickers.OnItemSelected("heart", LockBank::LockType::NONE, false);
    ASSERT_EQ(m_attachments.GetStickerCount(), 2);
    EXPECT_EQ(Sticker(1).SortingOrder, 2);
    EXPECT_EQ(Sticker(1).ImageName, "heart");
    EXPECT_EQ(Sticker(1).Atlas, "MakeUpStickers");
    EXPECT_EQ(Sticker(0).GetAttachment()->GetState(), AS::ATTACHED);
    EXPECT_TRUE(engine::Input::Current()->IsMultiTouchEnabled());
    EXPECT_TRUE(m_feedback.m_sounds.empty());

    stickers.OnInputDown(Screen({3.0f, 3.0f}));
    EXPECT_EQ(stickers.GetDraggingSticker(), nullptr);
    stickers.OnInputUp();
    stickers.OnInputDown(Screen({0.2f, 0.2f}));
    EXPECT_EQ(stickers.GetDraggingSticker(), &Sticker(1));
    stickers.OnInputUp();
    stickers.OnStop();
    EXPECT_FALSE(engine::Input::Current()->IsMultiTouchEnabled());
}

// The head area is inclusive; outside, the sticker falls; every drop scores one. Ten stickers
// fill the list, those that fell included.
TEST_F(MakeUpStickerTest, DropsKeepOnTheHeadAreaFreeOutsideAndTenIsTheLimit) {
    MakeUpActivityStickers stickers(m_avatar, m_feedback);
    stickers.OnItemSelected("star", LockBank::LockType::NONE, false);
    const glm::vec3 centre{1.0f, 6.5f, 0.0f};  // head bone + (0, 4.5)
    // Exactly on the area's corner, at (5.25, 0.5): 4.25 to the side and 6 down are still inside.
    // These numbers are exact in floating point, so rounding does not blur the edge.
    DropAt(stickers, centre + glm::vec3(4.25f, -6.0f, 0.0f));
    EXPECT_EQ(Sticker(0).GetAttachment()->GetState(), AS::ATTACHED);
    // DropAt() presses at the origin, so the sticker has to go back there first. The next drop is
    // 0.05 beyond the side.
    Sticker(0).GetObject().GetTransform().SetPosition(glm::vec3(0.0f));
    DropAt(stickers, centre + glm::vec3(-4.3f, 0.0f, 0.0f));
    EXPECT_EQ(Sticker(0).GetAttachment()->GetState(), AS::FREE);
    EXPECT_EQ(m_feedback.m_sounds, (std::vector<std::string>{"SFX_Tool_Use_STICKERS", "SFX_Tool_Use_STICKERS_Remove"}));
    ASSERT_EQ(m_feedback.m_scores.size(), 2u);
    EXPECT_EQ(m_feedback.m_scores[1].m_subTask, "MakeUp_STICKERS");
    EXPECT_EQ(m_feedback.m_scores[1].m_score, 1.0f);

    // With the star already listed, the tenth heart would be the eleventh entry and is refused,
    // even though the star has fallen.
    for (int i = 0; i < 10; ++i) stickers.OnItemSelected("heart", LockBank::LockType::NONE, false);
    EXPECT_EQ(m_attachments.GetStickerCount(), 10);
    EXPECT_EQ(m_attachments.GetEntries().size(), 10u);
}

// Widening the fingers by 2 units raises the scale by 0.6; it stays in [0.5, 2]; turning the
// second finger about the first turns the sticker as much.
TEST_F(MakeUpStickerTest, TwoFingersScaleWithinTheClampsAndTurn) {
    MakeUpActivityStickers stickers(m_avatar, m_feedback);
    stickers.OnItemSelected("star", LockBank::LockType::NONE, false);
    engine::Input& input = *engine::Input::Current();
    stickers.OnInputDown(Screen({0.0f, 0.0f}));
    ASSERT_NE(stickers.GetDraggingSticker(), nullptr);
    Attachment& attachment = *Sticker(0).GetAttachment();
    input.PressFinger(0, Screen({0.0f, 0.0f}));
    input.PressFinger(1, Screen({2.0f, 0.0f}));
    // The input has to take in the moved finger first, so that OnUpdate() reads the new position.
    const auto touchAt = [&](glm::vec2 in_world) {
        input.MoveFinger(1, Screen(in_world));
        input.Update();
        stickers.OnUpdate();
    };
    struct Case { glm::vec2 m_second; float m_scale; };
    // Each step starts from the last scale, at 0.3 per unit. From 4 to 10 would give 3.4 and is
    // held at 2; from 10 to 9 takes 0.3 off that 2, not off 3.4; from 9 to 0.5 would end at -0.85
    // and is held at 0.5. The order of the cases therefore matters.
    const Case k_cases[] = {{{2.0f, 0.0f}, 1.0f}, {{4.0f, 0.0f}, 1.6f}, {{10.0f, 0.0f}, 2.0f}, {{9.0f, 0.0f}, 1.7f}, {{0.5f, 0.0f}, 0.5f}};
    for (const Case& c : k_cases) {
        touchAt(c.m_second);
        EXPECT_NEAR(attachment.ScaleOffset.x, c.m_scale, 1e-4f) << c.m_second.x;
        EXPECT_EQ(attachment.ScaleOffset.x, attachment.ScaleOffset.y);
    }
    const glm::quat before = attachment.RotationOffset;
    // The second finger keeps its distance of 0.5 from the first, so only the angle changes. The
    // check below compares the size of the turn and not its direction.
    touchAt({0.5f * std::cos(glm::radians(30.0f)), 0.5f * std::sin(glm::radians(30.0f))});
    const glm::quat turn = attachment.RotationOffset * glm::inverse(before);
    EXPECT_NEAR(std::abs(glm::degrees(glm::eulerAngles(turn).z)), 30.0f, 1e-2f);
    stickers.OnInputUp();
    // The tutorials hear of the placed sticker and, once per gesture, of the second finger.
    EXPECT_EQ(m_feedback.m_messages, (std::vector<std::string>{"MakeUpStickerPlaced", "MakeUpStickerTwoFingers"}));
}

class MakeUpLensTest : public MakeUpFixture {};

// A new lens is applied, saved and scored; the same one again changes nothing but is still told.
TEST_F(MakeUpLensTest, ALensIsAppliedOnceAndEveryTapIsTold) {
    m_world.World().WriteData("MakeUp/MakeUpBank.json",
                              R"({"lens_blue": {"Category": "Contacts", "Slots": {"eyes": {"Attachment": "eyelash_left", "Image": "MakeUp/blue"}}}})");
    InstallBankLookups(m_world.World().GetWorld());
    MakeUpActivityTextureSwap lenses(m_avatar, m_feedback);
    lenses.OnItemSelected("lens_blue", LockBank::LockType::NONE, false);
    lenses.OnItemSelected("lens_blue", LockBank::LockType::NONE, false);
    engine::ScopedLogCapture log;
    // An unknown id is logged and goes no further: no success, score or message is added, and
    // lens_blue stays the saved lens.
    lenses.OnItemSelected("lens_none", LockBank::LockType::NONE, true);
    EXPECT_TRUE(log.Contains("no item 'lens_none'", engine::LogLevel::WARNING));
    EXPECT_EQ(m_avatar.m_successes, 1);
    ASSERT_EQ(m_feedback.m_scores.size(), 1u);
    EXPECT_EQ(m_feedback.m_scores[0].m_subTask, "MakeUp_CONTACTS");
    EXPECT_EQ(m_feedback.m_messages, (std::vector<std::string>{"ContactsSelected_lens_blue", "ContactsSelected_lens_blue"}));
    EXPECT_EQ(m_makeUp->CreateData().MakeUp, std::vector<std::string>{"lens_blue"});
}

} // namespace
} // namespace game::testing
