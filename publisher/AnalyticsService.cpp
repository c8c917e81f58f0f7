/*
 * Builds analytics events as JSON text and passes them to the SDK, or holds them until it is
 * ready. Logging calls render the caller's pairs with AppendParams, wrap them with the common
 * members in BuildParams and end in Send, which alone decides between holding, sending and
 * dropping. The loop-step methods sit on top of LogEvent and use m_currentLoopSteps to report each
 * step once per loop. The string members are scratch buffers shared by these calls, so their
 * content lasts only until the next event is built.
 */
#include "publisher/AnalyticsService.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Preferences.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/LocalDirector.h"
#include "framework/core/RunInstance.h"
#include "progress/activity/ActivityValidationService.h"
#include "platform/sdk/AnalyticsLog.h"
#include "progress/GameService.h"
#include "progress/banks/EventRewardMetadata.h"
#include "progress/game/Game.h"
#include "progress/tutorial/Tutorial.h"
#include "publisher/sdk/VantixAnalyticsService.h"
#include "publisher/sdk/VantixEventSystem.h"
#include "publisher/sdk/VantixMgr.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace game {

namespace {

// Starting capacity in bytes for the two event buffers; longer events still fit, at the price of a
// reallocation.
constexpr std::size_t k_reserve = 1024;

// There is no default case, so compilers that check enum switches can point out a newly added
// activity. COUNT and values outside the enum both end at the last return.
const char* ActivityTypeName(ActivityType in_type) {
    switch (in_type) {
    case ActivityType::SALON: return "SALON";
    case ActivityType::MAKEUP: return "MAKEUP";
    case ActivityType::NAILS: return "NAILS";
    case ActivityType::DRESSUP: return "DRESSUP";
    case ActivityType::SELFIE: return "SELFIE";
    case ActivityType::EVENT: return "EVENT";
    case ActivityType::COUNT: break;
    }
    return "COUNT";
}

} // namespace

AnalyticsService::AnalyticsService() {
    m_callerMembers.reserve(k_reserve);
    m_params.reserve(k_reserve);
    m_currentPercent.reserve(64);
    m_sceneEventName.reserve(64);
    m_held.reserve(64);
}

// Unregistering a second time is harmless, because OnUnregister returns at once when the listener
// is already gone.
AnalyticsService::~AnalyticsService() { OnUnregister(); }

void AnalyticsService::OnUnregister() {
    if (!m_tutorialListener) return;
    // The bank may be gone already (a reset, the end of the run): then nothing holds the listener.
    if (TutorialBank* tutorials = FindRunInstance<TutorialBank>()) tutorials->RemoveListener(m_tutorialListener.get());
    // Destroyed only after its removal, since the bank was given a raw pointer to it.
    m_tutorialListener.reset();
}

void AnalyticsService::TutorialListener::OnTutorialStarted(const Tutorial& in_tutorial) {
    // A tutorial that is started again is not reported; only its first start counts.
    if (!in_tutorial.HasPreviouslyStarted) m_analytics.LogEvent("Tutorials", {{"tutorial_started", std::string_view(in_tutorial.Name)}});
}

void AnalyticsService::TutorialListener::OnTutorialCompleted(const Tutorial& in_tutorial) {
    m_analytics.LogEvent("Tutorials", {{"tutorial_completed", std::string_view(in_tutorial.Name)}});
}

void AnalyticsService::OnCompleteInitialisation() {
    engine::World* world = engine::World::Current();
    // Without a world nothing is subscribed, so m_ready stays false and events are only held.
    if (world == nullptr) return;
    m_tutorialListener = std::make_unique<TutorialListener>(*this);
    TutorialBank::GetInstance().AddListener(m_tutorialListener.get());
    const std::string stored = world->GetPreferences().GetString(k_loopStepsKey);
    // Splits the stored list at its commas and skips empty pieces. For "a,b" the first pass takes
    // "a" and moves to 2; the second finds no comma, uses the size 3 as the end, takes "b" and
    // moves to 4, which ends the loop.
    for (std::size_t start = 0; !stored.empty() && start <= stored.size();) {
        const std::size_t comma = std::min(stored.find(',', start), stored.size());
        if (comma > start) m_currentLoopSteps.push_back(stored.substr(start, comma - start));
        start = comma + 1;
    }
    VantixEventSystem::Instance(*world).onVantixReady.AddListener([this] { OnVantixReady(); });
}

// Counts quarters, rounds, then scales back: 0.375 is 1.5 quarters, rounds to 2 and gives 50,
// while 0.125 is 0.5, rounds to 0 and gives 0. Input above 1 is not clamped.
int AnalyticsService::ProgressPercent(float in_progress) {
    // nearbyint follows the default rounding mode: to nearest, halves to even.
    return static_cast<int>(std::nearbyint(in_progress * 100.0f / 25.0f)) * 25;
}

// Detects a scene change by comparing build indices on each update, so loading the same scene
// again does not restart its timer.
void AnalyticsService::ServiceUpdate() {
    const engine::World* world = engine::World::Current();
    if (world == nullptr || world->GetActiveSceneBuildIndex() == m_currentSceneIndex) return;
    // The index is -1 before the first scene is seen, when there is no timer to end. The end event
    // needs the old scene's name, so it goes out before the name is replaced.
    if (m_currentSceneIndex >= 0) {
        m_sceneEventName.assign(m_currentSceneName).append("_scene_duration");
        EndTimedEvent(m_sceneEventName);
    }
    m_currentSceneName = world->GetActiveSceneName();
    m_currentSceneIndex = world->GetActiveSceneBuildIndex();
    m_sceneEventName.assign(m_currentSceneName).append("_scene_duration");
    StartTimedEvent(m_sceneEventName);
}

void AnalyticsService::OnServicePause() {
    // Done before the ready check, so the steps are kept even if the SDK never became ready.
    StoreLoopSteps();
    engine::World* world = engine::World::Current();
    if (world == nullptr || !m_ready) return;
    if (VantixAnalyticsService* analytics = VantixMgr::Instance(*world).GetAnalyticsService()) analytics->Flush();
}

void AnalyticsService::StoreLoopSteps() {
    engine::World* world = engine::World::Current();
    if (world == nullptr) return;
    std::string joined;
    // The step keys built in this class contain no comma, so the constructor-time format needs no
    // escaping: "character_selection,enter_required_activity_1" splits back into the same two
    // keys.
    for (const std::string& step : m_currentLoopSteps) {
        if (!joined.empty()) joined += ',';
        joined += step;
    }
    // Written also when empty: a reset loop must not come back after a restart.
    world->GetPreferences().SetString(k_loopStepsKey, joined);
    world->GetPreferences().Save();
}

std::string AnalyticsService::FormatPlayTime(int in_minutes) {
    return in_minutes > 300 ? std::string("300+") : std::to_string(in_minutes);
}

// Adds a comma whenever io_out already has text, so it can also extend a list of members. The
// values are copied into the text, which therefore outlives the views in in_params.
void AnalyticsService::AppendParams(std::string& io_out, AnalyticsParams in_params) {
    for (const AnalyticsParam& param : in_params) {
        if (!io_out.empty()) io_out += ',';
        platform::AnalyticsLog::AppendJsonString(io_out, param.m_key);
        io_out += ':';
        std::visit(
            [&io_out](const auto& in_value) {
                using T = std::decay_t<decltype(in_value)>;
                if constexpr (std::is_same_v<T, std::string_view>) {
                    platform::AnalyticsLog::AppendJsonString(io_out, in_value);
                } else if constexpr (std::is_same_v<T, bool>) {
                    io_out += in_value ? "true" : "false";
                } else {
                    // Integers and doubles are written without quotes, as JSON numbers.
                    fmt::format_to(std::back_inserter(io_out), "{}", in_value);
                }
            },
            param.m_value);
    }
}

// Leaves the finished object in m_params, overwriting the previous one. in_callerMembers must not
// point into m_params, which is cleared before the members are copied; that is why callers render
// into another buffer. Missing services, game or customer give zeros instead of stopping the
// event.
void AnalyticsService::BuildParams(std::string_view in_callerMembers) {
    const GameService* gameService = GlobalDirector::Service<GameService>();
    Game* game = gameService != nullptr ? gameService->GetGame() : nullptr;
    const Game::Customer* customer = game != nullptr ? game->GetActiveCustomer() : nullptr;
    const std::string playTime = FormatPlayTime(gameService != nullptr ? gameService->GetTotalPlayTimeMins() : 0);
    const LocalDirector* director = LocalDirector::GetInstance();
    const ActivityValidationService* validation = director != nullptr ? director->GetService<ActivityValidationService>() : nullptr;
    const engine::World* world = engine::World::Current();
    m_currentPercent.clear();
    if (validation != nullptr && world != nullptr) {
        fmt::format_to(std::back_inserter(m_currentPercent), "{}_{}%", world->GetActiveSceneName(),
                       ProgressPercent(validation->GetActualAmountFloat()));
    } else {
        // No activity validation in the current scene, or no world, means there is no progress to
        // report.
        m_currentPercent = "N/A";
    }
    m_params.clear();
    m_params += '{';
    std::string& out = m_params;
    // The play time is quoted because it can be "300+"; the counts are plain numbers.
    fmt::format_to(std::back_inserter(out),
                   "\"Player_cumulative_game_time\":\"{}\",\"Scenes_comp\":{},\"Scenes_current_percent\":\"{}\","
                   "\"Shares_comp\":{},\"Unlock_count\":{}",
                   playTime, customer != nullptr ? customer->GetNumActivitiesValidated() : 0, m_currentPercent,
                   game != nullptr ? game->GetCustomersServed() : 0,
                   EventRewardMetadata::GetInstance().GetTotalNumberOfRewardsGiven());
    if (!in_callerMembers.empty()) {
        m_params += ',';
        m_params += in_callerMembers;
    }
    m_params += '}';
}

void AnalyticsService::Send(Kind in_kind, std::string_view in_name, std::string_view in_params) {
    if (!m_ready) {
        // When the list is full the newest event is lost and the earlier ones stay: with 512 held,
        // the 513th is dropped. The warning is logged once.
        if (m_held.size() >= k_maxHeldEvents) {
            if (!m_heldOverflowLogged) {
                engine::Log::Warning("AnalyticsService::Send", "{} events held before the SDK is ready; dropping later ones",
                                     k_maxHeldEvents);
            }
            m_heldOverflowLogged = true;
            return;
        }
        // Name and parameters are copied because the views usually point into buffers that the
        // next event overwrites. The parameters therefore describe the player at the time of the
        // event, not of the sending.
        m_held.push_back({in_kind, std::string(in_name), std::string(in_params)});
        return;
    }
    engine::World* world = engine::World::Current();
    VantixAnalyticsService* analytics = world != nullptr ? VantixMgr::Instance(*world).GetAnalyticsService() : nullptr;
    if (analytics == nullptr) return;
    if (in_kind == Kind::TIMED_END) {
        analytics->EndLogEvent(in_name, in_params);
    } else {
        // The last argument marks the event as timed; EndLogEvent later closes it under the same
        // name.
        analytics->LogEvent(0, in_name, in_params, in_kind == Kind::TIMED_START);
    }
}

void AnalyticsService::OnVantixReady() {
    if (m_ready) return;  // the gate raises again after every resume
    // Must be set before the loop below, or Send would put every event back into m_held.
    m_ready = true;
    std::vector<HeldEvent> held = std::move(m_held);
    m_held.clear();
    for (const HeldEvent& event : held) Send(event.m_kind, event.m_name, event.m_params);
}

void AnalyticsService::LogEvent(std::string_view in_eventName, AnalyticsParams in_params) {
    m_callerMembers.clear();
    AppendParams(m_callerMembers, in_params);
    BuildParams(m_callerMembers);
    Send(Kind::EVENT, in_eventName, m_params);
}

// A start carries an empty object; the common and caller parameters go with the end event.
void AnalyticsService::StartTimedEvent(std::string_view in_eventName) { Send(Kind::TIMED_START, in_eventName, "{}"); }

void AnalyticsService::EndTimedEvent(std::string_view in_eventName, AnalyticsParams in_params) {
    m_callerMembers.clear();
    AppendParams(m_callerMembers, in_params);
    BuildParams(m_callerMembers);
    Send(Kind::TIMED_END, in_eventName, m_params);
}

void AnalyticsService::StartSplitEvent(std::string_view in_eventName, AnalyticsParams in_params) {
    // Rendered to text now, because the pairs hold views that may be gone when the event is sent.
    std::string members;
    AppendParams(members, in_params);
    m_splitEventData[std::string(in_eventName)] = std::move(members);
}

void AnalyticsService::EndSplitEvent(std::string_view in_eventName) {
    std::string members;
    if (const auto it = m_splitEventData.find(std::string(in_eventName)); it != m_splitEventData.end()) {
        members = std::move(it->second);
        m_splitEventData.erase(it);
    }
    // The common members are read now, so they show the progress at the end of the split event,
    // while the caller's pairs date from its start.
    BuildParams(members);
    Send(Kind::EVENT, in_eventName, m_params);
}

// Numbers the steps of a visit in sequence, with two steps per required activity. With two
// activities: selection is 1, entering and completing the first are 2 and 3, the second 4 and 5,
// then ENTER_EVENT is 3 + 4 - 1 = 6 and COMPLETED_LOOP is 7 + 4 - 1 = 10. in_activityIndex counts
// from 0 and matters only for the two activity steps.
int AnalyticsService::CalculateLoopStepNumber(int in_numRequiredActivities, LoopSteps in_step, int in_activityIndex) {
    const int step = static_cast<int>(in_step);
    switch (in_step) {
    case LoopSteps::CHAR_SELECT: return 1;
    case LoopSteps::ENTER_REQ_ACT:
    case LoopSteps::COMPLETED_REQ_ACT: return step + 2 * in_activityIndex + 1;
    default: return step + 2 * in_numRequiredActivities - 1;
    }
}

bool AnalyticsService::IsFirstLoop() const {
    const GameService* gameService = GlobalDirector::Service<GameService>();
    const Game* game = gameService != nullptr ? gameService->GetGame() : nullptr;
    // With no game to ask, the loop counts as the first.
    return game == nullptr || game->GetCustomersServed() == 0;
}

bool AnalyticsService::IsStepListed(std::string_view in_key) const {
    return std::find(m_currentLoopSteps.begin(), m_currentLoopSteps.end(), in_key) != m_currentLoopSteps.end();
}

void AnalyticsService::SendLoopStep(int in_numRequests, int in_stepNumber, std::string_view in_stepKey) {
    // The number of requests is part of the event name, so loops of different length are reported
    // apart. Two requests at ENTER_EVENT in a first loop give
    // "CoreLoop_Progression_2_Activities_1st" with the value "6_enter_event".
    const std::string name = IsFirstLoop() ? fmt::format("CoreLoop_Progression_{}_Activities_1st", in_numRequests)
                                           : fmt::format("CoreLoop_Progression_{}_Activities", in_numRequests);
    const std::string value = fmt::format("{}_{}", in_stepNumber, in_stepKey);
    LogEvent(name, {{"Loop_Step", std::string_view(value)}});
}

void AnalyticsService::LogLoopStepEvent(LoopSteps in_step, bool in_ignoreOnSubsequentLoops) {
    // Returns before the step is listed, so a skipped step leaves no trace in the stored loop.
    if (in_ignoreOnSubsequentLoops && !IsFirstLoop()) return;
    // The enum value is the index into k_loopStepNames, so both must keep the same order.
    const char* name = k_loopStepNames[static_cast<int>(in_step)];
    if (IsStepListed(name)) return;
    m_currentLoopSteps.emplace_back(name);
    const GameService* gameService = GlobalDirector::Service<GameService>();
    Game* game = gameService != nullptr ? gameService->GetGame() : nullptr;
    const Game::Customer* customer = game != nullptr ? game->GetActiveCustomer() : nullptr;
    const int requests = customer != nullptr ? customer->GetTotalNumRequests() : 0;
    SendLoopStep(requests, CalculateLoopStepNumber(requests, in_step, 0), name);
}

void AnalyticsService::LogLoopStepActivityEnteredEvent(ActivityType in_activity) {
    LogActivityStep(in_activity, LoopSteps::ENTER_REQ_ACT, "CoreLoop_Entered_Activity_Details_{}_Activities",
                    "Enter_Required_Scene_");
}

void AnalyticsService::LogLoopStepActivityCompletedEvent(ActivityType in_activity) {
    LogActivityStep(in_activity, LoopSteps::COMPLETED_REQ_ACT, "CoreLoop_Completed_Activity_Details_{}_Activities",
                    "Complete_Required_Scene_");
}

// Sends two events per activity step: its place in the loop, then which activity it was. If MAKEUP
// is the second of two requests, entering it gives the value "4_enter_required_activity_2" and
// then the pair "Enter_Required_Scene_2": "MAKEUP".
void AnalyticsService::LogActivityStep(ActivityType in_activity, LoopSteps in_step, const char* in_detailsFormat,
                                       const char* in_keyPrefix) {
    const GameService* gameService = GlobalDirector::Service<GameService>();
    Game* game = gameService != nullptr ? gameService->GetGame() : nullptr;
    const Game::Customer* customer = game != nullptr ? game->GetActiveCustomer() : nullptr;
    if (customer == nullptr) return;
    const int index = customer->GetRequestedActivityIndex(in_activity);
    // A negative index marks an activity that the customer did not request; it is no loop step.
    if (index < 0) return;
    // The position is part of the key, so each requested activity is listed separately.
    const std::string key = fmt::format("{}_{}", k_loopStepNames[static_cast<int>(in_step)], index + 1);
    if (IsStepListed(key)) return;
    m_currentLoopSteps.push_back(key);
    const int requests = customer->GetTotalNumRequests();
    SendLoopStep(requests, CalculateLoopStepNumber(requests, in_step, index), key);
    const std::string detailKey = fmt::format("{}{}", in_keyPrefix, index + 1);
    // The format arrives as a parameter, so fmt cannot check it while compiling and needs
    // fmt::runtime. It must have one placeholder, for the number of requests.
    LogEvent(fmt::format(fmt::runtime(in_detailsFormat), requests),
             {{std::string_view(detailKey), std::string_view(ActivityTypeName(in_activity))}});
}

// Saved at once, whereas newly listed steps are saved only when the service pauses.
void AnalyticsService::ResetLoop() {
    m_currentLoopSteps.clear();
    StoreLoopSteps();
}

} // namespace game
