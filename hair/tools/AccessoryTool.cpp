/*
 * Runs an accessory through a stroke: UpdateInput finds one under the finger and Select freezes
 * its attachment, later samples move, turn and scale it, and EndInput drops it through Deselect.
 * There AttachWhereDropped either supplies a new attachment for the container, or the old one is
 * set FREE. BeginInput has to open the stroke, since it resets m_tap and m_previousInput, by which
 * the later steps tell a tap from a drag and measure changes. CreateAccessory is a separate,
 * static path that builds an accessory from a bank record and hands its attachment to the same
 * container.
 */
#include "hair/tools/AccessoryTool.h"

#include "hair/head/HairAttachment.h"
#include "hair/head/HairHead.h"
#include "hair/head/HairRoot.h"
#include "hair/head/HairService.h"
#include "hair/tools/ToolService.h"

#include "character/animation/CharacterAnimationService.h"
#include "character/attachments/BoneAttachment.h"
#include "character/attachments/CharacterAttachments.h"
#include "character/attachments/TransformAttachment.h"
#include "character/avatar/CharacterAvatar.h"
#include "flow/FlowService.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/LocalDirector.h"
#include "framework/core/SceneObjectUtils.h"
#include "framework/core/Time.h"
#include "framework/data/JsonUtils.h"
#include "framework/media/AudioService.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace game {
namespace {

using AccessoryType = Accessory::AccessoryType;

// Where new accessories land; seeded, so a replayed run places them the same.
struct AccessoryPlacement {
    // CreateAccessory takes this from the world's context. Each placement in the hair draws a
    // strand first and a length second, so adding or reordering draws moves every later accessory
    // of a replay.
    std::mt19937 m_random{0xacce55u};
};

// Null without a LocalDirector, so callers test the result before use.
template <class T> T* SceneService() {
    LocalDirector* director = LocalDirector::GetInstance();
    return director != nullptr ? director->GetService<T>() : nullptr;
}

glm::vec2 Position2D(const engine::Transform& in_transform) {
    const glm::vec3 p = in_transform.GetPosition();
    return {p.x, p.y};
}

// The head the accessories sit on: the avatar's head bone, or the hair head of a scene without one.
struct HeadAnchor {
    // FindHead sets exactly one of m_skeleton and m_transform. AttachToHead tests the skeleton and
    // otherwise dereferences the transform, so an anchor with neither must not reach it.
    engine::SkeletonAnimation* m_skeleton = nullptr;
    engine::Transform* m_transform = nullptr;
    glm::vec3 m_point{0.0f};
};

// Once an avatar exists only its skeleton counts: a missing skeleton or head bone gives nullopt
// and does not fall back to the hair head.
std::optional<HeadAnchor> FindHead() {
    HeadAnchor anchor;
    if (CharacterAvatar* avatar = ToolService::FindAvatar()) {
        engine::SkeletonAnimation* skeleton = avatar->GetSkeletonAnim();
        engine::Skeleton* bones = skeleton != nullptr ? skeleton->GetSkeleton() : nullptr;
        const engine::Bone* bone = bones != nullptr ? bones->FindBone(AccessoryTool::k_headBone) : nullptr;
        if (bone == nullptr) return std::nullopt;
        anchor.m_skeleton = skeleton;
        const glm::vec2 local = bone->GetWorldPosition();
        // The matrix takes the bone from the skeleton's space to the world. The offset is added
        // afterwards, so it is neither turned nor scaled with the avatar: a bone at world (0, 1)
        // gives the point (0, 3.5).
        anchor.m_point = glm::vec3(skeleton->GetTransform().GetLocalToWorldMatrix() * glm::vec4(local, 0.0f, 1.0f)) +
                         AccessoryTool::k_headOffset;
        return anchor;
    }
    const HairService* hair = HairService::Find();
    if (hair == nullptr) return std::nullopt;
    // The first live root with a head wins, and the head's own position is used without
    // k_headOffset.
    for (const engine::Ref<HairRoot>& ref : hair->GetRoots()) {
        HairRoot* root = ref.Get();
        HairHead* head = root != nullptr ? root->GetHead() : nullptr;
        if (head == nullptr) continue;
        anchor.m_transform = &head->GetTransform();
        anchor.m_point = anchor.m_transform->GetPosition();
        return anchor;
    }
    return std::nullopt;
}

std::unique_ptr<Attachment> AttachToHead(engine::Transform& io_object, const HeadAnchor& in_head) {
    if (in_head.m_skeleton != nullptr) return std::make_unique<BoneAttachment>(io_object, *in_head.m_skeleton, AccessoryTool::k_headBone);
    return std::make_unique<TransformAttachment>(io_object, *in_head.m_transform);
}

int AvatarSortingOrder() {
    const CharacterAvatar* avatar = ToolService::FindAvatar();
    return avatar != nullptr ? avatar->GetSortingOrder() : 0;
}

// The point is taken into the collider's local space, so a turned or scaled accessory is hit by
// its actual shape.
bool ContainsPoint(const engine::Collider& in_collider, glm::vec2 in_point) {
    const glm::vec4 local = in_collider.GetTransform().GetWorldToLocalMatrix() * glm::vec4(in_point, 0.0f, 1.0f);
    return in_collider.ContainsLocal(glm::vec2(local));
}

} // namespace

// --- The bank and new accessories

std::vector<Accessory::Data> AccessoryTool::ReadBank() {
    std::optional<std::vector<Accessory::Data>> bank =
        JsonUtils::ParseJsonFileFromAsset<std::vector<Accessory::Data>>(CharacterAttachments::k_accessoryBankPath);
    if (!bank) {
        engine::Log::Error("AccessoryTool::ReadBank", "'{}' is missing or unreadable; no accessory can be offered",
                           CharacterAttachments::k_accessoryBankPath);
        return {};
    }
    // The dereferenced optional is an lvalue, so without std::move the whole bank would be copied.
    return std::move(*bank);
}

// Builds the object, chooses an attachment and only then registers both with the container.
// Failures after the object is made destroy it before returning null, so no half-made accessory
// stays in the world.
Accessory* AccessoryTool::CreateAccessory(const Accessory::Data& in_record) {
    CharacterAttachments* attachments = ToolService::FindAttachments();
    if (attachments == nullptr || !attachments->CanAddAccessory()) return nullptr;
    engine::SceneObject* object = SceneObjectUtils::InstantiateFromTemplatePath(k_accessoryPrefab, true);
    Accessory* accessory = object != nullptr ? object->GetComponent<Accessory>() : nullptr;
    if (accessory == nullptr) {
        engine::Log::Error("AccessoryTool::CreateAccessory", "template '{}' is missing or has no Accessory; '{}' is not made",
                           k_accessoryPrefab, in_record.sprite);
        if (object != nullptr) object->GetWorld().Destroy(*object);
        return nullptr;
    }
    accessory->SetAccessory(in_record);

    std::unique_ptr<Attachment> attachment;
    // HEAD accessories skip the hair. The other types fall back to the head when there is no front
    // strand, HAIR included, which differs from a drop in AttachWhereDropped.
    if (in_record.type != AccessoryType::HEAD) {
        std::vector<HairRoot*> front;
        if (const HairService* hair = HairService::Find()) {
            for (const engine::Ref<HairRoot>& ref : hair->GetRoots()) {
                HairRoot* root = ref.Get();
                // Roots without a strand are left out, because the strand's length is read below.
                if (root != nullptr && root->StrandType == HairStrandType::FRONT && root->GetStrand() != nullptr) front.push_back(root);
            }
        }
        if (!front.empty()) {
            std::mt19937& random = object->GetWorld().GetContext().Get<AccessoryPlacement>().m_random;
            // Both bounds of the distribution are inclusive, hence size() - 1. The test for an
            // empty list keeps that from wrapping around.
            HairRoot& root = *front[std::uniform_int_distribution<std::size_t>(0, front.size() - 1)(random)];
            const float length = std::uniform_real_distribution<float>(0.0f, root.GetStrand()->GetLength())(random);
            attachment = std::make_unique<HairAttachment>(object->GetTransform(), root, length);
        }
    }
    if (attachment == nullptr) {
        const std::optional<HeadAnchor> head = FindHead();
        if (!head) {
            engine::Log::Warning("AccessoryTool::CreateAccessory", "no head to put '{}' on; it is not made", in_record.sprite);
            object->GetWorld().Destroy(*object);
            return nullptr;
        }
        // The object is moved to the head before the attachment is built, so AttachToHead gets a
        // transform already in place, as it does after a drop.
        object->GetTransform().SetPosition(head->m_point);
        attachment = AttachToHead(object->GetTransform(), *head);
    }
    // Ownership of the attachment moves into the container. The accessory keeps only a pointer,
    // taken from the returned reference because the local unique_ptr is empty by now.
    Attachment& placed = attachments->AddAccessory(*accessory, std::move(attachment));
    accessory->SetAttachment(&placed);
    accessory->SetSortingOrder(AvatarSortingOrder());
    object->SetActive(true);
    return accessory;
}

// --- Gestures

AccessoryTool::InputData AccessoryTool::InputData::Create(glm::vec2 in_inputPosition, const engine::Camera* in_worldCamera) {
    InputData data;
    data.position = in_inputPosition;
    const engine::Input* input = engine::Input::Current();
    // With fewer than two touches gesture, rotation and scale stay 0, and UpdateInput reads a
    // scale of 0 as "no pinch".
    if (input == nullptr || input->GetTouchCount() < 2) return data;
    const engine::Camera* camera = in_worldCamera != nullptr ? in_worldCamera : engine::Camera::GetMain();
    const glm::vec2 first = input->GetTouch(0).m_position;
    // During a pinch the position follows touch 0 instead of the point passed in. Without a camera
    // the passed point stays.
    if (camera != nullptr) data.position = glm::vec2(camera->ScreenToWorldPoint(glm::vec3(first, 0.0f)));
    data.gesture = first - input->GetTouch(1).m_position;
    // Fingers turned by 10 degrees turn the accessory by 20. Where atan2 jumps from 180 to -180
    // the doubled angle jumps by 720, two whole turns, so nothing snaps: 179 to -179 gives -716,
    // the same as +4. A factor that is not a whole number would break this.
    data.rotation = k_rotateFactor * glm::degrees(std::atan2(data.gesture.y, data.gesture.x));
    // Only differences of this are used: spreading the fingers from 200 to 300 pixels adds 1.0 to
    // the accessory's scale.
    data.scale = k_scaleFactor * glm::length(data.gesture);
    return data;
}

// --- Strokes

void AccessoryTool::SetTableDragging(bool in_enabled) {
    const SalonTableHooks* hooks = engine::World::FindCurrent<SalonTableHooks>();
    if (hooks != nullptr && hooks->m_setDraggingEnabled) hooks->m_setDraggingEnabled(in_enabled);
}

void AccessoryTool::Activate() {
    // Pinching needs a second finger; what was set before comes back at Deactivate.
    if (engine::Input* input = engine::Input::Current()) {
        m_multiTouchBefore = input->IsMultiTouchEnabled();
        input->SetMultiTouchEnabled(true);
    }
}

void AccessoryTool::Deactivate() {
    engine::Input* input = engine::Input::Current();
    // The optional is empty when Activate found no input, and then the setting is left alone. The
    // reset keeps a second Deactivate from restoring an outdated value.
    if (input != nullptr && m_multiTouchBefore) input->SetMultiTouchEnabled(*m_multiTouchBefore);
    m_multiTouchBefore.reset();
}

void AccessoryTool::BeginInput() {
    if (FlowService* flow = SceneService<FlowService>()) flow->TryExternalEngage(&m_uiButtonEngager);
    SetTableDragging(false);
    m_previousInput = {};
    // The stroke counts as a tap until UpdateInput sees a pinch or enough movement. If it is still
    // a tap at the end, Deselect lets the accessory fall.
    m_tap = true;
    m_inStroke = true;
    if (CharacterAnimationService* animation = SceneService<CharacterAnimationService>()) animation->SetPoseMode(false);
}

void AccessoryTool::EndInput() {
    if (!m_inStroke) return;  // the flow's forced disengage may come after the finger lifted
    // Cleared before the flow is told, so a nested call through OnForcedDisengage returns at once
    // and cannot drop the accessory twice.
    m_inStroke = false;
    if (FlowService* flow = SceneService<FlowService>()) flow->ExternalDisengage(&m_uiButtonEngager);
    SetTableDragging(true);
    CharacterAnimationService* animation = SceneService<CharacterAnimationService>();
    if (animation != nullptr) animation->SetPoseMode(true);
    // A stroke that held an accessory ends in a drop; only one that held nothing asks for a new
    // pose.
    if (m_selected.Get() != nullptr) {
        Deselect();
    } else if (animation != nullptr) {
        animation->HandleEvent(CharacterAnimationService::EventTrigger::POSE);
    }
}

// Does its own hit test on the accessories' colliders and ignores the hair hits. While nothing is
// held each sample searches again, so a finger that lands beside an accessory can still slide onto
// it. The sample that picks one up does not move it yet.
void AccessoryTool::UpdateInput(glm::vec2 in_point, std::span<const HairToolHit>) {
    m_rewardSource = glm::vec3(in_point, 0.0f);
    Accessory* selected = m_selected.Get();
    if (selected == nullptr) {
        const CharacterAttachments* attachments = ToolService::FindAttachments();
        if (attachments == nullptr) return;
        const std::span<const CharacterAttachments::Entry> entries = attachments->GetEntries();
        for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {  // the one added last is on top
            Accessory* accessory = entry->m_accessory.Get();
            const engine::Collider* collider = accessory != nullptr ? accessory->GetCollider() : nullptr;
            if (collider == nullptr || !ContainsPoint(*collider, in_point)) continue;
            Select(*accessory);
            // The baseline for the next sample. Without it the first movement would be measured
            // from the zero sample of BeginInput and would end the tap at once almost anywhere.
            m_previousInput = InputData::Create(in_point, engine::Camera::GetMain());
            break;
        }
        return;
    }
    const InputData sample = InputData::Create(in_point, engine::Camera::GetMain());
    const float dt = Time::GetDeltaTime(TimeChannel::GAME);
    const glm::vec2 moved = sample.position - m_previousInput.position;
    // The threshold is squared, so 0.01 means 0.1 units. While the tap lasts m_previousInput is
    // not updated, so the distance is measured from the pick-up point and a slow drift also adds
    // up to a drag.
    if (sample.scale != 0.0f || glm::dot(moved, moved) >= k_sqrPositionThreshhold) m_tap = false;
    if (m_tap) return;  // small jitter does not move it
    engine::Transform& transform = selected->GetTransform();
    const glm::vec2 target = sample.position + k_positionOffset + selected->Offset;
    const glm::vec2 from = Position2D(transform);
    // Covers a share of the remaining way each frame: at dt = 0.02 it is a fifth, from dt = 0.1 on
    // the whole. The clamp prevents overshooting after a long frame.
    const glm::vec2 to = from + (target - from) * std::clamp(k_followRate * dt, 0.0f, 1.0f);
    transform.SetPosition(glm::vec3(to, 0.0f));
    // Both samples must be pinches. The first one with a second finger only sets the baseline,
    // otherwise the scale would jump by its full value from 0.
    if (sample.scale > 0.0f && m_previousInput.scale > 0.0f) {  // a pinch goes on
        const float turn = sample.rotation - m_previousInput.rotation;
        transform.SetRotation(glm::angleAxis(glm::radians(turn), glm::vec3(0.0f, 0.0f, 1.0f)) * transform.GetRotation());
        // Scaling is uniform, so x stands for both axes. The limits are the accessory's own.
        const float scale = std::clamp(transform.GetLocalScale().x + (sample.scale - m_previousInput.scale), selected->ScaleLimits.x,
                                       selected->ScaleLimits.y);
        transform.SetLocalScale(glm::vec3(scale, scale, 1.0f));
    }
    m_previousInput = sample;
}

// --- Picking up and dropping

void AccessoryTool::Select(Accessory& io_accessory) {
    // Only one accessory is held at a time, and the earlier one goes through the full drop, with
    // its score or its fall.
    if (m_selected.Get() != nullptr) Deselect();
    if (engine::SceneObject* glow = SceneObjectUtils::InstantiateFromTemplatePath(k_glowPrefab, true)) {
        glow->GetTransform().SetParent(&io_accessory.GetTransform(), false);
        glow->SetActive(true);
        const engine::Renderer* own = io_accessory.GetObject().GetComponent<engine::Renderer>();
        for (engine::Renderer* renderer : glow->GetComponentsInChildren<engine::Renderer>(true)) {
            // One below the accessory's own order, so the glow is drawn behind it.
            renderer->m_sortingOrder = (own != nullptr ? own->m_sortingOrder : 0) - 1;
        }
        m_glowInstance = glow;
    }
    m_selected = &io_accessory;
    // Stays STATIC for the whole drag; Deselect then replaces the attachment or sets it FREE.
    if (Attachment* attachment = io_accessory.GetAttachment()) attachment->SetState(Attachment::AttachmentState::STATIC);
}

// Tries the hair first, then the head. HEAD accessories skip the hair, HAIR ones skip the head,
// and other types may use both. A successful search also adds the score, so it should run once per
// drop.
std::unique_ptr<Attachment> AccessoryTool::AttachWhereDropped(Accessory& io_accessory) {
    engine::Transform& transform = io_accessory.GetTransform();
    const glm::vec2 at = Position2D(transform);
    if (io_accessory.Type != AccessoryType::HEAD) {
        HairRoot* best = nullptr;
        HairInputData bestHit;
        float bestDistance = std::numeric_limits<float>::max();
        if (const HairService* hair = HairService::Find()) {
            for (const engine::Ref<HairRoot>& ref : hair->GetRoots()) {
                HairRoot* root = ref.Get();
                HairInputData hit;
                if (root == nullptr || root->StrandType != HairStrandType::FRONT || !root->CalculateHairInputData(at, hit, 0.0f, 0.0f)) continue;
                if (!hit.m_hasStrand || hit.m_distance >= bestDistance) continue;  // the first on ties
                best = root;
                bestHit = hit;
                bestDistance = hit.m_distance;
            }
        }
        if (best != nullptr) {
            // The score for hair comes from where the accessory lies. The head branch leaves the
            // source at the finger's last point.
            m_rewardSource = transform.GetPosition();
            AddScore(k_hairAttachmentScore);
            return std::make_unique<HairAttachment>(transform, *best, bestHit.m_length);
        }
    }
    if (io_accessory.Type != AccessoryType::HAIR) {
        const std::optional<HeadAnchor> head = FindHead();
        if (head) {
            const glm::vec3 offset = head->m_point - transform.GetPosition();
            // Compared in the plane only, with z ignored. The squared radius of 16 means less than
            // 4 units: 3.9 attaches, exactly 4 does not.
            if (glm::dot(glm::vec2(offset), glm::vec2(offset)) < k_sqrHeadRadius) {
                AddScore(k_bodyAttachmentScore);
                return AttachToHead(transform, *head);
            }
        }
    }
    return nullptr;
}

// Ends the hold, whether by a new attachment or a fall. The glow and m_selected are cleared before
// the first return, so the tool is free again even if the accessory was destroyed meanwhile.
void AccessoryTool::Deselect() {
    Accessory* selected = m_selected.Get();
    if (engine::SceneObject* glow = m_glowInstance.Get()) glow->GetWorld().Destroy(*glow);
    m_glowInstance = nullptr;
    m_selected = nullptr;
    if (selected == nullptr) return;
    Attachment* old = selected->GetAttachment();
    const bool thrown = old != nullptr && glm::length(old->Velocity) > k_throwThreshold;  // caught while falling
    // A tap or a throw skips the search altogether, so neither earns a score even right above a
    // strand.
    std::unique_ptr<Attachment> placed = m_tap || thrown ? nullptr : AttachWhereDropped(*selected);
    CharacterAttachments* attachments = ToolService::FindAttachments();
    if (placed != nullptr && attachments != nullptr) {
        // The old attachment is replaced here, so this branch returns without touching the old
        // pointer again.
        attachments->ReplaceAccessoryAttachment(*selected, std::move(placed));
        selected->SetSortingOrder(AvatarSortingOrder());
        PlayAudio();
        return;
    }
    // Also reached when a place was found but no container exists; the new attachment is then
    // discarded and the old one released.
    if (old != nullptr) old->SetState(Attachment::AttachmentState::FREE);  // it falls
    // Knocked off, thrown or dropped beside the head: the same soft "plop" each time.
    if (AudioService* audio = GlobalDirector::Service<AudioService>()) audio->Play2DSound(k_removeSound);
}

} // namespace game
