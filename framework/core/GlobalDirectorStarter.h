#pragma once
// Asks for the global director in its first frame, so that a scene without a director of its
// own (the boot scene) starts the global services. Lives with its scene; main thread only.

#include "engine/core/Component.h"

namespace game {

class GlobalDirectorStarter final : public engine::Component {
protected:
    void OnFirstFrame() override;
};

} // namespace game
