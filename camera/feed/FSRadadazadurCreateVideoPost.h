#pragma once
// The video-post screen: a recorded selfie video's thumbnail in the photo frame with a play
// button; confirming stores thumbnail and video as a feed post, copies the video to the
// gallery and goes on to the share panel (over the age limit) or the feed. Leaving without
// confirming deletes the video file. The screen owns the thumbnail. Main thread only.

#include "camera/feed/Radadazadur.h"
#include "camera/feed/RadadazadurShare.h"
#include "camera/feed/RadadazadurWidgets.h"
#include "engine/core/Ref.h"
#include "flow/FlowState.h"
#include "flow/UIBMonoAnimated.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class CanvasGroup;
class Texture;
}

namespace game {

class FAMoviePlay;
class UISpriteSetter;

class UIRadadazadurCreateVideoPost final : public UIBMonoAnimated {
public:
    static constexpr const char* k_name = "UIRadadazadurCreateVideoPost";

    engine::Ref<UIRadadazadurFrame> m_frame;                       // serialised
    engine::Ref<engine::CanvasGroup> m_confirmButton;              // serialised
    engine::Ref<engine::CanvasGroup> m_sharePanel;                 // serialised
    std::vector<engine::Ref<FARadadazadurSharePost>> m_shareActions;  // serialised
    engine::Ref<FAMoviePlay> m_playAction;                         // serialised
    engine::Ref<UISpriteSetter> m_shareIcon;                       // serialised

    static void DescribeFields(engine::FieldList<UIRadadazadurCreateVideoPost>& out_fields);
    void Setup(std::shared_ptr<engine::Texture> in_thumbnail, std::string in_videoFilePath);
    void ConfirmPost();
    void ShowSharePanel(const Radadazadur::PostData& in_post);
    bool IsConfirmed() const { return m_confirmed; }

protected:
    void OnFirstFrame() override;
    void StartInitializationState() override;
    void UpdateActiveState() override;
    void StartDismissedState() override;

private:
    std::shared_ptr<engine::Texture> m_thumbnail;
    std::string m_videoFilePath;
    RadadazadurSharePanelFade m_sharePanelFade;
    bool m_initialDismiss = true;
    bool m_confirmed = false;
};

class FSRadadazadurCreateVideoPost final : public FlowState, public IFSRadadazadurCreatePost {
public:
    static constexpr const char* k_templatePath = "Prefabs/Radadazadur/UIRadadazadurCreateVideoPost";

    FSRadadazadurCreateVideoPost(std::shared_ptr<engine::Texture> in_thumbnail, std::string in_videoFilePath);

    bool AllowOtherStatesToPresentDuringDismissal() override { return false; }
    FlowStateType GetFlowStateType() const override { return FlowStateType::RADADAZADUR_CREATE_VIDEO; }
    FlowStateLayer GetFlowStateLayer() const override { return FlowStateLayer::MODAL; }
    UIRadadazadurCreateVideoPost* GetCreateUI() const { return m_createUI.Get(); }
    void ConfirmPost() override;

protected:
    bool InstantiateUI() override;
    std::string GetUITemplatePath() const override { return k_templatePath; }
    void StartPresentingState() override;
    void StartActiveState() override;

private:
    engine::Ref<UIRadadazadurCreateVideoPost> m_createUI;
};

} // namespace game
