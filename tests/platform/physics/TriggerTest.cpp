#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "platform/core/World.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/SphereCollider.hpp"

using namespace platform;

namespace {

using Lines = std::vector<std::string>;

// Records every trigger call its object receives as "<self>.<Kind>(<other>)".
struct Recorder : Component {
    Lines* log;
    explicit Recorder(Lines* l) : log(l) {}
    std::function<void(Collider*)> onEnter;
    void Put(const char* kind, Collider* other) {
        log->push_back(gameObject()->name() + "." + kind + "(" + other->gameObject()->name() + ")");
    }
    void OnTriggerEnter(Collider* other) override {
        Put("Enter", other);
        if (onEnter) onEnter(other);
    }
    void OnTriggerStay(Collider* other) override { Put("Stay", other); }
    void OnTriggerExit(Collider* other) override { Put("Exit", other); }
};

class TriggerTest : public ::testing::Test {
protected:
    Lines log;
    World w;

    TriggerTest() { w.SetFixedDeltaTime(0.02f); }

    template <typename C = SphereCollider>
    C* Make(const std::string& name, Vector3 pos, bool trigger = true) {
        GameObject* go = w.CreateObject(name);
        go->transform()->SetPosition(pos);
        auto* c = go->AddComponent<C>();
        c->SetIsTrigger(trigger);
        go->AddComponent<Recorder>(&log);
        return c;
    }
    Lines Take() { return std::exchange(log, {}); }
    void Fixed(int n = 1) {
        for (int i = 0; i < n; ++i) w.Step(0.02f);
    }
};

TEST_F(TriggerTest, OneStepOfOverlapGivesOneEnterAndOneExitToBothObjects) {
    SphereCollider* a = Make("a", {0, 0, 0});
    Make("b", {5, 0, 0});
    Fixed();
    EXPECT_TRUE(Take().empty());
    a->transform()->SetPosition({4.5f, 0, 0});
    Fixed();
    EXPECT_EQ(Take(), (Lines{"a.Enter(b)", "b.Enter(a)"}));
    a->transform()->SetPosition({0, 0, 0});
    Fixed();
    EXPECT_EQ(Take(), (Lines{"a.Exit(b)", "b.Exit(a)"}));
    Fixed(3);
    EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerTest, StaysComeOncePerFixedStepAndEntersInFramesWithoutOne) {
    Make("a", {0, 0, 0});
    Make<BoxCollider>("b", {0.8f, 0, 0}, false);
    w.Step(0.01f);  // no fixed step: the frame's own point finds the pair
    EXPECT_EQ(Take(), (Lines{"a.Enter(b)", "b.Enter(a)"}));
    w.Step(0.005f);  // nor here: nothing new, and no stay
    EXPECT_TRUE(Take().empty());
    w.Step(0.005f);
    Fixed(1);
    EXPECT_EQ(Take(), (Lines{"a.Stay(b)", "b.Stay(a)", "a.Stay(b)", "b.Stay(a)"}));
}

TEST_F(TriggerTest, PairsNeedATriggerAndTwoBodies) {
    Make<BoxCollider>("solidA", {0, 0, 0}, false);
    Make<BoxCollider>("solidB", {0.5f, 0, 0}, false);
    GameObject* both = w.CreateObject("both");
    both->AddComponent<SphereCollider>()->SetIsTrigger(true);
    both->AddComponent<BoxCollider>();
    both->transform()->SetPosition({20, 0, 0});
    // An enemy: a collider on its object, and three relays below it, two of them siblings.
    GameObject* enemy = w.CreateObject("enemy");
    enemy->AddComponent<Rigidbody>();
    enemy->transform()->SetPosition({-20, 0, 0});
    enemy->AddComponent<SphereCollider>()->SetIsTrigger(true);
    enemy->AddComponent<Recorder>(&log);
    for (const char* name : {"hit", "body", "melee"}) {
        GameObject* relay = w.CreateObject(name, enemy->transform());
        relay->transform()->SetLocalPosition({0, 0, 0});
        relay->AddComponent<CapsuleCollider>()->SetIsTrigger(true);
        relay->AddComponent<Recorder>(&log);
    }
    // A child of a plain object is that object's own too.
    GameObject* shield = w.CreateObject("shield", both->transform());
    shield->transform()->SetLocalPosition({0, 0, 0});
    shield->AddComponent<SphereCollider>()->SetIsTrigger(true);
    Fixed(2);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(w.Get<PhysicsWorld>().contactCount(), 0);
    // Another body still meets the enemy's relays: a bullet, and a bomb the enemy carries
    // that is a body of its own.
    Make("bullet", {-20, 0, 0});
    Fixed();
    EXPECT_EQ(Take(), (Lines{"enemy.Enter(bullet)", "bullet.Enter(enemy)", "hit.Enter(bullet)", "bullet.Enter(hit)",
                             "body.Enter(bullet)", "bullet.Enter(body)", "melee.Enter(bullet)",
                             "bullet.Enter(melee)"}));
    GameObject* bomb = w.CreateObject("bomb", enemy->transform());
    bomb->transform()->SetLocalPosition({0, 0, 0});
    bomb->AddComponent<Rigidbody>();
    bomb->AddComponent<SphereCollider>()->SetIsTrigger(true);
    bomb->AddComponent<Recorder>(&log);
    Fixed();
    Lines bombLines;
    for (const std::string& line : Take())
        if (line.starts_with("bomb.")) bombLines.push_back(line);
    EXPECT_EQ(bombLines, (Lines{"bomb.Enter(enemy)", "bomb.Enter(hit)", "bomb.Enter(body)", "bomb.Enter(melee)",
                                "bomb.Enter(bullet)"}));
}

TEST_F(TriggerTest, LayersSetToIgnoreEachOtherNeverPair) {
    constexpr int kEnemy = 10, kEnemyBullet = 11, kPlayer = 12;
    Physics::IgnoreLayerCollision(kEnemy, kEnemyBullet);
    Physics::IgnoreLayerCollision(kEnemyBullet, kEnemyBullet);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kEnemyBullet, kEnemy)) << "the matrix is symmetric";
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kEnemy, kPlayer));
    auto at = [&](const char* name, int layer) {
        SphereCollider* c = Make(name, {0, 0, 0});
        c->gameObject()->SetLayer(layer);
        return c;
    };
    at("enemy", kEnemy);
    at("bulletA", kEnemyBullet);
    at("bulletB", kEnemyBullet);
    SphereCollider* player = at("player", kPlayer);
    Fixed();
    EXPECT_EQ(Take(), (Lines{"enemy.Enter(player)", "player.Enter(enemy)", "bulletA.Enter(player)",
                             "player.Enter(bulletA)", "bulletB.Enter(player)", "player.Enter(bulletB)"}));
    // A layer change or a matrix change takes effect at the next step.
    player->gameObject()->SetLayer(kEnemyBullet);
    Physics::IgnoreLayerCollision(kEnemy, kEnemyBullet, false);
    Fixed();
    EXPECT_EQ(Take(), (Lines{"enemy.Enter(bulletA)", "bulletA.Enter(enemy)", "enemy.Enter(bulletB)",
                             "bulletB.Enter(enemy)", "enemy.Stay(player)", "player.Stay(enemy)", "bulletA.Exit(player)",
                             "player.Exit(bulletA)", "bulletB.Exit(player)", "player.Exit(bulletB)"}));
    w.Get<Layers>();  // out-of-range layers are refused with an error
    Physics::IgnoreLayerCollision(32, 0);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(32, 0));
}

// A volley on a layer that ignores itself, faster per step than its own size, crosses a wall
// on another layer: each shot meets the wall once on the way and never another shot; a shot
// moved into the wall meets it at the next step; the wall switched off ends only its own pairs.
TEST_F(TriggerTest, AVolleyMeetsWhatItCrossesAndNeverItself) {
    constexpr int kShot = 20;
    Physics::IgnoreLayerCollision(kShot, kShot);
    BoxCollider* wall = Make<BoxCollider>("wall", {10, 0, 0});
    wall->SetSize({1, 10, 10});
    Make("post", {-5, 0, 0});
    std::vector<SphereCollider*> shots;
    for (int i = 0; i < 30; ++i) {
        SphereCollider* s = Make("shot" + std::to_string(i), {0, 0, 0});
        s->SetRadius(0.2f);
        s->gameObject()->SetLayer(kShot);
        shots.push_back(s);
    }
    Fixed();
    EXPECT_TRUE(Take().empty()) << "shots on one spot ignore each other";
    for (int step = 0; step < 20; ++step) {
        for (SphereCollider* s : shots) s->transform()->SetPosition(s->transform()->position() + Vector3(0.9f, 0, 0));
        Fixed();
    }
    const Lines crossed = Take();
    auto count = [&](const Lines& lines, const std::string& line) {
        return std::count(lines.begin(), lines.end(), line);
    };
    EXPECT_EQ(std::count_if(crossed.begin(), crossed.end(),
                            [](const std::string& line) { return line.find("(shot") != std::string::npos &&
                                                                 line.starts_with("shot"); }),
              0)
        << "shots never meet shots";
    for (int i = 0; i < 30; ++i) {
        const std::string shot = "shot" + std::to_string(i);
        EXPECT_EQ(count(crossed, shot + ".Enter(wall)"), 1) << shot;
        EXPECT_EQ(count(crossed, shot + ".Exit(wall)"), 1) << shot;
        EXPECT_EQ(count(crossed, "wall.Enter(" + shot + ")"), 1) << shot;
    }
    // Moved back into the wall at once, and into the post: met at the next step.
    shots[0]->transform()->SetPosition({10, 0, 0});
    shots[1]->transform()->SetPosition({-5, 0, 0});
    Fixed();
    EXPECT_EQ(Take(), (Lines{"wall.Enter(shot0)", "shot0.Enter(wall)", "post.Enter(shot1)", "shot1.Enter(post)"}));
    wall->SetEnabled(false);
    Fixed();
    EXPECT_EQ(Take(), (Lines{"wall.Exit(shot0)", "shot0.Exit(wall)", "post.Stay(shot1)", "shot1.Stay(post)"}));
}

// The ways a collider leaves: each ends the pair with one exit to the objects still active,
// at the next delivery point, never inside the call.
TEST_F(TriggerTest, LeavingSendsExitToTheObjectsStillActive) {
    struct Case {
        const char* how;
        Lines expected;
    };
    const std::vector<Case> cases = {
        {"disable", {"a.Exit(b)", "b.Exit(a)"}},
        {"deactivate", {"b.Exit(a)"}},
        // Destroying waits for the end of the frame: the step still sees the pair.
        {"destroy object", {"a.Stay(b)", "b.Stay(a)", "b.Exit(a)"}},
        // The collider is gone by the next point: only its object hears of it.
        {"destroy collider", {"a.Stay(b)", "b.Stay(a)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Lines lines;
        World local;
        auto make = [&](const char* name, Vector3 p) {
            GameObject* go = local.CreateObject(name);
            go->transform()->SetPosition(p);
            auto* col = go->AddComponent<CapsuleCollider>();
            col->SetIsTrigger(true);
            go->AddComponent<Recorder>(&lines);
            return col;
        };
        CapsuleCollider* a = make("a", {0, 0, 0});
        make("b", {0.5f, 0, 0});
        local.Step(0.02f);
        ASSERT_EQ(lines, (Lines{"a.Enter(b)", "b.Enter(a)"}));
        lines.clear();
        std::string how = c.how;
        if (how == "disable") a->SetEnabled(false);
        if (how == "deactivate") a->gameObject()->SetActive(false);
        if (how == "destroy object") local.Destroy(a->gameObject());
        if (how == "destroy collider") local.Destroy(a);
        EXPECT_TRUE(lines.empty()) << "no call inside the call";
        local.Step(0.02f);
        EXPECT_EQ(lines, c.expected);
        lines.clear();
        local.Step(0.02f);
        EXPECT_EQ(lines, how == "destroy collider" ? Lines{"a.Exit(b)"} : Lines{});
        EXPECT_EQ(local.Get<PhysicsWorld>().contactCount(), 0);
    }
}

TEST_F(TriggerTest, ColliderEnabledForOneStepStillGetsEnterThenExit) {
    SphereCollider* blast = Make("blast", {0, 0, 0});
    Make<BoxCollider>("enemy", {0.2f, 0, 0}, false);
    blast->SetEnabled(false);
    Fixed();
    EXPECT_TRUE(Take().empty());
    blast->SetEnabled(true);
    Fixed();
    blast->SetEnabled(false);
    // Pairs go in the order their colliders were enabled: the enemy's is older now.
    EXPECT_EQ(Take(), (Lines{"enemy.Enter(blast)", "blast.Enter(enemy)"}));
    Fixed();
    EXPECT_EQ(Take(), (Lines{"enemy.Exit(blast)", "blast.Exit(enemy)"}));
}

// A blast switched on in one frame's Update and off in the next one's, at the battle's frame
// rate and physics step, every frame of a second and at several time scales: each blast is
// met once, and stays still come once per fixed step.
TEST(TriggerFrames, ABlastLiveForOneFrameIsAlwaysMet) {
    struct Blaster : Component {
        Collider* blast = nullptr;
        int frame = 0;
        void Update() override {
            ++frame;
            blast->SetEnabled(frame % 2 == 1);
        }
    };
    struct Counter : Component {
        int enters = 0, exits = 0, stays = 0;
        void OnTriggerEnter(Collider*) override { ++enters; }
        void OnTriggerStay(Collider*) override { ++stays; }
        void OnTriggerExit(Collider*) override { ++exits; }
    };
    for (float scale : {1.0f, 0.5f, 0.1f, 0.0f}) {
        SCOPED_TRACE(scale);
        World w;
        w.SetFixedDeltaTime(0.02f);
        w.SetTimeScale(scale);
        GameObject* enemy = w.CreateObject("enemy");
        enemy->AddComponent<CapsuleCollider>()->SetIsTrigger(true);
        auto* counter = enemy->AddComponent<Counter>();
        GameObject* blast = w.CreateObject("blast");
        auto* sphere = blast->AddComponent<SphereCollider>();
        sphere->SetIsTrigger(true);
        sphere->SetRadius(2);
        sphere->SetEnabled(false);
        w.CreateObject("blaster")->AddComponent<Blaster>()->blast = sphere;
        for (int i = 0; i < 60; ++i) w.Step(1.0f / 60);
        EXPECT_EQ(counter->enters, 30);
        EXPECT_EQ(counter->exits, 30);
        EXPECT_EQ(counter->stays, 0);
    }
    // A long contact: the first frame has no fixed step and finds it; the 50 fixed steps of
    // the 60 frames each give a stay.
    World w;
    w.SetFixedDeltaTime(0.02f);
    GameObject* a = w.CreateObject("a");
    a->AddComponent<SphereCollider>()->SetIsTrigger(true);
    auto* counter = a->AddComponent<Counter>();
    w.CreateObject("b")->AddComponent<SphereCollider>();
    for (int i = 0; i < 60; ++i) w.Step(1.0f / 60);
    EXPECT_EQ(counter->enters, 1);
    EXPECT_EQ(counter->stays, 50);
}

// A damage loop over a contact list, at the battle's frame rate: killing a target in any of
// the ways the game does must not change the list under the loop; the exits come at the end
// of the frame to the objects still active.
TEST(TriggerFrames, NoCallInsideSetActiveSetEnabledOrDestroy) {
    struct Trap : Component {
        std::vector<Ref<Collider>> inside;
        bool looping = false, armed = false;
        int callsInsideLoop = 0, exits = 0;
        std::string how;
        void OnTriggerEnter(Collider* other) override {
            if (looping) ++callsInsideLoop;
            inside.emplace_back(other);
        }
        void OnTriggerExit(Collider* other) override {
            if (looping) ++callsInsideLoop;
            ++exits;
            std::erase(inside, Ref<Collider>(other));
        }
        void Update() override {
            if (!armed) return;
            armed = false;
            looping = true;
            for (const Ref<Collider>& r : inside) {
                Collider* c = r.get();
                if (!c) continue;
                if (how == "deactivate") c->gameObject()->SetActive(false);
                if (how == "disable") c->SetEnabled(false);
                if (how == "destroy") world().Destroy(c->gameObject());
                if (how == "destroy immediate") world().DestroyImmediate(c->gameObject());
            }
            looping = false;
        }
    };
    struct Case {
        const char* how;
        int exits;  // the trap's, by the end of the frame of the kills
    };
    for (const Case& c : std::vector<Case>{{"deactivate", 3}, {"disable", 3}, {"destroy", 3}, {"destroy immediate", 0}}) {
        SCOPED_TRACE(c.how);
        World w;
        w.SetFixedDeltaTime(0.02f);
        GameObject* trapObject = w.CreateObject("trap");
        trapObject->AddComponent<BoxCollider>()->SetIsTrigger(true);
        auto* trap = trapObject->AddComponent<Trap>();
        trap->how = c.how;
        for (int i = 0; i < 3; ++i) w.CreateObject("enemy")->AddComponent<SphereCollider>();
        w.Step(1.0f / 60);  // the enters
        ASSERT_EQ(trap->inside.size(), 3u);
        trap->armed = true;
        w.Step(1.0f / 60);  // the kills, in Update
        EXPECT_EQ(trap->callsInsideLoop, 0);
        EXPECT_EQ(trap->exits, c.exits);
        w.Step(1.0f / 60);
        EXPECT_EQ(w.Get<PhysicsWorld>().contactCount(), 0);
    }
}

// Handles from trigger calls and queries stay safe after their objects are destroyed.
TEST(TriggerFrames, KeptHitsAndContactsReadEmptyOnceDestroyed) {
    struct Keeper : Component {
        Ref<Collider> other;
        void OnTriggerEnter(Collider* c) override { other = Ref<Collider>(c); }
    };
    World w;
    w.SetFixedDeltaTime(0.02f);
    GameObject* target = w.CreateObject("target");
    target->transform()->SetPosition({0, 0, 5});
    target->SetTag("Enemy");
    target->AddComponent<BoxCollider>();
    GameObject* probe = w.CreateObject("probe");
    probe->transform()->SetPosition({0, 0, 5});
    probe->AddComponent<SphereCollider>()->SetIsTrigger(true);
    auto* keeper = probe->AddComponent<Keeper>();
    w.Step(1.0f / 60);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::kEverything, QueryTriggerInteraction::Ignore));
    ASSERT_EQ(hit.handle().get(), target->GetComponent<BoxCollider>());
    ASSERT_TRUE(keeper->other);
    EXPECT_EQ(hit.tag(), "Enemy");
    w.Destroy(target);
    w.Step(1.0f / 60);
    EXPECT_FALSE(hit.handle());
    EXPECT_EQ(hit.transform(), nullptr);
    EXPECT_EQ(hit.tag(), "");
    EXPECT_FALSE(keeper->other);
}

TEST_F(TriggerTest, CallbacksMayDisableAndDestroyDuringDelivery) {
    // The pickup switches its own collider off on contact and destroys the first player it
    // meets; its pair with p2, ended before its turn, reports nothing. The destroyed player's
    // pair with p2 ends at the end of the frame.
    SphereCollider* pickup = Make("pickup", {0, 0, 0});
    Make("p1", {0.3f, 0, 0});
    Make("p2", {-0.3f, 0, 0});
    pickup->GetComponent<Recorder>()->onEnter = [&](Collider* other) {
        pickup->SetEnabled(false);
        w.Destroy(other->gameObject());
    };
    Fixed();
    EXPECT_EQ(Take(), (Lines{"pickup.Enter(p1)", "p1.Enter(pickup)", "p1.Enter(p2)", "p2.Enter(p1)",
                             "pickup.Exit(p1)", "p1.Exit(pickup)", "p2.Exit(p1)"}));
    Fixed();
    EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerTest, ScaleAndCentrePoseTheVolume) {
    BoxCollider* box = Make<BoxCollider>("box", {0, 0, 0});
    box->SetCenter({0, 0, 2});
    Make("probe", {0, 0, 3.2f});
    Fixed();
    EXPECT_TRUE(Take().empty());
    box->transform()->SetLocalScale({1, 1, 2});  // centre moves to z 4, box spans 3..5
    Fixed();
    EXPECT_EQ(Take(), (Lines{"box.Enter(probe)", "probe.Enter(box)"}));
}

}  // namespace

TEST(TriggerTeardown, EndingTheWorldSendsNoExits) {
    int exits = 0;
    struct Counter : Component {
        int* n;
        explicit Counter(int* c) : n(c) {}
        void OnTriggerExit(Collider*) override { ++*n; }
    };
    {
        World w;
        w.SetFixedDeltaTime(0.02f);
        for (const char* name : {"a", "b"}) {
            GameObject* go = w.CreateObject(name);
            go->AddComponent<SphereCollider>()->SetIsTrigger(true);
            go->AddComponent<Counter>(&exits);
        }
        w.Step(0.02f);
    }
    EXPECT_EQ(exits, 0);
}

// Box against box: faces, a corner of a turned box, and two crossed edges that only the axis
// across both edges separates; a hair inside touches, a hair outside does not.
TEST_F(TriggerTest, BoxesPairOnlyWhileTheyIntersect) {
    struct Case {
        const char* what;
        Vector3 turnA, turnB, at;  // Euler angles of each, the second's position (the first at 0)
        bool touching;
    };
    const float corner = 0.5f + 0.70710678f;    // a cube turned 45 degrees about y reaches this far in x
    const float edges = 2 * 0.70710678f;        // two crossed edges meet at this height
    const Case cases[] = {
        {"faces overlap", {0, 0, 0}, {0, 0, 0}, {0.99f, 0, 0}, true},
        {"faces apart", {0, 0, 0}, {0, 0, 0}, {1.01f, 0, 0}, false},
        {"corner inside", {0, 0, 0}, {0, 45, 0}, {corner - 0.01f, 0, 0}, true},
        {"corner outside", {0, 0, 0}, {0, 45, 0}, {corner + 0.01f, 0, 0}, false},
        {"crossed edges through", {0, 0, 45}, {45, 0, 0}, {0, edges - 0.01f, 0}, true},
        {"crossed edges apart", {0, 0, 45}, {45, 0, 0}, {0, edges + 0.01f, 0}, false},
    };
    for (const Case& c : cases) {
        World world;
        world.SetFixedDeltaTime(0.02f);
        GameObject* a = world.CreateObject("a");
        a->transform()->SetEulerAngles(c.turnA);
        a->AddComponent<BoxCollider>()->SetIsTrigger(true);
        GameObject* b = world.CreateObject("b");
        b->transform()->SetEulerAngles(c.turnB);
        b->transform()->SetPosition(c.at);
        b->AddComponent<BoxCollider>()->SetIsTrigger(true);
        world.Step(0.02f);
        EXPECT_EQ(world.Get<PhysicsWorld>().contactCount(), c.touching ? 1 : 0) << c.what;
    }
}
