/*
 * Counts events by name and calls whoever waits for them. An event first raises its total in the
 * saved game, then moves each condition tied to it one step on, and last calls its direct
 * listeners. Conditions are owned by one map and reached by event through a second map of plain
 * pointers, so both must change together. Initialisation empties these maps and fetches the game,
 * so conditions and listeners have to be added after it.
 */
#include "progress/StatService.h"

#include "engine/core/Log.h"
#include "framework/core/Director.h"
#include "framework/core/GlobalDirector.h"
#include "progress/GameService.h"
#include "progress/game/Game.h"

#include <algorithm>

namespace game {
namespace {

bool AddUnique(std::vector<StatService::Listener>& io_listeners, const StatService::Listener& in_listener) {
    // Null is refused here, so the lists hold no null pointers and Invoke can dereference each
    // entry. Equality is that of the pointer: two listeners with the same code count as different.
    if (in_listener == nullptr || std::find(io_listeners.begin(), io_listeners.end(), in_listener) != io_listeners.end()) {
        return false;
    }
    io_listeners.push_back(in_listener);
    return true;
}

bool RemoveOne(std::vector<StatService::Listener>& io_listeners, const StatService::Listener& in_listener) {
    auto found = std::find(io_listeners.begin(), io_listeners.end(), in_listener);
    if (found == io_listeners.end()) return false;
    // Erasing in place keeps the others in subscription order.
    io_listeners.erase(found);
    return true;
}

// Calls a copy of the list, so a callback may subscribe or unsubscribe without breaking the walk.
void Invoke(const std::vector<StatService::Listener>& in_listeners) {
    if (in_listeners.empty()) return;
    // The copy also shares ownership, so a listener that unsubscribes itself stays alive until its
    // call returns. One removed during the round is still called in it, and one added waits for
    // the next.
    const std::vector<StatService::Listener> listeners = in_listeners;
    for (const StatService::Listener& listener : listeners) {
        // Calling an empty std::function would throw, so such a listener is skipped.
        if (*listener) (*listener)();
    }
}

} // namespace

// ---- StatCondition ----------------------------------------------------------------------------

StatService::StatCondition::StatCondition(std::string in_conditionName, std::string in_eventName, int in_target,
                                          int in_savedCount)
    : m_conditionName(std::move(in_conditionName)), m_eventName(std::move(in_eventName)), m_target(in_target),
      m_count(in_target != 0 ? in_savedCount % in_target : in_savedCount) {}

void StatService::StatCondition::Increment() {
    // The reset waits until the next event, so a condition stays met between its target and the
    // event after it. With a target of 3 the count runs 1, 2, 3 (fires), 1, 2, 3. With a target of
    // 0 it goes to 0 and then 1 each time, and fires each time.
    if (m_count >= m_target) m_count = 0;
    ++m_count;
    if (m_count >= m_target) Invoke(m_onConditionMet);
}

bool StatService::StatCondition::AddListener(const Listener& in_listener) { return AddUnique(m_onConditionMet, in_listener); }

bool StatService::StatCondition::RemoveListener(const Listener& in_listener) { return RemoveOne(m_onConditionMet, in_listener); }

// ---- StatService ------------------------------------------------------------------------------

void StatService::OnCompleteInitialisation() {
    // The plain pointers go first, before the map that owns their conditions.
    EventConditions.clear();
    Conditions.clear();
    EventListeners.clear();
    // The owner is normally the global director, which holds GameService too.
    const GameService* gameService = m_ownerDirector != nullptr ? m_ownerDirector->GetService<GameService>() : nullptr;
    if (gameService == nullptr) gameService = GlobalDirector::Service<GameService>();
    // GetGame answers null until GameService has initialised, so that service has to come first.
    m_game = gameService != nullptr ? gameService->GetGame() : nullptr;
    if (m_game == nullptr) {
        engine::Log::Error("StatService::OnCompleteInitialisation",
                           "no game from GameService (register it first); events are counted for this run only");
    }
}

int StatService::GetSavedCount(std::string_view in_eventName) const {
    return m_game != nullptr ? m_game->GetPersistentInt(in_eventName) : 0;
}

void StatService::HandleEvent(std::string_view in_eventName) {
    // The total is raised before any callback runs, so a callback that reads it sees this event
    // counted.
    if (m_game != nullptr) m_game->SetPersistentInt(in_eventName, m_game->GetPersistentInt(in_eventName) + 1);
    if (auto found = EventConditions.find(in_eventName); found != EventConditions.end()) {
        for (StatCondition* condition : found->second) condition->Increment();
    }
    // Looked up after the conditions have run, so a direct listener added by a condition's
    // callback is already called for this event.
    if (auto found = EventListeners.find(in_eventName); found != EventListeners.end()) Invoke(found->second);
}

bool StatService::CreateCondition(std::string_view in_conditionName, std::string_view in_eventName, int in_target) {
    if (Conditions.find(in_conditionName) != Conditions.end()) return false;
    // The saved total sets the place in the cycle: a total of 7 with a target of 3 starts at 1, so
    // two more events meet it. A total of 6 starts at 0 and is not met, although the sixth event
    // had met it.
    auto condition = std::make_unique<StatCondition>(std::string(in_conditionName), std::string(in_eventName), in_target,
                                                     GetSavedCount(in_eventName));
    auto list = EventConditions.try_emplace(std::string(in_eventName)).first;
    // The pointer must be taken before the move below empties condition; the object itself keeps
    // its address.
    list->second.push_back(condition.get());
    Conditions.emplace(std::string(in_conditionName), std::move(condition));
    return true;
}

StatService::StatCondition* StatService::FindCondition(std::string_view in_conditionName) const {
    auto found = Conditions.find(in_conditionName);
    return found != Conditions.end() ? found->second.get() : nullptr;
}

bool StatService::AddConditionListener(std::string_view in_conditionName, const Listener& in_listener) {
    StatCondition* condition = FindCondition(in_conditionName);
    return condition != nullptr && condition->AddListener(in_listener);
}

bool StatService::RemoveConditionListener(std::string_view in_conditionName, const Listener& in_listener) {
    StatCondition* condition = FindCondition(in_conditionName);
    return condition != nullptr && condition->RemoveListener(in_listener);
}

bool StatService::AddEventListener(std::string_view in_eventName, const Listener& in_listener) {
    // The event's entry is created even when the listener is then refused.
    return AddUnique(EventListeners.try_emplace(std::string(in_eventName)).first->second, in_listener);
}

bool StatService::RemoveEventListener(std::string_view in_eventName, const Listener& in_listener) {
    auto found = EventListeners.find(in_eventName);
    return found != EventListeners.end() && RemoveOne(found->second, in_listener);
}

bool StatService::IsConditionMet(std::string_view in_conditionName) const {
    const StatCondition* condition = FindCondition(in_conditionName);
    // An unknown name gives false, while a condition with a target of 0 is met from the start.
    return condition != nullptr && condition->IsMet();
}

void StatService::ResetCondition(std::string_view in_conditionName) {
    // Only the running count goes back to 0. Listeners and the saved total stay, so after a
    // restart the place in the cycle comes from the total again.
    if (StatCondition* condition = FindCondition(in_conditionName)) condition->Reset();
}

} // namespace game
