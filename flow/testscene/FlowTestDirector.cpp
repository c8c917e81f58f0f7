#include "flow/testscene/FlowTestDirector.h"

#include "flow/FlowService.h"
#include "flow/FlowStateSet.h"
#include "flow/UICurtain.h"
#include "flow/testscene/FlowTestStates.h"

namespace game {

void FlowTestDirector::OnRegisteringLocalServices() { m_serviceProvider->RegisterService<FlowService>(); }

void FlowTestDirector::StartOnState() {
    FlowService* flow = GetService<FlowService>();
    FlowStateSet::ClearStaticStates();
    // Started on its own, this scene is the run's first: it initialises the curtain it brings.
    if (UICurtain* curtain = UICurtain::Find()) {
        if (curtain->GetFSMState() == FlowStateFSM::State::COUNT) curtain->Initialize(nullptr);
        flow->SetCurtainUI(curtain);
    }
    m_base = std::make_shared<FSFlowTestBase>();
    flow->PushState(m_base);
}

} // namespace game
