/*
 * Turns a scroll position between 0 and 1 into a page number and back, and glides the view to a
 * page. The end of a drag picks the nearest page and starts the glide through GoToScreen, OnFrame
 * moves the view until it arrives, and a new drag cancels it. The switcher reads the page from the
 * same calculation, so in mid-glide it takes the page nearest at that moment, not the target.
 */
#include "flow/effects/UIOverlayBackgroundSwitcher.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderCodecs.h"
#include "engine/serial/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "flow/effects/EffectSupport.h"

#include <algorithm>
#include <cmath>

namespace game {

// ---------------------------------------------------------------------------------------------
// HorizontalScrollSnap

void HorizontalScrollSnap::DescribeFields(engine::FieldList<HorizontalScrollSnap>& out_fields) {
    out_fields.Add("m_snapSpeed", &HorizontalScrollSnap::m_snapSpeed);
}

void HorizontalScrollSnap::OnCreate() { m_scrollRect = GetObject().GetComponent<engine::ScrollRect>(); }

int HorizontalScrollSnap::GetPageCount() const {
    const engine::ScrollRect* scroll = m_scrollRect.Get();
    const engine::RectTransform* content = scroll != nullptr ? scroll->GetContent() : nullptr;
    return content != nullptr ? static_cast<int>(content->GetChildCount()) : 0;
}

float HorizontalScrollSnap::PagePosition(int in_page) const {
    const int count = GetPageCount();
    // The first page lies at 0 and the last at 1, with equal steps between: with 5 pages, page 2
    // lies at 0.5. A single page has no steps to divide by and stays at 0.
    return count > 1 ? static_cast<float>(in_page) / static_cast<float>(count - 1) : 0.0f;
}

int HorizontalScrollSnap::GetCurrentPage() const {
    const int count = GetPageCount();
    const engine::ScrollRect* scroll = m_scrollRect.Get();
    if (count <= 1 || scroll == nullptr) return 0;
    // Clamped first, because a scroll view may be pulled past its ends.
    const float position = std::clamp(scroll->GetHorizontalNormalizedPosition(), 0.0f, 1.0f);
    // The inverse of PagePosition: with 5 pages, position 0.6 becomes 2.4 and rounds to page 2.
    return std::clamp(static_cast<int>(std::lround(position * static_cast<float>(count - 1))), 0, count - 1);
}

void HorizontalScrollSnap::GoToScreen(int in_page) {
    // The inner max keeps the upper bound at 0 when there are no pages, as clamp needs bounds in
    // order.
    m_targetPage = std::clamp(in_page, 0, std::max(0, GetPageCount() - 1));
    m_settling = true;
}

// Lets go of the view, so that OnFrame does not pull against the finger.
void HorizontalScrollSnap::OnBeginDrag(engine::PointerEventData&) { m_settling = false; }

void HorizontalScrollSnap::OnEndDrag(engine::PointerEventData&) { GoToScreen(GetCurrentPage()); }

void HorizontalScrollSnap::OnFrame() {
    engine::ScrollRect* scroll = m_scrollRect.Get();
    if (!m_settling || scroll == nullptr) return;
    // Repeated on each settling frame, so that leftover scroll momentum does not compete with the
    // glide.
    scroll->StopMovement();
    const float target = PagePosition(m_targetPage);
    const float position = scroll->GetHorizontalNormalizedPosition();
    // Exponential approach: the same path whatever the frame rate.
    const float blend = 1.0f - std::exp(-m_snapSpeed * EffectDeltaTime());
    // The approach alone would only come ever closer, so within 0.0001 it takes the target itself.
    // That also makes the exact comparison below succeed and ends the settling.
    const float next = std::fabs(target - position) < 1e-4f ? target : position + (target - position) * blend;
    scroll->SetHorizontalNormalizedPosition(next);
    if (next == target) m_settling = false;
}

// ---------------------------------------------------------------------------------------------
// UIOverlayBackgroundSwitcher

void UIOverlayBackgroundSwitcher::DescribeFields(engine::FieldList<UIOverlayBackgroundSwitcher>& out_fields) {
    out_fields.Add("m_horizontalScrollSnap", &UIOverlayBackgroundSwitcher::m_horizontalScrollSnap)
        .Add("m_overlayImage", &UIOverlayBackgroundSwitcher::m_overlayImage)
        .Add("m_overlaySprites", &UIOverlayBackgroundSwitcher::m_overlaySprites);
}

void UIOverlayBackgroundSwitcher::SetOverlay() {
    const HorizontalScrollSnap* snap = m_horizontalScrollSnap.Get();
    engine::Image* image = m_overlayImage.Get();
    if (snap == nullptr || image == nullptr) {
        engine::Log::Warning("UIOverlayBackgroundSwitcher::SetOverlay", "'{}' lacks its scroll view or image; the overlay stays",
                             GetObject().GetName());
        return;
    }
    const int page = snap->GetCurrentPage();
    // The page is never negative, so the upper bound is enough; an empty sprite list fails here
    // already at page 0.
    if (page >= static_cast<int>(m_overlaySprites.size())) {
        engine::Log::Warning("UIOverlayBackgroundSwitcher::SetOverlay", "'{}' has no sprite for page {} ({} given); the overlay stays",
                             GetObject().GetName(), page, m_overlaySprites.size());
        return;
    }
    image->SetSprite(m_overlaySprites[page]);
}

} // namespace game
