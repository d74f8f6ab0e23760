// Handles across destruction and pooled lives: what reads empty, what compares equal.
#include <gtest/gtest.h>

#include "platform/core/Component.hpp"
#include "platform/core/World.hpp"
#include "support/BattleFixture.hpp"

using namespace platform;
using qm::test::BattleFixture;

namespace {

// Two empty types, enough to convert handles up to a base and cast them back.
struct Base : Component {};
struct Derived : Base {};

using Handles = BattleFixture;

// A handle made from a pointer after adoption is bound to the life running at that moment. Once
// the next life begins it reads empty, though the object itself is still there.
TEST_F(Handles, APooledLifeEndsTheHandlesMadeInIt) {
    GameObject* go = w->CreateObject("enemy");
    GameObject* child = w->CreateObject("relay", go->transform());
    auto* d = go->AddComponent<Derived>();
    Ref<Derived> wiring(d);  // before adoption: follows every life
    go->AdoptIntoPool();
    auto* late = child->AddComponent<Base>();  // added to an adopted object: belongs to lives
    Ref<Derived> byValue(d);
    Ref<Base> upcast = byValue;
    Ref<Base> lateRef(late);
    Ref<Derived> cast = RefCast<Derived>(Ref<Base>(d));
    // Bound to the object and not to one life, so it still reads child after BeginNewLife.
    Ref<GameObject> every = Ref<GameObject>::EveryLife(child);
    Frame();
    EXPECT_TRUE(byValue && upcast && lateRef && cast && every && wiring);

    go->BeginNewLife();
    EXPECT_FALSE(byValue);
    EXPECT_FALSE(upcast) << "a converted handle keeps the life it names";
    EXPECT_FALSE(cast);
    EXPECT_FALSE(lateRef) << "children are of the same element";
    EXPECT_EQ(every.get(), child);
    EXPECT_EQ(wiring.get(), d);
    // The component is reused, not rebuilt: a handle made now names the new life and finds the
    // same d.
    EXPECT_EQ(Ref<Derived>(d).get(), d);
}

TEST_F(Handles, EqualityIsByObjectAndLife) {
    GameObject* a = w->CreateObject("a");
    GameObject* b = w->CreateObject("b");
    a->AdoptIntoPool();
    Ref<GameObject> a0(a), a0again(a), b0(b), none;
    a->BeginNewLife();
    Ref<GameObject> a1(a), a1again(a);
    w->DestroyImmediate(b);
    Ref<GameObject> b0again(b0), none2;
    // Holds references, so the comparison runs on the handles above and not on copies.
    struct Case {
        const Ref<GameObject>& x;
        const Ref<GameObject>& y;
        bool equal;
        const char* what;
    };
    const Case cases[] = {
        {a0, a0again, true, "one object, one earlier life"},
        {a0, a1, false, "one object, two lives"},
        {a1, a1again, true, "the current life"},
        {b0, a0, false, "two objects that both read empty"},
        {b0, b0again, true, "a destroyed object is still itself"},
        {none, b0, false, "nothing is not a destroyed object"},
        {none, none2, true, "nothing and nothing"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.x == c.y, c.equal) << c.what;
    // Comparing with nullptr asks whether the handle reads empty, unlike comparing two handles: b0
    // equals nullptr here yet differs from none.
    EXPECT_TRUE(a0 == nullptr);
    EXPECT_TRUE(b0 == nullptr);
    EXPECT_TRUE(a1 == a);
    // A raw pointer stands for the object's current life, and a0 was made in the earlier one.
    EXPECT_FALSE(a0 == a);
    EXPECT_NE(a1->instanceId(), 0u);
    EXPECT_THROW(a0->name(), EmptyRefError);
}

}  // namespace
