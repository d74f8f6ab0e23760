// HP and shield, invincibility windows and the blink, the four debuffs, the death decision's
// branches and the revive.
#include "battle/PlayerFixture.hpp"
#include "enemy_projectiles/Debuffs.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Renderer.hpp"

namespace qm::test {
namespace {

using A = EnemyProjectileAttribute;

// Makes a new object on each call. That matters because a debuff is taken off by passing the same
// pointer to RemoveDebuffs. A time of 0 gives one without a timer, which lasts until it is
// removed.
std::shared_ptr<Debuffs> MakeDebuff(A attribute, float value, float time) {
    auto d = std::make_shared<Debuffs>();
    d->_eAttribute = attribute;
    d->_fDebuffs_Value = value;
    d->_fDebuffs_Time = time;
    return d;
}

// Each test begins in a started room, with the entry over, the player idle and HP at its full 500.
class PlayerHp : public PlayerWorld {
  protected:
    void SetUp() override {
        PlayerWorld::SetUp();
        StartBattle();  // character 10001: 500 HP
        EnterRoom();
    }
    // The blink is visible only in this material colour, so the tests read it from the first
    // material of the renderer.
    platform::Color Emission() { return player->_renderer->materials().front()->GetColor("_EmissionColor"); }
    // Changes an entry the inventory already has; the lookup result is used without a check, so
    // the number must be found.
    void SetMaterial(const std::string& no, int32_t count) {
        auto m = account->FindGameData_Inven_Mat(no);
        m->_iCount = count;
    }
};

TEST_F(PlayerHp, ShieldTakesDamageBeforeHp) {
    struct Case {
        int32_t shield, change;
        int32_t shieldAfter, hpAfter;
    };
    // The third case shows the overflow: of 80 damage the shield takes 50 and the remaining 30
    // come off the HP, leaving 470. In the last one a heal at full HP changes neither value.
    const Case cases[] = {
        {50, -30, 20, 500}, {50, -50, 0, 500}, {50, -80, 0, 470}, {0, -80, 0, 420}, {50, 40, 50, 500},
    };
    for (const Case& c : cases) {
        // Each case starts again from full HP, as the one before may have lowered it.
        player->SetHp(500);
        player->SetCurrentShield(c.shield);
        player->UseHp(c.change);
        EXPECT_EQ(player->GetCurrentShield(), c.shieldAfter) << c.shield << " " << c.change;
        EXPECT_EQ(player->GetCurrentHp(), c.hpAfter) << c.shield << " " << c.change;
    }
    // The bars show HP and shield together.
    player->SetHp(300);
    player->SetCurrentShield(100);
    PlayerUI& bars = *manager().GetCharacterUI();
    // Both bars are divided by maximum HP plus shield, 500 + 100. HP and shield together give 400
    // / 600, and the HP alone 300 / 600.
    EXPECT_FLOAT_EQ(bars._scrSdGage->GetGageForFill(), 400.0f / 600);
    EXPECT_FLOAT_EQ(bars._scrHPGage->GetGageForFill(), 0.5f);
}

TEST_F(PlayerHp, HealsClampSetHpDoesNotAndTheDeadChangeNothing) {
    player->SetHp(490);
    // 490 + 100 would be 590 and is cut to the maximum of 500. SetHp below stores its number as it
    // is, even above the maximum.
    player->UseHp(100);
    EXPECT_EQ(player->GetCurrentHp(), 500);
    player->SetHp(9999);
    EXPECT_EQ(player->GetCurrentHp(), 9999);
    player->SetHp(10);
    // Takes exactly the last 10, so reaching 0 already counts as dead. The heal of 300 afterwards
    // is ignored: UseHp cannot bring a dead player back.
    player->UseHp(-10);
    EXPECT_TRUE(player->IsDead());
    EXPECT_EQ(player->GetCurrentHp(), 0);
    player->UseHp(300);
    EXPECT_EQ(player->GetCurrentHp(), 0);
    EXPECT_TRUE(player->IsDead());
}

TEST_F(PlayerHp, TutorialBattleStopsAtOneHp) {
    GameDataDefine::_eMode = Mode::TUTORIAL_BATTLE;
    // The damage is far beyond the 500 HP, yet the tutorial battle keeps the last point, so the
    // player cannot die there.
    player->UseHp(-100000);
    EXPECT_EQ(player->GetCurrentHp(), 1);
    EXPECT_FALSE(player->IsDead());
}

TEST_F(PlayerHp, InvincibilityWindowsNeverShorten) {
    struct Case {
        float left, window;
        bool bNew;
        float expected;
    };
    // While a window runs, only a call with bNew set and a longer time replaces it: 0.3 becomes
    // 1.5. Without bNew the 0.3 stays even though 0.5 is longer, and with bNew a shorter 0.5 does
    // not cut down 1.2. With nothing running, either kind starts a window.
    const Case cases[] = {{1.2f, 0.5f, false, 1.2f},
                          {0.3f, 1.5f, true, 1.5f},
                          {0, 0.5f, false, 0.5f},
                          {1.2f, 0.5f, true, 1.2f},
                          {0.3f, 0.5f, false, 0.3f}};
    for (const Case& c : cases) {
        player->_fInvincibleTime = c.left;
        player->Invincible(c.bNew, c.window);
        // Checked before a frame is stepped, so the remaining time has not begun to count down.
        EXPECT_FLOAT_EQ(player->_fInvincibleTime, c.expected) << c.left << " " << c.window << " " << c.bNew;
        EXPECT_TRUE(player->IsInvincible());
    }
}

TEST_F(PlayerHp, InvincibilityBlinksEveryTenthOfASecondAndStopsWhilePaused) {
    player->Invincible(false, GameDataDefine::_gNormalInvincibleTime);
    int flips = 0;
    platform::Color last = Emission();
    // Twenty frames are a third of a second, room for about three changes at one per tenth; two
    // are demanded so that the exact starting frame does not matter.
    for (int i = 0; i < 20; ++i) {
        Step(1);
        if (!(Emission() == last)) ++flips;
        last = Emission();
    }
    EXPECT_GE(flips, 2);
    time->Pause();
    const float left = player->_fInvincibleTime;
    // The world keeps stepping for a full second here. What stands still is the game's own clock,
    // which the window has to follow.
    Step(60);
    EXPECT_FLOAT_EQ(player->_fInvincibleTime, left) << "the window does not run out while paused";
    time->Play();
    StepSeconds(0.5f);
    EXPECT_FALSE(player->IsInvincible());
    // The blink may be in either phase when the window ends, so the end has to put the colour back
    // to black or the player would stay lit.
    EXPECT_EQ(Emission(), platform::Color::Black());
}

TEST_F(PlayerHp, SlowDebuffsApplyOnceAndRunOut) {
    // The texts shown with the debuffs. A slowed movement is expected to show the second of them.
    player->values = {"Sand!", "Slow!", "Tired!"};
    const float speed = player->GetMoveSpeed();
    auto first = MakeDebuff(A::SLOW_MOVE, 0.5f, 1.0f);
    player->Debuffs(first);
    // The stored value is the part taken away from the speed: 0.5 halves it, and once it is back
    // at 0 the full speed returns.
    EXPECT_FLOAT_EQ(player->GetMoveSpeed(), speed * 0.5f);
    EXPECT_TRUE(manager()._effectDebuffMoveSlow->activeSelf());
    ASSERT_EQ(texts->_listShown.size(), 1u);
    EXPECT_EQ(texts->_listShown[0].text, "Slow!");
    // Stronger and longer than the first, but of the same kind. It is dropped whole: value,
    // duration and text all stay those of the first.
    player->Debuffs(MakeDebuff(A::SLOW_MOVE, 0.9f, 5.0f));
    EXPECT_FLOAT_EQ(player->_fMoveSpeed_Debuffs, 0.5f) << "a second one changes nothing";
    EXPECT_EQ(player->_listDebuffs.size(), 1u);
    EXPECT_EQ(texts->_listShown.size(), 1u);

    player->Debuffs(MakeDebuff(A::SLOW_ATKS, 0.25f, 0.5f));
    EXPECT_FLOAT_EQ(player->_fAtkSpeed_Debuffs, 0.25f);
    // Past the attack slow's 0.5 s but short of the move slow's 1 s, which shows that each debuff
    // has its own timer.
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(player->_fAtkSpeed_Debuffs, 0) << "its time ran out";
    EXPECT_FALSE(manager()._effectDebuffAtkSSlow->activeSelf());
    EXPECT_FLOAT_EQ(player->_fMoveSpeed_Debuffs, 0.5f);
    // 1.1 s in total. Had the second move slow extended the first to 5 s, the speed would still be
    // halved here.
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(player->GetMoveSpeed(), speed);
    EXPECT_TRUE(player->_listDebuffs.empty());
    EXPECT_FALSE(manager()._effectDebuffMoveSlow->activeSelf());
}

TEST_F(PlayerHp, SandShortensTheFireRangeUntilTheAreaIsLeft) {
    Player_Fire& fire = *manager().GetPlayerFire();
    auto sand = MakeDebuff(A::SAND, 3, 0);
    player->Debuffs(sand);
    EXPECT_FLOAT_EQ(fire._fDebuffRange, 3);
    // Far longer than any frame delay, to show that a time of 0 means no limit rather than ending
    // at once.
    StepSeconds(2);
    EXPECT_FLOAT_EQ(fire._fDebuffRange, 3) << "no timer: it lasts until removed";
    player->RemoveDebuffs(sand);
    EXPECT_FLOAT_EQ(fire._fDebuffRange, 0);
}

TEST_F(PlayerHp, OverlappingAttackLimitAreasBlockFiringUntilBothAreLeft) {
    Player_Fire& fire = *manager().GetPlayerFire();
    // Two separate objects of the same kind, as from two areas that overlap. Unlike the slows,
    // both are kept.
    auto a = MakeDebuff(A::ATK_LIMIT, 0, 0), b = MakeDebuff(A::ATK_LIMIT, 0, 0);
    player->Debuffs(a);
    player->Debuffs(b);
    // Adding the same object again does not enter it twice; otherwise one RemoveDebuffs(b) would
    // leave an entry behind and firing would stay blocked.
    player->Debuffs(b);
    EXPECT_EQ(player->_listDebuffs.size(), 2u);
    EXPECT_TRUE(fire._bPlayerFireCancle);
    EXPECT_TRUE(manager()._effectDebuffAtkCancle->activeSelf());
    player->RemoveDebuffs(a);
    EXPECT_TRUE(fire._bPlayerFireCancle);
    player->RemoveDebuffs(b);
    EXPECT_FALSE(fire._bPlayerFireCancle);
    EXPECT_FALSE(manager()._effectDebuffAtkCancle->activeSelf());
}

TEST_F(PlayerHp, DreamcatcherIgnoresEveryDebuff) {
    player->values = {"Sand!", "Slow!", "Tired!"};
    // Written straight into the acquired list, so no relic has to be picked up. With it, not even
    // the debuff's text appears.
    relics->_listAcquireRelicTemper = {RelicTemper::DREAMCATCHER};
    for (A a : {A::SAND, A::SLOW_MOVE, A::SLOW_ATKS, A::ATK_LIMIT}) player->Debuffs(MakeDebuff(a, 0.5f, 1));
    EXPECT_TRUE(player->_listDebuffs.empty());
    EXPECT_FLOAT_EQ(player->_fMoveSpeed_Debuffs, 0);
    EXPECT_TRUE(texts->_listShown.empty());
}

TEST_F(PlayerHp, DeathClipEndsInTheDeathDecision) {
    // This slow has no timer, so its disappearance below can only come from the death.
    player->Debuffs(MakeDebuff(A::SLOW_MOVE, 0.5f, 0));
    player->UseHp(-1000);
    ASSERT_TRUE(player->IsDead());
    // Losing the last HP only marks the player as dead. The clean-up and the death clip start with
    // this separate call.
    player->Dead();  // the damage rules' call
    EXPECT_FALSE(player->GetCollider()->enabled());
    EXPECT_TRUE(player->_listDebuffs.empty());
    EXPECT_FLOAT_EQ(player->_fMoveSpeed_Debuffs, 0);
    EXPECT_TRUE(stick()._bStop);
    EXPECT_FALSE(manager().GetPlayerFire()->_goLockOn->activeSelf());
    EXPECT_EQ(player->_anim->GetInteger("iState"), 6);
    // No popup yet: the decision waits for the end of the clip. The two counts are added because
    // this test does not care which of the popups comes, only that exactly one does.
    EXPECT_EQ(popups->_iFinishCount + popups->_iReviveCount, 0);
    StepSeconds(1.3f);
    EXPECT_EQ(popups->_iFinishCount + popups->_iReviveCount, 1) << "the clip's end decided";
    EXPECT_TRUE(time->IsPause());
}

// Walks through the decision in its order of precedence: extra life first, then whether the run's
// revive is used up, then whether the player can pay with cash or a revive water. The ad is
// covered by the next test, as it involves a draw.
TEST_F(PlayerHp, DeathDecisionBranches) {
    struct Case {
        const char* what;
        bool relic, usedRevive;
        int64_t cash;
        int32_t runCash, water, ads;
        int revivePopups, finishPopups;
        bool paused;
    };
    // The price boundary is 30, counted over account and run cash together: 29 + 1 is enough, 29
    // alone is not. In the second row there is plenty of cash, a water and an ad, yet the run ends
    // because its revive is already taken.
    const Case cases[] = {
        {"an unused extra life revives at once", true, false, 0, 0, 0, 0, 0, 0, false},
        {"the run's revive was taken", false, true, 100, 0, 1, 1, 0, 1, true},
        {"30 cash pays", false, false, 30, 0, 0, 0, 1, 0, true},
        {"account and run cash together pay", false, false, 29, 1, 0, 0, 1, 0, true},
        {"a revive water pays", false, false, 0, 0, 1, 0, 1, 0, true},
        {"cannot pay, no ads left", false, false, 29, 0, 0, 0, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case leaves popup counts, a paused game and possibly a used relic behind,
        // so all of it is reset before the next one.
        popups->_iReviveCount = popups->_iFinishCount = 0;
        time->Play();
        relics->_listAcquireRelicTemper.clear();
        relics->_listUsedRelicTemper.clear();
        if (c.relic) relics->_listAcquireRelicTemper = {RelicTemper::EXTRA_LIFE};
        player->_bRevive_Chance = c.usedRevive;
        account->_inGameData_Normal._iCash = c.cash;
        runInfo->_infoData._iAcquireCash = c.runCash;
        SetMaterial("43001", c.water);
        account->_saveGameDataProgress->_iReviveAd = c.ads;
        // SetHp comes first because UseHp does nothing to a player who is already dead from the
        // case before. DeadFinish is then called directly, which skips the clip.
        player->SetHp(1);
        player->UseHp(-1);
        player->DeadFinish();
        EXPECT_EQ(popups->_iReviveCount, c.revivePopups);
        EXPECT_EQ(popups->_iFinishCount, c.finishPopups);
        EXPECT_EQ(time->IsPause(), c.paused);
        if (c.revivePopups) {
            EXPECT_FALSE(popups->_bReviveAd) << "no ad without an allowance";
        }
        // The extra life shows no popup and does not pause; the player is back at full HP as soon
        // as DeadFinish returns.
        if (c.relic) {
            EXPECT_FALSE(player->IsDead());
            EXPECT_EQ(player->GetCurrentHp(), 500);
        }
    }
}

TEST_F(PlayerHp, WithAnAdLeftAboutHalfTheDeathsOfferTheAd) {
    // One cash short of the price, so payment is out and only the ad can offer a revive.
    account->_inGameData_Normal._iCash = 29;
    account->_saveGameDataProgress->_iReviveAd = 1;
    int adOnly = 0, finish = 0;
    for (int i = 0; i < 200; ++i) {
        // The counts are cleared for each round so that a count of 1 belongs to this round alone.
        popups->_iReviveCount = popups->_iFinishCount = 0;
        player->DeadFinish();
        if (popups->_iReviveCount == 1) {
            EXPECT_TRUE(popups->_bReviveAd);
            ++adOnly;
        }
        finish += popups->_iFinishCount;
    }
    // Each death must lead to exactly one of the two popups; the sum would differ if a round
    // opened none or both.
    EXPECT_EQ(adOnly + finish, 200);
    // With an even draw about 100 of 200 are expected, with a spread of about 7, so the limits of
    // 60 and 140 are very unlikely to be crossed by chance.
    EXPECT_GT(adOnly, 60);
    EXPECT_LT(adOnly, 140);
}

TEST_F(PlayerHp, PaidReviveRestoresThePlayerAndASecondDeathEndsTheRun) {
    account->_inGameData_Normal._iCash = 100;
    player->UseHp(-1000);
    player->Dead();
    StepSeconds(1.3f);
    ASSERT_EQ(popups->_iReviveCount, 1);
    ASSERT_TRUE(time->IsPause());
    // The popup's common revive: the callback with true, then the revive.
    popups->_actionRevive(true);
    // This call does the restoring: it ends the pause and gives back HP, collider, control and
    // lock-on. The checks that follow run before the next frame.
    manager().PlayerRevive();
    EXPECT_FALSE(time->IsPause());
    EXPECT_FALSE(player->IsDead());
    EXPECT_EQ(player->GetCurrentHp(), 500);
    // The revive grants the skill window, not the normal one used for the blink test, and it is
    // compared before a frame has shortened it.
    EXPECT_FLOAT_EQ(player->_fInvincibleTime, GameDataDefine::_gSkillInvincibleTime);
    EXPECT_TRUE(player->GetCollider()->enabled());
    EXPECT_EQ(player->GetPlayerState(), PlayerState::IDLE);
    EXPECT_FALSE(stick()._bStop);
    EXPECT_TRUE(stick()._goJoyStickBg->activeSelf());
    EXPECT_TRUE(manager()._goRevive->activeSelf());
    EXPECT_TRUE(manager().GetPlayerFire()->_goLockOn->activeSelf());
    ASSERT_FALSE(texts->_listShown.empty());
    EXPECT_EQ(texts->_listShown.back().text, "500");
    EXPECT_EQ(texts->_listShown.back().color, GameDataDefine::_gColorHeal);
    // Long enough for both the invincibility and the revive's animation to end, so the second
    // death starts from an ordinary idle state.
    StepSeconds(2);
    EXPECT_FALSE(player->IsInvincible());
    EXPECT_EQ(player->GetPlayerAnimationState(), PlayerAnimationState::IDLE);

    player->UseHp(-1000);
    player->Dead();
    StepSeconds(1.3f);
    // Still the one from the first death. The second goes straight to the finish popup, as the
    // run's single revive has been taken.
    EXPECT_EQ(popups->_iReviveCount, 1);
    EXPECT_EQ(popups->_iFinishCount, 1);
}

}  // namespace
}  // namespace qm::test
