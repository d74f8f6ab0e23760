/*
 * Builds small scenes of box, sphere and capsule colliders in a fresh World for each test and
 * checks what rays and sphere overlaps report about them. Objects are posed and given a layer
 * first; the static Physics calls then search the scene, narrowed by a layer mask, a length and a
 * trigger setting. Expected distances are worked out by hand from centres and half sizes, except
 * in the random test, which compares the nearest-hit query with the full list of hits. Several
 * tests change a scene and call World::Step before asking again, while others leave the step out
 * to check changes within one phase.
 */
#include <gtest/gtest.h>

#include "platform/core/World.hpp"
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/SphereCollider.hpp"

using namespace platform;

namespace {

class RaycastTest : public ::testing::Test {
protected:
    // The static Physics and LayerMask calls take no world argument, yet must find what is set up
    // in this one. The test framework builds a new fixture per test, so no collider or layer name
    // carries over.
    World w;
    int wall = 0, enemyTarget = 0, floor = 0;

    // Names must be defined before they are looked up: NameToLayer gives -1 for a name it does not
    // know, and tests would then set that as a layer. Afterwards floor is 8, wall 9 and
    // enemyTarget 10.
    RaycastTest() {
        Layers& layers = w.Get<Layers>();
        layers.Define(8, "Floor");
        layers.Define(9, "Wall");
        layers.Define(10, "EnemyTarget");
        wall = LayerMask::NameToLayer("Wall");
        enemyTarget = LayerMask::NameToLayer("EnemyTarget");
        floor = LayerMask::NameToLayer("Floor");
    }

    // The size goes to the collider and the transform keeps its scale, so a face lies half a size
    // from pos: a depth of 1 at z 5 puts the front face at z 4.5. Most expected distances below
    // come from this. The world owns the returned object.
    GameObject* Box(const char* name, Vector3 pos, Vector3 size, int layer, bool trigger = false) {
        GameObject* go = w.CreateObject(name);
        go->transform()->SetPosition(pos);
        go->SetLayer(layer);
        auto* b = go->AddComponent<BoxCollider>();
        b->SetSize(size);
        b->SetIsTrigger(trigger);
        return go;
    }
};

TEST_F(RaycastTest, LayerMasksAreBuiltByNameAndCombined) {
    EXPECT_EQ(LayerMask::GetMask({"Wall"}), 1 << 9);
    // An unknown name adds no bit and does not spoil the rest: 1024 for layer 10 plus 512 for
    // layer 9 gives 1536.
    EXPECT_EQ(LayerMask::GetMask({"EnemyTarget", "Wall", "NoSuchLayer"}), (1 << 9) | (1 << 10));
    // Adding masks equals combining them only while they share no bit: 512 + 256 = 768. The same
    // layer added twice would carry into the next layer's bit.
    EXPECT_EQ(LayerMask::GetMask({"Wall"}) + LayerMask::GetMask({"Floor"}), LayerMask::GetMask({"Floor", "Wall"}));
    EXPECT_EQ(LayerMask::LayerToName(9), "Wall");
    EXPECT_EQ(LayerMask::NameToLayer("nothing"), -1);
    EXPECT_FALSE(w.Get<Layers>().Define(11, "Wall")) << "a name names one layer";
}

TEST_F(RaycastTest, FirstHitOnTheMaskedLayersWithinTheDistance) {
    Box("wall", {0, 0, 5}, {10, 4, 1}, wall);
    // The enemy's front face is at 3 - 0.5 = 2.5 and the wall's at 5 - 0.5 = 4.5, so the enemy
    // hides the wall from any query that accepts both its layer and triggers.
    GameObject* enemy = Box("enemy", {0, 0, 3}, {1, 2, 1}, enemyTarget, true);
    enemy->SetTag("Enemy");
    RaycastHit hit;
    // Everything: the enemy's trigger in front of the wall.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject(), enemy);
    EXPECT_EQ(hit.tag(), "Enemy");
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    // Only walls.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit, 100, LayerMask::GetMask({"Wall"})));
    EXPECT_EQ(hit.collider->gameObject()->name(), "wall");
    // The direction passed has length 2, yet the distance is still 4.5 and not 2.25: distances are
    // in world units, whatever the length of the direction.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // Triggers ignored on request.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::kEverything, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject()->name(), "wall");
    // Too short, wrong layer, no direction.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 2.0f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::GetMask({"Floor"})));
    // A zero direction is a plain miss, even with colliders around.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100));
    auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(all.size(), 2u);
    // RaycastAll lists hits from near to far, here the enemy at 2.5 and then the wall at 4.5.
    EXPECT_LT(all[0].distance, all[1].distance);
    // From inside the enemy's volume the ray meets the wall first.
    ASSERT_TRUE(Physics::Raycast({0, 0, 3}, {0, 0, 1}, hit));
    // The origin at z 3 lies within the enemy's span of 2.5 to 3.5. A volume that holds the origin
    // is passed over and not reported at distance 0.
    EXPECT_EQ(hit.collider->gameObject()->name(), "wall");
}

TEST_F(RaycastTest, RaysMeetEachVolumeWhereItIs) {
    GameObject* sphere = w.CreateObject("sphere");
    sphere->transform()->SetPosition({0, 0, 10});
    sphere->transform()->SetLocalScale({1, 3, 1});  // radius 0.5 x 3
    // The ray runs along z, where the scale is 1, but the expected distance is 10 - 1.5 = 8.5. The
    // largest axis scale thus widens the whole sphere; it is not stretched into an ellipsoid.
    sphere->AddComponent<SphereCollider>();
    GameObject* box = w.CreateObject("box");
    box->transform()->SetPosition({10, 0, 0});
    // Turned 45 degrees, the box points a vertical edge at the origin, sqrt(2) from its centre, so
    // the ray travels 10 - 1.414 = 8.586. Two faces join at that edge, and the expected normal
    // fixes which of them is reported.
    box->transform()->SetEulerAngles({0, 45, 0});
    box->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    GameObject* capsule = w.CreateObject("capsule");
    capsule->transform()->SetPosition({0, 0, -10});
    auto* cap = capsule->AddComponent<CapsuleCollider>();
    // Direction 0 lays the capsule along x. Its height of 6 includes the end caps, so it spans x
    // -3 to 3: from x -10 the cap is 7 away, and from the origin the side is 10 - 1 = 9 away.
    cap->SetDirection(0);
    cap->SetHeight(6);
    cap->SetRadius(1);
    struct Case {
        Vector3 origin, dir;
        const char* name;
        float distance;
        Vector3 normal;
    };
    const float diag = std::sqrt(2.0f);
    const std::vector<Case> cases = {
        {{0, 0, 0}, {0, 0, 1}, "sphere", 8.5f, {0, 0, -1}},
        {{0, 0, 0}, {1, 0, 0}, "box", 10 - diag, {-0.7071f, 0, 0.7071f}},
        {{0, 0, 0}, {0, 0, -1}, "capsule", 9.0f, {0, 0, 1}},        // the side
        {{-10, 0, -10}, {1, 0, 0}, "capsule", 7.0f, {-1, 0, 0}},    // the end cap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, c.dir, hit));
        EXPECT_EQ(hit.collider->gameObject()->name(), c.name);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-3f);
        EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-3f);
    }
    EXPECT_FALSE(Physics::Raycast({0, 2, -10}, {1, 0, 0})) << "passes above the capsule";
}

TEST_F(RaycastTest, QueriesSeeMovedAndSwitchedColliders) {
    GameObject* target = Box("target", {0, 0, 5}, {1, 1, 1}, 0);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    w.Step(0.02f);  // a new phase: queries re-read the poses
    target->transform()->SetPosition({0, 0, 8});
    w.Step(0.02f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    // No step follows, so switching a collider off must count within the same phase.
    target->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
}

// Bodies whose pose did not change are not re-read: a move of an ancestor, a new size, scale
// or layer must still reach the query.
TEST_F(RaycastTest, QueriesSeeWhatMovesOrReshapesABodyFromAnywhere) {
    GameObject* base = w.CreateObject("base");
    GameObject* arm = w.CreateObject("arm", base->transform());
    GameObject* target = Box("target", {0, 0, 5}, {1, 1, 1}, wall);
    // Both ancestors still have their default pose here, so the target stays at z 5 after it is
    // attached, as the first case confirms with 4.5.
    target->transform()->SetParent(arm->transform());
    auto* box = target->GetComponent<BoxCollider>();
    struct Case {
        const char* what;
        std::function<void()> change;
        float distance;  // along +z from the origin, on the wall layer; < 0: no hit
    };
    // Each case adds to the ones before it, so their order matters. Moving base by 2 puts the
    // centre at 7 and the face at 6.5. Doubling arm's z scale gives a centre of 2 + 5 x 2 = 12 and
    // a half depth of 1, so 11. Size 2 makes the half depth 2, so 10, and centre -1 shifts the box
    // by -2, so 8.
    const std::vector<Case> cases = {
        {"as built", [] {}, 4.5f},
        {"grandparent moved", [&] { base->transform()->SetPosition({0, 0, 2}); }, 6.5f},
        {"parent turned about the ray", [&] { arm->transform()->SetLocalEulerAngles({0, 0, 90}); }, 6.5f},
        {"parent scaled", [&] { arm->transform()->SetLocalScale({1, 1, 2}); }, 11.0f},
        {"box resized", [&] { box->SetSize({1, 1, 2}); }, 10.0f},
        {"centre moved", [&] { box->SetCenter({0, 0, -1}); }, 8.0f},
        {"moved off the ray", [&] { base->transform()->SetPosition({5, 0, 2}); }, -1},
        {"back on the ray, other layer", [&] {
             // The target returns to the ray in the same case, so only its new layer can explain
             // the miss.
             base->transform()->SetPosition({0, 0, 2});
             target->SetLayer(enemyTarget);
         }, -1},
    };
    for (const Case& c : cases) {
        c.change();
        w.Step(0.02f);
        RaycastHit hit;
        const bool met = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, LayerMask::GetMask({"Wall"}));
        EXPECT_EQ(met, c.distance >= 0) << c.what;
        // The distance is compared only when a hit was both found and expected; a mismatch is
        // already reported by the check above.
        if (met && c.distance >= 0) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
        }
    }
}

// A masked ray searches only its layers' trees; a layer set since the bodies were last filed
// (within the same phase) must still be read as the filter reads it.
TEST_F(RaycastTest, AMaskedRayReadsALayerSetWithinThePhase) {
    GameObject* target = Box("target", {0, 0, 5}, {1, 1, 1}, floor);
    Box("wall", {0, 0, 9}, {4, 4, 1}, wall);
    // This step files the target under the floor layer, which the mask leaves out. The layer
    // changes below then start from bodies already filed.
    w.Step(0.02f);
    const int mask = LayerMask::GetMask({"Wall", "EnemyTarget"});
    // A miss comes back as "-", so it shows up as a wrong name in the comparison. The target's
    // face is at 4.5 and the wall's at 8.5, so the target wins whenever its layer is in the mask.
    auto first = [&] {
        RaycastHit hit;
        return Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, mask) ? hit.collider->gameObject()->name()
                                                                          : std::string("-");
    };
    EXPECT_EQ(first(), "wall");
    target->SetLayer(enemyTarget);  // no step between: the same phase's poses
    EXPECT_EQ(first(), "target");
    target->SetLayer(floor);
    EXPECT_EQ(first(), "wall");
    target->SetLayer(-1);  // no layer: no mask holds it
    EXPECT_EQ(first(), "wall");
    // Filing the target while it has no layer must not disturb the query, nor stop the target from
    // being found once it gets a layer again.
    w.Step(0.02f);
    EXPECT_EQ(first(), "wall");
    target->SetLayer(enemyTarget);
    w.Step(0.02f);
    EXPECT_EQ(first(), "target");
    // After all these layer changes each body must be listed once: a stale entry would make the
    // count 3, a lost one 1.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, mask).size(), 2u);
}

// Only the bodies told of a change are posed again at a sync: every way a body changes must
// still reach the next query (two colliders on one object, a trigger flag, a collider
// switched off and on while its change is pending).
TEST_F(RaycastTest, EveryChangeOfABodyReachesTheNextQuery) {
    GameObject* target = Box("target", {0, 0, 5}, {1, 1, 1}, wall);
    // Fetched before the second box is added, so the lookup has just one box to find.
    auto* first = target->GetComponent<BoxCollider>();
    auto* second = target->AddComponent<BoxCollider>();
    second->SetCenter({0, 0, -2});
    // Switched off while its new centre is still pending; the second case shows that the centre is
    // kept, with 5 - 2 - 0.5 = 2.5.
    second->SetEnabled(false);
    // With its face at 19.5, this box catches the ray if the target is lost, so such an error
    // shows as a wrong distance.
    Box("back", {0, 0, 20}, {4, 4, 1}, wall);
    struct Case {
        const char* what;
        std::function<void()> change;
        float distance;  // along +z, triggers ignored
    };
    // The cases build on each other. The second box sits 2 in front of the first, so when it is on
    // and solid it decides the distance: object at 7 gives 4.5, at 9 gives 6.5, at 6 gives 3.5. As
    // a trigger it is ignored, and the first box's face at 7 - 0.5 = 6.5 is met.
    const std::vector<Case> cases = {
        {"as built", [] {}, 4.5f},
        {"second collider on", [&] { second->SetEnabled(true); }, 2.5f},
        {"object moved: both colliders follow", [&] { target->transform()->SetPosition({0, 0, 7}); }, 4.5f},
        {"second made a trigger", [&] { second->SetIsTrigger(true); }, 6.5f},
        {"second back to solid", [&] { second->SetIsTrigger(false); }, 4.5f},
        {"moved again", [&] { target->transform()->SetPosition({0, 0, 9}); }, 6.5f},
        {"moved while off, then on", [&] {
             second->SetEnabled(false);
             target->transform()->SetPosition({0, 0, 5});
             second->SetEnabled(true);
         }, 2.5f},
        {"moved and turned off and on in one phase", [&] {
             target->transform()->SetPosition({0, 0, 6});
             first->SetEnabled(false);
             first->SetEnabled(true);
         }, 3.5f},
    };
    for (const Case& c : cases) {
        c.change();
        w.Step(0.02f);
        RaycastHit hit;
        const bool met =
            Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, LayerMask::kEverything, QueryTriggerInteraction::Ignore);
        ASSERT_TRUE(met) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
    }
}

// Each setter of a volume reaches the next step's queries.
TEST_F(RaycastTest, EveryVolumeSetterReachesTheQueries) {
    GameObject* s = w.CreateObject("sphere");
    s->transform()->SetPosition({0, 0, 10});
    auto* sphere = s->AddComponent<SphereCollider>();
    GameObject* c = w.CreateObject("capsule");
    c->transform()->SetPosition({10, 0, 0});
    auto* capsule = c->AddComponent<CapsuleCollider>();  // along y: radius 0.5, height 2
    struct Case {
        const char* what;
        std::function<void()> change;
        Vector3 dir;
        float distance;
    };
    // The sphere lies on +z and the capsule on +x, so each ray meets one volume. The capsule's
    // changes add up: upright, its radius counts, 10 - 0.75 = 9.25; along x, half its height
    // counts, 10 - 1 = 9, and with height 4, 10 - 2 = 8.
    const std::vector<Case> cases = {
        {"as built, sphere", [] {}, {0, 0, 1}, 9.5f},
        {"sphere radius", [&] { sphere->SetRadius(2); }, {0, 0, 1}, 8.0f},
        {"as built, capsule", [] {}, {1, 0, 0}, 9.5f},
        {"capsule radius", [&] { capsule->SetRadius(0.75f); }, {1, 0, 0}, 9.25f},
        {"capsule along x", [&] { capsule->SetDirection(0); }, {1, 0, 0}, 9.0f},
        {"capsule height", [&] { capsule->SetHeight(4); }, {1, 0, 0}, 8.0f},
    };
    for (const Case& k : cases) {
        k.change();
        w.Step(0.02f);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, k.dir, hit)) << k.what;
        EXPECT_NEAR(hit.distance, k.distance, 1e-3f) << k.what;
    }
}

// The nearest hit skips what lies beyond the nearest hit so far: it must still be the first
// of all hits (the earlier enabled collider of two at one distance), on any mask.
TEST_F(RaycastTest, TheNearestHitIsTheFirstOfAllHits) {
    // The fixed seed lets a failure be repeated with the same standard library. The engine's
    // numbers are fixed by the standard, but the distribution's algorithm is not, so another
    // library may build a different scene.
    std::mt19937 rng(7);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    const int layers[] = {0, wall, enemyTarget, floor};
    std::vector<GameObject*> objects;
    for (int i = 0; i < 160; ++i) {
        GameObject* go = w.CreateObject("v");
        // Values in braces are evaluated left to right, so the draws go to x, y and z in a set
        // order. Plain function arguments would leave that order open.
        go->transform()->SetPosition({uniform(-15, 15), uniform(-2, 2), uniform(-15, 15)});
        go->transform()->SetEulerAngles({uniform(0, 360), uniform(0, 360), 0});
        // Layer, shape and trigger flag follow i modulo 4, 3 and 5. These share no factor, so
        // every combination turns up within 60 objects, and 160 cover them all at least twice.
        go->SetLayer(layers[i % 4]);
        Collider* c = nullptr;
        switch (i % 3) {
            case 0: {
                auto* b = go->AddComponent<BoxCollider>();
                b->SetSize({uniform(0.5f, 4), uniform(0.5f, 4), uniform(0.5f, 4)});
                c = b;
                break;
            }
            case 1:
                c = go->AddComponent<SphereCollider>();
                static_cast<SphereCollider*>(c)->SetRadius(uniform(0.3f, 2));
                break;
            default:
                c = go->AddComponent<CapsuleCollider>();
                static_cast<CapsuleCollider*>(c)->SetHeight(uniform(1, 5));
                break;
        }
        c->SetIsTrigger(i % 5 == 0);
        objects.push_back(go);
    }
    // Two boxes met at one distance: the one enabled first is the nearest.
    Box("tieA", {30, 0, 5}, {1, 1, 1}, wall);
    // The extra width is in x only, so both front faces are at 4.5. Neither box goes into objects,
    // so the pair stays in place during the moves below and later rays can still meet the tie.
    Box("tieB", {30, 0, 5}, {2, 1, 1}, wall);
    RaycastHit tie;
    ASSERT_TRUE(Physics::Raycast({30, 0, 0}, {0, 0, 1}, tie));
    EXPECT_EQ(tie.collider->gameObject()->name(), "tieA");

    // One mask for each kind of search: all layers, one layer, two layers, and the bare bit of
    // layer 0.
    const int masks[] = {LayerMask::kEverything, LayerMask::GetMask({"Wall"}),
                         LayerMask::GetMask({"Wall", "EnemyTarget"}), 1};
    int hits = 0;
    for (int step = 0; step < 4; ++step) {
        for (int r = 0; r < 150; ++r) {
            const Vector3 o{uniform(-25, 25), uniform(-1, 1), uniform(-25, 25)};
            const Vector3 d{uniform(-1, 1), uniform(-0.2f, 0.2f), uniform(-1, 1)};
            const float length = uniform(1, 60);
            const int mask = masks[r % 4];
            // With the mask chosen by r modulo 4 and triggers by r modulo 3, each of the 12
            // pairings gets at least 12 of the 150 rays.
            const auto triggers = r % 3 == 0 ? QueryTriggerInteraction::Ignore : QueryTriggerInteraction::Collide;
            RaycastHit hit;
            const bool met = Physics::Raycast(o, d, hit, length, mask, triggers);
            const auto all = Physics::RaycastAll(o, d, length, mask, triggers);
            ASSERT_EQ(met, !all.empty()) << "ray " << r;
            // The assertion above has shown that the list is empty in this case, so all[0] must
            // not be read.
            if (!met) continue;
            ++hits;
            EXPECT_EQ(hit.collider, all[0].collider) << "ray " << r;
            // There is no tolerance: both queries must arrive at the very same float for a hit,
            // which holds only if they compute it in the same way.
            EXPECT_EQ(hit.distance, all[0].distance) << "ray " << r;
            EXPECT_EQ(hit.point, all[0].point) << "ray " << r;
        }
        // Only x and z change, so the volumes stay near the height of the rays. The step
        // afterwards makes the next round search moved bodies and not the layout they were first
        // filed in.
        for (GameObject* go : objects)
            go->transform()->SetPosition(go->transform()->position() + Vector3{uniform(-3, 3), 0, uniform(-3, 3)});
        w.Step(0.02f);
    }
    // Without this the test could pass with every ray missing, since two empty answers agree. It
    // asks for more than 80 hits from 600 rays.
    EXPECT_GT(hits, 80);
}

TEST_F(RaycastTest, OverlapSphereReturnsCollidersOnTheMask) {
    Box("near", {1, 0, 0}, {1, 1, 1}, wall);
    // The box spans z 0.7 to 1.7: its centre is outside the sphere of radius 1, but its surface is
    // not, and that is enough.
    Box("nearTarget", {0, 0, 1.2f}, {1, 1, 1}, enemyTarget, true);
    Box("far", {10, 0, 0}, {1, 1, 1}, wall);
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->gameObject()->name());
        return out;
    };
    // The lists are compared in order. "near" comes first both by creation and by distance, 0.5
    // against 0.7, while "far" starts at x 9.5 and stays out.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.0f)), (std::vector<std::string>{"near", "nearTarget"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.0f, LayerMask::GetMask({"Wall"}))),
              (std::vector<std::string>{"near"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.0f, LayerMask::kEverything, QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"near"}));
}

}  // namespace
