#pragma once
// The player's progress: one salon serving a scripted sequence of customers, each one of the
// eight characters with the same six activities, plus persistent and run-time key/value stores.
// Exactly one Game exists, owned by GameService, which creates or loads it at start-up and
// saves it; everything else reaches it through that service. Main thread only.

#include "progress/game/Characters.h"
#include "progress/game/CustomerRequestMetaData.h"
#include "progress/game/GameTypes.h"

#include "engine/serial/FieldsFwd.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class CustomerCharacter;

class Game {
public:
    using GameState = game::GameState;
    using CustomerState = game::CustomerState;
    using ActivityType = game::ActivityType;
    using ActivityState = game::ActivityState;

    // One of a customer's six activities.
    class Activity {
    public:
        static constexpr const char* k_lockPrefix = "Activity_";

        struct Data {
            ActivityType Type = ActivityType::SALON;
            ActivityState State = ActivityState::AVAILABLE;
            static void DescribeFields(engine::FieldList<Data>& out_fields);
        };

        Activity() = default;
        Activity(ActivityType in_type, ActivityState in_state) : m_type(in_type), m_state(in_state) {}
        explicit Activity(const Data& in_data) : m_type(in_data.Type), m_state(in_data.State) {}
        Data ToData() const { return {m_type, m_state}; }

        ActivityType GetType() const { return m_type; }
        ActivityState GetState() const { return m_state; }
        void SetState(ActivityState in_state) { m_state = in_state; }
        // AVAILABLE or COMPLETED.
        bool IsAvailable() const;
        bool IsValidated() const { return m_state == ActivityState::COMPLETED; }
        // AVAILABLE becomes COMPLETED (true); any other state is left as it is (false).
        bool Validate();
        std::string GetLockName() const { return GetActivityLockName(m_type); }
        // "Activity_" + the member name in lower case ("Activity_salon").
        static std::string GetActivityLockName(ActivityType in_type);

    private:
        ActivityType m_type = ActivityType::SALON;
        ActivityState m_state = ActivityState::AVAILABLE;
    };

    // One customer: her state, her activities and what she asks for now.
    class Customer {
    public:
        struct Data {
            Characters Character = Characters::NONE;
            CustomerState State = CustomerState::UNINTRODUCED;
            std::map<ActivityType, Activity::Data> Activities;
            ActivityType RequestedActivity = ActivityType::SALON;
            static void DescribeFields(engine::FieldList<Data>& out_fields);
        };

        explicit Customer(Characters in_char);
        // Loads her character at once when the record says she is ACTIVE.
        explicit Customer(const Data& in_data);
        Data ToData() const;

        void OnLoaded() { CreateUninitializedActivities(); }
        // Adds a fresh activity for every type that has none (EVENT starts UNAVAILABLE).
        void CreateUninitializedActivities();

        // Her saved look, loaded on first use through the World's character store; null when it
        // cannot be loaded (or no store is installed).
        std::shared_ptr<CustomerCharacter> GetCharacter();
        void LoadCharacter();
        void UnloadCharacter() { m_character.reset(); }

        void SetRequests(CustomerRequestMetaData::RequestInfo in_requests) { m_requests = std::move(in_requests); }
        // Null until she is activated (or loaded as the active customer).
        const CustomerRequestMetaData::RequestInfo* GetRequests() const { return m_requests ? &*m_requests : nullptr; }
        // Recomputes RequestedActivity from the request list.
        void UpdateProgress();
        Activity* GetActivity(ActivityType in_type);
        const Activity* GetActivity(ActivityType in_type) const;
        int GetTotalNumRequests() const { return m_requests ? static_cast<int>(m_requests->Activities.size()) : 0; }
        bool IsRequestedActivity(ActivityType in_type) const { return GetRequestedActivityIndex(in_type) >= 0; }
        // Position in the request list, -1 when absent.
        int GetRequestedActivityIndex(ActivityType in_type) const;
        int GetNumActivitiesValidated() const;
        void ResetActivities();
        // Fresh activities, no character, COMPLETE; the requests stay as they were.
        void Reset();
        // ACTIVE also loads her character.
        void SetState(CustomerState in_state);
        std::vector<Activity*> GetActivitiesWithState(ActivityState in_state);

        Characters GetChar() const { return m_char; }
        void SetChar(Characters in_char) { m_char = in_char; }
        CustomerState GetState() const { return m_state; }
        const std::map<ActivityType, Activity>& GetActivities() const { return m_activities; }
        ActivityType GetRequestedActivity() const { return m_requestedActivity; }
        void SetRequestedActivity(ActivityType in_type) { m_requestedActivity = in_type; }

    private:
        Characters m_char = Characters::NONE;
        CustomerState m_state = CustomerState::UNINTRODUCED;
        std::map<ActivityType, Activity> m_activities;
        ActivityType m_requestedActivity = ActivityType::SALON;
        std::optional<CustomerRequestMetaData::RequestInfo> m_requests;  // not saved; set on activation and load
        std::shared_ptr<CustomerCharacter> m_character;   // not saved; the character has its own files
    };

    // The saved record ("Game.json").
    struct Data {
        GameState State = GameState::VACANT;
        std::map<Characters, Customer::Data> Customers;
        int32_t CustomersServed = 0;
        Characters ActiveCustomer = Characters::NONE;
        std::map<std::string, bool> PersistentFlags;
        std::map<std::string, int32_t> PersistentInts;
        std::map<std::string, float> PersistentFloats;
        static void DescribeFields(engine::FieldList<Data>& out_fields);
    };

    static constexpr int k_archiveSlots = 9;

    // A new game (VACANT, nobody served); call OnLoaded next.
    Game() = default;
    // A loaded game; call OnLoaded next.
    explicit Game(const Data& in_data);
    Data ToData() const;

    void Initialise() { OnLoaded(); }
    // Completes a new or loaded game: every character has a customer with six activities,
    // and the active customer has her script's requests.
    void OnLoaded();

    // Null when no customer is active.
    Customer* GetActiveCustomer();
    Characters GetNextCustomerType() const;
    bool ActivateNextCustomer();
    bool ActivateCustomer(Characters in_char);
    // Recomputes the active customer's requested activity; always false.
    bool UpdateProgress();
    // Ends the visit: archives her look, removes her working files, resets her. False (and
    // nothing changed) when no customer is active. Saves nothing: callers save the game.
    bool CompleteCustomer();
    void ClearActivityRewards();
    bool IsActivityLocked(ActivityType in_type) const;
    int GetNumArchivedCharacters() const;
    std::vector<Customer*> GetCustomersWithState(CustomerState in_state);

    bool GetPersistentFlag(std::string_view in_key) const { return Find(m_persistentFlags, in_key); }
    void SetPersistentFlag(std::string_view in_key, bool in_value) { m_persistentFlags[std::string(in_key)] = in_value; }
    int GetPersistentInt(std::string_view in_key) const { return Find(m_persistentInts, in_key); }
    void SetPersistentInt(std::string_view in_key, int in_value) { m_persistentInts[std::string(in_key)] = in_value; }
    float GetPersistentFloat(std::string_view in_key) const { return Find(m_persistentFloats, in_key); }
    void SetPersistentFloat(std::string_view in_key, float in_value) { m_persistentFloats[std::string(in_key)] = in_value; }
    bool GetRuntimeFlag(std::string_view in_key) const { return Find(m_runtimeFlags, in_key); }
    void SetRuntimeFlag(std::string_view in_key, bool in_value) { m_runtimeFlags[std::string(in_key)] = in_value; }
    int GetRuntimeInt(std::string_view in_key) const { return Find(m_runtimeInts, in_key); }
    void SetRuntimeInt(std::string_view in_key, int in_value) { m_runtimeInts[std::string(in_key)] = in_value; }
    float GetRuntimeFloat(std::string_view in_key) const { return Find(m_runtimeFloats, in_key); }
    void SetRuntimeFloat(std::string_view in_key, float in_value) { m_runtimeFloats[std::string(in_key)] = in_value; }

    GameState GetState() const { return m_state; }
    void SetState(GameState in_state) { m_state = in_state; }
    std::map<Characters, Customer>& GetCustomers() { return m_customers; }
    int GetCustomersServed() const { return m_customersServed; }
    void SetCustomersServed(int in_served) { m_customersServed = in_served; }
    Characters GetActiveCustomerType() const { return m_activeCustomer; }
    void SetActiveCustomerType(Characters in_char) { m_activeCustomer = in_char; }
    bool IsCharacterSelectAllowed() const { return m_customersServed > 0; }

private:
    template <class M> static typename M::mapped_type Find(const M& in_map, std::string_view in_key) {
        auto found = in_map.find(std::string(in_key));
        return found == in_map.end() ? typename M::mapped_type{} : found->second;
    }
    // Shared by both activations: in_activateFirst sets ACTIVE before the progress update.
    bool Activate(Characters in_char, bool in_activateFirst);

    GameState m_state = GameState::VACANT;
    std::map<Characters, Customer> m_customers;
    int m_customersServed = 0;
    Characters m_activeCustomer = Characters::NONE;
    std::map<std::string, bool> m_persistentFlags;
    std::map<std::string, int32_t> m_persistentInts;
    std::map<std::string, float> m_persistentFloats;
    std::map<std::string, bool> m_runtimeFlags;
    std::map<std::string, int32_t> m_runtimeInts;
    std::map<std::string, float> m_runtimeFloats;
};

} // namespace game
