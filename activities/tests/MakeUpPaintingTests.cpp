/*
 * Runs the painting modes on make-up regions and compares the pixels, scores, sounds, animations,
 * messages and usage events that come out. Selecting an item prepares what the brush will paint; a
 * stroke then carries it into the regions under the finger, and Painted() reads a colour back.
 * Modes built one after another in a test share the fixture's avatar and feedback, so pixels and
 * records from earlier strokes are still there when a later mode is checked. Where earlier strokes
 * have scored, the count is therefore taken just before the next stroke and compared with that.
 */
#include "activities/makeup/MakeUpActivityColourPainting.h"
#include "activities/makeup/MakeUpActivityComposites.h"
#include "activities/makeup/MakeUpActivityRevealPainting.h"
#include "activities/tests/MakeUpFixture.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

using Regions = CharacterMakeUp::Regions;
using Type = MakeUpActivityType;
constexpr auto k_free = LockBank::LockType::NONE;

TEST(MakeUpWorkRegionTests, TheBrushIsClippedToTheRegion) {
    struct Case { const char* m_label; glm::vec2 m_uv; int m_w, m_h, m_hw, m_hh; MakeUpWorkRegion m_work; };
    // The finger's texel is uv times size, cut to an integer. At the bottom edge 0.05 x 32 = 1.6
    // gives 1 and the brush would start at 1 - 4 = -3, so y becomes 0, 5 of its 8 rows remain and
    // brushY keeps the -3. At uv = 1 the centre is 64, just past the last texel, and columns 56 to
    // 63 are still painted.
    const Case k_cases[] = {
        {"centre", {0.5f, 0.5f}, 64, 32, 8, 4, {24, 12, 16, 8, 0, 0}},
        {"left edge", {0.0f, 0.5f}, 64, 32, 8, 4, {0, 12, 8, 8, -8, 0}},
        {"right edge", {0.99f, 0.5f}, 64, 32, 8, 4, {55, 12, 9, 8, 0, 0}},
        {"bottom edge", {0.5f, 0.05f}, 64, 32, 8, 4, {24, 0, 16, 5, 0, -3}},
        {"top edge", {0.5f, 0.99f}, 64, 32, 8, 4, {24, 27, 16, 5, 0, 0}},
        {"uv = 1", {1.0f, 1.0f}, 64, 32, 8, 4, {56, 28, 8, 4, 0, 0}},
        {"brush wider than the region", {0.5f, 0.5f}, 8, 4, 32, 32, {0, 0, 8, 4, -28, -30}},
    };
    for (const Case& c : k_cases) {
        const MakeUpWorkRegion work = CalculateWorkRegion(c.m_uv, c.m_w, c.m_h, c.m_hw, c.m_hh);
        EXPECT_EQ(work.x, c.m_work.x) << c.m_label;
        EXPECT_EQ(work.y, c.m_work.y) << c.m_label;
        EXPECT_EQ(work.w, c.m_work.w) << c.m_label;
        EXPECT_EQ(work.h, c.m_work.h) << c.m_label;
        EXPECT_EQ(work.brushX, c.m_work.brushX) << c.m_label;
        EXPECT_EQ(work.brushY, c.m_work.brushY) << c.m_label;
    }
}

class MakeUpPaintingTest : public MakeUpFixture {
protected:
    // The mode reports to the fixture's avatar and feedback, which must outlive it. The gradient
    // name near the end is what the eraser paints with: her own lip colour rather than a bank
    // item's.
    MakeUpActivityColourPainting Lips() {
        return MakeUpActivityColourPainting(m_avatar, m_feedback,
                                            {Type::LIPSTICK_COLOUR, {Regions::LIP_TOP, Regions::LIP_BOTTOM}, {"lip_top", "lip_bottom"}, Brush(),
                                             "MakeUp_LIPS", k_eyesOpenSectionAnims, CharacterMakeUp::GetLipGradientName(Characters::MORVELLA),
                                             true});
    }
    static int Green(Colour32 in_colour) { return in_colour.g; }
};

// Fills the display region's rows counted from the top of its page: texture rows
// TexHeight - y - h up to TexHeight - y - 1, and nothing else.
TEST_F(MakeUpPaintingTest, InitFillWritesTheDisplayRowsCountedFromTheTop) {
    TextureRegion& display = *m_makeUp->GetDisplayRegion(Regions::EYEBROW_LEFT);
    CustomisableTexture& page = *display.GetCustomisableTexture();
    // The region is blanked before the snapshot, so green found inside must come from the fill,
    // while a row outside is compared with what the page held just before it.
    display.BlitColourToFullRegion(Colour32{0, 0, 0, 0});
    const std::vector<Colour32> before = page.GetPixels32();
    const std::vector<Colour> gradient(3, Colour(0.0f, 1.0f, 0.0f, 1.0f));
    ASSERT_TRUE(MakeUpActivityColourPainting::InitFill(2, CharacterMakeUp::GetPatternPath(Regions::EYEBROW_LEFT, "morvella"), gradient,
                                                       *m_makeUp->GetReadRegion1(Regions::EYEBROW_LEFT),
                                                       *m_makeUp->GetSavingRegion(Regions::EYEBROW_LEFT), display));
    const std::vector<Colour32> pixels = page.GetPixels32();
    // The region's y and the pixel rows run in opposite directions. With TexHeight 64, y 8 and h
    // 16 the region covers rows 40 to 55, and the loop looks at 39 to 56 to catch a fill that is
    // one row off.
    const int top = display.TexHeight - display.y - display.h;
    for (int row = top - 1; row <= top + display.h; ++row) {
        // A region touching the page's edge has no neighbouring row there, and the index would
        // leave the array.
        if (row < 0 || row >= page.h()) continue;
        const std::size_t at = static_cast<std::size_t>(row * page.w() + display.x);
        const bool inside = row >= top && row < top + display.h;
        if (inside) EXPECT_EQ(pixels[at], (Colour32{0, 255, 0, 255})) << row;
        else EXPECT_EQ(pixels[at], before[at]) << row;
    }

    engine::ScopedLogCapture log;
    EXPECT_FALSE(MakeUpActivityColourPainting::InitFill(2, "CharacterTextures/nobody.bytes", gradient,
                                                        *m_makeUp->GetReadRegion1(Regions::EYEBROW_LEFT),
                                                        *m_makeUp->GetSavingRegion(Regions::EYEBROW_LEFT), display));
    EXPECT_TRUE(log.Contains("pattern 'CharacterTextures/nobody.bytes' cannot be loaded", engine::LogLevel::WARNING));
}

// Nothing before a selection; then both lips in one step, saving and display alike, one score
// per region hit, one sound, the usage span named by the painted gradient.
TEST_F(MakeUpPaintingTest, AColourStrokePaintsBothRegionsAndScoresEach) {
    MakeUpActivityColourPainting lips = Lips();
    lips.OnStart();
    const Colour32 before = Painted(Regions::LIP_TOP);
    // A stroke with nothing selected still plays its animations and opens a usage span, which the
    // counts further down include.
    Stroke(lips);
    EXPECT_EQ(Painted(Regions::LIP_TOP), before);
    EXPECT_TRUE(m_feedback.m_sounds.empty());
    EXPECT_TRUE(m_feedback.m_scores.empty());

    // This tap is not automatic, so it sends a message. The reward video lock makes the usage key
    // "rv", where an unlocked item gives "free".
    lips.OnItemSelected("Pink", LockBank::LockType::REWARDVIDEO, false);
    Stroke(lips);
    EXPECT_EQ(Green(Painted(Regions::LIP_TOP)), 110);
    EXPECT_EQ(Green(Painted(Regions::LIP_BOTTOM)), 110);
    ASSERT_EQ(m_feedback.m_scores.size(), 2u);
    EXPECT_EQ(m_feedback.m_scores[0].m_subTask, "MakeUp_LIPS");
    EXPECT_NEAR(m_feedback.m_scores[0].m_score, 0.01f, 1e-3f);
    EXPECT_EQ(m_feedback.m_sounds, std::vector<std::string>{"SFX_Tool_Use_LIPSTICK_COLOUR"});
    EXPECT_EQ(m_feedback.m_stopped.size(), 1u);
    EXPECT_EQ(m_avatar.m_animations.size(), 8u);  // start, middle, end, success: each stroke
    EXPECT_EQ(m_avatar.m_animations[0], "1:makeup_lipstick_start");

    // Selecting another item ends Pink's span. Gold opens none until it is used in a stroke, so
    // the list stops at four events, and being automatic it sends no message.
    lips.OnItemSelected("Gold", k_free, true);
    // The first stroke opened a span before anything was selected; the tap closed it.
    struct Event { const char* m_name; const char* m_key; const char* m_value; };
    const Event k_events[] = {{"Makeup_Tool_Start", "free", "LIPSTICK_COLOUR_"},
                              {"Makeup_Tool_Completed", "free", "LIPSTICK_COLOUR_"},
                              {"Makeup_Tool_Start", "rv", "LIPSTICK_COLOUR_Pink"},
                              {"Makeup_Tool_Completed", "rv", "LIPSTICK_COLOUR_Pink"}};
    ASSERT_EQ(m_feedback.m_events.size(), std::size(k_events));
    for (std::size_t i = 0; i < std::size(k_events); ++i) {
        EXPECT_EQ(m_feedback.m_events[i].m_name, k_events[i].m_name) << i;
        EXPECT_EQ(m_feedback.m_events[i].m_key, k_events[i].m_key) << i;
        EXPECT_EQ(m_feedback.m_events[i].m_value, k_events[i].m_value) << i;
    }
    EXPECT_EQ(std::count(m_feedback.m_messages.begin(), m_feedback.m_messages.end(), "ItemSelected_lipstick_colour_Pink"), 1);
    EXPECT_EQ(std::count(m_feedback.m_messages.begin(), m_feedback.m_messages.end(), "ItemSelected_lipstick_colour_Gold"), 0);
}

// The rig draws a region away from its bone (lids and lashes sit above the eye's centre): the
// finger over the drawn picture paints it, the finger over the bone does not.
TEST_F(MakeUpPaintingTest, TheFingerPaintsTheRegionWhereTheRigDrawsIt) {
    std::string skeleton = FaceSkeleton();
    const std::string centred = R"("lip_top": {"r0": {"width": 1, "height": 1}})";
    // Without a match, replace() would be given npos and throw; the assertion stops the test with
    // the cause instead.
    ASSERT_NE(skeleton.find(centred), std::string::npos);
    // Moves the picture 2 units above its bone. Being one unit high, it now covers 1.5 to 2.5
    // above the bone, so a finger on the bone itself misses it.
    skeleton.replace(skeleton.find(centred), centred.size(), R"("lip_top": {"r0": {"y": 2, "width": 1, "height": 1}})");
    auto* raised = m_world.World()->CreateObject("Raised").AddComponent<engine::SkeletonAnimation>();
    auto asset = std::make_shared<engine::SkeletonDataAsset>();
    asset->m_data = engine::ReadSkeletonData(skeleton, "face");
    std::string error;
    std::optional<engine::AtlasData> atlas = engine::ParseAtlas(FaceAtlas(), error);
    ASSERT_TRUE(asset->m_data != nullptr && atlas) << error;
    // The atlas is moved out of the optional only after the assertion has made sure that it was
    // parsed. It gets no textures, as the test reads its colours from the make-up regions.
    asset->m_atlas = std::make_shared<engine::SkeletonAtlas>(std::move(*atlas), std::vector<std::shared_ptr<engine::Texture>>{});
    ASSERT_TRUE(engine::BindAtlas(*asset->m_data, *asset->m_atlas, "face"));
    raised->m_skeletonDataAsset = asset;
    ASSERT_TRUE(raised->Initialize(false));
    raised->GetSkeleton()->UpdateWorldTransform();
    m_avatar.m_animation = raised;

    MakeUpActivityColourPainting lips = Lips();
    lips.OnStart();
    lips.OnItemSelected("Pink", k_free, false);
    const Colour32 before = Painted(Regions::LIP_TOP);
    Stroke(lips);  // over the bone
    EXPECT_EQ(Painted(Regions::LIP_TOP), before);
    lips.OnInputDown(Screen({0.0f, 2.0f}));
    lips.OnInputDragged(Screen({0.01f, 2.0f}));
    lips.OnInputUp();
    EXPECT_EQ(Green(Painted(Regions::LIP_TOP)), 110);
}

TEST_F(MakeUpPaintingTest, AFingerOffTheRegionsPaintsNothingAndARefusedSoundIsTriedAgain) {
    MakeUpActivityColourPainting lips = Lips();
    lips.OnItemSelected("Pink", k_free, true);
    // A refused sound is still recorded as a request, which is what the count of 4 measures: two
    // drags over two lips. An accepted sound is asked for once in a stroke of this mode.
    m_feedback.m_refuseSounds = true;
    // The region is one unit wide around the bone, so 3 units to the right is u = 0.5 + 3.
    lips.OnInputDown(Screen({3.0f, 0.0f}));
    lips.OnInputDragged(Screen({3.0f, 0.0f}));  // u = 3.5: outside
    EXPECT_TRUE(m_feedback.m_scores.empty());
    EXPECT_TRUE(m_feedback.m_sounds.empty());
    lips.OnInputDragged(Screen());
    lips.OnInputDragged(Screen());
    EXPECT_EQ(m_feedback.m_sounds.size(), 4u);  // each painting region step asks again
    EXPECT_TRUE(m_feedback.m_stopped.empty());
}

// Each mode's eraser: lip and brow colour paint her own gradient, lashes paint hers back, the
// eyeliner restores her base line and wipes the extended one, the eye shadow wipes the shadow
// and paints her natural lids; a colour mode without an erase gradient ignores it.
TEST_F(MakeUpPaintingTest, EveryEraserRestoresHerOwnLookOrWipes) {
    MakeUpActivityColourPainting lips = Lips();
    lips.OnItemSelected("Pink", k_free, true);
    Stroke(lips);
    lips.OnItemSelected("Eraser", k_free, true);
    Stroke(lips);
    // Pink gives 110 on this region and her own gradient 150, so this eraser is a repaint in
    // another colour and not a wipe.
    EXPECT_EQ(Green(Painted(Regions::LIP_TOP)), 150);

    MakeUpActivityRevealPainting lashes(m_avatar, m_feedback,
                                        {Type::EYELASHES, {Regions::EYELASH_LEFT, Regions::EYELASH_RIGHT}, {"eyelash_left", "eyelash_right"},
                                         Brush(), "MakeUp_EYELASHES", k_eyesOpenSectionAnims,
                                         CharacterMakeUp::GetEyelashName(Characters::MORVELLA), true});
    // Not automatic, so the selection message is sent. The stroke's own message comes after it,
    // which is why that one is last in the list and the other has to be searched for.
    lashes.OnItemSelected("Eraser", k_free, false);
    Stroke(lashes);
    EXPECT_EQ(Painted(Regions::EYELASH_LEFT), k_lash);
    EXPECT_EQ(m_feedback.m_messages.back(), "MakeUpPaintingDragEnd");
    EXPECT_NE(std::find(m_feedback.m_messages.begin(), m_feedback.m_messages.end(), "ItemSelected_eyelashes_Eraser"),
              m_feedback.m_messages.end());

    MakeUpActivityEyeliner liner(m_avatar, m_feedback, Brush());
    liner.OnItemSelected("liner_blue", k_free, true);
    Stroke(liner);
    // The checks alternate between left and right, so that across the two strokes the base and the
    // extended line are each seen on both eyes.
    EXPECT_EQ(Painted(Regions::EYELINER_BASE_LEFT), k_thickBase);
    EXPECT_EQ(Painted(Regions::EYELINER_RIGHT), k_blueLine);
    liner.OnItemSelected("Eraser", k_free, true);
    Stroke(liner);
    EXPECT_EQ(Painted(Regions::EYELINER_BASE_RIGHT), k_baseLine);
    EXPECT_EQ(Painted(Regions::EYELINER_LEFT).a, 0);

    MakeUpActivityEyeshadow shadow(m_avatar, m_feedback, Brush());
    shadow.OnItemSelected("shadow_pink", k_free, true);
    Stroke(shadow);
    EXPECT_EQ(Painted(Regions::EYESHADOW_LEFT), k_shadow);
    // The lids take the gradient paired with the item, here Pink, which gives the same green of
    // 110 as on the lips.
    EXPECT_EQ(Green(Painted(Regions::EYELID_RIGHT)), 110);
    shadow.OnItemSelected("Eraser", k_free, true);
    Stroke(shadow);
    EXPECT_EQ(Painted(Regions::EYESHADOW_RIGHT).a, 0);
    EXPECT_EQ(Green(Painted(Regions::EYELID_LEFT)), 120);

    MakeUpActivityColourPainting noEraser(m_avatar, m_feedback,
                                          {Type::EYEBROWS, {Regions::EYEBROW_LEFT, Regions::EYEBROW_RIGHT}, {"eyebrow_left", "eyebrow_right"},
                                           Brush(), "MakeUp_EYEBROWS", {}, "", false});
    engine::ScopedLogCapture log;
    // The eraser is turned down before a selection is made: a warning is logged and the stroke
    // below adds no score. A missing eye shadow id behaves differently and still counts as
    // selected.
    noEraser.OnItemSelected("Eraser", k_free, false);
    EXPECT_TRUE(log.Contains("no gradient '' for 'Eraser'", engine::LogLevel::WARNING));
    const std::size_t scores = m_feedback.m_scores.size();
    Stroke(noEraser);
    EXPECT_EQ(m_feedback.m_scores.size(), scores);  // still nothing selected
}

// The base part's message (with the paired id), the composite's, then the extended part's.
TEST_F(MakeUpPaintingTest, TappedEyelinerAndEyeShadowSendTheirMessagesInOrder) {
    MakeUpActivityEyeliner liner(m_avatar, m_feedback, Brush());
    liner.OnItemSelected("liner_blue", k_free, false);
    MakeUpActivityEyeshadow shadow(m_avatar, m_feedback, Brush());
    shadow.OnItemSelected("shadow_pink", k_free, false);
    // Each composite turns one tap into two selections with different ids: liner_blue also selects
    // the paired thick_base, and shadow_pink the gradient Pink. No stroke comes before this check,
    // so the list holds only what the two taps sent.
    const std::vector<std::string> k_expected{"ItemSelected_eyeliner_thick_base", "EyelinerSelected_liner_blue",
                                              "ItemSelected_eyeliner_liner_blue", "ItemSelected_eyeshadow_Pink",
                                              "EyeShadowSelected_shadow_pink", "ItemSelected_eyeshadow_shadow_pink"};
    EXPECT_EQ(m_feedback.m_messages, k_expected);

    // Only the first part scores and reports usage.
    m_feedback.m_events.clear();
    Stroke(shadow);
    // The two scores are the two eyes of the one part that reports, and the event carries the
    // tapped id rather than the paired Pink. Sounds are not limited that way: each part asks for
    // its own.
    EXPECT_EQ(m_feedback.m_scores.size(), 2u);
    ASSERT_EQ(m_feedback.m_events.size(), 1u);
    EXPECT_EQ(m_feedback.m_events[0].m_value, "EYESHADOW_shadow_pink");
    EXPECT_EQ(m_feedback.m_sounds, (std::vector<std::string>{"SFX_Tool_Use_EYESHADOW", "SFX_Tool_Use_EYESHADOW"}));
}

// A missing item or paired key: no paired selection, nothing loaded, logged; what was there stays.
TEST_F(MakeUpPaintingTest, MissingBankIdsLoadNothing) {
    MakeUpActivityEyeliner liner(m_avatar, m_feedback, Brush());
    liner.OnItemSelected("liner_blue", k_free, true);
    Stroke(liner);
    engine::ScopedLogCapture log;
    // The item itself is missing, so one tap gives two warnings: the composite has no paired id to
    // pass on, and the part that takes the tapped id has no picture to load.
    liner.OnItemSelected("liner_gone", k_free, true);
    EXPECT_TRUE(log.Contains("MakeUpActivityEyeliner::OnItemSelected", engine::LogLevel::WARNING));
    EXPECT_TRUE(log.Contains("no item 'liner_gone'; its paired part is not selected", engine::LogLevel::WARNING));
    EXPECT_TRUE(log.Contains("no item 'liner_gone'; nothing is loaded", engine::LogLevel::WARNING));
    // This item exists but its paired id does not, so the lookup fails one step later and the
    // warning names the paired id instead of the tapped one.
    liner.OnItemSelected("liner_lost_base", k_free, true);
    EXPECT_TRUE(log.Contains("no item 'no_such_base'; nothing is loaded", engine::LogLevel::WARNING));
    Stroke(liner);
    EXPECT_EQ(Painted(Regions::EYELINER_BASE_LEFT), k_thickBase);
    EXPECT_EQ(Painted(Regions::EYELINER_LEFT), k_blueLine);

    MakeUpActivityEyeshadow shadow(m_avatar, m_feedback, Brush());
    shadow.OnItemSelected("shadow_gone", k_free, true);
    EXPECT_TRUE(log.Contains("MakeUpActivityEyeshadow::OnItemSelected", engine::LogLevel::WARNING));
    const std::size_t scores = m_feedback.m_scores.size();
    Stroke(shadow);
    EXPECT_EQ(m_feedback.m_scores.size(), scores + 2);  // the shadow's selection still counts as made
}

TEST_F(MakeUpPaintingTest, APatternIsLightenedByTheLipsAndStopClearsTheSelection) {
    MakeUpActivityPatternPainting pattern(m_avatar, m_feedback,
                                          {Type::LIPSTICK_PATTERN, {Regions::LIP_TOP, Regions::LIP_BOTTOM}, {"lip_top", "lip_bottom"}, Brush(),
                                           "MakeUp_LIPS", {}, "", true});
    pattern.OnItemSelected("lips_spots", k_free, false);
    // The lips' grey enters as a cube, so a middle grey goes only an eighth of the way to white:
    // 165 x 0.125 = 20.6 on top of 90, hence 111 within 2.
    Stroke(pattern);
    // The spots lightened by the lips' middle grey: 90 + (255 - 90) x 0.5^3.
    EXPECT_NEAR(Painted(Regions::LIP_TOP).r, 111, 2);
    EXPECT_EQ(Painted(Regions::LIP_TOP).a, 255);
    EXPECT_EQ(m_feedback.m_messages[0], "ItemSelected_lipstick_pattern_lips_spots");
    // The stop must drop the selection, so the stroke that follows finds nothing to paint with and
    // adds no score.
    pattern.OnStop();
    const std::size_t scores = m_feedback.m_scores.size();
    Stroke(pattern);
    EXPECT_EQ(m_feedback.m_scores.size(), scores);
}

} // namespace
} // namespace game::testing
