/*
 * Parses an audio bank's JSON into a list of entries and records whether that worked, using the
 * field names declared here to match JSON members to struct fields.
 */
#include "framework/media/AudioBankResource.h"

#include "engine/core/Log.h"
#include "engine/serial/Fields.h"
#include "framework/data/JsonUtils.h"

namespace game {

void AudioBankResource::AudioMetaData::DescribeFields(engine::FieldList<AudioMetaData>& out_fields) {
    // These strings are the member names in the bank files; changing one makes existing banks fall
    // back to the field's default.
    out_fields.Add("Id", &AudioMetaData::m_id)
        .Add("MaxNumberInstances", &AudioMetaData::m_maxNumberInstances)
        .Add("ResourcePaths", &AudioMetaData::m_resourcePaths)
        .Add("PitchMode", &AudioMetaData::m_pitchMode)
        .Add("Looping", &AudioMetaData::m_looping)
        .Add("Channel", &AudioMetaData::m_channel)
        .Add("Volume", &AudioMetaData::m_volume);
}

AudioBankResource::AudioBankResource(std::string in_path) : m_audioBankIdentifier(std::move(in_path)) {
    std::optional<std::vector<AudioMetaData>> data =
        JsonUtils::ParseJsonFileFromAsset<std::vector<AudioMetaData>>(m_audioBankIdentifier);
    if (!data) {
        engine::Log::Error("AudioBankResource::AudioBankResource",
                           "audio bank '{}' is missing or does not parse; none of its sounds load",
                           m_audioBankIdentifier);
        return;
    }
    m_audioData = std::move(*data);
    // Set only after a successful parse, so a valid but empty array still counts as loaded.
    m_loaded = true;
}

} // namespace game
