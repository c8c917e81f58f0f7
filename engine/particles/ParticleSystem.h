#pragma once
// A particle system: emits soft sprites over time and in bursts from a shape (point, circle,
// cone, box), moves them under speed, gravity and velocity over lifetime, fades and sizes them
// over their life, and draws them all as one batched mesh (a quad per particle, in emission
// order). Simulated on game time at the frame's ANIMATE stage while live; deactivating the
// object stops and clears it. Particles live in a buffer reserved for m_maxParticles, so a
// running system allocates nothing. A scene component (a Renderer); main thread only.

#include "engine/anim/AnimationSystem.h"
#include "engine/render/Renderer.h"
#include "engine/serial/EnumNames.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

struct Sprite;
class Texture;

// A constant (m_min == m_max) or a value picked at random between two.
struct ParticleRange {
    float m_min = 0.0f;
    float m_max = 0.0f;
    static void DescribeFields(FieldList<ParticleRange>& out_fields);
};

struct ParticleBurst {
    float m_time = 0.0f;   // seconds into each pass of the system
    int m_count = 10;
    int m_cycles = 1;
    float m_interval = 0.1f;  // between cycles
    static void DescribeFields(FieldList<ParticleBurst>& out_fields);
};

struct ParticleColourKey {
    float m_time = 0.0f;  // 0 at birth, 1 at death
    glm::vec4 m_colour{1.0f};
    static void DescribeFields(FieldList<ParticleColourKey>& out_fields);
};

struct ParticleFloatKey {
    float m_time = 0.0f;
    float m_value = 1.0f;
    static void DescribeFields(FieldList<ParticleFloatKey>& out_fields);
};

enum class ParticleShape { POINT, CIRCLE, CONE, BOX };
enum class ParticleSpace { LOCAL, WORLD };

class ParticleSystem final : public Renderer, public IAnimated {
public:
    // --- Main (serialised)
    float m_duration = 5.0f;  // seconds of one pass
    bool m_looping = true;
    bool m_playOnAwake = true;
    int m_maxParticles = 1000;
    ParticleRange m_startLifetime{1.0f, 1.0f};
    ParticleRange m_startSpeed{1.0f, 1.0f};
    ParticleRange m_startSize{0.2f, 0.2f};
    ParticleRange m_startRotation{0.0f, 0.0f};  // degrees about the view axis
    glm::vec4 m_startColor{1.0f};               // and a second colour to pick between (same: constant)
    glm::vec4 m_startColor2{1.0f};
    float m_gravityModifier = 0.0f;             // times the World's physics gravity
    ParticleSpace m_simulationSpace = ParticleSpace::LOCAL;
    // --- Emission
    bool m_emissionEnabled = true;
    float m_rateOverTime = 10.0f;  // particles per second
    std::vector<ParticleBurst> m_bursts;
    // --- Shape (in the object's axes; cones and boxes emit along +y)
    ParticleShape m_shape = ParticleShape::CONE;
    float m_radius = 0.5f;
    float m_angle = 25.0f;  // the cone's half angle, degrees
    glm::vec3 m_boxSize{1.0f};
    // --- Over lifetime (empty keys: unchanged)
    std::vector<ParticleColourKey> m_colorOverLifetime;  // multiplies the start colour
    std::vector<ParticleFloatKey> m_sizeOverLifetime;     // multiplies the start size
    glm::vec3 m_velocityOverLifetime{0.0f};               // added, units per second
    // --- Look: a sprite (null: a soft dot), cut into a sheet of frames played over each life
    std::shared_ptr<Sprite> m_sprite;
    glm::ivec2 m_sheetTiles{1, 1};
    float m_sheetCycles = 1.0f;

    static void DescribeFields(FieldList<ParticleSystem>& out_fields);

    // Starts (or resumes) emitting, with the child systems below it when asked.
    void Play(bool in_withChildren = true);
    // Stops emitting; alive particles fly on unless in_clear.
    void Stop(bool in_withChildren = true, bool in_clear = false);
    // Freezes the particles and the emission until Play.
    void Pause(bool in_withChildren = true);
    void Clear(bool in_withChildren = true);
    // Emits at once at the shape (or at a world point), even when stopped; the cap holds.
    void Emit(int in_count);
    void Emit(int in_count, const glm::vec3& in_worldPosition);
    // Emission on or off (this system and, when asked, every system below it).
    void SetEmissionEnabled(bool in_enabled, bool in_withChildren = false);
    bool IsEmissionEnabled() const { return m_emissionEnabled; }
    void SetStartColor(const glm::vec4& in_colour) { m_startColor = m_startColor2 = in_colour; }
    void SetStartRotation(float in_degrees) { m_startRotation = {in_degrees, in_degrees}; }

    bool IsPlaying() const { return m_playing; }
    bool IsPaused() const { return m_paused; }
    // Playing and emitting within its duration.
    bool IsEmitting() const { return m_playing && m_emissionEnabled && !m_paused && (m_looping || m_time < m_duration); }
    int GetParticleCount() const { return static_cast<int>(m_particles.size()); }

    // One simulation step (the animate stage calls it with the frame's game time).
    void Simulate(float in_deltaTime);
    void Animate(float in_deltaTime, float in_unscaledDeltaTime) override;
    void Collect(DrawList& io_list, const Camera& in_camera) override;

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    struct Particle {
        glm::vec3 m_position{0.0f};  // world or local, by the simulation space
        glm::vec3 m_velocity{0.0f};
        glm::vec4 m_colour{1.0f};
        float m_size = 1.0f;
        float m_rotation = 0.0f;  // degrees
        float m_age = 0.0f;
        float m_lifetime = 1.0f;
    };
    template <class F> void ForEach(bool in_withChildren, F&& in_call);
    void EmitOne(const glm::vec3* in_worldPosition);
    float Random01();
    float Pick(const ParticleRange& in_range) { return in_range.m_min + (in_range.m_max - in_range.m_min) * Random01(); }

    std::vector<Particle> m_particles;  // reserved for m_maxParticles
    float m_time = 0.0f;                // into the current pass
    float m_emitDebt = 0.0f;            // fraction of a particle owed by the rate
    std::vector<int> m_burstsFired;     // cycles fired this pass, per burst
    uint32_t m_random = 0x9e3779b9u;
    bool m_playing = false;
    bool m_paused = false;
    bool m_registered = false;
};

} // namespace engine

ENGINE_ENUM_NAMES(engine::ParticleShape, POINT, CIRCLE, CONE, BOX);
ENGINE_ENUM_NAMES(engine::ParticleSpace, LOCAL, WORLD);
