#pragma once
// Makes an object and the objects below it one body: their colliders never pair with each
// other (an enemy's hit, body and melee colliders on its child objects), while each still
// pairs with other bodies. A Rigidbody further down starts a body of its own, which pairs
// with the one above it. (Without a Rigidbody, an object and the objects below it are one
// body.) There is no simulation: a body moves only by its transforms. Membership is read when
// a collider is enabled.
#include "platform/core/Component.hpp"

namespace platform {

class Rigidbody : public Component {
public:
    // Bodies are always moved by their transforms.
    bool isKinematic() const { return true; }
};

}  // namespace platform
