#pragma once
// Colliders: box, sphere and capsule volumes on a scene object, posed by its transform.
//
// Trigger rule: a pair of colliders reports OnTriggerEnter / Stay / Exit when at least one of
// the two is a trigger, both are enabled on active objects, their layers collide (the layer
// collision matrix) and they belong to different bodies (an object and the objects below it
// are one, unless a Rigidbody below starts another; Rigidbody.hpp). Every pair qualifies
// whatever moves it.
// Non-trigger pairs report nothing (they exist for raycasts and as the other side of
// triggers).
//
// The calls go to every component of each of the two objects (a disabled component too, so
// a behaviour can switch itself back on from a contact), with the other collider as the
// argument, only at the physics world's delivery points, never from inside SetActive,
// SetEnabled or Destroy; see PhysicsWorld for the timing. The argument is valid until the end
// of the frame; keep `Ref<Collider>(other)` to hold on to it longer.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Component.hpp"

namespace platform {

class PhysicsWorld;

enum class ColliderShape { Box, Sphere, Capsule };

// What the physics world needs to pose a collider, in its object's local space.
struct ColliderDesc {
    ColliderShape shape = ColliderShape::Box;
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};  // box
    float radius = 0.5f;    // sphere, capsule
    float height = 2.0f;    // capsule, end to end
    int direction = 1;      // capsule axis: 0 x, 1 y, 2 z
    friend bool operator==(const ColliderDesc&, const ColliderDesc&) = default;
};

class Collider : public Component {
public:
    ~Collider() override;

    virtual ColliderShape shape() const = 0;
    ColliderDesc desc() const { return desc_; }

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value) {
        isTrigger_ = value;
        Touched();
    }
    Vector3 center() const { return desc_.center; }
    void SetCenter(const Vector3& c) { EditDesc().center = c; }

    // The object's tag and layer.
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;
    int layer() const;

    // Centre of the volume in world space.
    Vector3 worldCenter() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    explicit Collider(ColliderShape shape) { desc_.shape = shape; }
    // Every write to the volume goes through here, so the physics world knows it changed.
    ColliderDesc& EditDesc() {
        ++descVersion_;
        Touched();
        return desc_;
    }

private:
    friend class PhysicsWorld;
    // Tells the physics world the collider needs posing again.
    void Touched() {
        if (body_) TouchBody();
    }
    void TouchBody();
    bool isTrigger_ = false;
    PhysicsWorld* registeredIn_ = nullptr;
    void* body_ = nullptr;  // the physics world's record while registered
    ColliderDesc desc_;
    std::uint32_t descVersion_ = 0;
};

}  // namespace platform
