#pragma once
// Show and hide tweens of one value of a UI object (alpha, position, rotation, scale), played by
// UIBMonoAnimated when its screen is presented and dismissed, or called by screens directly.
// Every one starts hidden; a show runs from the hidden value and a hide from the shown one,
// each after its delay, on the GAME_UNSCALED clock. A scene component; main thread only.

#include "engine/core/Component.h"
#include "engine/serial/FieldsFwd.h"
#include "flow/UIBMonoAnimated.h"
#include "framework/core/Time.h"
#include "framework/tween/Tween.h"

namespace game {

template <class T> class UIAnimationBase : public engine::Component, public IMonoBasedUIAnimation {
public:
    float m_duration = 0.2f;                          // serialised
    float m_showDelay = 0.0f;                         // serialised
    EasingType m_showEasing = EasingType::QUAD_EASE_OUT;  // serialised
    float m_hideDelay = 0.0f;                         // serialised
    EasingType m_hideEasing = EasingType::QUAD_EASE_IN;   // serialised

    static void DescribeFields(engine::FieldList<UIAnimationBase>& out_fields) {
        out_fields.Add("m_duration", &UIAnimationBase::m_duration)
            .Add("m_showDelay", &UIAnimationBase::m_showDelay)
            .Add("m_showEasing", &UIAnimationBase::m_showEasing)
            .Add("m_hideDelay", &UIAnimationBase::m_hideDelay)
            .Add("m_hideEasing", &UIAnimationBase::m_hideEasing);
    }

    void ShowUI(bool in_show) override {
        InitializeOnce();
        m_time = in_show ? -m_showDelay : -m_hideDelay;
        const T from = in_show ? GetHiddenValue() : GetShownValue();
        const T to = in_show ? GetShownValue() : GetHiddenValue();
        GetTween().Initialise(0.0f, m_duration, from, to, in_show ? m_showEasing : m_hideEasing, EasingOption::NORMAL, 1);
    }
    // A tween still running takes over again at its next step.
    void ShowUIInstant(bool in_show) override {
        InitializeOnce();
        SetValue(in_show ? GetShownValue() : GetHiddenValue());
    }
    // Delays included.
    bool IsTweening() const override {
        // IsFinished recomputes from the current X; it changes nothing the next step depends on.
        Tween<T>& tween = const_cast<UIAnimationBase*>(this)->GetTween();
        return tween.IsInitialised() && !tween.IsFinished();
    }
    // Starts later shows from a value computed at run time.
    void SetStartingValue(const T& in_value) { SetHiddenValue(in_value); }

protected:
    virtual T GetHiddenValue() const = 0;
    virtual void SetHiddenValue(const T& in_value) = 0;
    virtual T GetShownValue() const = 0;
    virtual Tween<T>& GetTween() = 0;
    // Finds the animated part of the object and prepares the tween.
    virtual void Initialize() = 0;
    virtual void SetValue(const T& in_value) = 0;

    void OnCreate() override {
        InitializeOnce();
        SetValue(GetHiddenValue());
    }
    void OnFrame() override {
        Tween<T>& tween = GetTween();
        if (!tween.IsInitialised() || tween.IsFinished()) return;
        m_time += Time::GetDeltaTime(TimeChannel::GAME_UNSCALED);
        if (m_time < 0.0f) return;
        tween.UpdateWithAbsX(m_time);
        SetValue(tween.IsFinished() ? tween.GetEndValue() : tween.GetValue());
    }

private:
    void InitializeOnce() {
        if (m_initialized) return;
        Initialize();
        m_initialized = true;
    }

    bool m_initialized = false;
    float m_time = 0.0f;  // negative during a delay
};

} // namespace game
