/*
 * Holds position, rotation and scale relative to the parent and derives world values from them on
 * demand. Setters store a local value and mark the subtree dirty; the world matrix is rebuilt at
 * the next read, parents first. World setters convert into the parent's space and then use the
 * local setters. The tree itself lives in SceneObject, so the hierarchy methods here work on the
 * owner lists of objects and tell the world when the structure changes.
 */
#include "engine/core/Transform.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include <algorithm>

namespace engine {
namespace {

// Z first, then X, then Y, as the content tools write angles.
glm::quat FromEuler(const glm::vec3& in_degrees) {
    const glm::vec3 r = glm::radians(in_degrees);
    // In a quaternion product the rightmost factor acts first, so the order reads backwards.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

float WrapDegrees(float in_degrees) {
    // fmod keeps the sign of its input: -450 gives -90, which the next line turns into 270.
    float wrapped = std::fmod(in_degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    return wrapped;
}

glm::vec3 ToEuler(const glm::quat& in_rotation) {
    // Inverse of FromEuler: R = Ry * Rx * Rz.
    const glm::mat4 m = glm::mat4_cast(in_rotation);
    float x = 0.0f, y = 0.0f, z = 0.0f;
    // GLM hands the angles back in the order Y, X, Z, hence the swapped arguments. Angles read
    // back may differ from those set, though they describe the same rotation: -90 comes back as
    // 270.
    glm::extractEulerAngleYXZ(m, y, x, z);
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

} // namespace

void Transform::SetLocalPosition(const glm::vec3& in_position) {
    m_localPosition = in_position;
    MarkWorldDirty();
}

void Transform::SetLocalRotation(const glm::quat& in_rotation) {
    // Normalised because mat4_cast expects a unit quaternion; other lengths would distort the
    // matrix.
    m_localRotation = glm::normalize(in_rotation);
    MarkWorldDirty();
}

glm::vec3 Transform::GetLocalEulerAngles() const { return ToEuler(m_localRotation); }

void Transform::SetLocalEulerAngles(const glm::vec3& in_degrees) { SetLocalRotation(FromEuler(in_degrees)); }

void Transform::SetLocalScale(const glm::vec3& in_scale) {
    m_localScale = in_scale;
    MarkWorldDirty();
}

void Transform::MarkWorldDirty() const {
    // Counted before the early return, so a change to an already dirty transform is counted too.
    ++s_changeCount;
    if (m_worldDirty) return;  // children are dirty already
    m_worldDirty = true;
    for (std::size_t i = 0; i < m_object->GetChildCount(); ++i) m_object->GetChild(i).GetTransform().MarkWorldDirty();
}

const glm::mat4& Transform::GetLocalToWorldMatrix() const {
    if (m_worldDirty) {
        // Applied to a point from right to left: scale, then rotation, then translation.
        glm::mat4 local = glm::translate(glm::mat4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation) *
                          glm::scale(glm::mat4(1.0f), m_localScale);
        const Transform* parent = GetParent();
        // The parent's call cleans the parent first, so a clean transform has clean ancestors.
        // MarkWorldDirty depends on this when it stops at a dirty node.
        m_localToWorld = parent != nullptr ? parent->GetLocalToWorldMatrix() * local : local;
        m_worldDirty = false;
    }
    return m_localToWorld;
}

// Inverted anew on every call; only the forward matrix is cached.
glm::mat4 Transform::GetWorldToLocalMatrix() const { return glm::inverse(GetLocalToWorldMatrix()); }

glm::vec3 Transform::GetPosition() const { return glm::vec3(GetLocalToWorldMatrix()[3]); }

void Transform::SetPosition(const glm::vec3& in_position) {
    const Transform* parent = GetParent();
    // With an unrotated parent at (10, 0, 0) of scale 2, world (14, 0, 0) becomes local (2, 0, 0).
    SetLocalPosition(parent != nullptr ? parent->InverseTransformPoint(in_position) : in_position);
}

glm::quat Transform::GetRotation() const {
    const Transform* parent = GetParent();
    // Multiplied up the parent chain on each call, not taken from the matrix, which also contains
    // scale.
    return parent != nullptr ? parent->GetRotation() * m_localRotation : m_localRotation;
}

void Transform::SetRotation(const glm::quat& in_rotation) {
    const Transform* parent = GetParent();
    // World is parent times local, so local is the inverse of the parent's rotation times world.
    SetLocalRotation(parent != nullptr ? glm::inverse(parent->GetRotation()) * in_rotation : in_rotation);
}

glm::vec3 Transform::GetEulerAngles() const { return ToEuler(GetRotation()); }

void Transform::SetEulerAngles(const glm::vec3& in_degrees) { SetRotation(FromEuler(in_degrees)); }

glm::vec3 Transform::GetLossyScale() const {
    const Transform* parent = GetParent();
    // A product per axis that leaves rotations out. Below a rotated parent with uneven scale it
    // only approximates what the matrix does.
    return parent != nullptr ? parent->GetLossyScale() * m_localScale : m_localScale;
}

glm::vec3 Transform::GetRight() const { return GetRotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::GetUp() const { return GetRotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::GetForward() const { return GetRotation() * glm::vec3(0, 0, 1); }

glm::vec3 Transform::TransformPoint(const glm::vec3& in_point) const {
    return glm::vec3(GetLocalToWorldMatrix() * glm::vec4(in_point, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& in_point) const {
    return glm::vec3(GetWorldToLocalMatrix() * glm::vec4(in_point, 1.0f));
}

// Rotation only, so the length of the vector is kept. TransformVector applies scale as well.
glm::vec3 Transform::TransformDirection(const glm::vec3& in_direction) const { return GetRotation() * in_direction; }

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& in_direction) const {
    return glm::inverse(GetRotation()) * in_direction;
}

glm::vec3 Transform::TransformVector(const glm::vec3& in_vector) const {
    // A fourth component of 0 drops the translation, where TransformPoint uses 1 to keep it.
    return glm::vec3(GetLocalToWorldMatrix() * glm::vec4(in_vector, 0.0f));
}

glm::vec3 Transform::InverseTransformVector(const glm::vec3& in_vector) const {
    return glm::vec3(GetWorldToLocalMatrix() * glm::vec4(in_vector, 0.0f));
}

// --- Hierarchy

Transform* Transform::GetParent() const {
    SceneObject* parent = m_object->GetParent();
    return parent != nullptr ? &parent->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* in_parent, bool in_worldPositionStays) {
    SceneObject* newParent = in_parent != nullptr ? &in_parent->GetObject() : nullptr;
    // Same parent: nothing happens, and the sibling order stays as it is.
    if (newParent == m_object->GetParent()) return;
    // Climbs from the new parent to its root. With A above B above C, making A a child of C visits
    // C, B and A, finds itself and refuses; the move would cut the three off from the tree.
    for (const Transform* up = in_parent; up != nullptr; up = up->GetParent()) {
        if (up == this) {
            Log::Error("Transform::SetParent", "'{}' cannot become a child of its own descendant '{}'; parent unchanged",
                       m_object->GetName(), in_parent->GetObject().GetName());
            return;
        }
    }
    // Read before the move, while the parent chain is still the old one.
    const glm::vec3 worldPosition = GetPosition();
    const glm::quat worldRotation = GetRotation();
    const glm::vec3 worldScale = GetLossyScale();

    // Must come before m_parent changes, because OwnerList picks the list by it.
    std::vector<std::unique_ptr<SceneObject>>& from = m_object->OwnerList();
    auto slot = std::find_if(from.begin(), from.end(), [&](const auto& in_owned) { return in_owned.get() == m_object; });
    ENGINE_CHECK_OR_RETURN(slot != from.end(), "Transform::SetParent");
    // Ownership is held here between the two lists; erasing the slot without moving it out would
    // delete the object.
    std::unique_ptr<SceneObject> owned = std::move(*slot);
    from.erase(slot);

    m_object->m_parent = newParent;
    m_object->GetWorld().NoteStructureChanged();
    if (newParent != nullptr) {
        newParent->m_children.push_back(std::move(owned));
    } else {
        m_object->GetWorld().AdoptRoot(std::move(owned));
    }

    if (in_worldPositionStays) {
        m_worldDirty = true;
        const Transform* parent = GetParent();
        // GetParent already answers the new parent, so the saved world values are converted into
        // its space.
        m_localPosition = parent != nullptr ? parent->InverseTransformPoint(worldPosition) : worldPosition;
        m_localRotation = parent != nullptr ? glm::inverse(parent->GetRotation()) * worldRotation : worldRotation;
        const glm::vec3 parentScale = parent != nullptr ? parent->GetLossyScale() : glm::vec3(1.0f);
        // A world scale of 3 under a parent scale of 2 gives 1.5. An axis the parent scales to 0
        // gets 0 to avoid dividing by zero.
        m_localScale = glm::vec3(parentScale.x != 0.0f ? worldScale.x / parentScale.x : 0.0f,
                                 parentScale.y != 0.0f ? worldScale.y / parentScale.y : 0.0f,
                                 parentScale.z != 0.0f ? worldScale.z / parentScale.z : 0.0f);
    }
    // Cleared on purpose: MarkWorldDirty returns early on a dirty transform, and children with a
    // clean matrix would then keep their old world position.
    m_worldDirty = false;
    MarkWorldDirty();
    OnParentChanged(in_worldPositionStays);
    // Comes last, since its callbacks may look at the tree and the transform, which are settled by
    // now. The object may become active or inactive under its new parent.
    m_object->RefreshHierarchy();
}

std::size_t Transform::GetChildCount() const { return m_object->GetChildCount(); }

Transform* Transform::GetChild(std::size_t in_index) const {
    if (in_index >= m_object->GetChildCount()) {
        Log::Error("Transform::GetChild", "'{}' has {} children; index {} out of range", m_object->GetName(),
                   m_object->GetChildCount(), in_index);
        return nullptr;
    }
    return &m_object->GetChild(in_index).GetTransform();
}

// Walks one child name per step: "A/B" looks for A among the children here, then for B below it.
// An empty path answers this transform, and inactive objects are found too.
Transform* Transform::Find(std::string_view in_path) const {
    const Transform* current = this;
    while (!in_path.empty()) {
        const std::size_t slash = in_path.find('/');
        const std::string_view name = in_path.substr(0, slash);
        in_path = slash == std::string_view::npos ? std::string_view() : in_path.substr(slash + 1);
        const Transform* next = nullptr;
        for (std::size_t i = 0; i < current->m_object->GetChildCount(); ++i) {
            SceneObject& child = current->m_object->GetChild(i);
            if (child.GetName() == name) {
                next = &child.GetTransform();
                // The first child of that name wins and there is no going back: if a second A
                // holds the B, the result is null.
                break;
            }
        }
        if (next == nullptr) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

std::size_t Transform::GetSiblingIndex() const {
    const std::vector<std::unique_ptr<SceneObject>>& owner = m_object->OwnerList();
    for (std::size_t i = 0; i < owner.size(); ++i) {
        if (owner[i].get() == m_object) return i;
    }
    // Also the answer when the list does not hold the object, so 0 alone does not prove it is
    // first.
    return 0;
}

void Transform::SetSiblingIndex(std::size_t in_index) {
    std::vector<std::unique_ptr<SceneObject>>& owner = m_object->OwnerList();
    const std::size_t from = GetSiblingIndex();
    // Too large an index means the last place. The subtraction relies on the list holding at least
    // this object.
    const std::size_t to = std::min(in_index, owner.size() - 1);
    if (from == to) return;
    std::unique_ptr<SceneObject> owned = std::move(owner[from]);
    owner.erase(owner.begin() + static_cast<std::ptrdiff_t>(from));
    // The index counts after removal: moving B in A, B, C, D to 3 leaves A, C, D and then gives A,
    // C, D, B.
    owner.insert(owner.begin() + static_cast<std::ptrdiff_t>(to), std::move(owned));
    m_object->GetWorld().NoteStructureChanged();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(m_object->OwnerList().size() - 1); }

bool Transform::IsChildOf(const Transform& in_ancestor) const {
    // Starts at this transform, so it counts as a child of itself.
    for (const Transform* up = this; up != nullptr; up = up->GetParent()) {
        if (up == &in_ancestor) return true;
    }
    return false;
}

Transform& Transform::GetRoot() {
    Transform* root = this;
    while (Transform* parent = root->GetParent()) root = parent;
    return *root;
}

} // namespace engine
