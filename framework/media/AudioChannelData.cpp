/*
 * Fills a channel's pool with audio sources instantiated from a JSON template. The work happens
 * inside the constructor: building the pool calls AudioSourceCreation for its items, which reads
 * the three members set just before it.
 */
#include "framework/media/AudioChannelData.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/media/ExtendedAudioChannels.h"

#include <fmt/format.h>

namespace game {

AudioChannelData::AudioChannelData(AudioChannels in_channel, engine::SceneObject& in_parentNode,
                                   const engine::Json* in_template, std::string_view in_templateName)
    : m_parentNode(&in_parentNode), m_template(in_template), m_templateName(in_templateName),
      m_audioPool(std::string(engine::EnumToName(in_channel)), ExtendedAudioChannels::GetLimit(in_channel), false,
                  [this](PooledAudioSource& io_item, int in_index) { AudioSourceCreation(io_item, in_index); }),
      m_channelVolume(ExtendedAudioChannels::GetVolume(in_channel)) {
    // The pool is filled by now. The node, template and name belong to the caller and may not
    // outlive this call, so they are dropped rather than left dangling.
    m_templateName = {};
    m_parentNode = nullptr;
    m_template = nullptr;
}

void AudioChannelData::AudioSourceCreation(PooledAudioSource& io_item, int in_index) {
    // Without a template the item stays in the pool with no source assigned.
    if (m_template == nullptr) return;
    engine::SceneObject* object = m_parentNode->GetWorld().InstantiateJson(*m_template, m_templateName, m_parentNode);
    if (object == nullptr) return;
    object->SetName(fmt::format("{0}_{1}", m_templateName, in_index));
    object->GetTransform().SetPosition(glm::vec3(0.0f));
    engine::AudioSource* source = object->GetComponent<engine::AudioSource>();
    if (source == nullptr) {
        engine::Log::Error("AudioChannelData::AudioSourceCreation",
                           "template '{}' has no AudioSource component; '{}' stays silent", m_templateName,
                           object->GetName());
    }
    // Also reached with a null source when the component is absent; the object itself stays in the
    // scene.
    io_item.AssignAudioSource(source);
}

void AudioChannelData::ResetAudioChannel() {
    m_audioPool.PoolReset();
    // Later plays on this channel are silent until its volume is set again.
    m_channelVolume = 0.0f;
}

} // namespace game
