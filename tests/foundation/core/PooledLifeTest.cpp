// A pooled battle object's lives, as the battle sees them at 1/60 s frames: handles kept by
// others read empty once it went back, its own wiring lasts, and the engine's queues keep it.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/core/Pool.hpp"
#include "foundation/core/PoolManager.hpp"
#include "foundation/core/Poolable.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/World.hpp"
#include "support/BattleFixture.hpp"

namespace qm::test {
namespace {

using platform::Ref;

struct Hurtbox : platform::Component {};

// A pooled enemy wired by its template: a hurt box on a child, found in Awake.
struct Foe : Poolable {
    Ref<Hurtbox> hurtbox;       // wiring made before the pool adopted it
    Ref<Hurtbox> startWired;    // wiring made in its first life's Start
    Ref<Foe> signedUp;          // what it handed to others in Start: of that life
    int starts = 0;
    void Awake() override { hurtbox = GetComponentInChildren<Hurtbox>(); }
    void Start() override {
        ++starts;
        startWired = GetComponentInChildren<Hurtbox>();
        signedUp = this;
    }
};

struct PooledLife : BattleFixture {
    void SetUp() override {
        BattleFixture::SetUp();
        w->RegisterTemplate("Foe", [](platform::World& world, platform::Transform* parent) {
            auto* go = world.CreateObject("Foe", parent);
            go->AddComponent<Foe>()->initialPoolCapacity = 2;
            world.CreateObject("Relay", go->transform())->AddComponent<Hurtbox>();
            return go;
        });
        manager = w->CreateObject("PoolManager")->AddComponent<PoolManager>();
        Frame();
    }
    Foe* Spawn() { return Poolable::TryGetPoolable<Foe>("Foe"); }
    PoolManager* manager = nullptr;
};

TEST_F(PooledLife, HandlesKeptByOthersReadEmptyOnceTheObjectWentBack) {
    Foe* foe = Spawn();
    ASSERT_NE(foe, nullptr);
    Frame();
    Ref<Foe> target(foe);                                 // a projectile's target
    Ref<Hurtbox> hit(foe->hurtbox.get());                 // a stale "hit enemy"
    Ref<platform::GameObject> object(foe->gameObject());  // an object handle
    const auto id = foe->instanceId();
    foe->Repool();
    EXPECT_FALSE(target);
    EXPECT_FALSE(hit);
    EXPECT_FALSE(object);
    EXPECT_TRUE(target == nullptr);
    Frame();
    Foe* again = Spawn();
    ASSERT_EQ(again, foe) << "the pool hands out the same object";
    Frame();
    EXPECT_FALSE(target) << "taken again: still not the earlier life";
    EXPECT_NE(again->instanceId(), id);
    EXPECT_NE(Ref<Foe>(again), target) << "identity, not the pointer";
    EXPECT_EQ(Ref<Foe>(again), Ref<Foe>(again));
    EXPECT_TRUE(again->hurtbox) << "its own wiring follows it";
    EXPECT_TRUE(again->startWired) << "wiring made in Start too";
    EXPECT_FALSE(again->signedUp) << "a handle to itself made in Start is of that life";
    EXPECT_EQ(again->starts, 1);
    EXPECT_TRUE(errors.empty());
}

TEST_F(PooledLife, UsingAnEmptyHandleIsALoggedErrorThatEndsOnlyThatCall) {
    struct Shooter : platform::Component {
        Ref<Foe> target;
        int updates = 0;
        void Update() override {
            ++updates;
            target->transform();  // no check: a bug the log must show
        }
    };
    Foe* foe = Spawn();
    auto* shooter = w->CreateObject("Shooter")->AddComponent<Shooter>();
    shooter->target = foe;
    Frame();
    EXPECT_TRUE(errors.empty());
    foe->Repool();
    Frames(2);
    EXPECT_EQ(shooter->updates, 3) << "the game goes on";
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Ref<qm::test::(anonymous namespace)::Foe> was used while empty"), std::string::npos)
        << errors[0];
    EXPECT_THROW(*shooter->target, platform::EmptyRefError);
}

TEST_F(PooledLife, ADestroyQueuedInAnEarlierLifeStillHappens) {
    Foe* foe = Spawn();
    Frame();
    foe->Repool();
    Foe* again = Spawn();
    platform::GameObject* relay = again->hurtbox->gameObject();
    w->Destroy(relay);
    again->Repool();  // a new life before the end of the frame
    Frame();
    EXPECT_FALSE(again->hurtbox) << "the destroy queued in the earlier life still happens";
    EXPECT_TRUE(errors.empty());
}

TEST_F(PooledLife, ReturningAStaleHandleIsRefused) {
    AutoComponentTemplatePool<Foe> pool("Foe", 1);
    Ref<Foe> first = pool.Get();
    ASSERT_TRUE(first);
    Ref<Foe> copy = first;
    Foe* raw = first.get();
    EXPECT_TRUE(pool.Return(first));
    EXPECT_FALSE(pool.Return(copy)) << "twice, through a handle of the earlier life";
    AutoComponentTemplatePool<Foe> other("Foe", 1);
    Ref<Foe> stranger = other.Get();
    EXPECT_FALSE(pool.Return(stranger)) << "of another pool";
    EXPECT_TRUE(other.Return(stranger));
    EXPECT_EQ(pool.Get().get(), raw);
    EXPECT_EQ(pool.AvailableCount(), 0u);
    EXPECT_EQ(errors.size(), 2u);
}

}  // namespace
}  // namespace qm::test
