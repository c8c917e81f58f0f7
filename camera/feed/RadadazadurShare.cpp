/*
 * Passes a post's file to the share hooks and records the share only after a hook reports success.
 * PrepareActions has to give a button its post before the flow runs Execute, since the member
 * overload shares the stored copy. The static overload picks video or image, then sends the
 * analytics event and the stat event. The panel fade is separate: Start arms it and Step advances
 * it frame by frame until it returns true.
 */
#include "camera/feed/RadadazadurShare.h"

#include "camera/feed/RadadazadurHooks.h"
#include "character/model/CharacterUtils.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/serial/Fields.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/core/GlobalDirector.h"
#include "progress/StatService.h"

#include <fmt/format.h>

namespace game {

void FARadadazadurSharePost::DescribeFields(engine::FieldList<FARadadazadurSharePost>& out_fields) {
    out_fields.Add("m_shareType", &FARadadazadurSharePost::m_shareType);
}

FlowActionResult FARadadazadurSharePost::Execute(FlowState&) {
    Execute(m_postData, m_shareType);
    return FlowActionResult::EXECUTED;
}

FlowActionResult FARadadazadurSharePost::Execute(const Radadazadur::PostData& in_post, ShareType in_type) {
    // An empty path counts as no video, so the picture is shared instead.
    const bool isVideo = in_post.videoPath.has_value() && !in_post.videoPath->empty();
    // The type test comes first and short-circuits: a FACEBOOK share reaches no hook and ends as
    // not shared.
    const bool shared = in_type == ShareType::GENERIC &&
                        (isVideo ? RadadazadurHooks::ShareVideo(*in_post.videoPath) : RadadazadurHooks::ShareImage(in_post.imagePath));
    if (!shared) {
        engine::Log::Info("FARadadazadurSharePost::Execute", "the share service did not take '{}'; no share is reported",
                          isVideo ? *in_post.videoPath : in_post.imagePath);
        return FlowActionResult::NOT_EXECUTED;
    }
    SendShareMetrics(in_post, in_type, isVideo);
    if (StatService* stats = GlobalDirector::Service<StatService>()) stats->HandleEvent("shares");
    return FlowActionResult::EXECUTED;
}

std::string FARadadazadurSharePost::ShareLabel(std::string_view in_sceneName, bool in_isVideo, int in_character) {
    // Checked before the cast, so -1 or a number past the enum gives "none": a photo of nobody in
    // a scene named "SelfieRoom" yields "selfie_photo_none".
    const bool known = in_character >= 0 && in_character < static_cast<int>(Characters::COUNT);
    return fmt::format("{}_{}_{}", in_sceneName.find("Selfie") != std::string_view::npos ? "selfie" : "creepogram",
                       in_isVideo ? "video" : "photo", known ? CharacterUtils::CharacterToName(static_cast<Characters>(in_character)) : "none");
}

void FARadadazadurSharePost::SendShareMetrics(const Radadazadur::PostData& in_post, ShareType in_type, bool in_isVideo) {
    engine::World* world = engine::World::Current();
    const std::string scene = world != nullptr ? world->GetActiveSceneName() : std::string();
    // The scene name is the event's key and the label its value; without a world the scene is
    // empty and the label starts with "creepogram".
    RadadazadurHooks::LogEvent(in_type == ShareType::FACEBOOK ? "Social_Share_Completed_FB" : "Social_Share_Completed_OS", scene,
                               ShareLabel(scene, in_isVideo, in_post.character));
}

void RadadazadurShare::PrepareActions(std::span<const engine::Ref<FARadadazadurSharePost>> in_actions,
                                      const Radadazadur::PostData& in_post) {
    for (const engine::Ref<FARadadazadurSharePost>& ref : in_actions) {
        FARadadazadurSharePost* action = ref.Get();
        if (action == nullptr) continue;
        action->SetPostData(in_post);
        // A hidden button has been given the post too; nothing here switches it back on.
        if (action->GetShareType() != FARadadazadurSharePost::ShareType::GENERIC) action->GetObject().SetActive(false);
    }
}

void RadadazadurShare::SetPanel(engine::CanvasGroup* io_group, float in_alpha, bool in_input) {
    if (io_group == nullptr) return;
    io_group->SetAlpha(in_alpha);
    io_group->m_interactable = in_input;
    io_group->m_blocksRaycasts = in_input;
}

void RadadazadurSharePanelFade::Start() {
    m_tween.Initialise(0.0f, 0.6f, 0.0f, 1.0f, EasingType::LINEAR, EasingOption::NORMAL, 1);
    m_running = true;
}

bool RadadazadurSharePanelFade::Step(float in_dt, engine::CanvasGroup* io_sharePanel, engine::CanvasGroup* io_confirmButton) {
    if (!m_running) return false;
    const float a = m_tween.UpdateWithDeltaX(in_dt);
    if (io_sharePanel != nullptr) io_sharePanel->SetAlpha(a);
    // The two alphas add up to 1: with the panel at 0.25 the button is at 0.75.
    if (io_confirmButton != nullptr) io_confirmButton->SetAlpha(1.0f - a);
    // Cleared after the final alphas are applied; later calls return false until the next Start,
    // so the end is reported once.
    m_running = !m_tween.IsFinished();
    return !m_running;
}

} // namespace game
