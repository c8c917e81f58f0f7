/*
 * Shows a finished recording and turns it into a stored post once the player confirms. The flow
 * state builds the screen in its own constructor and hands it the thumbnail and file path through
 * Setup; after that the screen keeps both, and the state forwards ConfirmPost and links itself
 * before presenting. m_confirmed joins the two ends of the screen's life: it is set once a post is
 * stored, and StartDismissedState reads it to decide whether the video file goes.
 */
#include "camera/feed/FSRadadazadurCreateVideoPost.h"

#include "camera/feed/RadadazadurHooks.h"
#include "camera/feed/RadadazadurPosting.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Texture.h"
#include "engine/serial/Fields.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/actions/FAMoviePlay.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/Time.h"
#include "framework/data/UISpriteSetter.h"
#include "progress/StatService.h"

#include <filesystem>

namespace game {

void UIRadadazadurCreateVideoPost::DescribeFields(engine::FieldList<UIRadadazadurCreateVideoPost>& out_fields) {
    out_fields.Add("m_UIContainer", &UIRadadazadurCreateVideoPost::m_UIContainer)
        .Add("m_activeAfterInitialization", &UIRadadazadurCreateVideoPost::m_activeAfterInitialization)
        .Add("m_frame", &UIRadadazadurCreateVideoPost::m_frame)
        .Add("m_confirmButton", &UIRadadazadurCreateVideoPost::m_confirmButton)
        .Add("m_sharePanel", &UIRadadazadurCreateVideoPost::m_sharePanel)
        .Add("m_shareActions", &UIRadadazadurCreateVideoPost::m_shareActions)
        .Add("m_playAction", &UIRadadazadurCreateVideoPost::m_playAction)
        .Add("m_shareIcon", &UIRadadazadurCreateVideoPost::m_shareIcon);
}

void UIRadadazadurCreateVideoPost::OnFirstFrame() {
    UIBMonoAnimated::OnFirstFrame();
    if (UISpriteSetter* icon = m_shareIcon.Get()) icon->SetSprite(RadadazadurShare::k_shareIcon);
}

void UIRadadazadurCreateVideoPost::StartInitializationState() {
    UIBMonoAnimated::StartInitializationState();
    // Without a child of this name, m_UIContainer keeps whatever reference it already held.
    if (engine::Transform* container = GetObject().GetTransform().Find("AspectRatioContainer")) m_UIContainer = &container->GetObject();
    RadadazadurShare::SetPanel(m_sharePanel.Get(), 0.0f, false);
}

void UIRadadazadurCreateVideoPost::Setup(std::shared_ptr<engine::Texture> in_thumbnail, std::string in_videoFilePath) {
    m_thumbnail = std::move(in_thumbnail);
    m_videoFilePath = std::move(in_videoFilePath);
    if (UIRadadazadurFrame* frame = m_frame.Get()) {
        frame->SetTexture(m_thumbnail);
        frame->SetCharacter(RadadazadurPosting::ActiveCustomer());
    }
    if (FAMoviePlay* play = m_playAction.Get()) play->SetMoviePath(m_videoFilePath);
}

// A failed attempt leaves m_confirmed false, so another tap tries again, and leaving the screen
// still deletes the video.
void UIRadadazadurCreateVideoPost::ConfirmPost() {
    if (m_confirmed) return;  // a second tap posts nothing more
    std::optional<Radadazadur::PostData> post;
    if (m_thumbnail == nullptr || m_videoFilePath.empty()) {
        engine::Log::Warning("UIRadadazadurCreateVideoPost::ConfirmPost", "Failed to create unique file name (no thumbnail or no video); nothing is posted");
    } else {
        post = RadadazadurPosting::StorePicturePost(*m_thumbnail, m_videoFilePath, "UIRadadazadurCreateVideoPost::ConfirmPost");
    }
    if (!post) {
        RadadazadurPosting::ShowFailure(GetFlowState());
        return;
    }
    // Runs only after the post is stored, and its result is not checked: a failed gallery copy
    // does not undo the post.
    RadadazadurHooks::SaveVideoToAlbum(m_videoFilePath);
    RadadazadurHooks::LogEvent(RadadazadurPosting::k_uploadEvent, RadadazadurPosting::k_uploadEvent, "UploadingVideo");
    // Must be set before the screen can be dismissed, or StartDismissedState would delete the
    // video file the new post was made with.
    m_confirmed = true;
    // With no age hook installed this reads as false, and the player goes straight to the feed.
    if (RadadazadurHooks::IsUserOverAgeLimit()) {
        ShowSharePanel(*post);
    } else {
        RadadazadurPosting::ReplaceByFeed(GetFlowState());
    }
}

void UIRadadazadurCreateVideoPost::ShowSharePanel(const Radadazadur::PostData& in_post) {
    m_sharePanelFade.Start();
    if (engine::CanvasGroup* confirm = m_confirmButton.Get()) {
        confirm->m_interactable = false;
        confirm->m_blocksRaycasts = false;
    }
    RadadazadurShare::SetPanel(m_sharePanel.Get(), 0.0f, true);
    RadadazadurShare::PrepareActions(m_shareActions, in_post);
}

void UIRadadazadurCreateVideoPost::UpdateActiveState() {
    UIBMonoAnimated::UpdateActiveState();
    m_sharePanelFade.Step(Time::GetDeltaTime(TimeChannel::GAME), m_sharePanel.Get(), m_confirmButton.Get());
}

// The first entry only hides the container, because m_initialDismiss is still true. A later entry
// is a real departure: it releases the thumbnail and, if nothing was confirmed, removes the
// recording.
void UIRadadazadurCreateVideoPost::StartDismissedState() {
    ShowContainer(false);
    if (!m_initialDismiss) {
        if (m_thumbnail != nullptr) m_thumbnail->Destroy();
        m_thumbnail.reset();
        // The frame was given this same texture in Setup, so it has to let go of it once the
        // texture is destroyed.
        if (UIRadadazadurFrame* frame = m_frame.Get()) frame->SetTexture(nullptr);
        if (!m_confirmed) {
            std::error_code ignored;
            if (!m_videoFilePath.empty()) std::filesystem::remove(m_videoFilePath, ignored);
            RadadazadurHooks::LogEvent(RadadazadurPosting::k_uploadEvent, RadadazadurPosting::k_uploadEvent, "");
        }
    }
    m_initialDismiss = false;
    UIBMonoAnimated::StartDismissedState();
}

FSRadadazadurCreateVideoPost::FSRadadazadurCreateVideoPost(std::shared_ptr<engine::Texture> in_thumbnail, std::string in_videoFilePath)
    : FlowState("RadadazadurCreateVideoPost", UIAcquisitionMethod::INSTANTIATE) {
    // The base part is complete by now, so virtual calls made during this step reach this class's
    // overrides, such as GetUITemplatePath.
    FSRadadazadurCreateVideoPost::InstantiateUI();
    if (UIRadadazadurCreateVideoPost* ui = m_createUI.Get()) {
        ui->Setup(std::move(in_thumbnail), std::move(in_videoFilePath));
        return;
    }
    // Without its screen the recording cannot be posted: nothing of it is kept.
    engine::Log::Warning("FSRadadazadurCreateVideoPost", "no video-post screen; the recording '{}' is dropped", in_videoFilePath);
    // Both parameters are still intact here, since they are moved from only in the branch that
    // returns.
    if (in_thumbnail != nullptr) in_thumbnail->Destroy();
    std::error_code ignored;
    if (!in_videoFilePath.empty()) std::filesystem::remove(in_videoFilePath, ignored);
}

// Succeeds only if the created screen is of the expected type; with any other, the cast gives null
// and the constructor drops the recording.
bool FSRadadazadurCreateVideoPost::InstantiateUI() {
    if (!FlowState::InstantiateUI()) return false;
    if (m_createUI.Get() == nullptr) m_createUI = dynamic_cast<UIRadadazadurCreateVideoPost*>(GetUI());
    return m_createUI.Get() != nullptr;
}

void FSRadadazadurCreateVideoPost::StartPresentingState() {
    // Made in the constructor, the screen could not hold the state yet.
    if (UIRadadazadurCreateVideoPost* ui = m_createUI.Get()) ui->LinkToFlowState(this);
    FlowState::StartPresentingState();
}

void FSRadadazadurCreateVideoPost::StartActiveState() {
    FlowState::StartActiveState();
    // Counted when the screen becomes active, not when a post is confirmed.
    if (StatService* stats = GlobalDirector::Service<StatService>()) stats->HandleEvent("selfies");
}

void FSRadadazadurCreateVideoPost::ConfirmPost() {
    if (UIRadadazadurCreateVideoPost* ui = m_createUI.Get()) ui->ConfirmPost();
}

} // namespace game
