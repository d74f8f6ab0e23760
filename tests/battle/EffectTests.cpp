// The effect store: status visuals handed out only when free (including their ending
// animation), kinds outside the six, look directions, and the single acquire effect.
#include "battle/Effect.hpp"
#include "battle/EffectManager.hpp"
#include "battle/RunTestSupport.hpp"

namespace qm::test {
namespace {

// These tests ask EffectManager for effects and check which object comes back, where it stands and
// when it hides. Status visuals live in a list for each kind and are free while inactive, so the
// caller's activation is what reserves one. Hit effects come from a pool and go back to it by
// themselves, while the acquire effect is one shared object that restarts. Effects that follow the
// player take its position in a frame, so a Frame call comes before those checks.
class EffectTest : public RunFixture {
protected:
    EffectManager& Fx() { return *EffectManager::_this; }
};

TEST_F(EffectTest, AStatusVisualIsNotHandedOutAgainUntilItsEndingAnimationIsOver) {
    platform::GameObject* burn = Fx().FindUnusedStateEffect(0);
    ASSERT_NE(burn, nullptr);
    EXPECT_FALSE(burn->activeSelf());  // the caller activates it
    auto* visual = burn->GetComponent<Effect_State>();
    visual->SetTarget(playerGo->transform());
    burn->SetActive(true);
    Frame();
    EXPECT_EQ(burn->transform()->position(), playerGo->transform()->position());

    visual->DisableAnim();
    Seconds(0.5f);
    platform::GameObject* second = Fx().FindUnusedStateEffect(0);
    // Half a second into the ending animation the first visual is still active and cannot be
    // handed out, so the list grows to two.
    EXPECT_NE(second, burn);
    EXPECT_EQ(Fx()._listBurn.size(), 2u);
    Seconds(0.6f);
    EXPECT_FALSE(burn->activeSelf());
    // After 1.1 s in all the first visual is hidden. The second was never activated and is free as
    // well, so list order decides and no third is made.
    EXPECT_EQ(Fx().FindUnusedStateEffect(0), burn);  // free again, first in list order
    EXPECT_EQ(Fx()._listBurn.size(), 2u);
}

TEST_F(EffectTest, KindsOutsideTheSixMakeNothing) {
    // Valid kinds run from 0 to 5, so -1 and 6 are the nearest values outside.
    for (int kind : {-1, 6, 99}) EXPECT_EQ(Fx().FindUnusedStateEffect(kind), nullptr) << kind;
    for (auto* list : {&Fx()._listBurn, &Fx()._listFrozen, &Fx()._listIntoxication, &Fx()._listStun,
                       &Fx()._listSlimeInvincible, &Fx()._listSlimeAtkUp})
        EXPECT_TRUE(list->empty());
}

TEST_F(EffectTest, AZeroLookDirectionKeepsTheRotationAndOthersTurnTheEffect) {
    platform::GameObject* hit = Fx().FindUnusedHitEffect({1, 0, 1}, {1, 0, 0});
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit->activeSelf());
    EXPECT_EQ(hit->transform()->position(), platform::Vector3(1, 0, 1));
    const platform::Quaternion turned = hit->transform()->rotation();
    const platform::Vector3 forward = turned * platform::Vector3(0, 0, 1);
    EXPECT_NEAR(forward.x, 1.0f, 1e-4f);
    Seconds(0.6f);  // back in its pool after its life
    EXPECT_FALSE(hit->activeSelf());
    // The rotation from the first use is still on the pooled object. A zero vector gives no
    // direction to turn to, so that rotation has to survive, and a reset to the default would show
    // here.
    platform::GameObject* again = Fx().FindUnusedEffect(Fx()._goHitEffectNormal, {0, 0, 0}, platform::Vector3(0, 0, 0));
    ASSERT_EQ(again, hit);  // the pool hands the same object back
    EXPECT_EQ(again->transform()->rotation(), turned);
}

TEST_F(EffectTest, TwoAcquisitionsRestartTheEffectWhichRemembersWhereItWasAtTheSecond) {
    Effect_Acquire_Relic* fx = Fx().GetAcquireRelicEffect();
    ASSERT_NE(fx, nullptr);
    EXPECT_FALSE(fx->gameObject()->activeSelf());  // hidden once the scene starts it
    fx->Play(playerGo->transform());
    Frame();
    EXPECT_EQ(fx->transform()->position(), playerGo->transform()->position());
    playerGo->transform()->SetPosition({4, 0, 4});
    fx->Play(playerGo->transform());
    // The place is stored inside Play, before the effect moves to the player's new point; stored
    // any later, it would be (4, 0, 4).
    EXPECT_EQ(fx->_vec3OriPos, platform::Vector3(0, 0, 10));
    Frame();
    EXPECT_EQ(fx->transform()->position(), platform::Vector3(4, 0, 4));
    fx->ReturnOriPos();
    Frame();
    EXPECT_EQ(fx->transform()->position(), platform::Vector3(0, 0, 10));
}

TEST_F(EffectTest, TheReviveEffectShowsOnThePlayerForTheInvincibleTimeAndNeedsAPlayer) {
    auto* go = w->CreateObject("Revive");
    // The object is built while inactive so that the child is assigned before activation starts
    // the component's work.
    go->SetActive(false);
    auto* revive = go->AddComponent<Effect_Revive>();
    revive->_goEffect = w->CreateObject("Glow", go->transform());
    revive->_goEffect->SetActive(false);
    go->SetActive(true);
    Frames(2);
    EXPECT_TRUE(revive->_goEffect->activeSelf());
    EXPECT_EQ(go->transform()->position(), playerGo->transform()->position());
    Seconds(GameDataDefine::_gSkillInvincibleTime + 0.1f);
    EXPECT_FALSE(revive->_goEffect->activeSelf());

    PlayerManager::_this->_scrPlayer.reset();
    // Switching off and on again gives the component a fresh activation, this time without a
    // player to stand on.
    go->SetActive(false);
    go->SetActive(true);
    Frames(2);
    EXPECT_FALSE(revive->_goEffect->activeSelf());
}

}  // namespace
}  // namespace qm::test
