// The tutorial on screen: the pointer's path along linked trackers with its swing and cursor, the
// bubble that waits for the old one to leave, everything leaving with the tutorial, presentation
// values read the same everywhere, and the trackers and flow messages that feed the bank.

#include "progress/ProgressComponents.h"
#include "progress/tutorial/TutorialBank.h"
#include "progress/tutorial/TutorialFlowServiceListener.h"
#include "progress/tutorial/TutorialService.h"
#include "progress/tutorial/TutorialTrackerMono.h"
#include "progress/tutorial/UITutorialMessage.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/FlowRegistration.h"
#include "flow/states/FSGeneric.h"
#include "framework/FrameworkComponents.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/LocalDirector.h"
#include "framework/data/TextFormat.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace game::testing {
namespace {

using ES = TutorialService::ElementState;
// The length of one test frame in seconds. The cursor and fade checks below are worked out from
// it, so changing it changes their numbers.
constexpr float k_dt = 0.05f;

// Adds nothing of its own; it gives the fixture a concrete type to register and name in
// GlobalDirector.json.
class TutorialGlobalDirector final : public GlobalDirector {};

// Sits in the test scene and supplies the TutorialService, so the service is reached through the
// scene's local director and not the global one.
class TutorialTestDirector final : public LocalDirector {
public:
    std::string GetDirectorName() const override { return "TutorialTestDirector"; }

protected:
    void OnRegisteringLocalServices() override { m_serviceProvider->RegisterService<TutorialService>(); }
};

// Trackers A (0, 0) → C (2, 3) linked, B (4, 0) and a UI tracker; each tutorial starts on "Go" + its name.
class TutorialServiceTest : public ::testing::Test {
protected:
    // The data files come first, then the component types, then the global director and the scene.
    // The JSON refers to components by their registered names, so a type registered after the load
    // would be unknown to it.
    TutorialServiceTest() {
        // The priorities rise from 1 to 3, so starting a later tutorial takes the screen from an
        // earlier one that is still active. All three complete on "Done".
        m_world.WriteData("Tutorial/Tutorials.json", R"([
          {"Name": "Path", "Priority": 1, "StartTriggers": {"Full": ["GoPath"]}, "CompleteTriggers": {"Full": ["Done"]},
           "Presentation": {"Message": "TEXT_ONE", "PointerTracker": "A,B"}},
          {"Name": "Swing", "Priority": 2, "StartTriggers": {"Full": ["GoSwing"]}, "CompleteTriggers": {"Full": ["Done"]},
           "Presentation": {"PointerTracker": "B", "PointerOscillation": "0.3", "PointerAngle": "90"}},
          {"Name": "Other", "Priority": 3, "StartTriggers": {"Full": ["GoOther"]}, "CompleteTriggers": {"Full": ["Done"]},
           "Presentation": {"Message": "TEXT_TWO", "MessageTracker": "B", "MessagePivot": "BottomRight", "PointerTracker": "A,Missing"}}])");
        m_world.WriteData("GlobalDirector.json", R"({"components": [{"type": "TutorialGlobalDirector"}]})");
        // The tail is listed after the body here, at sibling index 1, which is what lets a test
        // see it being moved. The scale animation of 0.2 seconds lasts about four frames, so the
        // states between shown and gone can be observed.
        m_world.WriteData("Prefabs/Tutorial/TutorialMessage.json", R"({"name": "TutorialMessage", "rect": true,
          "components": [{"type": "UITutorialMessage", "m_container": "Bubble", "m_tail": "Bubble/Tail"}],
          "children": [{"name": "Bubble", "rect": true, "components": [{"type": "UIAnimationScale", "m_duration": 0.2}],
                        "children": [{"name": "Body", "rect": true}, {"name": "Tail", "rect": true}]}]})");
        m_world.WriteData("Prefabs/Tutorial/TutorialPointer.json", R"({"name": "TutorialPointer", "rect": true,
          "children": [{"name": "Hand", "rect": true, "position": [0.5, -0.5, 0], "components": [{"type": "Image"}]}]})");
        // Only A carries a link and only B sends its name as a message. The tests rely on both
        // differences, and on the three positions when they compare paths.
        m_world.WriteData("Scenes/Tutorial.json", R"({"objects": [
          {"name": "Director", "components": [{"type": "TutorialTestDirector"}]},
          {"name": "Canvas", "rect": true, "components": [{"type": "Canvas"}, {"type": "UICanvasController"}]},
          {"name": "Trackers", "children": [
            {"name": "A", "components": [{"type": "TutorialTrackerMono", "TrackerName": "A", "NextLink": "C"}]},
            {"name": "B", "position": [4, 0, 0], "components": [{"type": "TutorialTrackerMono", "TrackerName": "B",
                                                                 "SendTutorialMessage": true}]},
            {"name": "C", "position": [2, 3, 0], "components": [{"type": "TutorialTrackerMono", "TrackerName": "C"}]}]}]})");
        engine::ComponentRegistry& registry = m_world->GetComponentRegistry();
        RegisterFrameworkComponents(registry);
        RegisterFlowComponents(registry);
        RegisterProgressComponents(registry);
        registry.Register<TutorialGlobalDirector>("TutorialGlobalDirector");
        registry.Register<TutorialTestDirector>("TutorialTestDirector");
        GlobalDirector::GetInstance();
        m_world.Step();
        EXPECT_TRUE(m_world->LoadSceneNow("Tutorial"));
        // Waits until the local director offers its service and tracker C has registered with it.
        // The limit of 20 frames keeps a broken setup from hanging; the loop then just ends and
        // the tests fail on their own checks.
        for (int i = 0; i < 20 && (Service() == nullptr || Service()->FindPositionTracker("C") == nullptr); ++i) m_world.Step();
    }

    // Returns null as long as the scene has no local director, which is normal during the first
    // frames of the setup loop.
    TutorialService* Service() {
        LocalDirector* director = LocalDirector::GetInstance();
        return director != nullptr ? director->GetService<TutorialService>() : nullptr;
    }
    // Dereferences without a check, so it is for use after the setup has found the service.
    TutorialService& Tutorials() { return *Service(); }
    void Send(const char* in_message) { TutorialBank::GetInstance().ProcessMessage(in_message); }
    // Tests the condition before stepping, so it takes no frame when the condition already holds.
    // It gives up after 200 frames, ten seconds of game time. The ASSERT leaves only this helper:
    // the calling test goes on with its next line.
    template <class Pred> void StepUntil(Pred in_done) {
        for (int i = 0; i < 200 && !in_done(); ++i) m_world.Step();
        ASSERT_TRUE(in_done());
    }
    // Looks up the scene object by its own name, not the tracker by its TrackerName. That is why
    // Tracker("A") still finds the same component after the tracker has been renamed.
    TutorialTrackerMono& Tracker(const char* in_name) { return *m_world->FindObject(in_name)->GetComponent<TutorialTrackerMono>(); }
    glm::vec2 PointerAt() { return glm::vec2(Tutorials().GetPointerObject()->GetTransform().GetPosition()); }

    // Declared before m_world, so it is built first and destroyed last and is in place for the
    // world's whole life.
    engine::ScopedLogCapture m_log;
    engine::testing::TestWorld m_world{k_dt};
};

void ExpectPath(std::span<const glm::vec2> in_path, const std::vector<glm::vec2>& in_expected) {
    // Stops here when the sizes differ, because the loop indexes both lists by the first one's
    // length.
    ASSERT_EQ(in_path.size(), in_expected.size());
    for (std::size_t i = 0; i < in_path.size(); ++i) {
        EXPECT_NEAR(in_path[i].x, in_expected[i].x, 1e-5f) << i;
        EXPECT_NEAR(in_path[i].y, in_expected[i].y, 1e-5f) << i;
    }
}

TEST_F(TutorialServiceTest, PointerPathFollowsLinksSwingsAndStopsAtACycle) {
    ASSERT_NE(Service(), nullptr);
    Send("GoPath");
    m_world.Step();
    // "A,B": A, then its linked C, then B.
    ExpectPath(Tutorials().GetPointerPath(), {{0, 0}, {2, 3}, {4, 0}});
    EXPECT_FALSE(Tutorials().IsPointerLoopReversed());

    // A link back to A: the chain stops at the tracker it has already visited.
    Tracker("C").NextLink = &Tracker("A");
    m_world.Step();
    ExpectPath(Tutorials().GetPointerPath(), {{0, 0}, {2, 3}, {4, 0}});

    // One tracker swinging 0.3 at 90 degrees: a second point above it, run back and forth.
    Send("GoSwing");
    m_world.Step();
    // The second point is the tracker's own place plus 0.3 along the angle: (4, 0) + 0.3 x (cos
    // 90°, sin 90°) = (4, 0.3). The other tutorial is still active, but this one has the higher
    // priority.
    ExpectPath(Tutorials().GetPointerPath(), {{4, 0}, {4, 0.3f}});
    EXPECT_TRUE(Tutorials().IsPointerLoopReversed());
    EXPECT_NEAR(Tutorials().GetPointerOscillation().y, 0.3f, 1e-6f);
}

TEST_F(TutorialServiceTest, CursorRunsTheCurveOnceThenRestsAtTheEnd) {
    Send("GoPath");
    StepUntil([&] { return Tutorials().GetPointerState() == ES::Presented; });
    std::vector<glm::vec2> scratch;
    // Copied so that the expected points stay fixed while the frames below run the service on.
    const std::vector<glm::vec2> path(Tutorials().GetPointerPath().begin(), Tutorials().GetPointerPath().end());
    struct Case { float m_cursor; float m_curveAt; };
    // The smoothstep 3t² - 2t³ at t = 0.05: 0.0075 - 0.00025 = 0.00725.
    const float smooth05 = 3.0f * 0.05f * 0.05f - 2.0f * 0.05f * 0.05f * 0.05f;
    // A cursor from 0 to 1 travels the curve with smoothstep easing, which leaves 0 and 0.5 where
    // they are. At 1.1 the pointer rests at the end. At 1.25 it is 0.05 into the next run, so a
    // whole round, travel and rest together, takes 1.2.
    const Case k_cases[] = {{0.0f, 0.0f}, {0.5f, 0.5f}, {1.1f, 1.0f}, {1.25f, smooth05}};
    for (const Case& c : k_cases) {
        // The first case therefore sets the cursor to -0.05, and the frame brings it to exactly 0.
        Tutorials().SetPointerCursor(c.m_cursor - k_dt);  // the late frame moves it on by dt × speed 1
        m_world.Step();
        const glm::vec2 expected = TutorialService::BezierPoint(path, c.m_curveAt, scratch);
        EXPECT_NEAR(PointerAt().x, expected.x, 1e-4f) << c.m_cursor;
        EXPECT_NEAR(PointerAt().y, expected.y, 1e-4f) << c.m_cursor;
    }
    EXPECT_NEAR(TutorialService::BezierPoint(path, 1.0f, scratch).x, 4.0f, 1e-6f);
    // With a single point there is no curve, and the position along it makes no difference. The
    // caller lends the scratch buffer, so the same one serves all the calls here.
    EXPECT_EQ(TutorialService::BezierPoint(std::span(path).first(1), 0.7f, scratch), path[0]);
}

TEST_F(TutorialServiceTest, ANewBubbleWaitsForTheOldOneToLeave) {
    Send("GoPath");
    StepUntil([&] { return Tutorials().GetMessageState() == ES::Presented; });
    EXPECT_EQ(Tutorials().GetMessageKey(), "TEXT_ONE");
    // This tutorial's presentation names no pivot, so TopLeft is the default.
    EXPECT_EQ(Tutorials().GetMessagePivot(), UITutorialMessage::Pivot::TopLeft);

    Send("GoOther");
    m_world.Step();
    // Both tutorials are active now and the new one outranks the old. The service keeps the old
    // key for as long as the bubble is leaving and takes up the new text, pivot and place when it
    // starts to present again.
    EXPECT_EQ(Tutorials().GetMessageState(), ES::Dismissing);
    EXPECT_EQ(Tutorials().GetMessageKey(), "TEXT_ONE") << "the old text stays while it leaves";
    StepUntil([&] { return Tutorials().GetMessageState() == ES::Presenting; });
    EXPECT_EQ(Tutorials().GetMessageKey(), "TEXT_TWO");
    EXPECT_EQ(Tutorials().GetMessagePivot(), UITutorialMessage::Pivot::BottomRight);
    EXPECT_EQ(Tutorials().GetMessagePosition(), glm::vec2(4.0f, 0.0f));
    // A cast to a reference throws when the transform is not a RectTransform, so a bubble built
    // without rects fails here at once.
    const auto& bubble = dynamic_cast<const engine::RectTransform&>(Tutorials().GetMessage()->m_container->GetTransform());
    const auto& tail = dynamic_cast<const engine::RectTransform&>(Tutorials().GetMessage()->m_tail->GetTransform());
    // Pivots run from (0, 0) at the bottom left to (1, 1) at the top right, so BottomRight is (1,
    // 0).
    EXPECT_EQ(bubble.GetPivot(), glm::vec2(1.0f, 0.0f));
    EXPECT_EQ(tail.GetSiblingIndex(), 0u) << "a bottom pivot draws the tail behind";
    // For this pivot the tail is mirrored on both axes.
    EXPECT_EQ(tail.GetLocalScale(), glm::vec3(-1.0f, -1.0f, 1.0f));

    // The bubble follows its tracker.
    m_world->FindObject("B")->GetTransform().SetPosition({5.0f, 1.0f, 0.0f});
    // The tracker's position is read again while the bubble is up, so a moved tracker needs no new
    // message, only a frame.
    m_world.Step();
    EXPECT_EQ(Tutorials().GetMessagePosition(), glm::vec2(5.0f, 1.0f));
    // "A,Missing" names an unregistered tracker: the pointer never shows.
    EXPECT_NE(Tutorials().GetPointerState(), ES::Presented);
}

TEST_F(TutorialServiceTest, WithNoVisibleTutorialEverythingLeavesAndThePathEmpties) {
    Send("GoPath");
    StepUntil([&] { return Tutorials().GetPointerState() == ES::Presented && Tutorials().GetMessageState() == ES::Presented; });
    // No other tutorial is active, so the bank has nothing visible left to offer and the service
    // starts to dismiss both elements.
    Send("Done");
    m_world.Step();
    EXPECT_EQ(Tutorials().GetMessageState(), ES::Dismissing);
    EXPECT_EQ(Tutorials().GetPointerState(), ES::Dismissing);
    const float alpha = Tutorials().GetPointerObject()->GetComponentInChildren<engine::Image>()->GetColor().a;
    // One frame after the dismissal the hand has lost 5 x 0.05 = 0.25 of its alpha and stands at
    // 0.75.
    EXPECT_NEAR(alpha, 1.0f - 5.0f * k_dt, 1e-5f) << "fades at rate 5";
    StepUntil([&] { return Tutorials().GetPointerState() == ES::Dismissed && Tutorials().GetMessageState() == ES::Dismissed; });
    EXPECT_TRUE(Tutorials().GetPointerPath().empty());

    // Bubble and pointer belong to their scene, even on a canvas that outlives it.
    m_world->MakePersistent(*m_world->FindObject("Canvas"));
    // Refs are used because the objects are expected to go: a Ref reads null once its object is
    // destroyed, where a plain pointer would be left dangling.
    const engine::Ref<engine::SceneObject> bubble(&Tutorials().GetMessage()->GetObject());
    const engine::Ref<engine::SceneObject> pointer(Tutorials().GetPointerObject());
    m_world.WriteData("Scenes/Next.json", R"({"objects": []})");
    ASSERT_TRUE(m_world->LoadSceneNow("Next"));
    m_world.Step();
    EXPECT_NE(m_world->FindObject("Canvas"), nullptr);
    EXPECT_EQ(bubble.Get(), nullptr);
    EXPECT_EQ(pointer.Get(), nullptr);
}

TEST_F(TutorialServiceTest, PresentationNumbersUseAFullStopOnEveryDeviceAndBadValuesKeepDefaults) {
    struct Case { const char* m_scale; const char* m_reverse; float m_expectedScale; bool m_expectedReverse; };
    // A number must be valid as a whole: "2,5" is not read as 2, and 1e400, too large for a float,
    // falls back to the default of 1. The switch accepts "true" in either case, and "yes" does not
    // count as true. A scale of 2.5 in the first case does not carry over to the second, so each
    // presentation starts from the defaults.
    const Case k_cases[] = {{"2.5", "TRUE", 2.5f, true}, {"2,5", "yes", 1.0f, false}, {"big", "False", 1.0f, false},
                            {"", "true", 1.0f, true}, {"1e400", "", 1.0f, false}};
    for (const Case& c : k_cases) {
        // Hands the parameters straight to the service without a tutorial in the bank, and reads
        // the values back before another frame runs.
        Tutorials().ShowTutorialWithPresentationParameters({{"PointerTracker", "B"}, {"PointerScale", c.m_scale}, {"PointerReverse", c.m_reverse}});
        EXPECT_FLOAT_EQ(Tutorials().GetPointerScale(), c.m_expectedScale) << c.m_scale;
        EXPECT_EQ(Tutorials().IsPointerLoopReversed(), c.m_expectedReverse) << c.m_reverse;
    }
}

TEST_F(TutorialServiceTest, TrackersRegisterRenameAndSendTheirName) {
    EXPECT_NE(Tutorials().FindPositionTracker("A"), nullptr);
    // The tracker is registered under its name, so a rename has to move it: the old name finds
    // nothing and the new one finds the same component.
    Tracker("A").RenameTracker("Renamed");
    EXPECT_EQ(Tutorials().FindPositionTracker("A"), nullptr);
    EXPECT_EQ(Tutorials().FindPositionTracker("Renamed"), &Tracker("A"));

    m_world.WriteData("Tutorial/Tutorials.json", R"([{"Name": "Press", "StartTriggers": {"Full": ["B"]}},
      {"Name": "Ready", "StartTriggers": {"Full": ["FlowServiceReady_FSOne"]}},
      {"Name": "Moved", "StartTriggers": {"Full": ["FlowServiceTransition_FSTwo"]}},
      {"Name": "Left", "StartTriggers": {"Full": ["FlowServiceSceneChange_Salon"]}}])");
    // The bank built during setup still holds the first table. Dropping it makes the next
    // GetInstance read the file just written.
    TutorialBank::ResetInstance();
    FSGeneric one(FlowStateType::NONE, FlowStateLayer::MAIN, "FSOne");
    FSGeneric two(FlowStateType::NONE, FlowStateLayer::MAIN, "FSTwo");
    // Whether a tracker sends is decided by its SendTutorialMessage flag, which the scene sets on
    // B alone. B's message is its bare tracker name, and that starts "Press".
    EXPECT_EQ(Tracker("A").Execute(one), FlowActionResult::NO_ACTION) << "A does not send its name";
    EXPECT_EQ(Tracker("B").Execute(one), FlowActionResult::EXECUTED);
    // The listener turns flow events into messages made of a fixed beginning and a name. A
    // transition uses the state being entered, so going from FSOne to FSTwo sends
    // "FlowServiceTransition_FSTwo"; a scene change uses the scene's name.
    TutorialFlowServiceListener listener;
    listener.OnReady(&one);
    listener.OnTransition(&one, &two);
    listener.OnSceneTransition("Salon");
    for (const char* name : {"Press", "Ready", "Moved", "Left"}) {
        EXPECT_EQ(TutorialBank::GetInstance().GetTutorialState(name), Tutorial::TutorialState::ACTIVE) << name;
    }
}

// A button on a canvas scaled to the screen (a screen-overlay canvas measures in screen pixels):
// the pointer, drawn by the camera, lands on the button's centre in the world, not at its pixels.
TEST_F(TutorialServiceTest, PointerLandsOnAButtonOfAScaledCanvas) {
    engine::SceneObject& cameraObject = m_world->CreateObject("Camera");
    // Off the origin on both axes, so that a conversion which ignored the camera's position would
    // give a wrong point.
    cameraObject.GetTransform().SetPosition({1.0f, 2.0f, -10.0f});
    engine::Camera& camera = *cameraObject.AddComponent<engine::Camera>();
    // Half the height of the view, which is therefore 10 world units high.
    camera.m_orthographicSize = 5.0f;
    engine::SceneObject& canvasObject = *m_world->FindObject("Canvas");
    engine::Canvas& canvas = *canvasObject.GetComponent<engine::Canvas>();
    canvas.m_scaleMode = engine::CanvasScaleMode::SCALE_WITH_SCREEN_SIZE;
    canvas.m_referenceResolution = {640.0f, 360.0f};  // half the 1280 x 720 screen: two pixels a unit

    // The button's centre three quarters across and a quarter up the screen.
    engine::SceneObject& button = m_world->CreateObject("Gift", &canvasObject, true);
    auto& rect = static_cast<engine::RectTransform&>(button.GetTransform());
    // Both anchors lie on one point, so the rect does not stretch with the canvas and its size is
    // the size delta alone.
    rect.SetAnchorMin({0.75f, 0.25f});
    rect.SetAnchorMax({0.75f, 0.25f});
    rect.SetSizeDelta({80.0f, 60.0f});
    button.AddComponent<TutorialTrackerMono>()->TrackerName = "Gift";
    canvas.RefreshLayout();  // as the frame's drawing does
    m_world.Step(2);
    ASSERT_NE(Tutorials().FindPositionTracker("Gift"), nullptr);
    ASSERT_NE(engine::Camera::GetMain(), nullptr);
    // Both axes agree: 1280 / 640 = 720 / 360 = 2.
    ASSERT_FLOAT_EQ(canvas.GetScaleFactor(), 2.0f);

    Tutorials().ShowTutorialWithPresentationParameters({{"PointerTracker", "Gift"}, {"Message", "TEXT_ONE"}, {"MessageTracker", "Gift"}});
    StepUntil([&] { return Tutorials().GetPointerState() == ES::Presented; });
    // The view is 10 high and 10 x 16 / 9 wide around the camera.
    const glm::vec2 expected(1.0f + 0.25f * 10.0f * 16.0f / 9.0f, 2.0f - 0.25f * 10.0f);
    // The path is kept in world units, while the pointer object checked below is placed on the
    // canvas in screen pixels. Mixing up the two would put the hand hundreds of units away.
    ExpectPath(Tutorials().GetPointerPath(), {expected});
    // Drawn on the canvas over the button's centre, a unit of its own an 8.8th of the screen's
    // height (81.8 pixels) whatever the camera.
    const glm::vec2 centre(button.GetTransform().GetPosition());
    EXPECT_NEAR(PointerAt().x, centre.x, 2.0f);
    EXPECT_NEAR(PointerAt().y, centre.y, 2.0f);
    // Three quarters of 1280 and one quarter of 720.
    EXPECT_NEAR(centre.x, 960.0f, 0.5f);
    EXPECT_NEAR(centre.y, 180.0f, 0.5f);
    EXPECT_NEAR(Tutorials().GetPointerObject()->GetTransform().GetLossyScale().x, 720.0f / 8.8f, 0.5f);
    // The bubble anchors at the same world point, shown on the canvas at the button.
    EXPECT_NEAR(Tutorials().GetMessagePosition().x, expected.x, 1e-3f);
    EXPECT_NEAR(Tutorials().GetMessagePosition().y, expected.y, 1e-3f);
    // A point of the world keeps its place.
    EXPECT_EQ(Tracker("B").GetScenePoint(), glm::vec2(4.0f, 0.0f));
}

// On a world canvas the hand is as tall a share of the screen as on a screen canvas, whatever
// the camera shows: a scene framed wide does not shrink it, nor a close one blow it up.
TEST_F(TutorialServiceTest, ThePointerKeepsOneShareOfTheScreenOnAWorldCanvas) {
    engine::Camera& camera = *m_world->CreateObject("Camera").AddComponent<engine::Camera>();
    // On such a canvas positions are world units, so a hand of fixed scale would look larger or
    // smaller as the camera's view changes.
    m_world->FindObject("Canvas")->GetComponent<engine::Canvas>()->m_renderMode = engine::CanvasRenderMode::WORLD_SPACE;
    Tutorials().ShowTutorialWithPresentationParameters({{"PointerTracker", "B"}});
    StepUntil([&] { return Tutorials().GetPointerState() == ES::Presented; });
    for (const float size : {1.6f, 4.4f, 10.6f}) {
        camera.m_orthographicSize = size;
        m_world.Step();
        // The view is 2 x size high and one unit of the pointer is an 8.8th of that. At size 4.4
        // the scale is exactly 1, at 1.6 about 0.36 and at 10.6 about 2.41. The scale follows the
        // camera from frame to frame, so each size needs its own step.
        EXPECT_NEAR(Tutorials().GetPointerObject()->GetTransform().GetLossyScale().x, 2.0f * size / 8.8f, 1e-3f) << size;
    }
}

// Every bubble text of the shipped tutorials, in every language and with the longest customer
// name where it names one, shows whole in the shipped bubble: no line dropped, no glyph outside
// the text's rect, the bubble within its largest height and the text no smaller than its floor.
TEST_F(TutorialServiceTest, EveryShippedBubbleTextFitsInEveryLanguage) {
    // Unlike the other tests, this one reads the built data tree and not files written by the
    // fixture, so it fails straight away when the variable is not set.
    const char* dataEnv = std::getenv("MAKEOVER_DATA_DIR");
    ASSERT_NE(dataEnv, nullptr) << "MAKEOVER_DATA_DIR names the built data tree (ctest sets it)";
    const std::filesystem::path data(dataEnv);
    auto readJson = [&](const std::filesystem::path& in_relative) {
        const std::optional<std::string> text = engine::Files::ReadText(data / in_relative);
        // With exceptions turned off, text that does not parse comes back as a discarded value,
        // which the ASSERT below reports.
        return engine::Json::parse(text.value_or(""), nullptr, false);
    };
    const engine::Json tutorials = readJson("Tutorial/Tutorials.json");
    const engine::Json prefab = readJson("Prefabs/Tutorial/TutorialMessage.json");
    // Not const, because the bytes are moved into the font once they are known to be there.
    std::optional<std::vector<uint8_t>> fontBytes = engine::Files::ReadBytes(data / "Fonts/DejaVuSans-Bold.ttf");
    ASSERT_TRUE(tutorials.is_array() && !prefab.is_discarded() && fontBytes);
    const auto font = std::make_shared<engine::Font>(std::move(*fontBytes));

    // A separate copy of the shipped bubble, driven directly by this test; the service's own
    // bubble takes no part.
    engine::SceneObject* root = m_world->InstantiateJson(prefab, "TutorialMessage", m_world->FindObject("Canvas"));
    ASSERT_NE(root, nullptr);
    UITutorialMessage& bubble = *root->GetComponent<UITutorialMessage>();
    engine::Text& text = *root->GetTransform().Find("Bubble/Body/Text")->GetObject().GetComponent<engine::Text>();
    auto& container = static_cast<engine::RectTransform&>(root->GetTransform().Find("Bubble")->GetObject().GetTransform());
    // The fit depends on the widths of the glyphs, so the text is measured with the shipped font.
    text.m_font = font;

    std::vector<std::pair<std::string, bool>> messages;  // key, names the customer
    for (const engine::Json& tutorial : tutorials) {
        const engine::Json& presentation = tutorial["Presentation"];
        if (!presentation.is_object() || !presentation.contains("Message")) continue;
        messages.emplace_back(presentation["Message"].get<std::string>(), presentation.value("MessageInjectionType", "") == "Character");
    }
    // Keeps the loops below from passing with next to nothing to check.
    ASSERT_GT(messages.size(), 10u);
    int languages = 0;
    std::string formatted;
    for (const auto& entry : std::filesystem::directory_iterator(data / "Text")) {
        const std::string file = entry.path().filename().string();
        // rfind with a start of 0 can match only at the very beginning, so this accepts names that
        // start with "MasterText." and end in ".json". Each such file is one language.
        if (file.rfind("MasterText.", 0) != 0 || entry.path().extension() != ".json") continue;
        ++languages;
        const engine::Json table = readJson(std::filesystem::path("Text") / file)["Text"];
        // A list of one entry, because Format takes its arguments as a list. The longest short
        // name is looked up for each language, by string size, since a translated name may be
        // longer than the original.
        std::vector<std::string> longestName{""};
        for (const auto& [key, value] : table.items()) {
            if (key.starts_with("TEXT_CHARACTER_") && key.ends_with("_SHORT") && value.get<std::string>().size() > longestName[0].size()) {
                longestName[0] = value.get<std::string>();
            }
        }
        for (const auto& [key, namesCustomer] : messages) {
            ASSERT_TRUE(table.contains(key)) << file << " " << key;
            const std::string raw = table[key].get<std::string>();
            if (namesCustomer) {
                TextFormat::Format(raw, longestName, formatted);
            } else {
                formatted = raw;
            }
            text.SetText(formatted);
            // Sizes the bubble to the text just set, so it has to run before anything is measured.
            bubble.FitToText();
            // The rect and the glyph bounds are in the same space, which allows a direct
            // comparison; one unit of slack on each side allows for rounding.
            const engine::Rect area = text.GetRectTransform()->GetRect();
            const engine::Rect glyphs = text.GetRenderedBounds();
            EXPECT_TRUE(text.ShowsWholeText()) << file << " " << key << ": " << formatted;
            // The text may shrink to fit, but not below its smallest best-fit size. Together with
            // the height limit below, this keeps a long translation from passing by turning tiny
            // or by stretching the bubble.
            EXPECT_GE(text.GetLaidOutFontSize(), text.m_bestFitMinSize) << file << " " << key;
            EXPECT_GE(glyphs.m_min.x, area.m_min.x - 1.0f) << file << " " << key;
            EXPECT_LE(glyphs.GetMax().x, area.GetMax().x + 1.0f) << file << " " << key;
            EXPECT_GE(glyphs.m_min.y, area.m_min.y - 1.0f) << file << " " << key;
            EXPECT_LE(glyphs.GetMax().y, area.GetMax().y + 1.0f) << file << " " << key;
            EXPECT_LE(container.GetRect().m_size.y, UITutorialMessage::k_maxHeight) << file << " " << key;
        }
    }
    // Shows that the directory loop really met every language table. Adding or dropping a language
    // means changing this number.
    EXPECT_EQ(languages, 17);

    // An anchor at the screen's top-right corner: the bubble slides back inside the screen.
    engine::Canvas& canvas = *m_world->FindObject("Canvas")->GetComponent<engine::Canvas>();
    canvas.RefreshLayout();
    // A screen canvas has its transform at the centre of the screen, so twice that position is the
    // top-right corner.
    const glm::vec2 screen(canvas.GetObject().GetTransform().GetPosition() * 2.0f);
    bubble.SetMessage("", {}, UITutorialMessage::Pivot::TopLeft);
    // With a top-left pivot the bubble extends to the right and down from its anchor. Five units
    // from the right edge it would hang outside unless SetPosition pushed it back.
    bubble.SetPosition(screen - glm::vec2(5.0f));
    glm::vec3 corners[4];
    container.GetWorldCorners(corners);
    // All four corners are held against all four edges, so a bubble pushed too far the other way
    // fails as well. Half a unit of slack allows for rounding.
    for (const glm::vec3& corner : corners) {
        EXPECT_GE(corner.x, UITutorialMessage::k_screenMargin - 0.5f);
        EXPECT_LE(corner.x, screen.x - UITutorialMessage::k_screenMargin + 0.5f);
        EXPECT_GE(corner.y, UITutorialMessage::k_screenMargin - 0.5f);
        EXPECT_LE(corner.y, screen.y - UITutorialMessage::k_screenMargin + 0.5f);
    }
}

} // namespace
} // namespace game::testing
