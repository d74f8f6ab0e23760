/*
 * Pins down the conventions of the math helpers, then checks that Transform composes poses by
 * them: turn directions, angles in degrees, and world positions through a parent. The hierarchy
 * test is one running sequence on two objects, so its later checks depend on the moves before
 * them.
 */
#include <gtest/gtest.h>

#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"

using namespace platform;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(EngineMath, EulerConventions) {
    // Left-handed, y up: a positive turn about y takes forward to the right.
    ExpectNear(math::Euler(0, 90, 0) * math::kForward, math::kRight);
    ExpectNear(math::Euler(90, 0, 0) * math::kForward, math::kDown);
    ExpectNear(math::Euler(0, 0, 90) * math::kRight, math::kUp);
    struct Case {
        Vector3 in;
    };
    // The round trip compares rotations, not angles, since different angle triples can stand for
    // the same rotation.
    for (Vector3 e : {Vector3{10, 20, 30}, Vector3{350, 200, 5}, Vector3{45, 0, 0}, Vector3{0, 270, 0}}) {
        Quaternion q = math::Euler(e);
        Quaternion back = math::Euler(math::EulerAngles(q));
        EXPECT_LT(math::Angle(q, back), 0.05f) << e.x << "," << e.y << "," << e.z;
    }
    // A negative turn comes back wrapped: -90 reads as 270.
    ExpectNear(math::EulerAngles(math::Euler(0, -90, 0)), {0, 270, 0}, 1e-3f);
}

TEST(EngineMath, LookRotationAndSignedAngle) {
    Quaternion q = math::LookRotation({1, 0, 1});
    ExpectNear(q * math::kForward, math::Normalized({1, 0, 1}));
    EXPECT_NEAR(math::EulerAngles(q).y, 45.0f, 1e-3f);
    EXPECT_EQ(math::LookRotation({0, 0, 0}), math::kIdentity);
    EXPECT_NEAR(math::SignedAngle(math::kForward, math::kRight, math::kUp), 90.0f, 1e-3f);
    EXPECT_NEAR(math::SignedAngle(math::kForward, math::kLeft, math::kUp), -90.0f, 1e-3f);
    // The shorter way round crosses 360: 350 to 10 is +20, not -340.
    EXPECT_NEAR(math::DeltaAngle(350, 10), 20.0f, 1e-4f);
}

TEST(EngineMath, HierarchyTransforms) {
    World w;
    Transform* parent = w.CreateObject("p")->transform();
    Transform* child = w.CreateObject("c", parent)->transform();
    parent->SetPosition({10, 0, 0});
    parent->SetEulerAngles({0, 90, 0});
    parent->SetLocalScale({2, 2, 2});
    child->SetLocalPosition({0, 0, 1});
    // Scale, then turn, then move: (0,0,1) doubles to (0,0,2), the 90 degree turn makes it
    // (2,0,0), and adding (10,0,0) gives 12.
    ExpectNear(child->position(), {12, 0, 0});
    ExpectNear(parent->InverseTransformPoint({12, 0, 0}), {0, 0, 1});
    ExpectNear(child->forward(), math::kRight);

    child->SetParent(nullptr);  // keeps the world pose
    ExpectNear(child->position(), {12, 0, 0});
    ExpectNear(child->lossyScale(), {2, 2, 2});

    child->SetPosition({0, 0, 0});
    child->SetRotation(math::kIdentity);
    child->LookAt(Vector3{0, 0, -5});
    ExpectNear(child->forward(), math::kBack);
    child->SetPosition({1, 0, 0});
    // Right turns to back about y, so (1,0,0) lands on (0,0,-1).
    child->RotateAround({0, 0, 0}, math::kUp, 90);
    ExpectNear(child->position(), {0, 0, -1});

    EXPECT_FALSE(parent->IsChildOf(child));
    // parent now hangs under child, so the next call would close a loop; child stays a root.
    parent->SetParent(child);
    child->SetParent(parent);  // a cycle is refused
    EXPECT_EQ(child->parent(), nullptr);
}

}  // namespace
