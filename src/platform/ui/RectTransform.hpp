#pragma once
// The rectangle of a UI object, laid out in its parent's rectangle by anchors, a pivot, an
// anchored position and a size delta. The object's Transform stays the one source of the
// position: under a screen canvas a world position is a screen point in pixels, so code that
// puts an element "at the pointer" simply sets the transform's position.
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace platform {

// Padding of layout groups, in pixels.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

class RectTransform : public Component {
public:
    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    // Anchors, pivot and size keep the anchored position.
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v) { sizeDelta_ = v; }

    // Position of the pivot relative to the anchor reference point, in the parent's units.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);
    // As SetAnchors, SetPivot, SetSizeDelta and SetAnchoredPosition in turn (the same end
    // state), with the parent's rect worked out once instead of five times.
    void SetLayout(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 sizeDelta, Vector2 anchoredPosition);

    // Edges relative to the anchors (lower-left and upper-right).
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // The rectangle in local space, around the pivot.
    Rect rect() const;
    Vector2 size() const { return rect().size(); }
    // Sets the size along one axis (0 x, 1 y) whatever the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // Corners in world space (screen pixels under a screen canvas): lower-left, upper-left,
    // upper-right, lower-right.
    void GetWorldCorners(Vector3 out[4]) const;
    // Axis-aligned bounds of the world corners.
    Rect screenRect() const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;

    // The parent's rectangle (an empty one at the origin for a root).
    Rect parentRect() const;

    // go->GetComponent<RectTransform>(), cheaper: rectangles climb their parents' many times a
    // frame.
    static RectTransform* Of(const GameObject* go);

private:
    Vector2 AnchorReference() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
};

}  // namespace platform
