#pragma once
// Placement of a scene object: local position, rotation and scale relative to its parent,
// with the world matrix cached behind a dirty flag. The hierarchy itself (parent, ordered
// children) is kept by the owning SceneObject; Transform offers the usual hierarchy calls.
// Owned by its SceneObject and lives exactly as long. Main thread only.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& in_object) : m_object(&in_object) {}
    virtual ~Transform() = default;
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& GetObject() const { return *m_object; }

    // --- Local placement
    const glm::vec3& GetLocalPosition() const { return m_localPosition; }
    void SetLocalPosition(const glm::vec3& in_position);
    const glm::quat& GetLocalRotation() const { return m_localRotation; }
    void SetLocalRotation(const glm::quat& in_rotation);
    // Euler angles in degrees, applied Z, then X, then Y (the order the content tools use).
    glm::vec3 GetLocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& in_degrees);
    const glm::vec3& GetLocalScale() const { return m_localScale; }
    void SetLocalScale(const glm::vec3& in_scale);

    // --- World placement
    glm::vec3 GetPosition() const;
    void SetPosition(const glm::vec3& in_position);
    glm::quat GetRotation() const;
    void SetRotation(const glm::quat& in_rotation);
    glm::vec3 GetEulerAngles() const;
    void SetEulerAngles(const glm::vec3& in_degrees);
    // World scale ignoring shear (the product of the scales up the chain).
    glm::vec3 GetLossyScale() const;

    glm::vec3 GetRight() const;
    glm::vec3 GetUp() const;
    glm::vec3 GetForward() const;

    const glm::mat4& GetLocalToWorldMatrix() const;
    glm::mat4 GetWorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& in_point) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& in_point) const;
    glm::vec3 TransformDirection(const glm::vec3& in_direction) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& in_direction) const;
    glm::vec3 TransformVector(const glm::vec3& in_vector) const;
    glm::vec3 InverseTransformVector(const glm::vec3& in_vector) const;

    // --- Hierarchy
    Transform* GetParent() const;
    // Moves this object under in_parent (null: to the scene's roots). With in_worldPositionStays
    // the world placement is kept, otherwise the local one.
    void SetParent(Transform* in_parent, bool in_worldPositionStays = true);
    std::size_t GetChildCount() const;
    Transform* GetChild(std::size_t in_index) const;
    // A direct child by name, or a descendant by relative path "a/b/c". Null when absent.
    Transform* Find(std::string_view in_path) const;
    std::size_t GetSiblingIndex() const;
    void SetSiblingIndex(std::size_t in_index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& in_ancestor) const;
    Transform& GetRoot();

    // Called by the hierarchy when a parent's placement changed.
    void MarkWorldDirty() const;
    // Grows whenever any transform's placement changes (caches of world placements compare it).
    static uint64_t GetChangeCount() { return s_changeCount; }

protected:
    // Hook for subclasses whose local placement derives from the parent (the UI's rects).
    // in_worldPositionStays tells whether the new local position was set to keep the world one.
    virtual void OnParentChanged(bool /*in_worldPositionStays*/) {}

private:
    friend class SceneObject;

    SceneObject* m_object;
    glm::vec3 m_localPosition{0.0f};
    glm::quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_localScale{1.0f};
    mutable glm::mat4 m_localToWorld{1.0f};
    mutable bool m_worldDirty = true;
    static inline uint64_t s_changeCount = 0;
};

} // namespace engine
