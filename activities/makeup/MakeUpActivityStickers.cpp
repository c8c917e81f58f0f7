/*
 * Places stickers on the head bone, lets fingers move, scale and turn them, and swaps contact
 * lenses. A press picks a sticker by ray and sets a target in the bone's space, drags move that
 * target, and OnUpdate eases the sticker's attachment offset towards it. Releasing decides whether
 * the sticker stays, then clears the state of the drag. The lens mode has no drag and does its
 * work at the moment of selection.
 */
#include "activities/makeup/MakeUpActivityStickers.h"

#include "activities/banks/MakeUpBank.h"
#include "activities/makeup/MakeUpAvatar.h"
#include "activities/makeup/MakeUpFeedback.h"
#include "character/attachments/BoneAttachment.h"
#include "character/attachments/CharacterAttachments.h"
#include "character/attachments/PlacedObjects.h"
#include "character/makeup/CharacterMakeUp.h"
#include "character/model/Character.h"
#include "flow/FlowService.h"
#include "framework/core/LocalDirector.h"
#include "framework/core/Time.h"
#include "framework/data/UISpriteSetter.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Camera.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {

constexpr const char* k_headBoneName = "head";

// Without a main camera the screen coordinates serve as world coordinates, so (3, 4) becomes (3,
// 4, 0).
glm::vec3 ScreenToWorld(glm::vec2 in_screenPos) {
    const engine::Camera* camera = engine::Camera::GetMain();
    return camera != nullptr ? camera->ScreenToWorldPoint({in_screenPos.x, in_screenPos.y, 0.0f}) : glm::vec3(in_screenPos, 0.0f);
}

} // namespace

// ---- Stickers -------------------------------------------------------------------------------

MakeUpActivityStickers::MakeUpActivityStickers(IMakeUpAvatar& in_avatar, IMakeUpFeedback& in_feedback)
    : m_avatar(in_avatar), m_feedback(in_feedback) {
    // With no current world the layer stays at -1.
    if (engine::World* world = engine::World::Current()) m_stickerPhysicsLayer = world->GetPhysics().NameToLayer(k_stickerLayer);
    if (HeadBone() == nullptr) {
        engine::Log::Warning("MakeUpActivityStickers::MakeUpActivityStickers", "the avatar has no bone '{}'; stickers cannot be placed",
                             k_headBoneName);
    }
}

// Looks the bone up afresh on each call and returns null when the animation, the skeleton or the
// bone is absent, so callers must test the result.
const engine::Bone* MakeUpActivityStickers::HeadBone() const {
    engine::SkeletonAnimation* animation = m_avatar.GetSkeletonAnimation();
    engine::Skeleton* skeleton = animation != nullptr ? animation->GetSkeleton() : nullptr;
    return skeleton != nullptr ? skeleton->FindBone(k_headBoneName) : nullptr;
}

void MakeUpActivityStickers::OnItemSelected(const std::string& in_selectedItemId, LockBank::LockType, bool) {
    constexpr const char* k_where = "MakeUpActivityStickers::OnItemSelected";
    CharacterAttachments* attachments = m_avatar.GetAttachments();
    engine::SkeletonAnimation* animation = m_avatar.GetSkeletonAnimation();
    engine::World* world = engine::World::Current();
    // Everything the placement needs is tested before the template is instantiated, so an early
    // return leaves no object behind.
    if (attachments == nullptr || !attachments->CanAddSticker() || animation == nullptr || world == nullptr || HeadBone() == nullptr) return;
    // Pinching needs two touches at once. Multi-touch is switched on here and stays on after the
    // placement, until OnStop.
    if (engine::Input* input = engine::Input::Current()) input->SetMultiTouchEnabled(true);
    engine::SceneObject* object = world->Instantiate(k_stickerPrefabPath);
    MakeUpSticker* sticker = object != nullptr ? object->GetComponent<MakeUpSticker>() : nullptr;
    if (sticker == nullptr) {
        engine::Log::Error(k_where, "template '{}' is missing or has no MakeUpSticker; sticker '{}' is not placed", k_stickerPrefabPath,
                           in_selectedItemId);
        // An object without the sticker component would otherwise stay in the world with no list
        // entry to manage it.
        if (object != nullptr) world->Destroy(*object);
        return;
    }
    object->GetTransform().SetPosition(glm::vec3(0.0f));
    if (auto* setter = object->GetComponentInChildren<UISpriteSetter>(true)) {
        setter->m_atlas = k_stickerAtlas;
        setter->m_key = in_selectedItemId;
        setter->Refresh();
    }
    auto attachment = std::make_unique<BoneAttachment>(object->GetTransform());
    attachment->AttachToBone(*animation, *HeadBone());
    sticker->ImageName = in_selectedItemId;
    sticker->Atlas = k_stickerAtlas;
    // The count is read before AddSticker, so with three stickers in the list the new one gets 4.
    // OnInputDown uses this number to choose between overlapping stickers.
    sticker->SortingOrder = attachments->GetStickerCount() + 1;
    sticker->SetSortingOrder(m_avatar.GetSortingOrder());
    attachments->AddSticker(*sticker, std::move(attachment));
    m_feedback.SendTutorialMessage(k_placedMessage);
}

// The finger's point is lifted by the offset, brought into the skeleton's space, taken relative to
// the bone and turned back by the bone's angle. With the bone at 90 degrees, a point at (0, 2)
// from it becomes (2, 0). The result can be compared directly with PositionOffset.
glm::vec3 MakeUpActivityStickers::CalculateTargetPos(glm::vec2 in_screenPos) const {
    const engine::Bone* head = HeadBone();
    engine::SkeletonAnimation* animation = m_avatar.GetSkeletonAnimation();
    if (head == nullptr || animation == nullptr) return glm::vec3(0.0f);
    glm::vec3 world = ScreenToWorld(in_screenPos);
    world.y += k_stickerFingerOffset;
    const glm::vec3 local = animation->GetObject().GetTransform().InverseTransformPoint(world);
    const glm::vec2 fromBone = glm::vec2(local) - head->GetWorldPosition();
    const float turn = glm::radians(-head->GetWorldRotationX());
    const float c = std::cos(turn);
    const float s = std::sin(turn);
    return {c * fromBone.x - s * fromBone.y, s * fromBone.x + c * fromBone.y, 0.0f};
}

void MakeUpActivityStickers::Engage(bool in_engage) {
    LocalDirector* director = LocalDirector::GetInstance();
    FlowService* flow = director != nullptr ? director->GetService<FlowService>() : nullptr;
    if (flow == nullptr) return;
    if (in_engage) flow->TryExternalEngage(&m_uiButtonEngager);
    else flow->ExternalDisengage(&m_uiButtonEngager);
}

void MakeUpActivityStickers::OnInputDown(glm::vec2 in_screenPos) {
    Engage(true);
    // A press while a sticker is already held, such as a second finger joining, changes neither
    // the sticker nor its target.
    if (m_draggingSticker.Get() != nullptr) return;
    const engine::Camera* camera = engine::Camera::GetMain();
    engine::World* world = engine::World::Current();
    CharacterAttachments* attachments = m_avatar.GetAttachments();
    if (camera != nullptr && world != nullptr && attachments != nullptr) {
        glm::vec3 origin{0.0f};
        glm::vec3 direction{0.0f};
        camera->ScreenPointToRay(in_screenPos, origin, direction);
        world->GetPhysics().RaycastAll(origin, direction, std::numeric_limits<float>::infinity(),
                                       engine::Physics::MaskOf(m_stickerPhysicsLayer), m_hits);
        MakeUpSticker* top = nullptr;
        for (const engine::RaycastHit& hit : m_hits) {
            for (const CharacterAttachments::Entry& entry : attachments->GetEntries()) {
                MakeUpSticker* sticker = entry.m_sticker.Get();
                if (sticker == nullptr || sticker->GetObject().GetChildCount() == 0) continue;
                // The ray must hit the sticker's first child, so the pickable collider has to sit
                // on that child and not on the sticker object itself.
                if (&sticker->GetObject().GetChild(0) != hit.m_object) continue;
                // The highest SortingOrder wins: of overlapping stickers 2 and 5, number 5 is
                // taken. On a tie the first one found stays.
                if (top == nullptr || sticker->SortingOrder > top->SortingOrder) top = sticker;
            }
        }
        m_draggingSticker = top;
    }
    // The target is set on the press itself. Otherwise OnUpdate would pull the new sticker towards
    // the target of the previous drag until the finger moved.
    m_targetPos = CalculateTargetPos(in_screenPos);
}

void MakeUpActivityStickers::OnInputDragged(glm::vec2 in_screenPos) {
    if (m_draggingSticker.Get() != nullptr) m_targetPos = CalculateTargetPos(in_screenPos);
}

void MakeUpActivityStickers::OnUpdate() {
    MakeUpSticker* sticker = m_draggingSticker.Get();
    Attachment* attachment = sticker != nullptr ? sticker->GetAttachment() : nullptr;
    if (attachment == nullptr) return;
    // The share of the remaining gap closed in this frame. A step of 0.02 s closes a fifth of it;
    // from 0.1 s on the clamp gives 1, so the sticker lands on the target instead of overshooting.
    const float follow = std::clamp(Time::GetDeltaTime(TimeChannel::GAME) * 10.0f, 0.0f, 1.0f);
    attachment->PositionOffset += (m_targetPos - attachment->PositionOffset) * follow;
    PinchAndTwist();
}

// Relies on OnUpdate having checked the dragged sticker and its attachment, as neither is tested
// again here.
void MakeUpActivityStickers::PinchAndTwist() {
    const engine::Input* input = engine::Input::Current();
    Attachment* attachment = m_draggingSticker.Get()->GetAttachment();
    if (input == nullptr || input->GetTouchCount() < 2) return;
    const std::span<const engine::Touch> touches = input->GetTouches();
    const float distance = glm::distance(glm::vec2(ScreenToWorld(touches[0].m_position)), glm::vec2(ScreenToWorld(touches[1].m_position)));
    // The first frame with two touches stores its own distance, so the scale does not jump. The
    // message goes out once per drag, because OnInputUp clears the stored value.
    if (!m_previousInputScale) {
        m_previousInputScale = distance;
        m_feedback.SendTutorialMessage(k_twoFingersMessage);
    }
    // Spreading the fingers from 2 to 4 world units adds (4 - 2) * 0.3 = 0.6, taking a scale of
    // 1.0 to 1.6. The x scale stands for all axes, since the result is written to all three.
    const float scale = std::clamp((distance - *m_previousInputScale) * k_pinchFactor + attachment->ScaleOffset.x, k_minScale, k_maxScale);
    attachment->ScaleOffset = glm::vec3(scale);
    m_previousInputScale = distance;

    const glm::vec2 apart = touches[0].m_position - touches[1].m_position;
    // Crossing the half turn needs no special case: going from 179 to -179 degrees gives -358,
    // which is the same rotation as +2.
    const float angle = glm::degrees(std::atan2(apart.y, apart.x));
    if (!m_previousInputRotation) m_previousInputRotation = angle;
    // Only the z angle changes: a turn about z after the offset's own rotation.
    attachment->RotationOffset = glm::angleAxis(glm::radians(angle - *m_previousInputRotation), glm::vec3(0.0f, 0.0f, 1.0f)) *
                                 attachment->RotationOffset;
    m_previousInputRotation = angle;
}

void MakeUpActivityStickers::OnInputUp() {
    Engage(false);
    MakeUpSticker* sticker = m_draggingSticker.Get();
    if (sticker == nullptr) return;
    const engine::Bone* head = HeadBone();
    engine::SkeletonAnimation* animation = m_avatar.GetSkeletonAnimation();
    const glm::vec3 position = sticker->GetObject().GetTransform().GetPosition();
    // Without a head bone or animation there is no area to test against, so the sticker counts as
    // dropped outside.
    bool kept = false;
    if (head != nullptr && animation != nullptr) {
        // The bone's position is in skeleton space and is brought into the world before the offset
        // is added. With the bone at (0, 2) in the world the centre is (0, 6.5), and the area
        // spans x from -4.25 to 4.25 and y from 0.5 to 12.5.
        const glm::vec3 centre =
            animation->GetObject().GetTransform().TransformPoint(glm::vec3(head->GetWorldPosition(), 0.0f)) + k_headOffset;
        kept = std::abs(position.x - centre.x) <= k_headHalfWidth && std::abs(position.y - centre.y) <= k_headHalfHeight;
    }
    if (!kept && sticker->GetAttachment() != nullptr) sticker->GetAttachment()->SetState(Attachment::AttachmentState::FREE);
    m_feedback.PlaySound(kept ? "SFX_Tool_Use_STICKERS" : "SFX_Tool_Use_STICKERS_Remove");
    // The score is given for kept and dropped stickers alike; the sound is what tells them apart.
    m_feedback.AddScore(1.0f, "MakeUp_STICKERS", position);
    // Clearing all three lets the next press pick afresh and the next pinch start from its own
    // distance and angle.
    m_draggingSticker = nullptr;
    m_previousInputScale.reset();
    m_previousInputRotation.reset();
}

void MakeUpActivityStickers::OnStop() {
    if (engine::Input* input = engine::Input::Current()) input->SetMultiTouchEnabled(false);
}

// ---- Contact lenses -------------------------------------------------------------------------

void MakeUpActivityTextureSwap::OnItemSelected(const std::string& in_selectedItemId, LockBank::LockType, bool in_automaticSelection) {
    // AddMakeUp's result gates the save, the reaction and the score, so a tap that changes nothing
    // has none of these effects.
    CharacterMakeUp* makeUp = m_avatar.GetMakeUp();
    if (makeUp != nullptr && makeUp->AddMakeUp(in_selectedItemId)) {
        if (Character* character = m_avatar.GetCharacter()) character->Save(Character::k_saveMakeUpFlag);
        m_avatar.ReactToSuccess();
        // The bank is asked for the category because the score belongs to contact lenses; an
        // applied item of another category is saved without one.
        const MakeUpData* item = MakeUpBank::GetInstance().MakeUp.Find(in_selectedItemId);
        if (item != nullptr && item->GetCategory() == MakeUpCategory::CONTACTS) m_feedback.AddScore(1.0f, "MakeUp_CONTACTS", glm::vec3(0.0f));
    }
    if (!in_automaticSelection) m_feedback.SendTutorialMessage("ContactsSelected_" + in_selectedItemId);
}

} // namespace game
