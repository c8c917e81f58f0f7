#pragma once
// Choosing a nail-bank item for the edited nail: a tip (which wipes the nail's painted colour,
// the tip being the pattern under it) or a shape (which keeps it). One point per choice.
// Owned by FSNails for the scene. Main thread only.

#include "activities/nails/NailsActivity.h"

namespace game {

class NailsActivityChangeNailItem : public INailsActivity {
public:
    bool SupportsActivityType(NailsActivityType in_type) const override { return in_type == m_type; }
    void OnStart() override;
    void OnItemSelected(const std::string& in_id, LockBank::LockType in_lockedByType) override;

protected:
    NailsActivityChangeNailItem(INailsActivityHost& in_host, NailsActivityType in_type, const char* in_subTask);

private:
    INailsActivityHost& m_host;
    NailsActivityType m_type;
    const char* m_subTaskPrefix;
    std::string m_subTask;
};

class NailsActivityChangeTip final : public NailsActivityChangeNailItem {
public:
    static constexpr const char* k_subTask = "Nails_Tips";
    explicit NailsActivityChangeTip(INailsActivityHost& in_host)
        : NailsActivityChangeNailItem(in_host, NailsActivityType::NAIL_TIPS, k_subTask) {}
};

class NailsActivityChangeShape final : public NailsActivityChangeNailItem {
public:
    static constexpr const char* k_subTask = "Nails_Shape";
    explicit NailsActivityChangeShape(INailsActivityHost& in_host)
        : NailsActivityChangeNailItem(in_host, NailsActivityType::NAIL_SHAPE, k_subTask) {}
};

} // namespace game
