/*
 * Copies a bone's world transform into the local transform of a child object. Enabling finds the
 * parent's skeleton and the named bone, then adds a listener that runs Follow after each completed
 * pose. Disabling removes the listener and forgets both. The skeleton reference and listener id
 * are set only once the bone is found.
 */
#include "engine/skeleton/BoneFollower.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonInstance.h"

#include <glm/gtc/quaternion.hpp>

namespace engine {

void BoneFollower::DescribeFields(FieldList<BoneFollower>& out_fields) {
    out_fields.Add("m_boneName", &BoneFollower::m_boneName);
}

// Looks the name up on each call, so a changed m_boneName shows here while Follow keeps the bone
// cached at enable. Null until an enable has succeeded.
Bone* BoneFollower::GetBone() const {
    SkeletonAnimation* skeleton = m_skeleton.Get();
    return skeleton != nullptr && skeleton->GetSkeleton() != nullptr ? skeleton->GetSkeleton()->FindBone(m_boneName) : nullptr;
}

void BoneFollower::OnEnabled() {
    SceneObject* parent = GetObject().GetParent();
    SkeletonAnimation* skeleton = parent != nullptr ? parent->GetComponent<SkeletonAnimation>() : nullptr;
    // Initialize(false) builds the skeleton if there is none yet and keeps an existing one, so
    // this can run before the parent has initialised itself.
    if (skeleton == nullptr || !skeleton->Initialize(false)) {
        Log::Warning("BoneFollower::OnEnabled", "'{}' has no skeleton on its parent; it stays where it is",
                     GetObject().GetName());
        return;
    }
    m_bone = skeleton->GetSkeleton()->FindBone(m_boneName);
    if (m_bone == nullptr) {
        Log::Warning("BoneFollower::OnEnabled", "'{}': the skeleton has no bone '{}'; it stays where it is",
                     GetObject().GetName(), m_boneName);
        return;
    }
    m_skeleton = skeleton;
    m_listener = skeleton->GetUpdateComplete()->Add([this](Skeleton&) { Follow(); });
    // Without this the object would hold its old transform until the next pose completes.
    Follow();
}

void BoneFollower::OnDisabled() {
    if (SkeletonAnimation* skeleton = m_skeleton.Get(); skeleton != nullptr && m_listener != 0) {
        skeleton->GetUpdateComplete()->Remove(m_listener);
    }
    m_skeleton.Reset();
    m_bone = nullptr;
    m_listener = 0;
}

void BoneFollower::Follow() {
    if (m_bone == nullptr) return;
    Transform& transform = GetTransform();
    transform.SetLocalPosition(glm::vec3(m_bone->GetWorldX(), m_bone->GetWorldY(), 0.0f));
    transform.SetLocalRotation(glm::angleAxis(glm::radians(m_bone->GetWorldRotationX()), glm::vec3(0.0f, 0.0f, 1.0f)));
    transform.SetLocalScale(glm::vec3(m_bone->GetWorldScaleX(), m_bone->GetWorldScaleY(), 1.0f));
}

} // namespace engine
