// Counter trackers on the scene's entities (counting while ON, firing once at the limit and
// switching off, restarting on Activate) and the performance monitor's averages.

#include "DirectorFixture.h"

#include "framework/core/EventTracker.h"
#include "framework/core/MessageHandler.h"
#include "framework/core/MessageService.h"
#include "framework/core/PerformanceMonitor.h"

namespace game::testing {
namespace {

using Id = MessageId;

// Brings both directors to ON before a test body runs: three frames suffice with the probes'
// default readiness. The listener subscribes only after that, because no message service exists
// before the first frame.
class EventTrackerTest : public DirectorTest {
protected:
    EventTrackerTest() {
        LoadScene();
        m_test.Step(3);
        m_service = GlobalDirector::Service<MessageService>();
        m_scene = LocalDirector::GetInstance();
        m_listener.SubscribeToMessage(Id::MSG_TEAM_STATUS_CHANGED);
    }
    // Trackers are checked after a Step, not straight after sending. Don't send the listener's own
    // id with this: it carries an EmptyPayload, while Fired expects an IntPayload.
    void Send(int in_count, Id in_id = Id::MSG_SIMULATION_EVENT) {
        for (int i = 0; i < in_count; ++i) m_service->DispatchMessage(m_service->CreateMessage<EmptyPayload>(in_id));
    }
    // The payloads fired to the listener since the last call.
    std::vector<int32_t> Fired() {
        std::vector<int32_t> payloads;
        while (m_listener.HasMessages()) {
            MessageHandle message = m_listener.DequeueMessage();
            payloads.push_back(message.DynamicCast<Message<IntPayload>>()->GetPayload().GetValue());
        }
        return payloads;
    }

    MessageService* m_service = nullptr;
    LocalDirector* m_scene = nullptr;
    // As a member of the derived fixture it is destroyed before the base's world, so it goes while
    // the message service still exists.
    MessageHandler m_listener{"listener", false};
};

TEST_F(EventTrackerTest, FiresOnceAtTheLimitThenStopsCounting) {
    ASSERT_NE(m_service, nullptr);
    // The payload is 42 and the limit 3.
    CounterTracker tracker("third", Id::MSG_SIMULATION_EVENT, Id::MSG_TEAM_STATUS_CHANGED, 42, 3, *m_scene);
    EXPECT_FALSE(tracker.IsOn());
    Send(2);
    tracker.Activate();
    m_test.Step();
    EXPECT_EQ(tracker.GetCounter(), 0) << "messages sent while OFF are never counted";
    Send(2);
    Send(1, Id::MSG_WANDERKIN_ASSIGNED_TO_TEAM);
    m_test.Step();
    EXPECT_EQ(tracker.GetCounter(), 2);
    EXPECT_TRUE(Fired().empty());
    // The count stands at 2, so the first of these reaches 3, fires and switches the tracker off;
    // the second finds it OFF and can't fire again.
    Send(2);  // the third and a fourth in one frame
    m_test.Step();
    EXPECT_EQ(Fired(), (std::vector<int32_t>{42}));
    EXPECT_FALSE(tracker.IsOn());
    Send(3);
    m_test.Step(2);
    EXPECT_TRUE(Fired().empty());
}

TEST_F(EventTrackerTest, ActivateRestartsTheCountAndLimitsHaveAFloor) {
    CounterTracker tracker("restart", Id::MSG_SIMULATION_EVENT, Id::MSG_TEAM_STATUS_CHANGED, 7, 3, *m_scene);
    tracker.Activate();
    Send(2);
    m_test.Step();
    ASSERT_EQ(tracker.GetCounter(), 2);
    // Activating while already ON starts over, so the count falls from 2 to 0 instead of being
    // kept.
    tracker.Activate();
    EXPECT_EQ(tracker.GetCounter(), 0);
    EXPECT_TRUE(tracker.IsOn());

    // A limit of 0 is raised to 1, so one message is enough to fire. The tracker above also sees
    // that message but only reaches 1 of 3, which is why a single payload arrives.
    CounterTracker once("once", Id::MSG_SIMULATION_EVENT, Id::MSG_TEAM_STATUS_CHANGED, 1, 0, *m_scene);
    EXPECT_EQ(once.GetLimit(), 1);
    once.Activate();
    Send(1);
    m_test.Step();
    EXPECT_EQ(Fired(), (std::vector<int32_t>{1}));
    EXPECT_FALSE(once.IsOn());
}

TEST_F(EventTrackerTest, NoFireIdStillSwitchesOff) {
    CounterTracker silent("silent", Id::MSG_SIMULATION_EVENT, Id::MSG_NONE, 0, 1, *m_scene);
    silent.Activate();
    Send(1);
    m_test.Step();
    // Reaching the limit switches the tracker off even when there is no message to send.
    EXPECT_FALSE(silent.IsOn());
    EXPECT_TRUE(Fired().empty());
}

} // namespace
} // namespace game::testing

namespace game::testing {
namespace {

// Without the developer overlay the monitor still counts; its first update already displays.
TEST(PerformanceMonitorTests, FirstUpdateDisplaysAndTheTextHasFixedDecimals) {
    // A step of 1/64 second is exact in binary, so the averages carry no rounding error: 64.00
    // frames per second and 0.015625, shown as 0.0156.
    engine::testing::TestWorld world(1.0 / 64.0);
    engine::ScopedLogCapture log;
    world.Step();
    PerformanceMonitor monitor;
    EXPECT_TRUE(log.Contains("no developer overlay", engine::LogLevel::WARNING));
    EXPECT_TRUE(monitor.GetText().empty());
    // No director owns this monitor, so the test updates it by hand. With no Step since it was
    // built, the elapsed time is zero and the text must show zeros.
    monitor.ServiceUpdate();
    EXPECT_EQ(monitor.GetText(), "Av. FPS: 0.00\nAv. FrameTime: 0.0000") << "no time has passed yet";
    for (int i = 0; i < PerformanceMonitor::k_performanceFramesWindow; ++i) {
        world.Step();
        monitor.ServiceUpdate();
    }
    EXPECT_EQ(monitor.GetText(), "Av. FPS: 64.00\nAv. FrameTime: 0.0156");
    monitor.UpdateGUI(59.94f, 0.016683f);
    EXPECT_EQ(monitor.GetText(), "Av. FPS: 59.94\nAv. FrameTime: 0.0167");
}

} // namespace
} // namespace game::testing
