// The event scene as packaged: the stage by the device's memory, the validation's order, the
// photo shoot's three pictures, and the gift box and reward at the end.

#include "camera/event/EventPhotoService.h"
#include "camera/event/EventPostActions.h"
#include "camera/event/EventSceneController.h"
#include "camera/event/FSEventPhotos.h"
#include "camera/feed/FSRadadazadur.h"
#include "camera/feed/FSRadadazadurCreateImagePost.h"
#include "camera/feed/RadadazadurHooks.h"
#include "character/avatar/CharacterAvatar.h"
#include "character/avatar/CharacterAvatarService.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "flow/FlowService.h"
#include "flow/UICurtain.h"
#include "flow/FlowStateSet.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/LocalDirector.h"
#include "framework/data/TextLocalisationMono.h"
#include "lobby/event/EventDirector.h"
#include "lobby/event/EventStates.h"
#include "lobby/tests/LobbyTestSupport.h"
#include "progress/GameService.h"
#include "progress/banks/EventRewardMetadata.h"
#include "progress/banks/LockBank.h"
#include "progress/game/Game.h"
#include "progress/tutorial/TutorialBank.h"
#include "publisher/AnalyticsService.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace game {
namespace {

TEST(EventFriends, FollowTheCustomerAndTheMemory) {
    struct Case { Characters customer; int memory; Characters left; Characters right; };
    const Case k_cases[] = {
        {Characters::RAVINIA, 2048, Characters::MORVELLA, Characters::SEAMORA},
        {Characters::RAVINIA, 512, Characters::SEAMORA, Characters::NONE},
        {Characters::SEAMORA, 2048, Characters::RAVINIA, Characters::MORVELLA},
        {Characters::SEAMORA, 512, Characters::RAVINIA, Characters::NONE},
        {Characters::LUPETTA, 513, Characters::RAVINIA, Characters::SEAMORA},
        {Characters::LUPETTA, 0, Characters::RAVINIA, Characters::NONE},  // memory not told: the small stage
    };
    // The border lies just above 512: 512 gives one friend and 513 already two. The small stage
    // does not simply drop the right friend: RAVINIA has MORVELLA on her left with 2048 but
    // SEAMORA with 512.
    for (const Case& c : k_cases) {
        const EventFriends friends = EventFriends::Choose(c.customer, c.memory);
        EXPECT_EQ(friends.left, c.left) << static_cast<int>(c.customer) << " " << c.memory;
        EXPECT_EQ(friends.right, c.right) << static_cast<int>(c.customer) << " " << c.memory;
    }
}

// Runs the packaged scene in a test world with steps of 0.05 s, so 20 steps are one second. Tests
// activate a customer, load the scene through LoadEvent and then drive the state on top of the
// flow stack by messages and commands instead of touches. The helpers look up director, flow and
// controller anew on each call, because every load replaces the scene's objects.
class EventSceneTest : public ::testing::Test {
protected:
    EventSceneTest() : m_test(0.05) {
        // The packaged data must be in place before the global director starts its services.
        testing::CopyPackagedData(m_test);
        testing::StartGlobalDirector(m_test);
    }
    // The memory source is static and outlives the fixture, so it is reset here; otherwise the
    // next test would still see this one's memory size.
    ~EventSceneTest() override { EventDirector::SetMemorySourceForTesting(nullptr); }

    Game& TheGame() { return *GlobalDirector::Service<GameService>()->GetGame(); }

    void LoadEvent(int in_memory) {
        // Set before the load, since the stage is built while the scene starts. The lambda holds
        // the number by value because it is called after this helper has returned.
        EventDirector::SetMemorySourceForTesting([in_memory] { return in_memory; });
        ASSERT_TRUE(m_test->LoadSceneNow("Event"));
        // In a full run the splash's director initialises the curtain. These tests enter at the
        // event scene, so they do it themselves, then give the scene 40 steps, or 2 s, to settle.
        if (UICurtain* curtain = UICurtain::Find()) curtain->Initialize(nullptr);
        m_test.Step(40);
    }
    FlowService* Flow() {
        LocalDirector* director = LocalDirector::GetInstance();
        return director != nullptr ? director->GetService<FlowService>() : nullptr;
    }
    FlowState* Top() { return Flow() != nullptr ? Flow()->GetActiveStackState() : nullptr; }
    EventSceneController* Controller() { return m_test->FindComponent<EventSceneController>(); }
    // The slot the avatar's container stands in, as "Arrangement/Slot".
    static std::string SlotOf(const CharacterAvatar* in_avatar) {
        if (in_avatar == nullptr || in_avatar->GetTrans() == nullptr) return "none";
        // Two levels up from the avatar: her parent is the container and the container's parent is
        // the slot. The slot's own parent names the arrangement, as in "PreShoot3/Left"; a shorter
        // chain counts as unplaced.
        const engine::Transform* slot = in_avatar->GetTrans()->GetParent() != nullptr ? in_avatar->GetTrans()->GetParent()->GetParent() : nullptr;
        if (slot == nullptr || slot->GetParent() == nullptr) return "unplaced";
        return slot->GetParent()->GetObject().GetName() + "/" + slot->GetObject().GetName();
    }
    std::string AnalyticsLog() {
        const AnalyticsService* analytics = GlobalDirector::Service<AnalyticsService>();
        // Waits at most 400 steps, or 20 s, for the service to hand over its held events, then
        // sends the app through a pause and back before reading the file. The answer is the whole
        // log so far, so a caller that wants only new events must remember the earlier length.
        for (int i = 0; i < 400 && analytics->GetHeldEventCount() > 0; ++i) m_test.Step();
        m_test->SendAppPause(true);
        m_test->SendAppPause(false);
        std::ifstream in(m_test->GetRoots().m_cache / "analytics" / "events.jsonl");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    engine::testing::TestWorld m_test;
};

TEST_F(EventSceneTest, TheStageHoldsTheCustomerAndHerFriendsByMemory) {
    struct Case { Characters customer; int memory; std::size_t avatars; const char* customerSlot; const char* leftSlot; };
    const Case k_cases[] = {
        {Characters::SEAMORA, 2048, 3, "PreShoot3/Middle", "PreShoot3/Left"},
        {Characters::RAVINIA, 512, 2, "PreShoot2/Right", "PreShoot2/Left"},  // PreShoot2 has no "Middle"
    };
    for (const Case& c : k_cases) {
        // The customer has to be active before the load, because the scene chooses its stage and
        // friends from her as it starts.
        TheGame().ActivateCustomer(c.customer);
        LoadEvent(c.memory);
        EventSceneController* controller = Controller();
        ASSERT_NE(controller, nullptr);
        // The count includes the customer: three avatars are she and two friends, two are she and
        // one friend. The right friend is therefore expected only with three.
        EXPECT_EQ(LocalDirector::GetInstance()->GetService<CharacterAvatarService>()->GetAvatarCount(), c.avatars);
        EXPECT_EQ(SlotOf(controller->GetCustomerAvatar()), c.customerSlot);
        EXPECT_EQ(SlotOf(controller->GetLeftFriendAvatar()), c.leftSlot);
        EXPECT_EQ(controller->GetRightFriendAvatar() != nullptr, c.avatars == 3);
        EXPECT_NE(dynamic_cast<FSEventMain*>(Top()), nullptr);
    }
}

TEST_F(EventSceneTest, WithoutACustomerTheNextOneIsActivatedFirst) {
    // Makes sure that the customer found after the load was activated by the scene and was not
    // there before.
    ASSERT_EQ(TheGame().GetState(), GameState::VACANT);
    LoadEvent(2048);
    EXPECT_NE(TheGame().GetActiveCustomer(), nullptr);
    EXPECT_NE(Controller()->GetCustomerAvatar(), nullptr);
}

TEST_F(EventSceneTest, ValidationLogsTheGuidedCompletionOnlyForTheFirstCustomerBeforeCompletingHer) {
    TheGame().ActivateCustomer(Characters::SEAMORA);
    LoadEvent(2048);
    FAValidateEventCommand validate;
    EXPECT_EQ(validate.Execute(*Top()), FlowActionResult::EXECUTED);
    EXPECT_EQ(TheGame().GetCustomersServed(), 1);
    std::string log = AnalyticsLog();
    // The log is written in order, so a smaller position in the text means an earlier event. The
    // guided completion has to come first because it depends on no customer having been served
    // yet, which completing her changes.
    const std::size_t guided = log.find("\"Loop_Guided_Completion\"");
    const std::size_t step = log.find("completed_event");
    const std::size_t completion = log.find("\"EVENT_Completion\"");
    ASSERT_NE(guided, std::string::npos) << log;
    EXPECT_LT(guided, step);
    EXPECT_LT(step, completion);

    TheGame().ActivateCustomer(Characters::RAVINIA);
    // Marks the end of the first customer's part. The searches below start there; otherwise they
    // would find her guided completion again and the check for its absence would fail.
    const std::size_t before = log.size();
    EXPECT_EQ(validate.Execute(*Top()), FlowActionResult::EXECUTED);
    EXPECT_EQ(TheGame().GetCustomersServed(), 2);
    log = AnalyticsLog();
    EXPECT_EQ(log.find("\"Loop_Guided_Completion\"", before), std::string::npos);
    EXPECT_NE(log.find("\"EVENT_Completion\"", before), std::string::npos);
}

TEST_F(EventSceneTest, TheShootFillsThreeFramesAndKeepsNoTextureBeyondThem) {
    TheGame().ActivateCustomer(Characters::SEAMORA);
    LoadEvent(2048);
    // The message takes the flow from the main event state to the photo state, which then runs the
    // shoot on its own as the world is stepped.
    ASSERT_EQ(Top()->HandleGenericMessage("photo"), FlowActionResult::EXECUTED);
    m_test.Step(200);  // 10 s: far beyond the three captures
    auto* photos = dynamic_cast<FSEventPhotos*>(Top());
    ASSERT_NE(photos, nullptr);
    EXPECT_EQ(photos->GetCurrentState(), FlowStateFSM::State::ACTIVE);
    auto* ui = m_test->FindComponent<UIEventPhotos>();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->GetPhotosTaken(), UIEventPhotos::k_photos);
    EXPECT_NE(ui->m_rainbow.Get(), nullptr);
    EXPECT_NE(ui->m_background.Get(), nullptr);
    // One texture for each frame. A higher count would mean that textures used along the way were
    // kept after the shoot.
    EXPECT_EQ(LocalDirector::GetInstance()->GetService<EventPhotoService>()->GetTextureCount(), 3u);
    // Three different keys of the thirteen, and the avatars gone.
    std::set<std::string> keys;
    for (const auto& bubble : ui->GetBubbles()) {
        EXPECT_EQ(bubble.m_state, UIEventPhotos::SpeechBubbleAnimState::DONE);
        keys.insert(bubble.m_transform->GetComponentInChildren<TextLocalisationMono>(true)->m_key);
    }
    EXPECT_EQ(keys.size(), 3u);
    EXPECT_EQ(LocalDirector::GetInstance()->GetService<CharacterAvatarService>()->GetAvatarCount(), 0u);

    // The guide asks for a tap on a picture until one opens the post screen.
    EXPECT_EQ(TutorialBank::GetInstance().GetTutorialState("EventPhotoPick"), Tutorial::TutorialState::ACTIVE);
    // Runs the command on the second of the three frames directly, without a simulated touch. The
    // tutorial is read again a second later, after the post screen has had time to open.
    auto* tap = ui->PhotoFrames[1]->GetObject().GetComponent<FAEventPhotoMono>();
    ASSERT_NE(tap, nullptr);
    EXPECT_EQ(tap->Execute(*Top()), FlowActionResult::EXECUTED);
    m_test.Step(20);
    EXPECT_EQ(TutorialBank::GetInstance().GetTutorialState("EventPhotoPick"), Tutorial::TutorialState::COMPLETED);
}

TEST_F(EventSceneTest, PostingOpensTheFeedThatValidatesAndOffersTheGiftBoxOnlyWhileARewardIsLeft) {
    // The case with a reward left must come first: the other unlocks every reward, and nothing in
    // the test locks them again.
    for (const bool rewardLeft : {true, false}) {
        TheGame().ActivateCustomer(Characters::SEAMORA);
        if (!rewardLeft) {
            for (const auto& reward : EventRewardMetadata::GetInstance().GetRewards()) LockBank::GetInstance().Unlock(reward.Name, false);
        }
        // Read anew in each round, because the game lives on across scene loads and the first
        // round has already raised the count by one.
        const int served = TheGame().GetCustomersServed();
        LoadEvent(2048);
        // Goes straight from the main event state to the feed, since the photo shoot makes no
        // difference to what is checked here. The 60 steps leave 3 s for the feed to open,
        // validate the event and, if a reward is left, put the gift box on top.
        ASSERT_EQ(FAEventLaunchRadadazadurStatic::Execute(*Top()), FlowActionResult::EXECUTED);
        m_test.Step(60);
        EXPECT_EQ(TheGame().GetCustomersServed(), served + 1) << rewardLeft;
        ASSERT_NE(Top(), nullptr);
        EXPECT_EQ(Top()->GetFlowStateType(), rewardLeft ? FlowStateType::EVENT_GIFTBOX : FlowStateType::RADADAZADUR) << rewardLeft;
    }
}

TEST_F(EventSceneTest, OverTheAgeLimitTheSharePanelsContinueButtonGoesOnWithTheEvent) {
    // Replaces the age check in the world's context before the scene loads, so that the post
    // screen finds the user over the limit when the post is confirmed.
    m_test->GetContext().Get<RadadazadurHooks>().m_isUserOverAgeLimit = [] { return true; };
    TheGame().ActivateCustomer(Characters::SEAMORA);
    const int served = TheGame().GetCustomersServed();
    LoadEvent(2048);
    ASSERT_EQ(Top()->HandleGenericMessage("photo"), FlowActionResult::EXECUTED);
    m_test.Step(200);
    auto* photos = m_test->FindComponent<UIEventPhotos>();
    ASSERT_NE(photos, nullptr);
    ASSERT_EQ(photos->PhotoFrames[1]->GetObject().GetComponent<FAEventPhotoMono>()->Execute(*Top()), FlowActionResult::EXECUTED);
    m_test.Step(20);
    auto* post = dynamic_cast<FSEventCreateImagePost*>(Top());
    ASSERT_NE(post, nullptr);
    post->ConfirmPost();
    m_test.Step(30);

    // The post is made and the share panel shows instead of the feed; the event waits for the button.
    ASSERT_EQ(Top(), post);
    EXPECT_EQ(TheGame().GetCustomersServed(), served);
    UIRadadazadurCreateImagePost* ui = post->GetCreateUI();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(ui->m_sharePanel.Get(), nullptr);
    EXPECT_GT(ui->m_sharePanel->GetAlpha(), 0.9f);
    const engine::Transform* button = ui->m_sharePanel->GetObject().GetTransform().Find("Panel/ContinueButton");
    ASSERT_NE(button, nullptr);
    auto* launch = button->GetObject().GetComponent<FAEventLaunchRadadazadur>();
    ASSERT_NE(launch, nullptr);
    // The button may carry only the event's own launch command. With the feed's general command in
    // its place or beside it, a press could open the feed outside the event's flow.
    EXPECT_EQ(button->GetObject().GetComponent<FARadadazadurLaunchRadadazadur>(), nullptr);
    EXPECT_EQ(launch->Execute(*Top()), FlowActionResult::EXECUTED);
    m_test.Step(60);
    EXPECT_EQ(TheGame().GetCustomersServed(), served + 1);
    ASSERT_NE(Top(), nullptr);
    EXPECT_EQ(Top()->GetFlowStateType(), FlowStateType::EVENT_GIFTBOX);
}

TEST_F(EventSceneTest, TheRewardPanelShowsTheUnlockedItemsPicture) {
    // A hair accessory, a ring and a dress-up necklace: each one's card from its own atlas.
    struct Case { const char* reward; const char* sprite; };
    // Reward names and sprite names are matched letter by letter and are not always equal: the
    // first reward has a space that its sprite lacks, and the necklace's sprite has the prefix
    // "icon_".
    const Case k_cases[] = {
        {"xmas_hair_ access1", "xmas_hair_access1"},
        {"xmas_ring_1", "xmas_ring_1"},
        {"necklace_star", "icon_necklace_star"},
    };
    for (const Case& c : k_cases) {
        TheGame().ActivateCustomer(Characters::SEAMORA);
        // Unlocks everything listed before the wanted reward, so that it is the first one still
        // locked and the panel offers it. Unlocks remain for the next round, so the cases must
        // follow the order of the reward list.
        for (const auto& reward : EventRewardMetadata::GetInstance().GetRewards()) {
            if (reward.Name == c.reward) break;
            LockBank::GetInstance().Unlock(reward.Name, false);
        }
        LoadEvent(2048);
        // Pushes the reward state directly, without going through the feed and the gift box.
        Flow()->PushState(FlowStateSet::GetStaticState(FlowStateType::EVENT_REWARD));
        m_test.Step(30);
        auto* ui = m_test->FindComponent<UIEventReward>();
        ASSERT_NE(ui, nullptr) << c.reward;
        ASSERT_NE(ui->m_itemContainer.Get(), nullptr) << c.reward;
        const engine::SceneObject& container = *ui->m_itemContainer.Get();
        const engine::SceneObject* picture = nullptr;
        for (std::size_t i = 0; i < container.GetChildCount(); ++i) {
            // The container also holds the "Fallback" star, which would pass for a picture if it
            // were not left out by name.
            if (container.GetChild(i).GetName() != "Fallback") picture = &container.GetChild(i);
        }
        ASSERT_NE(picture, nullptr) << c.reward << ": nothing under the item container";
        EXPECT_TRUE(picture->IsActiveInHierarchy()) << c.reward;
        const auto* rect = dynamic_cast<const engine::RectTransform*>(&picture->GetTransform());
        ASSERT_NE(rect, nullptr) << c.reward;
        // Size times overall scale gives the size as shown, so a picture with a proper sprite
        // still fails if its rectangle or one of its parents' scales has shrunk to almost nothing.
        EXPECT_GT(rect->GetRect().m_size.x * rect->GetLossyScale().x, 50.0f) << c.reward;
        EXPECT_GT(rect->GetRect().m_size.y * rect->GetLossyScale().y, 50.0f) << c.reward;
        const engine::Image* icon = picture->GetComponentInChildren<engine::Image>();
        ASSERT_NE(icon, nullptr) << c.reward;
        ASSERT_NE(icon->GetSprite(), nullptr) << c.reward;
        EXPECT_EQ(icon->GetSprite()->m_name, c.sprite);
        EXPECT_GT(icon->GetColor().a, 0.9f) << c.reward;
        const engine::Transform* fallback = container.GetTransform().Find("Fallback");
        // The star may be missing or switched off. Its own flag is checked, so a star hidden
        // merely by an inactive parent does not pass.
        EXPECT_TRUE(fallback == nullptr || !fallback->GetObject().IsActiveSelf()) << c.reward << ": the star shows";
    }
}

} // namespace
} // namespace game
