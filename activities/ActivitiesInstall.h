#pragma once
// The activities module's entry point: fills the registration slots the character module
// declares for the layers that read the activity banks (the avatar's body, the item lookups). Called once per World from app/main.cpp.

namespace engine { class World; }

namespace game {

void InstallActivities(engine::World& io_world);

} // namespace game
