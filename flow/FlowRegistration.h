#pragma once
// Registers the flow module's component types for templates and scenes.

namespace engine { class ComponentRegistry; }

namespace game {
void RegisterFlowComponents(engine::ComponentRegistry& io_registry);
}
