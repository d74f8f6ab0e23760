#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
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

TEST_F(TriggerTest, StayEachStepWhileOverlappingAndNothingBetweenSteps) {
    Make("a", {0, 0, 0});
    Make<BoxCollider>("b", {0.8f, 0, 0}, false);
    w.Step(0.01f);  // no fixed step yet
    EXPECT_TRUE(Take().empty());
    w.Step(0.01f);
    EXPECT_EQ(Take(), (Lines{"a.Enter(b)", "b.Enter(a)"}));
    Fixed(2);
    EXPECT_EQ(Take(), (Lines{"a.Stay(b)", "b.Stay(a)", "a.Stay(b)", "b.Stay(a)"}));
}

TEST_F(TriggerTest, PairsNeedATriggerAndTwoObjects) {
    Make<BoxCollider>("solidA", {0, 0, 0}, false);
    Make<BoxCollider>("solidB", {0.5f, 0, 0}, false);
    GameObject* both = w.CreateObject("both");
    both->AddComponent<SphereCollider>()->SetIsTrigger(true);
    both->AddComponent<BoxCollider>();
    both->transform()->SetPosition({20, 0, 0});
    Fixed(2);
    EXPECT_TRUE(Take().empty());
}

// The ways a collider leaves: each ends the pair with one exit to the objects still active.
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
        {"destroy collider", {"a.Stay(b)", "b.Stay(a)", "a.Exit(b)", "b.Exit(a)"}},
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
        local.Step(0.02f);
        EXPECT_EQ(lines, c.expected);
        lines.clear();
        local.Step(0.02f);
        EXPECT_TRUE(lines.empty());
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
    EXPECT_EQ(Take(), (Lines{"enemy.Enter(blast)", "blast.Enter(enemy)", "enemy.Exit(blast)", "blast.Exit(enemy)"}));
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
