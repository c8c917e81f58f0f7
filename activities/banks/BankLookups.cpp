/*
 * Answers the character layer's questions about items from the activity banks. Each lookup is a
 * callable stored in the World's context; the make-up and nail ones go to their run-wide bank on
 * each call, while the sticker one shares a set of ids gathered on its first call.
 */
#include "activities/banks/BankLookups.h"

#include "activities/banks/MakeUpBank.h"
#include "activities/banks/MakeUpStickerBank.h"
#include "activities/banks/NailsBank.h"
#include "activities/banks/NailsListBanks.h"
#include "character/model/ItemLookups.h"

#include "engine/core/World.h"

#include <memory>
#include <set>

namespace game {

namespace {

// Keeps the bool of the nail lookups and the bank's categories in step for both lambdas below.
NailsCategory CategoryOf(bool in_shape) { return in_shape ? NailsCategory::NAIL_SHAPE : NailsCategory::NAIL_TIPS; }

// Every sticker, nail accessory and ring id, read once on first use.
class KnownStickers {
public:
    bool Contains(std::string_view in_image) {
        if (!m_read) {
            // Set before the reading, so the lists are read once even if they all come back empty.
            m_read = true;
            for (auto list : {MakeUpStickerBank::Read(), NailsStickerBank::Read(), NailsAccessoryBank::Read()}) {
                for (const StickerMetaData& sticker : list) m_ids.insert(sticker.Id);
            }
            for (std::string& ring : HandRingBank::Read()) m_ids.insert(std::move(ring));
        }
        // Lists that cannot be read judge nothing: a saved sticker is never dropped for them.
        return m_ids.empty() || m_ids.contains(in_image);
    }

private:
    bool m_read = false;
    std::set<std::string, std::less<>> m_ids;
};

} // namespace

void InstallBankLookups(engine::World& io_world) {
    io_world.GetContext().Get<MakeUpItemLookup>().m_findSwapItem = [](std::string_view in_id) {
        std::optional<std::vector<MakeUpSwapSlot>> slots;
        const MakeUpData* item = MakeUpBank::GetInstance().MakeUp.Find(in_id);
        if (item == nullptr) return slots;
        // From here the optional is filled: an item without slots gives an empty list, which
        // differs from the empty optional of an unknown id.
        slots.emplace();
        for (const auto& [key, slot] : item->Slots) slots->push_back({key, slot.Attachment, slot.Image});
        return slots;
    };
    NailItemLookup& nails = io_world.GetContext().Get<NailItemLookup>();
    nails.m_findImage = [](std::string_view in_id, bool in_shape) -> std::optional<std::string> {
        const NailsData* item = NailsBank::GetInstance().Nails.Find(in_id);
        // A tip's id asked for as a shape finds nothing, and an item whose category text names no
        // member matches neither kind.
        if (item == nullptr || item->GetCategory() != CategoryOf(in_shape)) return std::nullopt;
        return item->Image;
    };
    nails.m_firstItem = [](bool in_shape) {
        const auto& byCategory = NailsBank::GetInstance().NailsByCategory;
        const auto found = byCategory.find(CategoryOf(in_shape));
        // The front is the first in file order; an empty string means that the bank has none of
        // this kind.
        return found != byCategory.end() && !found->second.empty() ? found->second.front() : std::string();
    };
    // Shared ownership keeps the set alive with the lambda and lets copies of the lambda use the
    // same set.
    auto known = std::make_shared<KnownStickers>();
    io_world.GetContext().Get<StickerLookup>().m_exists = [known](std::string_view, std::string_view in_image) { return known->Contains(in_image); };
}

} // namespace game
