#pragma once
#include "platform/physics/Collider.hpp"

namespace platform {

// A capsule along local axis `direction` (0 x, 1 y, 2 z); `height` is end to end, caps
// included, and never less than twice the radius.
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() : Collider(ColliderShape::Capsule) {}
    ColliderShape shape() const override { return ColliderShape::Capsule; }
    float radius() const { return desc().radius; }
    void SetRadius(float r) { EditDesc().radius = r; }
    float height() const { return desc().height; }
    void SetHeight(float h) { EditDesc().height = h; }
    int direction() const { return desc().direction; }
    void SetDirection(int axis) { EditDesc().direction = axis < 0 || axis > 2 ? 1 : axis; }
};

}  // namespace platform
