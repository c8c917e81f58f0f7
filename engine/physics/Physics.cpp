/*
 * Keeps a list of registered colliders with cached world matrices and plane bounds, answers point,
 * circle and ray queries from it, and turns trigger overlaps into enter and exit calls. Queries
 * call Sync first, so they work on current placements; they then reject entries by layer, and the
 * plane queries by bounds too, before asking the collider itself in its own local space. FixedStep
 * runs as a World stage handler: it builds the set of overlapping pairs, compares it with the
 * previous step's set and notifies both objects of the differences. While those callbacks run,
 * Remove only blanks an entry, and the step sweeps the blanks at its end.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

// The length of the matrix's first column, which is the image of the local x axis. Rotation leaves
// it unchanged, and the callers use this one factor for every direction.
float ScaleOf(const glm::mat4& in_matrix) { return glm::length(glm::vec3(in_matrix[0])); }

glm::vec2 ToPlane(const glm::mat4& in_matrix, glm::vec2 in_point) { return glm::vec2(in_matrix * glm::vec4(in_point, 0.0f, 1.0f)); }

// Separating axes of two convex outlines in the plane.
bool Separated(const std::vector<glm::vec2>& in_a, const std::vector<glm::vec2>& in_b) {
    // Each outline's edges supply the candidate axes: two convex shapes are apart exactly when
    // some edge normal shows a gap between their projections.
    for (const std::vector<glm::vec2>* outline : {&in_a, &in_b}) {
        // j trails i and starts at the last point, so the closing edge is tested as well.
        for (std::size_t i = 0, j = outline->size() - 1; i < outline->size(); j = i++) {
            const glm::vec2 edge = (*outline)[i] - (*outline)[j];
            // The axis is not normalised. Both outlines are projected on the same one, so its
            // length scales both intervals alike and cannot change their order.
            const glm::vec2 axis{-edge.y, edge.x};
            float minA = std::numeric_limits<float>::max(), maxA = -minA, minB = minA, maxB = -minA;
            for (const glm::vec2& p : in_a) { const float d = glm::dot(p, axis); minA = std::min(minA, d); maxA = std::max(maxA, d); }
            for (const glm::vec2& p : in_b) { const float d = glm::dot(p, axis); minB = std::min(minB, d); maxB = std::max(maxB, d); }
            // The comparison is strict, so outlines that just touch (maxA equal to minB) are not
            // separated and count as overlapping.
            if (maxA < minB || maxB < minA) return true;
        }
    }
    return false;
}

} // namespace

Physics::Physics(World& in_world) : m_world(in_world) {
    m_entries.reserve(256);
    m_pairs.reserve(64);
    m_newPairs.reserve(64);
    // The handler captures this, so the object has to stay at one address for as long as the World
    // may run the stage.
    m_world.AddStageHandler(World::Stage::FIXED_STEP, [this] { FixedStep(); });
}

int Physics::NameToLayer(std::string_view in_name) {
    if (!m_layersRead) {
        // Set before the load, so missing or malformed settings are not looked up again on every
        // call.
        m_layersRead = true;
        if (std::shared_ptr<JsonAsset> settings = m_world.GetResources().Load<JsonAsset>("EngineSettings")) {
            auto layers = settings->m_json.find("layers");
            if (layers != settings->m_json.end() && layers->is_array()) {
                // An entry that is not a string still takes a slot, because the position is the
                // layer number: in ["A", 5, "B"], "B" must stay layer 2.
                for (const auto& name : *layers) m_layerNames.push_back(name.is_string() ? name.get<std::string>() : std::string());
            }
        }
    }
    // MaskOf has bits for layers 0 to 31 only, so names past that are not found. The -1 returned
    // for an unknown name becomes mask 0, which no collider passes.
    for (std::size_t i = 0; i < m_layerNames.size() && i < 32; ++i) {
        if (m_layerNames[i] == in_name) return static_cast<int>(i);
    }
    if (std::find(m_unknownLayers.begin(), m_unknownLayers.end(), in_name) == m_unknownLayers.end()) {
        m_unknownLayers.emplace_back(in_name);
        Log::Warning("Physics::NameToLayer", "no layer '{}' in EngineSettings; queries on it find nothing", in_name);
    }
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Colliders and their cached placements

void Physics::Add(Collider& in_collider) {
    Entry entry;
    entry.m_collider = &in_collider;
    m_entries.push_back(entry);
    // The new entry has placeholder matrices and bounds; this flag makes the next Sync fill them
    // in, even if no transform has moved.
    m_changed = true;
}

// Takes a collider out of the list, and does nothing if it is not there. The erase keeps the order
// of the remaining entries, which decides the winner in OverlapPoint and OverlapCircle.
void Physics::Remove(Collider& in_collider) {
    auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& in_e) { return in_e.m_collider == &in_collider; });
    if (found == m_entries.end()) return;
    // A collider that stops being live leaves its overlaps without an exit.
    if (m_stepping) {
        // FixedStep is walking m_pairs during callbacks, so erasing from it here would invalidate
        // that loop. A null entry already fails Passes and the step's live check, so the collider
        // is out of use at once.
        found->m_collider = nullptr;
        return;
    }
    m_entries.erase(found);
    std::erase_if(m_pairs, [&](const Pair& in_p) { return in_p.m_trigger == &in_collider || in_p.m_other == &in_collider; });
}

// Refreshes all entries if anything has changed since the last call, and otherwise returns after
// one comparison. The transform counter does not cover registrations and shape changes, which is
// why m_changed exists beside it.
void Physics::Sync() {
    const uint64_t changes = Transform::GetChangeCount();
    if (!m_changed && changes == m_syncedChanges) return;
    m_changed = false;
    m_syncedChanges = changes;
    for (Entry& entry : m_entries) {
        if (entry.m_collider == nullptr) continue;
        entry.m_toWorld = entry.m_collider->GetTransform().GetLocalToWorldMatrix();
        entry.m_toLocal = glm::inverse(entry.m_toWorld);
        glm::vec2 low;
        glm::vec2 high;
        entry.m_collider->GetLocalBounds(low, high);
        // All four corners are needed because a rotated box reaches further than its low and high
        // corners show: a box from -0.5 to 0.5 turned by 45 degrees spans about -0.71 to 0.71 in
        // the world.
        const glm::vec2 corners[4] = {low, {high.x, low.y}, high, {low.x, high.y}};
        // The bounds start inside out, so the first corner replaces both of them.
        entry.m_min = glm::vec2(std::numeric_limits<float>::max());
        entry.m_max = -entry.m_min;
        for (const glm::vec2& corner : corners) {
            const glm::vec2 world = ToPlane(entry.m_toWorld, corner);
            entry.m_min = glm::min(entry.m_min, world);
            entry.m_max = glm::max(entry.m_max, world);
        }
    }
}

// Tests the collider's layer bit against the mask: layer 3 gives 8, which passes mask 12 (8 + 4)
// but not mask 4. A layer outside 0 to 31 has no bit and fails even k_allLayers. The null check
// comes first, and callers rely on it before they touch the collider.
bool Physics::Passes(const Entry& in_entry, uint32_t in_layerMask) const {
    return in_entry.m_collider != nullptr && (MaskOf(in_entry.m_collider->GetObject().GetLayer()) & in_layerMask) != 0;
}

// ---------------------------------------------------------------------------------------------
// Queries

Collider* Physics::OverlapPoint(glm::vec2 in_point, uint32_t in_layerMask) {
    Sync();
    for (const Entry& entry : m_entries) {
        // A cheap rejection on the cached bounds, edges included, before the exact test in local
        // space.
        if (in_point.x < entry.m_min.x || in_point.x > entry.m_max.x || in_point.y < entry.m_min.y || in_point.y > entry.m_max.y) continue;
        if (!Passes(entry, in_layerMask)) continue;
        if (entry.m_collider->ContainsLocal(glm::vec2(entry.m_toLocal * glm::vec4(in_point, 0.0f, 1.0f)))) return entry.m_collider;
    }
    return nullptr;
}

int Physics::OverlapPointAll(glm::vec2 in_point, uint32_t in_layerMask, std::vector<Collider*>& out_colliders) {
    Sync();
    out_colliders.clear();
    for (const Entry& entry : m_entries) {
        if (in_point.x < entry.m_min.x || in_point.x > entry.m_max.x || in_point.y < entry.m_min.y || in_point.y > entry.m_max.y) continue;
        if (!Passes(entry, in_layerMask)) continue;
        if (entry.m_collider->ContainsLocal(glm::vec2(entry.m_toLocal * glm::vec4(in_point, 0.0f, 1.0f)))) {
            out_colliders.push_back(entry.m_collider);
        }
    }
    return static_cast<int>(out_colliders.size());
}

// Returns the first match in list order, not the nearest collider. The circle's enclosing square
// is held against the bounds first.
Collider* Physics::OverlapCircle(glm::vec2 in_centre, float in_radius, uint32_t in_layerMask) {
    Sync();
    for (const Entry& entry : m_entries) {
        if (in_centre.x + in_radius < entry.m_min.x || in_centre.x - in_radius > entry.m_max.x ||
            in_centre.y + in_radius < entry.m_min.y || in_centre.y - in_radius > entry.m_max.y || !Passes(entry, in_layerMask)) {
            continue;
        }
        const glm::vec2 local = glm::vec2(entry.m_toLocal * glm::vec4(in_centre, 0.0f, 1.0f));
        // The distance is measured in local units, so the world radius is converted: radius 1
        // against a collider scaled by 2 is 0.5 locally.
        if (entry.m_collider->DistanceLocal(local) <= in_radius / ScaleOf(entry.m_toWorld)) return entry.m_collider;
    }
    return nullptr;
}

// Tests one entry in its local space and brings the hit back to the world. The entry must hold a
// collider. out_hit is written only on success, and then in full, so callers can reuse one
// RaycastHit across entries.
bool Physics::RayHits(const Entry& in_entry, const glm::vec3& in_origin, const glm::vec3& in_unit, float in_maxDistance,
                      RaycastHit& out_hit) const {
    const glm::vec3 origin = glm::vec3(in_entry.m_toLocal * glm::vec4(in_origin, 1.0f));
    // The w of 0 keeps the translation out of the direction.
    const glm::vec3 direction = glm::vec3(in_entry.m_toLocal * glm::vec4(in_unit, 0.0f));
    float along = 0.0f;
    glm::vec3 normal{0.0f};
    glm::vec2 uv{0.0f};
    if (!in_entry.m_collider->RaycastLocal(origin, direction, along, normal, uv)) return false;
    const glm::vec3 point = glm::vec3(in_entry.m_toWorld * glm::vec4(origin + direction * along, 1.0f));
    // Measured again in the world by projecting on the unit direction, so hits on differently
    // scaled colliders can be compared. A negative value lies behind the origin.
    const float distance = glm::dot(point - in_origin, in_unit);
    if (distance < 0.0f || distance > in_maxDistance) return false;
    out_hit.m_collider = in_entry.m_collider;
    out_hit.m_object = &in_entry.m_collider->GetObject();
    out_hit.m_point = point;
    // Normals go through the transposed inverse, or uneven scaling would tilt them. With scale (2,
    // 1), normal (1, 1) becomes (0.5, 1), still square to the surface direction (1, -1), which
    // becomes (2, -1).
    out_hit.m_normal = glm::normalize(glm::vec3(glm::transpose(in_entry.m_toLocal) * glm::vec4(normal, 0.0f)));
    out_hit.m_distance = distance;
    out_hit.m_textureCoord = uv;
    return true;
}

bool Physics::Raycast(const glm::vec3& in_origin, const glm::vec3& in_direction, float in_maxDistance, uint32_t in_layerMask,
                      RaycastHit& out_hit) {
    Sync();
    const float length = glm::length(in_direction);
    // A zero direction has no unit vector; it counts as a miss.
    if (length <= 0.0f) return false;
    const glm::vec3 unit = in_direction / length;
    bool found = false;
    RaycastHit hit;
    for (const Entry& entry : m_entries) {
        if (!Passes(entry, in_layerMask) || !RayHits(entry, in_origin, unit, in_maxDistance, hit)) continue;
        // out_hit holds the nearest hit so far and is read only once something was found. On equal
        // distances the earlier entry stays, and on a miss the caller's value is untouched.
        if (!found || hit.m_distance < out_hit.m_distance) out_hit = hit;
        found = true;
    }
    return found;
}

bool Physics::Raycast2D(glm::vec2 in_origin, glm::vec2 in_direction, float in_maxDistance, uint32_t in_layerMask,
                        RaycastHit& out_hit) {
    Sync();
    const float length = glm::length(in_direction);
    if (length <= 0.0f) return false;
    const glm::vec2 unit = in_direction / length;
    const glm::vec2 end = in_origin + unit * in_maxDistance;
    bool found = false;
    for (const Entry& entry : m_entries) {
        // Rejects by the box around the whole ray segment, which is why the end point is computed
        // up front.
        if (std::max(in_origin.x, end.x) < entry.m_min.x || std::min(in_origin.x, end.x) > entry.m_max.x ||
            std::max(in_origin.y, end.y) < entry.m_min.y || std::min(in_origin.y, end.y) > entry.m_max.y || !Passes(entry, in_layerMask)) {
            continue;
        }
        // In local space the parameter along the unscaled direction stays the world distance.
        const glm::vec2 origin = glm::vec2(entry.m_toLocal * glm::vec4(in_origin, 0.0f, 1.0f));
        const glm::vec2 direction = glm::vec2(entry.m_toLocal * glm::vec4(unit, 0.0f, 0.0f));
        float along = 0.0f;
        glm::vec2 normal{0.0f};
        // m_outlineA is lent to the collider as scratch space, which avoids allocating a vector
        // per test.
        if (!entry.m_collider->RaycastLocal2D(origin, direction, m_outlineA, along, normal) || along > in_maxDistance) continue;
        if (found && along >= out_hit.m_distance) continue;
        found = true;
        out_hit.m_collider = entry.m_collider;
        out_hit.m_object = &entry.m_collider->GetObject();
        out_hit.m_distance = along;
        // The ray has no depth of its own, so z is taken from the collider's world position.
        out_hit.m_point = glm::vec3(in_origin + unit * along, entry.m_toWorld[3].z);
        const glm::vec2 worldNormal = glm::vec2(glm::transpose(entry.m_toLocal) * glm::vec4(normal, 0.0f, 0.0f));
        // Normalising a zero vector would give NaN, so a hit without a usable normal faces back
        // along the ray.
        out_hit.m_normal = glm::vec3(glm::length(worldNormal) > 0.0f ? glm::normalize(worldNormal) : -unit, 0.0f);
        out_hit.m_textureCoord = glm::vec2(0.0f);
    }
    return found;
}

bool Physics::RaycastOne(const Collider& in_collider, const glm::vec3& in_origin, const glm::vec3& in_direction,
                         float in_maxDistance, RaycastHit& out_hit) {
    Sync();
    const float length = glm::length(in_direction);
    auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& in_e) { return in_e.m_collider == &in_collider; });
    // The order of the conditions matters: the length check guards the division and the end check
    // guards the dereference. Layers are ignored here.
    return length > 0.0f && found != m_entries.end() && RayHits(*found, in_origin, in_direction / length, in_maxDistance, out_hit);
}

int Physics::RaycastAll(const glm::vec3& in_origin, const glm::vec3& in_direction, float in_maxDistance, uint32_t in_layerMask,
                        std::vector<RaycastHit>& out_hits) {
    Sync();
    out_hits.clear();
    const float length = glm::length(in_direction);
    if (length <= 0.0f) return 0;
    const glm::vec3 unit = in_direction / length;
    RaycastHit hit;
    for (const Entry& entry : m_entries) {
        if (Passes(entry, in_layerMask) && RayHits(entry, in_origin, unit, in_maxDistance, hit)) out_hits.push_back(hit);
    }
    // The sort is not stable, so hits at equal distance come in no particular order.
    std::sort(out_hits.begin(), out_hits.end(), [](const RaycastHit& in_a, const RaycastHit& in_b) { return in_a.m_distance < in_b.m_distance; });
    return static_cast<int>(out_hits.size());
}

bool Physics::RaycastFromScreen(const Camera& in_camera, glm::vec2 in_screenPoint, float in_maxDistance, uint32_t in_layerMask,
                                RaycastHit& out_hit) {
    glm::vec3 origin;
    glm::vec3 direction;
    in_camera.ScreenPointToRay(in_screenPoint, origin, direction);
    return Raycast(origin, direction, in_maxDistance, in_layerMask, out_hit);
}

// ---------------------------------------------------------------------------------------------
// Triggers

bool Physics::Overlaps(const Entry& in_a, const Entry& in_b) {
    if (in_a.m_max.x < in_b.m_min.x || in_b.m_max.x < in_a.m_min.x || in_a.m_max.y < in_b.m_min.y || in_b.m_max.y < in_a.m_min.y) {
        return false;
    }
    // A round shape against the other by distance: a circle at its centre, a capsule at points
    // along its core.
    for (const auto& [round, other] : {std::pair{&in_a, &in_b}, std::pair{&in_b, &in_a}}) {
        const float roundness = round->m_collider->GetRoundness();
        if (roundness <= 0.0f) continue;
        glm::vec2 from = round->m_collider->m_offset;
        glm::vec2 to = from;
        if (const auto* capsule = dynamic_cast<const CapsuleCollider2D*>(round->m_collider)) capsule->GetSegment(from, to);
        // Converts the radius to the other collider's local units: roundness 0.5 at scale 2 is 1
        // in the world, and 0.25 locally for a collider scaled by 4.
        const float radius = roundness * ScaleOf(round->m_toWorld) / ScaleOf(other->m_toWorld);
        // Five points at quarters of the core, ends included. For a circle from equals to, so all
        // five are its centre.
        for (int step = 0; step <= 4; ++step) {
            const glm::vec2 world = ToPlane(round->m_toWorld, glm::mix(from, to, static_cast<float>(step) / 4.0f));
            const glm::vec2 local = glm::vec2(other->m_toLocal * glm::vec4(world, 0.0f, 1.0f));
            if (other->m_collider->DistanceLocal(local) <= radius) return true;
        }
        return false;
    }
    in_a.m_collider->GetLocalOutline(m_outlineA);
    in_b.m_collider->GetLocalOutline(m_outlineB);
    if (m_outlineA.empty() || m_outlineB.empty()) return false;
    // Both outlines move to world space, since their axes and projections must share one frame.
    for (glm::vec2& point : m_outlineA) point = ToPlane(in_a.m_toWorld, point);
    for (glm::vec2& point : m_outlineB) point = ToPlane(in_b.m_toWorld, point);
    return !Separated(m_outlineA, m_outlineB);
}

void Physics::Notify(const Pair& in_pair, bool in_enter) {
    // Both sides are told, each receiving the opposite collider, so a handler on the object
    // without the trigger hears of it too.
    for (auto [self, other] : {std::pair{in_pair.m_trigger, in_pair.m_other}, std::pair{in_pair.m_other, in_pair.m_trigger}}) {
        for (const std::unique_ptr<Component>& component : self->GetObject().GetComponents()) {
            auto* handler = dynamic_cast<ITriggerHandler*>(component.get());
            if (handler == nullptr) continue;
            if (in_enter) handler->OnTriggerEnter2D(*other); else handler->OnTriggerExit2D(*other);
        }
    }
}

void Physics::FixedStep() {
    Sync();
    m_newPairs.clear();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        // No null check is needed: outside the callbacks Remove erases entries, and the previous
        // step swept the ones it had blanked.
        if (!m_entries[i].m_collider->m_isTrigger) continue;
        for (std::size_t j = 0; j < m_entries.size(); ++j) {
            // With entries trigger 0, solid 1 and trigger 2 the pairs are (0,1), (0,2) and (2,1);
            // (2,0) is skipped. The list keeps its order, so two triggers are stored the same way
            // round in every step, as the pair comparison below requires.
            if (i == j || (m_entries[j].m_collider->m_isTrigger && j < i)) continue;  // two triggers pair once
            // Colliders on the same object do not trigger one another.
            if (&m_entries[i].m_collider->GetObject() == &m_entries[j].m_collider->GetObject()) continue;
            if (Overlaps(m_entries[i], m_entries[j])) m_newPairs.push_back({m_entries[i].m_collider, m_entries[j].m_collider});
        }
    }
    // Handlers may switch colliders off: removals wait until the callbacks are over.
    m_stepping = true;
    // An earlier callback may have removed either collider of a pair. This compares addresses
    // only, so it can be asked before the pointers are used.
    auto live = [this](const Pair& in_pair) {
        auto registered = [this](const Collider* in_c) {
            return std::any_of(m_entries.begin(), m_entries.end(), [in_c](const Entry& in_e) { return in_e.m_collider == in_c; });
        };
        return registered(in_pair.m_trigger) && registered(in_pair.m_other);
    };
    // Pairs in the old set but not the new one exit, and all exits precede the enters. With old
    // {P, Q} and new {Q, R}, P exits, R enters and Q stays silent.
    for (const Pair& pair : m_pairs) {
        if (std::find(m_newPairs.begin(), m_newPairs.end(), pair) == m_newPairs.end() && live(pair)) Notify(pair, false);
    }
    for (const Pair& pair : m_newPairs) {
        if (std::find(m_pairs.begin(), m_pairs.end(), pair) == m_pairs.end() && live(pair)) Notify(pair, true);
    }
    m_stepping = false;
    // The new set becomes the current one, and the old storage is cleared and reused in the next
    // step.
    std::swap(m_pairs, m_newPairs);
    const bool removed = std::any_of(m_entries.begin(), m_entries.end(), [](const Entry& in_e) { return in_e.m_collider == nullptr; });
    if (removed) {
        // Remove left the pairs alone during the callbacks, so those naming a removed collider go
        // now. Kept, they would compare, and perhaps notify, a stale pointer in the next step.
        std::erase_if(m_pairs, [this](const Pair& in_p) {
            return std::none_of(m_entries.begin(), m_entries.end(), [&](const Entry& in_e) { return in_e.m_collider == in_p.m_trigger; }) ||
                   std::none_of(m_entries.begin(), m_entries.end(), [&](const Entry& in_e) { return in_e.m_collider == in_p.m_other; });
        });
        std::erase_if(m_entries, [](const Entry& in_e) { return in_e.m_collider == nullptr; });
    }
}

} // namespace engine
