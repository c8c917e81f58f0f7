#include "platform/PlatformInstall.h"

#include "engine/core/World.h"
#include "platform/sdk/NativeMessageQueue.h"
#include "platform/sdk/StandInSdk.h"

namespace platform {

void InstallPlatform(engine::World& io_world) {
    NativeMessageQueue& queue = io_world.GetContext().Get<NativeMessageQueue>();
    io_world.AddStageHandler(engine::World::Stage::INPUT, [&io_world, &queue] {
        queue.Drain();
        // Looked up every frame, so an SDK may appear after installation.
        if (StandInSdk* sdk = io_world.GetContext().Find<StandInSdk>()) {
            sdk->Tick(io_world.GetClock().GetRealtimeSinceStartupAsDouble());
        }
    });
}

} // namespace platform
