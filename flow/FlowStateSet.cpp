#include "flow/FlowStateSet.h"

#include "engine/core/Log.h"
#include "flow/FlowState.h"

namespace game {

std::map<FlowStateType, std::shared_ptr<FlowState>>& FlowStateSet::States() {
    static std::map<FlowStateType, std::shared_ptr<FlowState>> s_staticStates;
    return s_staticStates;
}

void FlowStateSet::ClearStaticStates() { States().clear(); }

bool FlowStateSet::AddStaticState(FlowStateType in_type, std::shared_ptr<FlowState> in_state) {
    if (in_state == nullptr) {
        engine::Log::Error("FlowStateSet::AddStaticState", "no state given for {}; nothing registered", engine::EnumToName(in_type));
        return false;
    }
    auto [found, added] = States().try_emplace(in_type, std::move(in_state));
    if (!added) {
        engine::Log::Error("FlowStateSet::AddStaticState", "{} is already registered (state '{}'); the first is kept",
                           engine::EnumToName(in_type), found->second->GetName());
    }
    return added;
}

std::shared_ptr<FlowState> FlowStateSet::GetStaticState(FlowStateType in_type) {
    auto found = States().find(in_type);
    if (found == States().end()) {
        engine::Log::Error("FlowStateSet::GetStaticState", "no state is registered under {}; answering none",
                           engine::EnumToName(in_type));
        return nullptr;
    }
    return found->second;
}

bool FlowStateSet::HasStaticState(FlowStateType in_type) { return States().contains(in_type); }

} // namespace game
