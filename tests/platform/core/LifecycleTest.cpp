/*
 * Checks the order and timing of component callbacks, of creation and destruction, and of the
 * handles that point to objects. Most tests attach Probes that write a line per callback to a
 * shared log, step a World and compare the lines gathered since the last look. The log belongs to
 * the fixture and is reached through a global pointer, so a Probe may live only while a
 * LifecycleTest runs. The template and teardown tests at the end use small components of their own
 * and no log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/World.hpp"

using namespace platform;

namespace {

// Set in SetUp and cleared in TearDown. Each World is local to its test body, so it is gone before
// TearDown and its last OnDestroy lines still have a log to go to.
std::vector<std::string>* g_log = nullptr;

struct Probe : Component {
    std::string id;
    int order = 0;
    explicit Probe(std::string i, int o = 0) : id(std::move(i)), order(o) {}
    int ExecutionOrder() const override { return order; }
    void Awake() override { g_log->push_back(id + ".Awake"); }
    void OnEnable() override { g_log->push_back(id + ".OnEnable"); }
    void Start() override { g_log->push_back(id + ".Start"); }
    void Update() override { g_log->push_back(id + ".Update"); }
    void FixedUpdate() override { g_log->push_back(id + ".FixedUpdate"); }
    void LateUpdate() override { g_log->push_back(id + ".LateUpdate"); }
    void OnDisable() override { g_log->push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_log->push_back(id + ".OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_log = &log; }
    void TearDown() override { g_log = nullptr; }
    // Empties the log as it returns it, so each comparison covers just what happened since the one
    // before.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
    std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

TEST_F(LifecycleTest, CallsComeInEngineOrder) {
    World w;
    // As long as the steps below, so each frame holds exactly one FixedUpdate.
    w.SetFixedDeltaTime(0.02f);
    GameObject* go = w.CreateObject("a");
    go->AddComponent<Probe>("a");
    // Outside a build scope AddComponent runs Awake and OnEnable before it returns. Start waits
    // for the next frame and comes ahead of that frame's FixedUpdate.
    EXPECT_EQ(Take(), (Lines{"a.Awake", "a.OnEnable"}));
    w.Step(0.02f);
    EXPECT_EQ(Take(), (Lines{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    go->SetActive(false);
    EXPECT_EQ(Take(), (Lines{"a.OnDisable"}));
    w.Step(0.02f);
    EXPECT_TRUE(Take().empty());
    go->SetActive(true);
    w.Step(0.02f);
    // Waking again brings OnEnable but no second Awake or Start; those run once in a component's
    // life.
    EXPECT_EQ(Take(), (Lines{"a.OnEnable", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    w.Destroy(go);
    EXPECT_TRUE(go->alive()) << "destroy waits for the end of the frame";
    w.Step(0.02f);
    // An object marked for destruction still gets the whole frame, and OnDisable comes before
    // OnDestroy.
    EXPECT_EQ(Take(), (Lines{"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

// The frame loops skip sleeping behaviours without looking at them, yet judge each one when
// the loop reaches it: what an earlier Update wakes, puts to sleep or adds is seen in order,
// across the loop's bookkeeping words (more than 64 behaviours).
TEST_F(LifecycleTest, ChangesDuringALoopCountWhenTheLoopReachesThem) {
    struct Actor : Probe {
        std::function<void()> act;
        using Probe::Probe;
        void Update() override {
            Probe::Update();
            // The action is taken out of the member before it runs, so it happens in one Update
            // and not again in the next frame.
            if (act) std::exchange(act, {})();
        }
    };
    World w;
    std::vector<Actor*> actors;
    for (int i = 0; i < 70; ++i) actors.push_back(w.CreateObject("o" + std::to_string(i))->AddComponent<Actor>(std::to_string(i)));
    w.Step(0.01f);  // all started
    actors[66]->SetEnabled(false);
    actors[67]->gameObject()->SetActive(false);
    actors[2]->SetEnabled(false);
    w.Step(0.01f);  // the loops meet them asleep
    // Drops the lines of both set-up frames, so the lists below hold the changed frame alone.
    Take();
    actors[3]->act = [&] {
        actors[2]->SetEnabled(true);  // behind the loop: from the next loop on
        // This and the next three changes lie ahead of actor 3, so they count in the same loop: 5
        // and 69 miss their Update, while 66 and 67 get theirs.
        actors[5]->SetEnabled(false);
        actors[66]->SetEnabled(true);
        actors[67]->gameObject()->SetActive(true);
        actors[69]->gameObject()->SetActive(false);
        actors[6]->SetEnabled(false);
        actors[6]->SetEnabled(true);  // asleep and awake again before the loop reaches it
        // Created in the middle of a loop, so its first Update comes in the next frame and the
        // first expected list leaves it out.
        w.CreateObject("late")->AddComponent<Actor>("late");
    };
    w.Step(0.01f);
    // Keeps the Update lines alone: ".FixedUpdate" and ".LateUpdate" do not end in ".Update",
    // because the dot has to match too. Cutting off those 7 characters leaves the actor's number.
    Lines updates;
    for (const std::string& line : Take())
        if (line.ends_with(".Update")) updates.push_back(line.substr(0, line.size() - 7));
    Lines expected;
    for (int i = 0; i < 70; ++i)
        if (i != 2 && i != 5 && i != 69) expected.push_back(std::to_string(i));
    EXPECT_EQ(updates, expected);
    w.Step(0.01f);
    updates.clear();
    for (const std::string& line : Take())
        if (line.ends_with(".Update")) updates.push_back(line.substr(0, line.size() - 7));
    // 70 actors and the late one make 71, less the two asleep.
    EXPECT_EQ(updates.size(), 69u) << "2 and the late one run; 5 and 69 sleep";
    EXPECT_EQ(updates.back(), "late");
}

TEST_F(LifecycleTest, InactiveObjectAwakesWhenFirstActivated) {
    World w;
    // With a fixed step of 10 s, a frame of 0.01 s never reaches one, which keeps FixedUpdate
    // lines out of the expected lists.
    w.SetFixedDeltaTime(10);
    GameObject* parent = w.CreateObject("p");
    parent->SetActive(false);
    // The child is active itself, but its parent is not, so the Probe's Awake is held back until
    // the parent is shown.
    GameObject* child = w.CreateObject("c", parent->transform());
    child->AddComponent<Probe>("c");
    w.Step(0.01f);
    EXPECT_TRUE(Take().empty());
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"c.Awake", "c.OnEnable"}));
    w.Step(0.01f);
    EXPECT_EQ(Take(), (Lines{"c.Start", "c.Update", "c.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButWaitsToStart) {
    World w;
    w.SetFixedDeltaTime(10);
    GameObject* go = w.CreateObject("a");
    {
        // The scope holds back the callbacks until it closes. Without it OnEnable would already
        // have run inside AddComponent, before SetEnabled(false) could prevent it.
        World::BuildScope build(w);
        go->AddComponent<Probe>("a")->SetEnabled(false);
    }
    EXPECT_EQ(Take(), (Lines{"a.Awake"}));
    w.Step(0.01f);
    EXPECT_TRUE(Take().empty());
    go->GetComponent<Probe>()->SetEnabled(true);
    w.Step(0.01f);
    EXPECT_EQ(Take(), (Lines{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, BuildScopeOrdersCreationByExecutionOrder) {
    World w;
    {
        World::BuildScope build(w);
        w.CreateObject("x")->AddComponent<Probe>("late", 10);
        w.CreateObject("y")->AddComponent<Probe>("first", -100);
        w.CreateObject("z")->AddComponent<Probe>("mid", 0);
        // Ties keep their creation order.
        w.CreateObject("u")->AddComponent<Probe>("late2", 10);
        w.CreateObject("v")->AddComponent<Probe>("mid2", 0);
        EXPECT_TRUE(log.empty()) << "nothing is created before the build ends";
    }
    // The lowest order value comes first: -100, then the two at 0, then the two at 10. Each Probe
    // gets both Awake and OnEnable before the next one's Awake.
    EXPECT_EQ(Take(), (Lines{"first.Awake", "first.OnEnable", "mid.Awake", "mid.OnEnable", "mid2.Awake", "mid2.OnEnable",
                             "late.Awake", "late.OnEnable", "late2.Awake", "late2.OnEnable"}));
}

TEST_F(LifecycleTest, HandlesReadEmptyAfterDestroy) {
    World w;
    GameObject* go = w.CreateObject("a");
    GameObject* child = w.CreateObject("b", go->transform());
    // The handle points into the child while the parent is destroyed, so it shows that destruction
    // takes the hierarchy below along.
    Ref<Probe> probe = child->AddComponent<Probe>("b");
    Ref<GameObject> ref = go;
    w.Destroy(go);
    // Handles stay filled after Destroy and read empty once the frame that carries it out has
    // ended.
    EXPECT_TRUE(probe && ref);
    w.Step(0.01f);
    EXPECT_FALSE(probe);
    EXPECT_FALSE(ref);
    EXPECT_EQ(probe.get(), nullptr);
    EXPECT_EQ(w.Find("a"), nullptr);
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheObject) {
    World w;
    w.SetFixedDeltaTime(10);
    GameObject* go = w.CreateObject("a");
    auto* p = go->AddComponent<Probe>("a");
    Take();
    // Asked for before the component has started. It still gets Start and its updates in the
    // coming frame and goes at the end of it.
    w.Destroy(p);
    w.Step(0.01f);
    EXPECT_EQ(Take(), (Lines{"a.Start", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    EXPECT_TRUE(go->alive());
}

TEST_F(LifecycleTest, ComponentsInChildrenFollowHierarchyOrder) {
    World w;
    GameObject* root = w.CreateObject("root");
    GameObject* a = w.CreateObject("a", root->transform());
    GameObject* a1 = w.CreateObject("a1", a->transform());
    GameObject* b = w.CreateObject("b", root->transform());
    // Components are added in an order unlike the hierarchy's, so results sorted by creation would
    // fail the checks below.
    for (GameObject* g : {b, a1, a, root}) g->AddComponent<Probe>(g->name());
    b->SetActive(false);
    auto ids = [](const std::vector<Probe*>& v) {
        Lines out;
        for (auto* p : v) out.push_back(p->id);
        return out;
    };
    EXPECT_EQ(ids(root->GetComponentsInChildren<Probe>()), (Lines{"root", "a", "a1"}));
    EXPECT_EQ(ids(root->GetComponentsInChildren<Probe>(true)), (Lines{"root", "a", "a1", "b"}));
    EXPECT_EQ(w.FindObjectOfType<Probe>()->id, "root");
    // The search upwards begins at the object itself, so a1 finds its own Probe before its
    // parent's.
    EXPECT_EQ(a1->GetComponentInParent<Probe>()->id, "a1");
    EXPECT_EQ(w.Find("root/a/a1"), a1);
}

TEST_F(LifecycleTest, ExceptionInUpdateDoesNotStopTheFrame) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    World w;
    w.SetFixedDeltaTime(10);
    std::vector<std::string> errors;
    w.SetLogSink([&](LogLevel l, std::string_view t) {
        if (l == LogLevel::Error) errors.emplace_back(t);
    });
    // Created before the Probe, so its exception comes before the Probe's turn and would cut that
    // off if it ended the loop.
    w.CreateObject("t")->AddComponent<Thrower>();
    w.CreateObject("p")->AddComponent<Probe>("p");
    Take();
    w.Step(0.01f);
    EXPECT_EQ(Take(), (Lines{"p.Start", "p.Update", "p.LateUpdate"}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

TEST_F(LifecycleTest, TearingDownTheWorldEmptiesStaticHandles) {
    // Static, so it outlives the World below. It has to read empty afterwards, since nothing in
    // the test clears it.
    static Ref<Probe> s_this;
    {
        World w;
        s_this = w.CreateObject("m")->AddComponent<Probe>("m");
        EXPECT_TRUE(s_this);
    }
    EXPECT_FALSE(s_this);
    // Taking down the World runs OnDestroy on what is still alive, as its last line here.
    EXPECT_EQ(Take().back(), "m.OnDestroy");
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
    struct Counter : Component {
        int fixed = 0;
        void FixedUpdate() override { ++fixed; }
    };
    World w;
    w.SetFixedDeltaTime(0.02f);
    auto* c = w.CreateObject("c")->AddComponent<Counter>();
    for (int i = 0; i < 60; ++i) w.Step(1.0f / 60.0f);
    // 60 frames of 1/60 s make 1 s, which holds 1 / 0.02 = 50 fixed steps.
    EXPECT_EQ(c->fixed, 50);
    // A second at scale 0 adds no fixed step and no scaled time: unscaledTime reaches 2 while time
    // stays at 1.
    w.SetTimeScale(0);
    for (int i = 0; i < 60; ++i) w.Step(1.0f / 60.0f);
    EXPECT_EQ(c->fixed, 50);
    EXPECT_NEAR(Time::unscaledTime(), 2.0f, 1e-5);
    EXPECT_NEAR(Time::time(), 1.0f, 1e-5);
}

}  // namespace

namespace {

// Copies value when Awake runs, so the copy tells what had been set by then: -1 means Awake did
// not run, 0 that it ran before the field was filled in.
struct Wired : Component {
    int value = 0;
    int seenInAwake = -1;
    void Awake() override { seenInAwake = value; }
};

TEST(Templates, InstantiateWiresFieldsBeforeAwake) {
    World w;
    w.RegisterTemplate("Bullet", [](World& world, Transform* parent) {
        GameObject* root = world.CreateObject("Bullet", parent);
        GameObject* fx = world.CreateObject("Fx", root->transform());
        fx->SetActive(false);
        // The field is set after AddComponent has returned. It still comes before Awake, because
        // Instantiate holds the callbacks back until this builder is done; with Awake run at once,
        // seenInAwake would be 0.
        root->AddComponent<Wired>()->value = 7;
        return root;
    });
    GameObject* pool = w.CreateObject("Pool");
    GameObject* a = w.Instantiate("Bullet", pool->transform());
    GameObject* b = w.Instantiate("Bullet", {1, 2, 3}, math::kIdentity, pool->transform());
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b) << "each instance is a fresh hierarchy";
    EXPECT_EQ(a->GetComponent<Wired>()->seenInAwake, 7);
    EXPECT_EQ(a->transform()->parent(), pool->transform());
    // The inactive flag the builder gave the child is kept in the instance.
    EXPECT_FALSE(a->transform()->Find("Fx")->gameObject()->activeSelf());
    EXPECT_EQ(b->transform()->position(), (Vector3{1, 2, 3}));
    // An unknown template name gives null, so callers have to check the result.
    EXPECT_EQ(w.Instantiate("Missing"), nullptr);
}

}  // namespace

namespace {

// Destroys another object from its own OnDestroy, as a popup closing its web view does.
struct Closer : Component {
    // A handle and not a raw pointer: if the other object went first, it reads empty and OnDestroy
    // returns without touching it.
    Ref<GameObject> other;
    bool immediate = false;
    void OnDestroy() override {
        if (!other) return;
        if (immediate)
            world().DestroyImmediate(other.get());
        else
            world().Destroy(other.get());
    }
};

TEST(Teardown, OnDestroyThatDestroysOtherObjectsIsSafe) {
    for (bool immediate : {false, true}) {
        // Declared outside the World's block, because components still count into it while the
        // World is being taken down.
        int destroyed = 0;
        struct Count : Component {
            int* n;
            explicit Count(int* c) : n(c) {}
            void OnDestroy() override { ++*n; }
        };
        {
            World w;
            w.scenes().Register("S", [&](World& world, Scene&) {
                GameObject* a = world.CreateObject("a");
                GameObject* b = world.CreateObject("b");
                GameObject* c = world.CreateObject("c", b->transform());
                auto* closer = a->AddComponent<Closer>();
                // b has c below it, so closing b from a's OnDestroy takes c along while the scene
                // unload is still working through the same objects.
                closer->other = b;
                closer->immediate = immediate;
                for (GameObject* g : {a, b, c}) g->AddComponent<Count>(&destroyed);
            });
            w.scenes().LoadSceneImmediate("S");
            w.scenes().LoadSceneImmediate("S");  // a single load unloads the first copy
            // Three objects, each counted once. An object destroyed both by the closer and by the
            // unload would push this above 3.
            EXPECT_EQ(destroyed, 3);
            // Gives a deferred request made during the unload a frame to come due, so that a
            // second OnDestroy would show in the final count.
            w.Step(0.1f);
        }
        // The end of the World takes down the second copy, in which a again closes b: 3 + 3 = 6.
        EXPECT_EQ(destroyed, 6) << (immediate ? "immediate" : "deferred");
    }
}

}  // namespace
