/*
 * Binds the tutorial state to a UITutorial found by component type in the current world, failing
 * when either is absent.
 */
#include "progress/tutorial/FSTutorial.h"

#include "progress/tutorial/UITutorial.h"

#include "engine/core/World.h"

namespace game {

bool FSTutorial::AcquireUIFromScene() {
    engine::World* world = engine::World::Current();
    UITutorial* ui = world != nullptr ? world->FindComponent<UITutorial>(true) : nullptr;
    if (ui == nullptr) return false;
    ui->Initialize(this);
    SetUI(ui);
    return true;
}

} // namespace game
