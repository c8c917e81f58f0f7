#pragma once
// The publisher module's start-up: names its components for templates, fills the global
// director's analytics slot and the rewarded-video responder of the lock buttons (called once
// per World, before the first scene loads).

namespace engine {
class ComponentRegistry;
class World;
} // namespace engine

namespace game {

void RegisterPublisherComponents(engine::ComponentRegistry& io_registry);
void InstallPublisher(engine::World& io_world);

} // namespace game
