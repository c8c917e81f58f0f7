#pragma once
// Connects the character's layers to the item banks: fills the World's make-up item, nail item
// and sticker lookups (character/model/ItemLookups.h) from MakeUpBank, NailsBank and the sticker
// lists. Called by InstallActivities.

namespace engine { class World; }

namespace game {

void InstallBankLookups(engine::World& io_world);

} // namespace game
