#pragma once
// A second tutorial presentation as a global flow state: a hand that nudges sideways and a
// speech bubble, both in the scene's UITutorial. The lobby registers it; nothing pushes it yet.
// Held by the flow service's global states; main thread only.

#include "flow/states/FSGeneric.h"

namespace game {

class FSTutorial final : public FSGMAD {
public:
    static constexpr const char* k_name = "Tutorial";
    static constexpr const char* k_templatePath = "Prefabs/UI/TutorialUI";

    FSTutorial() : FSGMAD(FlowStateType::TUTORIAL, FlowStateLayer::GLOBAL, k_name) {}

    bool AllowOtherStatesToPresentDuringDismissal() override { return false; }
    bool RequireCurtainClosedForPresent() override { return false; }
    CurtainBehaviour GetCurtainBehaviourForPresent() override { return CurtainBehaviour::CHANGE_DURING; }
    std::string GetUITemplatePath() const override { return k_templatePath; }

protected:
    // The UI is always the scene's own.
    bool AcquireUI() override { return AcquireUIFromScene(); }
    bool AcquireUIFromScene() override;
};

} // namespace game
