#pragma once
// FAWeblink: opens a link with the platform's opener. Its forms: the logic (FAWeblinkStatic), the command built in
// code (FAWeblinkCommand) and the component placed beside a widget's controller (FAWeblink,
// with "m_url"). Main thread only.

#include "engine/core/Component.h"
#include "flow/FlowTypes.h"
#include "flow/actions/FlowActionCommand.h"

#include <functional>
#include <string>

namespace engine {
template <class T> class FieldList;
}

namespace game {

struct FAWeblinkStatic {
    // The platform's link opener, filled at start-up (a World context entry).
    struct LinkOpener {
        std::function<void(const std::string&)> m_open;
    };
    static FlowActionResult Execute(FlowState& in_state, const std::string& in_url);
};

using FAWeblinkCommand = FlowActionCommand<FAWeblinkStatic, std::string>;

class FAWeblink final : public engine::Component, public IFlowActionMono {
public:
    std::string m_url;
    static void DescribeFields(engine::FieldList<FAWeblink>& out_fields);
    FlowActionResult Execute(FlowState& in_state) override;
};

} // namespace game
