/*
 * Hooks the end-drag signal of the scroll view on the same object and turns a fast enough release
 * into a press through the base class's relay. FindComponents keeps the listener id that
 * OnDestroyed needs to unsubscribe; the lambda captures this, so the subscription must not outlive
 * the controller.
 */
#include "flow/UIScrollVelocityInteractionController.h"

#include "engine/serial/Fields.h"
#include "flow/UIScrollRect.h"

#include <glm/geometric.hpp>

namespace game {

void UIScrollVelocityInteractionController::DescribeFields(engine::FieldList<UIScrollVelocityInteractionController>& out_fields) {
    out_fields.Inherit<UIInteractionController>().Add(
        "m_interactionVelocityThreshold", &UIScrollVelocityInteractionController::m_interactionVelocityThreshold);
}

void UIScrollVelocityInteractionController::FindComponents() {
    UIScrollRect* scrollRect = GetComponent<UIScrollRect>();
    m_scrollRect = scrollRect;
    if (scrollRect != nullptr) {
        m_endDragListener = scrollRect->onEndDragEvent.AddListener([this](engine::PointerEventData& io_event) { OnEndDrag(io_event); });
    }
}

void UIScrollVelocityInteractionController::OnEndDrag(engine::PointerEventData& /*io_event*/) {
    const UIScrollRect* scrollRect = m_scrollRect.Get();
    // Speed is the length of the velocity vector, so direction does not count: at a threshold of
    // 500, (-300, 400) gives exactly 500 and relays nothing.
    if (scrollRect != nullptr && glm::length(scrollRect->GetVelocity()) > m_interactionVelocityThreshold) RelayInteractionToBase();
}

void UIScrollVelocityInteractionController::OnDestroyed() {
    if (UIScrollRect* scrollRect = m_scrollRect.Get()) scrollRect->onEndDragEvent.RemoveListener(m_endDragListener);
}

} // namespace game
