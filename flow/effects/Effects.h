#pragma once
// The small animated effects, and their registration for templates and scenes.

namespace engine {
class ComponentRegistry;
}

namespace game {

// Names every effect component (AutoBob ... UISliderValueText) in in_registry.
void RegisterEffectComponents(engine::ComponentRegistry& io_registry);

} // namespace game
