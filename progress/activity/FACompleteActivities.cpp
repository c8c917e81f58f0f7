/*
 * Walks the activity types by number from 0 up to, but not including, COUNT and validates those
 * the active customer has; with no game or no customer it does nothing, yet still answers
 * EXECUTED.
 */
#include "progress/activity/FACompleteActivities.h"

#include "progress/GameService.h"

#include "framework/core/GlobalDirector.h"

namespace game {

FlowActionResult FACompleteActivities::Execute(FlowState&) {
    GameService* games = GlobalDirector::Service<GameService>();
    Game* game = games != nullptr ? games->GetGame() : nullptr;
    if (Game::Customer* customer = game != nullptr ? game->GetActiveCustomer() : nullptr) {
        for (int type = 0; type < static_cast<int>(Game::ActivityType::COUNT); ++type) {
            if (Game::Activity* activity = customer->GetActivity(static_cast<Game::ActivityType>(type))) activity->Validate();
        }
    }
    return FlowActionResult::EXECUTED;
}

} // namespace game
