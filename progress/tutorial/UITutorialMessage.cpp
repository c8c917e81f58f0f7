/*
 * Lays out and animates a speech bubble. SetMessage chooses the corner the bubble hangs from,
 * places the tail there and sets the text; FitToText then adapts the height to the lines, and
 * SetPosition puts the bubble at a point and pushes it back on screen. SetPosition measures the
 * container's current rect, so it belongs after the other two. Show and Hide pass to the
 * animations below this object, and IsAnimating tells when they have finished.
 */
#include "progress/tutorial/UITutorialMessage.h"

#include "engine/core/SceneObject.h"
#include "engine/serial/Fields.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/UIBMonoAnimated.h"
#include "framework/data/TextLocalisationMono.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace game {
namespace {

// One row per Pivot value, indexed by its number, so the rows must keep the enum's order.
// m_tailAnchor serves as both minimum and maximum anchor, which holds the tail at its corner when
// FitToText changes the container's height.
struct TailPlacement {
    glm::vec2 m_containerPivot;
    bool m_tailInFront;
    glm::vec2 m_tailAnchor;
    glm::vec2 m_tailPosition;
    glm::vec3 m_tailScale;
};

// By pivot: the tail hangs below a bottom corner (mirrored down) or stands above a top one.
constexpr std::array<TailPlacement, 4> k_placements{{
    {{0.0f, 0.0f}, false, {0.0f, 0.0f}, {UITutorialMessage::k_tailInset, 0.0f}, {1.0f, -1.0f, 1.0f}},
    {{1.0f, 0.0f}, false, {1.0f, 0.0f}, {-UITutorialMessage::k_tailInset, 0.0f}, {-1.0f, -1.0f, 1.0f}},
    {{0.0f, 1.0f}, true, {0.0f, 1.0f}, {UITutorialMessage::k_tailInset, 0.0f}, {1.0f, 1.0f, 1.0f}},
    {{1.0f, 1.0f}, true, {1.0f, 1.0f}, {-UITutorialMessage::k_tailInset, 0.0f}, {-1.0f, 1.0f, 1.0f}},
}};

} // namespace

void UITutorialMessage::DescribeFields(engine::FieldList<UITutorialMessage>& out_fields) {
    out_fields.Add("m_text", &UITutorialMessage::m_text)
        .Add("m_container", &UITutorialMessage::m_container)
        .Add("m_tail", &UITutorialMessage::m_tail);
}

void UITutorialMessage::SetMessage(const std::string& in_localisationKey, std::span<const std::string> in_injection, Pivot in_pivot) {
    const auto index = static_cast<std::size_t>(in_pivot);
    engine::RectTransform* container = RectOf(m_container);
    engine::RectTransform* tail = RectOf(m_tail);
    // A pivot outside the table or a missing rect leaves the layout as it was; the text is still
    // set.
    if (index < k_placements.size() && container != nullptr && tail != nullptr) {
        const TailPlacement& placement = k_placements[index];
        container->SetPivot(placement.m_containerPivot);
        // Later siblings are drawn over earlier ones, so the order decides whether the tail covers
        // the container's other children or lies behind them.
        if (placement.m_tailInFront) {
            tail->SetAsLastSibling();
        } else {
            tail->SetAsFirstSibling();
        }
        tail->SetAnchorMin(placement.m_tailAnchor);
        tail->SetAnchorMax(placement.m_tailAnchor);
        tail->SetAnchoredPosition(placement.m_tailPosition);
        tail->SetLocalScale(placement.m_tailScale);
    }
    if (TextLocalisationMono* text = m_text.Get()) text->SetText(in_localisationKey, in_injection);
}

void UITutorialMessage::Show(bool in_immediate) { Animate(true, in_immediate); }

void UITutorialMessage::Hide(bool in_immediate) { Animate(false, in_immediate); }

void UITutorialMessage::Animate(bool in_show, bool in_immediate) {
    FindAnimations();
    for (const engine::Ref<IMonoBasedUIAnimation>& entry : m_animations) {
        IMonoBasedUIAnimation* animation = entry.Get();
        if (animation == nullptr) continue;
        if (in_immediate) {
            animation->ShowUIInstant(in_show);
        } else {
            animation->ShowUI(in_show);
        }
    }
}

// True until the last animation has finished, and false when there are none, so a caller waiting
// for a hide is not held up by a bubble without animations.
bool UITutorialMessage::IsAnimating() {
    FindAnimations();
    for (const engine::Ref<IMonoBasedUIAnimation>& entry : m_animations) {
        if (IMonoBasedUIAnimation* animation = entry.Get(); animation != nullptr && animation->IsTweening()) return true;
    }
    return false;
}

void UITutorialMessage::SetPosition(glm::vec2 in_position) {
    engine::RectTransform* container = RectOf(m_container);
    if (container == nullptr) return;
    container->SetPosition(glm::vec3(in_position, 0.0f));
    // Slid back inside its parent's rect (the screen) where an anchor near an edge would cut it;
    // measured at its full size, so a bubble growing in is placed where it will stand.
    const auto* parent = dynamic_cast<const engine::RectTransform*>(container->GetParent());
    if (parent == nullptr) return;
    const engine::Rect area = parent->GetRect();
    const glm::vec3 local = container->GetLocalPosition();
    // The local position is that of the pivot and the rect is relative to it: with the pivot on
    // the right edge and a width of 40, the minimum x lies 40 left of the position.
    const glm::vec2 min = glm::vec2(local) + container->GetRect().m_min;
    const glm::vec2 max = min + container->GetRect().m_size;
    glm::vec2 shift(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        const float low = area.m_min[axis] + k_screenMargin;
        const float high = area.GetMax()[axis] - k_screenMargin;
        // With an area from 0 to 100 and a margin of 10, a bubble from 70 to 110 is shifted by -20
        // to 50..90. The low edge is tested last and wins: a bubble from 0 to 100 is too wide to
        // fit and ends at 10..110.
        if (max[axis] > high) shift[axis] = high - max[axis];
        if (min[axis] + shift[axis] < low) shift[axis] = low - min[axis];
    }
    if (shift != glm::vec2(0.0f)) container->SetLocalPosition(local + glm::vec3(shift, 0.0f));
}

// Makes the container tall first, measures the text in it, then sets the final height between the
// built height and the maximum.
void UITutorialMessage::FitToText() {
    engine::RectTransform* container = RectOf(m_container);
    TextLocalisationMono* label = m_text.Get();
    engine::Text* text = label != nullptr ? label->GetObject().GetComponent<engine::Text>() : nullptr;
    engine::RectTransform* textRect = text != nullptr ? text->GetRectTransform() : nullptr;
    if (container == nullptr || textRect == nullptr) return;
    // Text, font and pixel scale are what the fit was made for; while all three are unchanged the
    // two layout refreshes below are spared. A negative m_builtHeight means no fit has been made
    // yet.
    if (m_builtHeight >= 0.0f && m_fittedText == text->GetText() && m_fittedFont == text->m_font.get() &&
        m_fittedScale == text->GetPixelScale()) {
        return;
    }
    // Taken once, before the first resize. Read again later it would give an already fitted
    // height, and the bubble could no longer shrink after a long message.
    if (m_builtHeight < 0.0f) m_builtHeight = container->GetSizeDelta().y;
    // Measured in the tallest container: the lines at the size that shows them all (the label's
    // best fit shrinks only what does not fit there), plus the container's padding around them.
    glm::vec2 size = container->GetSizeDelta();
    size.y = std::max(k_maxHeight, m_builtHeight);
    container->SetSizeDelta(size);
    // The rects and the preferred size read next must come from the tall container, not from the
    // previous height.
    textRect->RefreshWithAncestors();
    const float padding = container->GetRect().m_size.y - textRect->GetRect().m_size.y;
    // If the container is 300 high and the text rect 260, the padding is 40; lines of 95.2 then
    // need 135.2, rounded up to 136 so that no part of a line is lost. With a built height of 120
    // the result is 136, while lines of 50 would need 90 and stay at 120.
    const float needed = std::ceil(text->GetPreferredSize().y + padding);
    // The upper bound is never below the built height, as std::clamp requires, even for a prefab
    // built taller than k_maxHeight.
    size.y = std::clamp(needed, m_builtHeight, std::max(k_maxHeight, m_builtHeight));
    container->SetSizeDelta(size);
    textRect->RefreshWithAncestors();
    m_fittedText = text->GetText();
    m_fittedFont = text->m_font.get();
    m_fittedScale = text->GetPixelScale();
}

// Null for an empty reference and for an object whose transform is not a RectTransform; callers
// must check.
engine::RectTransform* UITutorialMessage::RectOf(const engine::Ref<engine::SceneObject>& in_object) {
    engine::SceneObject* object = in_object.Get();
    return object != nullptr ? dynamic_cast<engine::RectTransform*>(&object->GetTransform()) : nullptr;
}

void UITutorialMessage::FindAnimations() {
    // A flag rather than a test for an empty list, so a bubble without animations is not searched
    // again on each call. Animations added after the first search are not picked up.
    if (m_animationsFound) return;
    std::vector<IMonoBasedUIAnimation*> found;
    GetObject().GetComponentsInChildren(found, true);
    m_animations.assign(found.begin(), found.end());
    m_animationsFound = true;
}

} // namespace game
