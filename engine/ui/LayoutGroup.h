#pragma once
// Layout groups place the direct children of their object: in a row (horizontal), a column
// (vertical) or a grid, with padding, spacing and an alignment of the whole block, optionally
// sizing the children from their preferred sizes and stretching them to fill. A child with a
// LayoutElement gives its min, preferred and flexible sizes or opts out; other children give
// their graphic's preferred size (texts, images) or keep their current size. Children get
// top-left anchors. The canvas calls SetLayout top-down each frame before it draws.
// Scene components on RectTransform objects. Main thread.

#include "engine/core/Component.h"
#include "engine/serial/EnumNames.h"
#include "engine/serial/FieldsFwd.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class RectTransform;

enum class TextAnchor { UPPER_LEFT, UPPER_CENTER, UPPER_RIGHT, MIDDLE_LEFT, MIDDLE_CENTER, MIDDLE_RIGHT,
                        LOWER_LEFT, LOWER_CENTER, LOWER_RIGHT };
// Fractions of the free space before the block: x from the left, y from the top.
glm::vec2 AnchorFraction(TextAnchor in_anchor);

// Components that know how big they would like to be (texts, images).
class ILayoutSource {
public:
    virtual ~ILayoutSource() = default;
    virtual glm::vec2 GetPreferredSize() = 0;
};

class LayoutElement : public Component {
public:
    bool m_ignoreLayout = false;
    glm::vec2 m_minSize{-1.0f};        // -1: not set
    glm::vec2 m_preferredSize{-1.0f};
    glm::vec2 m_flexibleSize{-1.0f};

    static void DescribeFields(FieldList<LayoutElement>& out_fields);
};

class LayoutGroup : public Component {
public:
    glm::vec4 m_padding{0.0f};         // left, right, top, bottom
    TextAnchor m_childAlignment = TextAnchor::UPPER_LEFT;

    static void DescribeFields(FieldList<LayoutGroup>& out_fields);

    // Places the children now.
    virtual void SetLayout() = 0;

protected:
    struct Child {
        RectTransform* m_rect;
        glm::vec2 m_min;
        glm::vec2 m_preferred;
        glm::vec2 m_flexible;
    };
    // The children that take part, with their sizes; reuses a member list.
    std::vector<Child>& GatherChildren();
    // Puts a child's top-left corner at in_offset from the parent's top-left, with that size.
    static void Place(RectTransform& io_child, glm::vec2 in_offset, glm::vec2 in_size);
    RectTransform* GetRect() const;

private:
    std::vector<Child> m_children;
};

// A row (horizontal) or a column (vertical).
class LinearLayoutGroup : public LayoutGroup {
public:
    float m_spacing = 0.0f;
    bool m_childControlWidth = false;
    bool m_childControlHeight = false;
    bool m_childForceExpandWidth = false;
    bool m_childForceExpandHeight = false;
    bool m_reverseArrangement = false;

    static void DescribeFields(FieldList<LinearLayoutGroup>& out_fields);
    void SetLayout() override;

protected:
    explicit LinearLayoutGroup(int in_axis) : m_axis(in_axis) {}

private:
    int m_axis;  // 0: children in a row, 1: in a column
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(0) {}
    static void DescribeFields(FieldList<HorizontalLayoutGroup>& out_fields);
};

class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(1) {}
    static void DescribeFields(FieldList<VerticalLayoutGroup>& out_fields);
};

enum class GridConstraint { FLEXIBLE, FIXED_COLUMN_COUNT, FIXED_ROW_COUNT };

// Cells of one size, filled row by row from the top left.
class GridLayoutGroup : public LayoutGroup {
public:
    glm::vec2 m_cellSize{100.0f};
    glm::vec2 m_spacing{0.0f};
    GridConstraint m_constraint = GridConstraint::FLEXIBLE;
    int m_constraintCount = 2;

    static void DescribeFields(FieldList<GridLayoutGroup>& out_fields);
    void SetLayout() override;
};

} // namespace engine

ENGINE_ENUM_NAMES(engine::TextAnchor, UPPER_LEFT, UPPER_CENTER, UPPER_RIGHT, MIDDLE_LEFT, MIDDLE_CENTER, MIDDLE_RIGHT,
                  LOWER_LEFT, LOWER_CENTER, LOWER_RIGHT);
ENGINE_ENUM_NAMES(engine::GridConstraint, FLEXIBLE, FIXED_COLUMN_COUNT, FIXED_ROW_COUNT);
