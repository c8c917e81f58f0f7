#pragma once
// The director of the splash scene "Main", the run's first scene with a director: a flow
// service and a video service, the run's one initialisation of the curtain, then the splash.
// Lives with its scene. Main thread only.

#include "framework/core/LocalDirector.h"

namespace game {

class MainDirector final : public LocalDirector {
public:
    std::string GetDirectorName() const override { return "MainDirector"; }

protected:
    void StartOnState() override;
    void OnRegisteringLocalServices() override;
};

} // namespace game
