/*
 * Passes a track request to whatever function the current World's entry holds; a missing entry and
 * an empty function both end in a log line.
 */
#include "progress/activity/ActivityMusic.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

void PlayActivityMusic(std::string_view in_trackId) {
    const ActivityMusicSlot* slot = engine::World::FindCurrent<ActivityMusicSlot>();
    if (slot == nullptr || !slot->m_play) {
        engine::Log::Info("PlayActivityMusic", "no music service is installed; '{}' does not play", in_trackId);
        return;
    }
    slot->m_play(in_trackId);
}

} // namespace game
