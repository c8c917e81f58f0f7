#pragma once
// The engine's test scenes' install: registers the skeleton viewer for "Scenes/SkeletonViewer".
// Linked by the executable and the scenes' own tests only; called once per World after
// InstallEngine.

namespace engine {

class World;

void InstallEngineTestScene(World& io_world);

} // namespace engine
