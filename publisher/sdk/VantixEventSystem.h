#pragma once
// Everything the publisher SDK reports, as events the game's services subscribe to. Reports
// arrive as handler calls by name with one text argument (usually a JSON object): from the SDK
// adapters directly, and from the native side through the message queue addressed to
// "VantixEventSystem" (delivered at the start of a frame). It also pairs the two reports that
// end a rewarded video and keeps who asked to pause the game's music. Owned by the World's
// context for the whole run. Main thread only.

#include "engine/core/Signal.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
class CanvasGroup;
class SceneObject;
class World;
} // namespace engine

namespace game {

enum class AppLifeCycleResumeState { ALCRS_NONE = 0, ALCRS_RESUME = 1, ALCRS_NEW_SESSION = 2, ALCRS_RESTART_APP = 3 };
enum class ConsentFormType { NONE, ANY, NO_PURCHASE };

// Location attribute bits.
enum LocationMgrAttributes : long {
    LOCATION_MGR_ATTR_NO_SOURCE = 0,
    LOCATION_MGR_ATTR_SOURCE_EXIST = 1,
    LOCATION_MGR_ATTR_PLAYING_MUSIC = 2,
};

class VantixEventSystem {
public:
    static constexpr std::string_view k_objectName = "VantixEventSystem";
    static constexpr std::string_view MUSIC_PAUSE_CALLER_LOC_MGR = "locMgr";
    static constexpr std::string_view MUSIC_PAUSE_CALLER_SPLASH = "splash";
    static constexpr std::string_view MUSIC_PAUSE_CALLER_REWARDED_ADS = "rewardedAds";

    explicit VantixEventSystem(engine::World& io_world);
    // The running World's event system, made (and registered for native messages) on first use.
    static VantixEventSystem& Instance(engine::World& io_world);

    // Calls the handler named in_handler with its argument; an unknown name does nothing.
    void Call(std::string_view in_handler, std::string_view in_argument = {});
    // A resume state delivered directly: logged now, raised at the start of the next frame.
    void OnResumeEvent(AppLifeCycleResumeState in_state);
    // Records a music pause request of in_caller and raises pauseGameMusicEvent with whether any
    // caller still asks; nothing while an SDK location view is on screen.
    void PauseGameMusicEventNotification(long in_attributes, bool in_pause, std::string_view in_caller);
    // Called at the start of every frame: raises the deferred resume; while touches are blocked,
    // blocks the canvases of a scene that loaded since.
    void Tick();

    engine::Signal<> onVantixReady;
    engine::Signal<AppLifeCycleResumeState> onResumeEvent;
    engine::Signal<> onConfigurationLoaded;
    engine::Signal<> onConfigurationLoadedEvent;
    engine::Signal<> onConfigurationReady;
    engine::Signal<const std::string&, long> onLocationLoadedEvent;
    engine::Signal<const std::string&, const std::string&> onLocationFailedEvent;
    engine::Signal<const std::string&, long> onShownEvent;
    engine::Signal<const std::string&, long> onShownFailedEvent;
    engine::Signal<const std::string&, long> onClosedEvent;
    engine::Signal<> onBannerShownEvent;
    engine::Signal<> onBannerHiddenEvent;
    engine::Signal<> onBannerFailedEvent;
    engine::Signal<> onBannerConfigurationUpdateEvent;
    engine::Signal<> onBannerWillDisplayEvent;
    engine::Signal<> onBannerCloseEvent;
    engine::Signal<> onRewardedAdIsReadyEvent;
    engine::Signal<> onRewardedAdIsNotReadyEvent;
    engine::Signal<> onRewardedAdWillShowEvent;
    engine::Signal<bool> onRewardedAdDidClosedWithResultEvent;
    engine::Signal<> onSplashAdded;
    engine::Signal<> onSplashRemoved;
    engine::Signal<bool> pauseGameMusicEvent;
    engine::Signal<bool> onBlockTouches;
    // A sound the SDK hands to the game to play.
    engine::Signal<const std::shared_ptr<engine::AudioClip>&> onPlaySoundEvent;
    engine::Signal<> onStartAnimationEndedEvent;
    engine::Signal<ConsentFormType> OnRemoteConsentModeReadyEvent;

    // While an interstitial or the SDK's splash covers the game, every canvas of the game is
    // neither interactable nor blocking rays (through its canvas group, added when it has none).
    bool AreTouchesBlocked() const { return m_touchesBlocked; }

private:
    void Location(std::string_view in_argument, engine::Signal<const std::string&, long>& io_event);
    void TryRewardedHandshake();
    void BlockTouches(bool in_blocked);
    void BlockCanvases();
    void RestoreCanvases();

    struct BlockedGroup {
        engine::Ref<engine::CanvasGroup> m_group;
        bool m_added;  // made for the block: removed when it ends
        bool m_interactable;
        bool m_blocksRaycasts;
    };

    engine::World& m_world;
    std::vector<std::pair<std::string, bool>> m_musicPause;
    bool m_touchesBlocked = false;
    std::vector<BlockedGroup> m_blockedGroups;
    engine::Ref<engine::SceneObject> m_blockedSceneMarker;  // the scene's first root when blocked
    bool m_rwClosed = false;
    bool m_rwGotResult = false;
    bool m_rewardedResult = false;
    AppLifeCycleResumeState m_deferredResume = AppLifeCycleResumeState::ALCRS_NONE;
};

} // namespace game
