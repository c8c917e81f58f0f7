#pragma once
// The game's door to the publisher SDK: starts it, shows and hides the banner (a request made
// before the SDK is ready waits for it), plays rewarded videos, keeps the player's age for the
// child-protection limit, and runs the game's own rate-us counter. Owned by the global
// director's registry for the whole run. Main thread only.

#include "framework/core/Service.h"
#include "publisher/sdk/VantixEventSystem.h"

namespace game {

class VantixService final : public Service {
public:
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

protected:
    void OnCompleteInitialisation() override;

private:
    void OnVantixResume(AppLifeCycleResumeState in_state);
    void OnVantixReady();
    void SaveAge(int in_age, int in_year, int in_dayOfYear);

    bool m_vantixReady = false;
    bool m_showBanner = false;
    int m_rateUsSatisfactionCount = 0;
    bool m_neverShowRateUs = false;
    bool m_rateUsShown = false;
};

} // namespace game
