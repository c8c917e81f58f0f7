#pragma once
// What the small effect components share: the frame time they move by (the GAME channel, so
// they stop while the game is paused), the run's random source for their jitter, and a
// rotation about an axis that tolerates a zero axis. Main thread only.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <random>

namespace engine {
class World;
}

namespace game {

// The effects' random source, one per run (a World context entry); tests seed it.
struct EffectRandom {
    std::mt19937 m_engine{std::random_device{}()};
};

// Seconds of the GAME channel this frame.
float EffectDeltaTime();
// A uniform value in [in_min, in_max] (either order) from the run's effect random source.
float EffectRandomRange(engine::World& io_world, float in_min, float in_max);
// A point uniformly inside the unit circle.
glm::vec2 EffectRandomInsideUnitCircle(engine::World& io_world);
// The rotation of in_degrees about in_axis; identity for a zero axis.
glm::quat AxisRotation(float in_degrees, const glm::vec3& in_axis);

} // namespace game
