/*
 * Checks scene loading, lookup by path, seeded randomness and the injected clock. Scenes are
 * registered as builder functions that run when the scene is loaded. LoadSceneImmediate acts at
 * once, while LoadScene, LoadSceneAsync and UnloadSceneAsync only make a request, so the tests
 * call Step before they look for the result. Weak handles and a log of Awake calls show what was
 * destroyed and in which order components woke.
 */
#include <gtest/gtest.h>

#include "platform/core/Component.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/World.hpp"

using namespace platform;

namespace {

// Lets Named write to the running fixture's log, since the scene builders have no access to the
// fixture. It is set in SetUp and cleared in TearDown, so a Named may wake only between the two.
std::vector<std::string>* g_log = nullptr;

// Records its id when it wakes; the order given to the constructor decides its place among the
// components of a scene.
struct Named : Component {
    std::string id;
    int order;
    Named(std::string i, int o) : id(std::move(i)), order(o) {}
    int ExecutionOrder() const override { return order; }
    void Awake() override { g_log->push_back(id); }
};

struct SceneTest : ::testing::Test {
    std::vector<std::string> log;
    World w;
    void SetUp() override {
        g_log = &log;
        w.scenes().Register("Menu", [](World& world, Scene&) {
            // Added first but with order 0, so it wakes after the component with order -1000
            // created below.
            world.CreateObject("menu")->AddComponent<Named>("menu.ui", 0);
            world.CreateObject("tables")->AddComponent<Named>("menu.tables", -1000);
        });
        w.scenes().Register("Level", [](World& world, Scene&) {
            world.CreateObject("level")->AddComponent<Named>("level", 0);
        });
    }
    void TearDown() override { g_log = nullptr; }
};

TEST_F(SceneTest, AdditiveAsyncLoadHoldsAtNinetyPercentUntilAllowed) {
    w.scenes().LoadSceneImmediate("Menu");
    auto op = w.scenes().LoadSceneAsync("Level", LoadSceneMode::Additive);
    ASSERT_TRUE(op);
    // Cleared before the first step, so the load cannot activate while the loop runs.
    op->allowSceneActivation = false;
    bool completed = false;
    op->completed = [&] { completed = true; };
    float last = 0;
    for (int i = 0; i < 10; ++i) {
        w.Step(0.1f);
        // Progress may stand still but must not fall back.
        EXPECT_GE(op->progress(), last);
        last = op->progress();
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    // Until activation the scene cannot be found by name, even with its progress at 0.9.
    EXPECT_EQ(w.scenes().GetSceneByName("Level"), nullptr);
    op->allowSceneActivation = true;
    // One step after permission is enough to activate the scene, run the callback and bring
    // progress to 1.
    w.Step(0.1f);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(w.scenes().sceneCount(), 2);
    EXPECT_NE(w.Find("menu"), nullptr);
    EXPECT_NE(w.Find("level"), nullptr);
    EXPECT_EQ(w.Find("level")->scene()->name(), "Level");
}

TEST_F(SceneTest, FirstComponentOfASceneIsCreatedFirst) {
    w.scenes().LoadSceneImmediate("Menu");
    // The reverse of the builder's order: Awake waits until the builder is through and then
    // follows ExecutionOrder.
    EXPECT_EQ(log, (std::vector<std::string>{"menu.tables", "menu.ui"}));
}

TEST_F(SceneTest, SingleLoadReplacesScenesButKeepsPersistentObjects) {
    w.scenes().LoadSceneImmediate("Menu");
    GameObject* keeper = w.CreateObject("keeper");
    w.DontDestroyOnLoad(keeper);
    // A handle and not a pointer, so it can be tested after the object has been destroyed.
    Ref<GameObject> menu = w.Find("menu");
    ASSERT_TRUE(w.scenes().LoadScene("Level"));
    EXPECT_TRUE(menu) << "a plain load happens at the next frame";
    w.Step(0.1f);
    EXPECT_FALSE(menu);
    EXPECT_EQ(w.Find("keeper"), keeper);
    EXPECT_EQ(w.scenes().GetActiveScene()->name(), "Level");
    // An unregistered name is refused at the call, with no step needed.
    EXPECT_FALSE(w.scenes().LoadScene("Nowhere"));
}

TEST_F(SceneTest, UnloadDestroysTheScenesObjects) {
    w.scenes().LoadSceneImmediate("Menu");
    w.scenes().LoadSceneImmediate("Level", LoadSceneMode::Additive);
    Ref<GameObject> level = w.Find("level");
    auto op = w.scenes().UnloadSceneAsync("Level");
    ASSERT_TRUE(op);
    w.Step(0.1f);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(level);
    // Only Menu is left of the two loaded scenes.
    EXPECT_EQ(w.scenes().sceneCount(), 1);
}

// A path is looked for under the roots of its first name, scene by scene in load order with
// the kept-across-loads scene last, the first root that holds the rest (active) winning.
TEST(FindByPath, FirstRootHoldingThePathSceneBySceneInLoadOrder) {
    World w;
    // Builds Canvas/Popup/leaf and returns the leaf. The active flag is put on the leaf alone, so
    // an inactive path still has an active root and popup.
    auto ui = [](World& world, const char* leaf, bool active) {
        GameObject* root = world.CreateObject("Canvas");
        GameObject* popup = world.CreateObject("Popup");
        popup->transform()->SetParent(root->transform());
        GameObject* button = world.CreateObject(leaf);
        button->transform()->SetParent(popup->transform());
        button->SetActive(active);
        return button;
    };
    // Made before the scenes load, kept across loads: found only when no scene holds the path.
    GameObject* kept = ui(w, "Ok", true);
    w.DontDestroyOnLoad(kept->transform()->root()->gameObject());
    GameObject* first = nullptr;
    GameObject* hidden = nullptr;
    GameObject* second = nullptr;
    // Three roots named Canvas in one scene: one without the path, one whose leaf is inactive, and
    // one that matches. The search has to pass the first two.
    w.scenes().Register("A", [&](World& world, Scene&) {
        ui(world, "Other", true);  // a root of that name without the path
        hidden = ui(world, "Ok", false);
        first = ui(world, "Ok", true);
    });
    w.scenes().Register("B", [&](World& world, Scene&) { second = ui(world, "Ok", true); });
    // B is loaded first although A was registered first, so the result below follows load order
    // and not registration order.
    w.scenes().LoadSceneImmediate("B");
    w.scenes().LoadSceneImmediate("A", LoadSceneMode::Additive);
    EXPECT_EQ(w.Find("Canvas/Popup/Ok"), second);  // B was loaded first
    w.scenes().UnloadSceneAsync("B");
    w.Step(0.1f);
    EXPECT_EQ(w.Find("Canvas/Popup/Ok"), first);  // past the root without it and the inactive one
    EXPECT_EQ(w.Find("Canvas/Popup/Missing"), nullptr);
    w.scenes().UnloadSceneAsync("A");
    w.Step(0.1f);
    // With both scenes gone, only the kept object still holds the path.
    EXPECT_EQ(w.Find("Canvas/Popup/Ok"), kept);
    (void)hidden;
}

// The roots a search looks under are kept between searches: they follow objects that come,
// go and change parent, and each scene's share of them is its GetRootGameObjects.
TEST(FindByPath, FollowsRootsThatComeGoAndMove) {
    World w;
    // Picks one scene's objects out of the world's root list and keeps their order, so the
    // comparisons with GetRootGameObjects check order as well as content.
    auto sceneRoots = [&](Scene* s) {
        std::vector<GameObject*> out;
        for (GameObject* r : w.rootObjects())
            if (r->scene() == s) out.push_back(r);
        return out;
    };
    Scene* scene = w.scenes().LoadSceneImmediate("");
    EXPECT_EQ(w.Find("Canvas/Ok"), nullptr);
    GameObject* canvas = w.CreateObject("Canvas");
    GameObject* ok = w.CreateObject("Ok", canvas->transform());
    EXPECT_EQ(w.Find("Canvas/Ok"), ok);  // made after a search that missed
    GameObject* holder = w.CreateObject("Holder");
    // Canvas stops being a root here, so a path starting at it must fail while the longer path
    // through Holder works.
    canvas->transform()->SetParent(holder->transform());
    EXPECT_EQ(w.Find("Canvas/Ok"), nullptr);  // no longer a root
    EXPECT_EQ(w.Find("Holder/Canvas/Ok"), ok);
    EXPECT_EQ(sceneRoots(scene), scene->GetRootGameObjects());
    // Puts Canvas back among the roots, and the short path works again.
    canvas->transform()->SetParent(nullptr);
    EXPECT_EQ(w.Find("Canvas/Ok"), ok);
    EXPECT_EQ(sceneRoots(scene), scene->GetRootGameObjects());
    w.Destroy(canvas);
    // The destruction is looked for only after this step. Ok goes with its parent, which leaves
    // Holder as the single root.
    w.Step(0.1f);
    EXPECT_EQ(w.Find("Canvas/Ok"), nullptr);
    EXPECT_EQ(sceneRoots(scene), scene->GetRootGameObjects());
    ASSERT_EQ(sceneRoots(scene).size(), 1u);
}

TEST(Determinism, SameSeedSameTrace) {
    // Runs a whole world from one seed and returns the hash of its trace, so two runs can be
    // compared by one number.
    auto run = [](std::uint32_t seed) {
        World w({.seed = seed});
        struct Walker : Component {
            void Update() override {
                // Braced values are evaluated from left to right, so the two draws come in a fixed
                // order. As plain function arguments their order would be open, and the same seed
                // could give different walks.
                transform()->Translate({Random::Range(-1.0f, 1.0f), 0, Random::Range(0, 3)});
                // About one update in ten leaves a line: 5 walkers over 200 steps make 1000
                // updates, so some 100 positions go into the hash.
                if (Random::value() < 0.1f)
                    world().trace().Add(world().time().frameCount,
                                        fmt::format("walker at {:.4f}", transform()->position().x));
            }
        };
        for (int i = 0; i < 5; ++i) w.CreateObject("w")->AddComponent<Walker>();
        for (int i = 0; i < 200; ++i) w.Step(1.0f / 60);
        return w.trace().Hash();
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

// Whole-number ranges leave out the upper end, so Range(0, 3) gives 0, 1 or 2, while float ranges
// may reach it.
TEST(RandomRanges, EndsAreAsDocumented) {
    RandomGenerator g(42);
    bool sawTop = false;
    for (int i = 0; i < 20000; ++i) {
        int v = g.Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        float f = g.Range(2.0f, 4.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 4.0f);
        float u = g.value();
        sawTop |= u == 1.0f;
        // The small slack allows for rounding in the length of a point on the surface.
        ASSERT_LE(glm::length(g.insideUnitSphere()), 1.0f + 1e-5f);
    }
    // An empty or reversed range returns its first argument instead of failing.
    EXPECT_EQ(g.Range(5, 5), 5);
    EXPECT_EQ(g.Range(5, 1), 5);
    (void)sawTop;
}

}  // namespace

namespace {

// Realtime counts from the clock's reading when the world was made: it starts at 0 although the
// clock starts at 1000. The two steps of 0.5 add nothing, and only the 2 seconds put on the clock
// show up.
TEST(WorldClocks, InjectedMonotonicClockDrivesRealtime) {
    auto clock = std::make_shared<ManualClock>(1000);
    World w({.monotonic = clock});
    w.Step(0.5f);
    EXPECT_DOUBLE_EQ(w.time().realtimeSinceStartup, 0.0) << "an injected clock is not advanced by the frame loop";
    clock->AdvanceSeconds(2);
    w.Step(0.5f);
    EXPECT_DOUBLE_EQ(w.time().realtimeSinceStartup, 2.0);
    EXPECT_EQ(w.wall().UnixTicks(), 0) << "without a wall clock the device date is fixed";
}

}  // namespace
