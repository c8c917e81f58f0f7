#pragma once
// The game's global director, carried by the object template "GlobalDirector": the framework's
// global services, then the game's own, and once every one is ready the audio banks and the
// saved mute setting, and multi-touch off. Persists for the whole run. Main thread only.

#include "framework/core/GlobalDirector.h"

#include <array>
#include <string_view>

namespace game {

class ShriekGlobalDirector final : public GlobalDirector {
public:
    static constexpr std::array<std::string_view, 4> k_audioBanks = {
        "Audio/Banks/AudioBank_Ambient", "Audio/Banks/AudioBank_Music", "Audio/Banks/AudioBank_SFX",
        "Audio/Banks/AudioBank_UI"};

protected:
    void StartOnState() override;
    void OnStartAddServicesState() override;
};

} // namespace game
