#pragma once
// The ordered list of items that the closing photo-shoot event hands out, one per completed
// visit ("Metadata/EventRewards"). Every item is also a GENERIC lock in LockBank, so it shows
// locked in its menu until the event gives it; which items were given is the state of their
// locks. Each reward draws its own icon (progress/badges/EventRewardGraphic.cpp). A singleton
// created on first use that lives for the whole run. Main thread only.

#include "progress/locks/IUIGraphicProvider.h"

#include "engine/serial/EnumNames.h"
#include "engine/serial/FieldsFwd.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game {

class UIRewardGraphic;

class EventRewardMetadata {
public:
    static constexpr const char* k_initialBankFilePath = "Metadata/EventRewards";
    // Version given to every event reward lock.
    static constexpr int k_lockVersion = 201811081;

    enum class EventRewardType { GENERIC = 0, COLORBOTTLE, BROWS, LIPS, MAKEUP, CLOTHING, NAILS_POLISH, SELFIE };

    struct EventRewardInfo final : IUIGraphicProvider {
        static constexpr const char* k_placeholderKey = "Icon_Quit";
        static constexpr const char* k_placeholderAtlas = "GUIGeneric";
        static constexpr const char* k_makeUpAtlas = "MakeUpIcons";
        static constexpr const char* k_clothingAtlas = "ClothingIcons";
        static constexpr const char* k_nailsAtlas = "GUINails";
        static constexpr const char* k_nailPolishKey = "Tool_Nail_Polish";
        static constexpr const char* k_nailPolishColourKey = "Tool_Nail_Polish_Colour";
        static constexpr const char* k_browsPairing = "Eyebrows";
        static constexpr const char* k_lipsPairing = "Lipstick";


        std::string Name;  // item id and lock name
        std::string MasterTextID = "TEXT_ITEM_REWARD";
        EventRewardType Type = EventRewardType::GENERIC;
        std::string TypeVarient;
        std::string ImageAtlas;
        std::string ImageKey;
        std::string SceneTextID;
        bool invalidItem = false;  // not saved: the last icon built was a placeholder or lacked its colour or item
        static void DescribeFields(engine::FieldList<EventRewardInfo>& out_fields);

        // The reward's icon by its type; null when it has none (then invalidItem is set).
        engine::RectTransform* CreateGraphic(engine::RectTransform& in_container) override;
        // The make-up pairing's icon with its colour overlay tinted by the gradient TypeVarient.
        UIRewardGraphic GetColouredMakeupGraphic(const std::string& in_colorMenuPairingName);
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
    EventRewardInfo* GetNextEventReward() { return const_cast<EventRewardInfo*>(std::as_const(*this).GetNextEventReward()); }
    int GetTotalNumberOfRewardsGiven() const;
    // Valid for the whole run.
    const std::vector<EventRewardInfo>& GetRewards() const { return m_rewards; }

private:
    std::vector<EventRewardInfo> m_rewards;
};

} // namespace game

ENGINE_ENUM_NAMES(game::EventRewardMetadata::EventRewardType, GENERIC, COLORBOTTLE, BROWS, LIPS, MAKEUP, CLOTHING,
                  NAILS_POLISH, SELFIE);
