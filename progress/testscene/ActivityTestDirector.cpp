/*
 * Runs a minimal activity: local services are registered, one shared state is handed to the base
 * and pushed onto the flow, and presses then become progress. The state binds itself to a UI
 * object found by name in the scene.
 */
#include "progress/testscene/ActivityTestDirector.h"

#include "progress/activity/ActivityValidationService.h"
#include "progress/activity/UIActivity.h"
#include "progress/tutorial/TutorialService.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "flow/FlowService.h"

namespace game {

bool FSActivityTest::AcquireUIFromScene() {
    engine::SceneObject* object = engine::World::Current()->FindObject(k_uiObject);
    UIActivity* ui = object != nullptr ? object->GetComponent<UIActivity>() : nullptr;
    // Nothing has been changed yet when the object or its UIActivity is missing, so a false return
    // leaves the state without a UI.
    if (ui == nullptr) return false;
    ui->Initialize(this);
    SetUI(ui);
    m_activityUI = ui;
    return true;
}

void ActivityTestDirector::OnRegisteringLocalServices() {
    m_serviceProvider->RegisterService<FlowService>();
    m_serviceProvider->RegisterService<ActivityValidationService>();
    m_serviceProvider->RegisterService<TutorialService>();
}

void ActivityTestDirector::ActivityStart() {
    m_state = std::make_shared<FSActivityTest>();
    SetActivityFlowState(m_state);
    if (m_flowService != nullptr) m_flowService->PushState(m_state);
}

void ActivityTestDirector::ActivityUpdate() {
    const engine::Input* input = engine::Input::Current();
    if (input == nullptr || !input->GetMouseButtonDown(0) || m_validationService == nullptr) return;
    // A press over the UI is dropped here, so pressing a button does not also score.
    if (engine::EventSystem* events = engine::EventSystem::Current(); events != nullptr && events->IsPointerOverUI()) return;
    const engine::Camera* camera = engine::Camera::GetMain();
    if (camera == nullptr) return;
    glm::vec3 at = camera->ScreenToWorldPoint(glm::vec3(input->GetMousePosition(), 0.0f));
    at.z = 0.0f;
    // Four taps at 3.0 each give the 12 at which the salon's reward completes.
    m_validationService->AddProgress(k_tapScore, 1, at);
}

} // namespace game
