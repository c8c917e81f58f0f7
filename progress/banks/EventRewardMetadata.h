#pragma once
// The ordered list of items that the closing photo-shoot event hands out, one per completed
// visit ("Metadata/EventRewards"). Every item is also a GENERIC lock in LockBank, so it shows
// locked in its menu until the event gives it; which items were given is the state of their
// locks. A singleton created on first use that lives for the whole run. Main thread only.
// (Icons of the rewards are drawn by the reward screens.)

#include "engine/serial/EnumNames.h"
#include "engine/serial/FieldsFwd.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class EventRewardMetadata {
public:
    static constexpr const char* k_initialBankFilePath = "Metadata/EventRewards";
    // Version given to every event reward lock.
    static constexpr int k_lockVersion = 201811081;

    enum class EventRewardType { GENERIC = 0, COLORBOTTLE, BROWS, LIPS, MAKEUP, CLOTHING, NAILS_POLISH, SELFIE };

    struct EventRewardInfo {
        std::string Name;  // item id and lock name
        std::string MasterTextID = "TEXT_ITEM_REWARD";
        EventRewardType Type = EventRewardType::GENERIC;
        std::string TypeVarient;
        std::string ImageAtlas;
        std::string ImageKey;
        std::string SceneTextID;
        static void DescribeFields(engine::FieldList<EventRewardInfo>& out_fields);
    };

    // On first use: loads the list and creates or refreshes its locks. LockBank calls this at
    // the end of its own first use, so both are ready together whichever is asked first.
    static EventRewardMetadata& GetInstance();
    static void ResetInstance();

    bool LoadBank();
    void CreateLocks();
    void CreateLock(const EventRewardInfo& in_info);

    // The first reward whose lock is still locked; null when every reward has been given.
    const EventRewardInfo* GetNextEventReward() const;
    int GetTotalNumberOfRewardsGiven() const;
    // Valid for the whole run.
    const std::vector<EventRewardInfo>& GetRewards() const { return m_rewards; }

private:
    std::vector<EventRewardInfo> m_rewards;
};

} // namespace game

ENGINE_ENUM_NAMES(game::EventRewardMetadata::EventRewardType, GENERIC, COLORBOTTLE, BROWS, LIPS, MAKEUP, CLOTHING,
                  NAILS_POLISH, SELFIE);
