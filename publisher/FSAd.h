#pragma once
// The modal flow state that shows an ad and keeps the flow below it waiting: an interstitial at
// a location (scene transitions), a rewarded video that pays for a locked item, or, for the
// session-start, in-scene and more-apps locations, nothing (it ends at once). When it ends it
// runs its follow-up (usually the scene change) or pops itself. A scene-transition ad with a
// follow-up sits between two scenes: once the state is up the curtain closes, then the card shows
// over it, and the curtain stays closed under it, so the scene being left is not seen again once
// the card goes. SDK reports count only while
// the state waits for them: every subscription is removed when the ad ends. A shared object like
// every flow state; made per ad or kept as a static state of a scene. Main thread only.

#include "flow/states/FSGeneric.h"
#include "publisher/VantixService.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace game {

class FSAd final : public FSGMAD {
public:
    static constexpr const char* k_name = "Advertisment";
    enum class AdState { NONE = 0, FAILED_NOT_READY = 1, READY = 2, SHOWING = 3, FINISHED = 4 };

    explicit FSAd(FlowStateType in_type);
    FSAd(FlowStateType in_type, std::string in_lockName, std::string in_categoryName);
    FSAd(FlowStateType in_type, std::unique_ptr<IFlowActionCommand> in_nextAction);
    ~FSAd() override;

    // Whether the SDK has an ad of the kind ready (rewarded videos or the type's location).
    static bool IsAdReady(FlowStateType in_type);
    static VantixService::VantixLocation GetAdType(FlowStateType in_type);

    AdState GetAdState() const { return m_adState; }
    // True while the curtain closes in front of the card.
    bool IsClosingCurtain() const { return m_closingCurtain; }
    bool AllowOtherStatesToPresentDuringDismissal() override { return true; }
    FlowActionResult HandleBackCommand() override { return FlowActionResult::NO_ACTION; }
    FlowStateType GetFlowStateType() const override { return m_flowStateType; }

protected:
    void StartPresentingState() override;
    void UpdatePresentingState() override;
    void UpdateActiveState() override;
    void StartDismissingState() override;

private:
    void ShowInterstitial();
    void ShowRewarded();
    void OnAdShown(const std::string& in_location);
    void OnAdClosed(const std::string& in_location);
    void OnRewardedVideoClosedWithResult(bool in_shouldReward);
    // The state stops waiting: no later report reaches it.
    void UnsubscribeAll();
    void RestoreVolume();
    static void CollectGarbage(std::string_view in_message);

    VantixService::VantixLocation m_adType;
    FlowStateType m_flowStateType;
    std::unique_ptr<IFlowActionCommand> m_nextAction;
    std::optional<std::string> m_lockName;
    std::optional<std::string> m_categoryName;
    AdState m_adState = AdState::NONE;
    float m_musicVolumeRestore = 1.0f;
    bool m_volumeLowered = false;
    bool m_waiting = false;  // set while subscribed; reports outside it are ignored
    bool m_closingCurtain = false;
    int m_shownId = 0;
    int m_closedId = 0;
    int m_rewardedId = 0;
};

} // namespace game

ENGINE_ENUM_NAMES(game::FSAd::AdState, NONE, FAILED_NOT_READY, READY, SHOWING, FINISHED);
