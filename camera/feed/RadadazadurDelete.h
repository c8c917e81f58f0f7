#pragma once
// Deleting a feed post: the delete button's action (asking first, or at once from the
// confirmation's own button) and the confirmation dialog pushed over the feed, while which the
// feed does not scroll. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "flow/FlowState.h"
#include "flow/IFlowAction.h"
#include "flow/UIBMonoAnimated.h"

namespace game {

class UIRadadazadurPost;

class FARadadazadurDeletePost final : public engine::Component, public IFlowActionMono {
public:
    engine::Ref<UIRadadazadurPost> Post;  // serialised, or the view among the parents
    bool AskForConfirmation = true;       // serialised

    static void DescribeFields(engine::FieldList<FARadadazadurDeletePost>& out_fields);
    FlowActionResult Execute(FlowState& in_state) override { return Execute(in_state, Post.Get(), AskForConfirmation); }
    static FlowActionResult Execute(FlowState& in_state, UIRadadazadurPost* in_view, bool in_askForConfirmation);

protected:
    void OnCreate() override;
};

class FSRadadazadurConfirmDelete final : public FlowState {
public:
    static constexpr const char* k_templatePath = "Prefabs/Radadazadur/UIRadadazadurConfirmDelete";

    explicit FSRadadazadurConfirmDelete(UIRadadazadurPost* in_view);

    bool AllowOtherStatesToPresentDuringDismissal() override { return true; }
    FlowStateType GetFlowStateType() const override { return FlowStateType::RADADAZADUR_DELETE; }
    FlowStateLayer GetFlowStateLayer() const override { return FlowStateLayer::MODAL; }

protected:
    bool InstantiateUI() override;
    std::string GetUITemplatePath() const override { return k_templatePath; }

private:
    engine::Ref<UIRadadazadurPost> m_post;
};

class UIRadadazadurConfirmDelete final : public UIBMonoAnimated {
public:
    static constexpr const char* k_name = "UIRadadazadurConfirmDelete";
    static void DescribeFields(engine::FieldList<UIRadadazadurConfirmDelete>& out_fields);

protected:
    void StartInitializationState() override;
    void StartDismissedState() override;
};

} // namespace game
