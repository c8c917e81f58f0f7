/*
 * Places stickers on the enlarged nail and lets the fingers move, resize, turn and drop them.
 * Input events do little by themselves: a press picks a sticker and sets a target, drags move the
 * target, and OnUpdate eases the sticker's attachment towards it and applies the pinch and twist.
 * The target is kept in the nail view's local space, like the attachment's position offset it is
 * compared with. A release ends the drag and decides from the sticker's position whether it stays.
 */
#include "activities/nails/NailsActivityStickers.h"

#include "activities/nails/NailStickerRules.h"
#include "activities/nails/NailView.h"
#include "character/attachments/PlacedObjects.h"
#include "character/attachments/TransformAttachment.h"
#include "framework/core/Time.h"
#include "framework/data/UISpriteSetter.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {
engine::Input* CurrentInput() { return engine::Input::Current(); }
} // namespace

NailsActivityStickers::NailsActivityStickers(INailsActivityHost& in_host, NailView& in_view, int in_handSortingOrder)
    : m_host(in_host), m_view(&in_view), m_handSortingOrder(in_handSortingOrder) {
    m_stickerPhysicsLayer = in_view.GetWorld().GetPhysics().NameToLayer(k_stickerLayer);
}

void NailsActivityStickers::OnStart() { m_subTask = std::string(k_subTask) + NailRewardSuffix(m_host.GetNails()); }

void NailsActivityStickers::OnStop() {
    // Undoes the multi-touch that OnItemSelected switches on for pinching.
    if (engine::Input* input = CurrentInput()) input->SetMultiTouchEnabled(false);
}

void NailsActivityStickers::OnItemSelected(const std::string& in_id, LockBank::LockType) {
    NailView* view = m_view.Get();
    if (view == nullptr) return;
    CharacterAttachments& attachments = view->GetAttachments();
    // The eleventh sticker on a nail is refused without a word: no object, no score.
    if (!NailStickerRules::CanAddSticker(static_cast<std::size_t>(attachments.GetStickerCount()))) return;
    if (engine::Input* input = CurrentInput(); input != nullptr && !input->IsMultiTouchEnabled()) input->SetMultiTouchEnabled(true);

    engine::World& world = view->GetWorld();
    engine::SceneObject* object = world.Instantiate(k_stickerTemplate, &view->GetObject());
    MakeUpSticker* sticker = object != nullptr ? object->GetComponent<MakeUpSticker>() : nullptr;
    if (sticker == nullptr) {
        engine::Log::Error("NailsActivityStickers::OnItemSelected", "template '{}' is missing or has no MakeUpSticker; '{}' is not placed",
                           k_stickerTemplate, in_id);
        // The object was already created under the nail view, so without this a template lacking
        // the component would leave a stray child there.
        if (object != nullptr) world.Destroy(*object);
        return;
    }
    engine::Transform& transform = object->GetTransform();
    transform.SetLocalPosition(glm::vec3(0.0f));
    transform.SetLocalScale(glm::vec3(NailStickerRules::k_initialScale));
    if (UISpriteSetter* setter = object->GetComponentInChildren<UISpriteSetter>()) {
        setter->m_atlas = k_atlas;
        setter->SetSprite(in_id);
    }
    auto attachment = std::make_unique<TransformAttachment>(transform, view->GetTransform());
    sticker->ImageName = in_id;
    sticker->Atlas = k_atlas;
    // Counted before AddSticker, so with three stickers on the nail the new one gets 4 and draws
    // above them; OnInputDown relies on this number to find the topmost.
    sticker->SortingOrder = attachments.GetStickerCount() + 1;
    sticker->SetSortingOrder(m_handSortingOrder);
    attachments.AddSticker(*sticker, std::move(attachment));
    m_host.AddScoreToSubTask(1.0f, m_subTask, transform.GetPosition());
}

void NailsActivityStickers::SetTarget(glm::vec2 in_screen) {
    NailView* view = m_view.Get();
    if (view == nullptr) return;
    glm::vec3 world = m_host.ScreenToWorld(in_screen);
    // The offset is added in world units, before the conversion, so the nail's own scale does not
    // change how far the sticker sits from the finger.
    world.y += NailStickerRules::k_fingerOffset;
    m_targetPos = view->GetTransform().InverseTransformPoint(glm::vec3(world.x, world.y, 0.0f));
    // Flattened so that a drag moves the sticker within the nail's plane and never in depth.
    m_targetPos.z = 0.0f;
}

void NailsActivityStickers::OnInputDown(glm::vec2 in_screen) {
    NailView* view = m_view.Get();
    // A press during a drag is ignored, so the second finger of a pinch cannot take over with
    // another sticker.
    if (view == nullptr || m_draggingSticker) return;
    const engine::Camera* camera = engine::Camera::GetMain();
    if (camera != nullptr) {
        glm::vec3 origin;
        glm::vec3 direction;
        camera->ScreenPointToRay(in_screen, origin, direction);
        view->GetWorld().GetPhysics().RaycastAll(origin, direction, std::numeric_limits<float>::max(),
                                                 engine::Physics::MaskOf(m_stickerPhysicsLayer), m_hits);
        // The sticker drawn on top among those under the finger.
        MakeUpSticker* best = nullptr;
        for (const engine::RaycastHit& hit : m_hits) {
            for (const CharacterAttachments::Entry& entry : view->GetAttachments().GetEntries()) {
                MakeUpSticker* sticker = entry.m_sticker.Get();
                engine::SceneObject* object = entry.m_object.Get();
                // The ray reports the object that was hit, which is matched against the sticker's
                // first child; a template must therefore keep its collider on that child.
                if (sticker == nullptr || object == nullptr || object->GetChildCount() == 0 || &object->GetChild(0) != hit.m_object) continue;
                if (best == nullptr || sticker->SortingOrder > best->SortingOrder) best = sticker;
            }
        }
        m_draggingSticker = best;
    }
    // Set at the press as well as on drags; otherwise a newly picked sticker would start towards
    // the target left by the previous drag.
    SetTarget(in_screen);
}

void NailsActivityStickers::OnInputDragged(glm::vec2 in_screen) {
    if (m_draggingSticker) SetTarget(in_screen);
}

void NailsActivityStickers::OnUpdate() {
    MakeUpSticker* sticker = m_draggingSticker.Get();
    NailView* view = m_view.Get();
    Attachment* attachment = sticker != nullptr ? sticker->GetAttachment() : nullptr;
    if (attachment == nullptr || view == nullptr) return;
    // Covers a share of the remaining distance: about a sixth at 60 frames a second (10 / 60).
    // From a frame of 0.1 s upwards the clamp gives 1, so the sticker lands on the target instead
    // of overshooting.
    const float step = std::clamp(10.0f * Time::GetDeltaTime(TimeChannel::GAME), 0.0f, 1.0f);
    attachment->PositionOffset += (m_targetPos - attachment->PositionOffset) * step;

    const engine::Input* input = CurrentInput();
    const engine::Camera* camera = engine::Camera::GetMain();
    if (input == nullptr || camera == nullptr || input->GetTouchCount() < 2) return;
    const glm::vec2 a = input->GetTouch(0).m_position;
    const glm::vec2 b = input->GetTouch(1).m_position;
    const float distance = glm::distance(glm::vec2(camera->ScreenToWorldPoint(glm::vec3(a, 0.0f))),
                                         glm::vec2(camera->ScreenToWorldPoint(glm::vec3(b, 0.0f))));
    // The first frame with two fingers has no earlier distance, so it compares with itself: the
    // change is 0 and the sticker does not jump in size. The angle below starts the same way.
    const float previous = m_previousInputScale.value_or(distance);
    const float scale = NailStickerRules::PinchScale(attachment->ScaleOffset.x, distance - previous, view->GetTransform().GetLossyScale().x);
    attachment->ScaleOffset = glm::vec3(scale);
    m_previousInputScale = distance;

    const glm::vec2 across = a - b;
    const float angle = glm::degrees(std::atan2(across.y, across.x));
    const float previousAngle = m_previousInputRotation.value_or(angle);
    // Turns by the change since the last frame: fingers going from 30 to 40 degrees add 10 about
    // z. Multiplying on the left applies the turn in the nail's axes, whatever rotation the
    // sticker already has.
    attachment->RotationOffset = glm::angleAxis(glm::radians(angle - previousAngle), glm::vec3(0.0f, 0.0f, 1.0f)) * attachment->RotationOffset;
    m_previousInputRotation = angle;
}

void NailsActivityStickers::OnInputUp() {
    MakeUpSticker* sticker = m_draggingSticker.Get();
    NailView* view = m_view.Get();
    // The drag state is cleared before the checks, so it ends even when the sticker or view is
    // gone and the next pinch starts from fresh values.
    m_draggingSticker = nullptr;
    m_previousInputScale.reset();
    m_previousInputRotation.reset();
    if (sticker == nullptr || view == nullptr) return;
    NailStickerRules::NailQuad quad;
    quad.m_position = view->GetTransform().GetPosition();
    quad.m_worldScale = view->GetTransform().GetLossyScale().x;
    quad.m_width = view->NailMeshWidth;
    quad.m_height = view->GetNailMeshHeight();
    quad.m_origin = view->NailMeshOrigin;
    // Tests where the sticker is, not where the finger pointed; the easing in OnUpdate can leave
    // it short of the target after a quick flick.
    if (NailStickerRules::IsOnNail(quad, glm::vec2(sticker->GetTransform().GetPosition()))) {
        m_host.PlaySound(k_dropSound);
    } else {
        if (Attachment* attachment = sticker->GetAttachment()) attachment->SetState(Attachment::AttachmentState::FREE);
        m_host.PlaySound(k_removeSound);
    }
}

} // namespace game
