/*
 * Resolves the target once at construction, then on Start reads its current transform and builds
 * either a vector or a rotation tween from the record. Update advances that tween and writes its
 * value back to the target, and Skip writes the end value instead. Stop drops the tweens, and a
 * step without tweens counts as finished. Outside play mode Start creates none.
 */
#include "framework/tween/TransformStep.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "framework/core/Time.h"
#include "framework/data/Application.h"

namespace game {

using Target = TransformStepData::Target;

// The record is copied, so later changes to in_data do not reach this step. If no target is found,
// the step still runs for its duration but writes nothing.
TransformStep::TransformStep(const TransformStepData& in_data, const engine::Transform* in_root) : m_data(in_data) {
    if (engine::Transform* target = GetTranform(in_root, m_data.m_namePath, m_data.m_siblingIndex)) {
        m_transform = &target->GetObject();
    }
}

engine::Transform* TransformStep::GetTranform(const engine::Transform* in_root, std::string_view in_namePath,
                                              int in_siblingIndex) {
    if (in_root == nullptr) return nullptr;
    const std::size_t slash = in_namePath.find('/');
    if (slash == std::string_view::npos) {
        // A path without a slash can only mean the root itself.
        return in_root->GetObject().GetName() == in_namePath ? &in_root->GetObject().GetTransform() : nullptr;
    }
    // Drops the root's name, since Find searches below in_root: "Root/Arm/Hand" becomes
    // "Arm/Hand".
    engine::Transform* found = in_root->Find(in_namePath.substr(slash + 1));
    if (found == nullptr) return nullptr;
    // Find may return a different sibling of the same name. With two children named Hand at 0 and
    // 2 and a recorded index of 2, a result at 0 is exchanged for child 2. If the child at the
    // recorded index has another name, the lookup fails rather than choosing one.
    if (static_cast<int>(found->GetSiblingIndex()) == in_siblingIndex) return found;
    engine::Transform* parent = found->GetParent();
    if (parent == nullptr || in_siblingIndex < 0 || static_cast<std::size_t>(in_siblingIndex) >= parent->GetChildCount()) {
        return nullptr;
    }
    engine::Transform* sibling = parent->GetChild(static_cast<std::size_t>(in_siblingIndex));
    return sibling->GetObject().GetName() == found->GetObject().GetName() ? sibling : nullptr;
}

bool TransformStep::IsVectorTarget() const {
    const Target target = m_data.m_transformTarget;
    return target == Target::POSITION_LOCAL || target == Target::POSITION_ABSOLUTE || target == Target::SCALE;
}

void TransformStep::Start() {
    // Clears the tweens of an earlier run first, so at most one of the two exists afterwards.
    Stop();
    const engine::SceneObject* object = m_transform.Get();
    const engine::Transform* transform = object != nullptr ? &object->GetTransform() : nullptr;
    const bool playing = Application::isPlaying();
    const float now = playing ? Time::GetTime() : 0.0f;
    if (IsVectorTarget()) {
        glm::vec3 current{0.0f};
        if (transform != nullptr) {
            if (m_data.m_transformTarget == Target::POSITION_LOCAL) current = transform->GetLocalPosition();
            else if (m_data.m_transformTarget == Target::POSITION_ABSOLUTE) current = transform->GetPosition();
            else current = transform->GetLocalScale();
        }
        // Both offsets are added to the value read now, not to each other. With a current x of 2,
        // a start offset of 1 and an end offset of 3, the tween runs from 3 to 5. Without a start
        // value it begins at the current one and m_startAsOffset has no effect.
        const glm::vec3 start = m_data.m_hasStartValue
                                    ? m_data.m_startVectorValue + (m_data.m_startAsOffset ? current : glm::vec3(0.0f))
                                    : current;
        const glm::vec3 end = m_data.m_endVectorValue + (m_data.m_endAsOffset ? current : glm::vec3(0.0f));
        if (playing) {
            m_vector3Tween.emplace(now, now + m_data.m_duration, start, end, m_data.m_easingType, m_data.m_easingOption,
                                   m_data.m_iterationsCount);
        }
        return;
    }
    // Every other target counts as a rotation; one that is no rotation starts from the identity.
    glm::quat current{1.0f, 0.0f, 0.0f, 0.0f};
    if (transform != nullptr) {
        if (m_data.m_transformTarget == Target::ROTATION_LOCAL) current = transform->GetLocalRotation();
        else if (m_data.m_transformTarget == Target::ROTATION_ABSOLUTE) current = transform->GetRotation();
    }
    const glm::quat start = m_data.m_hasStartValue
                                ? (m_data.m_startAsOffset ? current * m_data.m_startQuatValue : m_data.m_startQuatValue)
                                : current;
    // Multiplying on the right applies the offset in the object's own axes, before its current
    // rotation.
    const glm::quat end = m_data.m_endAsOffset ? current * m_data.m_endQuatValue : m_data.m_endQuatValue;
    if (playing) {
        m_quaternionTween.emplace(now, now + m_data.m_duration, start, end, m_data.m_easingType, m_data.m_easingOption,
                                  m_data.m_iterationsCount);
    }
}

void TransformStep::WriteVector(const glm::vec3& in_value) const {
    engine::SceneObject* object = m_transform.Get();
    if (object == nullptr) return;
    engine::Transform& transform = object->GetTransform();
    switch (m_data.m_transformTarget) {
    case Target::POSITION_LOCAL: transform.SetLocalPosition(in_value); break;
    case Target::POSITION_ABSOLUTE: transform.SetPosition(in_value); break;
    case Target::SCALE: transform.SetLocalScale(in_value); break;
    default: break;
    }
}

void TransformStep::WriteRotation(const glm::quat& in_value) const {
    engine::SceneObject* object = m_transform.Get();
    if (object == nullptr) return;
    engine::Transform& transform = object->GetTransform();
    switch (m_data.m_transformTarget) {
    case Target::ROTATION_LOCAL: transform.SetLocalRotation(in_value); break;
    case Target::ROTATION_ABSOLUTE: transform.SetRotation(in_value); break;
    default: break;
    }
}

void TransformStep::Update() {
    if (Application::isPlaying()) {
        // Each step follows its own time channel, so steps of one sequence can advance at
        // different rates.
        const float delta = Time::GetDeltaTime(m_data.m_timeChannel);
        if (m_vector3Tween) m_vector3Tween->UpdateWithDeltaX(delta);
        if (m_quaternionTween) m_quaternionTween->UpdateWithDeltaX(delta);
    }
    // Written on every update while the tween exists, so it overrides other changes to the same
    // property.
    if (m_vector3Tween) WriteVector(m_vector3Tween->GetValue());
    if (m_quaternionTween) WriteRotation(m_quaternionTween->GetValue());
}

void TransformStep::Skip() {
    if (m_vector3Tween) WriteVector(m_vector3Tween->GetEndValue());
    if (m_quaternionTween) WriteRotation(m_quaternionTween->GetEndValue());
    // Comes last, because the end values are read from the tweens that Stop discards.
    Stop();
}

void TransformStep::Stop() {
    m_vector3Tween.reset();
    m_quaternionTween.reset();
}

// Also true before Start and after Stop or Skip. A step with endless iterations holds back the
// next group while it is the last of its own, until it is skipped or stopped.
bool TransformStep::HasFinished() const {
    return (!m_vector3Tween || m_vector3Tween->IsFinished()) && (!m_quaternionTween || m_quaternionTween->IsFinished());
}

} // namespace game
