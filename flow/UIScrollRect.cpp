/*
 * Each handler passes the same event object first to the base class and then to its signal; the
 * order matters because a listener such as the fling controller reads the view's velocity inside
 * the callback.
 */
#include "flow/UIScrollRect.h"

#include "engine/serial/Fields.h"

namespace game {

void UIScrollRect::DescribeFields(engine::FieldList<UIScrollRect>& out_fields) {
    out_fields.Inherit<engine::ScrollRect>();
}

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
