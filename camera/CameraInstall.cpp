#include "camera/CameraInstall.h"

#include "camera/render/CameraShaders.h"

namespace game {

void InstallCamera(engine::World&) { RegisterCameraShaders(); }

} // namespace game
