#pragma once
// Counts named game events over the lifetime of the save ("shares", "selfies", "sceneChanges",
// ...) in the save game's persistent integers, and turns the counts into repeating conditions
// that hold on every N-th event of a kind. A global service registered after GameService, whose
// game it uses; lives for the whole run. Main thread only: callbacks run inside HandleEvent.

#include "framework/core/Service.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class Game;

class StatService final : public Service {
public:
    // A callback with no arguments. Subscriptions compare by pointer: keep the pointer you added
    // to remove it again.
    using Listener = std::shared_ptr<const std::function<void()>>;

    // Holds on every target-th event of its kind; a target of 0 holds always and fires every time.
    class StatCondition {
    public:
        // in_savedCount: the event's lifetime total, so a restart does not restart the cycle.
        StatCondition(std::string in_conditionName, std::string in_eventName, int in_target, int in_savedCount);

        const std::string& GetConditionName() const { return m_conditionName; }
        const std::string& GetEventName() const { return m_eventName; }
        int GetTarget() const { return m_target; }
        int GetCount() const { return m_count; }

        bool IsMet() const { return m_count >= m_target; }
        // Starts a new count after a met cycle, counts one, and fires when the target is reached.
        void Increment();
        void Reset() { m_count = 0; }

        // False when already subscribed (add) or not subscribed (remove).
        bool AddListener(const Listener& in_listener);
        bool RemoveListener(const Listener& in_listener);

    private:
        std::string m_conditionName;
        std::string m_eventName;
        int32_t m_target = 0;
        int32_t m_count = 0;
        std::vector<Listener> m_onConditionMet;  // in subscription order
    };

    // Counts one event: the persistent int (saved with the game's next save), its conditions in
    // creation order, then its direct listeners.
    void HandleEvent(std::string_view in_eventName);

    // A condition named after the event it counts.
    bool CreateCondition(std::string_view in_name, int in_target) { return CreateCondition(in_name, in_name, in_target); }
    // False when a condition of that name exists (the first one stays).
    bool CreateCondition(std::string_view in_conditionName, std::string_view in_eventName, int in_target);

    // False when the condition does not exist or the listener is already (or not) subscribed.
    bool AddConditionListener(std::string_view in_conditionName, const Listener& in_listener);
    bool RemoveConditionListener(std::string_view in_conditionName, const Listener& in_listener);
    // Direct listeners of an event; adding creates the event's entry. Remove answers false when
    // the event has no entry or the listener is not in it.
    bool AddEventListener(std::string_view in_eventName, const Listener& in_listener);
    bool RemoveEventListener(std::string_view in_eventName, const Listener& in_listener);

    // False for a condition that does not exist.
    bool IsConditionMet(std::string_view in_conditionName) const;
    // Nothing for a condition that does not exist.
    void ResetCondition(std::string_view in_conditionName);

protected:
    void OnCompleteInitialisation() override;

private:
    StatCondition* FindCondition(std::string_view in_conditionName) const;
    int GetSavedCount(std::string_view in_eventName) const;

    // Conditions by event, in creation order; owned by Conditions, which outlives every entry.
    std::map<std::string, std::vector<StatCondition*>, std::less<>> EventConditions;
    std::map<std::string, std::unique_ptr<StatCondition>, std::less<>> Conditions;
    std::map<std::string, std::vector<Listener>, std::less<>> EventListeners;
    // Owned by GameService, which is registered before this service and outlives it.
    Game* m_game = nullptr;
};

} // namespace game
