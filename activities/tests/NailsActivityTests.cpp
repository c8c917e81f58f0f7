/*
 * Drives the nail activities, the enlarged nail and finger views and the small rule helpers, and
 * checks what they leave behind. Activity tests send selections and input to an activity, which
 * reaches the hand through FakeHost; the outcome is then read as pixels from the hand and as the
 * scores, messages, sounds and usage lines the host recorded. An activity is started before it
 * gets items or input, and OnUpdate stands for the frame that follows an event. The plain TEST
 * cases need no hand and call the helpers directly with worked numbers.
 */
#include "activities/nails/FingerView.h"
#include "activities/nails/HandActivityRings.h"
#include "activities/nails/NailCopyBonus.h"
#include "activities/nails/NailStickerRules.h"
#include "activities/nails/NailSwatch.h"
#include "activities/nails/NailsMessages.h"
#include "activities/nails/NailsActivityColourPainting.h"
#include "activities/nails/NailsActivityNailBank.h"
#include "activities/nails/NailsActivityStickers.h"
#include "activities/nails/NailView.h"
#include "activities/tests/NailHandFixture.h"
#include "character/attachments/PlacedObjects.h"
#include "character/attachments/TransformAttachment.h"
#include "character/hand/CharacterHand.h"
#include "character/nails/CharacterNails.h"

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>


namespace game::testing {
namespace {

using Regions = CharacterNails::Regions;
constexpr int k_nail = 40;  // each nail region is 40 x 40 pixels

// The scene as the activities see it: the screen's square (0..100, 0..100) is the nail.
class FakeHost final : public INailsActivityHost {
public:
    struct Score {
        float m_amount;
        std::string m_subTask;
    };
    // There is no avatar here, so an activity under test has to work through GetNails.
    CharacterHandAvatar* GetHandAvatar() override { return nullptr; }
    CharacterNails* GetNails() override { return m_nails; }
    // Both edges count as on the nail. (30, 50) gives (0.3, 0.5) and true; (150, 50) gives (0, 0)
    // and false, so out_uv is written in either case.
    bool ConvertScreenPositionToUV(glm::vec2 in_screen, glm::vec2& out_uv) override {
        out_uv = in_screen / 100.0f;
        const bool on = in_screen.x >= 0.0f && in_screen.x <= 100.0f && in_screen.y >= 0.0f && in_screen.y <= 100.0f;
        if (!on) out_uv = glm::vec2(0.0f);
        return on;
    }
    glm::vec3 ScreenToWorld(glm::vec2 in_screen) override { return glm::vec3(in_screen, 0.0f); }
    // The name is ignored: any item selects the same five reds, and the span points into m_red, so
    // it is valid only while the host lives.
    std::span<const Colour> GetGradientColours(const std::string&) override { return m_red; }
    void AddScoreToSubTask(float in_score, std::string_view in_subTask, const glm::vec3&) override {
        m_scores.push_back({in_score, std::string(in_subTask)});
    }
    void SendTutorialMessage(std::string_view in_message) override { m_messages.emplace_back(in_message); }
    // The handle is the same for each sound and the two calls below ignore it, so m_playing is one
    // flag for all sounds together.
    int PlaySound(std::string_view in_sound) override {
        m_sounds.emplace_back(in_sound);
        m_playing = true;
        return 7;
    }
    bool IsSoundPlaying(int) override { return m_playing; }
    void StopSound(int) override { m_playing = false; }
    // Joins the phase and the tool into one line, such as "Start COLOUR_THICK_Red", so a test can
    // compare the whole usage history in order.
    void LogToolUsage(bool in_completed, std::string_view, const std::string& in_tool) override {
        m_usage.push_back((in_completed ? "Completed " : "Start ") + in_tool);
    }
    // Sums the scores whose sub-task name matches exactly. A name that was never scored gives 0,
    // so a score filed under the wrong finger shows up as a missing amount.
    float TotalScore(std::string_view in_subTask) const {
        float total = 0.0f;
        for (const Score& score : m_scores) total += score.m_subTask == in_subTask ? score.m_amount : 0.0f;
        return total;
    }

    CharacterNails* m_nails = nullptr;
    std::vector<Colour> m_red = std::vector<Colour>(5, Colour(1.0f, 0.0f, 0.0f, 1.0f));
    std::vector<Score> m_scores;
    std::vector<std::string> m_messages;
    std::vector<std::string> m_sounds;
    std::vector<std::string> m_usage;
    bool m_playing = false;
};

// The fixture's hand with the activities' view of the scene.
class NailsActivityTest : public ::testing::Test {
protected:
    NailsActivityTest() { m_host.m_nails = &m_hand.Nails(); }
    Colour32 Shown(glm::vec2 in_uv) const { return m_hand.Shown(in_uv); }
    // Both limits matter: the white base tip also has high red but its blue is 255, and the french
    // tip has blue 200 with no red.
    bool IsRed(glm::vec2 in_uv) const { return Shown(in_uv).r > 200 && Shown(in_uv).b < 50; }
    CharacterNails* Nails() { return &m_hand.Nails(); }

    // Declared before the host, which keeps a plain pointer to this hand's nails, so the nails
    // outlive it.
    NailHand m_hand{k_nail};
    FakeHost m_host;
};

TEST(NailBrushTests, BrushSizesFollowTheNailWidth) {
    struct Case {
        float m_width, m_feather;
        int m_regionWidth, m_diameter, m_core;
    };
    // The diameter is the width fraction of the region: 0.2 of 256 is 51.2, giving 51, and 0.2 of
    // 40 is 8. The core is the radius less the feather: 4 - 2 = 2 on the small nail. For the thin
    // brush the feather is about 12 pixels and the radius about 9, so the core radius goes
    // negative, to -3.
    const Case k_cases[] = {
        {0.075f, 0.05f, 256, 19, -3},  // the thin brush has no full-strength core
        {0.2f, 0.05f, 256, 51, 13},
        {0.2f, 0.05f, 40, 8, 2},
    };
    for (const Case& c : k_cases) {
        const auto size = NailsActivityColourPainting::ComputeBrushSize(c.m_width, c.m_feather, c.m_regionWidth);
        EXPECT_EQ(size.m_width, c.m_diameter) << c.m_width << " " << c.m_regionWidth;
        EXPECT_EQ(size.m_coreRadius, c.m_core) << c.m_width << " " << c.m_regionWidth;
    }
    // The generated brushes: the thin one's centre is below full strength, the thick one's is full.
    for (const auto& [width, full] : {std::pair{0.075f, false}, std::pair{0.2f, true}}) {
        const auto size = NailsActivityColourPainting::ComputeBrushSize(width, 0.05f, 256);
        const TextureRegion::Brush brush = TextureRegion::GenerateRoundBrush(
            size.m_width, size.m_width, static_cast<float>(size.m_coreRadius), static_cast<float>(size.m_width / 2), 1.0f, 1.0f, false);
        // Row and column are both half the width: for 51 the index is 25 * 51 + 25 = 1300, and for
        // 19 it is 9 * 19 + 9 = 180. Both widths are odd, so there is a true middle pixel.
        const float centre = brush.BrushArray[static_cast<std::size_t>(size.m_width / 2 * size.m_width + size.m_width / 2)];
        // Comparing two bools makes the check work both ways: a thin brush that reaches full
        // strength fails just as a weak thick one does.
        EXPECT_EQ(centre >= 0.999f, full) << width << " centre " << centre;
    }
}

TEST_F(NailsActivityTest, AStrokeThatLeavesTheNailPaintsNoLineAcrossTheGap) {
    NailsActivityColourPainting thick(m_host, NailsActivityType::COLOUR_THICK, 0.2f, 0.05f, 4.0f);
    thick.OnStart();
    ASSERT_NE(thick.GetBrush(), nullptr);
    EXPECT_EQ(thick.GetBrush()->w, 8);  // sized once from the 40-pixel nail
    // The ring finger is the nail the fixture selected before the activity started.
    EXPECT_EQ(thick.GetRewardSuffix(), "_ring_finger");
    thick.OnItemSelected("Red", LockBank::LockType::NONE);

    thick.OnInputDown({10.0f, 50.0f});
    thick.OnUpdate();
    thick.OnInputDragged({30.0f, 50.0f});
    thick.OnUpdate();
    thick.OnInputDragged({150.0f, 50.0f});  // off the nail: the stroke ends
    EXPECT_FALSE(thick.IsPainting());
    // A frame has to pass here with no stroke running. It lets the sound stop, so the second
    // stroke starts it again.
    thick.OnUpdate();
    thick.OnInputDragged({90.0f, 50.0f});  // back on: a new stroke from here
    thick.OnUpdate();
    thick.OnInputDragged({95.0f, 50.0f});
    thick.OnUpdate();
    thick.OnInputUp();
    thick.OnUpdate();

    EXPECT_TRUE(IsRed({0.3f, 0.5f}));  // under the dabs at 0.1 and 0.3
    EXPECT_TRUE(IsRed({0.92f, 0.5f}));
    // The brush is 8 of 40 pixels wide and reaches 0.1 to either side of its path. The strokes end
    // at 0.3 and restart at 0.9, so 0.6 can turn red only if a line joined them.
    EXPECT_FALSE(IsRed({0.6f, 0.5f})) << "bridged the gap";
    // The path runs along y = 0.5 and reaches no further than 0.4, so this point shows that the
    // paint stays in its band.
    EXPECT_FALSE(IsRed({0.2f, 0.1f}));
    // Progress is the painted length only: 0.2 then 0.05.
    EXPECT_NEAR(m_host.TotalScore("Nails_Colour_ring_finger"), 0.25f, 1e-4f);
    // One press and one release contained two strokes: the messages came once, while the sound was
    // started for each stroke.
    EXPECT_EQ(m_host.m_messages, (std::vector<std::string>{"NailsPaintDragStart", "NailsPaintDragEnd"}));
    EXPECT_EQ(m_host.m_sounds, (std::vector<std::string>{"SFX_Tool_Use_NAILCOLOUR", "SFX_Tool_Use_NAILCOLOUR"}));
    EXPECT_FALSE(m_host.m_playing);  // stopped in the first frame without a stroke

    // One usage span from the first press to the next selection.
    thick.OnItemSelected("Eraser", LockBank::LockType::NONE);
    EXPECT_EQ(m_host.m_usage, (std::vector<std::string>{"Start COLOUR_THICK_Red", "Completed COLOUR_THICK_Red"}));
    // The eraser runs from 0.15 to 0.35, over the first stroke's end at 0.3, which was red above.
    thick.OnInputDown({15.0f, 50.0f});
    thick.OnInputDragged({35.0f, 50.0f});
    thick.OnUpdate();
    // No OnInputUp was sent, so this also checks that stopping in the middle of a press closes the
    // usage span.
    thick.OnStop();
    EXPECT_FALSE(IsRed({0.3f, 0.5f}));  // the eraser took it off
    EXPECT_EQ(m_host.m_usage.back(), "Completed COLOUR_THICK_Eraser");
}

TEST_F(NailsActivityTest, ATipClearsThePaintAndAShapeKeepsIt) {
    NailsActivityColourPainting thick(m_host, NailsActivityType::COLOUR_THICK, 0.2f, 0.05f, 4.0f);
    NailsActivityChangeTip tip(m_host);
    NailsActivityChangeShape shape(m_host);
    EXPECT_TRUE(tip.SupportsActivityType(NailsActivityType::NAIL_TIPS));
    EXPECT_FALSE(tip.SupportsActivityType(NailsActivityType::NAIL_SHAPE));
    // A whole painting session from start to stop, leaving a red line across the middle of the
    // nail. The activity is stopped again before the shape or tip activity starts.
    const auto paint = [&] {
        thick.OnStart();
        thick.OnItemSelected("Red", LockBank::LockType::NONE);
        thick.OnInputDown({20.0f, 50.0f});
        thick.OnInputDragged({80.0f, 50.0f});
        thick.OnUpdate();
        thick.OnStop();
        // Inside a lambda a failed ASSERT returns from the lambda only; the test is marked as
        // failed but carries on.
        ASSERT_TRUE(IsRed({0.5f, 0.5f}));
    };
    paint();
    shape.OnStart();
    shape.OnItemSelected("square", LockBank::LockType::NONE);
    EXPECT_TRUE(IsRed({0.5f, 0.5f}));
    EXPECT_EQ(Nails()->GetDataForRegion(Regions::RING_FINGER)->Shape, "square");

    tip.OnStart();
    tip.OnItemSelected("french", LockBank::LockType::NONE);
    // The centre was red a moment ago, under the square shape, so it is the tip change that
    // removed the paint. The next check makes sure the nail shows the blue tip and not just an
    // empty area.
    EXPECT_FALSE(IsRed({0.5f, 0.5f}));
    EXPECT_GT(Shown({0.5f, 0.5f}).b, 150);  // the new tip shows
    EXPECT_EQ(Nails()->GetDataForRegion(Regions::RING_FINGER)->Tip, "french");
    // One selection is worth one point, filed under the activity's own sub-task and the finger's
    // suffix.
    EXPECT_EQ(m_host.TotalScore("Nails_Shape_ring_finger"), 1.0f);
    EXPECT_EQ(m_host.TotalScore("Nails_Tips_ring_finger"), 1.0f);

    // The suffix is taken at start: a nail changed under a running activity keeps it.
    Nails()->SetActiveEditingRegion(Regions::THUMB);
    // The thumb is now the edited nail, yet the point still goes to the ring finger and takes its
    // total from 1 to 2.
    tip.OnItemSelected("pattern_base", LockBank::LockType::NONE);
    EXPECT_EQ(m_host.TotalScore("Nails_Tips_ring_finger"), 2.0f);
    // Starting again reads the active nail afresh, so the next point is the thumb's first.
    tip.OnStart();
    tip.OnItemSelected("french", LockBank::LockType::NONE);
    EXPECT_EQ(m_host.TotalScore("Nails_Tips_thumb"), 1.0f);
}

TEST_F(NailsActivityTest, StickersStopAtTenAndTravelToTheHandAndBack) {
    engine::testing::TestWorld& world = m_hand.World().World();
    world.WriteData("Prefabs/MakeUp/MakeUpSticker.json", R"({"name": "Sticker", "components": [{"type": "MakeUpSticker"}],
                                                            "children": [{"name": "Image", "components": [{"type": "SpriteRenderer"}]}]})");
    engine::ScopedLogCapture log;  // the test scene has no camera or "Sticker" layer
    NailView& view = *world->CreateObject("NailView").AddComponent<NailView>();
    view.InitComponents();
    // The bone stands for the nail being shown. It is the name the stickers get when they are
    // converted for the hand further down.
    view.SetBoneReplacement(CharacterNails::GetBoneForRegion(Regions::RING_FINGER));
    NailsActivityStickers stickers(m_host, view, 0);
    stickers.OnStart();
    // Even turns pick a star and odd turns a heart, so index 1 is a heart, which the checks below
    // use to prove that order is kept. The pick refused is the star at i = 10.
    for (int i = 0; i < 11; ++i) stickers.OnItemSelected(i % 2 == 0 ? "star" : "heart", LockBank::LockType::NONE);
    ASSERT_EQ(view.GetAttachments().GetStickerCount(), 10);  // the eleventh is refused
    EXPECT_EQ(m_host.TotalScore("Nails_Stickers_ring_finger"), 10.0f);
    // The last sticker accepted was the tenth, from i = 9, and its sorting order shows that later
    // stickers lie above earlier ones.
    const MakeUpSticker* last = view.GetAttachments().GetEntries().back().m_sticker.Get();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->SortingOrder, 10);
    EXPECT_EQ(last->Atlas, "NailAccessories");
    EXPECT_EQ(last->GetTransform().GetLocalScale(), glm::vec3(1.875f));

    // Written back to the hand on the nail's bone, then shown on the nail view again.
    const CharacterAttachmentsData forHand = view.GetAttachmentDataConvertedForHandAvatar();
    ASSERT_EQ(forHand.stickers.size(), 10u);
    EXPECT_EQ(forHand.stickers[1].name, "heart");
    EXPECT_EQ(forHand.stickers[1].boneName, std::optional<std::string>("ring_bone_tip"));
    Nails()->SetAttachmentDataForActiveEditingRegion(forHand);
    // The view is filled from the data stored in the hand and not from forHand, so the round trip
    // really passes through the nail's record. The pointer leads into that record, which must stay
    // in place during the call.
    view.SetAttachments(&*Nails()->GetDataForRegion(Regions::RING_FINGER)->Attachments);
    EXPECT_EQ(view.GetAttachments().GetStickerCount(), 10);
    EXPECT_EQ(view.GetAttachmentDataConvertedForHandAvatar().stickers[1].name, "heart");
    stickers.OnStop();
}

// A press on the sticker layer takes only a ring that sits on the hand: a nail sticker or a
// falling ring is left alone (it would otherwise be saved as a ring or free another's slot).
TEST_F(NailsActivityTest, RingsTakeOnlyRingsAttachedToTheHand) {
    // Neither sticker built below is a ring on the hand: one is attached but not as a ring of this
    // hand, the other is free. Both must be refused without a change of state.
    engine::testing::TestWorld& world = m_hand.World().World();
    engine::ScopedLogCapture log;  // no hint template, no "Sticker" layer in the test data
    engine::SceneObject& container = world->CreateObject("HandContainer");
    CharacterHand hand("morvella", m_hand.Skeleton(), m_hand.TextureSet(), container);
    HandActivityRings rings(m_host, container);
    for (const auto state : {Attachment::AttachmentState::ATTACHED, Attachment::AttachmentState::FREE}) {
        engine::SceneObject& object = world->CreateObject("Sticker");
        // The press lands on a child of the sticker's object, so the sticker has to be looked for
        // above the collider that was hit.
        engine::SceneObject& collider = world->CreateObject("Collider", &object);
        MakeUpSticker& sticker = *object.AddComponent<MakeUpSticker>();
        TransformAttachment attachment(object.GetTransform(), container.GetTransform());
        attachment.SetState(state);
        sticker.SetAttachment(&attachment);
        EXPECT_FALSE(rings.TryTakeRing(hand, collider, {0.0f, 0.0f})) << static_cast<int>(state);
        EXPECT_EQ(attachment.GetState(), state);  // left where it was
        EXPECT_EQ(rings.GetDraggingRing(), nullptr);
        // The attachment is local to this turn of the loop while the sticker stays in the scene,
        // so the link is cut before the attachment is destroyed.
        sticker.SetAttachment(nullptr);
    }
    // A refused press must not send a tutorial message either.
    EXPECT_TRUE(m_host.m_messages.empty());
}

TEST_F(NailsActivityTest, TheFingerTakesTheCustomersSkinGradient) {
    engine::testing::TestWorld& world = m_hand.World().World();
    world.WriteData("Nails/SingleFinger.png", EncodeSolid(8, 16, {128, 128, 128, 255}));
    // The gradient image is one flat colour, so whichever column the grey finger maps to, the
    // recoloured pixel is (200, 120, 80).
    world.WriteData("CustomisableTexture/gradients_tex.bytes", EncodeSolid(256, 2, {200, 120, 80, 255}));
    world.WriteData("CustomisableTexture/gradients.json", R"({"Gradients": [{"Name": "SkinTan", "Row": 0}]})");
    world.WriteData("Nails/HandParts.json", R"({"Skin": {"Slots": ["palm"]}})");
    // Only one of the two customers has a skin entry. That gives the plain and the recoloured case
    // from the same finger texture.
    world.WriteData("Characters/CharacterHands.json", R"({"morvella": {"Skin": "SkinTan"}, "zenobe": {}})");
    engine::ScopedLogCapture log;
    engine::SceneObject& object = world->CreateObject("Finger");
    object.AddComponent<engine::MeshFilter>();
    object.AddComponent<engine::MeshRenderer>();
    FingerView& finger = *object.AddComponent<FingerView>();
    finger.InitComponents();

    Character::Data data;
    data.Char = "ZENOBE";
    data.Name = "zenobe";
    data.Type = "CUSTOMER";
    finger.SetFingerTexture(*Character::FromData(data, "test"));  // no skin gradient: the texture's own grey
    ASSERT_NE(finger.GetFingerTexture(), nullptr) << log.GetText();
    EXPECT_EQ(finger.GetFingerTexture()->GetPixels32()[0], (Colour32{128, 128, 128, 255}));

    data.Char = "MORVELLA";
    data.Name = "morvella";
    // The finger already has a texture from the first customer, so this also checks that a second
    // call replaces it and does not keep the old grey one.
    finger.SetFingerTexture(*Character::FromData(data, "test"));
    EXPECT_EQ(finger.GetFingerGradient(), "SkinTan");
    EXPECT_EQ(finger.GetFingerTexture()->GetPixels32()[0], (Colour32{200, 120, 80, 255}));
    finger.ReleaseFingerTexture();  // the global director is not ready yet (as at shutdown): kept
    EXPECT_NE(finger.GetFingerTexture(), nullptr);
    // After these frames the director is ready, and the same release call now clears both the
    // texture and the gradient name.
    world.Step(3);
    finger.ReleaseFingerTexture();
    EXPECT_EQ(finger.GetFingerTexture(), nullptr);
    EXPECT_TRUE(finger.GetFingerGradient().empty());
}

TEST(NailStickerRulesTests, StickerCountScaleAndDropBox) {
    // The argument is the number of stickers already placed, so 9 still leaves room for the tenth.
    EXPECT_TRUE(NailStickerRules::CanAddSticker(9));
    EXPECT_FALSE(NailStickerRules::CanAddSticker(10));  // the eleventh is refused

    struct ScaleCase {
        float m_current, m_change, m_viewScale, m_expected;
    };
    // A change of 10 adds 1 to the scale when the view is not scaled. The limits apply to the
    // scale as seen in the world: 1.25 to 4 at view scale 1, and half of that, 0.625 to 2, when
    // the view itself is doubled.
    const ScaleCase k_scales[] = {
        {1.875f, 10.0f, 1.0f, 2.875f}, {1.875f, 100.0f, 1.0f, 4.0f}, {1.875f, -100.0f, 1.0f, 1.25f},
        {1.0f, 100.0f, 2.0f, 2.0f},  // a view scaled twice: world scale 4 at offset 2
        {1.0f, -100.0f, 2.0f, 0.625f},
    };
    for (const ScaleCase& c : k_scales) {
        EXPECT_FLOAT_EQ(NailStickerRules::PinchScale(c.m_current, c.m_change, c.m_viewScale), c.m_expected) << c.m_change;
    }

    // Half the scaled width is 0.396 * 2 / 2 = 0.396, and half the height is 0.792. The nail
    // therefore covers x from 0.604 to 1.396 and y from 1.208 to 2.792.
    NailStickerRules::NailQuad quad;
    quad.m_position = {1.0f, 2.0f, 0.0f};
    quad.m_worldScale = 2.0f;
    quad.m_width = 0.396f;
    quad.m_height = 0.792f;
    struct DropCase {
        glm::vec2 m_at;
        bool m_stays;
    };
    // The edges belong to the nail. The last case lies at y = 1.2, just under the bottom edge at
    // 1.208.
    const DropCase k_drops[] = {
        {{1.0f, 2.0f}, true},
        {{1.0f - 0.396f, 2.0f}, true},            // exactly on the left edge
        {{1.0f, 2.0f + 0.792f}, true},            // exactly on the top edge
        {{1.0f + 0.396f + 0.001f, 2.0f}, false},  // just beyond the right edge
        {{1.0f, 2.0f - 0.8f}, false},
    };
    for (const DropCase& c : k_drops) EXPECT_EQ(NailStickerRules::IsOnNail(quad, c.m_at), c.m_stays) << c.m_at.x << ", " << c.m_at.y;
}

TEST(NailViewTests, QuadFollowsTheRegionAndHitsMapIntoIt) {
    // A region twice as tall as wide, at (0.25, 0.5) of its page, 0.1 x 0.2 of it.
    const glm::vec4 uvRect(0.25f, 0.5f, 0.1f, 0.2f);
    // The height follows from the width and the pixel shape: 0.396 * 40 / 20 = 0.792. With the
    // pivot in the middle, corner 0 is half a size to the lower left and corner 3 half a size to
    // the upper right.
    const NailView::Quad quad = NailView::BuildQuad(0.396f, {0.5f, 0.5f}, 20, 40, uvRect, 0.0f);
    EXPECT_FLOAT_EQ(quad.m_height, 0.792f);
    EXPECT_EQ(quad.m_positions[0], glm::vec3(-0.198f, -0.396f, 0.0f));
    EXPECT_EQ(quad.m_positions[3], glm::vec3(0.198f, 0.396f, 0.0f));
    EXPECT_EQ(quad.m_uvs[0], glm::vec2(0.25f, 0.5f));
    // The far corner is the region's origin plus its size: 0.25 + 0.1 and 0.5 + 0.2.
    EXPECT_FLOAT_EQ(quad.m_uvs[3].x, 0.35f);
    EXPECT_FLOAT_EQ(quad.m_uvs[3].y, 0.7f);
    // A pivot at the bottom edge puts the quad above it.
    EXPECT_FLOAT_EQ(NailView::BuildQuad(0.396f, {0.5f, 0.0f}, 20, 40, uvRect, 1.0f).m_positions[3].y, 0.792f);

    // Undoes the mapping to the page: (0.3 - 0.25) / 0.1 = 0.5 and (0.65 - 0.5) / 0.2 = 0.75.
    const glm::vec2 inside = NailView::ToRegionUV({0.3f, 0.65f}, uvRect);
    EXPECT_NEAR(inside.x, 0.5f, 1e-5f);
    EXPECT_NEAR(inside.y, 0.75f, 1e-5f);
    // A region of no size gives zero and not the result of a division by zero.
    EXPECT_EQ(NailView::ToRegionUV({0.3f, 0.65f}, glm::vec4(0.0f)), glm::vec2(0.0f));  // no region
}

TEST(NailViewTests, DecorationsGoBackToTheHandOnTheNailBone) {
    CharacterAttachmentsData data;
    data.stickers.resize(2);
    data.stickers[0].name = "star";
    data.accessories.resize(1);
    // Starting from another attachment type shows that the conversion overwrites the type, not
    // just fills in a missing bone name.
    data.accessories[0].attachmentType = CharacterAttachmentData::AttachmentType::HAIR;
    const CharacterAttachmentsData converted = NailView::ConvertForBone(data, "ring_bone_tip");
    // Checked first, because the loops below would pass without a single comparison if the
    // stickers were lost.
    ASSERT_EQ(converted.stickers.size(), 2u);
    for (const auto* list : {&converted.stickers, &converted.accessories}) {
        for (const CharacterAttachmentData& entry : *list) {
            EXPECT_EQ(entry.attachmentType, CharacterAttachmentData::AttachmentType::BONE);
            EXPECT_EQ(entry.boneName, std::optional<std::string>("ring_bone_tip"));
        }
    }
    EXPECT_EQ(converted.stickers[0].name, "star");
}

TEST(NailCopyBonusTests, TheCopiedNailsEarningsGoToTheOtherFourOnce) {
    NailCopyBonus bonus;
    std::vector<std::pair<Regions, int>> spread;
    // Claims the earnings as the hand screen is reached again and spreads them from the thumb. The
    // gain is 1.25 - 1.0 = 0.25, and each of the other nails gets the full 0.25; it is not shared
    // out between them.
    const auto claim = [&](float in_scoreNow) {
        NailCopyBonus::SpreadToOtherNails(bonus.TryClaim(in_scoreNow), Regions::THUMB, [&](float in_amount, int in_sparkles, Regions in_nail) {
            EXPECT_FLOAT_EQ(in_amount, 0.25f);
            spread.emplace_back(in_nail, in_sparkles);
        });
    };
    bonus.StartTracking(1.0f);  // the thumb opened
    claim(1.25f);               // back to the hand without a copy: nothing
    // Without a copy there is nothing to spread, so the callback must not run at all, not even
    // with an amount of zero.
    EXPECT_TRUE(spread.empty());

    bonus.StartTracking(1.0f);
    bonus.OnNailCopiedToAll();
    claim(1.25f);
    // The order is part of the check: thumb to little finger, with the copied nail left out.
    const std::vector<std::pair<Regions, int>> expected{
        {Regions::INDEX_FINGER, 3}, {Regions::MIDDLE_FINGER, 3}, {Regions::RING_FINGER, 3}, {Regions::LITTLE_FINGER, 3}};
    EXPECT_EQ(spread, expected);
    // The score has risen again, so the count stays at four only if the first claim used up the
    // copy.
    claim(1.5f);  // a second return claims nothing
    EXPECT_EQ(spread.size(), 4u);
}

TEST(NailsMessagesTests, TabsOpenTheirActivityAndNeighboursWrapAround) {
    struct Case {
        const char* m_message;
        NailsActivityType m_type;
        bool m_tab;
    };
    // Two messages lead to the sticker activity. "hand" is no tab but still parses as
    // COLOUR_THICK, so the parsed type alone cannot tell a tab from another message;
    // IsActivityMessage is needed for that.
    const Case k_cases[] = {
        {"colourthick", NailsActivityType::COLOUR_THICK, true}, {"colourthin", NailsActivityType::COLOUR_THIN, true},
        {"nailtips", NailsActivityType::NAIL_TIPS, true},       {"nailshape", NailsActivityType::NAIL_SHAPE, true},
        {"stickers", NailsActivityType::STICKERS, true},        {"accessories", NailsActivityType::STICKERS, true},
        {"hand", NailsActivityType::COLOUR_THICK, false},
    };
    for (const Case& c : k_cases) {
        EXPECT_EQ(NailsMessages::ParseActivity(c.m_message), c.m_type) << c.m_message;
        EXPECT_EQ(NailsMessages::IsActivityMessage(c.m_message), c.m_tab) << c.m_message;
    }
    EXPECT_EQ(CharacterNails::GetRegionToLeft(Regions::THUMB), Regions::LITTLE_FINGER);
    EXPECT_EQ(CharacterNails::GetRegionToRight(Regions::LITTLE_FINGER), Regions::THUMB);
    EXPECT_EQ(CharacterNails::GetRegionToRight(Regions::INDEX_FINGER), Regions::MIDDLE_FINGER);
}

TEST(NailSwatchTests, ButtonsShowColoursFourAndFiveAndAShortGradientIsLogged) {
    // The first four colours stay black so that a swatch reading the wrong entries would come out
    // too dark.
    std::vector<Colour> gradient(6, Colour(0.0f, 0.0f, 0.0f, 1.0f));
    gradient[4] = Colour(1.0f, 0.0f, 0.0f, 1.0f);
    gradient[5] = Colour(0.0f, 0.0f, 1.0f, 1.0f);
    // The result is the mean of the two entries: half of red plus half of blue is (0.5, 0, 0.5).
    EXPECT_EQ(NailSwatchColour(gradient, "berry"), std::optional<Colour>(Colour(0.5f, 0.0f, 0.5f, 1.0f)));
    engine::ScopedLogCapture log;
    // Five colours still include index 4 but not index 5, the largest gradient that is too short.
    gradient.resize(5);
    EXPECT_EQ(NailSwatchColour(gradient, "short"), std::nullopt);
    EXPECT_TRUE(log.Contains("gradient 'short' has 5 colours", engine::LogLevel::WARNING)) << log.GetText();
}

} // namespace
} // namespace game::testing
