/*
 * Measures the children of a UI object and writes a position and size to each. Both SetLayout
 * versions go the same way: GatherChildren refills the shared member list, the group works out
 * offsets from the parent's top-left corner with y growing downwards, and Place converts these to
 * anchors and an anchored position with y growing upwards. The group's own size is read as of its
 * last refresh, so a parent has to be laid out before the groups inside it.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/serial/Fields.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Relies on the enumerators running row by row, three to a row. MIDDLE_RIGHT is 5: 5 % 3 = 2 gives
// x = 1, and 5 / 3 = 1 gives y = 0.5.
glm::vec2 AnchorFraction(TextAnchor in_anchor) {
    const int index = static_cast<int>(in_anchor);
    return {(index % 3) * 0.5f, (index / 3) * 0.5f};
}

void LayoutElement::DescribeFields(FieldList<LayoutElement>& out_fields) {
    out_fields.Add("m_ignoreLayout", &LayoutElement::m_ignoreLayout)
        .Add("m_minSize", &LayoutElement::m_minSize)
        .Add("m_preferredSize", &LayoutElement::m_preferredSize)
        .Add("m_flexibleSize", &LayoutElement::m_flexibleSize);
}

void LayoutGroup::DescribeFields(FieldList<LayoutGroup>& out_fields) {
    out_fields.Add("m_padding", &LayoutGroup::m_padding).Add("m_childAlignment", &LayoutGroup::m_childAlignment);
}

// Null when the object has a plain Transform; both SetLayout versions then leave the children
// alone.
RectTransform* LayoutGroup::GetRect() const { return dynamic_cast<RectTransform*>(&GetTransform()); }

// The returned list is the group's own and is overwritten by the next call. Callers may reorder it
// or change its numbers without touching the components, but the rect pointers lead to the real
// children.
std::vector<LayoutGroup::Child>& LayoutGroup::GatherChildren() {
    m_children.clear();
    const SceneObject& object = GetObject();
    for (std::size_t i = 0; i < object.GetChildCount(); ++i) {
        SceneObject& child = object.GetChild(i);
        auto* rect = dynamic_cast<RectTransform*>(&child.GetTransform());
        // Skipped children take no slot and no spacing, and keep the place they had.
        if (rect == nullptr || !child.IsActiveInHierarchy()) continue;
        const LayoutElement* element = child.GetComponent<LayoutElement>();
        // A disabled LayoutElement counts as absent, so its opt-out has no effect either.
        if (element != nullptr && element->IsActiveAndEnabled() && element->m_ignoreLayout) continue;
        // Later sources override earlier ones: the current size, then the layout source, then the
        // LayoutElement.
        glm::vec2 preferred = rect->GetRect().m_size;
        if (ILayoutSource* source = child.GetComponent<ILayoutSource>()) preferred = source->GetPreferredSize();
        glm::vec2 min(0.0f), flexible(0.0f);
        if (element != nullptr && element->IsActiveAndEnabled()) {
            // Each axis is decided alone, and a negative value leaves it as it was. A preferred
            // size of (120, -1) on a text that asks for (80, 20) gives (120, 20).
            for (int axis = 0; axis < 2; ++axis) {
                if (element->m_minSize[axis] >= 0.0f) min[axis] = element->m_minSize[axis];
                if (element->m_preferredSize[axis] >= 0.0f) preferred[axis] = element->m_preferredSize[axis];
                if (element->m_flexibleSize[axis] >= 0.0f) flexible[axis] = element->m_flexibleSize[axis];
            }
        }
        // The min acts as a floor here: a min of 150 raises a preferred 120 to 150. The layouts
        // below read only the raised value.
        m_children.push_back({rect, min, glm::max(preferred, min), flexible});
    }
    return m_children;
}

// With both anchors at the parent's top-left, the size delta is the size itself. The pivot is
// kept, so the position has to point at it: offset (10, 20), size (100, 50) and a centred pivot
// give (60, -45).
void LayoutGroup::Place(RectTransform& io_child, glm::vec2 in_offset, glm::vec2 in_size) {
    io_child.SetAnchorMin({0.0f, 1.0f});
    io_child.SetAnchorMax({0.0f, 1.0f});
    io_child.SetSizeDelta(in_size);
    const glm::vec2 pivot = io_child.GetPivot();
    io_child.SetAnchoredPosition({in_offset.x + pivot.x * in_size.x, -(in_offset.y + (1.0f - pivot.y) * in_size.y)});
}

void LinearLayoutGroup::DescribeFields(FieldList<LinearLayoutGroup>& out_fields) {
    out_fields.Inherit<LayoutGroup>()
        .Add("m_spacing", &LinearLayoutGroup::m_spacing)
        .Add("m_childControlWidth", &LinearLayoutGroup::m_childControlWidth)
        .Add("m_childControlHeight", &LinearLayoutGroup::m_childControlHeight)
        .Add("m_childForceExpandWidth", &LinearLayoutGroup::m_childForceExpandWidth)
        .Add("m_childForceExpandHeight", &LinearLayoutGroup::m_childForceExpandHeight)
        .Add("m_reverseArrangement", &LinearLayoutGroup::m_reverseArrangement);
}

// One routine serves rows and columns by indexing vectors with the axis, 0 for x and 1 for y.
void LinearLayoutGroup::SetLayout() {
    RectTransform* own = GetRect();
    if (own == nullptr) return;
    std::vector<Child>& children = GatherChildren();
    if (children.empty()) return;
    // The list is gathered afresh on each call, so the order doesn't flip back and forth between
    // frames.
    if (m_reverseArrangement) std::reverse(children.begin(), children.end());
    const int along = m_axis, across = 1 - m_axis;
    const glm::vec2 size = own->GetRect().m_size;
    const glm::vec2 padMin(m_padding.x, m_padding.z);  // left, top
    const glm::vec2 inner = size - glm::vec2(m_padding.x + m_padding.y, m_padding.z + m_padding.w);
    const bool controlSize[2] = {m_childControlWidth, m_childControlHeight};
    const bool forceExpand[2] = {m_childForceExpandWidth, m_childForceExpandHeight};

    // Along the axis: preferred sizes, then the free space to flexible children (all of them
    // when forced to expand), or else to the alignment.
    float total = m_spacing * static_cast<float>(children.size() - 1);
    float flexibleTotal = 0.0f;
    for (Child& child : children) {
        // Gives each child a weight of at least 1, while a larger one keeps its advantage.
        if (forceExpand[along]) child.m_flexible[along] = std::max(child.m_flexible[along], 1.0f);
        total += child.m_preferred[along];
        flexibleTotal += child.m_flexible[along];
    }
    // Never negative: children that don't fit keep their preferred sizes and run past the inner
    // edge. With an inner span of 300, spacing 10 and preferred sizes 50 and 100, the total is 160
    // and 140 is free; equal weights make slots of 120 and 170, starting at 0 and 130.
    const float free = std::max(inner[along] - total, 0.0f);
    // Flexible children use up the free space, so the alignment only shifts the block when there
    // are none.
    float position = free > 0.0f && flexibleTotal == 0.0f ? free * AnchorFraction(m_childAlignment)[along] : 0.0f;
    for (Child& child : children) {
        glm::vec2 childSize = controlSize[along] || forceExpand[along] ? child.m_preferred : child.m_rect->GetRect().m_size;
        if (controlSize[along] && flexibleTotal > 0.0f) childSize[along] += free * child.m_flexible[along] / flexibleTotal;
        const float extent = controlSize[along] ? childSize[along] : child.m_rect->GetRect().m_size[along];
        // The slot is the space reserved for the child. It grows with the child's share even when
        // the group doesn't control the child's size.
        float slot = child.m_preferred[along];
        if (flexibleTotal > 0.0f) slot += free * child.m_flexible[along] / flexibleTotal;
        if (!controlSize[along]) childSize[along] = extent;
        // Across the axis: fill, or the preferred size aligned in the inner span.
        if (controlSize[across]) {
            // Without expansion the preferred size is capped, so a controlled child doesn't stick
            // out across the axis.
            childSize[across] = forceExpand[across] ? inner[across] : std::min(child.m_preferred[across], inner[across]);
        } else {
            childSize[across] = child.m_rect->GetRect().m_size[across];
        }
        glm::vec2 offset = padMin;
        // Aligns the child within its slot: a child 80 wide in a slot of 120, centred, starts 20
        // in. A controlled child fills its slot and gets no shift.
        offset[along] += position + (slot - childSize[along]) * AnchorFraction(m_childAlignment)[along];
        offset[across] += (inner[across] - childSize[across]) * AnchorFraction(m_childAlignment)[across];
        Place(*child.m_rect, offset, childSize);
        position += slot + m_spacing;
    }
}

// The axis is fixed by the constructor and isn't a field, so rows and columns describe the same
// set.
void HorizontalLayoutGroup::DescribeFields(FieldList<HorizontalLayoutGroup>& out_fields) {
    out_fields.Inherit<LinearLayoutGroup>();
}

void VerticalLayoutGroup::DescribeFields(FieldList<VerticalLayoutGroup>& out_fields) {
    out_fields.Inherit<LinearLayoutGroup>();
}

void GridLayoutGroup::DescribeFields(FieldList<GridLayoutGroup>& out_fields) {
    out_fields.Inherit<LayoutGroup>()
        .Add("m_cellSize", &GridLayoutGroup::m_cellSize)
        .Add("m_spacing", &GridLayoutGroup::m_spacing)
        .Add("m_constraint", &GridLayoutGroup::m_constraint)
        .Add("m_constraintCount", &GridLayoutGroup::m_constraintCount);
}

// Uses the gathered list for membership and order only; the children's own sizes are ignored.
void GridLayoutGroup::SetLayout() {
    RectTransform* own = GetRect();
    if (own == nullptr) return;
    std::vector<Child>& children = GatherChildren();
    if (children.empty()) return;
    const glm::vec2 size = own->GetRect().m_size;
    const glm::vec2 inner = size - glm::vec2(m_padding.x + m_padding.y, m_padding.z + m_padding.w);
    const int count = static_cast<int>(children.size());
    // At least 1, as it is used as a divisor.
    const int fixed = std::max(m_constraintCount, 1);
    int columns = 1;
    if (m_constraint == GridConstraint::FIXED_COLUMN_COUNT) {
        columns = fixed;
    } else if (m_constraint == GridConstraint::FIXED_ROW_COUNT) {
        // Rounds up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
        columns = (count + fixed - 1) / fixed;
    } else {
        const float step = m_cellSize.x + m_spacing.x;
        // There is one gap fewer than columns, so one spacing is added to the width before
        // dividing. For 320 wide, cells of 100 and spacing 10, 330 / 110 gives 3. The small extra
        // keeps an exact fit from being rounded down.
        columns = std::max(1, static_cast<int>(std::floor((inner.x + m_spacing.x + 0.001f) / std::max(step, 1.0f))));
    }
    // Unused columns would widen the block and throw off its alignment. The count isn't zero here,
    // so the division below is valid.
    columns = std::min(columns, count);
    const int rows = (count + columns - 1) / columns;
    const glm::vec2 block(columns * m_cellSize.x + (columns - 1) * m_spacing.x,
                          rows * m_cellSize.y + (rows - 1) * m_spacing.y);
    // A block larger than the inner area starts at the padding and overflows to the right and
    // bottom.
    const glm::vec2 start = glm::vec2(m_padding.x, m_padding.z) +
                            glm::max(inner - block, glm::vec2(0.0f)) * AnchorFraction(m_childAlignment);
    for (int i = 0; i < count; ++i) {
        // Integer division picks the row: with 3 columns, child 4 goes to column 1, row 1.
        const glm::vec2 cell(i % columns, i / columns);
        Place(*children[i].m_rect, start + cell * (m_cellSize + m_spacing), m_cellSize);
    }
}

} // namespace engine
