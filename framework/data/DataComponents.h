#pragma once
// Component types of framework/data for templates and scenes.

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterDataComponents(engine::ComponentRegistry& io_registry);

} // namespace game
