#pragma once
// A scene for the hair tools alone: the hair service, the tool service and the salon particles
// over whatever heads the scene holds, each head initialised when the director goes on. Used by
// the tools' tests and benchmarks. Lives with its scene; main thread only.

#include "framework/core/LocalDirector.h"

namespace game {

class HairToolTestDirector final : public LocalDirector {
public:
    std::string GetDirectorName() const override { return "HairToolTestDirector"; }

protected:
    void OnRegisteringLocalServices() override;
    void StartOnState() override;
};

} // namespace game
