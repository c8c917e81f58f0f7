#pragma once
// Fills the global director's registration slot of the customisable-texture service (called
// once at start-up, before the first scene loads).

namespace game {

void RegisterCharacterServices();

} // namespace game
