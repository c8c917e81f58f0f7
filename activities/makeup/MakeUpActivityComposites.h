#pragma once
// The eyeliner and the eye shadow: one finger drives two painting parts with one brush, each
// in its own two regions. The eyeliner reveals a base line (the chosen liner's paired base
// item) and the extended line; erasing restores her base line and wipes the extended one. The
// eye shadow reveals the shadow and colours the lids in the shadow's paired gradient; erasing
// wipes the shadow and paints her natural lids. Only the first part scores and reports usage.
// Owned by the scene's state. Main thread only.

#include "activities/makeup/MakeUpActivityColourPainting.h"
#include "activities/makeup/MakeUpActivityRevealPainting.h"

#include <memory>

namespace game {

// Runs every operation on the first part, then on the second.
class MakeUpCompositeActivity : public IMakeUpActivity {
public:
    bool SupportsActivityType(MakeUpActivityType in_type) const override { return in_type == m_type; }
    void OnStart() override;
    void OnUpdate() override;
    void OnStop() override;
    void OnInputDown(glm::vec2 in_screenPos) override;
    void OnInputDragged(glm::vec2 in_screenPos) override;
    void OnInputUp() override;

protected:
    MakeUpCompositeActivity(MakeUpActivityType in_type, IMakeUpFeedback& in_feedback) : m_type(in_type), m_feedback(in_feedback) {}
    // The paired key of a bank item; false (logged) when the bank lacks the item.
    bool TryGetPairedKey(const std::string& in_itemId, std::string& out_pairedKey, const char* in_where) const;

    MakeUpActivityType m_type;
    IMakeUpFeedback& m_feedback;
    std::unique_ptr<MakeUpPainting> m_first;
    std::unique_ptr<MakeUpPainting> m_second;
};

class MakeUpActivityEyeliner final : public MakeUpCompositeActivity {
public:
    MakeUpActivityEyeliner(IMakeUpAvatar& in_avatar, IMakeUpFeedback& in_feedback, std::shared_ptr<const TextureRegion::Brush> in_brush);
    void OnItemSelected(const std::string& in_name, LockBank::LockType in_lockedByType, bool in_automaticSelection) override;

private:
    Characters m_character;
};

class MakeUpActivityEyeshadow final : public MakeUpCompositeActivity {
public:
    MakeUpActivityEyeshadow(IMakeUpAvatar& in_avatar, IMakeUpFeedback& in_feedback, std::shared_ptr<const TextureRegion::Brush> in_brush);
    void OnItemSelected(const std::string& in_name, LockBank::LockType in_lockedByType, bool in_automaticSelection) override;
};

} // namespace game
