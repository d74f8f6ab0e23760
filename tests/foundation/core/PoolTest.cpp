/*
 * Exercises object pooling at three levels: a bare Pool fed by a factory, component pools that
 * build copies of a registered template, and the PoolManager behind the static Poolable calls. A
 * template must be registered in the world before a pool asks for it by name. An object then goes
 * through take, use and return, and its active flag and parent show which state it is in. Misuse
 * is read back from the fixture's errors list, whose order matters because the checks index into
 * it.
 */
#include <gtest/gtest.h>

#include "foundation/core/CoreFixture.hpp"
#include "foundation/core/Pool.hpp"
#include "foundation/core/PoolManager.hpp"
#include "foundation/core/Poolable.hpp"
#include "foundation/core/SelfDestroyTimer.hpp"
#include "platform/core/GameObject.hpp"

namespace qm::test {
namespace {

TEST(PoolTest, StartsEmptyAndTakesTheLastReturned) {
    int made = 0;
    // The 5 builds nothing up front: AllCount is still 0, and the factory first runs at the first
    // Get, which yields 1.
    Pool<int> pool([&] { return ++made; }, 5);
    EXPECT_EQ(pool.AllCount(), 0u);
    EXPECT_EQ(pool.Get(), 1);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(pool.Get(), 2);
    EXPECT_TRUE(pool.Return(1));
    EXPECT_TRUE(pool.Return(2));
    EXPECT_EQ(pool.Get(), 2);  // last in, first out
    int resets = 0;
    // Item 2 is out again, so the free item is 1; the callback runs once, on that reused item.
    EXPECT_EQ(pool.Get([&](int&) { ++resets; }), 1);
    EXPECT_EQ(resets, 1);
    pool.ReturnAll();
    EXPECT_EQ(pool.AvailableCount(), 2u);
}

struct PoolFixture : CoreFixture {
    void SetUp() override {
        CoreFixture::SetUp();
        w->RegisterTemplate("Drop", [](platform::World& world, platform::Transform* parent) {
            auto* go = world.CreateObject("Drop", parent);
            go->AddComponent<Poolable>()->initialPoolCapacity = 3;
            return go;
        });
        w->RegisterTemplate("Plain", [](platform::World& world, platform::Transform* parent) {
            return world.CreateObject("Plain", parent);
        });
    }
};

TEST_F(PoolFixture, MisuseIsReportedAndChangesNothing) {
    Pool<int> pool([] { return 7; });
    int a = pool.Get();
    EXPECT_TRUE(pool.Return(a));
    EXPECT_FALSE(pool.Return(a));  // twice
    EXPECT_FALSE(pool.Return(99));  // never of this pool
    EXPECT_EQ(pool.AvailableCount(), 1u);
    // Each refused Return logs one error, at indexes 0 and 1. The pool without a factory then adds
    // two more for its single Get and falls back to a default int, 0.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind("Trying to return an item to a pool that does not contain it: ", 0), 0u);

    Pool<int> noFactory(Pool<int>::Factory{});
    EXPECT_EQ(noFactory.Get(), 0);
    EXPECT_NE(errors[2].find("factory"), std::string::npos);
    EXPECT_EQ(errors[3], "Failed to grow pool");

    // A factory that yields an empty handle must not leave an empty element behind, so AllCount
    // stays 0.
    ComponentPool<Poolable> empty([] { return platform::Ref<Poolable>{}; });
    EXPECT_FALSE(empty.Get());
    EXPECT_EQ(empty.AllCount(), 0u);
}

TEST_F(PoolFixture, TemplatePoolStartsWithInactiveCopies) {
    auto* holder = w->CreateObject("holder");
    int initialised = 0;
    // Unlike the bare Pool, this one fills itself while being constructed: the callback has run
    // for all 10 copies before the first Get.
    AutoComponentTemplatePool<Poolable> pool(
        "Drop",
        [&](platform::Ref<Poolable>& p) {
            ++initialised;
            p->transform()->SetParent(holder->transform(), false);
        },
        {}, 10);
    EXPECT_EQ(pool.AllCount(), 10u);
    EXPECT_EQ(initialised, 10);
    for (const auto& e : pool.All()) {
        EXPECT_FALSE(e->gameObject()->activeSelf());
        EXPECT_EQ(e->transform()->parent(), holder->transform());
    }
    platform::Ref<Poolable> taken = pool.Get();
    EXPECT_TRUE(taken->gameObject()->activeSelf());
    // Return empties the handle passed to it, so the raw pointer is what can still prove that the
    // next Get yields the same object.
    Poolable* raw = taken.get();
    EXPECT_TRUE(pool.Return(taken));
    EXPECT_FALSE(raw->gameObject()->activeSelf());
    EXPECT_FALSE(taken) << "a returned element begins a new life";
    platform::Ref<Poolable> again = pool.Get();
    EXPECT_EQ(again.get(), raw);
    EXPECT_NE(again, taken);
}

TEST_F(PoolFixture, ManagerPoolsByTemplateAndPoolablesFindTheirWayBack) {
    auto* go = w->CreateObject("PoolManager");
    auto* pm = go->AddComponent<PoolManager>();
    // One error and one pool remain from three entries: the empty name is skipped without a
    // report.
    pm->poolables = {"Drop", "", "Drop"};
    Step();  // Start: the second "Drop" is reported, the first pool kept
    EXPECT_EQ(errors.size(), 1u);
    ASSERT_EQ(pm->m_Pools.size(), 1u);
    EXPECT_EQ(pm->m_Pools.at("Drop")->AllCount(), 3u);  // the template's own capacity

    auto* room = w->CreateObject("room");
    platform::GameObject* drop = Poolable::TryGetPoolable("Drop");
    ASSERT_NE(drop, nullptr);
    EXPECT_TRUE(drop->activeSelf());
    drop->transform()->SetParent(room->transform());
    Poolable::TryPool(drop);
    EXPECT_FALSE(drop->activeSelf());
    EXPECT_EQ(drop->transform()->parent(), go->transform());
    // The pool still has two untouched copies, but the last one returned is handed out first.
    EXPECT_EQ(Poolable::TryGetPoolable("Drop"), drop);

    // A template the manager did not list gets its pool on first use.
    EXPECT_NE(pm->GetPoolable("Drop"), nullptr);
    // Without a pool manager a plain copy is made and destroyed.
    auto* plain = Poolable::TryGetPoolable("Plain");
    ASSERT_NE(plain, nullptr);
    Poolable::TryPool(plain);
    Step();
    EXPECT_FALSE(plain == w->Find("Plain"));
}

TEST_F(PoolFixture, SecondSingletonDestroysItsOwnObject) {
    auto* first = w->CreateObject("pm1")->AddComponent<PoolManager>();
    w->CreateObject("pm2")->AddComponent<PoolManager>();
    Step();
    EXPECT_EQ(PoolManager::_this.get(), first);
    EXPECT_EQ(w->Find("pm2"), nullptr);
    w->Destroy(first->gameObject());
    Step();
    EXPECT_FALSE(PoolManager::instanceExists());
}

TEST_F(PoolFixture, SelfDestroyTimerReturnsAPooledObjectAndRecountsWhenTakenAgain) {
    w->RegisterTemplate("Spark", [](platform::World& world, platform::Transform* parent) {
        auto* go = world.CreateObject("Spark", parent);
        go->AddComponent<Poolable>()->initialPoolCapacity = 1;
        go->AddComponent<SelfDestroyTimer>()->time = 1;
        return go;
    });
    w->CreateObject("PoolManager")->AddComponent<PoolManager>();
    Step();
    platform::GameObject* spark = Poolable::TryGetPoolable("Spark");
    // 11 steps outlast the timer's 1 second. After the second take, 5 steps leave the object
    // active and 6 more, 11 again, send it back; a count carried over from the first life would
    // end it sooner.
    Steps(11);
    EXPECT_FALSE(spark->activeSelf());  // back in its pool, not destroyed
    EXPECT_EQ(Poolable::TryGetPoolable("Spark"), spark);
    Steps(5);
    EXPECT_TRUE(spark->activeSelf());  // counting afresh from the new take
    Steps(6);
    EXPECT_FALSE(spark->activeSelf());
}

}  // namespace
}  // namespace qm::test
