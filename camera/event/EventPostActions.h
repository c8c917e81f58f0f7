#pragma once
// From a picture of the shoot to the feed: the frame's tap action (the picture flies out of its
// frame into the event's post screen), that screen, and the action it runs once the picture is
// posted (the feed opens with the event's validation and, while an event reward is left, the
// gift box queued). The validation command is the lobby's, handed over through EventShootHooks.
// Main thread only.

#include "camera/feed/FSRadadazadurCreateImagePost.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "flow/IFlowAction.h"

#include <functional>
#include <memory>

namespace engine {
class Transform;
}

namespace game {

// A World context entry the lobby fills: the command that validates the event and the loop
// step of the chosen picture (reported on the first loop only).
struct EventShootHooks {
    std::function<std::unique_ptr<IFlowActionCommand>()> m_makeValidateEventCommand;
    std::function<void()> m_logChoosePhoto;
};

class FAEventPhotoMono final : public engine::Component, public IFlowActionMono {
public:
    static void DescribeFields(engine::FieldList<FAEventPhotoMono>&) {}
    FlowActionResult Execute(FlowState& in_state) override;
};

struct FAEventLaunchRadadazadurStatic {
    static FlowActionResult Execute(FlowState& in_state);
};

class FAEventLaunchRadadazadur final : public engine::Component, public IFlowActionMono {
public:
    static void DescribeFields(engine::FieldList<FAEventLaunchRadadazadur>&) {}
    FlowActionResult Execute(FlowState& in_state) override { return FAEventLaunchRadadazadurStatic::Execute(in_state); }
};

class FSEventCreateImagePost final : public FSRadadazadurCreateImagePost {
public:
    static constexpr const char* k_name = "EventCreateImagePost";
    static constexpr const char* k_eventTemplatePath = "Prefabs/Event/UIEventCreateImagePost";

    // in_screenPoint: where the tapped frame shows on the screen; in_originalPhoto: that frame.
    FSEventCreateImagePost(ImageType in_type, glm::vec2 in_screenPoint, engine::Transform* in_originalPhoto);

    void SetStartingPosition(glm::vec2 in_screenPoint);
    void SetStartingRotation(float in_zDegrees);
    void SetStartingScale(float in_scale);
    // Degrees about z in (-180, 180]: 350 reads -10.
    static float SignedDegrees(float in_degrees);

    bool AllowOtherStatesToPresentDuringDismissal() override { return false; }

protected:
    void UpdatePresentingState() override;
    void StartPresentedState() override {}
    void UpdateDismissingState() override;

private:
    engine::Ref<engine::SceneObject> m_originalPhoto;
};

} // namespace game
