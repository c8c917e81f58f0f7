#include "camera/feed/FSRadadazadurCreateImagePost.h"

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "flow/FlowService.h"
#include "flow/UIBase.h"
#include "flow/UIInteractionController.h"

namespace game {

FSRadadazadurCreateImagePost::FSRadadazadurCreateImagePost(ImageType in_type, std::shared_ptr<engine::Texture> in_picture)
    : FlowState("FSRadadazadurCreateImagePost", UIAcquisitionMethod::INSTANTIATE), m_type(in_type),
      m_picture(std::move(in_picture)) {}

void FSRadadazadurCreateImagePost::StartPresentingState() {
    FlowState::StartPresentingState();
    m_shown = true;
    if (auto* ui = dynamic_cast<engine::Component*>(GetUI())) {
        if (auto* picture = ui->GetObject().GetComponentInChildren<engine::RawImage>(true)) picture->SetTexture(m_picture);
    }
}

void FSRadadazadurCreateImagePost::StartDismissedState() {
    // Dismissed for good (the state is made for one picture): the picture goes with it.
    if (!m_shown) return;
    if (m_picture != nullptr) m_picture->Destroy();
    m_picture.reset();
}

FlowActionResult FSRadadazadurCreateImagePost::Close() {
    FlowService* service = GetFlowService();
    if (service == nullptr) return FlowActionResult::NO_ACTION;
    if (!service->IsReadyForStatePop()) return FlowActionResult::NOT_EXECUTED;
    service->PopState();
    return FlowActionResult::EXECUTED;
}

FlowActionResult FSRadadazadurCreateImagePost::HandleCustomInteraction(UIInteractionController& in_controller) {
    if (in_controller.GetObject().GetName() != "CloseButton") return FlowActionResult::NO_ACTION;
    return Close();
}

FlowActionResult FSRadadazadurCreateImagePost::HandleBackCommand() { return Close(); }

} // namespace game
