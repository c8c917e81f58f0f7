// Heads in a scene: depth sorting, the head's angle, records in and out, attachments.

#include "hair/HairInstall.h"
#include "hair/head/HairAttachment.h"
#include "hair/head/HairHead.h"
#include "hair/head/HairRoot.h"
#include "hair/head/HairService.h"

#include "character/model/Character.h"
#include "character/model/CharacterRecords.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/Fields.h"
#include "engine/testing/TestWorld.h"
#include "framework/FrameworkComponents.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/LocalDirector.h"
#include "framework/core/TimeScaleService.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace game {
namespace {

// Four front roots with strands and a bare back root under "Head"; a second, empty head.
constexpr const char* k_scene = R"({"objects": [
  {"name": "Director", "components": [{"type": "HairTestDirector"}]},
  {"name": "Head", "position": [0, 5], "components": [{"type": "HairHead", "OuterRootClipperRadius": 1.0,
      "InnerRootClipperOrigin": [0, 0.5], "LockedHairStiffnessAtRoot": 0.07}],
   "children": [
    {"name": "F0", "position": [-0.3, 0, 0.3], "components": [{"type": "HairRoot", "HairIndex": 0, "m_length": 4}]},
    {"name": "F1", "position": [-0.1, 0, 0.1], "components": [{"type": "HairRoot", "HairIndex": 1, "m_length": 5}]},
    {"name": "F2", "position": [0.1, 0, 0.2], "components": [{"type": "HairRoot", "HairIndex": 2, "m_length": 6.5, "CreationAngle": 160}]},
    {"name": "F3", "position": [0.3, 0, 0.0], "components": [{"type": "HairRoot", "HairIndex": 3, "m_length": 3,
        "m_pegAngles": [60, 300], "m_flexAngles": [30, 20]}]},
    {"name": "B4", "position": [0, 0.4, 0.5], "components": [{"type": "HairRoot", "HairIndex": 4, "StrandType": "BACK",
        "CreateStrandOnStart": false}]}]},
  {"name": "Other", "position": [5, 5]}
]})";

// Loads the scene above into a fresh world for each test and hands over the head once the director
// is ready. Tests then step whole frames through m_world or call single head updates by hand when
// the exact number of updates matters.
class HairHeadTest : public ::testing::Test {
protected:
    HairHeadTest() {
        // The data files are written first, because the scene load further down reads them by
        // name.
        m_world.WriteData("GlobalDirector.json", R"({"components": [{"type": "GlobalDirector"}]})");
        m_world.WriteData("Prefabs/Hair/HairRoot.json", R"({"name": "HairRoot", "components": [{"type": "HairRoot"}]})");
        m_world.WriteData("Scenes/Hair.json", k_scene);
        // Component types have to be registered before the scene loads, since its JSON names them
        // as text.
        RegisterFrameworkComponents(m_world->GetComponentRegistry());
        InstallHair(m_world.GetWorld());
        GlobalDirector::GetInstance();
        m_world.Step();
        EXPECT_TRUE(m_world->LoadSceneNow("Hair"));
        // The director may need several frames to become ready, so up to ten are stepped. The loop
        // ends as soon as the head is found; otherwise m_head stays null and the check below
        // reports it.
        for (int i = 0; i < 10 && m_head == nullptr; ++i) {
            m_world.Step();
            LocalDirector* director = LocalDirector::GetInstance();
            if (director != nullptr && director->IsReady()) m_head = m_world->FindObject("Head")->GetComponent<HairHead>();
        }
        // ASSERT macros return from the function and cannot be used in a constructor, hence
        // EXPECT.
        EXPECT_NE(m_head, nullptr);
    }

    // Takes a position in the head's list, which in this scene equals HairIndex. There is no
    // bounds check, so only 0 to 4 are valid, and none once the roots are deleted.
    HairRoot* Root(int in_index) { return m_head->GetRoots()[static_cast<std::size_t>(in_index)].Get(); }
    float LocalZ(int in_index) { return Root(in_index)->GetTransform().GetLocalPosition().z; }

    // Declared before m_world, so it is built first and destroyed last and captures during the
    // world's whole life.
    engine::ScopedLogCapture m_log;
    engine::testing::TestWorld m_world{0.02};
    // Points into m_world, which owns the head; the null start value is what the constructor's
    // loop tests.
    HairHead* m_head = nullptr;
};

TEST_F(HairHeadTest, PassiveBandsAndActiveSorting) {
    ASSERT_EQ(m_head->GetRoots().size(), 5u);
    // Sorted by world z, greatest first, then spread over (-1.5, -1.0].
    EXPECT_FLOAT_EQ(LocalZ(0), -1.0f);
    // Four strands share a band 0.5 deep, so the slots are 0.125 apart. The scene's z values 0.3,
    // 0.2, 0.1 and 0.0 belong to roots 0, 2, 1 and 3, which gives this order.
    EXPECT_FLOAT_EQ(LocalZ(2), -1.125f);
    EXPECT_FLOAT_EQ(LocalZ(1), -1.25f);
    EXPECT_FLOAT_EQ(LocalZ(3), -1.375f);
    EXPECT_FLOAT_EQ(LocalZ(4), 0.5f);  // bare: no slot, keeps its z
    EXPECT_EQ(Root(4)->GetStrand(), nullptr);

    // The first call moves the strand and returns true; the second finds it already active and
    // returns false.
    ASSERT_TRUE(m_head->MoveStrandToActiveSorting(*Root(1)));
    EXPECT_FALSE(m_head->MoveStrandToActiveSorting(*Root(1)));
    m_head->UpdateSorting();
    // The active strand sits at -1.5, the end the passive band leaves out, so it shares no depth
    // with a passive strand.
    EXPECT_FLOAT_EQ(LocalZ(1), -1.5f);
    m_head->SignalMergeActiveSorting();
    // The merge takes 30 updates: after 29 one frame remains, and the next brings the count to 0
    // and returns the strand to the passive band.
    for (int frame = 0; frame < 29; ++frame) m_head->UpdateSorting();
    EXPECT_EQ(m_head->GetActiveSortingFrames(), 1);
    m_head->UpdateSorting();
    EXPECT_EQ(m_head->GetActiveSortingFrames(), 0);
    // Merged at the far end of the passive band (nearest the viewer for front hair).
    EXPECT_FLOAT_EQ(LocalZ(1), -1.375f);
    // Strand 1 took the last slot, so strand 3 moves back one, from -1.375 to -1.25.
    EXPECT_FLOAT_EQ(LocalZ(3), -1.25f);
}

// An unrotated head reads 270. A quarter turn about z adds 90, and 270 + 90 = 360 wraps to 0.
TEST_F(HairHeadTest, AngleFollowsTheHeadsRightAxis) {
    EXPECT_FLOAT_EQ(m_head->GetAngle(), 270.0f);
    m_head->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    // No frame is stepped in this test, so the head has to be told to take in its changed
    // transform.
    m_head->UpdateHeadState();
    EXPECT_NEAR(m_head->GetAngle(), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(m_head->GetWorldToHairSpace(), 1.0f);  // no avatar
    // Without an avatar the roots keep the head's scale: hair space is the head's own, so a
    // face filter's scaled head clips its roots at its own skull.
    m_head->GetTransform().SetLocalScale({2.5f, 2.5f, 1.0f});
    m_head->UpdateHeadState();
    // The factor is the inverse of the head's scale: 1 / 2.5 = 0.4.
    EXPECT_FLOAT_EQ(m_head->GetWorldToHairSpace(), 0.4f);
}

TEST_F(HairHeadTest, StrandsHangAndMeshEveryFrame) {
    for (int frame = 0; frame < 300; ++frame) m_world.Step();
    const HairStrand* strand = Root(2)->GetStrand();
    ASSERT_NE(strand, nullptr);
    EXPECT_EQ(strand->GetSegmentCount(), 8);  // 6 of 1.0, one of 0.5, the tip
    // The start height follows from the scene: the head is at y = 5 and 6.5 units of hair at 160
    // degrees rise 6.5 x cos(20) = 6.1, which makes 11.1.
    EXPECT_LT(strand->GetSegment(7).Pos.y, 7.0f);  // falling over from near upright (from 11.1)
    EXPECT_GT(strand->GetCurrentMeshSlices(), 0);
    EXPECT_NE(Root(2)->GetObject().GetComponent<engine::MeshFilter>()->GetMesh(), nullptr);
}

TEST_F(HairHeadTest, NoStepsWhileGameTimeIsStopped) {
    for (int frame = 0; frame < 30; ++frame) m_world.Step();
    // After 30 frames the strand is still falling, so a later standstill can only come from the
    // time stop.
    const glm::vec2 before = Root(2)->GetStrand()->GetSegment(7).Pos;
    TimeScaleService* time = GlobalDirector::Service<TimeScaleService>();
    ASSERT_NE(time, nullptr);
    const TimeScaleService::RequestHandle stop = time->CreateTimeStopTimeProfileRequest(0.0f, 0.0f);
    time->AddTimeProfileRequest(stop);
    m_world.Step();  // the stop takes hold
    // The reference is read after the step in which the stop takes hold, because the strand still
    // moves during that step, as the last check confirms.
    const glm::vec2 stopped = Root(2)->GetStrand()->GetSegment(7).Pos;
    for (int frame = 0; frame < 30; ++frame) m_world.Step();
    // Exact equality is right here: with no simulation step run, not even rounding may change the
    // position.
    EXPECT_EQ(Root(2)->GetStrand()->GetSegment(7).Pos, stopped);
    stop->Unrequest();
    for (int frame = 0; frame < 3; ++frame) m_world.Step();
    EXPECT_NE(Root(2)->GetStrand()->GetSegment(7).Pos, stopped);
    EXPECT_NE(stopped, before);
}

TEST_F(HairHeadTest, RecordRoundTripRebuildsTheHead) {
    for (int frame = 0; frame < 20; ++frame) m_world.Step();
    // Shortening strand 3 from 3 to 2.5 leaves a half segment, so the record has to carry uneven
    // segment lengths.
    Root(3)->GetStrand()->Cut(2.5f, false);
    const HairHeadData saved = m_head->CreateData();
    ASSERT_EQ(saved.Roots.size(), 5u);
    // Roots are keyed by HairIndex written as text; the bare root is saved, but without a strand.
    EXPECT_FALSE(saved.Roots.at("4").Strand.has_value());
    // Through the file's JSON and back.
    HairHeadData loaded;
    engine::ReadContext context("test");
    ASSERT_TRUE(engine::ReadRecord(engine::WriteRecord(saved), loaded, context)) << context.GetError();

    engine::SceneObject* other = m_world->FindObject("Other");
    // This object has no root children, so everything the copy ends up with has to come from the
    // record.
    HairHead* copy = other->AddComponent<HairHead>();
    auto character = std::make_shared<Character>();
    character->HairData = std::make_shared<HairHeadData>(loaded);
    // The character has to be set before Init, which in DATA_ONLY mode builds the roots from its
    // HairData.
    copy->SetCharacter(character);
    ASSERT_TRUE(copy->Init(HairHead::RootInstantiationMode::DATA_ONLY, 0, false, false, ""));
    ASSERT_EQ(copy->GetRoots().size(), 5u);
    EXPECT_FLOAT_EQ(copy->LockedHairStiffnessAtRoot, 0.07f);
    EXPECT_EQ(copy->InnerRootClipperOrigin, glm::vec2(0.0f, 0.5f));
    for (const engine::Ref<HairRoot>& entry : copy->GetRoots()) {
        const HairRoot* root = entry.Get();
        ASSERT_NE(root, nullptr);
        // Looked up by HairIndex, so the check does not depend on the order in which the copy
        // lists its roots.
        const HairRootData& record = loaded.Roots.at(std::to_string(root->HairIndex));
        EXPECT_EQ(root->GetObject().GetName(), record.Name);
        ASSERT_EQ(root->GetStrand() != nullptr, record.Strand.has_value()) << record.Name;
        if (root->GetStrand() == nullptr) continue;
        EXPECT_EQ(root->GetStrand()->GetSegmentCount(), static_cast<int>(record.Strand->Segments.size()));
    }
    // No frame has run since Init, so the damping count still has its full starting value.
    EXPECT_EQ(HairHead::k_initialFullDampingFrames, copy->m_fullMotionDampingFrames);
    const HairRootData& cut = loaded.Roots.at("3");
    EXPECT_EQ(cut.Strand->Segments.size(), 4u);  // 1, 1, 0.5 and the tip
    EXPECT_EQ(*cut.PegAngles, (std::vector<float>{60.0f, 300.0f}));
}

TEST_F(HairHeadTest, SavedSettingsComeBackAndFixedHairLocksItsInnerPart) {
    HairHeadData saved = m_head->CreateData();
    saved.Roots.at("2").MinCutLength = 3.0f;
    struct Case { float m_savedLength; int m_firstFree; };
    // Locked from the root: segments starting before max(2, length - 8).
    const Case k_cases[] = {{9.0f, 2}, {14.0f, 6}};
    // Length 9 gives max(2, 1) = 2, so segments 0 and 1 are locked; length 14 gives max(2, 6) = 6,
    // so 0 to 5 are.
    for (const Case& c : k_cases) {
        saved.Roots.at("2").Length = c.m_savedLength;
        engine::SceneObject& object = m_world->CreateObject("Fixed");
        HairHead* fixed = object.AddComponent<HairHead>();
        auto character = std::make_shared<Character>();
        character->HairData = std::make_shared<HairHeadData>(saved);
        fixed->SetCharacter(character);
        ASSERT_TRUE(fixed->Init(HairHead::RootInstantiationMode::DATA_ONLY, 0, true, true, ""));
        HairRoot* root = nullptr;
        for (const engine::Ref<HairRoot>& entry : fixed->GetRoots()) {
            if (entry.Get() != nullptr && entry->HairIndex == 2) root = entry.Get();
        }
        ASSERT_NE(root, nullptr);
        HairStrand& strand = *root->GetStrand();
        // Checking the last locked and the first free segment pins the border from both sides.
        EXPECT_EQ(strand.GetSegment(c.m_firstFree - 1).State, HairSegment::HairState::LockedFromRoot) << c.m_savedLength;
        EXPECT_EQ(strand.GetSegment(c.m_firstFree).State, HairSegment::HairState::Free) << c.m_savedLength;
        // A cut below the saved minimum is not refused: it succeeds and is clamped from 1 to 3.
        EXPECT_TRUE(strand.Cut(1.0f, false));
        EXPECT_FLOAT_EQ(strand.GetLength(), 3.0f);  // the saved shortest cut
        // Each pass builds its own head, so its textures are released before the next one.
        fixed->UnloadTextures();
    }
}

TEST_F(HairHeadTest, GlowStartsOnceAndFadesOnTheRenderer) {
    HairRoot& root = *Root(0);
    root.SetGlowing(true);
    root.SetGlowing(true);  // already on: nothing restarts
    EXPECT_TRUE(root.IsGlowing());
    for (int frame = 0; frame < 20; ++frame) m_world.Step();
    const engine::MeshRenderer* renderer = root.GetObject().GetComponent<engine::MeshRenderer>();
    // The glow reaches the renderer through a property block, so one has to exist by now.
    EXPECT_FALSE(renderer->GetPropertyBlockOrNull() == nullptr);
}

TEST_F(HairHeadTest, AttachmentRidesTheStrandAndFallsWhenShaved) {
    for (int frame = 0; frame < 5; ++frame) m_world.Step();
    engine::SceneObject& bead = m_world->CreateObject("Bead");
    // Length 0 puts the bead at the strand's root, which is why its x is compared with the root's.
    HairAttachment attachment(bead.GetTransform(), *Root(2), 0.0f);
    EXPECT_EQ(attachment.GetState(), Attachment::AttachmentState::ATTACHED);
    attachment.UpdateAttachment();
    EXPECT_NEAR(bead.GetTransform().GetPosition().x, Root(2)->GetTransform().GetPosition().x, 1e-4f);
    // Saved, it names its strand and the length along it, so it rides the same strand when loaded.
    CharacterAttachmentData saved;
    attachment.WriteTarget(saved);
    EXPECT_EQ(saved.attachmentType, CharacterAttachmentData::AttachmentType::HAIR);
    EXPECT_EQ(saved.strandIndex, Root(2)->HairIndex);
    EXPECT_FLOAT_EQ(saved.strandLength, attachment.Length);
    // 20 lies beyond the 6.5 units of this strand, so there is nothing to hold on to and the
    // attachment starts out free.
    HairAttachment far(bead.GetTransform(), *Root(2), 20.0f);
    EXPECT_EQ(far.GetState(), Attachment::AttachmentState::FREE);
    Root(2)->Shave(true);
    EXPECT_EQ(Root(2)->GetState(), HairRoot::RootState::STUBBLE);
    // Shaving leaves the root as stubble without a strand to ride; the attachment's state is read
    // after one more update.
    attachment.UpdateAttachment();
    EXPECT_EQ(attachment.GetState(), Attachment::AttachmentState::FREE);
}

TEST_F(HairHeadTest, DeleteRootsLeavesTheServiceEmpty) {
    HairService* service = HairService::Find();
    ASSERT_NE(service, nullptr);
    // The bare root is counted too, so the service knows all five.
    EXPECT_EQ(service->GetRoots().size(), 5u);
    m_head->DeleteRoots();
    EXPECT_TRUE(m_head->GetRoots().empty());
    EXPECT_TRUE(service->GetRoots().empty());
    m_head->DeleteRoots();  // nothing left: nothing happens
    // A frame has to run cleanly on a head that has no roots left.
    m_world.Step();
}

} // namespace
} // namespace game
