#pragma once
// The World's 2D physics queries (no rigid bodies): the gravity that falling things read,
// point, circle and ray queries against the live colliders by layer mask, rays from a camera
// through a screen point, and trigger overlaps computed in every fixed step (enter and exit
// sent to ITriggerHandler components of both objects). Collider placements are cached and
// refreshed when any transform has changed since the last query. Layer names come from the
// "layers" array of the "EngineSettings" resource (index = layer). One per World, owned by it
// (World::GetPhysics). Main thread.

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Camera;
class Collider;
class SceneObject;
class World;

struct RaycastHit {
    Collider* m_collider = nullptr;
    SceneObject* m_object = nullptr;
    glm::vec3 m_point{0.0f};
    glm::vec3 m_normal{0.0f};
    float m_distance = 0.0f;
    glm::vec2 m_textureCoord{0.0f};  // quad and mesh colliders only
};

class Physics {
public:
    static constexpr uint32_t k_allLayers = 0xffffffffu;

    explicit Physics(World& in_world);
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    glm::vec2 GetGravity() const { return m_gravity; }
    void SetGravity(glm::vec2 in_gravity) { m_gravity = in_gravity; }

    // The layer of a name, or -1 (logged once) when "EngineSettings" does not name it.
    int NameToLayer(std::string_view in_name);
    static uint32_t MaskOf(int in_layer) { return in_layer >= 0 && in_layer < 32 ? 1u << in_layer : 0u; }

    // The first live collider (in the order they became live) containing the world point.
    Collider* OverlapPoint(glm::vec2 in_point, uint32_t in_layerMask = k_allLayers);
    // Every one; out_colliders is cleared first. Answers how many.
    int OverlapPointAll(glm::vec2 in_point, uint32_t in_layerMask, std::vector<Collider*>& out_colliders);
    Collider* OverlapCircle(glm::vec2 in_centre, float in_radius, uint32_t in_layerMask = k_allLayers);
    // The nearest hit along a world ray (in_direction need not be unit length).
    bool Raycast(const glm::vec3& in_origin, const glm::vec3& in_direction, float in_maxDistance, uint32_t in_layerMask,
                 RaycastHit& out_hit);
    // The nearest hit of a ray within the plane (2D: in_direction need not be unit length);
    // the hit's distance is along the plane, its normal the outline's.
    bool Raycast2D(glm::vec2 in_origin, glm::vec2 in_direction, float in_maxDistance, uint32_t in_layerMask, RaycastHit& out_hit);
    // The same against one collider only (a view testing its own mesh); false when it is not live.
    bool RaycastOne(const Collider& in_collider, const glm::vec3& in_origin, const glm::vec3& in_direction, float in_maxDistance,
                    RaycastHit& out_hit);
    // Every hit, nearest first; out_hits is cleared first. Answers how many.
    int RaycastAll(const glm::vec3& in_origin, const glm::vec3& in_direction, float in_maxDistance, uint32_t in_layerMask,
                   std::vector<RaycastHit>& out_hits);
    // The ray of a camera through a screen point (pixels, bottom left origin).
    bool RaycastFromScreen(const Camera& in_camera, glm::vec2 in_screenPoint, float in_maxDistance, uint32_t in_layerMask,
                           RaycastHit& out_hit);

    // --- Used by colliders
    void Add(Collider& in_collider);
    void Remove(Collider& in_collider);
    // A collider's shape changed (placements refresh before the next query).
    void MarkChanged() { m_changed = true; }
    // Trigger overlaps, once per fixed step.
    void FixedStep();

private:
    struct Entry {
        Collider* m_collider = nullptr;
        glm::mat4 m_toWorld{1.0f};
        glm::mat4 m_toLocal{1.0f};
        glm::vec2 m_min{0.0f};  // world bounds in the plane
        glm::vec2 m_max{0.0f};
    };
    struct Pair {
        Collider* m_trigger;
        Collider* m_other;
        bool operator==(const Pair&) const = default;
    };
    void Sync();
    bool Passes(const Entry& in_entry, uint32_t in_layerMask) const;
    bool RayHits(const Entry& in_entry, const glm::vec3& in_origin, const glm::vec3& in_unit, float in_maxDistance,
                 RaycastHit& out_hit) const;
    bool Overlaps(const Entry& in_a, const Entry& in_b);
    void Notify(const Pair& in_pair, bool in_enter);

    World& m_world;
    glm::vec2 m_gravity{0.0f, -9.81f};
    std::vector<Entry> m_entries;
    uint64_t m_syncedChanges = ~0ull;
    bool m_changed = true;
    bool m_stepping = false;  // removals wait until the step's callbacks are over
    std::vector<Pair> m_pairs;      // overlapping now
    std::vector<Pair> m_newPairs;   // scratch of the fixed step
    std::vector<glm::vec2> m_outlineA;
    std::vector<glm::vec2> m_outlineB;
    std::vector<std::string> m_layerNames;
    bool m_layersRead = false;
    std::vector<std::string> m_unknownLayers;  // logged already
};

} // namespace engine
