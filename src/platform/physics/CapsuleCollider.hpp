#pragma once
#include "platform/physics/Collider.hpp"

namespace platform {

// A capsule along local axis `direction` (0 x, 1 y, 2 z); `height` is end to end, caps
// included, and never less than twice the radius.
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() : Collider(ColliderShape::Capsule) {}
    ColliderShape shape() const override { return ColliderShape::Capsule; }
    float radius() const { return desc_.radius; }
    void SetRadius(float r) { desc_.radius = r; }
    float height() const { return desc_.height; }
    void SetHeight(float h) { desc_.height = h; }
    int direction() const { return desc_.direction; }
    void SetDirection(int axis) { desc_.direction = axis < 0 || axis > 2 ? 1 : axis; }
};

}  // namespace platform
