/*
 * Moves UI elements between a hidden and a shown placement, singly or as a staggered list. ShowUI
 * sets up a position and a scale tween, OnFrame advances and applies them, and ShowUIInstant jumps
 * to the end and drops them. The list moves nothing itself: its timer decides when an element is
 * due, and the element's active flag and IsTweening decide whether ShowUI is called on it. In both
 * classes m_showing holds the last request and tells OnFrame whether to switch the object off at
 * the end.
 */
#include "flow/UIAppear.h"

#include "engine/core/SceneObject.h"
#include "engine/serial/Fields.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/Time.h"

namespace game {

// ---------------------------------------------------------------- UIAppear

void UIAppear::DescribeFields(engine::FieldList<UIAppear>& out_fields) {
    out_fields.Add("HiddenPostion", &UIAppear::HiddenPostion)
        .Add("ShownPosition", &UIAppear::ShownPosition)
        .Add("AppearWithScaling", &UIAppear::AppearWithScaling)
        .Add("Overlay", &UIAppear::Overlay)
        .Add("ShowEasing", &UIAppear::ShowEasing)
        .Add("HideEasing", &UIAppear::HideEasing)
        .Add("AnimationTime", &UIAppear::AnimationTime)
        .Add("StartDisabled", &UIAppear::StartDisabled);
}

engine::RectTransform* UIAppear::m_rectTrans() const {
    return dynamic_cast<engine::RectTransform*>(&GetObject().GetTransform());
}

void UIAppear::PlaceAt(const glm::vec3& in_position) {
    if (engine::RectTransform* rect = m_rectTrans()) rect->SetAnchoredPosition({in_position.x, in_position.y});
}

void UIAppear::SetScale(float in_scale) { GetObject().GetTransform().SetLocalScale({in_scale, in_scale, 1.0f}); }

void UIAppear::OnFirstFrame() {
    if (!StartDisabled) return;
    GetObject().SetActive(false);
    PlaceAt(HiddenPostion);
    if (AppearWithScaling) SetScale(0.0f);
}

void UIAppear::ShowUI(bool in_show) {
    // Fresh tweens replace a run in progress, so a call midway starts from the fixed hidden or
    // shown end, not from where the element is now.
    m_posTween.emplace();
    m_scaleTween.emplace();
    if (in_show) {
        // Placed and scaled before it is switched on, so the element does not show up at its old
        // position or size.
        PlaceAt(HiddenPostion);
        if (AppearWithScaling) SetScale(0.0f);
        GetObject().SetActive(true);
        m_posTween->Initialise(0.0f, AnimationTime, HiddenPostion, ShownPosition, ShowEasing, EasingOption::NORMAL, 1);
        m_scaleTween->Initialise(0.0f, AnimationTime, 0.0f, 1.0f, EasingType::LINEAR, EasingOption::NORMAL, 1);
    } else {
        m_posTween->Initialise(0.0f, AnimationTime, ShownPosition, HiddenPostion, HideEasing, EasingOption::NORMAL, 1);
        m_scaleTween->Initialise(0.0f, AnimationTime, 1.0f, 0.0f, EasingType::LINEAR, EasingOption::NORMAL, 1);
    }
    m_showing = in_show;
    // The overlay follows the request at once: on a hide it goes off as the slide begins, not when
    // it ends.
    if (engine::SceneObject* overlay = Overlay.Get()) overlay->SetActive(in_show);
}

void UIAppear::ShowUIInstant(bool in_show) {
    m_showing = in_show;
    PlaceAt(in_show ? ShownPosition : HiddenPostion);
    if (AppearWithScaling) SetScale(in_show ? 1.0f : 0.0f);
    GetObject().SetActive(in_show);
    if (engine::SceneObject* overlay = Overlay.Get()) overlay->SetActive(in_show);
    // Without tweens OnFrame returns early; an older run left in place would go on and overwrite
    // this placement.
    m_posTween.reset();
    m_scaleTween.reset();
}

bool UIAppear::IsTweening() const {
    if (!m_posTween || !m_scaleTween) return false;
    // IsFinished recomputes from the current X; it changes nothing the next step depends on.
    if (const_cast<Vector3Tween&>(*m_posTween).IsFinished()) return false;
    return !const_cast<FloatTween&>(*m_scaleTween).IsFinished();
}

void UIAppear::OnFrame() {
    if (!m_posTween || !m_scaleTween) return;
    const float dt = Time::GetDeltaTime(TimeChannel::GAME_UNSCALED);
    const glm::vec3 position = m_posTween->UpdateWithDeltaX(dt);
    // Without scaling the scale tween is not advanced, so the end of the animation rests on the
    // position tween.
    const float scale = AppearWithScaling ? m_scaleTween->UpdateWithDeltaX(dt) : 0.0f;
    // Whichever tween finishes first ends the run, and both values snap to their exact ends.
    if (m_posTween->IsFinished() || m_scaleTween->IsFinished()) {
        PlaceAt(m_posTween->GetEndValue());
        if (AppearWithScaling) SetScale(m_scaleTween->GetEndValue());
        if (!m_showing) {
            GetObject().SetActive(false);
            PlaceAt(HiddenPostion);
        }
        return;
    }
    PlaceAt(position);
    if (AppearWithScaling) SetScale(scale);
}

// ---------------------------------------------------------------- UIAppearStaggeredList

void UIAppearStaggeredList::DescribeFields(engine::FieldList<UIAppearStaggeredList>& out_fields) {
    out_fields.Add("animationDelay", &UIAppearStaggeredList::animationDelay);
}

void UIAppearStaggeredList::CollectAppearUI() {
    std::vector<UIAppear*> found;
    GetObject().GetComponentsInChildren(found, false);
    m_appearUI.assign(found.begin(), found.end());
}

bool UIAppearStaggeredList::EnsureAppearUI() {
    // A non-empty collection is kept as it is, so elements added below the list later are not
    // picked up.
    if (m_appearUI.empty()) CollectAppearUI();
    if (!m_appearUI.empty()) return true;
    GetObject().SetActive(false);
    return false;
}

void UIAppearStaggeredList::ShowUI(bool in_show) {
    if (!EnsureAppearUI()) return;
    m_animating = true;
    // The list is switched on for a hide as well; OnFrame runs the timer and switches it off at
    // the end.
    GetObject().SetActive(true);
    m_showing = in_show;
    m_animationTimer = 0.0f;
}

void UIAppearStaggeredList::ShowUIInstant(bool in_show) {
    if (!EnsureAppearUI()) return;
    m_animating = false;
    m_showing = in_show;
    GetObject().SetActive(in_show);
    m_animationTimer = 0.0f;
    for (const engine::Ref<UIAppear>& element : m_appearUI) {
        if (UIAppear* appear = element.Get()) appear->ShowUIInstant(in_show);
    }
}

void UIAppearStaggeredList::OnFrame() {
    if (!m_animating) return;
    // With a delay of 1 and a timer of 2.5 the loop below reaches elements 0, 1 and 2.
    m_animationTimer += Time::GetDeltaTime(TimeChannel::GAME_UNSCALED);
    const std::size_t count = m_appearUI.size();
    // Element i starts i delays after the call; elements already in the requested state are skipped.
    for (std::size_t i = 0; i < count && m_animationTimer / animationDelay >= static_cast<float>(i); ++i) {
        UIAppear* element = m_appearUI[i].Get();
        if (element == nullptr) continue;
        const bool on = element->GetObject().IsActiveSelf();
        // An element being hidden stays active until its tween ends, so without the IsTweening
        // test its hide would restart on every frame. If the list is reversed midway, the element
        // finishes its running tween first.
        if (on != m_showing && !element->IsTweening()) element->ShowUI(m_showing);
    }
    // ShowUI sets m_animating only after EnsureAppearUI has found an element, so back() has
    // something to return.
    const UIAppear* last = m_appearUI.back().Get();
    const float lastTime = last != nullptr ? last->AnimationTime : 0.0f;
    // Three elements with a delay of 1 and a last AnimationTime of 0.15 end at 4.15, although the
    // last one is due at 2; the two extra delays are slack for late starts.
    if (m_animationTimer >= animationDelay * static_cast<float>(count + 1) + lastTime) {
        m_animating = false;
        GetObject().SetActive(m_showing);
    }
}

} // namespace game
