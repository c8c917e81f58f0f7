#pragma once
// Registers the salon scene's components (director, screens, buttons, flow actions, scroller
// layers and table) by their scene names. Called by InstallHair.

namespace engine { class ComponentRegistry; }

namespace game {

void RegisterSalonComponents(engine::ComponentRegistry& io_registry);

} // namespace game
