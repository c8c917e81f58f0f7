#pragma once
// The "HairTest" scene: one head of hair that follows the pointer while it is held, so the
// strands swing and settle. A developer's check of the hair simulation and meshes, run headless
// with a drag script. Lives with its scene; main thread only.

#include "framework/core/LocalDirector.h"

#include "engine/core/Component.h"

#include <glm/vec3.hpp>

namespace game {

class HairTestDirector final : public LocalDirector {
public:
    std::string GetDirectorName() const override { return "HairTestDirector"; }

protected:
    void OnRegisteringLocalServices() override;
    void StartOnState() override;
};

// Moves its object with the pointer while the pointer is held (an offset kept from the press).
class HairTestDragMono final : public engine::Component {
protected:
    void OnFrame() override;

private:
    bool m_dragging = false;
    glm::vec3 m_offset{0.0f};
};

} // namespace game
