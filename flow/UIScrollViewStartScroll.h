#pragma once
// Shows that a horizontal list scrolls: on every enable the list starts some items in and glides
// back to its start at a constant speed, then gets its own deceleration and elastic edges back.
// A scene component beside (or near) its scroll view. Main thread.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldsFwd.h"

namespace engine { class ScrollRect; }

namespace game {

class UIScrollViewStartScroll final : public engine::Component {
public:
    static constexpr int k_maxStartingItemOffset = 6;

    engine::Ref<engine::ScrollRect> m_scrollRect;  // serialised
    bool m_autoStart = true;                       // serialised
    float m_relativeMaxSpeed = 1.5f;               // serialised; viewport widths per second

    static void DescribeFields(engine::FieldList<UIScrollViewStartScroll>& out_fields);

    // Places the list some items in and starts the glide back.
    void StartScroll();
    // Normalised start position: min(6, n) / n of the content's n items, 0 for none.
    float CalculateStartOffset() const;
    bool IsScrolling() const { return m_scrolling; }

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnFrame() override;

private:
    float m_originalDeceleration = -1.0f;  // saved during a glide; -1 when none is saved
    bool m_scrolling = false;
};

} // namespace game
