#pragma once
// Layout groups place their active children in a row, a column or a grid inside the
// padding; a ContentSizeFitter next to a group sizes the rectangle to what the children
// need (the content of a scroll view). Layouts are applied by LayoutRebuilder.
#include "platform/core/Component.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectTransform.hpp"

namespace platform {

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // The size the children need, padding included.
    virtual Vector2 PreferredSize() const = 0;
    // Places (and for grids sizes) the children.
    virtual void Arrange() = 0;

protected:
    std::vector<RectTransform*> LayoutChildren() const;
    RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
    // Puts a child's upper-left corner at `topLeft`, measured from the group's upper-left
    // corner (x to the right, y downwards), with the given size.
    static void Place(RectTransform* child, Vector2 topLeft, Vector2 size);
    // 0, 0.5 or 1: where a block smaller than the room goes along x and along y (from the top).
    float AlignX() const;
    float AlignY() const;
};

// A row (horizontal) or a column (vertical) of children, `spacing` apart.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    // Stretch children across the other axis.
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    Vector2 PreferredSize() const override;
    void Arrange() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(int axis) : axis_(axis) {}

private:
    int axis_;  // 0 a row, 1 a column
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
};

// Cells of one size, filled row by row from the upper left.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    Vector2 PreferredSize() const override;
    void Arrange() override;
    // Columns and rows for the current children and width.
    int columns() const;
    int rows() const;
};

// Leaves a child out of its parent's layout.
class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
};

class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

}  // namespace platform
