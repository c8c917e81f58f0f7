/*
 * Reacts to changes of the photobooth's backdrop and takes the customer's picture over several
 * frames. BackgroundTool listens to the backdrop only between Activate and Deactivate, and each
 * change adds score and sound. CameraTool is a small state machine kept in m_step: Execute starts
 * it, OnFrame moves it on by one step per call, and Finish restores the canvas and hands the
 * picture over. Until m_step is IDLE again, Execute refuses a new picture.
 */
#include "hair/tools/BackgroundTool.h"

#include "hair/salon/PhotoboothBackground.h"

#include "character/animation/CharacterAnimationService.h"
#include "flow/FlowService.h"
#include "framework/core/LocalDirector.h"
#include "progress/activity/ActivityValidationService.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/serial/Fields.h"
#include "engine/ui/Canvas.h"

namespace game {
namespace {

template <class T> T* SceneService() {
    LocalDirector* director = LocalDirector::GetInstance();
    return director != nullptr ? director->GetService<T>() : nullptr;
}

} // namespace

// --- The background tool

BackgroundTool::BackgroundTool() : m_photoboothBackground(PhotoboothBackground::Find()) {}

void BackgroundTool::Activate() {
    // Looks again when the constructor found no backdrop or the one it found is gone.
    if (m_photoboothBackground.Get() == nullptr) m_photoboothBackground = PhotoboothBackground::Find();
    if (PhotoboothBackground* background = m_photoboothBackground.Get()) {
        // The callback captures this tool, so Deactivate has to remove it by the kept id.
        m_handler = background->AddBackgroundChangedHandler([this] { OnBackgroundChanged(); });
    }
}

void BackgroundTool::Deactivate() {
    if (PhotoboothBackground* background = m_photoboothBackground.Get()) background->RemoveBackgroundChangedHandler(m_handler);
    m_handler = 0;
}

void BackgroundTool::OnBackgroundChanged() {
    AddScore(1.0f);
    PlayAudio();
}

void BackgroundTool::EndInput() {
    if (CharacterAnimationService* animation = SceneService<CharacterAnimationService>()) {
        animation->HandleEvent(CharacterAnimationService::EventTrigger::POSE);
    }
}

// --- The camera button

void CameraTool::DescribeFields(engine::FieldList<CameraTool>& out_fields) {
    out_fields.Add("m_backgroundCanvas", &CameraTool::m_backgroundCanvas);
}

FlowActionResult CameraTool::Execute(FlowState&) {
    const FlowService* flow = SceneService<FlowService>();
    // A second press while a picture is under way also ends here, so m_renderMode cannot be
    // overwritten with the switched mode.
    if (flow == nullptr || !flow->IsReadyForStateChange() || m_step != Step::IDLE) return FlowActionResult::NOT_EXECUTED;
    const SalonPictureSlot* slot = GetWorld().GetContext().Find<SalonPictureSlot>();
    if (slot == nullptr || !slot->m_render) {
        engine::Log::Warning("CameraTool::Execute", "no picture camera is installed; no picture is taken");
        return FlowActionResult::EXECUTED;
    }
    // The backdrop's canvas is drawn by the picture camera only in world space: switch it for one frame.
    if (engine::Canvas* canvas = m_backgroundCanvas.Get()) {
        // Kept so that Finish can put the canvas back. Without a canvas it stays empty and the
        // picture is asked for at once.
        m_renderMode = canvas->m_renderMode;
        canvas->m_renderMode = engine::CanvasRenderMode::WORLD_SPACE;
        m_step = Step::CANVAS_SWITCHED;
        return FlowActionResult::EXECUTED;
    }
    AskForPicture();
    return FlowActionResult::EXECUTED;
}

void CameraTool::AskForPicture() {
    const SalonPictureSlot* slot = GetWorld().GetContext().Find<SalonPictureSlot>();
    m_picture = slot != nullptr && slot->m_render ? slot->m_render(k_pictureSize, k_pictureSize) : nullptr;
    // Set before the null test, because Finish takes the step back to IDLE within the same call.
    m_step = Step::PICTURE_ASKED;  // the picture is filled at the end of this frame
    if (m_picture == nullptr) {
        engine::Log::Warning("CameraTool::AskForPicture", "the scene has no picture camera; no picture is taken");
        Finish();
    }
}

// The else keeps one call from both asking for a picture and finishing it, since the texture is
// not filled until the frame ends.
void CameraTool::OnFrame() {
    if (m_step == Step::CANVAS_SWITCHED) {
        AskForPicture();
    } else if (m_step == Step::PICTURE_ASKED) {
        Finish();
    }
}

// Puts the canvas back before any early return, so a failed or dropped picture does not leave the
// backdrop in world space.
void CameraTool::Finish() {
    if (engine::Canvas* canvas = m_backgroundCanvas.Get(); canvas != nullptr && m_renderMode) canvas->m_renderMode = *m_renderMode;
    m_renderMode.reset();
    m_step = Step::IDLE;
    std::shared_ptr<engine::Texture> picture = std::move(m_picture);
    if (picture == nullptr) return;
    const FlowService* flow = SceneService<FlowService>();
    const SalonPictureSlot* slot = GetWorld().GetContext().Find<SalonPictureSlot>();
    // Tested again because frames have passed since Execute and the flow may have become busy. The
    // score is added only after the picture is posted.
    if (flow == nullptr || !flow->IsReadyForStateChange() || slot == nullptr || !slot->m_post) {
        engine::Log::Info("CameraTool::Finish", "the flow is busy; the picture is dropped");
        return;  // the picture goes with its last owner
    }
    slot->m_post(std::move(picture));
    if (ActivityValidationService* validation = SceneService<ActivityValidationService>()) {
        validation->AddScoreToSubTask(1.0f, k_rewardName, glm::vec3(0.0f));
    }
}

} // namespace game
