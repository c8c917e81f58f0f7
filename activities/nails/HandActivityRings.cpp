/*
 * Puts rings on the customer's hand and lets the player drag one to another slot or off the hand.
 * A picked item adds a ring at once; a press on an attached ring takes it off the hand,
 * OnInputDragged aims it, OnUpdate moves it, and OnInputUp puts it on a vacant slot or lets it go.
 * These steps share m_targetPos, so the ring, the hint and the final slot go by the same point.
 * One hint object serves every drag and is hidden between them.
 */
#include "activities/nails/HandActivityRings.h"

#include "character/attachments/Attachment.h"
#include "character/attachments/PlacedObjects.h"
#include "character/hand/CharacterHand.h"
#include "character/hand/CharacterHandAvatar.h"
#include "framework/core/Time.h"
#include "framework/data/SpriteSetter.h"
#include "framework/data/UISpriteSetter.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <limits>

namespace game {

HandActivityRings::HandActivityRings(INailsActivityHost& in_host, engine::SceneObject& in_hintParent) : m_host(in_host) {
    engine::World& world = in_hintParent.GetWorld();
    m_stickerPhysicsLayer = world.GetPhysics().NameToLayer(k_stickerLayer);
    // The hint is optional: when the template gives no object, m_draggingHint stays empty and
    // drags work without it. It takes the hand's ring scale, to match the rings it stands for.
    if (engine::SceneObject* hint = world.Instantiate(k_hintTemplate, &in_hintParent)) {
        hint->GetTransform().SetLocalScale(CharacterHand::k_ringScale);
        hint->SetActive(false);
        m_draggingHint = hint;
    }
}

void HandActivityRings::OnItemSelected(const std::string& in_id) {
    CharacterHandAvatar* avatar = m_host.GetHandAvatar();
    engine::SceneObject* ring = avatar != nullptr ? avatar->GetHand().AddRing(in_id, "", false) : nullptr;
    m_host.PlaySound(k_ringSound);  // also for a sixth ring, which the hand refuses
    // Only a ring that was really added earns the score, which is shown at its place on the hand.
    if (ring != nullptr) m_host.AddScoreToSubTask(1.0f, k_subTask, ring->GetTransform().GetPosition());
}

void HandActivityRings::SetTarget(glm::vec2 in_screen) {
    const glm::vec3 world = m_host.ScreenToWorld(in_screen);
    // The target lies k_stickerFingerOffset along y from the touch, and slots are searched from
    // there, not from the finger itself. Depth is always 0.
    m_targetPos = glm::vec3(world.x, world.y + k_stickerFingerOffset, 0.0f);
}

void HandActivityRings::OnInputDown(glm::vec2 in_screen) {
    CharacterHandAvatar* avatar = m_host.GetHandAvatar();
    const engine::Camera* camera = engine::Camera::GetMain();
    // A second press during a drag is ignored, so it cannot replace the ring already held.
    if (avatar == nullptr || camera == nullptr || m_draggingRing) return;
    engine::RaycastHit hit;
    // Only the sticker layer is tested, so colliders on other layers cannot block a ring.
    if (!camera->GetWorld().GetPhysics().RaycastFromScreen(*camera, in_screen, std::numeric_limits<float>::max(),
                                                           engine::Physics::MaskOf(m_stickerPhysicsLayer), hit) ||
        hit.m_object == nullptr) {
        return;
    }
    TryTakeRing(avatar->GetHand(), *hit.m_object, in_screen);
}

// Expects the hit collider to be a child of the ring object, which carries the MakeUpSticker. A
// false result leaves the current drag and the hint untouched.
bool HandActivityRings::TryTakeRing(CharacterHand& io_hand, engine::SceneObject& in_hitCollider, glm::vec2 in_screen) {
    engine::SceneObject* ringObject = in_hitCollider.GetParent();
    MakeUpSticker* ring = ringObject != nullptr ? ringObject->GetComponent<MakeUpSticker>() : nullptr;
    Attachment* attachment = ring != nullptr ? ring->GetAttachment() : nullptr;
    // Only a ring that sits on this hand: not a falling one, nor a sticker of another kind.
    if (m_draggingRing || attachment == nullptr || attachment->GetState() != Attachment::AttachmentState::ATTACHED) return false;
    // Asked before the state changes, so a refusal leaves the ring ATTACHED. Once it succeeds the
    // ring is on no slot, and OnInputUp has to reattach it or set it FREE.
    if (!io_hand.RemoveRing(*ringObject)) return false;
    attachment->SetState(Attachment::AttachmentState::STATIC);
    m_draggingRing = ring;
    // Set before the hint appears, or the next OnUpdate would place it by the previous drag's
    // target.
    SetTarget(in_screen);
    if (engine::SceneObject* hint = m_draggingHint.Get()) {
        // The hand draws its rings through a world sprite setter; a ring made as a sticker has a UI one.
        UISpriteSetter* hintSprite = hint->GetComponentInChildren<UISpriteSetter>();
        const SpriteSetter* ringSprite = ringObject->GetComponentInChildren<SpriteSetter>();
        const UISpriteSetter* ringUISprite = ringObject->GetComponentInChildren<UISpriteSetter>();
        // The world sprite's key wins unless it is empty, then the UI sprite's key is used. With
        // neither, the hint keeps the sprite it had.
        const std::string key = ringSprite != nullptr && !ringSprite->GetEffectiveKey().empty() ? std::string(ringSprite->GetEffectiveKey())
                                : ringUISprite != nullptr                                       ? std::string(ringUISprite->GetEffectiveKey())
                                                                                                : std::string();
        if (hintSprite != nullptr && !key.empty()) hintSprite->SetSprite(key);
        hint->SetActive(true);
    }
    m_host.SendTutorialMessage("RingDragStarted");
    return true;
}

void HandActivityRings::OnInputDragged(glm::vec2 in_screen) {
    CharacterHandAvatar* avatar = m_host.GetHandAvatar();
    if (!m_draggingRing || avatar == nullptr) return;
    SetTarget(in_screen);
    if (engine::SceneObject* hint = m_draggingHint.Get()) {
        // A negative slot means no vacant one was found, so the hint can go and come back during
        // one drag.
        hint->SetActive(avatar->GetHand().GetClosestVacantIndexedRingBone(glm::vec2(m_targetPos)) >= 0);
    }
}

void HandActivityRings::OnUpdate() {
    CharacterHandAvatar* avatar = m_host.GetHandAvatar();
    if (MakeUpSticker* ring = m_draggingRing.Get()) {
        engine::Transform& transform = ring->GetTransform();
        // The ring covers a share of the remaining way that grows with frame time: 0.05 s gives
        // 0.5, half the distance, and 0.1 s or more gives 1, which lands on the target. Without
        // the clamp a slow frame would overshoot.
        const float step = std::clamp(10.0f * Time::GetDeltaTime(TimeChannel::GAME), 0.0f, 1.0f);
        transform.SetPosition(transform.GetPosition() + (m_targetPos - transform.GetPosition()) * step);
    }
    engine::SceneObject* hint = m_draggingHint.Get();
    if (hint == nullptr || !hint->IsActiveInHierarchy() || avatar == nullptr || avatar->GetSkeletonAnim() == nullptr) return;
    // Looked up on each update, as the slot can change with the target and the bone can move with
    // the skeleton.
    const int slot = avatar->GetHand().GetClosestVacantIndexedRingBone(glm::vec2(m_targetPos));
    const engine::Bone* bone = avatar->GetHand().GetIndexedRingBone(slot);
    if (slot < 0 || bone == nullptr) return;
    const engine::Transform& skeleton = avatar->GetSkeletonAnim()->GetTransform();
    // The bone's position is in the skeleton's space and needs its transform to reach the scene.
    // Likewise the bone's angle, in degrees, is turned about z on top of the skeleton's rotation.
    hint->GetTransform().SetPosition(skeleton.TransformPoint(glm::vec3(bone->GetWorldPosition(), 0.0f)));
    hint->GetTransform().SetRotation(skeleton.GetRotation() *
                                     glm::angleAxis(glm::radians(bone->GetWorldRotationX()), glm::vec3(0.0f, 0.0f, 1.0f)));
}

void HandActivityRings::OnInputUp() {
    MakeUpSticker* ring = m_draggingRing.Get();
    CharacterHandAvatar* avatar = m_host.GetHandAvatar();
    // Cleared first, so the drag is over whichever way the release goes on.
    m_draggingRing = nullptr;
    if (ring == nullptr) return;
    // Uses the target, not the ring's position, which may still lag behind it; a quick flick and
    // release therefore goes by where the finger ended. Without an avatar the slot is -1.
    const int slot = avatar != nullptr ? avatar->GetHand().GetClosestVacantIndexedRingBone(glm::vec2(m_targetPos)) : -1;
    // A slot of 0 or more implies an avatar, so the test order protects the calls after it. If the
    // hand refuses the ring, it is let go just as when no slot is vacant.
    if (slot >= 0 && avatar->GetHand().ReattachRing(ring->GetObject(), std::string(avatar->GetHand().GetIndexedRingBoneName(slot)))) {
        m_host.PlaySound(k_ringSound);
    } else {
        if (Attachment* attachment = ring->GetAttachment()) attachment->SetState(Attachment::AttachmentState::FREE);
        m_host.PlaySound(k_removeSound);
    }
    if (engine::SceneObject* hint = m_draggingHint.Get()) hint->SetActive(false);
    m_host.SendTutorialMessage("RingDragEnded");
}

} // namespace game
