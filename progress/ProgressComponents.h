#pragma once
// Registers the scene components of progress/ by name, for templates and scenes.

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterProgressComponents(engine::ComponentRegistry& io_registry);

} // namespace game
