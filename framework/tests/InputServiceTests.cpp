/*
 * Drives the global director's input service with simulated pointer and accelerometer input and
 * compares the text lines its subscribers write. Start builds the scene, steps a frame and fetches
 * the service, so it has to come before Record or a direct subscription. Record subscribes
 * callbacks that append to one shared list; Press, Move and Release each queue one input and step
 * a frame so that the service sees it; Take hands over the list and empties it for the next
 * comparison. The normalising test at the end needs no director and calls a static function on
 * screen sizes it sets itself.
 */
#include "DirectorFixture.h"

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/media/InputService.h"

#include <utility>

namespace game::testing {
namespace {

using Lines = std::vector<std::string>;

// The framework's global director on a 400 x 300 screen, its input service fed through the
// engine's input. Callbacks write "name:down x,y", ":drag", ":up" and ":accel x,y,z" lines.
class InputServiceTest : public DirectorTest {
protected:
    // The button spans 50 to 150 on both axes, so the first point is its centre and the second is
    // well outside it.
    static constexpr glm::vec2 k_onButton{100.0f, 100.0f};
    static constexpr glm::vec2 k_inGame{300.0f, 250.0f};

    // The member initialisers run before this body, so m_savedWidth and m_savedHeight still get
    // the old size, which the destructor puts back for later tests in the same process.
    InputServiceTest() { engine::Screen::SetSize(400, 300); }
    ~InputServiceTest() override { engine::Screen::SetSize(m_savedWidth, m_savedHeight); }

    // Starts the global director, with an event system of the scene's own or without one.
    InputService& Start(bool in_sceneEventSystem) {
        // Created before the director, so that the service finds it and adds none of its own.
        if (in_sceneEventSystem) m_test->CreateObject("EventSystem").AddComponent<engine::EventSystem>();
        MakeButton();
        // Asking for the instance creates the director; the step gives it a frame before the
        // service is fetched.
        EXPECT_NE(GlobalDirector::GetInstance(), nullptr);
        m_test.Step();
        m_service = GlobalDirector::Service<InputService>();
        EXPECT_NE(m_service, nullptr);
        return *m_service;
    }
    // A canvas of the scene with a 100 x 100 button centred on k_onButton.
    void MakeButton() {
        engine::SceneObject& canvas = m_test->CreateObject("Canvas", nullptr, true);
        canvas.AddComponent<engine::Canvas>();
        engine::SceneObject& button = m_test->CreateObject("Button", &canvas, true);
        auto& rect = static_cast<engine::RectTransform&>(button.GetTransform());
        // With both anchors in the canvas's 0,0 corner, the size delta is the full size and the
        // anchored position counts from that corner, in the same pixels as the presses.
        rect.SetAnchorMin({0.0f, 0.0f});
        rect.SetAnchorMax({0.0f, 0.0f});
        rect.SetSizeDelta({100.0f, 100.0f});
        rect.SetAnchoredPosition(k_onButton);
        // The image is the button's one component besides its transform: it is what a press on the
        // UI can hit.
        button.AddComponent<engine::Image>();
    }

    void Record(const InputSubscribers::Desc& in_desc, const std::string& in_name, bool in_pointer = true,
                bool in_accelerometer = false) {
        // Makes one callback per event word. The name is copied into it because the callback runs
        // after Record has returned; the event is a string literal, so keeping the pointer is
        // enough.
        auto pointer = [this, in_name](const char* in_event) -> InputService::PointerDelegate {
            return [this, in_name, in_event](glm::vec2 in_at) {
                m_calls.push_back(fmt::format("{}:{} {},{}", in_name, in_event, in_at.x, in_at.y));
            };
        };
        // Stays empty unless asked for, so a pointer subscriber passes no accelerometer callback.
        InputService::AccelerometerDelegate accelerometer;
        if (in_accelerometer) {
            accelerometer = [this, in_name](glm::vec3 in_a) {
                m_calls.push_back(fmt::format("{}:accel {},{},{}", in_name, in_a.x, in_a.y, in_a.z));
            };
        }
        if (in_pointer) {
            m_service->Subscribe(in_desc, pointer("down"), pointer("drag"), pointer("up"), accelerometer);
        } else {
            // A subscriber without pointer callbacks still takes a slot on its level, which the
            // second level 0 case depends on.
            m_service->Subscribe(in_desc, nullptr, nullptr, nullptr, accelerometer);
        }
    }
    // The calls since the last Take, which forgets them.
    Lines Take() { return std::exchange(m_calls, {}); }

    // Each helper steps one frame, so a Tap spans two: down in the first, up in the second.
    void Press(glm::vec2 in_at) { m_input.PressPointer(in_at); m_test.Step(); }
    void Move(glm::vec2 in_to) { m_input.MovePointer(in_to); m_test.Step(); }
    void Release(glm::vec2 in_at) { m_input.ReleasePointer(in_at); m_test.Step(); }
    void Tap(glm::vec2 in_at) { Press(in_at); Release(in_at); }

    int m_savedWidth = engine::Screen::GetWidth();
    int m_savedHeight = engine::Screen::GetHeight();
    engine::Input m_input{m_test.GetWorld()};
    // Null until Start sets it; Record dereferences it.
    InputService* m_service = nullptr;
    Lines m_calls;
};

// Levels are tried from 0 upwards, and the first one that holds a subscriber ends the search.
// Being disabled or having no pointer callback does not give the level up: D at level 0 leaves A
// at level 1 with no lines.
TEST_F(InputServiceTest, EventsGoToTheFirstOccupiedLevelOnly) {
    struct Subscription { int m_level; const char* m_name; bool m_enabled; bool m_pointer; };
    struct Case { const char* m_what; std::vector<Subscription> m_subscriptions; Lines m_calls; };
    const Case k_cases[] = {
        {"two at one level, in slot order; a later level hears nothing",
         {{1, "A", true, true}, {1, "B", true, true}, {2, "C", true, true}},
         {"A:down 10,20", "B:down 10,20", "A:drag 15,20", "B:drag 15,20", "A:up 15,20", "B:up 15,20"}},
        {"a disabled subscriber at level 0 silences every other level",
         {{0, "D", false, true}, {1, "A", true, true}, {2, "C", true, true}}, {}},
        {"a level 0 subscriber without pointer callbacks holds its level too",
         {{0, "E", true, false}, {1, "A", true, true}}, {}},
        {"the disabled one is skipped, its enabled neighbour served",
         {{1, "A", false, true}, {1, "B", true, true}}, {"B:down 10,20", "B:drag 15,20", "B:up 15,20"}},
        {"empty levels pass the event on to the last one", {{6, "Z", true, true}},
         {"Z:down 10,20", "Z:drag 15,20", "Z:up 15,20"}},
    };
    Start(true);
    for (const Case& c : k_cases) {
        for (const Subscription& s : c.m_subscriptions) {
            // The level and id together are the handle of a subscriber: enabling and unsubscribing
            // find it again by an equal pair.
            const InputSubscribers::Desc desc(s.m_level, s.m_name);
            Record(desc, s.m_name, s.m_pointer);
            m_service->EnableSubscriber(desc, s.m_enabled);
        }
        // Each frame gives one line per enabled subscriber of the level, in slot order, so A and B
        // together write six lines in three frames.
        Press({10, 20});
        Move({15, 20});
        Release({15, 20});
        EXPECT_EQ(Take(), c.m_calls) << c.m_what;
        // Clears the levels for the next case; a subscriber left at level 0 would silence the
        // cases that follow.
        for (const Subscription& s : c.m_subscriptions) m_service->Unsubscribe({s.m_level, s.m_name});
    }
    // Every slot empty again: nobody hears, and re-enabling a disabled one brings it back.
    Tap({10, 20});
    EXPECT_TRUE(Take().empty());
    Record({1, "A"}, "A");
    m_service->EnableSubscriber({1, "A"}, false);
    Tap({10, 20});
    m_service->EnableSubscriber({1, "A"}, true);
    Tap({10, 20});
    // The tap made while A was disabled added nothing, so both lines come from the second tap.
    EXPECT_EQ(Take(), (Lines{"A:down 10,20", "A:up 10,20"}));
}

// Callbacks run in slot order, so the order of the lines shows which slot each subscriber got.
// After Third the level has four slots: First in 0, Second in 1, slot 2 empty, Third in 3. Fourth
// then goes into 2 and is heard before Third.
TEST_F(InputServiceTest, AFullLevelDoublesAndFreedSlotsAreReused) {
    Start(true);
    for (const char* name : {"First", "Second", "Third", "Fourth"}) Record({3, name}, name);
    Press({10, 20});
    // The third takes the last slot of the doubled level, the fourth the empty one before it.
    EXPECT_EQ(Take(), (Lines{"First:down 10,20", "Second:down 10,20", "Fourth:down 10,20", "Third:down 10,20"}));
    Release({10, 20});
    // Drops the four "up" lines so that the next comparison starts from an empty list.
    Take();

    m_service->Unsubscribe({3, "Second"});
    // An id that the level does not hold leaves its subscribers as they are.
    m_service->Unsubscribe({3, "Nobody"});
    m_service->Unsubscribe({4, "First"});  // another level: First stays
    // Takes slot 1, which Second left, and so is heard between First and Fourth.
    Record({3, "Fifth"}, "Fifth");
    // The four slots are full again, so the level doubles to eight and this one goes into the last
    // slot, behind Third.
    Record({3, "First"}, "First again");   // the same descriptor twice: two subscribers
    Press({10, 20});
    EXPECT_EQ(Take(), (Lines{"First:down 10,20", "Fifth:down 10,20", "Fourth:down 10,20", "Third:down 10,20",
                             "First again:down 10,20"}));
    Release({10, 20});
    Take();
    m_service->Unsubscribe({3, "First"});  // the first slot with the id only
    Press({10, 20});
    EXPECT_EQ(Take(), (Lines{"Fifth:down 10,20", "Fourth:down 10,20", "Third:down 10,20", "First again:down 10,20"}));
}

// With the scene's own event system, or none in the scene.
class InputServiceUITest : public InputServiceTest, public ::testing::WithParamInterface<bool> {};

// The press decides for the whole gesture. It lands on the button, so the drag to 300,250 and the
// release there are withheld too, although that point is off the UI.
TEST_P(InputServiceUITest, APressOnTheUIReachesNobodyThroughItsDragAndRelease) {
    const bool sceneEventSystem = GetParam();
    Start(sceneEventSystem);
    // Without one in the scene, the service adds one to the global director's object, which
    // persists; either way it gets 2 % of the smaller side (300: 6 pixels).
    const engine::SceneObject& global = GlobalDirector::GetInstance()->GetObject();
    EXPECT_EQ(global.GetComponent<engine::EventSystem>() != nullptr, !sceneEventSystem);
    ASSERT_NE(engine::EventSystem::Current(), nullptr);
    EXPECT_EQ(engine::EventSystem::Current()->GetDragThreshold(), 6);
    Record(InputSubscribers::k_makeUpControl, "A");

    Press(k_onButton);
    Move(k_inGame);
    Release(k_inGame);
    EXPECT_TRUE(Take().empty());
    // The withheld gesture ended with its release, and this press is judged afresh.
    Tap(k_inGame);
    EXPECT_EQ(Take(), (Lines{"A:down 300,250", "A:up 300,250"}));

    // With the check off, a press on the button reaches subscribers like one in the game.
    m_service->ShouldCheckForUI(false);
    Tap(k_onButton);
    EXPECT_EQ(Take(), (Lines{"A:down 100,100", "A:up 100,100"}));
}

// Runs the test with false and true. The lambda names the runs, and such names may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EventSystems, InputServiceUITest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& in_info) {
                             return in_info.param ? "InTheScene" : "NoneInTheScene";
                         });

TEST_F(InputServiceTest, AfterASceneChangeTheNextScenesEventSystemServes) {
    Start(true);
    // The subscription is held by the service, which lives on with the global director, so it
    // survives the scene change below.
    Record(InputSubscribers::k_hairControl, "Hair");
    ASSERT_TRUE(m_test->LoadSceneNow("Empty"));  // its event system and button go with it
    // The same point is heard now because no button is left under it.
    Tap(k_onButton);
    EXPECT_EQ(Take(), (Lines{"Hair:down 100,100", "Hair:up 100,100"}));

    m_test->CreateObject("EventSystem").AddComponent<engine::EventSystem>();
    MakeButton();
    // Gives the service a frame to take up the new event system, which then also gets the
    // threshold of 6.
    m_test.Step();
    Tap(k_onButton);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(engine::EventSystem::Current()->GetDragThreshold(), 6);
}

TEST_F(InputServiceTest, OnlyAMovedPointerDrags) {
    Start(true);
    Record(InputSubscribers::k_nailsControl, "N");
    Press({250, 200});
    m_test.Step(2);   // held still
    // One pixel is enough: the threshold of 6 belongs to the event system and does not hold back
    // the service's own drags.
    Move({251, 200});   // one pixel
    m_test.Step();
    Move({251, 200});   // where it was
    Release({251, 200});
    EXPECT_EQ(Take(), (Lines{"N:down 250,200", "N:drag 251,200", "N:up 251,200"}));

    // Pressed and released within one frame: still down then up; a move after it is no drag.
    m_input.PressPointer({260, 210});
    m_input.ReleasePointer({260, 210});
    m_test.Step();
    Move({270, 210});
    // The move to 270,210 adds no line, as the pointer was already released.
    EXPECT_EQ(Take(), (Lines{"N:down 260,210", "N:up 260,210"}));

    // Released and pressed again within one frame: the new press is held and drags.
    Press({250, 200});
    m_input.ReleasePointer({250, 200});
    m_input.PressPointer({260, 200});
    m_test.Step();
    Move({265, 200});
    // No "up" is reported for the first press: the two "down" lines follow each other directly.
    EXPECT_EQ(Take(), (Lines{"N:down 250,200", "N:down 260,200", "N:drag 265,200"}));
}

TEST_F(InputServiceTest, TheAccelerometerIsHeardOncePerFrameButNotInAWithheldPressFrame) {
    Start(true);
    Record(InputSubscribers::k_gameControl, "G", false, true);
    // Both readings fall into one frame. The first is delivered, and the second is dropped rather
    // than kept for the next frame.
    m_input.AddAcceleration({1, 0, 0});
    m_input.AddAcceleration({2, 0, 0});
    m_test.Step();
    m_test.Step();  // no reading
    EXPECT_EQ(Take(), (Lines{"G:accel 1,0,0"}));

    // The press on the button is withheld, and this frame's reading with it. The reading is lost,
    // not delayed: the next frame, with the pointer still down, delivers 4,0,0 alone.
    m_input.AddAcceleration({3, 0, 0});
    Press(k_onButton);
    EXPECT_TRUE(Take().empty());
    m_input.AddAcceleration({4, 0, 0});
    m_test.Step();
    EXPECT_EQ(Take(), (Lines{"G:accel 4,0,0"}));
}

TEST_F(InputServiceTest, ASubscriberMayUnsubscribeInItsOwnCallback) {
    Start(true);
    const std::string name = "Leaving";
    // The name is read after the unsubscribe, so the service has to keep the running callback, and
    // with it the captured string, until the call returns.
    m_service->Subscribe(InputSubscribers::k_handControl, nullptr, nullptr, [this, name](glm::vec2) {
        m_service->Unsubscribe(InputSubscribers::k_handControl);
        m_calls.push_back(name + ":up");  // the callback's captures are still alive
    });
    Tap(k_inGame);
    Tap(k_inGame);
    EXPECT_EQ(Take(), (Lines{"Leaving:up"}));
}

TEST_F(InputServiceTest, TheUIDragThresholdIsTwoPercentOfTheSmallerSideInWholePixels) {
    struct Case { int m_width, m_height, m_threshold; };
    // The smaller side is first divided by 100 in whole numbers and then doubled: 1080 gives 10
    // and so 20, not 21; 1199 gives 11 and so 22; 99 gives 0.
    const Case k_cases[] = {{1080, 1920, 20}, {720, 1280, 14}, {1920, 1080, 20}, {1199, 1920, 22}, {99, 200, 0}};
    Start(true);
    for (const Case& c : k_cases) {
        engine::Screen::SetSize(c.m_width, c.m_height);
        // The threshold is set when a service completes its initialisation, so each size needs a
        // new service. It writes to the event system that is current, left over from Start.
        InputService service;
        service.CompleteInitialisation(*GlobalDirector::GetInstance());
        EXPECT_EQ(engine::EventSystem::Current()->GetDragThreshold(), c.m_threshold) << c.m_width << "x" << c.m_height;
    }
}

TEST(InputServiceNormalizeTests, ByTheSmallerSideOrByEachSide) {
    struct Case { glm::vec2 m_at; bool m_uniform; glm::vec2 m_normalised; };
    // Uniform divides both coordinates by the smaller side, 300, so x can pass 1: 400 / 300.
    // Otherwise each is divided by its own side, 200 / 400 and 150 / 300.
    const Case k_cases[] = {{{200, 150}, false, {0.5f, 0.5f}}, {{200, 150}, true, {200.0f / 300.0f, 0.5f}},
                            {{400, 0}, false, {1.0f, 0.0f}}, {{400, 0}, true, {400.0f / 300.0f, 0.0f}}};
    const int width = engine::Screen::GetWidth(), height = engine::Screen::GetHeight();
    engine::Screen::SetSize(400, 300);
    for (const Case& c : k_cases) {
        const glm::vec2 normalised = InputService::NormalizePosition(c.m_at, c.m_uniform);
        EXPECT_FLOAT_EQ(normalised.x, c.m_normalised.x);
        EXPECT_FLOAT_EQ(normalised.y, c.m_normalised.y);
    }
    // The checks above are EXPECTs, which do not leave the test on failure, so the old size is
    // restored either way.
    engine::Screen::SetSize(width, height);
}

} // namespace
} // namespace game::testing
