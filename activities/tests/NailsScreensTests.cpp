// The single-nail screen over a real hand avatar: "copy_to_all" saves the copied hand, the
// neighbouring nails wrap round the hand and take the enlarged nail's decorations with them, and
// "finish" writes them back before anything is saved.

#include "activities/ActivitiesInstall.h"
#include "activities/nails/FSNails.h"
#include "activities/nails/NailView.h"
#include "activities/nails/NailsSceneController.h"
#include "activities/tests/NailHandFixture.h"
#include "character/hand/CharacterHandAvatar.h"
#include "character/hand/CharacterHandAvatarService.h"
#include "character/model/Character.h"
#include "character/model/ItemLookups.h"
#include "character/nails/CharacterNails.h"
#include "character/tests/TextureFixtures.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/serial/ComponentRegistry.h"
#include "framework/core/LocalDirector.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

namespace game::testing {
namespace {

using Regions = CharacterNails::Regions;

// Gives the test scene the avatar service the nail screens rely on. The scene file names this
// class as a component, so it is registered under that name before the scene is loaded.
class NailsHandDirector final : public LocalDirector {
public:
    std::string GetDirectorName() const override { return "NailsHandDirector"; }

protected:
    void OnRegisteringLocalServices() override { m_serviceProvider->RegisterService<CharacterHandAvatarService>(); }
};

// Five fingers one unit apart with their ring slots and nail tips.
std::string HandSkeleton() {
    // Parents are written before their children, as a Spine skeleton needs, so the root comes
    // first and a finger's bone precedes its slot and tip.
    std::string bones = R"({ "name": "root" })";
    const char* fingers[] = {"thumb", "index", "middle", "ring", "little"};
    // The ring finger's slot does not follow the pattern of the others, so the names are listed
    // and not built from the finger names.
    const char* slots[] = {"thumb_ring_slot", "index_ring_slot", "middle_ring_slot", "ring_finger_ring_slot", "little_ring_slot"};
    for (int i = 0; i < 5; ++i) {
        // Doubled braces are literal braces to fmt. For i = 3 this adds "ring_bone" at x 3, and
        // the lines below add its slot one unit up and "ring_bone_tip" two units up.
        bones += fmt::format(R"(, {{ "name": "{0}_bone", "parent": "root", "x": {1} }})", fingers[i], i);
        bones += fmt::format(R"(, {{ "name": "{0}", "parent": "{1}_bone", "y": 1 }})", slots[i], fingers[i]);
        // The tests compare sticker bones with GetBoneForRegion, so these tip names have to agree
        // with it.
        bones += fmt::format(R"(, {{ "name": "{0}_bone_tip", "parent": "{0}_bone", "y": 2 }})", fingers[i]);
    }
    return R"({ "skeleton": { "name": "hand" }, "bones": [ )" + bones + R"( ], "slots": [], "skins": { "default": {} } })";
}

// Runs the single-nail screen state against a scene loaded from data written here. A message goes
// to FSNails, which works through the scene controller on the customer's hand avatar and the
// enlarged NailView; the tests then read the nails' data or the saved customer record.
class NailsScreensTest : public ::testing::Test {
protected:
    // The atlas text and the hand pages use 16 and 80 as plain numbers, so they must change
    // together with this: 5 * 16 = 80.
    static constexpr int k_nail = 16;

    NailsScreensTest() {
        engine::testing::TestWorld& world = m_textures.World();
        InstallActivities(world.GetWorld());
        std::string atlas = "hand.png\nsize: 80, 16\nformat: RGBA8888\nfilter: Linear, Linear\nrepeat: none\n";
        for (std::size_t i = 0; i < CharacterNails::k_nailCount; ++i) {
            atlas += fmt::format("{}\n  rotate: false\n  xy: {}, 0\n  size: 16, 16\n  orig: 16, 16\n  offset: 0, 0\n  index: -1\n",
                                 CharacterNails::k_regionNames[i], k_nail * static_cast<int>(i));
        }
        world.WriteData("Skeletons/TestHand/TestHand.json", HandSkeleton());
        world.WriteData("Skeletons/TestHand/TestHand.atlas", atlas);
        world.WriteData("Skeletons/TestHand/hand.png", EncodeSolid(80, 16, {0, 0, 0, 0}));
        // The avatar's nail page uses the same atlas text as the skeleton, so the nail regions
        // have the same names and places in both.
        world.WriteData("Nails/HandAvatar/skeleton.atlas.txt", atlas);
        world.WriteData("Nails/HandAvatar/hand.png", EncodeSolid(80, 16, {0, 0, 0, 0}));
        world.WriteData("Nails/CharacterHandAvatar.json",
                        R"({"name": "Hand", "components": [{"type": "SkeletonAnimation", "m_skeletonDataAsset": "Skeletons/TestHand/TestHand"}]})");
        world.WriteData("Nails/HandParts.json", "{}");
        world.WriteData("Characters/CharacterHands.json", R"({"morvella": {}})");
        world.WriteData("Prefabs/MakeUp/MakeUpSticker.json", R"({"name": "Sticker", "components": [{"type": "MakeUpSticker"}, {"type": "SpriteRenderer"}]})");
        world.WriteData("CharacterTextures/nails/shape/shape_round.bytes", EncodeSolid(k_nail, k_nail, {128, 128, 128, 255}));
        world.WriteData("CharacterTextures/nails/tips/tip_base.bytes", EncodeSolid(k_nail, k_nail, {255, 255, 255, 255}));
        world.WriteData("CharacterTextures/nails/tips/tip_french.bytes", EncodeSolid(k_nail, k_nail, {0, 0, 200, 255}));
        world->GetComponentRegistry().Register<NailsHandDirector>("NailsHandDirector");
        world.WriteData("Scenes/Nails.json", R"({"objects": [{"name": "Director", "components": [{"type": "NailsHandDirector"}]},
            {"name": "Controller", "components": [{"type": "NailsSceneController"}]},
            {"name": "FingerAndNail", "children": [{"name": "NailView", "components": [{"type": "MeshFilter"}, {"type": "MeshRenderer"},
                                                                                      {"type": "MeshCollider"}, {"type": "NailView"}]}]}]})");
        world->LoadSceneNow("Nails");
        // The scene gets a few frames to start up before the controller is looked for and used.
        world.Step(3);
        // Bank lookups the fixture's images stand for (the packaged bank has other items).
        NailItemLookup& items = world->GetContext().Get<NailItemLookup>();
        // Set after the scene has started so that these functions are the ones in force when the
        // customer's nails are made. Only "round" is known as a shape; the tests here do not
        // change the shape.
        items.m_findImage = [](std::string_view in_id, bool in_shape) -> std::optional<std::string> {
            if (in_shape) return in_id == "round" ? std::optional<std::string>("shape_round") : std::nullopt;
            if (in_id == "pattern_base") return std::string("tip_base");
            return in_id == "french" ? std::optional<std::string>("tip_french") : std::nullopt;
        };
        items.m_firstItem = [](bool in_shape) { return std::string(in_shape ? "round" : "pattern_base"); };

        Character::Data data;
        data.Char = "MORVELLA";
        data.Name = "morvella";
        data.Type = "CUSTOMER";
        m_record = Character::FromData(data, "test");
        m_controller = world->FindComponent<NailsSceneController>();
        // The controller is initialised before it gets a customer, and the state is built last, on
        // a controller that already has one.
        m_controller->Init();
        m_controller->SetCustomer(m_record);
        m_state = std::make_shared<FSNails>(*m_controller);
    }

    // Dereferences the controller's nails, so a test first asserts that the customer's hand avatar
    // exists and prints the log if it does not.
    CharacterNails& Nails() { return *m_controller->GetNails(); }
    // A sticker on the enlarged nail through the sticker activity.
    void PlaceSticker() {
        // The activity must be the current one before an item is applied to it. The new sticker
        // sits on the enlarged nail; the hand's data gets it when a message such as "next_nail" or
        // "finish" is handled.
        m_state->ChangeActivity(NailsActivityType::STICKERS);
        m_state->ApplyNailsItem(NailsActivityType::STICKERS, "nail_sticker_heart", LockBank::LockType::NONE);
    }
    // A missing nail or one without attachment data counts as 0, so the count can be taken before
    // the first sticker exists.
    static std::size_t Stickers(const CharacterNails::Data::Nail* in_nail) {
        return in_nail != nullptr && in_nail->Attachments ? in_nail->Attachments->stickers.size() : 0;
    }

    // Declared first, so it captures while the world and scene are set up and is destroyed after
    // them.
    engine::ScopedLogCapture m_log;  // the scene has no camera, UI or flow service
    TextureServiceWorld m_textures;
    std::shared_ptr<Character> m_record;
    NailsSceneController* m_controller = nullptr;
    // Built on the controller, which lives in the world's scene. Being the last member it is
    // destroyed first, while that controller still exists.
    std::shared_ptr<FSNails> m_state;
};

TEST_F(NailsScreensTest, CopyToAllSavesTheCopiedHand) {
    ASSERT_NE(m_controller->GetCustomerHandAvatar(), nullptr) << m_log.GetText();
    m_controller->SetActiveNail(Regions::THUMB);
    // Tip and sticker take different paths: the tip is set on the hand's nail directly, the
    // sticker is placed on the enlarged view. The copy has to include both.
    ASSERT_TRUE(Nails().SetEditingTip("french"));
    PlaceSticker();

    m_state->HandleGenericMessage("copy_to_all");

    // The record was written after the copy: every nail has the tip and the sticker on its own bone.
    ASSERT_NE(m_record->NailsData, nullptr);
    // The size is asserted because the loop indexes the list up to k_nailCount.
    ASSERT_EQ(m_record->NailsData->Nails.size(), CharacterNails::k_nailCount);
    for (std::size_t i = 0; i < CharacterNails::k_nailCount; ++i) {
        const CharacterNails::Data::Nail& nail = m_record->NailsData->Nails[i];
        EXPECT_EQ(nail.Tip, "french") << i;
        ASSERT_EQ(Stickers(&nail), 1u) << i;
        // A copy that kept the thumb's bone would put five stickers on the thumb, so the bone is
        // compared for each finger.
        EXPECT_EQ(nail.Attachments->stickers[0].boneName, CharacterNails::GetBoneForRegion(static_cast<Regions>(i))) << i;
    }
}

TEST_F(NailsScreensTest, NeighbouringNailsWrapAndKeepTheirDecorations) {
    ASSERT_NE(m_controller->GetCustomerHandAvatar(), nullptr) << m_log.GetText();
    struct Case {
        Regions m_from;
        const char* m_message;
        Regions m_to;
    };
    // The first two cases cross the ends of the hand in either direction; the third is an ordinary
    // step between neighbours.
    const Case k_cases[] = {{Regions::LITTLE_FINGER, "next_nail", Regions::THUMB},
                            {Regions::THUMB, "prev_nail", Regions::LITTLE_FINGER},
                            {Regions::MIDDLE_FINGER, "next_nail", Regions::RING_FINGER}};
    // The cases share one hand, so data from an earlier case remains. The checks therefore compare
    // with a count taken in the same turn and look at the last sticker in the list.
    for (const Case& c : k_cases) {
        m_controller->SetActiveNail(c.m_from);
        PlaceSticker();
        // The sticker has been placed but the hand's data does not hold it yet, so this is still
        // the old count. Handling the message must add exactly one.
        const std::size_t before = Stickers(Nails().GetDataForRegion(c.m_from));
        m_state->HandleGenericMessage(c.m_message);
        // The active nail is checked as well as the data, since a step could save the sticker and
        // still stop at the wrong finger.
        EXPECT_EQ(Nails().GetActiveEditingRegion(), c.m_to) << c.m_message;
        // The sticker placed on the nail left behind is now that nail's, on its bone.
        const CharacterNails::Data::Nail* left = Nails().GetDataForRegion(c.m_from);
        ASSERT_EQ(Stickers(left), before + 1) << c.m_message;
        EXPECT_EQ(left->Attachments->stickers.back().boneName, CharacterNails::GetBoneForRegion(c.m_from));
    }
}

TEST_F(NailsScreensTest, FinishWritesTheEnlargedNailsStickersBackFirst) {
    ASSERT_NE(m_controller->GetCustomerHandAvatar(), nullptr) << m_log.GetText();
    m_controller->SetActiveNail(Regions::INDEX_FINGER);
    // Two stickers, with no change of nail in between, so neither has been written back by a step
    // to a neighbour.
    PlaceSticker();
    PlaceSticker();
    m_state->HandleGenericMessage("finish");
    // Reads the hand's own nail data and not the enlarged view, so the count is 2 only if "finish"
    // carried the stickers over.
    EXPECT_EQ(Stickers(Nails().GetDataForRegion(Regions::INDEX_FINGER)), 2u);
}

} // namespace
} // namespace game::testing
