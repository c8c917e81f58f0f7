/*
 * Places a horizontal list part of the way in and lets the scroll view's own velocity carry it
 * back. StartScroll borrows the view's deceleration rate and movement type for the glide; OnFrame
 * watches position and speed and restores both settings once the list arrives or stops.
 */
#include "flow/UIScrollViewStartScroll.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/serial/Fields.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {
constexpr float k_stoppedSpeed = 1e-5f;
}

void UIScrollViewStartScroll::DescribeFields(engine::FieldList<UIScrollViewStartScroll>& out_fields) {
    out_fields.Add("m_scrollRect", &UIScrollViewStartScroll::m_scrollRect)
        .Add("m_autoStart", &UIScrollViewStartScroll::m_autoStart)
        .Add("m_relativeMaxSpeed", &UIScrollViewStartScroll::m_relativeMaxSpeed);
}

float UIScrollViewStartScroll::CalculateStartOffset() const {
    const engine::ScrollRect* view = m_scrollRect.Get();
    const engine::RectTransform* content = view != nullptr ? view->GetContent() : nullptr;
    const std::size_t count = content != nullptr ? content->GetChildCount() : 0;
    if (count == 0) return 0.0f;
    // Twenty items give 6 / 20 = 0.3; four items give 4 / 4 = 1, the far end. The early return
    // above keeps the division away from zero.
    const float offset = static_cast<float>(std::min<std::size_t>(k_maxStartingItemOffset, count)) / static_cast<float>(count);
    return std::min(offset, 1.0f);
}

void UIScrollViewStartScroll::OnCreate() {
    // Runs whatever m_autoStart says, so a list without the automatic glide still opens at the
    // offset.
    if (engine::ScrollRect* view = m_scrollRect.Get()) view->SetHorizontalNormalizedPosition(CalculateStartOffset());
}

void UIScrollViewStartScroll::OnEnabled() {
    if (m_autoStart) StartScroll();
}

void UIScrollViewStartScroll::StartScroll() {
    engine::ScrollRect* view = m_scrollRect.Get();
    if (view == nullptr) {
        engine::Log::Warning("UIScrollViewStartScroll::StartScroll", "'{}' has no scroll view; no glide",
                             GetObject().GetName());
        return;
    }
    view->SetHorizontalNormalizedPosition(CalculateStartOffset());
    // A second start during a glide keeps the rate saved by the first.
    if (m_originalDeceleration < 0.0f) m_originalDeceleration = view->GetDecelerationRate();
    // Has to follow the save above, or the glide's rate of 1 would be stored as the original.
    view->SetDecelerationRate(1.0f);
    view->SetMovementType(engine::ScrollMovementType::UNRESTRICTED);
    const engine::RectTransform* viewport = view->GetViewport();
    const float width = viewport != nullptr ? viewport->GetRect().m_size.x : 0.0f;
    // A viewport 800 wide at the default 1.5 gives 1200 units per second. Without a viewport the
    // speed is zero, and the next OnFrame ends the glide and restores the settings.
    view->SetVelocity({m_relativeMaxSpeed * width, 0.0f});
    m_scrolling = true;
}

void UIScrollViewStartScroll::OnFrame() {
    engine::ScrollRect* view = m_scrollRect.Get();
    if (!m_scrolling || view == nullptr) return;
    // Both conditions must hold for the glide to go on. The position test is what ends it at the
    // start, since unrestricted movement would let the list run past.
    if (view->GetHorizontalNormalizedPosition() > 0.0f && std::abs(view->GetVelocity().x) > k_stoppedSpeed) return;
    view->SetDecelerationRate(m_originalDeceleration);
    view->SetMovementType(engine::ScrollMovementType::ELASTIC);
    // Back to the "none saved" mark, so that the next start reads the view's rate afresh.
    m_originalDeceleration = -1.0f;
    m_scrolling = false;
}

} // namespace game
