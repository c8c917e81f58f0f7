#pragma once
// The runtime data of one channel: its fixed pool of audio sources (as many as the channel's
// limit, never more) and its current volume. Created by AudioService at start-up, which fills
// the pool at once from the audio-source template under the channel's node, and owned by it for
// the whole run. Main thread only.

#include "framework/core/Pool.h"
#include "framework/media/AudioChannels.h"
#include "framework/media/PooledAudioSource.h"

#include "engine/serial/JsonFwd.h"

#include <string_view>

namespace engine { class SceneObject; }

namespace game {

class AudioChannelData {
    // Only while the pool is being filled (declared first: the pool's constructor reads them).
    engine::SceneObject* m_parentNode = nullptr;
    const engine::Json* m_template = nullptr;
    std::string_view m_templateName;

public:
    // in_template may be null (the template is missing): the pool then holds sources that are
    // gone, and nothing plays on the channel.
    AudioChannelData(AudioChannels in_channel, engine::SceneObject& in_parentNode, const engine::Json* in_template,
                     std::string_view in_templateName);
    AudioChannelData(const AudioChannelData&) = delete;
    AudioChannelData& operator=(const AudioChannelData&) = delete;

    // Every source stopped and free again; the channel volume to 0.
    void ResetAudioChannel();

    Pool<PooledAudioSource> m_audioPool;
    float m_channelVolume;

private:
    void AudioSourceCreation(PooledAudioSource& io_item, int in_index);
};

} // namespace game
