#pragma once
// Turns the flow's events into tutorial messages: a state ready, a transition, a scene left.
// Owned by the director that adds it to its flow service; lives with that director. Main thread
// only.

#include "flow/FlowServiceInterfaces.h"

#include <string>

namespace game {

class TutorialBank;

class TutorialFlowServiceListener final : public IFlowServiceListener {
public:
    static constexpr const char* k_readyMessagePrefix = "FlowServiceReady_";
    static constexpr const char* k_transitionMessagePrefix = "FlowServiceTransition_";
    static constexpr const char* k_sceneChangeMessagePrefix = "FlowServiceSceneChange_";

    TutorialFlowServiceListener();

    void OnReady(FlowState* in_top) override;
    void OnTransition(FlowState* in_from, FlowState* in_to) override;
    void OnSceneTransition(const std::string& in_scene) override;

private:
    void Send(const char* in_prefix, const std::string& in_name);

    TutorialBank* m_tutorialBank;  // the run's bank, which outlives every scene
    std::string m_message;         // reused per message
};

} // namespace game
