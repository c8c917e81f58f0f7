/*
 * Ties the presenting and dismissing steps of a UI to the animations below it: starting a step
 * sets them off, and its update fires the completing action once none is tweening.
 */
#include "flow/UIBMonoAnimated.h"

#include "engine/core/SceneObject.h"
#include "engine/serial/Fields.h"

namespace game {

void UIBMonoAnimated::DescribeFields(engine::FieldList<UIBMonoAnimated>& out_fields) {
    out_fields.Inherit<UIBase>();
}

void UIBMonoAnimated::StartPresentingState() {
    UIBase::StartPresentingState();
    // The search runs on the first presentation and its result is kept, so animations added later
    // are not played.
    if (!m_monos) FindMonos();
    PresentMonos(true);
}

void UIBMonoAnimated::UpdatePresentingState() {
    // With no animations found, the step completes on its first update.
    if (!AreMonosAnimating()) Fire(FlowStateFSM::Action::PRESENT_COMPLETE);
}

void UIBMonoAnimated::StartDismissingState() {
    PresentMonos(false);
    InteractionOff();
}

void UIBMonoAnimated::UpdateDismissingState() {
    // The animations have hidden the content; the container stays on.
    if (!AreMonosAnimating()) Fire(FlowStateFSM::Action::DISMISS_COMPLETE);
}

void UIBMonoAnimated::FindMonos() {
    std::vector<IMonoBasedUIAnimation*> found;
    GetObject().GetComponentsInChildren(found, true);
    m_monos.emplace(found.begin(), found.end());
}

void UIBMonoAnimated::PresentMonos(bool in_show) {
    // A dismissal before any presentation finds no collection, so it plays nothing and completes
    // at once.
    if (!m_monos) return;
    for (const engine::Ref<IMonoBasedUIAnimation>& entry : *m_monos) {
        if (IMonoBasedUIAnimation* mono = entry.Get()) mono->ShowUI(in_show);
    }
}

bool UIBMonoAnimated::AreMonosAnimating() const {
    if (!m_monos) return false;
    for (const engine::Ref<IMonoBasedUIAnimation>& entry : *m_monos) {
        if (IMonoBasedUIAnimation* mono = entry.Get(); mono != nullptr && mono->IsTweening()) return true;
    }
    return false;
}

} // namespace game
