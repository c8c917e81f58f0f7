#pragma once
// What a strand reads of its root and head, refreshed by the root before every step and every
// mesh update (and set by hand in tests). Holding a copy, not pointers, the strand never
// reaches a root or head that has been destroyed. Main thread only.

#include "character/model/HairData.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace game {

enum class HairStrandType { FRONT = 0, BACK = 1, PONYTAIL = 2, COUNT = 3 };

// The head's root clippers as the mesh uses them: centres relative to the head, unscaled, in
// world orientation (inner at +d and -d of the root's divergence d).
struct HairClipperFrame {
    bool m_enabled = false;
    glm::vec2 m_headPosition{0.0f};
    float m_worldToHairSpace = 1.0f;
    float m_divergence = 0.0f;
    glm::vec2 m_inner{0.0f};
    glm::vec2 m_innerMirror{0.0f};
    glm::vec2 m_outer{0.0f};
    float m_innerRadius = 0.0f;
    float m_outerRadius = 0.0f;
    glm::vec2 m_innerScale{1.0f};
    glm::vec2 m_innerScaleInv{1.0f};
    glm::vec2 m_outerScale{1.0f};
    glm::vec2 m_outerScaleInv{1.0f};
};

struct HairStrandContext {
    bool m_hasRoot = false;
    bool m_hasHead = false;
    glm::vec3 m_rootPosition{0.0f};      // world
    glm::vec2 m_gravity{0.0f, -9.81f};
    float m_headAngle = 0.0f;            // hair angle of the head; 0 without head
    float m_headX = 0.0f;                // world x of the head (depth sorting)
    float m_motionDamping = 0.0f;        // 0 without root or head
    float m_lockedStiffnessAtRoot = 1.0f;
    float m_lockedStiffnessAttenuation = 1.0f;
    float m_lockedVelocityDamping = 1.0f;
    glm::vec2 m_innerClipperCentre{0.0f};  // world, divergence 0
    float m_widthMultiplier = 1.0f;
    HairStrandType m_type = HairStrandType::COUNT;
    HairShapeCurve m_shapeCurve;
    HairClipperFrame m_clippers;
};

} // namespace game
