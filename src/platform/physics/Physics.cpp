/*
 * Forwards each query to the PhysicsWorld of the World that is current when the call is made, so
 * no world is cached between calls. The RaycastHit accessors read through the handle a query
 * stored, or through the raw pointer when the hit was filled in by hand.
 */
#include "platform/physics/Physics.hpp"

#include <cassert>

#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace platform {

// A hand-filled hit makes its handle only now, so its raw pointer must still be valid here.
Ref<Collider> RaycastHit::handle() const { return fromQuery_ ? handle_ : Ref<Collider>(collider); }

Transform* RaycastHit::transform() const {
    Collider* c = fromQuery_ ? handle_.get() : collider;
    return c ? c->transform() : nullptr;
}

const std::string& RaycastHit::tag() const {
    // Static because the caller gets a reference, which must outlive this call.
    static const std::string kNone;
    Collider* c = fromQuery_ ? handle_.get() : collider;
    return c ? c->tag() : kNone;
}

namespace Physics {
namespace {
PhysicsWorld& Current() {
    World* w = World::current();
    assert(w && "physics queries need a World");
    return w->Get<PhysicsWorld>();
}
}  // namespace

// The direction is normalized before the cast: (0, 0, 2) with maxDistance 5 reaches 5 units, not
// 10. On a miss `hit` keeps its old contents.
bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, int layerMask,
             QueryTriggerInteraction triggers) {
    return Current().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return Current().Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
             QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Current().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                                   QueryTriggerInteraction triggers) {
    return Current().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask,
                                     QueryTriggerInteraction triggers) {
    // A radius below 1e-4, even a negative one, is raised to that minimum, so the query still
    // runs.
    return Current().OverlapSphere(center, radius, layerMask, triggers);
}

// An out-of-range layer logs an error and changes nothing.
void IgnoreLayerCollision(int layer1, int layer2, bool ignore) { Current().IgnoreLayerCollision(layer1, layer2, ignore); }
bool GetIgnoreLayerCollision(int layer1, int layer2) { return Current().GetIgnoreLayerCollision(layer1, layer2); }

}  // namespace Physics
}  // namespace platform
