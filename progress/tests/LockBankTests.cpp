/*
 * Checks how the lock bank merges saved and packaged locks, answers for unknown names, opens locks
 * for good or for a while, and takes in event rewards. A bank reads its files on the first
 * GetInstance after a start, so the data has to be written before that call. From then on state
 * lives in memory, the generation number counts changes to it, and a change reaches the save file
 * when a call asks for saving. Whether an event reward has been given is read from its lock, which
 * ties the two banks together.
 */
#include "progress/banks/EventRewardMetadata.h"

#include "progress/banks/LockBank.h"
#include "progress/tests/ProgressFixture.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"

namespace game::testing {
namespace {

using LockType = LockBank::LockType;

constexpr const char* k_packaged = R"([
  {"Name": "pattern_a", "ImageAtlas": "GUIHair", "ImageKey": "pattern_a_new", "Cost": 7},
  {"Name": "video_b", "RewardVideo": true},
  {"Name": "", "Cost": 3},
  {"Name": "free_c", "Locked": false}
])";

class LockBankTest : public ProgressTest {};

TEST_F(LockBankTest, MergesSavedOverPackaged) {
    struct Case {
        const char* m_label;
        const char* m_saved;     // null: no saved file
        const char* m_packaged;  // null: no packaged bank
        const char* m_name;
        bool m_exists;
        bool m_locked;
        int m_cost;
        const char* m_imageKey;
    };
    // Where a lock is in both files, the saved Locked and ImageKey stay and the cost comes from
    // the package: pattern_a goes from 2 to 7 but keeps "old". A lock found in one file alone is
    // taken as it stands, so pattern_old keeps its cost of 4.
    const Case k_cases[] = {
        {"packaged only", nullptr, k_packaged, "pattern_a", true, true, 7, "pattern_a_new"},
        {"saved only", R"([{"Name": "pattern_a", "Locked": false, "Cost": 2, "ImageKey": "old"}])", nullptr, "pattern_a", true, false, 2, "old"},
        {"both: saved state wins, price follows the package", R"([{"Name": "pattern_a", "Locked": false, "Cost": 2, "ImageKey": "old"}])",
         k_packaged, "pattern_a", true, false, 7, "old"},
        {"both: packaged lock the player lacks", R"([{"Name": "pattern_a", "Locked": false}])", k_packaged, "video_b", true, true, 0, ""},
        {"renamed lock keeps the saved one and adds the new", R"([{"Name": "pattern_old", "Locked": false, "Cost": 4}])", k_packaged,
         "pattern_old", true, false, 4, ""},
        {"empty packaged name skipped", nullptr, k_packaged, "", false, false, 0, ""},
    };
    for (const Case& c : k_cases) {
        m_world.Restart();  // fresh banks
        std::filesystem::remove_all(SaveFolder());
        // Without this the package of the previous case would still be there for the "saved only"
        // case.
        std::filesystem::remove(m_world.GetBase() / "data/Metadata/Locks.json");
        if (c.m_saved != nullptr) WriteSave("Locks", c.m_saved);
        if (c.m_packaged != nullptr) WritePackaged("Metadata/Locks", c.m_packaged);
        // The resources have to notice the removed or new file before the bank first reads them.
        m_world->GetResources().Rescan();
        LockBank& bank = LockBank::GetInstance();
        EXPECT_EQ(bank.DoesLockExist(c.m_name), c.m_exists) << c.m_label;
        EXPECT_EQ(bank.IsLocked(c.m_name), c.m_locked) << c.m_label;
        EXPECT_EQ(bank.GetCost(c.m_name), c.m_cost) << c.m_label;
        const LockBank::LockInfo* info = bank.GetLockInfo(c.m_name);
        if (c.m_exists) {
            ASSERT_NE(info, nullptr) << c.m_label;
            EXPECT_EQ(info->ImageKey, c.m_imageKey) << c.m_label;
        }
        // A merge without a saved file is saved at once; one with a saved file is not rewritten.
        const engine::Json saved = ReadSave("Locks");
        ASSERT_TRUE(saved.is_array()) << c.m_label;
        // The three named packaged locks are written on a first run; with a save present the file
        // still holds its single entry, even where the merged bank in memory has more.
        EXPECT_EQ(saved.size(), c.m_saved == nullptr ? 3u : 1u) << c.m_label;
    }
}

TEST_F(LockBankTest, UnknownNamesAnswerNeutralValues) {
    WritePackaged("Metadata/Locks", k_packaged);
    LockBank& bank = LockBank::GetInstance();
    // Noted before the refused calls and compared after them: a call that changes nothing must not
    // count as a change.
    const int generation = bank.GetGeneration();
    EXPECT_FALSE(bank.IsLocked("nope"));
    EXPECT_EQ(bank.GetLockType("nope"), LockType::NONE);
    EXPECT_EQ(bank.GetCost("nope"), 0);
    EXPECT_FALSE(bank.Unlock("nope", true));
    EXPECT_FALSE(bank.Lock("nope", true));
    EXPECT_FALSE(bank.SetNewUnlock("nope", true, true));
    EXPECT_EQ(bank.GetTempCategory("nope"), "");
    EXPECT_EQ(bank.GetLockInfo("nope"), nullptr);
    EXPECT_EQ(bank.GetGeneration(), generation);
}

TEST_F(LockBankTest, TypesAndMetricsLabels) {
    WritePackaged("Metadata/Locks", R"([{"Name": "both", "Cost": 5, "RewardVideo": true}, {"Name": "rv", "RewardVideo": true}, {"Name": "plain"}])");
    LockBank& bank = LockBank::GetInstance();
    // A price wins over a video, so a lock with both counts as a coin lock.
    EXPECT_EQ(bank.GetLockType("both"), LockType::COST);
    EXPECT_EQ(bank.GetLockType("rv"), LockType::REWARDVIDEO);
    EXPECT_EQ(bank.GetLockType("plain"), LockType::GENERIC);
    EXPECT_EQ(LockBank::GetLockTypeMetricsFormat(LockType::COST), "coins");
    EXPECT_EQ(LockBank::GetLockTypeMetricsFormat(LockType::REWARDVIDEO), "rv");
    EXPECT_EQ(LockBank::GetLockTypeMetricsFormat(LockType::GENERIC), "event");
    EXPECT_EQ(LockBank::GetLockTypeMetricsFormat(LockType::NONE), "free");
    // Just one lock is of this type, "both" being COST, so the random pick has a single outcome.
    EXPECT_EQ(bank.GetRandomLockOfType(LockType::REWARDVIDEO), "rv");
    EXPECT_EQ(bank.GetRandomLockOfType(LockType::COUNT), "");
}

TEST_F(LockBankTest, TemporaryOpeningByCategory) {
    WritePackaged("Metadata/Locks", R"([{"Name": "rv1", "RewardVideo": true}, {"Name": "rv2", "RewardVideo": true}, {"Name": "rv3", "RewardVideo": true}])");
    LockBank& bank = LockBank::GetInstance();
    bank.SetTempCategory("rv1", "colours");
    bank.SetTempCategory("rv2", "colours");
    bank.SetTempCategory("rv3", "patterns");
    const int generation = bank.GetGeneration();
    EXPECT_TRUE(bank.TempUnlockCategory(bank.GetTempCategory("rv1"), true));
    EXPECT_FALSE(bank.IsLocked("rv1"));
    EXPECT_FALSE(bank.IsLocked("rv2"));
    EXPECT_TRUE(bank.IsLocked("rv3"));
    // Temporary opening lies over the stored state: IsLocked answers false while Locked in the
    // info stays true.
    EXPECT_TRUE(bank.GetLockInfo("rv1")->Locked);
    // One change for each of the two locks opened; relocking below adds none, so the generation
    // alone does not reveal it.
    EXPECT_EQ(bank.GetGeneration(), generation + 2);
    bank.RelockAllTempLocks();
    EXPECT_TRUE(bank.IsLocked("rv1"));
    EXPECT_EQ(bank.GetGeneration(), generation + 2);
    // Temporary state is never saved.
    EXPECT_FALSE(ReadSave("Locks")[0].contains("m_tempLocked"));
}

// A video paid out for a lock the menus never marked opens nothing, whatever kind of lock it is.
TEST_F(LockBankTest, UnsetCategoryOpensNothing) {
    WritePackaged("Metadata/Locks", R"([{"Name": "coin", "Cost": 30}, {"Name": "event"}, {"Name": "rv", "RewardVideo": true}])");
    LockBank& bank = LockBank::GetInstance();
    bank.SetTempCategory("rv", "");
    const int generation = bank.GetGeneration();
    for (const char* name : {"coin", "event", "rv"}) {
        // The answer is true although nothing opens, so it cannot be taken as a sign that a lock
        // is now open.
        EXPECT_TRUE(bank.TempUnlockCategory(bank.GetTempCategory(name), true)) << name;
    }
    for (const char* name : {"coin", "event", "rv"}) EXPECT_TRUE(bank.IsLocked(name)) << name;
    EXPECT_EQ(bank.GetGeneration(), generation);
}

TEST_F(LockBankTest, StateChangesCountAndSaveOnlyWhenAsked) {
    WritePackaged("Metadata/Locks", R"([{"Name": "item"}])");
    LockBank& bank = LockBank::GetInstance();
    int generation = bank.GetGeneration();
    EXPECT_TRUE(bank.Unlock("item", false));
    // Unlocking an open lock answers false, unlike SetNewUnlock, which answers true when the value
    // is already set.
    EXPECT_FALSE(bank.Unlock("item", false));
    EXPECT_EQ(bank.GetGeneration(), ++generation);
    // The unlock above was made without saving, so the file still has the lock closed.
    EXPECT_TRUE(ReadSave("Locks")[0]["Locked"].get<bool>());
    EXPECT_TRUE(bank.SetNewUnlock("item", true, true));
    EXPECT_EQ(bank.GetGeneration(), ++generation);
    EXPECT_TRUE(ReadSave("Locks")[0]["NewUnlock"].get<bool>());
    // Saving writes the lock's whole state, so the earlier unsaved unlock reaches the file along
    // with NewUnlock.
    EXPECT_FALSE(ReadSave("Locks")[0]["Locked"].get<bool>());
    // The same value again: true, no change counted, nothing written.
    std::filesystem::remove(SaveFolder() / "Locks.json");
    EXPECT_TRUE(bank.SetNewUnlock("item", true, true));
    EXPECT_EQ(bank.GetGeneration(), generation);
    // The file was removed beforehand, so its absence shows that no write took place.
    EXPECT_FALSE(SaveExists("Locks.json"));
}

TEST_F(LockBankTest, RemovesLocksBelowVersion) {
    WritePackaged("Metadata/Locks", R"([{"Name": "v0", "Version": 0}, {"Name": "v9", "Version": 9}, {"Name": "v10", "Version": 10},
        {"Name": "m1", "Version": -1}, {"Name": "m9", "Version": -9}, {"Name": "m10", "Version": -10}])");
    LockBank& bank = LockBank::GetInstance();
    // The size of the version decides, not its sign: -9 counts as 9 and goes, -10 counts as 10 and
    // stays. The limit itself is kept.
    EXPECT_TRUE(bank.RemoveLocksBelowVersion(10, true));
    for (const char* gone : {"v0", "v9", "m1", "m9"}) EXPECT_FALSE(bank.DoesLockExist(gone)) << gone;
    for (const char* kept : {"v10", "m10"}) EXPECT_TRUE(bank.DoesLockExist(kept)) << kept;
}

TEST_F(LockBankTest, SaveAnswersTheWriteResult) {
    LockBank& bank = LockBank::GetInstance();
    engine::ScopedLogCapture log;
    // Armed after GetInstance, because the first use can save a fresh merge and would take the
    // failure. It covers one write, so the second save succeeds.
    engine::Files::FailNextWriteForTesting();
    EXPECT_FALSE(bank.SavePersistentLocks());
    EXPECT_TRUE(log.Contains("LockBank::SavePersistentLocks", engine::LogLevel::ERROR));
    EXPECT_TRUE(bank.SavePersistentLocks());
}

// --- Event rewards: each is a GENERIC lock; the two banks are ready together whichever comes first.

constexpr const char* k_eventRewards = R"([
  {"Name": "xmas_ring_1", "ImageAtlas": "GUINails", "ImageKey": "ring_1"},
  {"Name": "pattern_xmas_01", "Type": "COLORBOTTLE", "TypeVarient": "Red", "ImageKey": "bottle"}
])";

TEST_F(LockBankTest, EventRewardsAndLocksOnFirstUseInEitherOrder) {
    // Both orders must end alike: whichever bank is asked for first, the reward locks are present
    // with their version and image.
    for (bool lockBankFirst : {true, false}) {
        m_world.Restart();  // fresh banks
        std::filesystem::remove_all(SaveFolder());
        WritePackaged("Metadata/EventRewards", k_eventRewards);
        if (lockBankFirst) LockBank::GetInstance();
        EventRewardMetadata& rewards = EventRewardMetadata::GetInstance();
        LockBank& locks = LockBank::GetInstance();
        EXPECT_EQ(locks.GetLockType("xmas_ring_1"), LockType::GENERIC) << lockBankFirst;
        EXPECT_EQ(locks.GetLockInfo("xmas_ring_1")->Version, EventRewardMetadata::k_lockVersion);
        EXPECT_EQ(locks.GetLockInfo("pattern_xmas_01")->ImageKey, "bottle");
        ASSERT_NE(rewards.GetNextEventReward(), nullptr);
        // The next reward is the first in file order whose lock is still closed.
        EXPECT_EQ(rewards.GetNextEventReward()->Name, "xmas_ring_1");
        EXPECT_EQ(rewards.GetTotalNumberOfRewardsGiven(), 0);
    }
}

TEST_F(LockBankTest, GivenEventRewardStaysUnlockedWhileItsImageIsRefreshed) {
    WriteSave("Locks", R"([{"Name": "xmas_ring_1", "Locked": false, "ImageKey": "stale", "Version": 1}])");
    WritePackaged("Metadata/EventRewards", k_eventRewards);
    EventRewardMetadata& rewards = EventRewardMetadata::GetInstance();
    const LockBank::LockInfo* lock = LockBank::GetInstance().GetLockInfo("xmas_ring_1");
    // Refreshing takes ImageKey and Version from the reward side but leaves Locked alone;
    // otherwise the player would lose a reward already given.
    EXPECT_FALSE(lock->Locked);
    EXPECT_EQ(lock->ImageKey, "ring_1");
    EXPECT_EQ(lock->Version, EventRewardMetadata::k_lockVersion);
    EXPECT_EQ(rewards.GetNextEventReward()->Name, "pattern_xmas_01");
    // Opening the lock directly is enough: the rewards go by the locks for what has been given, so
    // none is left and the total becomes 2.
    LockBank::GetInstance().Unlock("pattern_xmas_01", false);
    EXPECT_EQ(rewards.GetNextEventReward(), nullptr);
    EXPECT_EQ(rewards.GetTotalNumberOfRewardsGiven(), 2);
}

} // namespace
} // namespace game::testing
