#pragma once
// Spreads the items of a tray evenly by kind: objects are added under a kind number and read
// back in the repeating order of a pattern (k >= 0: the next object of kind k; e < 0: every
// remaining object of kind ~e). InterleaverSortType marks a tray item's kind, and
// SortElementsInContainer reorders a tray's items in place. Plain object, main thread.

#include "engine/core/Component.h"
#include "engine/serial/FieldsFwd.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine { class SceneObject; class Transform; }

namespace game {

// Marks a tray item with its kind (0 to 9 for SortElementsInContainer).
class InterleaverSortType final : public engine::Component {
public:
    int Type = 0;
    std::string Identifier;  // the item's name, set by the tray builder; not read here

    static void DescribeFields(engine::FieldList<InterleaverSortType>& out_fields);
};

class Interleaver {
public:
    static constexpr int k_containerTypes = 10;

    explicit Interleaver(int in_types);

    // Appends in_object to its kind's list; a kind outside the range is logged and ignored.
    void AddObject(engine::SceneObject* in_object, int in_type);
    // Every added object exactly once, in the order of in_pattern (see the class comment), then
    // what is left of each kind, kind by kind.
    std::vector<engine::SceneObject*> GetInterleavedList(std::span<const int> in_pattern) const;

    // Reorders the InterleaverSortType items on and below in_container (active ones) into
    // in_sortPattern's order as its last children. in_listName is not used.
    static void SortElementsInContainer(engine::Transform& in_container, std::span<const int> in_sortPattern,
                                        std::string_view in_listName);
    static std::string GenerateReport() { return {}; }

private:
    std::vector<std::vector<engine::SceneObject*>> m_sortedByType;
};

} // namespace game
