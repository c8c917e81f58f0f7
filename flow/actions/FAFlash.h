#pragma once
// FAFlash: starts the full-screen white flash; with QuickFlash it is ended at once, so that it
// only fades in and straight out. A component placed beside a widget's controller. Main thread
// only.

#include "engine/core/Component.h"
#include "flow/FlowTypes.h"
#include "flow/IFlowAction.h"

namespace engine {
template <class T> class FieldList;
}

namespace game {

class FAFlash final : public engine::Component, public IFlowActionMono {
public:
    bool QuickFlash = false;
    static void DescribeFields(engine::FieldList<FAFlash>& out_fields);
    // EXECUTED.
    FlowActionResult Execute(FlowState& in_state) override;
};

} // namespace game
