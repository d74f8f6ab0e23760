#pragma once
// What a UI object draws: a colour, a material and whether it takes pointers. Nothing is
// drawn; the state is what screens set and tests read.
#include <memory>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace platform {

class Material;  // rendering state; the UI only holds it
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    std::shared_ptr<Material> material;
    // Pointers hit only graphics that are raycast targets.
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // Active, enabled, under an enabled canvas whose raycaster (if any) is on, and not behind
    // a group that blocks pointers.
    bool ReceivesPointers() const;
    // Whether the point lies inside every enabled mask above (RectMask2D): a part clipped
    // away is not drawn and takes no pointers.
    bool ShownAt(Vector2 screenPoint) const;
};

// Clips what lies under it to its own rectangle, as a scroll view's viewport does.
class RectMask2D : public Component {
public:
    RectMask2D() { pointerRole_ = kMaskRole; }
};

// Where text sits in its rectangle, and where layout groups put their children.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

}  // namespace platform
