/*
 * Places two panels from a single position value and tweens that value as the flow states change.
 * Starting to present or dismiss sets up a tween and plays a sound; each update then steps the
 * tween and fires the completing action once it has finished. The panels must have been found by
 * the initialisation state before they can move.
 */
#include "flow/UICurtain.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/serial/Fields.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/SceneObjectUtils.h"
#include "framework/core/Time.h"
#include "framework/media/AudioService.h"

namespace game {

namespace {

// A panel spans its anchors horizontally and the full height.
void PlaceAnchors(engine::SceneObject* in_panel, float in_minX, float in_maxX) {
    // Skipping an object without a rect transform is also what makes the static_cast below valid.
    if (in_panel == nullptr || !in_panel->HasRectTransform()) return;
    auto& rect = static_cast<engine::RectTransform&>(in_panel->GetTransform());
    rect.SetAnchorMin({in_minX, 0.0f});
    rect.SetAnchorMax({in_maxX, 1.0f});
}

} // namespace

void UICurtain::DescribeFields(engine::FieldList<UICurtain>& out_fields) {
    out_fields.Inherit<UIBase>();
}

UICurtain* UICurtain::Find() {
    engine::World* world = engine::World::Current();
    return world != nullptr ? world->FindComponent<UICurtain>(true) : nullptr;
}

void UICurtain::SetCurtainPositions(float in_position) {
    m_position = in_position;
    // Each panel is as wide as the parent. At -0.2 the left one spans -1.2 to -0.2 and the right
    // one 1.2 to 2.2, both outside; at 0.8 they span -0.2 to 0.8 and 0.2 to 1.2, overlapping
    // between 0.2 and 0.8.
    PlaceAnchors(m_leftContainer.Get(), in_position - 1.0f, in_position);
    PlaceAnchors(m_rightContainer.Get(), 1.0f - in_position, 2.0f - in_position);
}

void UICurtain::StartInitializationState() {
    engine::Transform* container = GetTransform().Find("UI");
    if (container == nullptr) {
        engine::Log::Error("UICurtain::StartInitializationState", "'{}' has no child \"UI\"; the curtain shows nothing",
                           GetObject().GetName());
        return;
    }
    m_UIContainer = &container->GetObject();
    // The one curtain of the run outlives every scene.
    GetObject().GetWorld().MakePersistent(GetTransform().GetRoot().GetObject());
    m_leftContainer = SceneObjectUtils::FindChildByName(container->GetObject(), "ContainerLeft");
    m_rightContainer = SceneObjectUtils::FindChildByName(container->GetObject(), "ContainerRight");
    // A warning is enough here, because PlaceAnchors skips a null panel and the states still run
    // to their end.
    if (m_leftContainer.Get() == nullptr || m_rightContainer.Get() == nullptr) {
        engine::Log::Warning("UICurtain::StartInitializationState", "'{}' lacks \"ContainerLeft\" or \"ContainerRight\"",
                             GetObject().GetName());
    }
}

void UICurtain::StartDismissedState() {
    ShowContainer(false);
    SetCurtainPositions(k_openPos);
}

void UICurtain::StartPresentingState() {
    ShowContainer(true);
    m_tween.Initialise(0.0f, k_duration, k_openPos, k_maxPos, EasingType::QUAD_EASE_INOUT, EasingOption::NORMAL, 1);
    SetCurtainPositions(k_openPos);
    PlaySound("UI_Transition");
}

void UICurtain::UpdatePresentingState() {
    if (StepTween()) Fire(FlowStateFSM::Action::PRESENT_COMPLETE);
}

// Interaction is already off: the flow service deactivates the curtain before opening it.
void UICurtain::StartDismissingState() {
    ShowContainer(true);
    // Starts from the closed position whatever m_position holds; the panels themselves first move
    // in the next StepTween.
    m_tween.Initialise(0.0f, k_duration, k_maxPos, k_openPos, EasingType::QUAD_EASE_INOUT, EasingOption::NORMAL, 1);
    PlaySound("UI_TransitionOut");
}

void UICurtain::UpdateDismissingState() {
    if (StepTween()) Fire(FlowStateFSM::Action::DISMISS_COMPLETE);
}

bool UICurtain::StepTween() {
    // The position is applied before the finished test, so the panels are at the end of the tween
    // when the completing action fires.
    SetCurtainPositions(m_tween.UpdateWithDeltaX(Time::GetDeltaTime(TimeChannel::APP)));
    return m_tween.IsFinished();
}

void UICurtain::CloseImmediately() {
    // The order matters: PRESENT has to set up the tween first, one step of the full duration then
    // finishes it, and the machine update can find it finished and complete the presentation
    // without waiting 0.6 seconds.
    Fire(FlowStateFSM::Action::PRESENT);
    m_tween.UpdateWithDeltaX(k_duration);
    SetCurtainPositions(k_maxPos);
    if (FlowStateFSM::Machine* machine = GetMachine()) machine->UpdateFSM();
}

void UICurtain::PlaySound(std::string_view in_soundId) {
    if (AudioService* audio = GlobalDirector::Service<AudioService>()) audio->Play2DSound(in_soundId, 0);
}

} // namespace game
