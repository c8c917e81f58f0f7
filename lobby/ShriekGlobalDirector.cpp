#include "lobby/ShriekGlobalDirector.h"

#include "framework/media/AudioService.h"
#include "lobby/MusicService.h"
#include "progress/GameService.h"
#include "progress/StatService.h"
#include "publisher/AdService.h"
#include "publisher/VantixService.h"

namespace game {

void ShriekGlobalDirector::OnStartAddServicesState() {
    GlobalDirector::OnStartAddServicesState();
    // GameService before StatService, which finds the game when it initialises.
    m_serviceProvider->RegisterService<GameService>();
    m_serviceProvider->RegisterService<VantixService>();
    m_serviceProvider->RegisterService<StatService>();
    m_serviceProvider->RegisterService<AdService>();
    m_serviceProvider->RegisterService<MusicService>();
}

void ShriekGlobalDirector::StartOnState() {
    AudioService* audio = GetService<AudioService>();
    if (audio == nullptr) return;
    for (std::string_view bank : k_audioBanks) audio->LoadAudioBank(bank);
    const GameService* gameService = GetService<GameService>();
    const bool muted = gameService != nullptr && gameService->GetPersistentFlag(k_muteFlag);
    audio->SetMuteMode(muted ? AudioMuteMode::MUTED : AudioMuteMode::UNMUTED);
}

} // namespace game
