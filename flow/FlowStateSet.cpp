/*
 * Gives static access to a map of states kept in the current World's context, so the class itself
 * holds no data. Each call fetches the map anew through States(), and with no World running it
 * acts as on an empty registry: clearing does nothing, adding fails and lookups find nothing.
 */
#include "flow/FlowStateSet.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "flow/FlowState.h"

namespace game {

namespace {

// The running World's registry (its context entry).
struct StaticStates {
    std::map<FlowStateType, std::shared_ptr<FlowState>> m_states;
};

} // namespace

std::map<FlowStateType, std::shared_ptr<FlowState>>* FlowStateSet::States() {
    engine::World* world = engine::World::Current();
    return world != nullptr ? &world->GetContext().Get<StaticStates>().m_states : nullptr;
}

void FlowStateSet::ClearStaticStates() {
    // Drops only the registry's share of each state; one that is also held elsewhere lives on.
    if (auto* states = States()) states->clear();
}

bool FlowStateSet::AddStaticState(FlowStateType in_type, std::shared_ptr<FlowState> in_state) {
    auto* states = States();
    // Keeping null out lets the duplicate branch below call GetName on the stored state without a
    // test.
    if (in_state == nullptr || states == nullptr) {
        engine::Log::Error("FlowStateSet::AddStaticState", "no state given for {} (or no world runs); nothing registered",
                           engine::EnumToName(in_type));
        return false;
    }
    auto [found, added] = states->try_emplace(in_type, std::move(in_state));
    if (!added) {
        engine::Log::Error("FlowStateSet::AddStaticState", "{} is already registered (state '{}'); the first is kept",
                           engine::EnumToName(in_type), found->second->GetName());
    }
    return added;
}

std::shared_ptr<FlowState> FlowStateSet::GetStaticState(FlowStateType in_type) {
    if (auto* states = States()) {
        if (auto found = states->find(in_type); found != states->end()) return found->second;
    }
    engine::Log::Error("FlowStateSet::GetStaticState", "no state is registered under {}; answering none",
                       engine::EnumToName(in_type));
    return nullptr;
}

// Logs nothing on a miss, unlike GetStaticState, so it suits a mere test.
bool FlowStateSet::HasStaticState(FlowStateType in_type) {
    auto* states = States();
    return states != nullptr && states->contains(in_type);
}

} // namespace game
