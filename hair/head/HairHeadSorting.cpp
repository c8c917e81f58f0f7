// Depth sorting of a head's strands: a passive set ordered once, and an active set re-ordered
// every frame by how its strands hang while a tool holds them; each list fills a band of depths.

#include "hair/head/HairHead.h"

#include "hair/head/HairRoot.h"
#include "hair/sim/HairAngles.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {
// An index outside 0 to 2 falls back to list 0, so the result can index the three-entry arrays
// without a further check.
std::size_t Slot(HairStrandType in_type) {
    const int index = static_cast<int>(in_type);
    return static_cast<std::size_t>(index >= 0 && index < 3 ? index : 0);
}

// Sorts a list by in_key, smallest first, keeping the order of equal keys; roots that are gone
// go to the end. An insertion sort in place: no allocation (std::stable_sort takes a buffer on
// every call), and a head's lists are short and nearly sorted from one frame to the next.
template <class Key>
void StableSortInPlace(std::vector<engine::Ref<HairRoot>>& io_list, Key in_key) {
    // Infinity puts a destroyed root behind the live ones with finite keys, so the lists need no
    // purge before sorting.
    const auto keyOf = [&](const engine::Ref<HairRoot>& in_entry) {
        const HairRoot* root = in_entry.Get();
        return root != nullptr ? in_key(*root) : std::numeric_limits<float>::infinity();
    };
    for (std::size_t i = 1; i < io_list.size(); ++i) {
        const float key = keyOf(io_list[i]);
        std::size_t j = i;
        while (j > 0 && key < keyOf(io_list[j - 1])) --j;
        // Moves entry i down to j and shifts the entries between up by one: keys 1, 4, 6, 3 with i
        // = 3 stop at j = 1 and become 1, 3, 4, 6.
        if (j != i) std::rotate(io_list.begin() + static_cast<std::ptrdiff_t>(j), io_list.begin() + static_cast<std::ptrdiff_t>(i),
                                io_list.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    }
}
} // namespace

// Splits the range evenly over the entries: five roots over 0.5 in direction -1 give -0.1. Bare
// and destroyed roots count too, so the strands may fill less than the band. An empty list answers
// 0 and avoids dividing by zero.
float HairHead::ListStep(const std::vector<engine::Ref<HairRoot>>& in_list, float in_range, float in_direction) {
    return in_list.empty() ? 0.0f : in_range / static_cast<float>(in_list.size()) * in_direction;
}

// With base -1.0 and step -0.1, five front strands get -1.0 to -1.4, short of the active front
// band that begins at -1.5. Only the local z changes.
void HairHead::ApplySortingOrderToStrandZ(SortLists& io_lists, const std::array<float, 3>& in_bases,
                                          const std::array<float, 3>& in_steps) {
    for (std::size_t i = 0; i < 3; ++i) {
        float z = in_bases[i];
        for (const engine::Ref<HairRoot>& entry : io_lists[i]) {
            HairRoot* root = entry.Get();
            if (root == nullptr || root->GetStrand() == nullptr) continue;  // bare roots take no slot
            engine::Transform& transform = root->GetTransform();
            glm::vec3 position = transform.GetLocalPosition();
            position.z = z;
            transform.SetLocalPosition(position);
            z += in_steps[i];
        }
    }
}

// Rebuilds the passive lists from m_roots, so strands in active sorting return to them and a
// running merge countdown is dropped.
void HairHead::InitializeSorting() {
    for (std::size_t i = 0; i < 3; ++i) {
        m_passiveSorting[i].clear();
        m_activeSorting[i].clear();
    }
    m_activeSortingFrames = 0;
    for (const engine::Ref<HairRoot>& entry : m_roots) {
        if (HairRoot* root = entry.Get()) m_passiveSorting[Slot(root->StrandType)].push_back(entry);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        m_passiveSortingZStepValue[i] = ListStep(m_passiveSorting[i], k_passiveSortingZRange[i], k_passiveSortingZStep[i]);
        // Greatest world z first; roots of equal z keep their order.
        StableSortInPlace(m_passiveSorting[i], [](const HairRoot& in_root) { return -in_root.GetTransform().GetPosition().z; });
    }
    ApplySortingOrderToStrandZ(m_passiveSorting, k_passiveSortingZBase, m_passiveSortingZStepValue);
}

bool HairHead::MoveStrandToActiveSorting(HairRoot& in_root) {
    // -1 keeps active sorting running without a countdown. It is set before the lookup, so picking
    // up a root that is already active cancels a pending merge even though the call answers false.
    m_activeSortingFrames = -1;
    const std::size_t slot = Slot(in_root.StrandType);
    std::vector<engine::Ref<HairRoot>>& passive = m_passiveSorting[slot];
    const auto found = std::find(passive.begin(), passive.end(), &in_root);
    if (found == passive.end()) return false;
    passive.erase(found);
    m_activeSorting[slot].emplace_back(&in_root);
    // Depths are not written here: the active strands get theirs in the next UpdateSorting, and
    // the remaining passive ones keep theirs until a merge or InitializeSorting.
    m_activeSortingZStepValue[slot] = ListStep(m_activeSorting[slot], k_activeSortingZRange[slot], k_activeSortingZStep[slot]);
    m_passiveSortingZStepValue[slot] = ListStep(passive, k_passiveSortingZRange[slot], k_passiveSortingZStep[slot]);
    return true;
}

// The counter is 0 when nothing is active, -1 to sort without end, and positive while counting
// down to the merge: from 30, 29 calls still sort and the 30th merges.
void HairHead::UpdateSorting() {
    if (m_activeSortingFrames >= 1) {
        if (--m_activeSortingFrames == 0) {
            MergeActiveSortingIntoPassiveSorting();
            return;
        }
    }
    if (m_activeSortingFrames == 0) return;
    SortStrands(m_activeSorting);
    ApplySortingOrderToStrandZ(m_activeSorting, k_activeSortingZBase, m_activeSortingZStepValue);
}

// The first pass stores a key in each root's SortingDot and the sort then reads it, so the angle
// is computed once per root and not at every comparison.
void HairHead::SortStrands(SortLists& io_lists) {
    const float headX = GetTransform().GetPosition().x;
    for (auto& list : io_lists) {
        for (const engine::Ref<HairRoot>& entry : list) {
            HairRoot* root = entry.Get();
            if (root == nullptr) continue;
            root->SortingDot = 0.0f;
            const HairStrand* strand = root->GetStrand();
            if (strand == nullptr || strand->GetSegmentCount() <= 1) continue;
            const glm::vec2 p0 = strand->GetSegment(0).Pos;
            const glm::vec2 p1 = strand->GetSegment(1).Pos;
            const float a = std::atan2(p1.y - p0.y, p1.x - p0.x) * hair::k_radToDeg;
            const float dx = p0.x - headX;
            // Strands leaning towards +x: the root farthest along +x gets the smallest key and
            // comes first. The branch for 100 degrees and beyond mirrors this for -x.
            if (a > -60.0f && a <= 80.0f) {
                root->SortingDot = -dx;
            } else if (a > 80.0f && a < 100.0f) {
                root->SortingDot = std::abs(dx);
            } else if (a >= 100.0f || a < -150.0f) {
                root->SortingDot = dx;
            } else {
                // From -150 to -60 degrees the strand hangs down: roots at dx 2 and -0.5 get keys
                // -2 and -0.5, so the outermost comes first.
                root->SortingDot = -std::abs(dx);
            }
        }
        StableSortInPlace(list, [](const HairRoot& in_root) { return in_root.SortingDot; });
    }
}

// Appends the active strands behind the passive ones in their last sorted order. The joined list
// is not sorted again, only spread anew over the passive band.
void HairHead::MergeActiveSortingIntoPassiveSorting() {
    m_activeSortingFrames = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        for (const engine::Ref<HairRoot>& entry : m_activeSorting[i]) m_passiveSorting[i].push_back(entry);
        m_activeSorting[i].clear();
        m_passiveSortingZStepValue[i] = ListStep(m_passiveSorting[i], k_passiveSortingZRange[i], k_passiveSortingZStep[i]);
    }
    ApplySortingOrderToStrandZ(m_passiveSorting, k_passiveSortingZBase, m_passiveSortingZStepValue);
}

} // namespace game
