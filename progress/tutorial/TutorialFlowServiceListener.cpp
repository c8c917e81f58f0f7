/*
 * Joins a fixed prefix and the name of a flow state or scene into one text and hands it to the
 * tutorial bank, whose triggers match on it. Events without a state send nothing.
 */
#include "progress/tutorial/TutorialFlowServiceListener.h"

#include "progress/tutorial/TutorialBank.h"

#include "flow/FlowState.h"

namespace game {

TutorialFlowServiceListener::TutorialFlowServiceListener() : m_tutorialBank(&TutorialBank::GetInstance()) {}

void TutorialFlowServiceListener::OnReady(FlowState* in_top) {
    if (in_top != nullptr) Send(k_readyMessagePrefix, in_top->GetName());
}

void TutorialFlowServiceListener::OnTransition(FlowState* /*in_from*/, FlowState* in_to) {
    if (in_to != nullptr) Send(k_transitionMessagePrefix, in_to->GetName());
}

void TutorialFlowServiceListener::OnSceneTransition(const std::string& in_scene) { Send(k_sceneChangeMessagePrefix, in_scene); }

void TutorialFlowServiceListener::Send(const char* in_prefix, const std::string& in_name) {
    // A state named X that becomes ready gives "FlowServiceReady_X".
    m_message.assign(in_prefix);
    m_message += in_name;
    m_tutorialBank->ProcessMessage(m_message);
}

} // namespace game
