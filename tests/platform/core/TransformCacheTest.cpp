// The cached world pose against the walk up the parents it replaces: the same bits after
// every kind of write, and a pose version that changes exactly where a pose may have.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"

using namespace platform;

namespace {

// The uncached arithmetic, operation for operation.
Vector3 WalkPoint(const Transform* t, Vector3 p) {
    // Each step scales, then rotates, then moves the point, which takes it from a transform's own
    // space into its parent's. The walk includes the transform it starts from and ends above the
    // root.
    for (; t; t = t->parent()) p = t->localPosition() + t->localRotation() * (t->localScale() * p);
    return p;
}
// The local position is already given in the parent's space, so the walk starts at the parent.
// Starting at t would wrongly apply its own scale, rotation and offset to it.
Vector3 WalkPosition(const Transform* t) {
    return t->parent() ? WalkPoint(t->parent(), t->localPosition()) : t->localPosition();
}
// The recursion multiplies from the root down, with the parents' product on the left. Quaternion
// products do not commute, and float rounding depends on the grouping, so another order could miss
// the cached bits.
Quaternion WalkRotation(const Transform* t) {
    return t->parent() ? WalkRotation(t->parent()) * t->localRotation() : t->localRotation();
}
// The product is taken per axis and ignores rotation. In the hierarchy below, the leaf gets {1.5 *
// 2 * 1, 1.5 * 0.5 * 1, 0.75 * 1 * 3} = {3, 0.75, 2.25}.
Vector3 WalkScale(const Transform* t) {
    return t->parent() ? WalkScale(t->parent()) * t->localScale() : t->localScale();
}
// Translation * rotation * scale applies the scale first when a point is multiplied from the
// right, the same order as in WalkPoint.
Matrix4 WalkMatrix(const Transform* t) {
    Matrix4 local = glm::translate(Matrix4(1.0f), t->localPosition()) * glm::mat4_cast(t->localRotation()) *
                    glm::scale(Matrix4(1.0f), t->localScale());
    return t->parent() ? WalkMatrix(t->parent()) * local : local;
}
// An axis with scale 0 gives 0 instead of an infinity or NaN: {6, 5, 4} over {2, 0, 4} is {3, 0,
// 1}.
Vector3 SafeDivide(const Vector3& a, const Vector3& b) {
    auto d = [](float x, float y) { return y != 0.0f ? x / y : 0.0f; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}
// Undoes WalkPoint in reverse. The recursion brings the point through the ancestors first, root
// foremost, and then each level takes off the position, turns back and divides by the scale.
Vector3 WalkInversePoint(const Transform* t, Vector3 p) {
    if (t->parent()) p = WalkInversePoint(t->parent(), p);
    return SafeDivide(glm::inverse(t->localRotation()) * (p - t->localPosition()), t->localScale());
}
// Same descent as for a point, but no position is subtracted, because moving a transform does not
// change a direction or a length.
Vector3 WalkInverseVector(const Transform* t, Vector3 v) {
    if (t->parent()) v = WalkInverseVector(t->parent(), v);
    return SafeDivide(glm::inverse(t->localRotation()) * v, t->localScale());
}

template <typename T>
bool SameBits(const T& a, const T& b) {
    // A byte compare is stricter than == in that it tells -0 from 0, and it lets a NaN match the
    // same NaN. It suits only types without padding bytes.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Compares every cached result with its walk. Since it reads the pose, a call before a write also
// makes sure the write meets a pose that has been read, not one still waiting to be computed.
void ExpectCachedEqualsWalk(const Transform* t, const std::string& what) {
    const std::string name = what + ": " + t->gameObject()->name();
    EXPECT_TRUE(SameBits(t->position(), WalkPosition(t))) << name;
    EXPECT_TRUE(SameBits(t->rotation(), WalkRotation(t))) << name;
    EXPECT_TRUE(SameBits(t->lossyScale(), WalkScale(t))) << name;
    EXPECT_TRUE(SameBits(t->localToWorldMatrix(), WalkMatrix(t))) << name;
    const Vector3 p{2.5f, -1.25f, 7};
    EXPECT_TRUE(SameBits(t->InverseTransformPoint(p), WalkInversePoint(t, p))) << name;
    EXPECT_TRUE(SameBits(t->InverseTransformVector(p), WalkInverseVector(t, p))) << name;
}

// root (turned, scaled) > mid > {leaf, leaf2}; other stands apart.
struct Hierarchy {
    World w;
    // The world creates the objects; the map only points at their transforms, so the pointers are
    // good for as long as w lives.
    std::map<std::string, Transform*> t;
    Hierarchy() {
        // Parents have to be made before their children. A lookup of a name not yet made would
        // insert a null pointer, and the child would silently become a root.
        auto make = [&](const char* name, Transform* parent, Vector3 pos, Vector3 euler, Vector3 scale) {
            Transform* x = w.CreateObject(name, parent)->transform();
            x->SetLocalPosition(pos);
            x->SetLocalEulerAngles(euler);
            x->SetLocalScale(scale);
            t[name] = x;
        };
        make("root", nullptr, {3.1f, -2, 7.7f}, {10, 33, 5}, {1.5f, 1.5f, 0.75f});
        make("mid", t["root"], {0.3f, 1.1f, -4}, {0, -71, 12}, {2, 0.5f, 1});
        make("leaf", t["mid"], {1.7f, 0, 0.9f}, {45, 0, 0}, {1, 1, 3});
        make("leaf2", t["mid"], {-1, 2, 0}, {0, 0, 90}, {1, 1, 1});
        make("other", nullptr, {-5, 0.5f, 2}, {0, 120, 0}, {0.5f, 2, 2});
    }
};

// Each case starts from a new hierarchy. The expected set is the written transform with everything
// below it, or nothing when the write leaves all poses as they are, as with sibling order or a
// refused parent.
TEST(TransformCache, EveryWriteGivesTheWalkedPoseAndBumpsOnlyWhatItMoves) {
    struct Case {
        const char* name;
        std::function<void(Hierarchy&)> write;
        std::set<std::string> moved;  // transforms whose pose version must change
    };
    const std::vector<Case> cases = {
        {"leaf local position", [](Hierarchy& h) { h.t["leaf"]->SetLocalPosition({0, 4, 1}); }, {"leaf"}},
        {"mid local rotation", [](Hierarchy& h) { h.t["mid"]->SetLocalEulerAngles({5, 6, 7}); }, {"mid", "leaf", "leaf2"}},
        {"root local scale", [](Hierarchy& h) { h.t["root"]->SetLocalScale({2, 1, 1}); },
         {"root", "mid", "leaf", "leaf2"}},
        {"leaf world setters",
         [](Hierarchy& h) { h.t["leaf"]->SetPositionAndRotation({1, 2, 3}, math::Euler(0, 30, 0)); }, {"leaf"}},
        {"mid translated and rotated about a point",
         [](Hierarchy& h) {
             h.t["mid"]->Translate({0, 1, 0});
             h.t["mid"]->RotateAround({0, 0, 0}, math::kUp, 25);
         },
         {"mid", "leaf", "leaf2"}},
        {"parent then child, no read between",
         [](Hierarchy& h) {
             // The second write reaches the leaf after its parent has moved and before anything
             // has read the leaf again. Both changes must show in the next read.
             h.t["mid"]->SetLocalPosition({9, 9, 9});
             h.t["leaf"]->SetLocalScale({2, 2, 2});
         },
         {"mid", "leaf", "leaf2"}},
        {"leaf reparented, world pose kept", [](Hierarchy& h) { h.t["leaf"]->SetParent(h.t["other"]); }, {"leaf"}},
        {"mid reparented, local pose kept", [](Hierarchy& h) { h.t["mid"]->SetParent(h.t["other"], false); },
         {"mid", "leaf", "leaf2"}},
        {"mid to the root level", [](Hierarchy& h) { h.t["mid"]->SetParent(nullptr); }, {"mid", "leaf", "leaf2"}},
        {"sibling order", [](Hierarchy& h) { h.t["leaf2"]->SetAsFirstSibling(); }, {}},
        {"activation", [](Hierarchy& h) { h.t["mid"]->gameObject()->SetActive(false); }, {}},
        {"a refused cycle", [](Hierarchy& h) { h.t["root"]->SetParent(h.t["leaf"]); }, {}},
    };
    for (const Case& c : cases) {
        Hierarchy h;
        std::map<std::string, std::uint32_t> before;
        for (auto& [name, x] : h.t) {
            ExpectCachedEqualsWalk(x, std::string(c.name) + ", before");
            // The version is taken after the pose has been read, so the read itself cannot be
            // counted as a change later.
            before[name] = x->poseVersion();
        }
        c.write(h);
        for (auto& [name, x] : h.t) {
            ExpectCachedEqualsWalk(x, c.name);
            // Comparing the two booleans catches both errors: a version that stays although the
            // pose may have moved, and one that changes for a transform the write does not touch.
            EXPECT_EQ(x->poseVersion() != before[name], c.moved.count(name) == 1) << c.name << ": " << name;
        }
    }
}

// No world step runs in this test, so a cache refreshed once per frame would still return the
// first pose after the second write.
TEST(TransformCache, AReadBetweenWritesInOneFrameSeesEachWrite) {
    Hierarchy h;
    Transform* mid = h.t["mid"];
    Transform* leaf = h.t["leaf"];
    const std::uint32_t v0 = leaf->poseVersion();
    mid->SetLocalPosition({1, 0, 0});
    const Vector3 first = leaf->position();  // refills the cache in the middle of the frame
    const std::uint32_t v1 = leaf->poseVersion();
    mid->SetLocalPosition({2, 0, 0});
    EXPECT_TRUE(SameBits(leaf->position(), WalkPosition(leaf)));
    // Shows that the second move really reached the leaf; agreement with the walk alone would not
    // rule out two equal positions.
    EXPECT_FALSE(SameBits(leaf->position(), first));
    EXPECT_NE(v1, v0);
    EXPECT_NE(leaf->poseVersion(), v1);
    // A child created below a parent whose pose is cached.
    Transform* late = h.w.CreateObject("late", leaf)->transform();
    // The new object is written right after creation, so its pose has to combine this offset with
    // a parent chain that was already cached.
    late->SetLocalPosition({0, 0, 1});
    ExpectCachedEqualsWalk(late, "created below");
}

// A write of the stored value, bit for bit, leaves the versions alone; -0 for 0 and a NaN
// (never equal to itself) are changes.
TEST(TransformCache, AWriteOfTheSameBitsKeepsTheVersions) {
    // The same NaN is stored first and written again, so its bits match and yet a change is
    // expected. A byte compare alone would miss this row, while == alone would miss the one with
    // -0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void(Transform*)> write;
        bool moved;
    };
    // The world position row relies on the root having no parent: its world and local positions
    // are the same, so writing back what was read involves no rounding.
    const std::vector<Case> cases = {
        {"same local position", [](Transform* m) { m->SetLocalPosition({1, 2, 0}); }, false},
        {"same world position", [](Transform* m) { m->SetPosition(m->position()); }, false},
        {"same local rotation", [](Transform* m) { m->SetLocalRotation({1, 0, 0, 0}); }, false},
        {"same local scale", [](Transform* m) { m->SetLocalScale({1, 1, 1}); }, false},
        {"-0 for 0", [](Transform* m) { m->SetLocalPosition({1, 2, -0.0f}); }, true},
        {"NaN for NaN", [nan](Transform* m) { m->SetLocalPosition({1, 2, nan}); }, true},
    };
    for (const Case& c : cases) {
        Hierarchy h;
        Transform* root = h.t["root"];
        Transform* leaf = h.t["leaf"];
        // The row is picked by its name, so this text must stay equal to the name in the table.
        // The other rows start from z = 0, which the -0 row needs.
        root->SetLocalPosition({1, 2, std::string(c.name) == "NaN for NaN" ? nan : 0.0f});
        root->SetLocalRotation({1, 0, 0, 0});
        root->SetLocalScale({1, 1, 1});
        (void)leaf->position();  // read, so a change would mark it again
        // The leaf's version is watched along with the root's, because a write that changes
        // nothing must not mark the children either.
        const std::uint32_t vr = root->poseVersion(), vl = leaf->poseVersion();
        c.write(root);
        EXPECT_EQ(root->poseVersion() != vr, c.moved) << c.name;
        EXPECT_EQ(leaf->poseVersion() != vl, c.moved) << c.name;
        ExpectCachedEqualsWalk(leaf, c.name);
    }
}

}  // namespace
