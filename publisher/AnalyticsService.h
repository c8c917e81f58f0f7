#pragma once
// The game's one door for analytics. Every event carries five common parameters describing the
// player's progress, then the caller's pairs, and goes to the SDK analytics service. Until the
// SDK reports ready (consent given) events are held in order, at most k_maxHeldEvents, and sent
// when it does. Also split events (parameters stored now, the event sent later) and the core-loop
// step events that number the steps of one customer visit; the loop's reported steps survive
// restarts in the stored preference "MetricsLoopActs". Owned by the global director's registry
// for the whole run. Main thread only.

#include "framework/core/Service.h"
#include "progress/game/GameTypes.h"
#include "progress/tutorial/TutorialBank.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace game {

// One caller parameter: a key and a text, integer, number or truth value.
struct AnalyticsParam {
    using Value = std::variant<std::string_view, long long, double, bool>;
    std::string_view m_key;
    Value m_value;
};
using AnalyticsParams = std::initializer_list<AnalyticsParam>;

class AnalyticsService final : public Service {
public:
    enum class LoopSteps {
        CHAR_SELECT = 0,
        ENTER_REQ_ACT,
        COMPLETED_REQ_ACT,
        ENTER_EVENT,
        TAKE_PHOTO,
        CHOOSE_PHOTO,
        COMPLETED_EVENT,
        COMPLETED_LOOP,
    };
    static constexpr const char* k_loopStepNames[] = {
        "character_selection", "enter_required_activity", "completed_required_activity", "enter_event",
        "take_photo",          "choose_photo",            "completed_event",             "completed_loop"};
    static constexpr std::string_view k_loopStepsKey = "MetricsLoopActs";
    static constexpr std::size_t k_maxHeldEvents = 512;

    // Sends "Tutorials" when a tutorial starts for the first time and when one is completed.
    class TutorialListener final : public TutorialBank::Listener {
    public:
        explicit TutorialListener(AnalyticsService& io_analytics) : m_analytics(io_analytics) {}
        void OnTutorialStarted(const Tutorial& in_tutorial) override;
        void OnTutorialCancelled(const Tutorial&) override {}
        void OnTutorialPostponed(const Tutorial&) override {}
        void OnTutorialCompleted(const Tutorial& in_tutorial) override;
        void OnTutorialAbandoned(const Tutorial&) override {}

    private:
        AnalyticsService& m_analytics;
    };

    AnalyticsService();
    ~AnalyticsService() override;

    void LogEvent(std::string_view in_eventName, AnalyticsParams in_params = {});
    void StartTimedEvent(std::string_view in_eventName);
    void EndTimedEvent(std::string_view in_eventName, AnalyticsParams in_params = {});
    // Stores the pairs under the name (replacing earlier ones); sends nothing.
    void StartSplitEvent(std::string_view in_eventName, AnalyticsParams in_params);
    // Sends the stored pairs (none when nothing was stored) as a plain event and forgets them.
    void EndSplitEvent(std::string_view in_eventName);

    void LogLoopStepEvent(LoopSteps in_step, bool in_ignoreOnSubsequentLoops);
    void LogLoopStepActivityEnteredEvent(ActivityType in_activity);
    void LogLoopStepActivityCompletedEvent(ActivityType in_activity);
    // A new loop begins: the reported steps are forgotten (and stored so).
    void ResetLoop();
    static int CalculateLoopStepNumber(int in_numRequiredActivities, LoopSteps in_step, int in_activityIndex);
    // Whole minutes as text, "300+" above 300.
    static std::string FormatPlayTime(int in_minutes);
    // An activity's progress (0 to 1) in quarters, halves to the even quarter: 0.625 → 50.
    static int ProgressPercent(float in_progress);

    int GetHeldEventCount() const { return static_cast<int>(m_held.size()); }

protected:
    void OnCompleteInitialisation() override;
    void OnServicePause() override;
    void OnUnregister() override;
    // Times each scene: "<scene>_scene_duration" from its load to the next scene's.
    void ServiceUpdate() override;

private:
    enum class Kind { EVENT, TIMED_START, TIMED_END };
    struct HeldEvent {
        Kind m_kind;
        std::string m_name;
        std::string m_params;
    };
    // Renders in_params as JSON members ("k":v,...) into io_out.
    static void AppendParams(std::string& io_out, AnalyticsParams in_params);
    // The full parameter object: the common members, then in_callerMembers.
    void BuildParams(std::string_view in_callerMembers);
    void Send(Kind in_kind, std::string_view in_name, std::string_view in_params);
    void OnVantixReady();
    void LogActivityStep(ActivityType in_activity, LoopSteps in_step, const char* in_detailsFormat, const char* in_keyPrefix);
    void SendLoopStep(int in_numRequests, int in_stepNumber, std::string_view in_stepKey);
    bool IsFirstLoop() const;
    bool IsStepListed(std::string_view in_key) const;
    void StoreLoopSteps();

    std::unique_ptr<TutorialListener> m_tutorialListener;  // in the tutorial bank while registered
    bool m_ready = false;
    bool m_heldOverflowLogged = false;
    std::vector<HeldEvent> m_held;
    std::unordered_map<std::string, std::string> m_splitEventData;  // name -> rendered members
    std::vector<std::string> m_currentLoopSteps;
    int m_currentSceneIndex = -1;
    std::string m_currentSceneName;
    std::string m_sceneEventName;  // reused per scene change
    std::string m_currentPercent;  // reused per event
    std::string m_callerMembers;  // reused per event
    std::string m_params;         // reused per event
};

} // namespace game
