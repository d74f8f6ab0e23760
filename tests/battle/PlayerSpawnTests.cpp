// The player's start-up, the portal entry chain that starts a room, the exit portal, the
// animation state machine, and the head-up bars.
#include <set>

#include "battle/PlayerFixture.hpp"
#include "battle/PlayerUI_Ammo.hpp"
#include "foundation/tables/JsonData_Total.hpp"
#include "foundation/ui/AnimationFunction.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Text.hpp"

namespace qm::test {
namespace {

// The helpers give the three views the tests compare: the animator's own integer, the head-up bars
// and the portal object.
class PlayerSpawn : public PlayerWorld {
  protected:
    // The number the clips are chosen by. It is coarser than GetPlayerAnimationState, as several
    // states share one number, so the tests often check both.
    int State() { return player->_anim->GetInteger("iState"); }
    PlayerUI& Bars() { return *manager().GetCharacterUI(); }
    platform::GameObject* Portal() { return manager()._animFuncPlayerSpawn->gameObject(); }
};

TEST_F(PlayerSpawn, EveryCharacterHasATemplateAndOnlyTheChosenOneIsUsed) {
    std::set<std::string> templates;
    // Checked in both directions that matter: each row of the character table has a template, and
    // the manager holds exactly one player per template.
    for (const auto& entry : content::battle::PlayerTemplates()) templates.insert(std::string(entry.no));
    for (const CharacterData& row : account->Tables()->listCharacterData)
        EXPECT_TRUE(templates.count(row.No)) << row.No;
    EXPECT_EQ(manager()._listPlayer.size(), templates.size());

    StartBattle("10004");
    EXPECT_EQ(player->_strPlayerNo, "10004");
    // Even the chosen character is still inactive at this point; it is the portal's action that
    // switches it on later.
    for (const auto& p : manager()._listPlayer)
        EXPECT_FALSE(p->gameObject()->activeSelf()) << p->_strPlayerNo;
    EXPECT_FALSE(Bars().gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(hud->_fRelicExpGage, 0);
    EXPECT_EQ(player->_scrFire.get(), manager().GetPlayerFire());
    EXPECT_EQ(player->_scrCharacterUI.get(), &Bars());
    EXPECT_FALSE(player->_goDust->activeSelf());
}

TEST_F(PlayerSpawn, PortalEntryChainStartsTheRoom) {
    StartBattle();
    // The steps of EnterRoom written out, so that the state can be checked before the first frame
    // and during the entry.
    stages->_scrCurrentMap = room;
    room->Init(1);
    manager().EnterMapStart();
    // Placement, portal and camera target are set within the call itself; no frame has passed yet.
    EXPECT_NEAR(player->transform()->position().z, -20, 1e-4f) << "at the room's start point";
    EXPECT_TRUE(Portal()->activeSelf());
    EXPECT_NEAR(Portal()->transform()->position().z, -20, 1e-4f);
    EXPECT_EQ(CameraMovement::_this->_transTarget.get(), player->gameObject());
    EXPECT_FALSE(player->gameObject()->activeSelf()) << "until the portal brings it in";

    // -1 stands for "not seen yet", so each event is recorded only at its first frame. The loop
    // ends with the room's start or after 240 frames, which is 4 s.
    int entered = -1, started = -1;
    for (int frame = 1; frame <= 240 && started < 0; ++frame) {
        Step(1);
        if (entered < 0 && player->gameObject()->activeSelf()) {
            entered = frame;
            // On the very frame the player appears it must already be held and without control, or
            // input could move it during the clip.
            EXPECT_EQ(player->GetPlayerState(), PlayerState::HOLD);
            EXPECT_EQ(player->GetPlayerAnimationState(), PlayerAnimationState::ENTER_MAP);
            EXPECT_EQ(State(), 0);
            EXPECT_TRUE(stick()._bStop) << "no control during the entry";
        }
        if (stages->_bStageStart) started = frame;
    }
    // Portal action at 0.5 s, then the 1 s map-entry clip.
    EXPECT_NEAR(entered, 30, 2);
    EXPECT_NEAR(started - entered, 60, 2);
    EXPECT_EQ(player->GetPlayerState(), PlayerState::IDLE);
    EXPECT_TRUE(Bars().gameObject()->activeSelf());
    EXPECT_TRUE(player->_goDust->activeSelf());
    Player_Fire& fire = *manager().GetPlayerFire();
    // Starting the room switches on everything at once: weapon, range ring, skills and joystick.
    // The ring must have the same radius as the weapon's actual range.
    EXPECT_TRUE(fire._bFire);
    EXPECT_TRUE(fire._scrRangeIndicator->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(fire._scrRangeIndicator->_fIndicatorRange, fire.GetPlayerFireRange());
    EXPECT_TRUE(manager().GetSkillManager()->_bStart);
    EXPECT_FALSE(stick()._bStop);
    EXPECT_TRUE(stick()._goJoyStickBg->activeSelf());
    // The portal's own clip runs a little past the start of the room, so its end is seen one frame
    // later.
    Step(1);
    EXPECT_FALSE(Portal()->activeSelf()) << "the portal's clip hides it at its end";
}

TEST_F(PlayerSpawn, ExitPortalTakesControlAndTheNextRoomEntersAgain) {
    StartBattle();
    EnterRoom();
    // EnterRoom waits for this flag to turn true. Left set, its loop would end at once and the
    // second entry would be checked before it had played.
    stages->_bStageStart = false;  // the room loop's gate entry comes first
    manager().EnterPortal();
    EXPECT_EQ(player->GetPlayerState(), PlayerState::HOLD);
    EXPECT_EQ(player->GetPlayerAnimationState(), PlayerAnimationState::ENTER_PORTAL);
    EXPECT_EQ(State(), 7);
    EXPECT_TRUE(stick()._bStop);
    EXPECT_FALSE(player->_goDust->activeSelf());
    EXPECT_FALSE(Bars().gameObject()->activeSelf());
    EXPECT_FALSE(manager().GetPlayerFire()->_scrRangeIndicator->gameObject()->activeSelf());
    // The input is held off until the next room starts.
    input().PointerDown({500, 800});
    // Two frames give the queued press time to be read, so its lack of effect is due to the
    // stopped stick and not to a delay.
    Step(2);
    EXPECT_FALSE(stick().IsJoyStick());
    // Lifts the finger again so that the press does not carry over into the next room.
    input().PointerUp({500, 800});

    // Moves the player away from the centre line; being back at x = 0 then shows that the new
    // entry placed it at the start point.
    player->transform()->SetPosition({10, 0, 10});
    EnterRoom();
    EXPECT_NEAR(player->transform()->position().x, 0, 1e-3f);
    EXPECT_EQ(player->GetPlayerState(), PlayerState::IDLE);
}

TEST_F(PlayerSpawn, AnimationRequestsForTheCurrentStateAreIgnoredExceptFire) {
    StartBattle();
    EnterRoom();
    player->SetAnimation(PlayerAnimationState::WALK);
    EXPECT_EQ(State(), 2);
    // 99 is a marker that no state writes. If the second WALK were carried out, it would be
    // overwritten with 2.
    player->_anim->SetInteger("iState", 99);
    player->SetAnimation(PlayerAnimationState::WALK);
    EXPECT_EQ(State(), 99) << "a second WALK sets nothing";

    player->SetState(PlayerState::ATK01);  // the weapon's fire loop attacks
    player->SetAnimation(PlayerAnimationState::FIRE);
    EXPECT_EQ(State(), 14);
    // Lets the clip get a good part of the way, so that the jump back to its beginning can be told
    // apart from a clip that simply goes on.
    Step(6);
    EXPECT_GT(player->_anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f);
    player->_anim->SetInteger("iState", 14);
    player->SetAnimation(PlayerAnimationState::FIRE);
    EXPECT_EQ(player->_anim->currentStateName(0), "Player_Stand_Fire");
    EXPECT_LT(player->_anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.05f)
        << "every shot restarts the clip";

    struct Case {
        PlayerAnimationState state;
        int iState;
    };
    // ATK01, HIT and SKILL share number 3 and differ only in the state the player remembers. Each
    // request differs from the state before it, so none is ignored as a repeat.
    for (const Case c : {Case{PlayerAnimationState::IDLE, 1}, Case{PlayerAnimationState::ATK01, 3},
                         Case{PlayerAnimationState::HIT, 3}, Case{PlayerAnimationState::SKILL, 3}}) {
        player->SetAnimation(c.state);
        EXPECT_EQ(State(), c.iState) << static_cast<int>(c.state);
        EXPECT_EQ(player->GetPlayerAnimationState(), c.state);
    }
}

TEST_F(PlayerSpawn, OnlyTheSkillEightCharacterHasItsOwnSkillClip) {
    StartBattle("10003");  // skill "8"
    // The other half of the comparison with the previous test, where the same request gives 3 for
    // the default character.
    EnterRoom();
    player->SetAnimation(PlayerAnimationState::SKILL);
    EXPECT_EQ(State(), 13);
}

TEST_F(PlayerSpawn, BarsShowHpAndShieldTogether) {
    StartBattle();
    PlayerUI& bars = Bars();
    struct Case {
        float hp, max, shield, sd, hpFill;
    };
    // In the first case the scale is 100 + 20: HP and shield fill 80 / 120 and the HP alone 60 /
    // 120. Without a shield the two bars are equal.
    for (const Case c :
         {Case{60, 100, 20, 80.0f / 120, 0.5f}, Case{100, 100, 0, 1, 1}, Case{50, 100, 0, 0.5f, 0.5f}}) {
        // The version without delay also moves the trailing bar at once, which is why it is
        // expected to equal the HP fill.
        bars.SetHpGage_NoDelay(c.hp, c.max, c.shield);
        EXPECT_FLOAT_EQ(bars._scrSdGage->GetGageForFill(), c.sd);
        EXPECT_FLOAT_EQ(bars._scrHPGage->GetGageForFill(), c.hpFill);
        EXPECT_FLOAT_EQ(bars._scrTempGage->GetGageForFill(), c.hpFill);
    }
    // The label shows the HP of the last case alone, neither the maximum nor the shield.
    EXPECT_EQ(bars._textHpAmount->text(), "50");
}

TEST_F(PlayerSpawn, DelayedBarHoldsAFrameThenDrainsAndSnapsToAHeal) {
    StartBattle();
    EnterRoom();
    PlayerUI& bars = Bars();
    EXPECT_FLOAT_EQ(bars._scrTempGage->GetGageForFill(), 1);
    // The HP bar drops to half immediately, while the trailing bar stays at 1 and drains after it.
    player->UseHp(-250);  // half of 500
    EXPECT_FLOAT_EQ(bars._scrHPGage->GetGageForFill(), 0.5f);
    Step(2);
    EXPECT_FLOAT_EQ(bars._scrTempGage->GetGageForFill(), 1) << "held for a frame";
    StepSeconds(0.25f);
    // Read on the way from 1 down to 0.5. The wide limits only require that it is moving and has
    // not arrived.
    const float midway = bars._scrTempGage->GetGageForFill();
    EXPECT_LT(midway, 0.9f);
    EXPECT_GT(midway, 0.6f);
    // The trailing bar is below 0.9 by now, so the healed HP overtakes it. It jumps up to the HP
    // bar and its drain is cancelled instead of running on from the old value.
    player->UseHp(200);  // 450 of 500: above the draining bar
    Step(2);
    EXPECT_FLOAT_EQ(bars._scrTempGage->GetGageForFill(), 0.9f);
    EXPECT_FALSE(bars._bHpDelayBarControl);
    player->UseHp(-200);
    // Enough time for a whole drain, here from 0.9 to 0.5, which shows that a new hit starts the
    // delayed bar again after a cancelled one.
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(bars._scrTempGage->GetGageForFill(), 0.5f);
}

TEST_F(PlayerSpawn, BarsFollowThePlayerOnTheScreen) {
    StartBattle();
    EnterRoom();
    // One more frame, so the bars are placed with the camera and player positions that are read
    // below.
    Step(1);
    const platform::Vector3 top =
        player->transform()->position() + platform::Vector3{0, PlayerUI::kHeight, 0};
    // The bars hang at the screen position of a point kHeight above the player's origin, so the
    // same projection gives the expected place.
    const platform::Vector3 screen = CameraMovement::_this->GetMainCamera()->WorldToScreenPoint(top);
    EXPECT_NEAR(Bars().transform()->position().x, screen.x, 1e-2f);
    EXPECT_NEAR(Bars().transform()->position().y, screen.y, 1e-2f);
}

TEST_F(PlayerSpawn, SkillGaugeAndAmmunitionPips) {
    StartBattle();
    PlayerUI& bars = Bars();
    // The full-gauge effect depends on reaching 1 exactly; 0.99 must not light it.
    bars.SetSpGage(0.99f);
    EXPECT_FALSE(bars._goSkillGageEffect->activeSelf());
    bars.SetSpGage(1);
    EXPECT_TRUE(bars._goSkillGageEffect->activeSelf());

    // With false the count of 4 is disregarded: the row is hidden and no pips are made.
    bars.SetAmmos(4, false);
    EXPECT_FALSE(bars._goAmmosParents->activeSelf());
    EXPECT_TRUE(bars._listAmmos.empty());
    bars.SetAmmos(3, true);
    ASSERT_EQ(bars._listAmmos.size(), 3u);
    EXPECT_FALSE(bars._goAmmo->activeSelf()) << "the template stays hidden";
    // Pip 0 stays charged and pip 1 turns to its empty picture. The later call with true charges
    // all of them, although its number is 0.
    bars.UseAmmos(1, false);
    EXPECT_TRUE(bars._listAmmos[0]->_goCharge->activeSelf());
    EXPECT_FALSE(bars._listAmmos[1]->_goCharge->activeSelf());
    EXPECT_TRUE(bars._listAmmos[1]->_goEmpty->activeSelf());
    bars.UseAmmos(0, true);
    for (const auto& pip : bars._listAmmos) EXPECT_TRUE(pip->_goCharge->activeSelf());
}

}  // namespace
}  // namespace qm::test
