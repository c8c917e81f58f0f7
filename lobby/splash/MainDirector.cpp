#include "lobby/splash/MainDirector.h"

#include "engine/core/Log.h"
#include "flow/FlowService.h"
#include "flow/FlowStateSet.h"
#include "flow/UICurtain.h"
#include "framework/media/VideoService.h"
#include "lobby/splash/FSSplash.h"

namespace game {

void MainDirector::OnRegisteringLocalServices() {
    m_serviceProvider->RegisterService<FlowService>();
    m_serviceProvider->RegisterService<VideoService>();
}

void MainDirector::StartOnState() {
    FlowService* flow = GetService<FlowService>();
    FlowStateSet::ClearStaticStates();
    FlowStateSet::AddStaticState(FlowStateType::SPLASH, std::make_shared<FSSplash>());
    // The only place the curtain is initialised: it keeps its root across scene loads and every
    // later director only hands it to its own flow service.
    if (UICurtain* curtain = UICurtain::Find()) {
        curtain->Initialize(nullptr);
        flow->SetCurtainUI(curtain);
    } else {
        engine::Log::Warning("MainDirector::StartOnState", "no curtain in the scene; scene changes run uncovered");
    }
    flow->PushState(FlowStateSet::GetStaticState(FlowStateType::SPLASH));
}

} // namespace game
