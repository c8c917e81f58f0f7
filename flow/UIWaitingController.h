#pragma once
// A modal waiting overlay: a panel that fades in, blocks all input below it, turns a spinner
// while shown and fades out again. The UI of the waiting-screen state, and also driven directly
// (Show, OnUpdate, Hide) by screens without a flow state. Fades on the engine's frame time, so a
// paused game stops it. Lives on a scene object; main thread only.

#include "engine/serial/EnumNames.h"
#include "engine/ui/CanvasGroup.h"
#include "flow/UIBase.h"

namespace game {

class UIWaitingController final : public UIBase {
public:
    enum class State { PRESENTING = 0, PRESENTED = 1, DISMISSING = 2, DISMISSED = 3 };

    static constexpr float k_animDuration = 0.6f;
    static constexpr float k_spinnerDegressPerSecond = -360.0f;

    engine::Ref<engine::SceneObject> m_spinner;  // serialised
    engine::Ref<engine::CanvasGroup> m_group;    // serialised

    static void DescribeFields(engine::FieldList<UIWaitingController>& out_fields);

    // Starts the fade-in (from alpha 0) and blocks input; the overlay goes above its siblings.
    void Show();
    // Starts the fade-out (from alpha 1); input stays blocked until it has finished.
    void Hide();
    // The fade and spin step; whoever shows the overlay calls it once per frame.
    void OnUpdate();
    State GetState() const { return m_state; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void StartPresentingState() override;
    void UpdatePresentingState() override;
    void StartDismissingState() override { Hide(); }
    void UpdateDismissingState() override;
    void StartDismissedState() override { ShowContainer(false); }

private:
    void SetGroup(float in_alpha, bool in_blocksRaycasts);
    float GetAlpha() const;

    State m_state = State::DISMISSED;
    float m_stateTimer = 0.0f;
};

} // namespace game

ENGINE_ENUM_NAMES(game::UIWaitingController::State, PRESENTING, PRESENTED, DISMISSING, DISMISSED);
