/*
 * Deletes a feed post in one or two steps through a single action class. With confirmation asked
 * for, the action pushes a dialog state that remembers the post's view; that state then sets up
 * the action on the dialog's own button with the same view and no further question. Running this
 * second action makes the feed delete the post.
 */
#include "camera/feed/RadadazadurDelete.h"

#include "camera/feed/FSRadadazadur.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/serial/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/actions/FAMoviePlay.h"
#include "framework/data/TextLocalisationMono.h"
#include "framework/data/UISpriteSetter.h"
#include "flow/FlowService.h"

namespace game {

void FARadadazadurDeletePost::DescribeFields(engine::FieldList<FARadadazadurDeletePost>& out_fields) {
    out_fields.Add("Post", &FARadadazadurDeletePost::Post).Add("AskForConfirmation", &FARadadazadurDeletePost::AskForConfirmation);
}

// A reference that is already set wins. Otherwise the search climbs from this object itself, so
// the nearest enclosing view is taken.
void FARadadazadurDeletePost::OnCreate() {
    if (Post.Get() != nullptr) return;
    for (engine::Transform* t = &GetObject().GetTransform(); t != nullptr; t = t->GetParent()) {
        if (auto* view = t->GetObject().GetComponent<UIRadadazadurPost>()) {
            Post = view;
            return;
        }
    }
}

// Reports EXECUTED in every case, even if there is no view, flow service or feed and nothing
// happens.
FlowActionResult FARadadazadurDeletePost::Execute(FlowState& in_state, UIRadadazadurPost* in_view, bool in_askForConfirmation) {
    if (in_view == nullptr) return FlowActionResult::EXECUTED;
    if (in_askForConfirmation) {
        if (FlowService* flow = in_state.GetFlowService()) flow->PushState(std::make_shared<FSRadadazadurConfirmDelete>(in_view));
        return FlowActionResult::EXECUTED;
    }
    engine::World* world = engine::World::Current();
    if (UIRadadazadurFeed* feed = world != nullptr ? world->FindComponent<UIRadadazadurFeed>() : nullptr) feed->DeletePost(*in_view);
    return FlowActionResult::EXECUTED;
}

FSRadadazadurConfirmDelete::FSRadadazadurConfirmDelete(UIRadadazadurPost* in_view)
    : FlowState("RadadazadurConfirmDelete", UIAcquisitionMethod::INSTANTIATE), m_post(in_view) {}

bool FSRadadazadurConfirmDelete::InstantiateUI() {
    if (!FlowState::InstantiateUI()) return false;
    IFlowUI* ui = GetUI();
    // The dialog is useless without its delete action, so a missing one makes the whole step fail.
    auto* action = ui != nullptr ? ui->GetSceneObject().GetComponentInChildren<FARadadazadurDeletePost>(true) : nullptr;
    if (action == nullptr) return false;
    action->Post = m_post;
    // Must be false here, or the dialog's button would push another confirmation instead of
    // deleting.
    action->AskForConfirmation = false;
    return true;
}

void UIRadadazadurConfirmDelete::DescribeFields(engine::FieldList<UIRadadazadurConfirmDelete>& out_fields) {
    out_fields.Add("m_UIContainer", &UIRadadazadurConfirmDelete::m_UIContainer)
        .Add("m_activeAfterInitialization", &UIRadadazadurConfirmDelete::m_activeAfterInitialization);
}

void UIRadadazadurConfirmDelete::StartInitializationState() {
    UIBMonoAnimated::StartInitializationState();
    if (engine::Transform* container = GetObject().GetTransform().Find("Container")) m_UIContainer = &container->GetObject();
}

void UIRadadazadurConfirmDelete::StartDismissedState() {
    ShowContainer(false);
    UIBMonoAnimated::StartDismissedState();
}

} // namespace game
