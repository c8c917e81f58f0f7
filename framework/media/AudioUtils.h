#pragma once
// The game's audio constants: the saved mute flag, the tool sound prefixes, the music ids and
// the path of a bank by its short name. Static.

#include <string>
#include <string_view>

namespace game {

class AudioUtils {
public:
    static constexpr std::string_view k_persistentFlagMuteID = "preference_audio_mute";
    static constexpr std::string_view k_toolSelectedSfxIdPrefix = "SFX_Tool_Select_";
    static constexpr std::string_view k_toolUseSfxIdPrefix = "SFX_Tool_Use_";
    static constexpr std::string_view k_mainMenuMusicId = "Music_MainTheme";
    static constexpr std::string_view k_salonMusicId = "Music_SalonTheme";
    static constexpr std::string_view k_eventMusicId = "Music_EventTheme";

    // "SFX" -> "Audio/Banks/AudioBank_SFX".
    static std::string BuildAudioBankPath(std::string_view in_identifier);
};

} // namespace game
