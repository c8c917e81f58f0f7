#include "camera/scene/SelfieDirector.h"

#include "camera/filters/FaceRecognitionFiltersList.h"
#include "camera/service/FaceRecognitionService.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "flow/FlowService.h"
#include "flow/FlowStateSet.h"
#include "flow/UIBase.h"
#include "flow/UICurtain.h"
#include "framework/core/LocalDirector.h"

namespace game {

namespace {

FaceRecognitionService* FindService() {
    LocalDirector* director = LocalDirector::GetInstance();
    return director != nullptr ? director->GetService<FaceRecognitionService>() : nullptr;
}

} // namespace

FSSelfie::FSSelfie() : FlowState(k_name, UIAcquisitionMethod::IN_SCENE) {}

bool FSSelfie::AcquireUIFromScene() {
    engine::World* world = engine::World::Current();
    engine::SceneObject* object = world != nullptr ? world->FindObject(k_uiName) : nullptr;
    UIBase* ui = object != nullptr ? object->GetComponent<UIBase>() : nullptr;
    if (ui == nullptr) {
        engine::Log::Warning("FSSelfie::AcquireUIFromScene", "no UI named '{}' in the scene; the state has none", k_uiName);
        return false;
    }
    ui->Initialize(this);
    SetUI(ui);
    return true;
}

void FSSelfie::StartForegroundingState() {
    if (FaceRecognitionService* service = FindService()) service->StartSession();
}

void FSSelfie::StartBackgroundingState() {
    if (FaceRecognitionService* service = FindService()) service->StopSession(false);
}

void SelfieDirector::OnRegisteringLocalServices() {
    m_serviceProvider->RegisterService<FlowService>();
    m_serviceProvider->RegisterService<FaceRecognitionService>();
}

void SelfieDirector::StartOnState() {
    FlowService* flow = GetService<FlowService>();
    FlowStateSet::ClearStaticStates();
    if (UICurtain* curtain = UICurtain::Find()) {
        if (curtain->GetFSMState() == FlowStateFSM::State::COUNT) curtain->Initialize(nullptr);
        flow->SetCurtainUI(curtain);
    }
    FaceRecognitionFiltersList* list = GetWorld().FindComponent<FaceRecognitionFiltersList>();
    FaceRecognitionService* service = GetService<FaceRecognitionService>();
    if (list != nullptr && service != nullptr) list->Initialize(*service);
    m_mainFlowState = std::make_shared<FSSelfie>();
    flow->PushState(m_mainFlowState);
}

} // namespace game
