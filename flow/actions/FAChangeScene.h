#pragma once
// FAChangeScene: leaves the scene for another. Its forms: the logic (FAChangeSceneStatic), the command built in
// code (FAChangeSceneCommand) and the component placed beside a widget's controller (FAChangeScene,
// with "m_scene"). Main thread only.

#include "engine/core/Component.h"
#include "flow/FlowTypes.h"
#include "flow/actions/FlowActionCommand.h"

#include <functional>
#include <string>

namespace engine {
template <class T> class FieldList;
}

namespace game {

struct FAChangeSceneStatic {
    // The registration point the save-game owner fills at start-up (a World context entry).
    struct Counter {
        std::function<void()> m_count;
    };
    // Counts the change in the saved game (when a counter is set) and leaves the scene.
    static FlowActionResult Execute(FlowState& in_state, const std::string& in_scene);
};

using FAChangeSceneCommand = FlowActionCommand<FAChangeSceneStatic, std::string>;

class FAChangeScene final : public engine::Component, public IFlowActionMono {
public:
    std::string m_scene;
    static void DescribeFields(engine::FieldList<FAChangeScene>& out_fields);
    FlowActionResult Execute(FlowState& in_state) override;
};

} // namespace game
