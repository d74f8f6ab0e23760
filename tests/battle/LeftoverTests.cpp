// The spinning wheel, the self-contained special-state list and the circling orbs.
#include <cmath>

#include "battle/Bullet_Circle.hpp"
#include "battle/Effect.hpp"
#include "battle/EffectManager.hpp"
#include "battle/GameManager.hpp"
#include "battle/Roulette.hpp"
#include "battle/RunTestSupport.hpp"
#include "battle/SpecialStateControl.hpp"
#include "content/battle/weapons/WeaponContent.hpp"
#include "foundation/tables/StageRows.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/nav/NavMeshGeometry.hpp"
#include "platform/nav/NavMeshWorld.hpp"
#include "progress/GameDataManager.hpp"

namespace qm::test {
namespace {

// Checks three unrelated battle parts and, at the end, a walkable-point query, each on objects
// created in the run fixture's world. Time moves by Frame and Seconds, and the expected values
// count 60 frames to the second: 120 frames for the wheel's wait, 30 for half a second of orb
// rotation. The state list test is one running sequence on a single object, so its cases depend on
// their order.
class Leftover : public RunFixture {};

float ZAngle(platform::Transform* t) { return t->localEulerAngles().z; }

TEST_F(Leftover, RouletteWaitsTwoSecondsThenDecaysItsSpeedUntilNegligible) {
    auto* wheel = w->CreateObject("Wheel")->AddComponent<Roulette>();
    Frame();  // Start: the spin of iSelect 0
    // 1.9 s is still inside the wait; the 0.2 s added below crosses the two-second mark.
    Seconds(1.9f);
    EXPECT_EQ(wheel->Speed(), 0.0f);
    EXPECT_NEAR(ZAngle(wheel->transform()), 0.0f, 1e-3f);
    Seconds(0.2f);
    ASSERT_GT(wheel->Speed(), 0.0f);
    // iSelect 0 starts at 0 x 60 + 3600 = 3600, and the decay lowers it from there.
    EXPECT_LE(wheel->Speed(), 3600.0f);
    float prev = wheel->Speed();
    Frame();
    EXPECT_NEAR(wheel->Speed(), prev * 0.96f, 1e-2f);

    // A new spin starts from iSelect x 60 + 3600 after its own wait.
    wheel->SetData({}, 2);
    int frames = 0;
    // The bound of 600 frames ends the loop if the wheel does not start, so the test fails on the
    // count instead of hanging.
    while (wheel->Speed() == 0.0f && frames < 600) {
        Frame();
        ++frames;
    }
    EXPECT_NEAR(frames, 120, 1);
    // The loop stops on the first frame with a speed, before any decay: 2 x 60 + 3600 = 3720.
    EXPECT_FLOAT_EQ(wheel->Speed(), 3720.0f);
    // 3720 x 0.96^n <= 0.01 after about 315 turning frames.
    Seconds(6.0f);
    EXPECT_EQ(wheel->Speed(), 0.0f);
    float rest = ZAngle(wheel->transform());
    Seconds(1.0f);
    EXPECT_EQ(ZAngle(wheel->transform()), rest);
}

TEST_F(Leftover, SpecialStateControlKeepsItsListAndTheInvincibleVisual) {
    using S = EnemySpecialState;
    auto* owner = w->CreateObject("Object");
    auto* ctl = owner->AddComponent<SpecialStateControl>();
    struct Case {
        const char* what;
        void (*act)(SpecialStateControl&);
        std::vector<S> list;
        bool effect, stop, hide;
    };
    // Each case starts from what the one before left. When ICE is deleted and STUN set, HIDE and
    // STONE are still listed ahead of STUN, since new states go to the end. The effect outlasts
    // INVINCIBLE while STONE remains.
    const Case cases[] = {
        {"ice stops", [](SpecialStateControl& c) { c.SetSpecialState(S::ICE); }, {S::ICE}, false, true, false},
        {"no duplicates", [](SpecialStateControl& c) { c.SetSpecialState(S::ICE); }, {S::ICE}, false, true, false},
        {"hide", [](SpecialStateControl& c) { c.SetSpecialState(S::HIDE); }, {S::ICE, S::HIDE}, false, true, true},
        {"invincible shows", [](SpecialStateControl& c) { c.SetSpecialState(S::INVINCIBLE); },
         {S::ICE, S::HIDE, S::INVINCIBLE}, true, true, true},
        {"stone", [](SpecialStateControl& c) { c.SetSpecialState(S::STONE); },
         {S::ICE, S::HIDE, S::INVINCIBLE, S::STONE}, true, true, true},
        {"stone keeps the visual", [](SpecialStateControl& c) { c.DeleteSpecialState(S::INVINCIBLE); },
         {S::ICE, S::HIDE, S::STONE}, true, true, true},
        {"absent delete", [](SpecialStateControl& c) { c.DeleteSpecialState(S::FIRE); },
         {S::ICE, S::HIDE, S::STONE}, true, true, true},
        {"stun stops", [](SpecialStateControl& c) { c.DeleteSpecialState(S::ICE); c.SetSpecialState(S::STUN); },
         {S::HIDE, S::STONE, S::STUN}, true, true, true},
        {"all delete", [](SpecialStateControl& c) { c.AllDeleteSpecialState(); }, {}, false, false, false},
        {"invincible again", [](SpecialStateControl& c) { c.SetSpecialState(S::INVINCIBLE); }, {S::INVINCIBLE}, true,
         false, false},
        {"delete hides", [](SpecialStateControl& c) { c.DeleteSpecialState(S::INVINCIBLE); }, {}, false, false, false},
    };
    // Remembers the last visual, because _effect is empty once the state ends and the test still
    // has to see that object inactive.
    platform::GameObject* shown = nullptr;
    for (const Case& c : cases) {
        c.act(*ctl);
        EXPECT_EQ(ctl->_listSpecialState, c.list) << c.what;
        EXPECT_EQ(static_cast<bool>(ctl->_effect), c.effect) << c.what;
        EXPECT_EQ(ctl->IsStop(), c.stop) << c.what;
        EXPECT_EQ(ctl->IsHide(), c.hide) << c.what;
        for (S s : c.list) EXPECT_TRUE(ctl->IsSpecialState(s)) << c.what;
        if (Effect* e = ctl->_effect.get()) {
            shown = e->gameObject();
            EXPECT_TRUE(shown->activeSelf()) << c.what;
            EXPECT_EQ(e->_transTarget.get(), owner) << c.what;
        } else if (shown) {
            EXPECT_FALSE(shown->activeSelf()) << c.what;
        }
    }
    EXPECT_EQ(EffectManager::_this->_listSlimeInvincible.size(), 1u);  // the freed visual was reused
}

TEST_F(Leftover, CirclingOrbsShareTheRecordAndFollowTheirTarget) {
    if (!w->HasTemplate(content::battle::kCircleTemplateName)) content::battle::RegisterWeapons(*w);
    platform::GameObject* go = w->Instantiate(content::battle::kCircleTemplateName);
    ASSERT_NE(go, nullptr);
    auto* circle = go->GetComponent<Bullet_Circle>();
    ASSERT_NE(circle, nullptr);
    auto record = std::make_shared<PlayerBulletData>();
    record->_iAttack = 40;
    // The value 1.5 is each orb's distance from the centre: x is -1.5 for the first and 1.5 for
    // the second. Static storage keeps the row alive after the test body returns.
    static const CoeData rows[] = {{Bullet_Circle::kOrbOffsetCoe, "orb", 1.5f}};
    GameDataManager::_this->_listCoeData = rows;
    circle->SetPlayerBulletData(record);
    const float v = 1.5f;
    for (int i = 0; i < 2; ++i) {
        Bullet_Circle_Orb* orb = circle->_orb[i].get();
        ASSERT_NE(orb, nullptr);
        EXPECT_EQ(orb->GetPlayerBulletData(), record);  // by reference, not a copy
        EXPECT_EQ(orb->GetOwner(), "Player");
        EXPECT_FLOAT_EQ(orb->transform()->localPosition().x, i == 0 ? -v : v);
    }
    EXPECT_EQ(circle->GetPlayerBulletData(), nullptr);
    // A change to the shared record after the hand-over must show through the orb: 40 becomes 55
    // with no new SetPlayerBulletData call.
    record->_iAttack = 55;
    EXPECT_EQ(circle->_orb[1]->GetPlayerBulletAtk(), 55);

    circle->SetParent(playerGo->transform());
    circle->Play();
    circle->Play();  // a second Play starts no second rotation
    // Half a second gives 31 turns of 3 degrees, 93 in all; a second rotation running alongside
    // would double that.
    Seconds(0.5f);
    EXPECT_EQ(go->transform()->position(), playerGo->transform()->position());
    // The routine turns once as it starts, then on each of the 30 frames.
    EXPECT_NEAR(go->transform()->localEulerAngles().y, 31 * 3.0f, 0.01f);

    playerGo->transform()->SetPosition({3, 0, 4});
    Frame();
    EXPECT_EQ(go->transform()->position(), playerGo->transform()->position());

    go->SetActive(false);
    // Deactivating clears the flag. Were it left set, the object would come back marked as
    // rotating although its rotation had ended.
    EXPECT_FALSE(circle->_bRotation);
    go->SetActive(true);
    circle->Play();
    EXPECT_TRUE(circle->_bRotation);
}

}  // namespace
}  // namespace qm::test

namespace qm::test {
namespace {

// Rooms are islands of one walkable mesh: the probe answers for the room of the point asked
// about, wherever the probe itself stood.
TEST_F(Leftover, AWalkablePointIsFoundInTheRoomOfThePointAskedAbout) {
    platform::NavMeshGeometry floors;
    // Two 10 x 10 floors with 90 units between them, one around the origin and one around x = 100.
    floors.AddFloor(-5, -5, 5, 5);
    floors.AddFloor(95, -5, 105, 5);
    ASSERT_TRUE(w->Get<platform::NavMeshWorld>().Build(floors));
    platform::GameObject* go = w->CreateObject("GameManagerProbe");
    auto* agent = go->AddComponent<platform::NavMeshAgent>();
    agent->SetEnabled(false);
    auto* gm = go->AddComponent<GameManager>();
    gm->_navagent = agent;  // asked before the battle starts: the query alone
    // The point is 2 beyond the second floor's edge at z = 5, so the answer has to be pulled back
    // onto that floor. An x above 94 tells it apart from the first floor, which ends at x = 5.
    const platform::Vector3 found = gm->FindEnablePosition({100, 0, 7}, 0.5f);
    EXPECT_GT(found.x, 94.0f) << "not the probe's own room";
    EXPECT_LT(found.z, 5.1f);
}

}  // namespace
}  // namespace qm::test
