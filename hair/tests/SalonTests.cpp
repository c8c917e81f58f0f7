// The salon's flow on a small salon scene: the first section and its analytics, the section
// changes through the table, the scroller's snapping and drag limits, the hair reset's cycle and
// what it writes, and the tool buttons following the locks and the shared picker state.

#include "hair/HairInstall.h"
#include "hair/head/HairHead.h"
#include "hair/salon/FSHairSalon.h"
#include "hair/salon/ParallaxService.h"
#include "hair/salon/SalonDirector.h"
#include "hair/salon/SalonFlowActions.h"
#include "hair/salon/UIHairSalon.h"
#include "hair/salon/UIHairTool.h"
#include "hair/tools/ColorTool.h"
#include "hair/tools/ToolService.h"

#include "character/CharacterInstall.h"
#include "character/model/Character.h"
#include "flow/FlowInstall.h"
#include "flow/FlowService.h"
#include "flow/states/FSDialogs.h"
#include "framework/FrameworkComponents.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/LocalDirector.h"
#include "progress/ProgressInstall.h"
#include "progress/activity/ActivityPublisherHooks.h"
#include "progress/banks/LockBank.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

using Section = FSHairSalon::Section;
using Change = FAHairSalonChangeSection::RelativeChange;

// One panel per table position with a tool button or two, the table and the salon screen.
std::string SalonScene() {
    // The two arrays are read in parallel: tools[i] belongs to panels[i], and i is also the
    // panel's position on the table. The cut panel stands at index 2, which is the section index
    // the tests expect on opening.
    const char* panels[] = {"UIHairSalonAccessorize", "UIHairSalonStyle", "UIHairSalonCut", "UIHairSalonDesign", "UIHairSalonColor", "UIHairSalonWash"};
    // An empty string marks an unused slot, since each row of the array has room for two names.
    // The first name in a row becomes the panel's first button, so the order here decides which
    // tool a section opens with.
    const char* tools[][2] = {{"ACCESSORY", "BACKGROUND"}, {"CURLER", "WAVY"},  {"SCISSORS_FLAT", "SHAVER_BUZZ"},
                              {"BRAID", "VOLTIFY"},       {"COLOR_SMALL", ""}, {"SHOWER", "DRYER"}};
    std::string children;
    for (int i = 0; i < 6; ++i) {
        std::string buttons;
        for (const char* tool : tools[i]) {
            // Skipping the empty slot before anything is appended keeps the JSON valid: the comma
            // is written only when an earlier button is already in the string, so the colour panel
            // gets one button and no trailing comma.
            if (*tool == '\0') continue;
            buttons += std::string(buttons.empty() ? "" : ",") + R"({"name": "Tool_)" + tool + R"(", "rect": true, "components": [
                {"type": "UIHairTool", "hairTool": ")" + tool + R"("}, {"type": "UIButtonStatus"}, {"type": "FAHairSalonToolSelect"}]})";
        }
        // The anchors are in widths of the parent and are not limited to 0..1, so the panels stand
        // side by side: panel 2 reaches from 2 to 3, two widths right of panel 0.
        children += std::string(i == 0 ? "" : ",") + R"({"name": "Panel)" + std::to_string(i) + R"(", "rect": true,
            "anchorMin": [)" + std::to_string(i) + R"(, 0], "anchorMax": [)" + std::to_string(i + 1) + R"(, 1],
            "components": [{"type": ")" + panels[i] + R"("}], "children": [)" + buttons + "]}";
    }
    return R"({"objects": [
      {"name": "Camera", "tag": "MainCamera", "position": [0, 2, -10], "components": [{"type": "Camera", "m_orthographicSize": 4}]},
      {"name": "Director", "components": [{"type": "SalonDirector", "m_avatarStartingPos": [0, 0, 0]}]},
      {"name": "Canvas", "rect": true, "components": [{"type": "Canvas", "m_referenceResolution": [1280, 720]}], "children": [
        {"name": "UIHairSalon", "rect": true, "components": [{"type": "UIHairSalon"}], "children": [
          {"name": "UI", "rect": true, "anchorMin": [0, 0], "anchorMax": [1, 1], "children": [
            {"name": "TableUI", "rect": true, "anchorMin": [0, 0], "anchorMax": [1, 0], "sizeDelta": [0, 200],
             "components": [{"type": "DraggableTable"}, {"type": "UIExternalInteractionController"}, {"type": "FAHairSalonChangeSection"}],
             "children": [{"name": "Panels", "rect": true, "anchorMin": [0, 0], "anchorMax": [1, 0], "sizeDelta": [0, 200],
                           "components": [{"type": "ParallaxLayer", "ScrollMultiplier": 0.5}], "children": [)" + children + R"(]}]}]}]}]},
      {"name": "Decor", "components": [{"type": "ParallaxLayer"}]}
    ]})";
}

// Runs each test on a freshly loaded salon that has already reached the cut section. The
// constructor writes the data files, installs the modules, hooks the analytics and loads the
// scene; the helpers then look up the live services on each call instead of keeping pointers, so
// they still work after a test loads the scene again. Time moves only when a test steps the world,
// 1/30 s at a time.
class SalonTest : public ::testing::Test {
protected:
    SalonTest() {
        m_world.WriteData("GlobalDirector.json", R"({"components": [{"type": "GlobalDirector"}]})");
        m_world.WriteData("Scenes/Salon.json", SalonScene());
        m_world.WriteData("Prefabs/Particles/ToolSparkle_Particle.json", R"({"name": "ToolSparkle_Particle", "rect": true})");
        m_world.WriteData("Prefabs/Hair/HairRoot.json", R"({"name": "HairRoot", "components": [{"type": "HairRoot"}]})");
        // Both of the style panel's tools are locked, so that section has no free tool to offer,
        // while the cut panel keeps its flat scissors. The lock names are the tool names with
        // TOOL_ in front.
        m_world.WriteData("Metadata/Locks.json", R"([{"Name": "TOOL_SHAVER_BUZZ", "Locked": true},
            {"Name": "TOOL_CURLER", "Locked": true}, {"Name": "TOOL_WAVY", "Locked": true}])");
        RegisterFrameworkComponents(m_world->GetComponentRegistry());
        InstallFlow(m_world.GetWorld());
        InstallCharacter(m_world.GetWorld());
        InstallProgress(m_world.GetWorld());
        InstallHair(m_world.GetWorld());
        // The hook has to be in place before the scene loads, because the salon logs its first
        // section while opening. Other events are dropped, and each kept one becomes "key|value",
        // such as "Automatically|Salon_CUT".
        m_world->GetContext().Get<ActivityPublisherHooks>().m_logEventPair = [this](std::string_view in_name, std::string_view in_key,
                                                                                   std::string_view in_value) {
            if (in_name == FSHairSalon::k_sectionOpenEvent) m_events.push_back(std::string(in_key) + "|" + std::string(in_value));
        };
        GlobalDirector::GetInstance();
        m_world.Step();
        // EXPECT is used because the fatal ASSERT macros return from the function and cannot be
        // used in a constructor. A failure here is reported, but the test body still runs.
        EXPECT_TRUE(m_world->LoadSceneNow("Salon"));
        // The pan and the customer's entrance (2.6 s), then the cut section's panel.
        for (int i = 0; i < 400 && !SectionActive(Section::CUT); ++i) m_world.Step();
        EXPECT_TRUE(SectionActive(Section::CUT));
    }

    LocalDirector* Director() const { return LocalDirector::GetInstance(); }
    FlowService& Flow() const { return *Director()->GetService<FlowService>(); }
    ParallaxService& Parallax() const { return *Director()->GetService<ParallaxService>(); }
    ToolService& Tools() const { return *Director()->GetService<ToolService>(); }
    // Dereferences the result without a check, so it needs a running salon state; SectionActive
    // does its own null check because it is polled while the scene is still opening.
    FSHairSalon& Salon() const { return *FSHairSalon::Find(); }
    // True only when the section's state is on top of the stack and ACTIVE. A dialog above it, a
    // state still entering or the BUSY state during a drag all give false, as does a salon that
    // does not exist yet.
    bool SectionActive(Section in_section) const {
        FSHairSalon* salon = FSHairSalon::Find();
        const FlowState* top = salon != nullptr ? Flow().GetActiveStackState() : nullptr;
        return top != nullptr && top == salon->GetSectionState(in_section) && top->GetCurrentState() == FlowStateFSM::State::ACTIVE;
    }
    // Waits for the scroll to end as well as for the section, so the scroll point can be compared
    // exactly afterwards. It gives up silently after 200 steps (about 6.7 s), so callers must
    // check the result themselves.
    void StepUntil(Section in_section) {
        for (int i = 0; i < 200 && !(SectionActive(in_section) && !Parallax().IsScrolling()); ++i) m_world.Step();
    }
    // The name must be one built by SalonScene, "Tool_" plus the tool's name; the object that is
    // found is used without a null check.
    UIHairTool* Button(const char* in_name) { return m_world->FindObject(in_name)->GetComponent<UIHairTool>(); }

    engine::ScopedLogCapture m_log;
    // Declared before m_world, so it is destroyed after it: the analytics hook held by the world
    // writes into this vector and must not outlive it.
    std::vector<std::string> m_events;
    engine::testing::TestWorld m_world{1.0 / 30.0};
};

TEST_F(SalonTest, TheSalonOpensOnTheCutSectionOverTheDecoyAndChangesSectionsThroughTheTable) {
    // Comparing the whole vector also proves that no other section was logged on the way to the
    // cut.
    EXPECT_EQ(m_events, std::vector<std::string>{"Automatically|Salon_CUT"});
    // The decoy lies at the bottom and the section's state on top of it. Section changes swap the
    // top entry, so the size stays 2 for the whole visit.
    ASSERT_EQ(Flow().GetStateStack().size(), 2u);
    EXPECT_EQ(Flow().GetStateStack().front()->GetName(), SalonDirector::k_decoyName);
    EXPECT_EQ(Parallax().GetSectionIndex(), 2);
    // Neighbouring sections lie 2 scroll points apart: index 2 rests at 4, and the wash at index 5
    // rests at 10.
    EXPECT_FLOAT_EQ(Parallax().GetScrollPoint(), 4.0f);
    // The panel's default tool: the first button that shows no lock.
    EXPECT_EQ(Tools().GetCurrentTool() != nullptr ? Tools().GetCurrentTool()->HairToolType() : HairTool::Tool::NONE, HairTool::Tool::SCISSORS_FLAT);
    EXPECT_TRUE(Button("Tool_SCISSORS_FLAT")->IsActive());

    // Asking for the current section again changes nothing and logs nothing.
    Salon().SetSection(Section::CUT, UISelectionType::MANUAL);
    // The count is still the single opening event, so the repeated request was not logged as a
    // manual change.
    EXPECT_EQ(m_events.size(), 1u);

    // A scroll to the wash replaces the section state; the table's section follows.
    Parallax().ScrollTo(5, UISelectionType::MANUAL);
    StepUntil(Section::WASH);
    EXPECT_TRUE(SectionActive(Section::WASH));
    // A size of 3 would mean that the wash had been pushed over the cut instead of replacing it.
    EXPECT_EQ(Flow().GetStateStack().size(), 2u);
    EXPECT_FLOAT_EQ(Parallax().GetScrollPoint(), 10.0f);
    EXPECT_EQ(m_events.back(), "Manually|Salon_WASH");
    EXPECT_EQ(Tools().GetCurrentTool()->HairToolType(), HairTool::Tool::SHOWER);
    EXPECT_FALSE(Button("Tool_SCISSORS_FLAT")->IsActive());

    // Back at the cut, the last tool used there comes back rather than the authored default.
    Parallax().ScrollTo(2, UISelectionType::MANUAL);
    StepUntil(Section::CUT);
    Tools().SetTool(HairTool::Tool::SCISSORS_FLAT, UISelectionType::MANUAL);
    EXPECT_EQ(Salon().CurrentSection(), Section::CUT);
    Parallax().ScrollTo(-1, UISelectionType::MANUAL);  // outside the table: ignored
    Parallax().ScrollTo(6, UISelectionType::MANUAL);
    // Neither request was clamped to the nearest end: the index would then be 0 or 5 instead of 2.
    EXPECT_EQ(Parallax().GetSectionIndex(), 2);
}

TEST(SalonSectionTest, RelativeChangesStayOnTheTable) {
    struct Case {
        Section current, asked;
        Change change;
        Section expected;
    };
    // A section asked for by name wins over the relative change, as in the last case. Otherwise
    // the change moves one place and stops at both ends, NONE moves on like NEXT (cut to design),
    // and having no current section leads to the first one.
    for (const Case& c : {Case{Section::WASH, Section::NONE, Change::NEXT, Section::WASH},
                          Case{Section::ACCESSORIZE, Section::NONE, Change::PREVIOUS, Section::ACCESSORIZE},
                          Case{Section::CUT, Section::NONE, Change::NONE, Section::DESIGN},
                          Case{Section::CUT, Section::NONE, Change::PREVIOUS, Section::STYLE},
                          Case{Section::NONE, Section::NONE, Change::NEXT, Section::ACCESSORIZE},
                          Case{Section::CUT, Section::COLOR, Change::PREVIOUS, Section::COLOR}}) {
        EXPECT_EQ(FAHairSalonChangeSection::Resolve(c.current, c.asked, c.change), c.expected)
            << engine::EnumToName(c.current) << " " << engine::EnumToName(c.change);
    }
}

TEST(SalonScrollerTest, AReleaseSnapsAtMostOneSectionPastTheAllowance) {
    struct Case {
        int index;
        float point;
        int expected;
    };
    // Section 2 rests at 4, so 4.2 and 3.8 are just far enough to leave it while 4.19 and 3.81
    // fall back. A release at 9.0 still moves only to 3. A negative point keeps the current index,
    // even from section 2, and 10.5 cannot go past the last section.
    for (const Case& c : {Case{2, 4.2f, 3}, Case{2, 4.19f, 2}, Case{2, 3.81f, 2}, Case{2, 3.8f, 1}, Case{2, 9.0f, 3}, Case{2, -0.5f, 2},
                          Case{5, 10.5f, 5}, Case{5, 9.7f, 4}, Case{0, -0.5f, 0}, Case{0, 0.3f, 1}}) {
        EXPECT_EQ(ParallaxService::SnapTarget(c.index, c.point, 2), c.expected) << c.index << " at " << c.point;
    }
}

TEST_F(SalonTest, DragStepsBeyondTheEndsAreDroppedAndAReleaseMovesOneSection) {
    const float width = static_cast<float>(engine::Camera::GetMain()->GetPixelWidth());
    // With a width of zero every drag below would start and end at the same place, and the test
    // would prove nothing.
    ASSERT_GT(width, 0.0f);
    ASSERT_TRUE(Parallax().BeginTouchScroll());
    // The section is BUSY while the finger holds the table, so SectionActive stays false until the
    // release has been handled.
    EXPECT_EQ(Flow().GetActiveStackState()->GetCurrentState(), FlowStateFSM::State::BUSY);
    // Two and a half screens to the left: past the next section, moved as one step.
    Parallax().Scroll({width, 100.0f}, {width * 0.5f, 100.0f});
    Parallax().Scroll({width, 100.0f}, {0.0f, 100.0f});
    // A full screen of drag is worth 1 scroll point: 4 + 0.5 + 1 = 5.5. That is far beyond the 0.2
    // allowance around 4, so the release goes on to section 3, which rests at 6.
    EXPECT_NEAR(Parallax().GetScrollPoint(), 5.5f, 1e-4f);
    Parallax().FinishTouchScroll();
    StepUntil(Section::DESIGN);
    EXPECT_TRUE(SectionActive(Section::DESIGN));
    EXPECT_EQ(Parallax().GetSectionIndex(), 3);

    // From the leftmost section a step that would carry the table past -0.6 is dropped whole.
    Parallax().ScrollTo(0, UISelectionType::MANUAL);
    StepUntil(Section::ACCESSORIZE);
    ASSERT_TRUE(Parallax().BeginTouchScroll());
    Parallax().Scroll({0.0f, 100.0f}, {width * 0.5f, 100.0f});
    EXPECT_NEAR(Parallax().GetScrollPoint(), -0.5f, 1e-4f);
    Parallax().Scroll({0.0f, 100.0f}, {width * 0.11f, 100.0f});
    // The second step would reach -0.5 - 0.11 = -0.61. The point stays at -0.5 and is not clamped
    // to -0.6, which shows that the step was refused as a whole.
    EXPECT_NEAR(Parallax().GetScrollPoint(), -0.5f, 1e-4f);
    Parallax().FinishTouchScroll();  // p > 0 fails: back to the accessorise section
    // Section 0 was current before the drag too, so there is no new section to wait for; one
    // second of steps lets the table settle back at 0.
    m_world.Step(30);
    EXPECT_EQ(Parallax().GetSectionIndex(), 0);
    EXPECT_FLOAT_EQ(Parallax().GetScrollPoint(), 0.0f);
}

TEST_F(SalonTest, TheResetRunsItsCycleAndADeniedDialogReturnsToNone) {
    engine::SceneObject& object = m_world->CreateObject("ResetButton", m_world->FindObject("UI"), true);
    FAHairReset* reset = object.AddComponent<FAHairReset>();
    m_world.Step();
    FlowState& salon = Salon();
    EXPECT_EQ(reset->Execute(salon), FlowActionResult::EXECUTED);
    EXPECT_EQ(reset->GetState(), FAHairReset::ResetState::CONFIRMING);
    EXPECT_EQ(reset->Execute(salon), FlowActionResult::NOT_EXECUTED);  // a second press while it runs
    // The dialog is not checked straight after Execute: these steps give the flow time to bring it
    // to the top of the stack.
    m_world.Step(10);
    EXPECT_EQ(Flow().GetActiveStackState()->GetFlowStateType(), FlowStateType::YES_NO_DIALOG);
    // The answer is given by calling the callback directly, so the test depends on neither the
    // dialog's layout nor a tap.
    reset->OnConfirmReset(false);
    EXPECT_EQ(reset->GetState(), FAHairReset::ResetState::NONE);

    // Being EXECUTED again shows that the refusal really freed the action; in any state but NONE
    // the press could be turned away like the second one above.
    ASSERT_EQ(reset->Execute(salon), FlowActionResult::EXECUTED);
    reset->OnConfirmReset(true);
    EXPECT_EQ(reset->GetState(), FAHairReset::ResetState::HIDE);
    // Collects each state once per change, as seen after a step. HIDE is missing from the expected
    // list because it is checked before the loop, and the first step already leaves it.
    std::vector<FAHairReset::ResetState> seen;
    for (int i = 0; i < 40 && reset->GetState() != FAHairReset::ResetState::NONE; ++i) {
        m_world.Step();
        if (seen.empty() || seen.back() != reset->GetState()) seen.push_back(reset->GetState());
    }
    // Without a curtain each step passes at once; no head in this scene: nothing is reset, and
    // the cycle still ends where it began.
    const std::vector<FAHairReset::ResetState> expected{FAHairReset::ResetState::RESET, FAHairReset::ResetState::SHOW,
                                                        FAHairReset::ResetState::NONE};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(reset->GetState(), FAHairReset::ResetState::NONE);
    // The states alone would look the same if the reset step did nothing; this message shows that
    // it ran and looked for a head.
    EXPECT_TRUE(m_log.Contains("no hair head"));
}

TEST_F(SalonTest, AResetWritesTheDefaultHairRecordWithItsPicturesAndKeepsTheRestOfHer) {
    // The default record differs from the visit in both checked values: length 4 against 9, and
    // customer number 0 against 7. The saved file therefore shows which side each value came from.
    m_world.WriteData("Characters/seamora_default.json", R"({"Char": "SEAMORA", "Name": "seamora", "Type": "BRAND_DEFAULT",
        "CustomerNumber": 0, "HairData": {"Roots": {"0": {"Name": "Back00", "PosY": -0.5, "RotW": 1, "Length": 4, "MaxLength": 14}}}})");
    std::shared_ptr<Character> customer = Character::LoadCustomerCharacter(Characters::SEAMORA);
    ASSERT_NE(customer, nullptr);
    HairHead* head = m_world->CreateObject("HairHead", nullptr, true).AddComponent<HairHead>();
    // The head needs its character before Init, which builds the roots from that character's hair
    // record: one entry in Roots gives one root.
    head->SetCharacter(customer);
    ASSERT_TRUE(head->Init(false, false, Character::GetHairTexturePersistenceFileName(*customer) + ".png"));
    ASSERT_EQ(head->GetRoots().size(), 1u);
    // Her visit so far: longer hair and a customer number, both on disk.
    customer->HairData->Roots["0"].Length = 9.0f;
    customer->SetCustomerNumber(7);
    ASSERT_TRUE(customer->Save(0));

    // No step is taken between this call and the reading back, so the record must be written to
    // disk within the call and not on a later frame.
    ASSERT_TRUE(FAHairReset::ResetHair(*head));
    // Read back at once, as after a crash before the salon finishes: the default hair, her number.
    std::shared_ptr<Character> saved = Character::LoadCharacter({}, Character::GetCharacterPersistenceFileName(*customer));
    ASSERT_NE(saved, nullptr);
    ASSERT_NE(saved->HairData, nullptr);
    // Checked first because at() throws when the key is missing, which would hide the real
    // failure.
    ASSERT_EQ(saved->HairData->Roots.count("0"), 1u);
    EXPECT_FLOAT_EQ(saved->HairData->Roots.at("0").Length, 4.0f);
    EXPECT_EQ(saved->GetCustomerNumber(), 7);
    // After one more step the head must hold exactly one live root: the old one may neither remain
    // beside the new one nor leave an empty reference behind.
    m_world.Step();
    ASSERT_EQ(head->GetRoots().size(), 1u);
    EXPECT_NE(head->GetRoots().front().Get(), nullptr);

    // A default without a hair record cannot rebuild her hair: nothing is touched.
    m_world.WriteData("Characters/seamora_default.json", R"({"Char": "SEAMORA", "Name": "seamora", "Type": "BRAND_DEFAULT"})");
    customer->HairData->Roots["0"].Length = 6.0f;
    EXPECT_FALSE(FAHairReset::ResetHair(*head));
    m_world.Step();
    EXPECT_TRUE(m_log.Contains("no default hair record"));
    // 6 is neither the default's 4 nor the earlier 9, so it can only be the value set just before
    // the refused reset.
    EXPECT_FLOAT_EQ(customer->HairData->Roots.at("0").Length, 6.0f);
    ASSERT_EQ(head->GetRoots().size(), 1u);
    EXPECT_NE(head->GetRoots().front().Get(), nullptr);
}

TEST_F(SalonTest, ToolButtonsFollowTheLocksAndThePickersStateGoesWithTheScene) {
    // The style panel's buttons all show a lock: entering it selects no tool.
    Parallax().ScrollTo(1, UISelectionType::MANUAL);
    StepUntil(Section::STYLE);
    ASSERT_TRUE(SectionActive(Section::STYLE));
    EXPECT_TRUE(Button("Tool_CURLER")->ShowsLock());
    // The scissors from the cut section must not stay in hand: with no free tool on the panel, the
    // current tool becomes null.
    EXPECT_EQ(Tools().GetCurrentTool(), nullptr);
    EXPECT_EQ(Salon().GetSectionState(Section::STYLE)->GetPanel()->GetDefaultTool(), nullptr);
    // Unlocked, the button shows no lock once refreshed.
    LockBank::GetInstance().Unlock("TOOL_CURLER", false);
    // The button keeps showing what it last read, so a change in the bank needs this call before
    // it can be seen.
    Button("Tool_CURLER")->RefreshLock();
    EXPECT_FALSE(Button("Tool_CURLER")->ShowsLock());

    // The colour the bottles chose (the brushes' one source) goes with the scene.
    SalonUIShared& shared = SalonUIShared::Get(m_world.GetWorld());
    EXPECT_NE(shared.m_toolSparkle.Get(), nullptr);
    ColorTool::Colours blue;
    blue.fill(glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
    ColorTool::SetColor(blue, 1);
    // Makes sure a colour was really set; without this, the null check after the reload would pass
    // even if nothing had been cleared.
    ASSERT_NE(ColorTool::GetColor(), nullptr);
    // Loading the same scene again ends the visit. The colour is reached through static functions
    // and not through an object of the scene, so it disappears only if the teardown clears it.
    EXPECT_TRUE(m_world->LoadSceneNow("Salon"));
    m_world.Step(3);
    EXPECT_EQ(ColorTool::GetColor(), nullptr) << "this scene builds no bottle: nothing of the last visit is left";
}

} // namespace
} // namespace game
