/*
 * Polls the camera permission on each frame, turns a change of status into a panel text and a
 * shown or hidden button, and starts the camera session once the permission is granted. The two
 * button components add a click listener when enabled and remove it when disabled, and hold -1
 * while they have none. A tap on the permission button only sends the request; its answer comes
 * back through the polled status.
 */
#include "camera/scene/FaceRecognitionHelp.h"

#include "camera/native/FaceRecognitionNative.h"
#include "camera/service/FaceRecognitionService.h"
#include "engine/core/SceneObject.h"
#include "engine/serial/Fields.h"
#include "engine/ui/Selectable.h"
#include "framework/core/LocalDirector.h"
#include "framework/data/TextLocalisationMono.h"

namespace game {

namespace {

using Status = FaceRecognitionNative::AVAuthorizationStatus;

// The scene's face recognition service once its director is on; null before.
FaceRecognitionService* ReadyService() {
    LocalDirector* director = LocalDirector::GetInstance();
    if (director == nullptr || !director->IsReady()) return nullptr;
    return director->GetService<FaceRecognitionService>();
}

} // namespace

void FaceRecognitionHelp::DescribeFields(engine::FieldList<FaceRecognitionHelp>& out_fields) {
    out_fields.Add("m_message", &FaceRecognitionHelp::m_message).Add("m_authorizeButton", &FaceRecognitionHelp::m_authorizeButton);
}

void FaceRecognitionHelp::OnFrame() {
    FaceRecognitionService* service = ReadyService();
    // Leaves before the status is stored, so a change seen while the director is not ready is
    // still handled on a later frame.
    if (service == nullptr) return;
    const Status status = FaceRecognitionNative::AuthorizationStatus();
    // m_previousStatus starts at 0, so a first status of value 0 counts as unchanged and the panel
    // stays as the scene has it.
    if (static_cast<int>(status) == m_previousStatus) return;
    m_previousStatus = static_cast<int>(status);
    const char* key = k_authorizeKey;
    bool showButton = true;
    if (status == Status::AVAuthorizationStatusRestricted || status == Status::AVAuthorizationStatusDenied) {
        key = k_restrictedKey;
        showButton = false;
    } else if (status == Status::AVAuthorizationStatusAuthorized) {
        key = k_noCamerakey;
        showButton = false;
        service->StartSession();  // the image hides this panel once it arrives
    }
    if (TextLocalisationMono* message = m_message.Get()) message->SetText(key);
    if (engine::SceneObject* button = m_authorizeButton.Get()) button->SetActive(showButton);
}

void FaceRecognitionAuthorize::OnEnabled() {
    if (auto* button = GetObject().GetComponent<engine::Button>()) {
        m_listener = button->GetOnClick().AddListener([] {
            if (FaceRecognitionNative::AuthorizationStatus() != Status::AVAuthorizationStatusAuthorized) {
                FaceRecognitionNative::RequestAuthorization();
            }
        });
    }
}

void FaceRecognitionAuthorize::OnDisabled() {
    // An index below 0 means that OnEnabled found no button, so there is nothing to remove.
    if (auto* button = GetObject().GetComponent<engine::Button>(); button != nullptr && m_listener >= 0) {
        button->GetOnClick().RemoveListener(m_listener);
    }
    m_listener = -1;
}

void FaceRecognitionChangeCamera::OnFirstFrame() {
    // Switches off the whole object, not just the button, when either camera is missing.
    GetObject().SetActive(FaceRecognitionNative::HasFrontCamera() && FaceRecognitionNative::HasBackCamera());
}

void FaceRecognitionChangeCamera::OnEnabled() {
    if (auto* button = GetObject().GetComponent<engine::Button>()) {
        m_listener = button->GetOnClick().AddListener([] {
            // The service is looked up at the tap, so a tap before the director is ready does
            // nothing.
            if (FaceRecognitionService* service = ReadyService()) service->ChangeCamera();
        });
    }
}

void FaceRecognitionChangeCamera::OnDisabled() {
    if (auto* button = GetObject().GetComponent<engine::Button>(); button != nullptr && m_listener >= 0) {
        button->GetOnClick().RemoveListener(m_listener);
    }
    m_listener = -1;
}

} // namespace game
