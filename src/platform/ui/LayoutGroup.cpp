/*
 * Measures and places the children of rows, columns and grids. PreferredSize and Arrange both take
 * their children from LayoutChildren, so they agree on which ones count and in what order. Arrange
 * works out upper-left corners with y downwards, and Place turns each into an anchored position.
 * Nothing is cached: each call reads the children and sizes again.
 */
#include "platform/ui/LayoutGroup.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.hpp"

namespace platform {

// [SECTION] common

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* t : transform()->children()) {
        GameObject* go = t->gameObject();
        if (!go->activeSelf()) continue;
        auto* rt = go->GetComponent<RectTransform>();
        if (!rt) continue;
        // A disabled LayoutElement does not leave its child out.
        if (auto* le = go->GetComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

void LayoutGroup::Place(RectTransform* child, Vector2 topLeft, Vector2 size) {
    child->SetAnchors({0, 1}, {0, 1});
    child->SetSizeDelta(size);
    Vector2 pivot = child->pivot();
    // Anchored y runs upwards from the parent's top, hence the minus signs, and the position is
    // that of the pivot. Corner (10, 20), size 100 by 40 and pivot (0.5, 0.5) give (60, -40).
    child->SetAnchoredPosition({topLeft.x + pivot.x * size.x, -topLeft.y - (1 - pivot.y) * size.y});
}

float LayoutGroup::AlignX() const {
    // Relies on TextAnchor listing its values row by row, three to a row: value 5 gives 5 % 3 = 2,
    // so 1 along x, and 5 / 3 = 1, so 0.5 along y.
    int a = static_cast<int>(childAlignment) % 3;
    return a * 0.5f;
}

float LayoutGroup::AlignY() const {
    int a = static_cast<int>(childAlignment) / 3;
    return a * 0.5f;
}

// [SECTION] rows and columns

Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    auto children = LayoutChildren();
    float along = 0, across = 0;
    for (RectTransform* c : children) {
        Vector2 s = c->size();
        along += s[axis_];
        across = std::max(across, s[1 - axis_]);
    }
    // The test for empty matters: size() - 1 is unsigned and would wrap to a huge count.
    if (!children.empty()) along += spacing * static_cast<float>(children.size() - 1);
    Vector2 out;
    out[axis_] = along;
    out[1 - axis_] = across;
    return out + Vector2{static_cast<float>(padding.horizontal()), static_cast<float>(padding.vertical())};
}

void HorizontalOrVerticalLayoutGroup::Arrange() {
    RectTransform* self = rectTransform();
    if (!self) return;
    Vector2 room = self->size() - Vector2{static_cast<float>(padding.horizontal()), static_cast<float>(padding.vertical())};
    Vector2 need = PreferredSize() - Vector2{static_cast<float>(padding.horizontal()), static_cast<float>(padding.vertical())};
    Vector2 origin{static_cast<float>(padding.left), static_cast<float>(padding.top)};
    float align[2] = {AlignX(), AlignY()};
    // With room 300, need 200 and alignment 0.5 the block starts 50 past the padding. Children
    // that need more than the room start at the padding and run over the far end.
    float cursor = origin[axis_] + std::max(0.0f, room[axis_] - need[axis_]) * align[axis_];
    bool expandAcross = axis_ == 1 ? childForceExpandWidth : childForceExpandHeight;
    for (RectTransform* c : LayoutChildren()) {
        Vector2 size = c->size();
        // Set before the corner is computed, so a stretched child has no spare room left to align
        // in.
        if (expandAcross) size[1 - axis_] = room[1 - axis_];
        Vector2 topLeft;
        topLeft[axis_] = cursor;
        topLeft[1 - axis_] = origin[1 - axis_] + std::max(0.0f, room[1 - axis_] - size[1 - axis_]) * align[1 - axis_];
        Place(c, topLeft, size);
        cursor += size[axis_] + spacing;
    }
}

// [SECTION] grid

int GridLayoutGroup::columns() const {
    int n = static_cast<int>(LayoutChildren().size());
    // At least 1, since it is a divisor below.
    int count = std::max(1, constraintCount);
    switch (constraint) {
        case Constraint::FixedColumnCount: return count;
        // Rounds up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
        case Constraint::FixedRowCount: return std::max(1, (n + count - 1) / count);
        case Constraint::Flexible: break;
    }
    RectTransform* self = rectTransform();
    float width = self ? self->size().x - static_cast<float>(padding.horizontal()) : 0;
    // n cells have only n - 1 gaps, so one spacing is added to the width: 320 with cells of 100
    // and gaps of 10 gives 330 / 110 = 3. The 0.001 keeps an exact fit from being lost to
    // rounding.
    int fit = static_cast<int>(std::floor((width + spacing.x + 0.001f) / (cellSize.x + spacing.x)));
    return std::max(1, fit);
}

int GridLayoutGroup::rows() const {
    int n = static_cast<int>(LayoutChildren().size());
    int cols = columns();
    return n == 0 ? 0 : (n + cols - 1) / cols;
}

Vector2 GridLayoutGroup::PreferredSize() const {
    int n = static_cast<int>(LayoutChildren().size());
    // Fewer children than columns need only their own width: 2 children in 5 columns measure 2
    // cells and 1 gap.
    int cols = std::min(columns(), std::max(n, 1));
    int r = rows();
    float w = cols * cellSize.x + std::max(0, cols - 1) * spacing.x;
    float h = r * cellSize.y + std::max(0, r - 1) * spacing.y;
    return {w + static_cast<float>(padding.horizontal()), h + static_cast<float>(padding.vertical())};
}

void GridLayoutGroup::Arrange() {
    int cols = columns();
    int i = 0;
    for (RectTransform* c : LayoutChildren()) {
        // columns() is at least 1, so neither division is by zero.
        int col = i % cols, row = i / cols;
        Place(c, {static_cast<float>(padding.left) + col * (cellSize.x + spacing.x),
                  static_cast<float>(padding.top) + row * (cellSize.y + spacing.y)},
              cellSize);
        ++i;
    }
}

}  // namespace platform
