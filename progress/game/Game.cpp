#include "progress/game/Game.h"

#include "engine/serial/Fields.h"
#include "progress/banks/LockBank.h"
#include "progress/banks/RewardBank.h"
#include "progress/game/ActivityTypeUtils.h"
#include "progress/game/CharacterStore.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>

namespace game {

namespace {
constexpr const char* k_archiveIndexKey = "ArchiveIndex";
constexpr const char* k_archivePrefix = "Archive";

ActivityState FreshState(ActivityType in_type) {
    return in_type == ActivityType::EVENT ? ActivityState::UNAVAILABLE : ActivityState::AVAILABLE;
}

constexpr ActivityType k_activityTypes[] = {ActivityType::SALON,   ActivityType::MAKEUP, ActivityType::NAILS,
                                            ActivityType::DRESSUP, ActivityType::SELFIE, ActivityType::EVENT};
} // namespace

// ---------------------------------------------------------------------------------------------
// Records

void Game::Activity::Data::DescribeFields(engine::FieldList<Data>& out_fields) {
    out_fields.Add("Type", &Data::Type).Add("State", &Data::State);
}

void Game::Customer::Data::DescribeFields(engine::FieldList<Data>& out_fields) {
    out_fields.Add("Character", &Data::Character)
        .Add("State", &Data::State)
        .Add("Activities", &Data::Activities)
        .Add("RequestedActivity", &Data::RequestedActivity);
}

void Game::Data::DescribeFields(engine::FieldList<Data>& out_fields) {
    out_fields.Add("State", &Data::State)
        .Add("Customers", &Data::Customers)
        .Add("CustomersServed", &Data::CustomersServed)
        .Add("ActiveCustomer", &Data::ActiveCustomer)
        .Add("PersistentFlags", &Data::PersistentFlags)
        .Add("PersistentInts", &Data::PersistentInts)
        .Add("PersistentFloats", &Data::PersistentFloats);
}

// ---------------------------------------------------------------------------------------------
// Activity

bool Game::Activity::IsAvailable() const { return m_state == ActivityState::AVAILABLE || m_state == ActivityState::COMPLETED; }

bool Game::Activity::Validate() {
    if (m_state != ActivityState::AVAILABLE) return false;
    m_state = ActivityState::COMPLETED;
    return true;
}

std::string Game::Activity::GetActivityLockName(ActivityType in_type) {
    std::string name(engine::EnumToName(in_type));
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char in_c) { return static_cast<char>(std::tolower(in_c)); });
    return k_lockPrefix + name;
}

// ---------------------------------------------------------------------------------------------
// Customer

Game::Customer::Customer(Characters in_char) : m_char(in_char) { ResetActivities(); }

Game::Customer::Customer(const Data& in_data)
    : m_char(in_data.Character), m_state(in_data.State), m_requestedActivity(in_data.RequestedActivity) {
    for (const auto& [type, activity] : in_data.Activities) m_activities.emplace(type, Activity(activity));
    if (m_state == CustomerState::ACTIVE) LoadCharacter();
}

Game::Customer::Data Game::Customer::ToData() const {
    Data data;
    data.Character = m_char;
    data.State = m_state;
    for (const auto& [type, activity] : m_activities) data.Activities.emplace(type, activity.ToData());
    data.RequestedActivity = m_requestedActivity;
    return data;
}

void Game::Customer::CreateUninitializedActivities() {
    for (ActivityType type : k_activityTypes) m_activities.try_emplace(type, type, FreshState(type));
}

std::shared_ptr<CustomerCharacter> Game::Customer::GetCharacter() {
    LoadCharacter();
    return m_character;
}

void Game::Customer::LoadCharacter() {
    if (m_character != nullptr) return;
    if (ICharacterStore* store = FindCharacterStore("Game::Customer::LoadCharacter")) m_character = store->LoadCustomer(m_char);
}

void Game::Customer::UpdateProgress() {
    const Activity* event = GetActivity(ActivityType::EVENT);
    if (!m_requests || (event != nullptr && event->IsValidated())) {
        m_requestedActivity = ActivityType::COUNT;
        return;
    }
    m_requestedActivity = ActivityType::EVENT;
    for (ActivityType type : m_requests->Activities) {
        const Activity* activity = GetActivity(type);
        if (activity != nullptr && activity->IsValidated()) continue;
        m_requestedActivity = type;
        break;
    }
    if (m_requestedActivity != ActivityType::EVENT) return;
    // Every request is done (or the script asks for the event): the event opens.
    if (Activity* open = GetActivity(ActivityType::EVENT); open != nullptr && open->GetState() == ActivityState::UNAVAILABLE) {
        open->SetState(ActivityState::AVAILABLE);
    }
}

Game::Activity* Game::Customer::GetActivity(ActivityType in_type) {
    auto found = m_activities.find(in_type);
    return found == m_activities.end() ? nullptr : &found->second;
}

const Game::Activity* Game::Customer::GetActivity(ActivityType in_type) const {
    auto found = m_activities.find(in_type);
    return found == m_activities.end() ? nullptr : &found->second;
}

int Game::Customer::GetRequestedActivityIndex(ActivityType in_type) const {
    if (!m_requests) return -1;
    const auto& requests = m_requests->Activities;
    auto found = std::find(requests.begin(), requests.end(), in_type);
    return found == requests.end() ? -1 : static_cast<int>(found - requests.begin());
}

int Game::Customer::GetNumActivitiesValidated() const {
    return static_cast<int>(std::count_if(m_activities.begin(), m_activities.end(),
                                          [](const auto& in_entry) { return in_entry.second.IsValidated(); }));
}

void Game::Customer::ResetActivities() {
    m_activities.clear();
    CreateUninitializedActivities();
}

void Game::Customer::Reset() {
    ResetActivities();
    UnloadCharacter();
    m_state = CustomerState::COMPLETE;
}

void Game::Customer::SetState(CustomerState in_state) {
    m_state = in_state;
    if (in_state == CustomerState::ACTIVE) LoadCharacter();
}

std::vector<Game::Activity*> Game::Customer::GetActivitiesWithState(ActivityState in_state) {
    std::vector<Activity*> activities;
    for (auto& [type, activity] : m_activities) {
        if (activity.GetState() == in_state) activities.push_back(&activity);
    }
    return activities;
}

// ---------------------------------------------------------------------------------------------
// Game

Game::Game(const Data& in_data)
    : m_state(in_data.State), m_customersServed(in_data.CustomersServed), m_activeCustomer(in_data.ActiveCustomer),
      m_persistentFlags(in_data.PersistentFlags), m_persistentInts(in_data.PersistentInts),
      m_persistentFloats(in_data.PersistentFloats) {
    // The key decides who a customer is: her member only repeats it, and a member that names
    // someone else must not let her load, archive or delete another character's files.
    for (const auto& [character, customer] : in_data.Customers) {
        if (character == Characters::NONE || character == Characters::COUNT) {
            engine::Log::Warning("Game::Game", "saved customer under '{}' is no character; dropped, a fresh one takes her place",
                                 engine::EnumToName(character));
            continue;
        }
        if (customer.Character != Characters::NONE && customer.Character != character) {
            engine::Log::Warning("Game::Game", "saved customer '{}' names herself '{}'; read as '{}'", engine::EnumToName(character),
                                 engine::EnumToName(customer.Character), engine::EnumToName(character));
        }
        Customer::Data keyed = customer;
        keyed.Character = character;
        m_customers.emplace(character, Customer(keyed));
    }
}

Game::Data Game::ToData() const {
    Data data;
    data.State = m_state;
    for (const auto& [character, customer] : m_customers) data.Customers.emplace(character, customer.ToData());
    data.CustomersServed = m_customersServed;
    data.ActiveCustomer = m_activeCustomer;
    data.PersistentFlags = m_persistentFlags;
    data.PersistentInts = m_persistentInts;
    data.PersistentFloats = m_persistentFloats;
    return data;
}

void Game::OnLoaded() {
    for (auto& [character, customer] : m_customers) customer.OnLoaded();
    for (int i = 0; i < static_cast<int>(Characters::COUNT); ++i) {
        const auto character = static_cast<Characters>(i);
        if (!m_customers.contains(character)) m_customers.emplace(character, Customer(character)).first->second.OnLoaded();
    }
    // The stored requested activity stands; only the request list is not saved.
    if (m_state == GameState::CUSTOMER) {
        if (Customer* active = GetActiveCustomer()) active->SetRequests(CustomerRequestMetaData::GetInstance().GetRequestInfo(m_customersServed));
    }
}

Game::Customer* Game::GetActiveCustomer() {
    if (m_activeCustomer == Characters::NONE) return nullptr;
    auto found = m_customers.find(m_activeCustomer);
    return found == m_customers.end() ? nullptr : &found->second;
}

Characters Game::GetNextCustomerType() const { return CustomerRequestMetaData::GetInstance().GetCustomer(m_customersServed); }

bool Game::ActivateNextCustomer() { return Activate(GetNextCustomerType(), false); }

bool Game::ActivateCustomer(Characters in_char) { return Activate(in_char, true); }

bool Game::Activate(Characters in_char, bool in_activateFirst) {
    auto found = m_customers.find(in_char);
    if (found == m_customers.end()) {
        engine::Log::Error("Game::Activate", "no customer '{}' to activate; the salon stays as it is", engine::EnumToName(in_char));
        return false;
    }
    m_activeCustomer = in_char;
    Customer& customer = found->second;
    if (std::shared_ptr<CustomerCharacter> character = customer.GetCharacter()) character->SetCustomerNumber(m_customersServed);
    customer.SetRequests(CustomerRequestMetaData::GetInstance().GetRequestInfo(m_customersServed));
    if (in_activateFirst) customer.SetState(CustomerState::ACTIVE);
    customer.UpdateProgress();
    if (!in_activateFirst) customer.SetState(CustomerState::ACTIVE);
    m_state = GameState::CUSTOMER;
    return true;
}

bool Game::UpdateProgress() {
    if (m_state == GameState::CUSTOMER) {
        if (Customer* active = GetActiveCustomer()) active->UpdateProgress();
    }
    SetRuntimeFlag("LobbyFirstEntry", m_state == GameState::VACANT);
    return false;
}

bool Game::CompleteCustomer() {
    Customer* customer = GetActiveCustomer();
    if (customer == nullptr) {
        engine::Log::Warning("Game::CompleteCustomer", "no active customer; nothing to complete");
        return false;
    }
    // Reloaded from her saved file, so the archive holds what the activities last saved.
    customer->UnloadCharacter();
    const int archiveIndex = GetPersistentInt(k_archiveIndexKey);
    ICharacterStore* store = FindCharacterStore("Game::CompleteCustomer");
    bool archived = false;
    if (std::shared_ptr<CustomerCharacter> character = customer->GetCharacter(); character != nullptr && store != nullptr) {
        archived = store->Archive(k_archivePrefix + std::to_string(archiveIndex % k_archiveSlots), *character);
    } else {
        engine::Log::Warning("Game::CompleteCustomer", "no character for '{}'; nothing archived", engine::EnumToName(customer->GetChar()));
    }
    SetPersistentInt(k_archiveIndexKey, archiveIndex + 1);
    // Her working files go only once her look is in the archive; otherwise they stay for her next visit.
    if (archived) {
        store->Delete(customer->GetChar());
    } else if (store != nullptr) {
        engine::Log::Error("Game::CompleteCustomer", "'{}' was not archived; her working files are kept",
                           engine::EnumToName(customer->GetChar()));
    }
    customer->Reset();
    m_state = GameState::VACANT;
    ++m_customersServed;
    m_activeCustomer = Characters::NONE;
    SetRuntimeFlag("RuntimeLaterEntry", false);
    ClearActivityRewards();
    return true;
}

void Game::ClearActivityRewards() {
    RewardBank& rewards = RewardBank::GetInstance();
    for (ActivityType type : k_activityTypes) {
        const std::string category = ActivityTypeUtils::ToRewardCategoryName(type);
        rewards.ClearValidationForCategory(category, type == ActivityType::EVENT);
        rewards.ResetScoreForCategory(category, RewardBank::ResetType::TO_START, false);
    }
    rewards.SavePersistentRewards();
}

bool Game::IsActivityLocked(ActivityType in_type) const { return LockBank::GetInstance().IsLocked(Activity::GetActivityLockName(in_type)); }

int Game::GetNumArchivedCharacters() const { return std::min(GetPersistentInt(k_archiveIndexKey), k_archiveSlots); }

std::vector<Game::Customer*> Game::GetCustomersWithState(CustomerState in_state) {
    std::vector<Customer*> customers;
    for (auto& [character, customer] : m_customers) {
        if (customer.GetState() == in_state) customers.push_back(&customer);
    }
    return customers;
}

} // namespace game
