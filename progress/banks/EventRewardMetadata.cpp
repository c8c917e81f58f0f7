/*
 * Keeps the ordered reward list and gives each entry a lock in LockBank, then works out which
 * rewards have been given from those locks alone. No progress is stored here, so opening the lock
 * named after a reward is what moves the list on. The list has to be loaded before the locks are
 * made, because CreateLocks walks m_rewards.
 */
#include "progress/banks/EventRewardMetadata.h"

#include "engine/serial/Fields.h"
#include "progress/banks/LockBank.h"
#include "progress/detail/SaveFile.h"

#include "engine/core/Log.h"
#include "framework/core/RunInstance.h"

namespace game {

void EventRewardMetadata::EventRewardInfo::DescribeFields(engine::FieldList<EventRewardInfo>& out_fields) {
    out_fields.Add("Name", &EventRewardInfo::Name)
        .Add("MasterTextID", &EventRewardInfo::MasterTextID)
        .Add("Type", &EventRewardInfo::Type)
        .Add("TypeVarient", &EventRewardInfo::TypeVarient)
        .Add("ImageAtlas", &EventRewardInfo::ImageAtlas)
        .Add("ImageKey", &EventRewardInfo::ImageKey)
        .Add("SceneTextID", &EventRewardInfo::SceneTextID);
}

EventRewardMetadata& EventRewardMetadata::GetInstance() {
    if (EventRewardMetadata* existing = FindRunInstance<EventRewardMetadata>()) return *existing;
    // Stored before loading: creating the locks asks LockBank, whose first use asks for us.
    EventRewardMetadata& bank = CreateRunInstance<EventRewardMetadata>();
    bank.LoadBank();
    bank.CreateLocks();
    return bank;
}

void EventRewardMetadata::ResetInstance() { ResetRunInstance<EventRewardMetadata>(); }

bool EventRewardMetadata::LoadBank() {
    // Without a packaged list m_rewards stays as it is and the result is still true; an empty list
    // simply has no next reward.
    if (auto packaged = detail::LoadPackaged<std::vector<EventRewardInfo>>(k_initialBankFilePath)) {
        m_rewards = std::move(*packaged);
    }
    return true;
}

void EventRewardMetadata::CreateLocks() {
    for (const EventRewardInfo& info : m_rewards) CreateLock(info);
}

// The zero cost and the false video flag make the lock GENERIC, for a known lock too. Only a new
// lock takes the locked value, because its update flag is false.
void EventRewardMetadata::CreateLock(const EventRewardInfo& in_info) {
    // Image and version follow the list; a reward already given stays unlocked.
    LockBank::GetInstance().AddOrUpdateLock(in_info.Name, true, in_info.ImageAtlas, true, in_info.ImageKey, true, 0, true,
                                            false, false, true, true, k_lockVersion);
}

const EventRewardMetadata::EventRewardInfo* EventRewardMetadata::GetNextEventReward() const {
    const LockBank& locks = LockBank::GetInstance();
    for (const EventRewardInfo& info : m_rewards) {
        if (locks.IsLocked(info.Name)) return &info;
    }
    return nullptr;
}

int EventRewardMetadata::GetTotalNumberOfRewardsGiven() const {
    const LockBank& locks = LockBank::GetInstance();
    int given = 0;
    // A lock opened temporarily counts as given here, and so does an entry that has no lock.
    for (const EventRewardInfo& info : m_rewards) given += locks.IsLocked(info.Name) ? 0 : 1;
    return given;
}

} // namespace game
