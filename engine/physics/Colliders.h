#pragma once
// The 2D colliders that physics queries test: box, circle, capsule and polygon shapes in the
// plane of their object (local z = 0, offset by m_offset), and quad and mesh colliders that
// also answer the texture coordinate of a ray hit. A collider joins its World's Physics while
// live (enabled on an active object); its object's layer decides which layer masks see it, and
// triggers report overlaps to ITriggerHandler components. Scene components; main thread only.

#include "engine/core/Component.h"
#include "engine/serial/EnumNames.h"
#include "engine/serial/Fields.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace engine {

class Mesh;

class Collider : public Component {
public:
    bool m_isTrigger = false;    // serialised
    glm::vec2 m_offset{0.0f};    // serialised: in the object's axes

    static void DescribeFields(FieldList<Collider>& out_fields);

    // --- In the object's local space (the shape's plane is z = 0)
    virtual bool ContainsLocal(glm::vec2 in_point) const = 0;
    // Distance from the shape's outline to a point outside it; 0 inside.
    virtual float DistanceLocal(glm::vec2 in_point) const = 0;
    virtual void GetLocalBounds(glm::vec2& out_min, glm::vec2& out_max) const = 0;
    // A ray in local space: the distance along in_direction to the first hit, the normal and
    // the texture coordinate there (colliders that have none leave it). The shapes answer
    // crossings of their plane; meshes their triangles.
    virtual bool RaycastLocal(const glm::vec3& in_origin, const glm::vec3& in_direction, float& out_distance,
                              glm::vec3& out_normal, glm::vec2& out_textureCoord) const;
    // A ray within the plane (local space; in_direction need not be unit length): the
    // parameter along it to the first crossing of the outline and the outline's normal there.
    // A ray that starts inside hits at once, its normal against the ray. io_scratch is the
    // caller's reusable buffer.
    virtual bool RaycastLocal2D(glm::vec2 in_origin, glm::vec2 in_direction, std::vector<glm::vec2>& io_scratch, float& out_along,
                                glm::vec2& out_normal) const;
    // The outline used for overlaps between two shapes (convex; corners of the bounds by default).
    virtual void GetLocalOutline(std::vector<glm::vec2>& out_points) const;
    // Circles and capsules overlap others by distance rather than by outline.
    virtual float GetRoundness() const { return 0.0f; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    bool m_registered = false;
};

class BoxCollider2D final : public Collider {
public:
    glm::vec2 m_size{1.0f};  // serialised
    static void DescribeFields(FieldList<BoxCollider2D>& out_fields);
    bool ContainsLocal(glm::vec2 in_point) const override;
    float DistanceLocal(glm::vec2 in_point) const override;
    void GetLocalBounds(glm::vec2& out_min, glm::vec2& out_max) const override;
};

class CircleCollider2D final : public Collider {
public:
    float m_radius = 0.5f;  // serialised
    static void DescribeFields(FieldList<CircleCollider2D>& out_fields);
    bool ContainsLocal(glm::vec2 in_point) const override;
    float DistanceLocal(glm::vec2 in_point) const override;
    void GetLocalBounds(glm::vec2& out_min, glm::vec2& out_max) const override;
    float GetRoundness() const override { return m_radius; }
    bool RaycastLocal2D(glm::vec2 in_origin, glm::vec2 in_direction, std::vector<glm::vec2>& io_scratch, float& out_along,
                                glm::vec2& out_normal) const override;
};

enum class CapsuleDirection { VERTICAL, HORIZONTAL };

class CapsuleCollider2D final : public Collider {
public:
    glm::vec2 m_size{0.5f, 1.0f};                              // serialised: the whole capsule
    CapsuleDirection m_direction = CapsuleDirection::VERTICAL;  // serialised
    static void DescribeFields(FieldList<CapsuleCollider2D>& out_fields);
    bool ContainsLocal(glm::vec2 in_point) const override { return DistanceLocal(in_point) <= 0.0f; }
    float DistanceLocal(glm::vec2 in_point) const override;
    void GetLocalBounds(glm::vec2& out_min, glm::vec2& out_max) const override;
    float GetRoundness() const override;
    // The capsule's core segment (the shape is every point within GetRoundness of it).
    void GetSegment(glm::vec2& out_a, glm::vec2& out_b) const;
};

class PolygonCollider2D final : public Collider {
public:
    std::vector<glm::vec2> m_points;  // serialised: the outline, either winding
    static void DescribeFields(FieldList<PolygonCollider2D>& out_fields);
    bool ContainsLocal(glm::vec2 in_point) const override;
    float DistanceLocal(glm::vec2 in_point) const override;
    void GetLocalBounds(glm::vec2& out_min, glm::vec2& out_max) const override;
    void GetLocalOutline(std::vector<glm::vec2>& out_points) const override;
};

// A rectangle whose texture coordinates run from (0, 0) at its lower left to (1, 1) at its upper right.
class QuadCollider final : public Collider {
public:
    glm::vec2 m_size{1.0f};  // serialised
    static void DescribeFields(FieldList<QuadCollider>& out_fields);
    bool ContainsLocal(glm::vec2 in_point) const override;
    float DistanceLocal(glm::vec2 in_point) const override;
    void GetLocalBounds(glm::vec2& out_min, glm::vec2& out_max) const override;
    bool RaycastLocal(const glm::vec3& in_origin, const glm::vec3& in_direction, float& out_distance, glm::vec3& out_normal,
                      glm::vec2& out_textureCoord) const override;
};

// The triangles of a mesh (its own, or else the MeshFilter's on the object), with their uv0.
class MeshCollider final : public Collider {
public:
    static void DescribeFields(FieldList<MeshCollider>& out_fields);
    const std::shared_ptr<Mesh>& GetMesh() const { return m_mesh; }
    void SetMesh(std::shared_ptr<Mesh> in_mesh);
    bool ContainsLocal(glm::vec2 in_point) const override;
    float DistanceLocal(glm::vec2 in_point) const override;
    void GetLocalBounds(glm::vec2& out_min, glm::vec2& out_max) const override;
    bool RaycastLocal(const glm::vec3& in_origin, const glm::vec3& in_direction, float& out_distance, glm::vec3& out_normal,
                      glm::vec2& out_textureCoord) const override;

protected:
    void OnCreate() override;

private:
    std::shared_ptr<Mesh> m_mesh;
};

// Components told when a trigger collider on their object starts and stops overlapping another
// collider (or their own collider is overlapped by a trigger). Called in the fixed step.
class ITriggerHandler {
public:
    virtual ~ITriggerHandler() = default;
    virtual void OnTriggerEnter2D(Collider& /*io_other*/) {}
    virtual void OnTriggerExit2D(Collider& /*io_other*/) {}
};

} // namespace engine

ENGINE_ENUM_NAMES(engine::CapsuleDirection, VERTICAL, HORIZONTAL);
