#include "lobby/ShriekGlobalDirector.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "framework/data/InventoryService.h"
#include "framework/media/AudioService.h"
#include "framework/media/AudioUtils.h"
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
    // The coins: the coin service and the transaction service find it among the global services.
    m_serviceProvider->RegisterService<PlayerInventory>();
    m_serviceProvider->RegisterService<VantixService>();
    m_serviceProvider->RegisterService<StatService>();
    m_serviceProvider->RegisterService<AdService>();
    m_serviceProvider->RegisterService<MusicService>();
}

void ShriekGlobalDirector::StartOnState() {
    // The game reads one pointer only (InputService): further fingers must not move it.
    if (engine::Input* input = engine::Input::Current()) input->SetMultiTouchEnabled(false);
    AudioService* audio = GetService<AudioService>();
    if (audio == nullptr) return;
    for (std::string_view bank : k_audioBanks) audio->LoadAudioBank(bank);
    const GameService* gameService = GetService<GameService>();
    const Game* game = gameService != nullptr ? gameService->GetGame() : nullptr;
    const bool muted = game != nullptr && game->GetPersistentFlag(AudioUtils::k_persistentFlagMuteID);
    audio->SetMuteMode(muted ? AudioMuteMode::MUTED : AudioMuteMode::UNMUTED);
    engine::Log::Info("ShriekGlobalDirector::StartOnState", "{} audio banks loaded; saved mute flag '{}' is {}: sound {}",
                      k_audioBanks.size(), AudioUtils::k_persistentFlagMuteID, muted ? "set" : "unset", muted ? "MUTED" : "UNMUTED");
}

} // namespace game
