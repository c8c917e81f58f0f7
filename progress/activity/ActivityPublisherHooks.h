#pragma once
// What the activity scenes need of the publisher services: the back-key intercept and the
// crash-breadcrumb listener for the scene's flow, the banner, the activity's analytics events and
// the ad-aware scene change. A World context entry the publisher module fills at start-up; every
// member may be empty, and an empty one is skipped (the scene change is then the plain one).

#include "flow/FlowTypes.h"
#include "progress/game/GameTypes.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace game {

class FlowState;
class IFlowServiceBackCommandIntercept;
class IFlowServiceListener;

struct ActivityPublisherHooks {
    std::function<std::unique_ptr<IFlowServiceBackCommandIntercept>()> m_makeBackCommandIntercept;
    std::function<std::unique_ptr<IFlowServiceListener>()> m_makeCrashBreadcrumbsListener;
    std::function<void()> m_showBannerAds;
    std::function<void(std::string_view in_eventName)> m_logEvent;
    std::function<void(std::string_view in_eventName, std::string_view in_key, std::string_view in_value)> m_startSplitEvent;
    // An event with one key/value pair, and the two ends of a timed event (the tools' usage spans).
    std::function<void(std::string_view in_eventName, std::string_view in_key, std::string_view in_value)> m_logEventPair;
    std::function<void(std::string_view in_eventName)> m_startTimedEvent;
    std::function<void(std::string_view in_eventName)> m_endTimedEvent;
    std::function<void(ActivityType in_activity)> m_logActivityEntered;
    std::function<void(ActivityType in_activity)> m_logActivityCompleted;
    std::function<FlowActionResult(FlowState& io_state, const std::string& in_scene)> m_changeSceneWithAd;

    // The current World's hooks, or null before any were set.
    static const ActivityPublisherHooks* Find();
    // The ad-aware change when the publisher gives one, else the plain scene change.
    static FlowActionResult ChangeScene(FlowState& io_state, const std::string& in_scene);
};

} // namespace game
