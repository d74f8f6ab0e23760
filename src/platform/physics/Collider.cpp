/*
 * Keeps a collider registered with the physics world while it is enabled, and answers tag, layer
 * and centre from the object it sits on.
 */
#include "platform/physics/Collider.hpp"

#include "platform/core/World.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace platform {

// Covers a collider destroyed while still registered, without an OnDisable first.
Collider::~Collider() {
    if (registeredIn_) registeredIn_->Remove(this);
}

const std::string& Collider::tag() const { return gameObject()->tag(); }
bool Collider::CompareTag(std::string_view tag) const { return gameObject()->CompareTag(tag); }
int Collider::layer() const { return gameObject()->layer(); }

Vector3 Collider::worldCenter() const { return transform()->TransformPoint(desc_.center); }

void Collider::TouchBody() {
    if (registeredIn_) registeredIn_->Touch(this);
}

void Collider::OnEnable() {
    // Enabling twice registers once.
    if (!registeredIn_) world().Get<PhysicsWorld>().Add(this);
}

void Collider::OnDisable() {
    if (registeredIn_) registeredIn_->Remove(this);
}

}  // namespace platform
