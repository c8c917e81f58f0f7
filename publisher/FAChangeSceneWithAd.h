#pragma once
// FAChangeSceneWithAd: how every scene change of the game starts. It counts the change
// ("sceneChanges") and lets AdService put a due ad in front of it; the ad state then changes
// the scene when the ad ends. Its forms: the logic (FAChangeSceneWithAdStatic), the command built
// in code (FAChangeSceneWithAdCommand) and the component placed beside a widget's controller
// (FAChangeSceneWithAd, with "m_scene"). Main thread only.

#include "engine/core/Component.h"
#include "flow/FlowTypes.h"
#include "flow/actions/FlowActionCommand.h"

#include <string>

namespace engine {
template <class T> class FieldList;
}

namespace game {

struct FAChangeSceneWithAdStatic {
    // NOT_EXECUTED (nothing counted) while the scene's flow is busy.
    static FlowActionResult Execute(FlowState& in_state, const std::string& in_scene);
};

using FAChangeSceneWithAdCommand = FlowActionCommand<FAChangeSceneWithAdStatic, std::string>;

class FAChangeSceneWithAd final : public engine::Component, public IFlowActionMono {
public:
    std::string m_scene;
    static void DescribeFields(engine::FieldList<FAChangeSceneWithAd>& out_fields);
    FlowActionResult Execute(FlowState& in_state) override;
};

} // namespace game
