#pragma once
// The game's door to the publisher SDK: starts it, shows and hides the banner (a request made
// before the SDK is ready waits for it), plays rewarded videos, keeps the player's age for the
// child-protection limit, and runs the game's own rate-us counter. Owned by the global
// director's registry for the whole run. Main thread only.

#include "engine/core/Ref.h"
#include "framework/core/Service.h"
#include "publisher/sdk/VantixEventSystem.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class Camera;
} // namespace engine

namespace game {

class FloatTween;
class IFlowActionCommand;

class VantixService final : public Service {
public:
    // The SDK's ad locations; the member name is what the SDK is told.
    enum class VantixLocation {
        sessionStart = 0, moreApps = 1, moreAppsInThisSeries = 2, perLevel = 3, inScene = 4, sceneTransitions = 5,
        xmlMarketingHook1 = 6, xmlMarketingHook2 = 7, xmlMarketingHook3 = 8, xmlMarketingHook4 = 9,
        xmlMarketingHook5 = 10, postLevel = 11, replayLevel = 12, interstitial = 13,
    };
    static std::string_view LocationName(VantixLocation in_location);

    static constexpr float k_cameraTweenTime = 0.2f;
    static constexpr const char* k_ageKey = "user_age";
    static constexpr const char* k_ageYearStamp = "user_age_yearStamp";
    static constexpr const char* k_ageDayStamp = "user_age_dayStamp";
    static constexpr int k_coppaLimit = 12;
    static constexpr int k_showRateUsSatisfactionCount = 2;

    // The stored age after whole years have passed since its stamp: a year is 365 days of the
    // count year × 365 + day of year; the year stamp moves on by the years added and the day
    // stamp stays, so a late reading never adds a year twice. A clock set back changes nothing.
    struct AgeStamp {
        int m_age;
        int m_yearStamp;
        int m_dayStamp;
        bool operator==(const AgeStamp&) const = default;
    };
    static AgeStamp GrowAge(AgeStamp in_stored, int in_year, int in_dayOfYear);

    VantixService();
    ~VantixService() override;

    // moreApps and inScene: shown at once, answering whether the SDK showed it. sessionStart and
    // sceneTransitions: through an ad state, answering whether it was pushed. Others: false.
    bool ShowLocationAd(VantixLocation in_location);
    // Always through an ad state that runs in_nextAction when it ends; false (in_nextAction not
    // run) when the location is not ready or the flow cannot take the state now.
    bool ShowLocationAd(VantixLocation in_location, std::unique_ptr<IFlowActionCommand> in_nextAction);
    void ReportLocation(VantixLocation in_location);

    // The banner: the cameras "Cameras/BackgroundUICamera", "CharacterCamera" and
    // "ForegroundUICamera" shrink to leave the banner's share of the screen at the bottom.
    void ShowBannerAds();
    void HideBannerAds();
    bool ShowRewardedAd();
    bool IsAdReady() const;

    void SetUserAge(int in_age);
    // 0 when never set (unknown counts as under the limit).
    int GetUserAge();
    bool IsUserOverCoppaLimit() { return GetUserAge() > k_coppaLimit; }

    void OnRateUsSmallSatisfactionPointReached();
    bool ShouldAskToRateUs();
    bool UseNativeRateScreen() const { return false; }
    // No link leaves the game without a parental gate: the store address is logged.
    void Rate();
    void NeverAskToRateUsAgain();

    bool IsVantixReady() const { return m_vantixReady; }

    // The cameras resized for the banner, found again at each banner change.
    const std::vector<engine::Ref<engine::Camera>>& GetAdjustableCameras() const { return m_adjustableCameras; }

protected:
    void OnCompleteInitialisation() override;
    void ServiceUpdate() override;

private:
    void OnVantixResume(AppLifeCycleResumeState in_state);
    bool PushAdState(VantixLocation in_location, std::unique_ptr<IFlowActionCommand> in_nextAction);
    void RefreshAdjustableCameras();
    void TweenCamerasTo(float in_height);
    void OnBannerShown();
    void OnPlaySound(const std::shared_ptr<engine::AudioClip>& in_clip);
    void OnVantixReady();
    void SaveAge(int in_age, int in_year, int in_dayOfYear);

    std::unique_ptr<FloatTween> m_cameraScaleTween;
    std::vector<engine::Ref<engine::Camera>> m_adjustableCameras;
    engine::Ref<engine::AudioSource> m_vantixAudioSource;
    bool m_vantixReady = false;
    bool m_showBanner = false;
    int m_rateUsSatisfactionCount = 0;
    bool m_neverShowRateUs = false;
    bool m_rateUsShown = false;
};

} // namespace game
