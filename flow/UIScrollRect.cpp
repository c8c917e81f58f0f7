#include "flow/UIScrollRect.h"

namespace game {

void UIScrollRect::OnBeginDrag(engine::PointerEventData& io_event) {
    ScrollRect::OnBeginDrag(io_event);
    OnBeginDragEvent.Invoke(io_event);
}

void UIScrollRect::OnDrag(engine::PointerEventData& io_event) {
    ScrollRect::OnDrag(io_event);
    onDragEvent.Invoke(io_event);
}

void UIScrollRect::OnEndDrag(engine::PointerEventData& io_event) {
    ScrollRect::OnEndDrag(io_event);
    onEndDragEvent.Invoke(io_event);
}

} // namespace game
