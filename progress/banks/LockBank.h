#pragma once
// Every named lock of the game: menu items, event rewards, activities. A lock is paid with
// coins, opened for a while by a rewarded video, or opened by game events. The packaged list
// "Metadata/Locks" is merged under the player's saved "Locks.json" on first use (the save wins
// for everything but the price). A name that is not in the bank is never locked. Generation
// counts changes so that lock widgets know when to redraw. A singleton created on first use
// that lives for the whole run. Main thread only.

#include "progress/detail/NamedList.h"

#include "engine/serial/EnumNames.h"
#include "engine/serial/FieldsFwd.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class LockBank {
public:
    // Derived from a lock's fields, never stored. The values are the ones callers compare and sort by.
    enum class LockType { NONE = 0, GENERIC = 1, COST = 2, REWARDVIDEO = 5, COUNT = 6 };

    static constexpr const char* k_initialLockFilePath = "Metadata/Locks";
    static constexpr const char* k_persistentLockFilePath = "Locks";

    class LockInfo {
    public:
        std::string Name;
        std::string ImageAtlas;
        std::string ImageKey;
        bool Locked = true;
        bool RewardVideo = false;
        bool NewUnlock = false;
        int32_t Cost = 0;
        int32_t Version = 0;

        // COST when it has a price, else REWARDVIDEO when a video opens it, else GENERIC.
        LockType lockType() const;
        bool IsTempLocked() const { return m_tempLocked; }
        void SetTempLocked(bool in_locked) { m_tempLocked = in_locked; }
        void SetTempCategory(std::string in_category) { m_tempCategory = std::move(in_category); }
        const std::string& GetTempCategory() const { return m_tempCategory; }

        static void DescribeFields(engine::FieldList<LockInfo>& out_fields);

    private:
        bool m_tempLocked = true;  // not saved: false while opened temporarily
        std::string m_tempCategory;  // not saved: empty while not set
    };

    // The bank, loaded and merged on first use.
    static LockBank& GetInstance();
    // Drops the instance so that the next GetInstance loads afresh (tests, restarts).
    static void ResetInstance();

    // Adds or replaces every saved lock; false when there is no saved file.
    bool LoadPersistentLocks();
    // Adds the packaged locks the player lacks; known locks take only the packaged price.
    bool LoadInitialLocks();
    // Writes every lock, enciphered, as "Locks.json"; false when the write failed (logged).
    bool SavePersistentLocks();

    bool AddLock(const std::string& in_name, const std::string& in_imageAtlas, const std::string& in_imageKey, int in_cost,
                 bool in_rewardVideo, bool in_locked, int in_version);
    // Updates the flagged values of a known lock, or adds a new one with all given values. Not saved.
    bool AddOrUpdateLock(const std::string& in_name, bool in_updateImageAtlas, const std::string& in_imageAtlas,
                         bool in_updateImageKey, const std::string& in_imageKey, bool in_updateCost, int in_cost,
                         bool in_updateRV, bool in_rewardVideo, bool in_updateLocked, bool in_locked,
                         bool in_updateVersion, int in_version);
    // Removes locks with 0 <= Version < in_version, and with -in_version < Version < 0 when asked.
    bool RemoveLocksBelowVersion(int in_version, bool in_removeNegativeVersionLocks);

    bool DoesLockExist(std::string_view in_name) const { return Find(in_name) != nullptr; }
    // In the bank, Locked, and not opened temporarily.
    bool IsLocked(std::string_view in_name) const;
    bool Unlock(std::string_view in_name, bool in_save);
    bool Lock(std::string_view in_name, bool in_save);
    bool TempUnlock(std::string_view in_name, bool in_save);
    // Opens every temporarily locked lock of the category (one Generation step each); an empty
    // category is "not set" and opens nothing.
    bool TempUnlockCategory(std::string_view in_category, bool in_save);
    bool SetTempCategory(std::string_view in_name, std::string in_category);
    std::string GetTempCategory(std::string_view in_name) const;
    // Ends every temporary opening; Generation unchanged (the caller raises it).
    void RelockAllTempLocks();
    bool IsNewUnlock(std::string_view in_name) const;
    bool SetNewUnlock(std::string_view in_name, bool in_new, bool in_saveIfChanged);
    int GetCost(std::string_view in_name) const;
    LockType GetLockType(std::string_view in_name) const;
    // A Locked lock of that type drawn uniformly at random; empty when there is none.
    std::string GetRandomLockOfType(LockType in_type) const;
    // Valid until the lock is removed; null when absent.
    const LockInfo* GetLockInfo(std::string_view in_name) const { return Find(in_name); }
    void IncreaseGeneration() { ++m_generation; }
    int GetGeneration() const { return m_generation; }
    void SetGeneration(int in_generation) { m_generation = in_generation; }

    // Analytics label: GENERIC "event", COST "coins", REWARDVIDEO "rv", anything else "free".
    static std::string GetLockTypeMetricsFormat(LockType in_type);

private:
    LockInfo* Find(std::string_view in_name) { return m_locks.Find(in_name); }
    const LockInfo* Find(std::string_view in_name) const { return m_locks.Find(in_name); }

    detail::NamedList<LockInfo> m_locks;  // in insertion order
    int32_t m_generation = 0;
};

} // namespace game

ENGINE_ENUM_NAMES(game::LockBank::LockType, NONE, GENERIC, COST, REWARDVIDEO, COUNT);
