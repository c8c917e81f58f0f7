#pragma once
// A scroll view that re-raises its begin-drag, drag and end-drag input, after its own handling,
// as events for other components (the fling controller listens to the end of a drag). A scene
// component on a RectTransform object. Main thread.

#include "engine/core/Signal.h"
#include "engine/ui/ScrollRect.h"

#include <functional>

namespace game {

class UIScrollRect final : public engine::ScrollRect {
public:
    using DragDelegate = std::function<void(engine::PointerEventData&)>;
    using DragEvent = engine::Signal<engine::PointerEventData&>;

    DragEvent OnBeginDragEvent;
    DragEvent onDragEvent;
    DragEvent onEndDragEvent;

    static void DescribeFields(engine::FieldList<UIScrollRect>& out_fields);

    void OnBeginDrag(engine::PointerEventData& io_event) override;
    void OnDrag(engine::PointerEventData& io_event) override;
    void OnEndDrag(engine::PointerEventData& io_event) override;
};

} // namespace game
