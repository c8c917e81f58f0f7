#pragma once
// The flow test scene's install: registers its director for "Scenes/FlowTest". Linked by the
// executable and the scene's own tests only; called once per World after InstallFlow.

namespace engine {
class World;
}

namespace game {

void InstallFlowTestScene(engine::World& io_world);

} // namespace game
