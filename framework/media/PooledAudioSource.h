#pragma once
// One engine audio source on its own scene object, handed out by a channel's source pool.
// Every operation does nothing (or answers 0 / false) once the source is gone. Owned by the
// channel's pool; its object lives under the channel's node for the whole run. Main thread only.

#include "framework/core/Pool.h"

#include "engine/core/Ref.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

namespace game {

class PooledAudioSource final : public PooledItem {
public:
    void AssignAudioSource(engine::AudioSource* in_source);

    // Activates the object, places it, sets clip, volume, loop and pitch and starts it; then
    // moves to in_samples when that lies inside the clip. The engine is 2D: a 3D sound is placed
    // like any other but heard the same.
    void Play(std::shared_ptr<engine::AudioClip> in_audioClip, bool in_is3D, const glm::vec3& in_position, float in_volume,
              bool in_isLooped, float in_pitch, int64_t in_samples);
    float GetVolume() const;
    void SetVolume(float in_volume);
    void SetPosition(const glm::vec3& in_position);
    bool IsPlaying() const;
    int64_t GetTimeSample() const;

protected:
    // Stopped, no clip, volume 0, no loop, pitch 0, at the world origin and inactive.
    void OnPooledItemReset() override;

private:
    engine::Ref<engine::AudioSource> m_audioSource;
};

} // namespace game
