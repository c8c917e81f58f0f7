/*
 * Checks the path from skeleton JSON and atlas text to usable data: names resolved to indices,
 * attachments bound to atlas pages, animation keys and curves sampled, and region coordinates
 * scaled by page size. Most tests start from the shared test skeleton. The refusal tests change
 * one piece of its text and expect a null result together with an error in the log that names the
 * cause.
 */
#include "engine/core/Log.h"
#include "engine/skeleton/Animation.h"
#include "engine/tests/SkeletonTestData.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

using testing::k_testSkeleton;
using testing::MakeTestSkeletonAsset;

TEST(SkeletonDataTests, ReadsBonesSlotsSkinsEventsAndAnimations) {
    std::shared_ptr<SkeletonDataAsset> asset = MakeTestSkeletonAsset();
    ASSERT_NE(asset, nullptr);
    const SkeletonData& data = *asset->m_data;
    EXPECT_EQ(data.m_name, "tester");
    ASSERT_EQ(data.m_bones.size(), 4u);
    // Indices follow the order in the JSON: root 0, hip 1, chest 2, arm 3.
    EXPECT_EQ(data.FindBone("arm"), 3);
    EXPECT_EQ(data.m_bones[3].m_parent, 2);
    EXPECT_EQ(data.FindSlot("face"), 2);
    EXPECT_EQ(data.FindBone("nose"), -1);
    ASSERT_NE(data.GetDefaultSkin(), nullptr);
    ASSERT_NE(data.FindSkin("party"), nullptr);

    // An attachment is looked up by slot index and by the index of its name, not by the text
    // itself; slot 1 is "body".
    const Attachment* mesh = data.GetDefaultSkin()->GetAttachment(1, data.FindAttachmentName("bodyMesh"));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->m_type, AttachmentType::MESH);
    EXPECT_TRUE(mesh->IsWeighted());
    EXPECT_EQ(mesh->m_page, 0);
    const Attachment* face = data.GetDefaultSkin()->GetAttachment(2, data.FindAttachmentName("face"));
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->m_page, 1);  // the second atlas page

    const Animation* spin = data.FindAnimation("spin");
    ASSERT_NE(spin, nullptr);
    // The length comes from the last rotate key at 1 s, not from the event at 0.5 s.
    EXPECT_FLOAT_EQ(spin->m_duration, 1.0f);
    ASSERT_EQ(spin->m_events.size(), 1u);
    // Payloads default from the event's definition; a key overrides what it names.
    EXPECT_EQ(spin->m_events[0].m_int, 3);
    // The key in "spin" names only a string, so the int and float come from the definition of
    // "pop", while "mid" replaces its "hi".
    EXPECT_FLOAT_EQ(spin->m_events[0].m_float, 0.5f);
    EXPECT_EQ(spin->m_events[0].m_string, "mid");
}

TEST(SkeletonDataTests, RefusesUnknownNamesWithThePathInTheLog) {
    struct Case { const char* m_from; const char* m_to; const char* m_logged; };
    // Each entry swaps one fragment of the valid JSON for a broken one and gives the message
    // expected for it. The fragments include neighbouring text where a name alone would match the
    // wrong place.
    const Case k_cases[] = {
        {R"("chest": { "rotate")", R"("nose": { "rotate")", "animations/spin/bones/nose: unknown bone 'nose'"},
        {R"("slots": { "face": {)", R"("slots": { "hat": {)", "animations/move/slots/hat: unknown slot 'hat'"},
        {R"("name": "pop", "string")", R"("name": "boom", "string")", "unknown event 'boom'"},
        {R"("name": "faceWink" })", R"("name": "faceFrown" })", "unknown attachment 'faceFrown'"},
        {R"("rotate": [ { "time": 0, "value": 0 }, { "time": 1)", R"("rotate": [ { "time": 2, "value": 0 }, { "time": 1)",
         "keys must be in time order"},
        {R"("curve": "stepped")", R"("curve": "bouncy")", "unknown curve 'bouncy'"},
        {R"(["chest", -0.5, 0, 1])", R"(["neck", -0.5, 0, 1])", "unknown bone 'neck'"},
    };
    for (const Case& c : k_cases) {
        std::string json = k_testSkeleton;
        const std::size_t at = json.find(c.m_from);
        // If the test skeleton is edited and a fragment no longer matches, this stops the test
        // before replace is called with npos, which would throw.
        ASSERT_NE(at, std::string::npos) << c.m_from;
        json.replace(at, std::string(c.m_from).size(), c.m_to);
        ScopedLogCapture log;
        EXPECT_EQ(ReadSkeletonData(json, "Skeletons/Broken"), nullptr) << c.m_to;
        EXPECT_TRUE(log.Contains("Skeletons/Broken", LogLevel::ERROR)) << log.GetText();
        EXPECT_TRUE(log.Contains(c.m_logged, LogLevel::ERROR)) << log.GetText();
    }
}

TEST(SkeletonDataTests, RefusesAnAtlasWithoutTheNamedRegion) {
    std::string json = k_testSkeleton;
    // The 20 is the length of the replaced text, quotes included. Only the "party" skin spells out
    // a region, so the change affects that skin alone.
    json.replace(json.find(R"("region": "faceWink")"), 20, R"("region": "faceGone")");
    ScopedLogCapture log;
    // The reader is not given the atlas, so the JSON passes there and the refusal comes from
    // BindAtlas.
    EXPECT_EQ(MakeTestSkeletonAsset({}, json.c_str()), nullptr);
    EXPECT_TRUE(log.Contains("region 'faceGone' that the atlas lacks", LogLevel::ERROR)) << log.GetText();
}

TEST(SkeletonDataTests, CurvesInterpolateAtAndBetweenKeys) {
    std::shared_ptr<SkeletonDataAsset> asset = MakeTestSkeletonAsset();
    ASSERT_NE(asset, nullptr);
    // The arm's rotate keys are the only timeline in "curves", hence index 0.
    const Timeline& arm = asset->m_data->FindAnimation("curves")->m_timelines[0];
    struct Case { float m_time; float m_value; };
    // Stepped 0..1, an ease-in-out Bezier 1..2 (symmetric: half way at the middle), linear 2..3.
    const Case k_cases[] = { {0.0f, 0.0f}, {0.5f, 0.0f}, {0.999f, 0.0f}, {1.0f, 10.0f}, {1.5f, 15.0f},
                             {2.0f, 20.0f}, {2.5f, 25.0f}, {3.0f, 30.0f}, {4.0f, 30.0f} };
    for (const Case& c : k_cases) {
        // No case expects -1, so a Sample that wrote nothing would be noticed.
        float value = -1.0f;
        arm.Sample(c.m_time, &value);
        EXPECT_NEAR(value, c.m_value, 1e-3f) << c.m_time;
    }
    // The Bezier eases: slow at both ends, faster than linear past the middle.
    float early = 0.0f, late = 0.0f;
    arm.Sample(1.2f, &early);
    arm.Sample(1.8f, &late);
    // A straight line from 10 to 20 would give 12 at time 1.2 and 18 at 1.8.
    EXPECT_LT(early, 12.0f);
    EXPECT_GT(late, 18.0f);

    // The control points are (0, 1) and (0, 1), so x = t^3 and y = 1 - (1 - t)^3. An x of 0.1
    // means t is about 0.46 and y about 0.85, well over 0.5.
    const Curve bezier{CurveType::BEZIER, {0.0f, 1.0f, 0.0f, 1.0f}};  // jumps up early
    EXPECT_GT(EvaluateCurve(bezier, 0.1f), 0.5f);
    EXPECT_FLOAT_EQ(EvaluateCurve(bezier, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(EvaluateCurve({CurveType::STEPPED, {}}, 0.99f), 0.0f);
}

TEST(SkeletonDataTests, RegionUVsNormaliseByThePackagedPageSize) {
    std::shared_ptr<SkeletonDataAsset> asset = MakeTestSkeletonAsset();
    ASSERT_NE(asset, nullptr);
    const SkeletonData& data = *asset->m_data;
    // The asset is built without textures, so the page size can only come from the atlas text.
    const Attachment* back = data.GetDefaultSkin()->GetAttachment(0, data.FindAttachmentName("backRect"));
    ASSERT_NE(back, nullptr);
    // 16 x 8 at the top-left of a 64 x 64 page: rows 56..64 from the bottom.
    EXPECT_FLOAT_EQ(back->m_uvs[0].x, 0.0f);
    EXPECT_FLOAT_EQ(back->m_uvs[0].y, 56.0f / 64.0f);
    // Corner 0 is the bottom left of the region and corner 2 the top right.
    EXPECT_FLOAT_EQ(back->m_uvs[2].x, 16.0f / 64.0f);
    EXPECT_FLOAT_EQ(back->m_uvs[2].y, 1.0f);
}

} // namespace
} // namespace engine
