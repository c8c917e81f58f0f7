#pragma once
// A scene for the hair tools alone: the hair service, the salon particles and the tool service
// over whatever heads the scene holds, each head initialised when the director goes on. Used by
// the tools' tests and benchmarks, and played by hand or by a script ("Scenes/HairToolTest"):
// SPACE picks the next tool of a tour through the salon (shower first), RETURN puts the next
// accessory of the bank on the customer; the colour brushes paint the "Hair" palette's first
// gradient. Lives with its scene; main thread only.

#include "framework/core/LocalDirector.h"

namespace game {

class HairToolTestDirector final : public LocalDirector {
public:
    std::string GetDirectorName() const override { return "HairToolTestDirector"; }

protected:
    void OnRegisteringLocalServices() override;
    void StartOnState() override;
    void UpdateOnState() override;

private:
    int m_tourStep = -1;
    int m_nextAccessory = 0;
};

} // namespace game
