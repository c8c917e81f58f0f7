#pragma once
// The interaction controller of a scroll view's fling: a drag of the UIScrollRect on the same
// object that ends while the view moves faster than the threshold relays a press to the UI.
// The interaction flags do not affect the scroll view.

#include "flow/UIInteractionController.h"

namespace engine { struct PointerEventData; }

namespace game {

class UIScrollRect;

class UIScrollVelocityInteractionController final : public UIInteractionController {
public:
    float m_interactionVelocityThreshold = 500.0f;  // serialised; pixels per second

    static void DescribeFields(engine::FieldList<UIScrollVelocityInteractionController>& out_fields);

    // Relays when the view's speed is strictly above the threshold.
    void OnEndDrag(engine::PointerEventData& io_event);

protected:
    void FindComponents() override;
    void OnDestroyed() override;

private:
    engine::Ref<UIScrollRect> m_scrollRect;
    int m_endDragListener = 0;
};

} // namespace game
