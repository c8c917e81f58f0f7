/*
 * Exercises message delivery from creation to the return of the message to its pool. The fixture
 * loads a scene, lets it run a few steps and then takes the service from the global director; the
 * tests subscribe inboxes, dispatch messages through that service and look at what each inbox
 * queued. Messages are shared through counted handles, so whoever still holds one decides when the
 * pool gets it back. Id parsing and payload reset are tested without the fixture.
 */
#include "DirectorFixture.h"

#include "framework/core/CommonFSMDescriptors.h"
#include "framework/core/Entity.h"
#include "framework/core/MessageHandler.h"
#include "framework/core/MessageService.h"

namespace game::testing {
namespace {

using Id = MessageId;

class MessageTest : public DirectorTest {
protected:
    // The service is fetched last, once the scene has loaded and stepped, because the pointer is
    // not looked up again.
    MessageTest() {
        LoadScene();
        m_test.Step(3);
        m_service = GlobalDirector::Service<MessageService>();
    }
    // The returned handle is one more holder of the message. A caller that drops it leaves the
    // inboxes as holders, which the pool counts further down depend on.
    MessageHandle Send(Id in_id) {
        MessageHandle message = m_service->CreateMessage<EmptyPayload>(in_id);
        m_service->DispatchMessage(message);
        return message;
    }
    // Leaves the inbox empty. Each dequeued handle dies with its statement, so only the ids
    // outlive the call.
    static std::vector<Id> Drain(MessageHandler& io_inbox) {
        std::vector<Id> ids;
        while (io_inbox.HasMessages()) ids.push_back(io_inbox.DequeueMessage()->GetId());
        return ids;
    }
    MessageService* m_service = nullptr;
};

// Both inboxes receive the same message object, not copies, hence the comparison with the sent
// handle. Dequeuing from an empty inbox gives an empty handle.
TEST_F(MessageTest, OneMessageReachesEveryInboxInSubscriptionOrder) {
    ASSERT_NE(m_service, nullptr);
    MessageHandler first("first", false), second("second", false), other("other", false);
    first.SubscribeToMessage(Id::MSG_SIMULATION_EVENT);
    second.SubscribeToMessage(Id::MSG_SIMULATION_EVENT);
    second.SubscribeToMessage(Id::MSG_SIMULATION_EVENT);  // once only
    other.SubscribeToMessage(Id::MSG_TEAM_STATUS_CHANGED);
    MessageHandle sent = Send(Id::MSG_SIMULATION_EVENT);
    ASSERT_EQ(first.GetMessagesCount(), 1u);
    ASSERT_EQ(second.GetMessagesCount(), 1u);
    EXPECT_FALSE(other.HasMessages());
    EXPECT_EQ(first.DequeueMessage(), sent);
    EXPECT_EQ(second.DequeueMessage(), sent);
    EXPECT_FALSE(first.DequeueMessage());
}

TEST_F(MessageTest, QueuesKeepOrderAndUnsubscribingDropsThatIdOnly) {
    MessageHandler inbox("inbox", false);
    inbox.SubscribeToMessage(Id::MSG_SIMULATION_EVENT);
    inbox.SubscribeToMessage(Id::MSG_WANDERKIN_ASSIGNED_TO_TEAM);
    Send(Id::MSG_SIMULATION_EVENT);
    Send(Id::MSG_WANDERKIN_ASSIGNED_TO_TEAM);
    Send(Id::MSG_SIMULATION_EVENT);
    // Unsubscribing also removes what is already queued under that id: event, assigned, event
    // becomes event, event, and the assigned message sent next is not delivered.
    inbox.UnsubscribeFromMessage(Id::MSG_WANDERKIN_ASSIGNED_TO_TEAM);
    Send(Id::MSG_WANDERKIN_ASSIGNED_TO_TEAM);
    EXPECT_EQ(Drain(inbox), (std::vector<Id>{Id::MSG_SIMULATION_EVENT, Id::MSG_SIMULATION_EVENT}));
    inbox.UnsubscribeFromAllMessages();
    Send(Id::MSG_SIMULATION_EVENT);
    EXPECT_FALSE(inbox.HasMessages());
}

// Messages sent to an inactive inbox are lost, not deferred, while the subscription survives. Of
// five sent, three are cleared, one is dropped and the last gives the count of 1.
TEST_F(MessageTest, DeactivatingEmptiesAndDropsUntilActivated) {
    MessageHandler inbox("inbox", false);
    inbox.SubscribeToMessage(Id::MSG_SIMULATION_EVENT);
    for (int i = 0; i < 3; ++i) Send(Id::MSG_SIMULATION_EVENT);
    inbox.SetActive(false);
    EXPECT_FALSE(inbox.HasMessages());
    Send(Id::MSG_SIMULATION_EVENT);
    EXPECT_FALSE(inbox.HasMessages());
    inbox.SetActive(true);
    Send(Id::MSG_SIMULATION_EVENT);
    EXPECT_EQ(inbox.GetMessagesCount(), 1u);
}

TEST_F(MessageTest, ResetEmptiesEveryInboxAndUnsubscribes) {
    MessageHandler a("a", false), b("b", false);
    a.SubscribeToMessage(Id::MSG_SIMULATION_EVENT);
    b.SubscribeToMessage(Id::MSG_SIMULATION_EVENT);
    b.SubscribeToMessage(Id::MSG_TEAM_STATUS_CHANGED);
    Send(Id::MSG_SIMULATION_EVENT);
    Send(Id::MSG_TEAM_STATUS_CHANGED);
    m_service->MessageServiceReset();
    EXPECT_FALSE(a.HasMessages());
    EXPECT_FALSE(b.HasMessages());
    EXPECT_FALSE(a.DequeueMessage());
    // Emptied queues alone would satisfy the checks above; this send shows that the subscription
    // went too.
    Send(Id::MSG_SIMULATION_EVENT);
    EXPECT_FALSE(a.HasMessages());
}

TEST_F(MessageTest, MessagesGoBackToThePoolOnceEveryHolderLetGo) {
    const auto& pool = m_service->GetEmptyMessagePool();
    EXPECT_STREQ(pool.GetName(), "MSG_NONE (EmptyPayload)");
    MessageHandler a("a", false), b("b", false);
    a.SubscribeToMessage(Id::MSG_SIMULATION_EVENT);
    b.SubscribeToMessage(Id::MSG_SIMULATION_EVENT);
    const std::size_t free = pool.GetFreeCount();
    Send(Id::MSG_SIMULATION_EVENT);  // the sender lets go at once
    EXPECT_EQ(pool.GetFreeCount(), free - 1);
    // The other inbox still holds the message, so emptying this one frees nothing; the item goes
    // back when the last handle is reset.
    a.ClearMessages();
    EXPECT_EQ(pool.GetFreeCount(), free - 1);
    MessageHandle last = b.DequeueMessage();
    EXPECT_EQ(last->GetId(), Id::MSG_SIMULATION_EVENT);
    last.Reset();
    EXPECT_EQ(pool.GetFreeCount(), free);
}

TEST_F(MessageTest, TheSharedPoolGrowsAndHoldsOnlyEmptyPayloads) {
    std::vector<PoolHandle<Message<EmptyPayload>>> held;
    // Holding every handle prevents reuse, so the twenty-first request makes a pool of 20 grow by
    // a quarter, to 25.
    for (int i = 0; i < 21; ++i) held.push_back(m_service->CreateMessage<EmptyPayload>(Id::MSG_SIMULATION_EVENT));
    EXPECT_EQ(m_service->GetEmptyMessagePool().GetCapacity(), 25u);
    const std::size_t free = m_service->GetEmptyMessagePool().GetFreeCount();
    // This id draws on the empty-payload pool, so asking for another payload type yields an empty
    // handle and must not cost the pool an item.
    EXPECT_FALSE(m_service->CreateMessage<IntPayload>(Id::MSG_SIMULATION_EVENT));
    EXPECT_EQ(m_service->GetEmptyMessagePool().GetFreeCount(), free);  // the wrong item went back
}

TEST_F(MessageTest, AnInboxThatGoesLeavesTheSubscriberLists) {
    {
        MessageHandler gone("gone", false);
        gone.SubscribeToMessage(Id::MSG_SIMULATION_EVENT);
    }
    Send(Id::MSG_SIMULATION_EVENT);  // the sanitizer build would catch a dangling inbox
    SUCCEED();
}

TEST(MessageIdTests, ParseIgnoresCase) {
    struct Case { const char* m_text; MessageId m_id; };
    // MSG_COUNT is the answer for text that names no id. The whole name has to match: the prefix
    // MSG_SIMULATION is not taken for MSG_SIMULATION_EVENT.
    const Case k_cases[] = {{"msg_team_status_changed", Id::MSG_TEAM_STATUS_CHANGED},
                            {"MSG_SIMULATION_EVENT", Id::MSG_SIMULATION_EVENT},
                            {"Msg_None", Id::MSG_NONE},
                            {"MSG_SIMULATION", Id::MSG_COUNT},
                            {"", Id::MSG_COUNT}};
    for (const Case& c : k_cases) EXPECT_EQ(MessageIdUtils::Parse(c.m_text), c.m_id) << c.m_text;
}

TEST(PayloadTests, ValuesStartAtZeroAndResetToZero) {
    Int2Payload pair;
    EXPECT_EQ(pair.GetFirstValue(), 0);
    pair.Initialise(3, 4);
    EXPECT_EQ(pair.GetSecondValue(), 4);
    pair.PayloadReset();
    EXPECT_EQ(pair.m_values, (std::vector<int32_t>{0, 0}));
    FloatPayload one;
    one.Initialise(1.5f);
    EXPECT_EQ(one.GetValue(), 1.5f);
}

// An entity that turns itself on and counts its updates.
class Lamp final : public Entity<OnOffFSM> {
public:
    // The update callback is bound before the machine starts and counts into this object, so two
    // steps of the scene give m_updates 2.
    explicit Lamp(Director& in_director) : Entity("Lamp", false, in_director) {
        m_fsm.AddStateBinding(OnOffFSM::State::ON, nullptr, [this] { ++m_updates; }, true);
        m_fsm.Start();
        m_messageHandler.SubscribeToMessage(MessageId::MSG_SIMULATION_EVENT);
    }
    std::size_t Pending() const { return m_messageHandler.GetMessagesCount(); }
    bool HasService() const { return m_messageService != nullptr; }
    int m_updates = 0;
    int m_disposals = 0;

protected:
    void OnEntityDispose() override { ++m_disposals; }
};

TEST_F(MessageTest, EntitiesStepWithTheSceneAndGoWithIt) {
    LocalDirector* scene = LocalDirector::GetInstance();
    ASSERT_TRUE(scene->IsReady());
    Lamp lamp(*scene);
    EXPECT_TRUE(lamp.HasService());
    m_test.Step(2);
    EXPECT_EQ(lamp.m_updates, 2);
    Send(Id::MSG_SIMULATION_EVENT);
    EXPECT_EQ(lamp.Pending(), 1u);
    // The lamp lives on the stack, so disposing the scene disposes it without destroying it and
    // its counters stay readable. Disposing it again must not call the hook a second time.
    scene->Dispose();
    EXPECT_EQ(lamp.m_disposals, 1);
    EXPECT_TRUE(lamp.IsDisposed());
    Send(Id::MSG_SIMULATION_EVENT);
    EXPECT_EQ(lamp.Pending(), 0u);  // unsubscribed and emptied
    lamp.Dispose();
    EXPECT_EQ(lamp.m_disposals, 1);
}

} // namespace
} // namespace game::testing
