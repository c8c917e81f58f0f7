/*
 * Runs the photo shoot's screen: the avatars pose, the camera takes a picture after each delay,
 * and the picture goes into the first free frame while that frame's speech bubble enters and
 * pulses. A presenting update handles poses, capture and bubbles in that order, with m_photosTaken
 * driving both the poses and the end of the shoot. Pictures are registered with the scene's
 * EventPhotoService, which destroys them, while the frames share the same textures. The flow state
 * finds this UI in the scene and leaves for the main menu on the "finish" message.
 */
#include "camera/event/FSEventPhotos.h"

#include "camera/event/EventPhotoService.h"
#include "camera/event/EventSceneController.h"
#include "camera/feed/RadadazadurWidgets.h"
#include "camera/render/RenderCamera.h"
#include "character/animation/CharacterAnimationService.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/serial/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "flow/FlowService.h"
#include "flow/UIAnimations.h"
#include "flow/effects/FlashEffect.h"
#include "flow/states/FSDialogs.h"
#include "framework/core/ArrayUtils.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/LocalDirector.h"
#include "framework/core/Time.h"
#include "framework/data/TextLocalisationMono.h"
#include "framework/media/AudioService.h"
#include "progress/activity/ActivityPublisherHooks.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace game {

namespace {

using Trigger = CharacterAnimationService::EventTrigger;

void PlaySound(const char* in_sound) {
    if (AudioService* audio = GlobalDirector::Service<AudioService>()) audio->Play2DSound(in_sound);
}

EventPhotoService* PhotoService() {
    LocalDirector* director = LocalDirector::GetInstance();
    return director != nullptr ? director->GetService<EventPhotoService>() : nullptr;
}

// The frame time of the platform, not of a game clock: bubbles and the rainbow keep their pace
// whatever the game's time scale.
float PlatformDeltaTime(const engine::Component& in_component) { return in_component.GetWorld().GetClock().GetUnscaledDeltaTime(); }

engine::RectTransform* RectOf(const engine::Ref<engine::SceneObject>& in_object) {
    engine::SceneObject* object = in_object.Get();
    // Null when the reference is empty and also when the object has a plain transform instead of a
    // RectTransform.
    return object != nullptr ? dynamic_cast<engine::RectTransform*>(&object->GetTransform()) : nullptr;
}

// Compares positions local to the parent, so both rectangles need the same parent and no scale or
// rotation of their own. The comparisons are strict: spans of 0 to 100 and 100 to 200 touch but do
// not overlap.
bool Overlaps(const engine::RectTransform& in_a, const engine::RectTransform& in_b) {
    const glm::vec2 aMin = glm::vec2(in_a.GetLocalPosition()) + in_a.GetRect().m_min;
    const glm::vec2 bMin = glm::vec2(in_b.GetLocalPosition()) + in_b.GetRect().m_min;
    const glm::vec2 aMax = aMin + in_a.GetRect().m_size;
    const glm::vec2 bMax = bMin + in_b.GetRect().m_size;
    return aMin.x < bMax.x && bMin.x < aMax.x && aMin.y < bMax.y && bMin.y < aMax.y;
}

void ShowFrameAnimations(UIPhotoFrame& io_frame, bool in_show, bool in_instant) {
    std::vector<IMonoBasedUIAnimation*> animations;
    // Collects the animations of the frame object itself, whatever their kind, through their
    // common interface.
    io_frame.GetObject().GetComponents(animations);
    for (IMonoBasedUIAnimation* animation : animations) {
        if (in_instant) {
            animation->ShowUIInstant(in_show);
        } else {
            animation->ShowUI(in_show);
        }
    }
}

} // namespace

void UIEventPhotos::DescribeFields(engine::FieldList<UIEventPhotos>& out_fields) {
    out_fields.Add("m_activeAfterInitialization", &UIEventPhotos::m_activeAfterInitialization)
        .Add("PhotoFrames", &UIEventPhotos::PhotoFrames)
        .Add("m_background", &UIEventPhotos::m_background)
        .Add("m_rainbow", &UIEventPhotos::m_rainbow)
        .Add("m_speechBubbles", &UIEventPhotos::m_speechBubbles);
}

void UIEventPhotos::StartInitializationState() {
    // Without a child named "UI" the container stays unset, and FindFrames searches from this
    // object instead.
    if (engine::Transform* container = GetObject().GetTransform().Find("UI")) m_UIContainer = &container->GetObject();
    LocalDirector* director = LocalDirector::GetInstance();
    // May be null. The later uses check for it, so the shoot can go on without poses.
    m_characterAnimation = director != nullptr ? director->GetService<CharacterAnimationService>() : nullptr;
    m_photoBuffer.clear();
    m_camera = RenderCamera::Instance(GetWorld());
    if (m_camera.Get() == nullptr) engine::Log::Error("UIEventPhotos::Initialize", "the scene has no RenderCamera; the shoot takes no pictures");
    m_eventSceneController = GetWorld().FindComponent<EventSceneController>();
    // The text keys count from 1: index 0 gives the key ending in "_1".
    for (std::size_t i = 0; i < k_bubbleTextCount; ++i) m_bubbleTextKeys[i] = "LABEL_TUTORIAL_EVENT_PIC_" + std::to_string(i + 1);
}

void UIEventPhotos::FindFrames() {
    // Frames assigned in the data take precedence, and frames found once are kept for later
    // presentations.
    if (!PhotoFrames.empty()) return;
    engine::SceneObject* root = m_UIContainer.Get() != nullptr ? m_UIContainer.Get() : &GetObject();
    // The argument true includes inactive frames, which are switched on afterwards.
    for (UIPhotoFrame* frame : root->GetComponentsInChildren<UIPhotoFrame>(true)) PhotoFrames.emplace_back(frame);
}

void UIEventPhotos::StartPresentingState() {
    UIBase::StartPresentingState();
    FlashEffect::KillFlash();
    FindFrames();
    for (const engine::Ref<UIPhotoFrame>& ref : PhotoFrames) {
        UIPhotoFrame* frame = ref.Get();
        if (frame == nullptr) continue;
        // A null texture is what marks a frame as free for AddPhotoImage, so the pictures of an
        // earlier presentation must be cleared here.
        frame->SetTexture(nullptr);
        if (engine::RawImage* image = frame->Image()) image->SetColor(glm::vec4(1.0f));
        frame->GetObject().SetActive(true);
    }
    // Pictures taken before the frames were known take their places now.
    std::vector<std::shared_ptr<engine::Texture>> buffered;
    // The buffer is emptied into a local list first, because AddPhotoImage pushes back into
    // m_photoBuffer when there are still no frames; looping over the member itself would then
    // break the loop.
    buffered.swap(m_photoBuffer);
    for (std::shared_ptr<engine::Texture>& texture : buffered) AddPhotoImage(std::move(texture));

    if (EventSceneController* controller = m_eventSceneController.Get()) controller->SetCharacterArrangement("Arrangement");
    if (m_characterAnimation != nullptr) {
        // Holds the avatars at the end of a pose so that they stand still for the camera.
        // UpdatePoses lifts it after the last pose.
        m_characterAnimation->FreezeAfterAnimation(true);
        m_characterAnimation->SetPoseMode(true);
        // The pose for the first picture. The later ones follow from UpdatePoses.
        m_characterAnimation->HandleEvent(Trigger::POSENOMIX);
    }
    m_currentCaptureTime = 0.0f;
    m_photosTaken = 0;
    m_animationsPlayed = 0;
    m_posesDone = false;

    // Shuffled once per presentation and then dealt in order, so a text repeats only after the
    // whole set has been used.
    ArrayUtils::Shuffle(std::span<std::string>(m_bubbleTextKeys));
    m_bubbleTextKeyIndex = 0;
    m_bubbleAnimData.clear();
    for (const engine::Ref<engine::SceneObject>& ref : m_speechBubbles) {
        engine::SceneObject* bubble = ref.Get();
        if (bubble == nullptr) continue;
        if (TextLocalisationMono* text = bubble->GetComponentInChildren<TextLocalisationMono>(true)) {
            text->SetText(m_bubbleTextKeys[m_bubbleTextKeyIndex]);
            m_bubbleTextKeyIndex = (m_bubbleTextKeyIndex + 1) % k_bubbleTextCount;
        }
        // Entry i belongs to frame i, so m_speechBubbles has to be in the order of PhotoFrames. A
        // null bubble is skipped, which moves those after it up by one.
        m_bubbleAnimData.push_back({SpeechBubbleAnimState::NONE, 0.0f, bubble->GetComponent<UIAnimationPosition>(), bubble});
    }
}

// Asks for one new pose per picture taken. It runs before UpdateCapture, so the pose changes in
// the update after a picture and not before it is rendered. With three pictures, the starting pose
// is followed by three more, and the freeze ends in the same call as the last.
void UIEventPhotos::UpdatePoses() {
    if (m_posesDone) return;
    if (m_animationsPlayed < m_photosTaken) {
        if (m_characterAnimation != nullptr) m_characterAnimation->HandleEvent(Trigger::POSENOMIX);
        ++m_animationsPlayed;
    }
    if (m_photosTaken >= k_photos) {
        m_posesDone = true;
        if (m_characterAnimation != nullptr) m_characterAnimation->FreezeAfterAnimation(false);
    }
}

void UIEventPhotos::UpdateCapture() {
    // Three pictures per shoot: a capture past the frames would only make a texture nobody shows.
    if (m_photosTaken >= k_photos) return;
    // Captures follow the game clock, so stopping or slowing game time delays them, unlike the
    // bubbles.
    m_currentCaptureTime += Time::GetDeltaTime(TimeChannel::GAME);
    if (m_currentCaptureTime < k_captureDelay) return;
    // Restarts from zero and drops the excess, so a very long frame gives one picture, not
    // several.
    m_currentCaptureTime = 0.0f;
    // Counted before the camera is checked: the number of pictures ends the shoot even when none
    // can be rendered.
    ++m_photosTaken;
    if (RenderCamera* camera = m_camera.Get()) {
        AddPhotoImage(camera->Render(k_captureSize, k_captureSize));
    } else {
        // AddPhotoImage plays this sound itself, so it is needed here only for the case without a
        // camera.
        PlaySound("UI_PhotoShutter");
    }
}

// Returns how many bubbles were already done when they were visited. One that finishes in this
// pass is counted in the next update.
int UIEventPhotos::UpdateBubbles() {
    int done = 0;
    const float dt = PlatformDeltaTime(*this);
    for (std::size_t i = 0; i < m_bubbleAnimData.size(); ++i) {
        SpeechBubbleAnimData& bubble = m_bubbleAnimData[i];
        switch (bubble.m_state) {
        case SpeechBubbleAnimState::DONE: ++done; break;
        case SpeechBubbleAnimState::PULSING: {
            // Capped at the full duration so that the last step lands on the end of the curve. The
            // scale goes from 1 to 1.2 at half time and back to 1.
            bubble.m_timer = std::min(bubble.m_timer + dt, k_bubblePulseDuration);
            const float swell = std::sin(bubble.m_timer / k_bubblePulseDuration * glm::pi<float>());
            if (engine::SceneObject* object = bubble.m_transform.Get()) object->GetTransform().SetLocalScale(glm::vec3(1.0f + 0.2f * swell));
            if (bubble.m_timer >= k_bubblePulseDuration) bubble.m_state = SpeechBubbleAnimState::DONE;
            break;
        }
        // A bubble set to ENTRY by UpdateCapture is looked at in the same update, so its tween
        // must already be reported as running. Without an entry animation the pulse starts at
        // once.
        case SpeechBubbleAnimState::ENTRY:
            if (bubble.m_entryAnim.Get() == nullptr || !bubble.m_entryAnim->IsTweening()) {
                bubble.m_state = SpeechBubbleAnimState::PULSING;
                PlaySound("UI_TutorialBubble");
                // The last bubble in the list adds the cheering to its own sound.
                if (i + 1 == m_bubbleAnimData.size()) PlaySound("UI_Cheering");
            }
            break;
        // Still waiting for its picture, so it is not counted and keeps the presentation open.
        case SpeechBubbleAnimState::NONE: break;
        }
    }
    return done;
}

void UIEventPhotos::UpdatePresentingState() {
    UpdatePoses();
    UpdateCapture();
    const int done = UpdateBubbles();
    // With no bubbles, zero equals zero and the number of pictures alone decides.
    if (done == static_cast<int>(m_bubbleAnimData.size()) && m_photosTaken >= k_photos) Fire(FlowStateFSM::Action::PRESENT_COMPLETE);
}

// The texture must not be null. It is a by-value copy of the pointer, so moving it away leaves the
// caller's own reference intact.
void UIEventPhotos::RegisterPhoto(std::shared_ptr<engine::Texture> in_texture) {
    if (EventPhotoService* service = PhotoService()) {
        service->RegisterTexture(std::move(in_texture));
    } else {
        engine::Log::Warning("UIEventPhotos::AddPhotoImage", "no EventPhotoService; the picture is released");
        in_texture->Destroy();
    }
}

void UIEventPhotos::AddPhotoImage(std::shared_ptr<engine::Texture> in_texture) {
    PlaySound("UI_PhotoShutter");
    if (in_texture == nullptr) return;
    // The frames are looked up when presenting starts. Pictures that arrive earlier wait in the
    // buffer and are not lost.
    if (PhotoFrames.empty()) {
        m_photoBuffer.push_back(std::move(in_texture));
        return;
    }
    for (std::size_t i = 0; i < PhotoFrames.size(); ++i) {
        UIPhotoFrame* frame = PhotoFrames[i].Get();
        // Takes the first frame without a picture, so pictures fill the frames in list order, and
        // null references are passed over.
        if (frame == nullptr || frame->GetTexture() != nullptr) continue;
        RegisterPhoto(in_texture);
        frame->SetTexture(in_texture);
        if (engine::RawImage* image = frame->Image()) image->SetColor(glm::vec4(1.0f));
        ShowFrameAnimations(*frame, true, false);
        // There may be fewer bubbles than frames; a frame beyond the last bubble shows its picture
        // alone.
        if (i < m_bubbleAnimData.size()) {
            if (UIAnimationPosition* entry = m_bubbleAnimData[i].m_entryAnim.Get()) entry->ShowUI(true);
            m_bubbleAnimData[i].m_state = SpeechBubbleAnimState::ENTRY;
        }
        return;
    }
    // Every frame is filled: the picture is shown nowhere.
    in_texture->Destroy();
}

void UIEventPhotos::StartPresentedState() {
    // Captures happen while presenting, so from here on no picture needs the avatars.
    if (EventSceneController* controller = m_eventSceneController.Get()) controller->DestroyAvatars();
}

void UIEventPhotos::StartActiveState() {
    if (!IsInteractionEnabled()) InteractionOn();
    for (const engine::Ref<UIPhotoFrame>& frame : PhotoFrames) {
        // The post screen switches off the frame that was tapped. This brings it back whenever the
        // screen is active again.
        if (frame.Get() != nullptr) frame->GetObject().SetActive(true);
    }
}

void UIEventPhotos::UpdateActiveState() {
    engine::RectTransform* rainbow = RectOf(m_rainbow);
    if (rainbow == nullptr) return;
    // Speed times the unscaled frame time, so the distance per second does not depend on the frame
    // rate.
    rainbow->SetAnchoredPosition(rainbow->GetAnchoredPosition() + glm::vec2(0.0f, k_rainbowSpeed * PlatformDeltaTime(*this)));
    if (const engine::RectTransform* background = RectOf(m_background); background != nullptr && !Overlaps(*rainbow, *background)) {
        // Back to the start once the rainbow has left the background entirely, which makes the
        // movement loop. Without a background it keeps moving.
        rainbow->SetAnchoredPosition(glm::vec2(0.0f));
    }
}

void UIEventPhotos::StartDismissingState() {
    UIBase::StartDismissingState();
    for (const engine::Ref<UIPhotoFrame>& frame : PhotoFrames) {
        // Hidden at once, without a tween, since the screen is already going away.
        if (frame.Get() != nullptr) ShowFrameAnimations(*frame.Get(), false, true);
    }
}

bool FSEventPhotos::AcquireUIFromScene() {
    engine::World* world = engine::World::Current();
    engine::SceneObject* object = world != nullptr ? world->FindObject(k_uiName) : nullptr;
    UIEventPhotos* ui = object != nullptr ? object->GetComponent<UIEventPhotos>() : nullptr;
    // Covers a missing world, a missing object and an object without the component. False tells
    // the caller that there is no UI to run.
    if (ui == nullptr) {
        engine::Log::Warning("FSEventPhotos::AcquireUIFromScene", "no '{}' in the scene; the shoot has no UI", k_uiName);
        return false;
    }
    // The UI learns its state before the state starts to use it.
    ui->Initialize(this);
    SetUI(ui);
    return true;
}

FlowActionResult FSEventPhotos::HandleGenericMessage(const std::string& in_message) {
    if (in_message != "finish") return FlowActionResult::NOT_EXECUTED;
    const ActivityPublisherHooks* hooks = ActivityPublisherHooks::Find();
    // When the hook is installed it takes over the scene change, and its result is passed on as it
    // is. The direct change below is the path without it.
    if (hooks != nullptr && hooks->m_changeSceneWithAd) return hooks->m_changeSceneWithAd(*this, "MainMenu");
    FlowService* flow = GetFlowService();
    // While the flow is busy nothing is changed, and the result says so.
    if (flow == nullptr || !flow->IsReadyForStateChange()) return FlowActionResult::NOT_EXECUTED;
    flow->ChangeScene("MainMenu");
    return FlowActionResult::EXECUTED;
}

FlowActionResult FSEventPhotos::HandleBackCommand() {
    FlowService* flow = GetFlowService();
    return flow != nullptr ? BackCommandUtils::BackCommandReturnToLobbyStyle(*flow, *this) : FlowActionResult::NOT_EXECUTED;
}

} // namespace game
