// The hand avatar: one per record, rings on the five ring slots, snapping to the nearest vacant
// slot, the touch-area highlight, the per-character colouring and a destroy that leaves nothing.

#include "character/hand/CharacterHand.h"
#include "character/hand/CharacterHandAvatarService.h"
#include "character/model/Character.h"
#include "character/nails/CharacterNails.h"
#include "character/tests/TextureFixtures.h"
#include "character/texture/HandTextureSet.h"
#include "character/texture/TextureRegion.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "framework/core/LocalDirector.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

namespace game::testing {
namespace {

// Five fingers one unit apart, each with a ring slot at y 1 and a nail tip at y 2; a palm and a
// cuff region.
std::string HandSkeleton() {
    std::string bones = R"({ "name": "root" })";
    const char* fingers[] = {"thumb", "index", "middle", "ring", "little"};
    // The two arrays run in step, finger by finger. The ring finger's slot breaks the naming
    // pattern, so the names are spelled out; they must match CharacterHand::k_ringBones, by which
    // the tests look rings up.
    const char* slots[] = {"thumb_ring_slot", "index_ring_slot", "middle_ring_slot", "ring_finger_ring_slot", "little_ring_slot"};
    for (int i = 0; i < 5; ++i) {
        // Doubled braces are fmt's escape for a literal brace. For i = 2 the three lines give
        // middle_bone at x 2 under root, middle_ring_slot at (2, 1) and middle_bone_tip at (2, 2),
        // since a child's offset is added to its parent's.
        bones += fmt::format(R"(, {{ "name": "{0}_bone", "parent": "root", "x": {1} }})", fingers[i], i);
        bones += fmt::format(R"(, {{ "name": "{0}", "parent": "{1}_bone", "y": 1 }})", slots[i], fingers[i]);
        bones += fmt::format(R"(, {{ "name": "{0}_bone_tip", "parent": "{0}_bone", "y": 2 }})", fingers[i]);
    }
    return R"({ "skeleton": { "name": "hand" }, "bones": [ )" + bones + R"( ],
      "slots": [ { "name": "palm", "bone": "root", "attachment": "palm" }, { "name": "cuff", "bone": "root", "attachment": "cuff" } ],
      "skins": { "default": { "palm": { "palm": { "width": 1, "height": 1 } }, "cuff": { "cuff": { "width": 1, "height": 1 } } } },
      "animations": { "idle": { "bones": { "root": { "rotate": [ { "time": 0, "value": 0 }, { "time": 1, "value": 0 } ] } } } } })";
}

// Two 8 x 8 regions side by side, named after the skeleton's attachments. The fixture writes this
// text to two folders, and each needs a hand.png beside it because the first line names the page.
constexpr const char* k_handAtlas = R"(hand.png
size: 16, 16
format: RGBA8888
filter: Nearest, Nearest
repeat: none
palm
  rotate: false
  xy: 0, 0
  size: 8, 8
  orig: 8, 8
  offset: 0, 0
  index: -1
cuff
  rotate: false
  xy: 8, 0
  size: 8, 8
  orig: 8, 8
  offset: 0, 0
  index: -1
)";

// Provides the avatar service and nothing else; the fixture's scene creates it by its registered
// name.
class HandTestDirector final : public LocalDirector {
public:
    std::string GetDirectorName() const override { return "HandTestDirector"; }

protected:
    void OnRegisteringLocalServices() override { m_serviceProvider->RegisterService<CharacterHandAvatarService>(); }
};

class HandTest : public ::testing::Test {
protected:
    HandTest() {
        engine::testing::TestWorld& world = m_textures.World();
        world.WriteData("Skeletons/TestHand/TestHand.json", HandSkeleton());
        world.WriteData("Skeletons/TestHand/TestHand.atlas", k_handAtlas);
        world.WriteData("Skeletons/TestHand/hand.png", EncodePattern(16, 16));
        world.WriteData("Nails/HandAvatar/skeleton.atlas.txt", k_handAtlas);
        world.WriteData("Nails/HandAvatar/hand.png", EncodePattern(16, 16, 200));
        world.WriteData("Nails/CharacterHandAvatar.json",
                        R"({"name": "Hand", "components": [{"type": "SkeletonAnimation", "m_skeletonDataAsset": "Skeletons/TestHand/TestHand"}]})");
        // Skin and Cuff are the keys the colour entries below use. zenobe lists Skin and leaves
        // Cuff out, which gives ColouringByCharacter one unchanged part and one missing part.
        world.WriteData("Nails/HandParts.json", R"({"Skin": {"Slots": ["palm"]}, "Cuff": {"Slots": ["cuff"]}})");
        world.WriteData("Characters/CharacterHands.json", R"({"zenobe": {"Skin": "Unchanged"}})");
        // The scene file names its component type as a string, so the type has to be registered
        // before the scene is loaded.
        world->GetComponentRegistry().Register<HandTestDirector>("HandTestDirector");
        world.WriteData("Scenes/Hands.json", R"({"objects": [{"name": "Director", "components": [{"type": "HandTestDirector"}]}]})");
        world->LoadSceneNow("Hands");
        world.Step(3);
        m_director = world->FindComponent<HandTestDirector>();
    }
    static std::shared_ptr<Character> Record(std::string_view in_char, std::string_view in_name,
                                             std::optional<CharacterHandData> in_hand = std::nullopt) {
        Character::Data data;
        data.Char = std::string(in_char);
        data.Name = std::string(in_name);
        data.Type = "CUSTOMER";
        data.HandData = std::move(in_hand);
        return Character::FromData(std::move(data), "test");
    }
    CharacterHandAvatarService& Hands() { return *m_director->GetService<CharacterHandAvatarService>(); }
    CharacterHandAvatar* Create(const std::shared_ptr<Character>& in_char) {
        return Hands().CreateHandAvatar(in_char, AttachmentPolicy::ALLOW_ALL, glm::vec3(0.0f));
    }
    // Gives the region's mean colour as bytes. Adding 0.5 before the cast rounds instead of
    // cutting off: 0.5 becomes 127.5, then 128. in_slot must name a region of the set, as the
    // found pointer is used directly.
    static Colour32 RegionColour(CharacterHandAvatar& in_avatar, const char* in_slot) {
        TextureRegion* region = in_avatar.GetTextureSet().FindRegion(in_slot);
        region->PrepareDefaultWorkRegion();
        const Colour average = region->GetAverageColour();
        return {static_cast<uint8_t>(average.r * 255.0f + 0.5f), static_cast<uint8_t>(average.g * 255.0f + 0.5f),
                static_cast<uint8_t>(average.b * 255.0f + 0.5f), static_cast<uint8_t>(average.a * 255.0f + 0.5f)};
    }

    // Declared first so that it is built before the world and destroyed after it: messages logged
    // while the fixture sets up are captured too.
    engine::ScopedLogCapture m_log;
    TextureServiceWorld m_textures;
    HandTestDirector* m_director = nullptr;
};

// An empty slot name asks for a vacant slot, and the loop relies on the slots being filled in
// finger order: ring i must land on slot i.
TEST_F(HandTest, ARingOnEachFingerThenNoSlotIsLeft) {
    const std::shared_ptr<Character> record = Record("SYLPHINE", "sylphine");
    CharacterHandAvatar* avatar = Create(record);
    ASSERT_NE(avatar, nullptr) << m_log.GetText();
    EXPECT_EQ(record->GetHandAvatar(), avatar);
    EXPECT_EQ(Create(record), nullptr);  // one per record
    CharacterHand& hand = avatar->GetHand();
    const engine::Transform& skeleton = avatar->GetSkeletonAnim()->GetTransform();
    for (std::size_t i = 0; i < CharacterHand::k_fingerCount; ++i) {
        engine::SceneObject* ring = hand.AddRing("ring_star", "", false);
        ASSERT_NE(ring, nullptr) << i;
        // On its finger's slot, at once: the hand is scaled 2.1 and the fingers are a unit apart.
        const engine::Bone* bone = hand.GetIndexedRingBone(static_cast<int>(i));
        // The bone's position is in skeleton units and the ring's in world units, so the bone's
        // goes through the skeleton's transform first. For i = 3 the slot at (3, 1) becomes (6.3,
        // 2.1).
        const glm::vec3 at = skeleton.TransformPoint({bone->GetWorldX(), bone->GetWorldY(), 0.0f});
        EXPECT_NEAR(ring->GetTransform().GetPosition().x, at.x, 1e-4f) << i;
        EXPECT_NEAR(ring->GetTransform().GetPosition().y, at.y, 1e-4f) << i;
        EXPECT_NEAR(at.x, 2.1f * static_cast<float>(i), 1e-4f);
        EXPECT_EQ(hand.GetRings().at(std::string(CharacterHand::k_ringBones[i])), "ring_star");
    }
    EXPECT_EQ(hand.AddRing("ring_heart", "", false), nullptr);
    EXPECT_EQ(hand.AddRing("ring_heart", "index_ring_slot", false), nullptr);  // taken
    EXPECT_EQ(hand.GetClosestVacantIndexedRingBone({0.0f, 2.1f}), -1);          // none vacant
    // Rebuilding a saved ring on a taken slot leaves the record alone.
    EXPECT_NE(hand.AddRing("ring_heart", "index_ring_slot", true), nullptr);
    // The last argument marks a ring rebuilt from saved data: an object was made, yet the slot
    // still reads ring_star and the count stays at five.
    EXPECT_EQ(hand.GetRings().at("index_ring_slot"), "ring_star");
    EXPECT_EQ(hand.CreateData().Rings.size(), 5u);
}

TEST_F(HandTest, RingsSnapToTheNearestVacantSlotAndMove) {
    CharacterHandAvatar* avatar = Create(Record("SYLPHINE", "sylphine", CharacterHandData{{{"thumb_ring_slot", "ring_star"}}}));
    ASSERT_NE(avatar, nullptr);
    CharacterHand& hand = avatar->GetHand();
    EXPECT_EQ(hand.GetRings().size(), 1u);  // the saved ring is rebuilt
    // Scaled by 2.1, the slots lie at y 2.1 and x 0, 2.1, 4.2, 6.3 and 8.4. The point (4.2, 9.0)
    // is 6.9 above its nearest slot and so gets -1, although four slots are vacant.
    struct Case { glm::vec2 m_at; int m_slot; };
    const Case k_cases[] = {{{0.0f, 2.1f}, 1},      // the thumb is taken: the index, 2.1 away
                            {{4.3f, 2.1f}, 2},      // nearest the middle finger
                            {{4.2f, 9.0f}, -1},     // 4 or more from every slot
                            {{1.05f, 2.1f}, 1}};    // a tie keeps the lower index
    for (const Case& c : k_cases) EXPECT_EQ(hand.GetClosestVacantIndexedRingBone(c.m_at), c.m_slot) << c.m_at.x << "," << c.m_at.y;
    engine::SceneObject* ring = hand.AddRing("ring_heart", "middle_ring_slot", false);
    ASSERT_NE(ring, nullptr);
    // A taken slot and an unknown one are both refused, and the ring keeps its place: RemoveRing
    // still finds it recorded.
    EXPECT_FALSE(hand.ReattachRing(*ring, "thumb_ring_slot"));
    EXPECT_FALSE(hand.ReattachRing(*ring, "wrist"));
    // Removing takes the ring out of the record but leaves its object alive. The second removal
    // therefore fails, while the same object can still be attached to another slot.
    EXPECT_TRUE(hand.RemoveRing(*ring));
    EXPECT_FALSE(hand.RemoveRing(*ring));
    EXPECT_TRUE(hand.ReattachRing(*ring, "little_ring_slot"));
    EXPECT_EQ(hand.GetRings(), (std::map<std::string, std::string>{{"thumb_ring_slot", "ring_star"}, {"little_ring_slot", "ring_heart"}}));
}

TEST_F(HandTest, TheHighlightPulsesAndFades) {
    CharacterHandAvatar* avatar = Create(Record("SYLPHINE", "sylphine"));
    ASSERT_NE(avatar, nullptr);
    CharacterHand& hand = avatar->GetHand();
    hand.SetNailTouchAreaVisibilityAnimationType(CharacterHand::NailTouchAreaAnimation::PULSE);
    struct Case { int m_frames; float m_visibility; };
    // At 60 frames a second: up by 0.79 s, down by 1.57 s, hidden to 6.28 s, then again.
    const Case k_cases[] = {{47, 1.0f}, {47, 0.0f}, {200, 0.0f}, {82, 0.0f}, {47, 1.0f}};
    // The highlight is not reset between cases, so the frames add up to 47, 94, 294, 376 and 423,
    // or 0.78, 1.57, 4.9, 6.27 and 7.05 seconds. The last is about 0.77 seconds into the second
    // cycle, near its peak.
    for (const Case& c : k_cases) {
        for (int i = 0; i < c.m_frames; ++i) hand.Update(1.0f / 60.0f);
        EXPECT_NEAR(hand.GetNailTouchAreaVisibility(), c.m_visibility, 0.02f) << c.m_frames;
    }
    // Turning it off fades it rather than cutting it. From near 1, a quarter second brings it to
    // about 0.5, a rate of 2 a second; the next half second would overshoot, so the exact 0 shows
    // that it is clamped.
    hand.SetNailTouchAreaVisibilityAnimationType(CharacterHand::NailTouchAreaAnimation::OFF);
    hand.Update(0.25f);
    EXPECT_NEAR(hand.GetNailTouchAreaVisibility(), 0.5f, 0.03f);
    hand.Update(0.5f);
    EXPECT_EQ(hand.GetNailTouchAreaVisibility(), 0.0f);
    for (int nail = 0; nail < 5; ++nail) EXPECT_NE(hand.GetNailTouchArea(nail), nullptr);
    EXPECT_EQ(hand.GetNailTouchArea(5), nullptr);
}

TEST_F(HandTest, ColouringByCharacter) {
    // No entry: every part as packaged. An entry: "Unchanged" parts stay, parts it lacks are hidden.
    CharacterHandAvatar* plain = Create(Record("SYLPHINE", "sylphine"));
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(m_log.Contains("'sylphine' has no hand colours", engine::LogLevel::WARNING));
    const Colour32 palm = RegionColour(*plain, "palm");
    const Colour32 cuff = RegionColour(*plain, "cuff");
    EXPECT_EQ(palm.a, 255);
    EXPECT_EQ(cuff.a, 255);
    // The first avatar is still alive here: the limit of one is per record, so another record gets
    // its own.
    CharacterHandAvatar* zenobe = Create(Record("ZENOBE", "zenobe"));
    ASSERT_NE(zenobe, nullptr);
    EXPECT_EQ(RegionColour(*zenobe, "palm"), palm);
    EXPECT_EQ(RegionColour(*zenobe, "cuff").a, 0);
}

// A record without nails shows five default ones, and saving the hand writes them with the
// rings; other flags leave both records alone.
TEST_F(HandTest, SavingTheHandWritesItsNailsAndRings) {
    for (const int flags : {Character::k_saveNailsFlag, Character::k_saveAttachmentsFlag}) {
        const std::shared_ptr<Character> record = Record("SYLPHINE", "sylphine", CharacterHandData{{{"index_ring_slot", "ring_star"}}});
        CharacterHandAvatar* avatar = Create(record);
        ASSERT_NE(avatar, nullptr);
        EXPECT_EQ(avatar->GetNails().CreateData().Nails.size(), CharacterNails::k_nailCount);
        // The record came with hand data, so it is cleared first: if it is there after Save, the
        // save wrote it from the avatar.
        record->HandData.reset();
        EXPECT_TRUE(record->Save(flags));
        const bool saved = flags == Character::k_saveNailsFlag;
        ASSERT_EQ(record->NailsData != nullptr, saved) << flags;
        ASSERT_EQ(record->HandData != nullptr, saved) << flags;
        if (saved) {
            EXPECT_EQ(record->NailsData->Nails.size(), CharacterNails::k_nailCount);
            EXPECT_EQ(record->HandData->Rings.size(), 1u);
        }
        EXPECT_TRUE(Hands().DestroyAvatar(*record));
    }
}

TEST_F(HandTest, DestroyLeavesNothingAndUnlinks) {
    const std::shared_ptr<Character> record = Record("SYLPHINE", "sylphine", CharacterHandData{{{"index_ring_slot", "ring_star"}}});
    CharacterHandAvatar* avatar = Create(record);
    ASSERT_NE(avatar, nullptr);
    // A Ref reads as null once its object is gone, so it can still be asked after the destroy.
    const engine::Ref<engine::SceneObject> touchArea(avatar->GetHand().GetNailTouchArea(0));
    // Shows that textures were loaded at all; without it the final count of 0 would prove nothing.
    ASSERT_GT(m_textures.Service().GetTextureCount(), 0);
    EXPECT_TRUE(Hands().DestroyAvatar(*record));
    // A second destroy finds no avatar and reports false. The record and the service are unlinked
    // at once; the scene objects and textures are checked after one more step.
    EXPECT_FALSE(Hands().DestroyAvatar(*record));
    EXPECT_EQ(record->GetHandAvatar(), nullptr);
    EXPECT_EQ(Hands().TryGetAvatar(*record), nullptr);
    m_textures.World().Step();
    EXPECT_EQ(touchArea.Get(), nullptr);
    EXPECT_EQ(m_textures.World()->FindObject(CharacterHandAvatarService::k_containerName), nullptr);
    EXPECT_EQ(m_textures.Service().GetTextureCount(), 0);
}

} // namespace
} // namespace game::testing
