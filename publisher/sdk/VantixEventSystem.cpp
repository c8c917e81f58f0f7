/*
 * Turns SDK reports, which arrive as a handler name plus text, into typed signals. Call first
 * searches a table of handlers that only raise a signal, then a chain of those that also parse
 * JSON, block touches, update music pauses or pair rewarded reports. Tick does the work that must
 * wait for a frame: the deferred resume and the blocking of newly loaded canvases. Touch blocking
 * saves each canvas group's state on the way in and puts it back on the way out, so both halves
 * depend on the same list.
 */
#include "publisher/sdk/VantixEventSystem.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "platform/sdk/NativeMessageQueue.h"
#include "publisher/sdk/VantixAppLifeCycleMgrStub.h"
#include "publisher/sdk/VantixJson.h"
#include "publisher/sdk/VantixLocationManagerService.h"
#include "publisher/sdk/VantixMgr.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace game {

namespace {

constexpr std::string_view k_where = "VantixEventSystem::Call";

std::string_view ResumeStateName(AppLifeCycleResumeState in_state) {
    switch (in_state) {
    case AppLifeCycleResumeState::ALCRS_NONE: return "ALCRS_NONE";
    case AppLifeCycleResumeState::ALCRS_RESUME: return "ALCRS_RESUME";
    case AppLifeCycleResumeState::ALCRS_NEW_SESSION: return "ALCRS_NEW_SESSION";
    case AppLifeCycleResumeState::ALCRS_RESTART_APP: return "ALCRS_RESTART_APP";
    }
    return "ALCRS_NONE";
}

// The four-iterator form of equal also compares lengths, so "any" matches "ANY" but "AN" does not.
bool EqualsIgnoringCase(std::string_view in_a, std::string_view in_b) {
    return std::equal(in_a.begin(), in_a.end(), in_b.begin(), in_b.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

// Handlers that only raise their event.
using PlainEvent = engine::Signal<> VantixEventSystem::*;
struct PlainHandler {
    std::string_view m_name;
    PlainEvent m_event;
};
// Names are matched exactly, including case: some begin with "On" and others with "on". A handler
// listed here returns before the chain in Call, so one that needs its argument or a side effect
// belongs there instead.
constexpr std::array k_plainHandlers{
    PlainHandler{"OnLocMgrConfigurationLoaded", &VantixEventSystem::onConfigurationLoadedEvent},
    PlainHandler{"OnConfigurationLoaded", &VantixEventSystem::onConfigurationLoaded},
    PlainHandler{"OnConfigurationReady", &VantixEventSystem::onConfigurationReady},
    PlainHandler{"OnVantixReady", &VantixEventSystem::onVantixReady},
    PlainHandler{"onStartAnimationEnded", &VantixEventSystem::onStartAnimationEndedEvent},
    PlainHandler{"onBannerShown", &VantixEventSystem::onBannerShownEvent},
    PlainHandler{"onBannerHidden", &VantixEventSystem::onBannerHiddenEvent},
    PlainHandler{"onBannerFailed", &VantixEventSystem::onBannerFailedEvent},
    PlainHandler{"onBannerConfigurationUpdate", &VantixEventSystem::onBannerConfigurationUpdateEvent},
    PlainHandler{"onBannerWillDisplay", &VantixEventSystem::onBannerWillDisplayEvent},
    PlainHandler{"onBannerClose", &VantixEventSystem::onBannerCloseEvent},
    PlainHandler{"OnRewardedAdIsReady", &VantixEventSystem::onRewardedAdIsReadyEvent},
    PlainHandler{"OnRewardedAdIsNotReady", &VantixEventSystem::onRewardedAdIsNotReadyEvent},
    PlainHandler{"OnRewardedAdWillShow", &VantixEventSystem::onRewardedAdWillShowEvent},
};

} // namespace

VantixEventSystem::VantixEventSystem(engine::World& io_world) : m_world(io_world) {
    // The receiver captures this object, so the object has to stay at its address for as long as
    // the queue can deliver to it.
    io_world.GetContext().Get<platform::NativeMessageQueue>().SetReceiver(
        k_objectName, [this](std::string_view in_method, std::string_view in_argument) { Call(in_method, in_argument); });
}

VantixEventSystem& VantixEventSystem::Instance(engine::World& io_world) {
    engine::WorldContext& context = io_world.GetContext();
    if (VantixEventSystem* events = context.Find<VantixEventSystem>()) return *events;
    return context.Emplace<VantixEventSystem>(io_world);
}

void VantixEventSystem::Call(std::string_view in_handler, std::string_view in_argument) {
    for (const PlainHandler& handler : k_plainHandlers) {
        if (handler.m_name != in_handler) continue;
        if (in_handler == "onBannerFailed") engine::Log::Warning(k_where, "VantixEventSystem: Banners failed !!");
        (this->*handler.m_event).Invoke();
        return;
    }
    if (in_handler == "OnLocationLoaded") {
        Location(in_argument, onLocationLoadedEvent);
    } else if (in_handler == "OnLocationFailed") {
        const nlohmann::ordered_json json = VantixJson::Parse(in_argument, k_where);
        // A failure without a location reports an empty string, unlike the other location
        // handlers, which fall back to "ErrorLocation".
        onLocationFailedEvent.Invoke(VantixJson::GetString(json, "location", ""),
                                     VantixJson::GetString(json, "vantixError", ""));
    } else if (in_handler == "OnShown") {
        // Blocks first, so listeners of onShownEvent already find touches blocked.
        BlockTouches(true);
        Location(in_argument, onShownEvent);
    } else if (in_handler == "OnShownFailed") {
        PauseGameMusicEventNotification(0, false, MUSIC_PAUSE_CALLER_LOC_MGR);
        Location(in_argument, onShownFailedEvent);
    } else if (in_handler == "OnClosed") {
        BlockTouches(false);
        // Withdraws the location manager's pause before onClosedEvent, so music listeners hear of
        // it ahead of the close listeners.
        PauseGameMusicEventNotification(0, false, MUSIC_PAUSE_CALLER_LOC_MGR);
        Location(in_argument, onClosedEvent);
    } else if (in_handler == "OnRewardedAdDidClose") {
        // The close and the result may come in either order. Each branch records its half and the
        // handshake fires on whichever comes second.
        m_rwClosed = true;
        PauseGameMusicEventNotification(0, false, MUSIC_PAUSE_CALLER_REWARDED_ADS);
        TryRewardedHandshake();
    } else if (in_handler == "OnRewardedAdShouldReward" || in_handler == "OnRewardedAdShouldNotReward") {
        m_rwGotResult = true;
        m_rewardedResult = in_handler == "OnRewardedAdShouldReward";
        TryRewardedHandshake();
    } else if (in_handler == "OnSplashAdded") {
        BlockTouches(true);
        onSplashAdded.Invoke();
        PauseGameMusicEventNotification(0, true, MUSIC_PAUSE_CALLER_SPLASH);
    } else if (in_handler == "OnSplashRemoved") {
        BlockTouches(false);
        onSplashRemoved.Invoke();
        PauseGameMusicEventNotification(0, false, MUSIC_PAUSE_CALLER_SPLASH);
    } else if (in_handler == "OnNativeAndroidResume") {
        // OnResume also queues the delayed readiness check, so onResumeEvent goes out before the
        // onVantixReady that this resume may lead to.
        const AppLifeCycleResumeState state = VantixMgr::Instance(m_world).GetAppLifecycleManager().OnResume();
        engine::Log::Info("VantixEventSystem::OnNativeAndroidResume", "vantixService resume with state:{}",
                          ResumeStateName(state));
        if (state != AppLifeCycleResumeState::ALCRS_NONE) onResumeEvent.Invoke(state);
    } else if (in_handler == "OnNativeAndroidStart" || in_handler == "OnNativeAndroidStop" ||
               in_handler == "OnNativeAndroidDestroy" || in_handler == "OnNativeAndroidBackPressed") {
        engine::Log::Info(k_where, "{}", in_handler);
    } else if (in_handler == "OnRemoteConsentModeReady") {
        const std::string text = VantixJson::GetString(VantixJson::Parse(in_argument, k_where), "consentFormType", "");
        // Missing or unknown text leaves NONE, and the event is still raised with it.
        ConsentFormType type = ConsentFormType::NONE;
        if (EqualsIgnoringCase(text, "ANY")) type = ConsentFormType::ANY;
        if (EqualsIgnoringCase(text, "NO_PURCHASE")) type = ConsentFormType::NO_PURCHASE;
        if (OnRemoteConsentModeReadyEvent.GetListenerCount() == 0) {
            engine::Log::Info(k_where, "VantixEventSystem::OnRemoteConsentModeReadyEvent is null");
        }
        OnRemoteConsentModeReadyEvent.Invoke(type);
    }
}

void VantixEventSystem::Location(std::string_view in_argument, engine::Signal<const std::string&, long>& io_event) {
    const nlohmann::ordered_json json = VantixJson::Parse(in_argument, k_where);
    io_event.Invoke(VantixJson::GetString(json, "location", "ErrorLocation"), VantixJson::GetLong(json, "attributes", 0));
}

void VantixEventSystem::TryRewardedHandshake() {
    if (!m_rwClosed || !m_rwGotResult) {
        engine::Log::Info("VantixEventSystem::TryRewardedHandshake", "waiting for the {} report",
                          m_rwClosed ? "result" : "closed");
        return;
    }
    // The result is copied and all three flags cleared before the event, so a listener that starts
    // another rewarded video begins with a clean pair and its reports are not mixed with these.
    const bool result = m_rewardedResult;
    m_rwClosed = m_rwGotResult = m_rewardedResult = false;
    onRewardedAdDidClosedWithResultEvent.Invoke(result);
}

void VantixEventSystem::OnResumeEvent(AppLifeCycleResumeState in_state) {
    engine::Log::Info("VantixEventSystem::OnResumeEvent", "resume state {}", ResumeStateName(in_state));
    // Holds one state only: a second call before the next Tick replaces the first.
    m_deferredResume = in_state;
}

void VantixEventSystem::Tick() {
    if (m_touchesBlocked) {
        // The first root serves as the scene's identity. When it differs from the one stored at
        // the last block, the canvases are gathered again.
        const auto roots = m_world.GetSceneRoots();
        // A scene loaded under the block: its canvases are new and must be covered too.
        if (m_blockedSceneMarker.Get() != (roots.empty() ? nullptr : roots.front().get())) BlockCanvases();
    }
    if (m_deferredResume == AppLifeCycleResumeState::ALCRS_NONE) return;
    // Emptied before the event, so a state that a listener defers from inside it survives until
    // the next Tick.
    const AppLifeCycleResumeState state = std::exchange(m_deferredResume, AppLifeCycleResumeState::ALCRS_NONE);
    onResumeEvent.Invoke(state);
}

void VantixEventSystem::PauseGameMusicEventNotification(long /*in_attributes*/, bool in_pause, std::string_view in_caller) {
    if (const VantixMgr* manager = m_world.GetContext().Find<VantixMgr>()) {
        const VantixLocationManagerService* locations = manager->FindLocationManagerService();
        // The request is dropped, not postponed: the caller's entry keeps its former value and no
        // event goes out.
        if (locations != nullptr && locations->IsViewVisible()) return;
    }
    auto it = std::find_if(m_musicPause.begin(), m_musicPause.end(), [&](const auto& in_entry) { return in_entry.first == in_caller; });
    if (it == m_musicPause.end()) {
        m_musicPause.emplace_back(std::string(in_caller), in_pause);
    } else {
        it->second = in_pause;
    }
    // One caller's release does not end another's pause. With "splash" true and "locMgr" just set
    // to false, the event still carries true; once "splash" is false too, it carries false.
    const bool anyPause = std::any_of(m_musicPause.begin(), m_musicPause.end(), [](const auto& in_entry) { return in_entry.second; });
    pauseGameMusicEvent.Invoke(anyPause);
}

void VantixEventSystem::BlockTouches(bool in_blocked) {
    // Listeners are told before the flag and the canvases change, so during this event
    // AreTouchesBlocked still gives the previous state.
    onBlockTouches.Invoke(in_blocked);
    m_touchesBlocked = in_blocked;
    if (in_blocked) {
        BlockCanvases();
    } else {
        RestoreCanvases();
    }
}

void VantixEventSystem::BlockCanvases() {
    const auto roots = m_world.GetSceneRoots();
    // Updated on every pass, so Tick does not repeat the canvas search each frame for the same
    // scene.
    m_blockedSceneMarker = roots.empty() ? nullptr : roots.front().get();
    for (engine::Canvas* canvas : m_world.FindComponents<engine::Canvas>(true)) {
        engine::SceneObject& object = canvas->GetObject();
        engine::CanvasGroup* group = object.GetComponent<engine::CanvasGroup>();
        const bool added = group == nullptr;
        if (added) group = object.AddComponent<engine::CanvasGroup>();
        // This may run again during one block, after a scene load or a second block request. A
        // group already listed must keep its first saved values: saving it again would record
        // false and false, and the restore would leave that canvas dead to input.
        const bool known = std::any_of(m_blockedGroups.begin(), m_blockedGroups.end(),
                                       [group](const BlockedGroup& in_entry) { return in_entry.m_group.Get() == group; });
        if (!known) m_blockedGroups.push_back({group, added, group->m_interactable, group->m_blocksRaycasts});
        // Set for known groups as well, which blocks again any group that was switched back on
        // since the last pass.
        group->m_interactable = false;
        group->m_blocksRaycasts = false;
    }
}

void VantixEventSystem::RestoreCanvases() {
    for (const BlockedGroup& entry : m_blockedGroups) {
        engine::CanvasGroup* group = entry.m_group.Get();
        // The group may have gone with its scene while touches were blocked, leaving nothing to
        // restore.
        if (group == nullptr) continue;
        if (entry.m_added) {
            // A group made for the block is removed, so the canvas ends up without one, as it was
            // before.
            m_world.Destroy(*group);
        } else {
            group->m_interactable = entry.m_interactable;
            group->m_blocksRaycasts = entry.m_blocksRaycasts;
        }
    }
    // Forgetting the saved values lets the next block record the groups' state as it is then.
    m_blockedGroups.clear();
    m_blockedSceneMarker = nullptr;
}

} // namespace game
