#pragma once
// The flow's test scene ("Scenes/FlowTest"): a base screen with a button that opens a modal
// behind the curtain, and the modal's button (or the back key) that closes it again. Used by the
// flow's render and end-to-end tests and to see the flow work by hand. Lives with its scene.

#include "framework/core/LocalDirector.h"

#include <memory>

namespace game {

class FlowState;

class FlowTestDirector final : public LocalDirector {
public:
    std::string GetDirectorName() const override { return "FlowTestDirector"; }

protected:
    void OnRegisteringLocalServices() override;
    void StartOnState() override;

private:
    std::shared_ptr<FlowState> m_base;
};

} // namespace game
