/*
 * Holds the locks by name and answers whether an item is open, what opens it and what it costs. A
 * lock has two independent flags: Locked, which is saved, and a temporary one that lives in
 * memory; an item is closed only while both are set. Saved locks are put in first, packaged ones
 * are merged around them, and the event rewards add theirs last. Changes are written to disk only
 * when a caller asks for it, while the generation number tells observers to look again.
 */
#include "progress/banks/LockBank.h"

#include "engine/serial/Fields.h"
#include "progress/banks/EventRewardMetadata.h"
#include "progress/detail/SaveFile.h"

#include "engine/core/Log.h"
#include "framework/core/RunInstance.h"
#include "framework/data/JsonUtils.h"

#include <random>

namespace game {

void LockBank::LockInfo::DescribeFields(engine::FieldList<LockInfo>& out_fields) {
    out_fields.Add("Name", &LockInfo::Name)
        .Add("ImageAtlas", &LockInfo::ImageAtlas)
        .Add("ImageKey", &LockInfo::ImageKey)
        .Add("Locked", &LockInfo::Locked)
        .Add("RewardVideo", &LockInfo::RewardVideo)
        .Add("NewUnlock", &LockInfo::NewUnlock)
        .Add("Cost", &LockInfo::Cost)
        .Add("Version", &LockInfo::Version);
}

// A price outranks a video: a lock with Cost 50 and RewardVideo set is COST. The Locked flag plays
// no part, so an opened lock keeps its type.
LockBank::LockType LockBank::LockInfo::lockType() const {
    if (Cost > 0) return LockType::COST;
    return RewardVideo ? LockType::REWARDVIDEO : LockType::GENERIC;
}

LockBank& LockBank::GetInstance() {
    if (LockBank* existing = FindRunInstance<LockBank>()) return *existing;
    // Stored before loading: the event rewards ask for this bank while it is being set up.
    LockBank& bank = CreateRunInstance<LockBank>();
    detail::LoadBank(bank, &LockBank::LoadPersistentLocks, &LockBank::LoadInitialLocks, &LockBank::SavePersistentLocks);
    // Comes after loading so that the event rewards find the player's saved locks and refresh
    // them. Run earlier, it would add them as new, locked entries. If the event rewards were asked
    // for first, this call just returns their stored instance and the recursion ends.
    EventRewardMetadata::GetInstance();
    return bank;
}

void LockBank::ResetInstance() { ResetRunInstance<LockBank>(); }

bool LockBank::LoadPersistentLocks() {
    const bool hadSave = detail::LoadSaved<std::vector<LockInfo>>(k_persistentLockFilePath, [&](std::vector<LockInfo>& in_saved) {
        for (LockInfo& lock : in_saved) m_locks.Put(std::move(lock));
    });
    ++m_generation;
    return hadSave;
}

bool LockBank::LoadInitialLocks() {
    if (auto packaged = detail::LoadPackaged<std::vector<LockInfo>>(k_initialLockFilePath)) {
        for (LockInfo& lock : *packaged) {
            if (lock.Name.empty()) continue;
            // A known lock keeps its state: one saved as unlocked at price 100 and packaged at 150
            // stays unlocked and now costs 150.
            if (LockInfo* known = Find(lock.Name)) {
                known->Cost = lock.Cost;  // prices follow the package; the rest is the player's
            } else {
                m_locks.Put(std::move(lock));
            }
        }
    }
    ++m_generation;
    return true;
}

bool LockBank::SavePersistentLocks() {
    return detail::SaveEnciphered(k_persistentLockFilePath, m_locks.Values(), "LockBank::SavePersistentLocks", "locks");
}

bool LockBank::AddLock(const std::string& in_name, const std::string& in_imageAtlas, const std::string& in_imageKey,
                       int in_cost, bool in_rewardVideo, bool in_locked, int in_version) {
    // A known name is refused and its lock left untouched, unlike in AddOrUpdateLock.
    if (in_name.empty() || DoesLockExist(in_name)) return false;
    LockInfo lock;
    lock.Name = in_name;
    lock.ImageAtlas = in_imageAtlas;
    lock.ImageKey = in_imageKey;
    lock.Cost = in_cost;
    lock.RewardVideo = in_rewardVideo;
    lock.Locked = in_locked;
    lock.Version = in_version;
    m_locks.Put(std::move(lock));
    ++m_generation;
    return true;
}

bool LockBank::AddOrUpdateLock(const std::string& in_name, bool in_updateImageAtlas, const std::string& in_imageAtlas,
                               bool in_updateImageKey, const std::string& in_imageKey, bool in_updateCost, int in_cost,
                               bool in_updateRV, bool in_rewardVideo, bool in_updateLocked, bool in_locked,
                               bool in_updateVersion, int in_version) {
    if (in_name.empty()) return false;
    LockInfo* lock = Find(in_name);
    const bool added = lock == nullptr;
    if (added) {
        LockInfo fresh;
        fresh.Name = in_name;
        // The pointer must be to the element in the list, since the local record has been moved
        // from and the updates below have to reach the stored one.
        lock = &m_locks.Put(std::move(fresh));
    }
    // A new lock takes every given value; a known one only the flagged ones.
    if (added || in_updateImageAtlas) lock->ImageAtlas = in_imageAtlas;
    if (added || in_updateImageKey) lock->ImageKey = in_imageKey;
    if (added || in_updateCost) lock->Cost = in_cost;
    if (added || in_updateRV) lock->RewardVideo = in_rewardVideo;
    if (added || in_updateLocked) lock->Locked = in_locked;
    if (added || in_updateVersion) lock->Version = in_version;
    ++m_generation;
    return true;
}

bool LockBank::RemoveLocksBelowVersion(int in_version, bool in_removeNegativeVersionLocks) {
    // With in_version 10, versions 0 to 9 go and 10 stays. When negative versions are included, -9
    // to -1 go as well, while -10 and lower stay.
    m_locks.RemoveIf([&](const LockInfo& in_lock) {
        if (in_lock.Version >= 0) return in_lock.Version < in_version;
        return in_removeNegativeVersionLocks && in_lock.Version > -in_version;
    });
    return true;
}

bool LockBank::IsLocked(std::string_view in_name) const {
    const LockInfo* lock = Find(in_name);
    // An unknown name reads as open. The temporary flag starts out true, so it makes no difference
    // until a temporary unlock clears it.
    return lock != nullptr && lock->Locked && lock->IsTempLocked();
}

bool LockBank::Unlock(std::string_view in_name, bool in_save) {
    LockInfo* lock = Find(in_name);
    // False means that nothing changed, either because the name is unknown or because the lock was
    // already open.
    if (lock == nullptr || !lock->Locked) return false;
    lock->Locked = false;
    if (in_save) SavePersistentLocks();
    ++m_generation;
    return true;
}

bool LockBank::Lock(std::string_view in_name, bool in_save) {
    LockInfo* lock = Find(in_name);
    if (lock == nullptr || lock->Locked) return false;
    // The temporary flag is left alone, so a lock that is temporarily open still reads as open
    // until RelockAllTempLocks.
    lock->Locked = true;
    ++m_generation;
    if (in_save) SavePersistentLocks();
    return true;
}

// Only the flag that is not saved changes, so the save argument is ignored. The Locked flag is not
// looked at: true does not mean that the item was closed before.
bool LockBank::TempUnlock(std::string_view in_name, bool) {
    LockInfo* lock = Find(in_name);
    if (lock == nullptr || !lock->IsTempLocked()) return false;
    lock->SetTempLocked(false);
    ++m_generation;
    return true;
}

bool LockBank::TempUnlockCategory(std::string_view in_category, bool) {
    // No category is "not set", never a category of its own: a video paid out for an item the
    // menus did not mark must not open every unmarked lock (coin and event locks among them).
    if (in_category.empty()) return true;
    m_locks.ForEach([&](LockInfo& io_lock) {
        if (io_lock.IsTempLocked() && io_lock.GetTempCategory() == in_category) {
            io_lock.SetTempLocked(false);
            ++m_generation;
        }
    });
    return true;
}

// The category is not among the saved fields, so it must be set again after a load before
// TempUnlockCategory can match the lock.
bool LockBank::SetTempCategory(std::string_view in_name, std::string in_category) {
    LockInfo* lock = Find(in_name);
    if (lock == nullptr) return false;
    lock->SetTempCategory(std::move(in_category));
    return true;
}

std::string LockBank::GetTempCategory(std::string_view in_name) const {
    const LockInfo* lock = Find(in_name);
    return lock == nullptr ? std::string() : lock->GetTempCategory();
}

void LockBank::RelockAllTempLocks() {
    // Locks that were opened for good stay open, since IsLocked also needs Locked.
    m_locks.ForEach([](LockInfo& io_lock) { io_lock.SetTempLocked(true); });
}

bool LockBank::IsNewUnlock(std::string_view in_name) const {
    const LockInfo* lock = Find(in_name);
    return lock != nullptr && lock->NewUnlock;
}

bool LockBank::SetNewUnlock(std::string_view in_name, bool in_new, bool in_saveIfChanged) {
    LockInfo* lock = Find(in_name);
    if (lock == nullptr) return false;
    // Setting the same value again still returns true but causes neither a redraw nor a write.
    if (lock->NewUnlock != in_new) {
        lock->NewUnlock = in_new;
        ++m_generation;
        if (in_saveIfChanged) SavePersistentLocks();
    }
    return true;
}

int LockBank::GetCost(std::string_view in_name) const {
    const LockInfo* lock = Find(in_name);
    return lock == nullptr ? 0 : lock->Cost;
}

LockBank::LockType LockBank::GetLockType(std::string_view in_name) const {
    const LockInfo* lock = Find(in_name);
    return lock == nullptr ? LockType::NONE : lock->lockType();
}

std::string LockBank::GetRandomLockOfType(LockType in_type) const {
    std::vector<const std::string*> candidates;
    m_locks.ForEach([&](const LockInfo& in_lock) {
        // Tests Locked itself, not IsLocked, so a temporarily opened lock can still be drawn. The
        // name pointers stay good because the list does not change during the call.
        if (in_lock.Locked && in_lock.lockType() == in_type) candidates.push_back(&in_lock.Name);
    });
    if (candidates.empty()) return {};
    static std::mt19937 s_random{std::random_device{}()};
    // Both bounds are inclusive, hence the minus one; the empty check above keeps it from wrapping
    // around.
    std::uniform_int_distribution<std::size_t> pick(0, candidates.size() - 1);
    return *candidates[pick(s_random)];
}

std::string LockBank::GetLockTypeMetricsFormat(LockType in_type) {
    switch (in_type) {
    case LockType::GENERIC: return "event";
    case LockType::COST: return "coins";
    case LockType::REWARDVIDEO: return "rv";
    default: return "free";
    }
}

} // namespace game
