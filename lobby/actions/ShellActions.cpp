/*
 * Looks up the global services at the moment an action runs, so that a missing service ends in a
 * result code, a log line or a skipped step. The static Execute functions hold the behaviour, and
 * the components and commands of the header only forward to them.
 */
#include "lobby/actions/ShellActions.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/serial/Fields.h"
#include "flow/FlowState.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/SceneService.h"
#include "framework/media/AudioService.h"
#include "framework/media/AudioUtils.h"
#include "progress/GameService.h"
#include "progress/game/Game.h"

namespace game {

FlowActionResult FAAudioMuteToggleStatic::Execute(FlowState* in_state) {
    if (in_state == nullptr) return FlowActionResult::NOT_EXECUTED;
    AudioService* audio = GlobalDirector::Service<AudioService>();
    if (audio == nullptr) return FlowActionResult::NOT_EXECUTED;
    // Whatever is not UNMUTED becomes UNMUTED, so two calls in a row bring the sound back to where
    // it was.
    const AudioMuteMode mode = audio->GetMuteMode() == AudioMuteMode::UNMUTED ? AudioMuteMode::MUTED : AudioMuteMode::UNMUTED;
    audio->SetMuteMode(mode);
    GameService* service = GlobalDirector::Service<GameService>();
    // The sound is switched even without a game, but then nothing is stored.
    // ShriekGlobalDirector::StartOnState reads the same flag at start-up.
    if (Game* game = service != nullptr ? service->GetGame() : nullptr) {
        game->SetPersistentFlag(AudioUtils::k_persistentFlagMuteID, mode == AudioMuteMode::MUTED);
        service->SaveGame();
    }
    return FlowActionResult::EXECUTED;
}

void FAPlaySound2D::DescribeFields(engine::FieldList<FAPlaySound2D>& out_fields) { out_fields.Add("m_soundID", &FAPlaySound2D::m_soundID); }

bool PlayShellSound(std::string_view in_soundID) {
    AudioService* audio = GlobalDirector::Service<AudioService>();
    return audio != nullptr && audio->Play2DSound(in_soundID) != AudioService::k_invalidAudioId;
}

FlowActionResult FAPlaySound2DStatic::Execute(FlowState* in_state, const std::string& in_soundID) {
    if (in_state == nullptr || in_soundID.empty()) return FlowActionResult::NOT_EXECUTED;
    // NO_ACTION means that a valid request started no sound; NOT_EXECUTED is kept for a missing
    // state or an empty id.
    return PlayShellSound(in_soundID) ? FlowActionResult::EXECUTED : FlowActionResult::NO_ACTION;
}

FlowActionResult FAQuitGameStatic::Execute(FlowState&) {
    SceneService* scenes = GlobalDirector::Service<SceneService>();
    if (scenes == nullptr) {
        engine::Log::Error("FAQuitGameStatic::Execute", "no scene service; the game keeps running");
        return FlowActionResult::NOT_EXECUTED;
    }
    scenes->QuitApplication();
    return FlowActionResult::EXECUTED;
}

// The answer is the state's own: FSEventMain, for one, takes "finish" as the change to "MainMenu".
FlowActionResult FAReturnToLobbyMessageStatic::Execute(FlowState& in_state) { return in_state.HandleGenericMessage("finish"); }

void PrimitiveChangeToLobby::ChangeToLobby() {
    GameService* service = GlobalDirector::Service<GameService>();
    // The game moves on before the scene change is asked for; without a game the lobby is loaded
    // all the same.
    if (Game* game = service != nullptr ? service->GetGame() : nullptr) {
        game->ActivateNextCustomer();
        game->UpdateProgress();
    }
    GetObject().GetWorld().LoadScene("MainMenu");
}

FlowStateType ShriekFlowStateTypeUtils::GetFlowStateTypeForActivityType(ActivityType in_type) {
    switch (in_type) {
        case ActivityType::SALON: return FlowStateType::HAIR_SALON_MAIN;
        case ActivityType::MAKEUP: return FlowStateType::MAKEUP_MAIN;
        case ActivityType::NAILS: return FlowStateType::NAILS_HAND;
        case ActivityType::DRESSUP: return FlowStateType::DRESSUP_MAIN;
        case ActivityType::EVENT: return FlowStateType::EVENT_MAIN;
        // COUNT stands for "no screen", so a caller must test for it before using the result as a
        // state.
        default: return FlowStateType::COUNT;
    }
}

} // namespace game
