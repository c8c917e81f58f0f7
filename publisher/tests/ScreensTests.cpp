// The rate-us screen, the policy text screen, the settings panel's privacy buttons, the flow
// hooks and the device gallery.

#include "publisher/NativeMediaAlbum.h"
#include "publisher/PolicyScreen.h"
#include "publisher/RateScreens.h"
#include "publisher/SdkFlowHooks.h"
#include "publisher/SettingsDialog.h"
#include "publisher/tests/PublisherFixture.h"

#include "engine/io/Files.h"
#include "engine/io/Preferences.h"
#include "flow/states/FSDialogs.h"
#include "platform/DeviceMedia.h"
#include "publisher/sdk/QMPlugins.h"

#include <algorithm>

namespace game::testing {
namespace {

TEST_F(PublisherTest, TheRateScreenRecordsWhatThePlayerChose) {
    // Written before Start. The identifier comes back in the store address checked at the end.
    m_world.WriteData("VantixSerializedData.json", R"({"bundleIdentifier": "org.example.salon"})");
    Start();
    // All messages but the last are sent while the screen stays open, then the tick is compared
    // with m_tick; the last message closes the screen. For {"dont_show", "rate"} one toggle leaves
    // the tick on, and "rate" then stores 1 for both preferences.
    struct Case { std::vector<const char*> m_messages; bool m_tick; int m_neverShow; int m_rated; };
    // The order matters: the cases share one world and its preferences, so those expecting 0 must
    // run before the one that stores 1.
    const Case k_cases[] = {
        {{"dont_show", "dont_show", "later"}, false, 0, 0},  // ticked twice: off, nothing recorded
        {{"later"}, false, 0, 0},
        {{"dont_show", "rate"}, true, 1, 1},  // the store page and never-ask both recorded
    };
    for (const Case& c : k_cases) {
        auto rate = std::make_shared<FSRate>();
        m_flow->PushState(rate);
        // The push takes effect over some frames, so the test waits up to 20 for the screen to
        // reach the top.
        for (int i = 0; i < 20 && Top() != rate.get(); ++i) m_world.Step();
        ASSERT_EQ(Top(), rate.get());
        // The base state is not on top here, so this simply runs five frames to let the screen
        // finish opening.
        Settle(5);
        for (std::size_t i = 0; i + 1 < c.m_messages.size(); ++i) EXPECT_EQ(rate->HandleGenericMessage(c.m_messages[i]), FlowActionResult::EXECUTED);
        EXPECT_EQ(rate->IsDontAskAgain(), c.m_tick);
        EXPECT_EQ(rate->HandleGenericMessage(c.m_messages.back()), FlowActionResult::EXECUTED);
        Settle();
        EXPECT_EQ(Top(), m_base.get());
        engine::Preferences& preferences = m_world->GetPreferences();
        // The default of 0 makes a preference that was never written equal to one stored as 0.
        EXPECT_EQ(preferences.GetInt("RateNeverShow", 0), c.m_neverShow);
        EXPECT_EQ(preferences.GetInt("RateShown", 0), c.m_rated);
    }
    EXPECT_TRUE(m_log.Contains("market://details?id=org.example.salon"));
}

TEST_F(PublisherTest, PrivacyButtonsFollowTheConsentAndOpenOurTextScreen) {
    Start();
    auto& dialog = *m_world->CreateObject("Settings").AddComponent<SettingsDialog>();
    engine::SceneObject& terms = m_world->CreateObject("Terms");
    engine::SceneObject& policy = m_world->CreateObject("Policy");
    engine::SceneObject& settings = m_world->CreateObject("PrivacySettings");
    // The references are set by hand, as no scene template builds this dialog.
    dialog.mTermsOfUse = &terms;
    dialog.mPrivacyPolicy = &policy;
    dialog.mPrivacySettings = &settings;
    // Raised by hand because the event already fired during Start, before this dialog existed to
    // hear it.
    VantixEventSystem::Instance(m_world.GetWorld()).onVantixReady.Invoke();  // the consent "npa" is known
    EXPECT_TRUE(settings.IsActiveSelf());
    EXPECT_FALSE(terms.IsActiveSelf());
    EXPECT_FALSE(policy.IsActiveSelf());

    dialog.OnPrivacySettingsButtonClicked();
    // The click only requests the screen; the flow needs some frames to bring it to the top.
    for (int i = 0; i < 20 && dynamic_cast<FSOkDialog*>(Top()) == nullptr; ++i) m_world.Step();
    EXPECT_NE(dynamic_cast<FSOkDialog*>(Top()), nullptr);
}

TEST_F(PublisherTest, BreadcrumbsFollowTheFlowAndTheBackKeyReachesTheGame) {
    Start();
    VantixCrashBreadcrumbsFlowServiceListener listener;
    VantixBackCommandIntercept intercept;
    m_flow->AddListener(&listener);
    m_flow->SetBackCommandIntercept(&intercept);
    // False means the key was not used up here, so the game handles it.
    EXPECT_FALSE(intercept.HandleBackCommand());
    m_flow->PushState(std::make_shared<FSAd>(FlowStateType::AD_INSCENE));
    // Waits until the ad state has come and gone, so that the crumbs for both the ad and the
    // return to the base state exist.
    Settle();
    const auto& crumbs = QMPlugins::Of(m_world.GetWorld()).GetBreadCrumbs();
    // The crumb contains the state's own name, so this text has to match it letter for letter.
    EXPECT_NE(std::find(crumbs.begin(), crumbs.end(), "FlowState Transition: Advertisment"), crumbs.end());
    EXPECT_NE(std::find(crumbs.begin(), crumbs.end(), "FlowState Ready: Base"), crumbs.end());
    // The listener is a local, while the flow lives on until the fixture is torn down, so it is
    // removed before it goes out of scope.
    m_flow->RemoveListener(&listener);
}

// A request is counted but not granted, so the test decides when the player agrees.
class FakePermission final : public platform::IStoragePermission {
public:
    bool HasExternalStoragePermission() override { return m_granted; }
    void TryRequestExternalStoragePermission() override { ++m_asked; }
    bool m_granted = false;
    int m_asked = 0;
};

TEST_F(PublisherTest, GalleryCopiesAndSharesKeepThePictureAndAskForVideoPermission) {
    Start();
    const std::filesystem::path picture = m_world->GetRoots().m_persistent / "post.png";
    ASSERT_TRUE(engine::Files::WriteAtomic(picture, std::string_view("png bytes")));
    EXPECT_TRUE(NativeMediaAlbum::SavePhotoToAlbum(picture));
    // A name already taken in the gallery is not overwritten; the copy gets the suffix "-2".
    EXPECT_TRUE(NativeMediaAlbum::SavePhotoToAlbum(picture));  // a second copy beside the first
    EXPECT_EQ(engine::Files::ReadText(m_world->GetRoots().m_pictures / "post.png"), "png bytes");
    EXPECT_TRUE(std::filesystem::exists(m_world->GetRoots().m_pictures / "post-2.png"));
    EXPECT_FALSE(NativeMediaAlbum::SavePhotoToAlbum(m_world->GetRoots().m_persistent / "missing.png"));

    auto permission = std::make_unique<FakePermission>();
    // The reference is taken before ownership moves into the slot, so the test can still change
    // the answer.
    FakePermission& fake = *permission;
    m_world->GetContext().Get<platform::StoragePermissionSlot>().m_permission = std::move(permission);
    // Without permission the save fails at once and asks the player; it does not wait for an
    // answer, so the caller has to try again. The picture file stands in for a video here.
    EXPECT_FALSE(NativeMediaAlbum::SaveVideoToAlbum(picture));
    EXPECT_EQ(fake.m_asked, 1);
    fake.m_granted = true;
    EXPECT_TRUE(NativeMediaAlbum::SaveVideoToAlbum(picture));
    // Still 1: with the permission granted, saving does not ask again.
    EXPECT_EQ(fake.m_asked, 1);

    EXPECT_TRUE(QMPlugins::Of(m_world.GetWorld()).ShareImage(picture));
    // The share leaves a copy in the outbox under the same name.
    EXPECT_TRUE(std::filesystem::exists(m_world->GetRoots().m_cache / "outbox" / "post.png"));
}

} // namespace
} // namespace game::testing
