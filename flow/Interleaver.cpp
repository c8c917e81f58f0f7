/*
 * Sorts objects into one list per kind, then merges the lists by walking a pattern over and over
 * until no kind it names has anything left. SortElementsInContainer applies this to a tray: it
 * detaches the marked items, adds them to a temporary Interleaver and attaches them again in the
 * merged order.
 */
#include "flow/Interleaver.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/serial/Fields.h"

namespace game {

void InterleaverSortType::DescribeFields(engine::FieldList<InterleaverSortType>& out_fields) {
    out_fields.Add("Type", &InterleaverSortType::Type).Add("Identifier", &InterleaverSortType::Identifier);
}

// A negative count becomes 0, as the cast would turn it into a huge size; AddObject then refuses
// every kind.
Interleaver::Interleaver(int in_types) : m_sortedByType(static_cast<std::size_t>(in_types > 0 ? in_types : 0)) {}

void Interleaver::AddObject(engine::SceneObject* in_object, int in_type) {
    if (in_type < 0 || in_type >= static_cast<int>(m_sortedByType.size())) {
        engine::Log::Error("Interleaver::AddObject", "kind {} is outside 0..{}; '{}' is left out of the order",
                           in_type, static_cast<int>(m_sortedByType.size()) - 1,
                           in_object != nullptr ? in_object->GetName() : std::string("null"));
        return;
    }
    m_sortedByType[static_cast<std::size_t>(in_type)].push_back(in_object);
}

std::vector<engine::SceneObject*> Interleaver::GetInterleavedList(std::span<const int> in_pattern) const {
    const int kinds = static_cast<int>(m_sortedByType.size());
    std::vector<engine::SceneObject*> result;
    // Read positions live here rather than in the object, so the lists stay whole and each call
    // starts afresh.
    std::vector<std::size_t> positions(m_sortedByType.size(), 0);
    auto takeAll = [&](std::size_t in_kind) {
        const std::vector<engine::SceneObject*>& list = m_sortedByType[in_kind];
        result.insert(result.end(), list.begin() + static_cast<std::ptrdiff_t>(positions[in_kind]), list.end());
        positions[in_kind] = list.size();
    };

    bool tookAny = !in_pattern.empty();
    // Another pass needs an object taken in the last one, so the loop ends. With A, B, C under
    // kind 0 and X, Y under kind 1, pattern {0, 1} gives A X B Y C, and {0, ~1} gives A X Y B C.
    while (tookAny) {
        tookAny = false;
        for (const int entry : in_pattern) {
            // Using ~ rather than a minus sign gives kind 0 a take-all form too: ~0 is -1.
            const int kind = entry >= 0 ? entry : ~entry;
            if (kind >= kinds) {
                engine::Log::Error("Interleaver::GetInterleavedList", "pattern names kind {} of {}; entry skipped",
                                   kind, kinds);
                continue;
            }
            const std::size_t index = static_cast<std::size_t>(kind);
            if (positions[index] >= m_sortedByType[index].size()) continue;
            tookAny = true;
            if (entry >= 0) {
                result.push_back(m_sortedByType[index][positions[index]++]);
            } else {
                takeAll(index);
            }
        }
    }
    // Covers kinds the pattern left out; those already used up add nothing.
    for (std::size_t kind = 0; kind < m_sortedByType.size(); ++kind) takeAll(kind);
    return result;
}

void Interleaver::SortElementsInContainer(engine::Transform& in_container, std::span<const int> in_sortPattern,
                                          std::string_view /*in_listName*/) {
    Interleaver interleaver(k_containerTypes);
    std::vector<InterleaverSortType*> items;
    in_container.GetObject().GetComponentsInChildren(items);
    for (InterleaverSortType* item : items) {
        engine::SceneObject& object = item->GetObject();
        // The container cannot become its own child; a bad kind would drop the item from the tray.
        if (&object == &in_container.GetObject()) continue;
        if (item->Type < 0 || item->Type >= k_containerTypes) {
            engine::Log::Error("Interleaver::SortElementsInContainer", "'{}' has kind {} outside 0..{}; left in place",
                               object.GetName(), item->Type, k_containerTypes - 1);
            continue;
        }
        // Items nested deeper are detached as well, so they end up as direct children of the
        // container.
        object.GetTransform().SetParent(nullptr, true);
        interleaver.AddObject(&object, item->Type);
    }
    for (engine::SceneObject* object : interleaver.GetInterleavedList(in_sortPattern)) {
        object->GetTransform().SetParent(&in_container, true);
        // Children that were not moved therefore stay in front of the sorted ones.
        object->GetTransform().SetAsLastSibling();
    }
}

} // namespace game
