#pragma once
#include "platform/physics/Collider.hpp"

namespace platform {

// A box of `size` (full edge lengths, local space, times the object's scale).
class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(ColliderShape::Box) {}
    ColliderShape shape() const override { return ColliderShape::Box; }
    Vector3 size() const { return desc().size; }
    void SetSize(const Vector3& s) { EditDesc().size = s; }
};

}  // namespace platform
