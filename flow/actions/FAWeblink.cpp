/*
 * Hands a URL to the link opener registered in the current World. The opener is optional: a
 * missing entry or an empty function gives a warning, not a failed call.
 */
#include "flow/actions/FAWeblink.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/serial/Fields.h"

namespace game {

FlowActionResult FAWeblinkStatic::Execute(FlowState&, const std::string& in_url) {
    if (auto* opener = engine::World::FindCurrent<LinkOpener>(); opener != nullptr && opener->m_open) {
        opener->m_open(in_url);
    } else {
        engine::Log::Warning("FAWeblinkStatic::Execute", "no link opener is set; '{}' not opened", in_url);
    }
    // The answer is the same on both paths, so it does not tell whether a link was opened.
    return FlowActionResult::EXECUTED;
}

void FAWeblink::DescribeFields(engine::FieldList<FAWeblink>& out_fields) { out_fields.Add("m_url", &FAWeblink::m_url); }
FlowActionResult FAWeblink::Execute(FlowState& in_state) { return FAWeblinkStatic::Execute(in_state, m_url); }

} // namespace game
