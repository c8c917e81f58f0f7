#include "hair/HairInstall.h"

#include "hair/head/HairHead.h"
#include "hair/head/HairRoot.h"
#include "hair/stubble/HairStubble.h"
#include "hair/testscene/HairTestDirector.h"

#include "engine/core/World.h"
#include "engine/serial/ComponentRegistry.h"

namespace game {

void InstallHair(engine::World& io_world) {
    engine::ComponentRegistry& registry = io_world.GetComponentRegistry();
    registry.Register<HairHead>("HairHead");
    registry.Register<HairRoot>("HairRoot");
    registry.Register<HairStubble>("HairStubble");
    registry.Register<HairTestDirector>("HairTestDirector");
    registry.Register<HairTestDragMono>("HairTestDragMono");
}

} // namespace game
