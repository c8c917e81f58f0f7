/*
 * Hands the World's component registry to RegisterFlowComponents, which does the registering.
 */
#include "flow/FlowInstall.h"

#include "engine/core/World.h"
#include "flow/FlowRegistration.h"

namespace game {

void InstallFlow(engine::World& io_world) {
    RegisterFlowComponents(io_world.GetComponentRegistry());
}

} // namespace game
