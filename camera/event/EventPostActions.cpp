/*
 * Carries a picture from its frame in the event scene to the feed. A tap copies the picture and
 * pushes a post state built from the frame's screen point and transform; the state's constructor
 * turns these into the starting values of the animations on the UI's container. The original frame
 * is hidden while the post presents and returns when the dismissal's movement is over. The second
 * action then replaces the current state with the feed, handing it the event validation before the
 * optional gift box.
 */
#include "camera/event/EventPostActions.h"

#include "camera/feed/FSRadadazadur.h"
#include "camera/feed/RadadazadurWidgets.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "flow/FlowService.h"
#include "flow/UIAnimations.h"
#include "flow/actions/FAPushModal.h"
#include "progress/banks/EventRewardMetadata.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace game {

namespace {

// A copy the post screen may own and destroy; the frame keeps its own picture.
std::shared_ptr<engine::Texture> CopyPicture(const engine::Texture& in_picture) {
    auto copy = std::make_shared<engine::Texture>(in_picture.GetWidth(), in_picture.GetHeight(), in_picture.GetFormat());
    if (!copy->SetPixels32(in_picture.GetPixels32())) {
        engine::Log::Warning("FAEventPhotoMono::Execute", "the picture cannot be read back; the post starts from a white picture");
    }
    // Reached after a failed copy as well: the caller gets a usable texture, not null.
    copy->Apply();
    return copy;
}

// Looks on the container object itself, not on its children. Null covers a missing UI, a missing
// container and a missing animation alike, and the setters below then leave the starting value
// alone.
template <class T> T* ContainerAnimation(const FSRadadazadurCreateImagePost& in_state) {
    const UIRadadazadurCreateImagePost* ui = in_state.GetCreateUI();
    engine::SceneObject* container = ui != nullptr ? ui->GetAspectRatioContainer() : nullptr;
    return container != nullptr ? container->GetComponent<T>() : nullptr;
}

} // namespace

FlowActionResult FAEventPhotoMono::Execute(FlowState& in_state) {
    UIPhotoFrame* frame = GetObject().GetComponent<UIPhotoFrame>();
    std::shared_ptr<engine::Texture> picture = frame != nullptr ? frame->GetTexture() : nullptr;
    FlowService* flow = in_state.GetFlowService();
    // Both are checked before anything is built, so a tap on a frame that is still empty has no
    // effect.
    if (picture == nullptr || flow == nullptr) return FlowActionResult::NOT_EXECUTED;
    const engine::Camera* camera = engine::Camera::GetMain();
    const glm::vec3 world = GetObject().GetTransform().GetPosition();
    // Without a main camera, the frame's world x and y stand in for the screen point.
    const glm::vec2 screen = camera != nullptr ? glm::vec2(camera->WorldToScreenPoint(world)) : glm::vec2(world);
    auto post = std::make_shared<FSEventCreateImagePost>(FSRadadazadurCreateImagePost::ImageType::Character, screen, &GetObject().GetTransform());
    // The picture is handed over before the push, so the state already has it when the flow starts
    // it.
    post->CreateImagePost(CopyPicture(*picture));
    flow->PushState(post);
    GetObject().GetTransform().SetAsLastSibling();
    // Reported after the push, so a tap that opened no post is not counted. Both the hooks entry
    // and its function may be absent.
    if (const EventShootHooks* hooks = engine::World::FindCurrent<EventShootHooks>(); hooks != nullptr && hooks->m_logChoosePhoto) {
        hooks->m_logChoosePhoto();
    }
    return FlowActionResult::EXECUTED;
}

FlowActionResult FAEventLaunchRadadazadurStatic::Execute(FlowState& in_state) {
    FlowService* flow = in_state.GetFlowService();
    if (flow == nullptr) return FlowActionResult::NOT_EXECUTED;
    auto feed = std::make_shared<FSRadadazadur>(true, FSRadadazadur::LaunchPath::FROM_EVENT);
    const EventShootHooks* hooks = engine::World::FindCurrent<EventShootHooks>();
    // The lobby's function makes a new command for each launch, and the feed takes ownership of
    // it. Without it the feed still opens.
    if (hooks != nullptr && hooks->m_makeValidateEventCommand) {
        feed->AddFAIntent(hooks->m_makeValidateEventCommand());
    } else {
        engine::Log::Error("FAEventLaunchRadadazadur::Execute", "no event validation installed; the feed opens without validating the event");
    }
    // Added after the validation, and left out when no event reward remains.
    if (EventRewardMetadata::GetInstance().GetNextEventReward() != nullptr) {
        feed->AddFAIntent(std::make_unique<FAPushModalCommand>(FlowStateType::EVENT_GIFTBOX));
    }
    flow->ChangeState(feed);
    return FlowActionResult::EXECUTED;
}

// The base constructor runs first with the event's template, because the setters called here need
// the UI to be there already.
FSEventCreateImagePost::FSEventCreateImagePost(ImageType in_type, glm::vec2 in_screenPoint, engine::Transform* in_originalPhoto)
    : FSRadadazadurCreateImagePost(in_type, k_name, k_eventTemplatePath) {
    SetStartingPosition(in_screenPoint);
    if (in_originalPhoto != nullptr) {
        // Only the turn about z matters for a flat picture. glm gives radians, hence the
        // conversion.
        const float z = glm::degrees(glm::eulerAngles(in_originalPhoto->GetRotation()).z);
        SetStartingRotation(SignedDegrees(z));
        m_originalPhoto = &in_originalPhoto->GetObject();
    }
}

// fmod keeps the sign of its input, so negative results are lifted by a full turn before the upper
// half is folded down. For example, -190 becomes 170, 540 becomes 180 and stays, and 190 becomes
// -170. The animation thus starts with the shorter turn to zero.
float FSEventCreateImagePost::SignedDegrees(float in_degrees) {
    float degrees = std::fmod(in_degrees, 360.0f);
    if (degrees < 0.0f) degrees += 360.0f;
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}

void FSEventCreateImagePost::SetStartingPosition(glm::vec2 in_screenPoint) {
    UIAnimationPosition* animation = ContainerAnimation<UIAnimationPosition>(*this);
    const UIRadadazadurCreateImagePost* ui = GetCreateUI();
    if (animation == nullptr || ui == nullptr) return;
    auto* rect = dynamic_cast<engine::RectTransform*>(&ui->GetObject().GetTransform());
    engine::Canvas* canvas = ui->GetObject().GetComponentInParent<engine::Canvas>();
    glm::vec3 world(0.0f);
    // If a part is missing or the point cannot be projected onto the canvas, the animation keeps
    // the start it had.
    if (rect == nullptr || canvas == nullptr || !canvas->ScreenToCanvasPoint(in_screenPoint, world)) return;
    // The animation works in the UI's local space. The fourth component of 1 makes the inverse
    // matrix apply its translation as well.
    const glm::vec3 local = glm::inverse(rect->GetLocalToWorldMatrix()) * glm::vec4(world, 1.0f);
    animation->SetStartingValue(glm::vec2(local));
}

void FSEventCreateImagePost::SetStartingRotation(float in_zDegrees) {
    if (UIAnimationRotation* animation = ContainerAnimation<UIAnimationRotation>(*this)) animation->SetStartingValue(in_zDegrees);
}

void FSEventCreateImagePost::SetStartingScale(float in_scale) {
    if (UIAnimationScale* animation = ContainerAnimation<UIAnimationScale>(*this)) animation->SetStartingValue(in_scale);
}

void FSEventCreateImagePost::UpdatePresentingState() {
    const UIRadadazadurCreateImagePost* ui = GetCreateUI();
    // The frame is hidden once the UI itself is presenting, not at the tap, so the picture does
    // not vanish before its copy is there.
    if (ui != nullptr && ui->GetFSMState() == FlowStateFSM::State::PRESENTING && m_originalPhoto.Get() != nullptr) {
        m_originalPhoto->SetActive(false);
    }
    FSRadadazadurCreateImagePost::UpdatePresentingState();
}

void FSEventCreateImagePost::UpdateDismissingState() {
    // The base step comes first, so the tween is judged as it stands after this update. Without a
    // position animation the frame returns in the first dismissing update.
    FSRadadazadurCreateImagePost::UpdateDismissingState();
    UIAnimationPosition* animation = ContainerAnimation<UIAnimationPosition>(*this);
    if ((animation == nullptr || !animation->IsTweening()) && m_originalPhoto.Get() != nullptr) m_originalPhoto->SetActive(true);
}

} // namespace game
