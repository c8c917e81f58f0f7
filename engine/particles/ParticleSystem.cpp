/*
 * Emits, moves and draws the particles of one scene component. OnEnabled registers with the
 * World's animation, and Animate leads to Simulate, which ages and moves live particles first,
 * then adds those owed by the rate and the bursts, then closes the pass. New particles go through
 * EmitOne, which applies the cap and stores them in the space set by m_simulationSpace; Collect
 * reads them in that same space, so changing it while particles live would reinterpret them. The
 * playback controls change state on this system and, through ForEach, on those below it.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/particles/SoftDotTexture.h"
#include "engine/physics/Physics.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderCodecs.h"
#include "engine/render/Sprite.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Interpolates linearly between keys, which must be sorted by rising m_time and not empty; both
// callers check for empty. Times before the first key or past the last take that key's value. Keys
// at 0.2 and 0.6 with values 1 and 3, sampled at 0.3, give f = 0.25 and a result of 1.5.
template <class Key, class Value> Value SampleKeys(const std::vector<Key>& in_keys, float in_t, Value Key::*in_value) {
    if (in_t <= in_keys.front().m_time) return in_keys.front().*in_value;
    for (std::size_t i = 1; i < in_keys.size(); ++i) {
        if (in_t <= in_keys[i].m_time) {
            const Key& a = in_keys[i - 1];
            const Key& b = in_keys[i];
            const float span = b.m_time - a.m_time;
            const float f = span > 0.0f ? (in_t - a.m_time) / span : 1.0f;
            return a.*in_value + (b.*in_value - a.*in_value) * f;
        }
    }
    return in_keys.back().*in_value;
}

} // namespace

void ParticleRange::DescribeFields(FieldList<ParticleRange>& out_fields) {
    out_fields.Add("m_min", &ParticleRange::m_min).Add("m_max", &ParticleRange::m_max);
}

void ParticleBurst::DescribeFields(FieldList<ParticleBurst>& out_fields) {
    out_fields.Add("m_time", &ParticleBurst::m_time)
        .Add("m_count", &ParticleBurst::m_count)
        .Add("m_cycles", &ParticleBurst::m_cycles)
        .Add("m_interval", &ParticleBurst::m_interval);
}

void ParticleColourKey::DescribeFields(FieldList<ParticleColourKey>& out_fields) {
    out_fields.Add("m_time", &ParticleColourKey::m_time).Add("m_colour", &ParticleColourKey::m_colour);
}

void ParticleFloatKey::DescribeFields(FieldList<ParticleFloatKey>& out_fields) {
    out_fields.Add("m_time", &ParticleFloatKey::m_time).Add("m_value", &ParticleFloatKey::m_value);
}

// Only settings are listed; running state such as m_particles, m_time and m_random stays out.
void ParticleSystem::DescribeFields(FieldList<ParticleSystem>& out_fields) {
    out_fields.Inherit<Renderer>()
        .Add("m_duration", &ParticleSystem::m_duration)
        .Add("m_looping", &ParticleSystem::m_looping)
        .Add("m_playOnAwake", &ParticleSystem::m_playOnAwake)
        .Add("m_maxParticles", &ParticleSystem::m_maxParticles)
        .Add("m_startLifetime", &ParticleSystem::m_startLifetime)
        .Add("m_startSpeed", &ParticleSystem::m_startSpeed)
        .Add("m_startSize", &ParticleSystem::m_startSize)
        .Add("m_startRotation", &ParticleSystem::m_startRotation)
        .Add("m_startColor", &ParticleSystem::m_startColor)
        .Add("m_startColor2", &ParticleSystem::m_startColor2)
        .Add("m_gravityModifier", &ParticleSystem::m_gravityModifier)
        .Add("m_simulationSpace", &ParticleSystem::m_simulationSpace)
        .Add("m_emissionEnabled", &ParticleSystem::m_emissionEnabled)
        .Add("m_rateOverTime", &ParticleSystem::m_rateOverTime)
        .Add("m_bursts", &ParticleSystem::m_bursts)
        .Add("m_shape", &ParticleSystem::m_shape)
        .Add("m_radius", &ParticleSystem::m_radius)
        .Add("m_angle", &ParticleSystem::m_angle)
        .Add("m_boxSize", &ParticleSystem::m_boxSize)
        .Add("m_colorOverLifetime", &ParticleSystem::m_colorOverLifetime)
        .Add("m_sizeOverLifetime", &ParticleSystem::m_sizeOverLifetime)
        .Add("m_velocityOverLifetime", &ParticleSystem::m_velocityOverLifetime)
        .Add("m_sprite", &ParticleSystem::m_sprite)
        .Add("m_sheetTiles", &ParticleSystem::m_sheetTiles)
        .Add("m_sheetCycles", &ParticleSystem::m_sheetCycles);
}

// ---------------------------------------------------------------------------------------------
// Life

void ParticleSystem::OnCreate() {
    // A negative limit cast to size_t would ask reserve for a huge buffer.
    m_maxParticles = std::max(m_maxParticles, 0);
    m_particles.reserve(static_cast<std::size_t>(m_maxParticles));
    m_burstsFired.assign(m_bursts.size(), 0);
    // Systems made at the same moment should not look alike, and a run replayed with the same
    // input should look the same: the seed is the instance id, not the address.
    const uint64_t id = GetInstanceId();
    m_random ^= static_cast<uint32_t>(id * 0x9e3779b97f4a7c15ull >> 32);
    if (m_random == 0) m_random = 0x9e3779b9u;  // xorshift never leaves zero
}

void ParticleSystem::OnEnabled() {
    if (!m_registered) GetWorld().GetAnimation().Add(*this);
    m_registered = true;
    // OnDisabled leaves the system stopped and empty, so enabling it again starts a new pass at
    // time zero.
    if (m_playOnAwake && !m_playing) Play(false);
}

void ParticleSystem::OnDisabled() {
    if (m_registered) GetWorld().GetAnimation().Remove(*this);
    m_registered = false;
    Stop(false, true);
}

template <class F> void ParticleSystem::ForEach(bool in_withChildren, F&& in_call) {
    in_call(*this);
    if (!in_withChildren) return;
    // Depth first over the children, without building a list.
    struct Walk {
        static void Visit(SceneObject& in_object, F& io_call) {
            for (std::size_t i = 0; i < in_object.GetChildCount(); ++i) {
                SceneObject& child = in_object.GetChild(i);
                if (auto* system = child.GetComponent<ParticleSystem>()) io_call(*system);
                // A child without a ParticleSystem is still descended into, so systems deeper down
                // are reached.
                Visit(child, io_call);
            }
        }
    };
    Walk::Visit(GetObject(), in_call);
}

void ParticleSystem::Play(bool in_withChildren) {
    ForEach(in_withChildren, [](ParticleSystem& io_system) {
        // A system still playing, paused or not, keeps its clock, debt and burst counts, so Play
        // resumes it; a stopped one starts a new pass. Live particles are kept either way.
        if (!io_system.m_playing) {
            io_system.m_time = 0.0f;
            io_system.m_emitDebt = 0.0f;
            io_system.m_burstsFired.assign(io_system.m_bursts.size(), 0);
        }
        io_system.m_playing = true;
        io_system.m_paused = false;
    });
}

void ParticleSystem::Stop(bool in_withChildren, bool in_clear) {
    ForEach(in_withChildren, [in_clear](ParticleSystem& io_system) {
        io_system.m_playing = false;
        // Lifting the pause lets remaining particles fly on, since Simulate returns early while
        // m_paused is set.
        io_system.m_paused = false;
        if (in_clear) io_system.m_particles.clear();
    });
}

void ParticleSystem::Pause(bool in_withChildren) {
    ForEach(in_withChildren, [](ParticleSystem& io_system) { io_system.m_paused = true; });
}

void ParticleSystem::Clear(bool in_withChildren) {
    ForEach(in_withChildren, [](ParticleSystem& io_system) { io_system.m_particles.clear(); });
}

void ParticleSystem::SetEmissionEnabled(bool in_enabled, bool in_withChildren) {
    ForEach(in_withChildren, [in_enabled](ParticleSystem& io_system) { io_system.m_emissionEnabled = in_enabled; });
}

// ---------------------------------------------------------------------------------------------
// Emission and simulation

float ParticleSystem::Random01() {
    // xorshift32: cheap, allocation-free, good enough for looks.
    m_random ^= m_random << 13;
    m_random ^= m_random >> 17;
    m_random ^= m_random << 5;
    // The top 24 bits divided by 2^24 fit a float exactly, so the result is at least 0 and always
    // below 1.
    return static_cast<float>(m_random >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Emit(int in_count) {
    for (int i = 0; i < in_count; ++i) EmitOne(nullptr);
}

void ParticleSystem::Emit(int in_count, const glm::vec3& in_worldPosition) {
    for (int i = 0; i < in_count; ++i) EmitOne(&in_worldPosition);
}

void ParticleSystem::EmitOne(const glm::vec3* in_worldPosition) {
    if (static_cast<int>(m_particles.size()) >= m_maxParticles) return;
    glm::vec3 position{0.0f};
    glm::vec3 direction{0.0f, 1.0f, 0.0f};
    // Drawn for every shape, though only POINT and CIRCLE use it; making it conditional would
    // change the random sequence of the others.
    const float turn = Random01() * glm::two_pi<float>();
    switch (m_shape) {
    case ParticleShape::POINT: direction = {std::cos(turn), std::sin(turn), 0.0f}; break;
    case ParticleShape::CIRCLE: {
        direction = {std::cos(turn), std::sin(turn), 0.0f};
        // The square root spreads points evenly over the disc. With a plain factor, half of them
        // would crowd into the inner half radius, which holds a quarter of the area.
        position = direction * (m_radius * std::sqrt(Random01()));
        break;
    }
    case ParticleShape::CONE: {
        // One number sets both place and lean, so the fan opens outwards: 0.5 with the default
        // radius and angle gives x = 0.25 and 12.5 degrees from +y.
        const float across = Random01() * 2.0f - 1.0f;
        const float angle = glm::radians(m_angle) * across;
        position = {m_radius * across, 0.0f, 0.0f};
        direction = {std::sin(angle), std::cos(angle), 0.0f};
        break;
    }
    case ParticleShape::BOX:
        position = (glm::vec3(Random01(), Random01(), Random01()) - 0.5f) * m_boxSize;
        break;
    }
    const Transform& transform = GetTransform();
    Particle particle;
    if (in_worldPosition != nullptr) {
        position += m_simulationSpace == ParticleSpace::WORLD ? *in_worldPosition : transform.InverseTransformPoint(*in_worldPosition);
    } else if (m_simulationSpace == ParticleSpace::WORLD) {
        position = transform.TransformPoint(position);
    }
    if (m_simulationSpace == ParticleSpace::WORLD) direction = transform.TransformDirection(direction);
    particle.m_position = position;
    particle.m_velocity = direction * Pick(m_startSpeed);
    const float mix = Random01();
    particle.m_colour = m_startColor + (m_startColor2 - m_startColor) * mix;
    particle.m_size = Pick(m_startSize);
    particle.m_rotation = Pick(m_startRotation);
    // Collect divides age by lifetime, so it must stay above zero.
    particle.m_lifetime = std::max(Pick(m_startLifetime), 1e-4f);
    m_particles.push_back(particle);
}

void ParticleSystem::Simulate(float in_deltaTime) {
    if (m_paused || in_deltaTime <= 0.0f) return;
    glm::vec3 gravity = glm::vec3(GetWorld().GetPhysics().GetGravity(), 0.0f) * m_gravityModifier;
    // Local particles move in the object's axes, so world gravity is turned into them; otherwise a
    // rotated object's particles would fall sideways.
    if (m_simulationSpace == ParticleSpace::LOCAL) gravity = GetTransform().InverseTransformDirection(gravity);
    // Age and move; the dead are replaced by the last particle (order among the living is kept
    // close enough for sprites that share one look).
    for (std::size_t i = 0; i < m_particles.size();) {
        Particle& particle = m_particles[i];
        particle.m_age += in_deltaTime;
        if (particle.m_age >= particle.m_lifetime) {
            particle = m_particles.back();
            m_particles.pop_back();
            // i stays put, because the particle swapped in still has to be aged this step.
            continue;
        }
        particle.m_velocity += gravity * in_deltaTime;
        // Gravity builds up in m_velocity, while m_velocityOverLifetime is added only to the move
        // and does not accumulate.
        particle.m_position += (particle.m_velocity + m_velocityOverLifetime) * in_deltaTime;
        ++i;
    }
    // Tested after the movement, so that particles of a stopped system live out their time.
    if (!m_playing) return;
    // Taken before m_time advances, so a one-shot system still fires bursts that fall due in the
    // step that crosses m_duration.
    const bool withinPass = m_looping || m_time < m_duration;
    if (m_emissionEnabled && withinPass) {
        // The fraction is carried over: at 10 per second and steps of 0.016 s the debt grows by
        // 0.16, reaches 1.12 on the seventh step, emits one and keeps 0.12. New particles come
        // after the movement loop, so they first move on the next step.
        m_emitDebt += m_rateOverTime * in_deltaTime;
        const int owed = static_cast<int>(m_emitDebt);
        m_emitDebt -= static_cast<float>(owed);
        Emit(owed);
    }
    m_time += in_deltaTime;
    if (m_burstsFired.size() != m_bursts.size()) m_burstsFired.assign(m_bursts.size(), 0);  // bursts set by code
    if (m_emissionEnabled && withinPass) {
        for (std::size_t b = 0; b < m_bursts.size(); ++b) {
            const ParticleBurst& burst = m_bursts[b];
            // A long step can fire several cycles at once: with m_time 0, three cycles and an
            // interval of 0.1, a first step of 0.25 passes 0, 0.1 and 0.2.
            while (m_burstsFired[b] < burst.m_cycles && m_time >= burst.m_time + static_cast<float>(m_burstsFired[b]) * burst.m_interval) {
                Emit(burst.m_count);
                ++m_burstsFired[b];
            }
        }
    }
    if (m_time >= m_duration) {
        if (m_looping) {
            // The overshoot is kept: 5.02 in a pass of 5 seconds restarts at 0.02. The floor keeps
            // fmod from a zero divisor.
            m_time = std::fmod(m_time, std::max(m_duration, 1e-3f));
            std::fill(m_burstsFired.begin(), m_burstsFired.end(), 0);
        } else if (m_particles.empty()) {
            // A one-shot system counts as playing until its last particle has died.
            m_playing = false;
        }
    }
}

// The unscaled time is ignored, so a game time step of zero holds the particles still.
void ParticleSystem::Animate(float in_deltaTime, float /*in_unscaledDeltaTime*/) { Simulate(in_deltaTime); }

// ---------------------------------------------------------------------------------------------
// Drawing: one batched item per system

void ParticleSystem::Collect(DrawList& io_list, const Camera& /*in_camera*/) {
    if (m_particles.empty()) return;
    Texture* texture = m_sprite != nullptr ? m_sprite->m_texture.get() : &GetSoftDotTexture();
    if (texture == nullptr) return;
    // The sprite's corners: bottom-left, bottom-right, top-right, top-left.
    const std::array<glm::vec2, 4> corners = m_sprite != nullptr
        ? m_sprite->GetUVs() : std::array<glm::vec2, 4>{glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)};
    // Maps a point of the whole sheet, 0 to 1 on each axis, into the sprite's corner UVs by
    // bilinear mixing, so frames stay inside a sprite that covers only part of its texture.
    auto uvAt = [&](float in_u, float in_v) {
        return glm::mix(glm::mix(corners[0], corners[1], in_u), glm::mix(corners[3], corners[2], in_u), in_v);
    };
    const glm::ivec2 tiles = glm::max(m_sheetTiles, glm::ivec2(1));
    const int frames = tiles.x * tiles.y;
    const bool local = m_simulationSpace == ParticleSpace::LOCAL;
    const glm::mat4& toWorld = GetTransform().GetLocalToWorldMatrix();
    Vertex* vertices = nullptr;
    // Asks for one quad per particle; the loop below has to write four vertices for each to match.
    DrawItem& item = io_list.AddQuads(static_cast<int>(m_particles.size()), vertices);
    for (const Particle& particle : m_particles) {
        const float life = particle.m_age / particle.m_lifetime;
        glm::vec4 colour = particle.m_colour;
        if (!m_colorOverLifetime.empty()) colour *= SampleKeys(m_colorOverLifetime, life, &ParticleColourKey::m_colour);
        float size = particle.m_size;
        if (!m_sizeOverLifetime.empty()) size *= SampleKeys(m_sizeOverLifetime, life, &ParticleFloatKey::m_value);
        // Only the centre goes through the matrix, so the object's rotation and scale move local
        // particles but do not turn or resize their quads.
        const glm::vec3 centre = local ? glm::vec3(toWorld * glm::vec4(particle.m_position, 1.0f)) : particle.m_position;
        const float radians = glm::radians(particle.m_rotation);
        const glm::vec2 right = glm::vec2(std::cos(radians), std::sin(radians)) * (size * 0.5f);
        // This is right turned a quarter anticlockwise. Both are half edges: size 0.2 at 90
        // degrees gives right (0, 0.1) and up (-0.1, 0).
        const glm::vec2 up{-right.y, right.x};
        glm::vec2 uvMin{0.0f};
        glm::vec2 uvMax{1.0f};
        if (frames > 1) {
            // The modulo repeats the sheet when m_sheetCycles is above 1. With 4 by 2 tiles, one
            // cycle and life 0.6, 4.8 truncates to frame 4: first column, second row, uvMin (0, 0)
            // and uvMax (0.25, 0.5).
            const int frame = static_cast<int>(life * static_cast<float>(frames) * m_sheetCycles) % frames;
            // Frames run left to right, top row first.
            const glm::vec2 cell{1.0f / static_cast<float>(tiles.x), 1.0f / static_cast<float>(tiles.y)};
            uvMin = {static_cast<float>(frame % tiles.x) * cell.x, 1.0f - static_cast<float>(frame / tiles.x + 1) * cell.y};
            uvMax = uvMin + cell;
        }
        const glm::vec2 offsets[4] = {-right - up, right - up, right + up, -right + up};
        const glm::vec2 uvs[4] = {uvAt(uvMin.x, uvMin.y), uvAt(uvMax.x, uvMin.y), uvAt(uvMax.x, uvMax.y), uvAt(uvMin.x, uvMax.y)};
        for (int c = 0; c < 4; ++c) {
            vertices->m_position = centre + glm::vec3(offsets[c], 0.0f);
            vertices->m_uv0 = uvs[c];
            vertices->m_uv1 = glm::vec2(0.0f);
            vertices->m_colour = colour;
            ++vertices;
        }
    }
    item.m_material = &GetDrawMaterial();
    item.m_texture = texture;
    item.m_block = GetPropertyBlockOrNull();
    item.m_sortingOrder = m_sortingOrder;
    // The whole batch gets one depth, taken from the object's position and not from single
    // particles.
    item.m_depth = io_list.DepthOf(GetTransform().GetPosition());
}

} // namespace engine
