#pragma once
#include "platform/physics/Collider.hpp"

namespace platform {

// A sphere; its world radius is `radius` times the largest scale axis of the object.
class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}
    ColliderShape shape() const override { return ColliderShape::Sphere; }
    float radius() const { return desc().radius; }
    void SetRadius(float r) { EditDesc().radius = r; }
};

}  // namespace platform
