/*
 * Passes a track request to the current World's SalonMusicSlot; an absent slot or an empty
 * callback turns the request into a log line.
 */
#include "hair/salon/SalonMusic.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

void PlaySalonMusic(std::string_view in_trackId) {
    const SalonMusicSlot* slot = engine::World::FindCurrent<SalonMusicSlot>();
    if (slot == nullptr || !slot->m_play) {
        engine::Log::Info("PlaySalonMusic", "no music service is installed; '{}' does not play", in_trackId);
        return;
    }
    slot->m_play(in_trackId);
}

} // namespace game
