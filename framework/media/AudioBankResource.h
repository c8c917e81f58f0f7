#pragma once
// One loaded audio bank: the packaged JSON array at a path such as "Audio/Banks/AudioBank_SFX",
// one entry per sound id. The path is the bank's identifier, which sound records keep as their
// bank reference. A bank that is missing or does not parse holds no entries. Built by
// AudioService when it loads a bank and dropped once its entries became sound records.

#include "framework/media/AudioClipData.h"

#include "engine/serial/FieldsFwd.h"

#include <string>
#include <vector>

namespace game {

class AudioBankResource {
public:
    // One entry of the bank file; a missing member keeps the value below.
    struct AudioMetaData {
        std::string m_id;
        int m_maxNumberInstances = 0;  // 0: the sound can never play
        std::vector<std::string> m_resourcePaths;
        AudioClipData::PitchMode m_pitchMode = AudioClipData::PitchMode::UNCHANGED;
        bool m_looping = false;
        AudioChannels m_channel = AudioChannels::UI;
        float m_volume = 1.0f;

        static void DescribeFields(engine::FieldList<AudioMetaData>& out_fields);
    };

    // Reads the bank (plain or enciphered); logs and holds nothing when it is missing or broken.
    explicit AudioBankResource(std::string in_path);

    const std::vector<AudioMetaData>& GetAudioData() const { return m_audioData; }
    const std::string& GetAudioBankIdentifier() const { return m_audioBankIdentifier; }
    // Whether the file was found and parsed.
    bool IsLoaded() const { return m_loaded; }

private:
    std::vector<AudioMetaData> m_audioData;
    std::string m_audioBankIdentifier;
    bool m_loaded = false;
};

} // namespace game
