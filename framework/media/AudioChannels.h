#pragma once
// The enumerations shared by the sound data and the audio service: the four channels a sound
// plays on, the mute modes and whether a sound plays once or loops.

#include "engine/serial/EnumNames.h"

namespace game {

// TOTAL is the count; in a mute list it stands for every channel.
enum class AudioChannels { UI = 0, MUSIC = 1, SFX = 2, AMBIENT = 3, TOTAL = 4 };

enum class AudioMuteMode { UNMUTED = 0, MUTED = 1, TOTAL = 2 };

// AudioService::AudioPlayMode; declared here so the sound record can hold it.
enum class AudioPlayMode { ONCE = 0, LOOPING = 1 };

constexpr int k_audioChannelCount = static_cast<int>(AudioChannels::TOTAL);

} // namespace game

ENGINE_ENUM_NAMES(game::AudioChannels, UI, MUSIC, SFX, AMBIENT, TOTAL);
ENGINE_ENUM_NAMES(game::AudioMuteMode, UNMUTED, MUTED, TOTAL);
ENGINE_ENUM_NAMES(game::AudioPlayMode, ONCE, LOOPING);
