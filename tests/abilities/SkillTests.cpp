// The character skill on a real player: the gauge filled by the weapon's hits, the aiming
// gesture through the input queue (double tap held, Space, a second finger), the cast of every
// skill number with its form, damage, invincibility and sound, and the timelines of the kinds.
#include <algorithm>

#include "SkillFixture.hpp"
#include "abilities/SkillKinds.hpp"
#include "abilities/SkillRoutineKinds.hpp"
#include "content/abilities/Register.hpp"
#include "content/battle/weapons/WeaponContent.hpp"
#include "foundation/core/TimeManager.hpp"
#include "foundation/tables/CharacterRows.hpp"
#include "foundation/tables/JsonData_Total.hpp"
#include "platform/render/Renderer.hpp"

namespace qm::test {
namespace {

using platform::Vector2;
using platform::Vector3;

// Helpers that drive the skill the way a player does. Touches go through the input queue and need
// a frame to be handled, so Down and Up step one each. The usual path is Begin, testskillset,
// FillGauge, DoubleTapHold to aim and Up to cast. The tests of single kinds skip the gauge and the
// gesture: they take an object with Pooled and call its FireSkill directly.
class Skills : public SkillWorld {
  protected:
    void Down(Vector2 p, int finger = 0) {
        input().PointerDown(p, finger);
        Step(1);
    }
    void Up(Vector2 p, int finger = 0) {
        input().PointerUp(p, finger);
        Step(1);
    }
    // The first tap and the second touch, held: the aiming gesture. After a cast or a cancel gave
    // the move stick back, the first touch only unblocks the stick.
    void DoubleTapHold(Vector2 p) {
        if (stick()._iPointDownCount == 2) {
            Down(p);
            Up(p);
            // The wait keeps this unblocking tap apart from the double tap that follows.
            StepSeconds(0.6f);
        }
        Down(p);
        Up(p);
        // The finger is left down, which keeps the skill aiming; the caller ends the gesture with
        // Up, and that release casts.
        Down(p);
    }
    // The gauge routine reads the character's charge once, when the first room starts.
    void FillGauge() {
        // Call it after Begin, when the charge is known. The 1000 must cover the character's
        // charge, and the extra frame lets the state turn to POSSIBLE.
        skills().UseGage(1000);
        Step(1);
    }
    bool Traced(const std::string& text) const {
        // The const_cast is there only to reach the trace from a const method; the lines are just
        // read.
        const auto& lines = const_cast<platform::World&>(world).trace().lines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    int ActiveClones() {
        int n = 0;
        // Empty pool entries are skipped, and each active object adds 1.
        for (const auto& s : skills()._listSkillClone) n += s && s->gameObject()->activeSelf();
        return n;
    }
    bool Shown(const platform::Ref<Skill_Range>& r) { return r && r->gameObject()->activeSelf(); }
};

TEST_F(Skills, TheWeaponsHitsFillTheGaugeUntilTheSkillIsReady) {
    Equip("41010101", 1);
    content::battle::AddWeaponManagers(world);
    Begin();
    // The million HP keeps the target alive through the whole charging time, so hits go on feeding
    // the gauge.
    Enemy* e = Target(player->GetMyTransform()->position() + Vector3(0, 0, 5), 1000000);
    Appear();
    const float charge = skills().GetSkillCharge();
    ASSERT_GT(charge, 0);
    EXPECT_EQ(skills()._eSkillState, SkillState::IMPOSSIBLE);
    // The limit is 7200 frames, two minutes of battle; a gauge that never fills ends the loop and
    // fails the POSSIBLE check below instead of hanging.
    for (int i = 0; i < 60 * 120 && skills()._eSkillState == SkillState::IMPOSSIBLE; ++i) {
        Step(1);
        // Five seconds in, the gauge must be part full: above zero and below ratio 1, with the
        // ratio equal to gauge over charge.
        if (i == 60 * 5) {
            EXPECT_GT(skills()._fGage, 0) << "hits add to the gauge";
            EXPECT_LT(skills()._fGageRatio, 1);
            EXPECT_NEAR(skills()._fGageRatio, skills()._fGage / charge, 1e-4f);
        }
    }
    EXPECT_LT(e->_iHp, 1000000);
    ASSERT_EQ(skills()._eSkillState, SkillState::POSSIBLE);
    EXPECT_FLOAT_EQ(skills()._fGageRatio, 1);
    EXPECT_TRUE(player->_goSkillEffect->activeSelf()) << "the full-skill effect";
    const float before = skills()._fGage;
    StepSeconds(1);
    // Only the ratio is capped at 1; the raw gauge may run past the charge, so the two must not be
    // treated as the same value.
    EXPECT_GE(skills()._fGage, before) << "the gauge keeps growing past the maximum while it waits";
    EXPECT_FLOAT_EQ(skills()._fGageRatio, 1);
}

TEST_F(Skills, EveryNumberAimsWithItsMarkerAndCastsWithItsForm) {
    Begin();
    Enemy* e = Target(player->GetMyTransform()->position() + Vector3(3, 0, 6));
    Appear();
    const Vector2 finger{500, 900};
    for (int n = 1; n <= 10; ++n) {
        const std::string no = std::to_string(n);
        SCOPED_TRACE("skill " + no);
        skills().testskillset(no);
        // Asserted before use, since everything below reads the skill that testskillset selected.
        ASSERT_TRUE(skills()._skill);
        ASSERT_EQ(skills()._skill->_strSkillNo, no);
        FillGauge();
        ASSERT_EQ(skills()._eSkillState, SkillState::POSSIBLE);
        DoubleTapHold(finger);
        ASSERT_EQ(skills()._eSkillState, SkillState::WAITING);
        EXPECT_EQ(platform::Time::timeScale(), 0) << "aiming pauses the battle";
        EXPECT_EQ(player->GetPlayerState(), PlayerState::HOLD);
        SkillFireType type;
        ASSERT_TRUE(SkillManager::FireTypeOf(no, type));
        // A fire type that is neither of these two must show no marker at all, which the two
        // checks below cover as well.
        const bool circle = type == SkillFireType::POSITION, line = type == SkillFireType::DIRECTION;
        EXPECT_EQ(Shown(skills()._skillRangeCircle), circle);
        EXPECT_EQ(Shown(skills()._skillRangeLine), line);
        if (line) {
            EXPECT_TRUE(stick()._goJoyStickBg_Skill->activeSelf()) << "the aim stick under the finger";
            // One more frame lets the marker turn before its direction is read.
            Step(1);
            const Vector3 aim = skills()._skillRangeLine->GetRangeDir();
            Vector3 toEnemy = e->transform()->position() - player->GetMyTransform()->position();
            // Height is dropped so that only the heading counts; for two unit vectors a dot
            // product of 1 means the same direction.
            toEnemy.y = 0;
            EXPECT_NEAR(glm::dot(aim, glm::normalize(toEnemy)), 1, 1e-3f)
                << "the first aim faces the nearest enemy";
        }
        // Counted just before the release, so that the check after the cast looks at growth and
        // not at a fixed number.
        const int before = ActiveClones();
        Up(finger);
        EXPECT_EQ(skills()._eSkillState, SkillState::IMPOSSIBLE);
        EXPECT_EQ(skills()._fGage, 0);
        EXPECT_EQ(platform::Time::timeScale(), 1) << "the cast resumes the battle";
        EXPECT_FALSE(Shown(skills()._skillRangeCircle));
        EXPECT_FALSE(Shown(skills()._skillRangeLine));
        EXPECT_TRUE(player->IsInvincible());
        // The dash, number 8, is still moving the player at this point and holds it in SKILL; the
        // other casts return it to IDLE at once.
        EXPECT_EQ(player->GetPlayerState(), no == "8" ? PlayerState::SKILL : PlayerState::IDLE);
        // Skill 10 is cast with no damage. The others multiply the player's skill attack by the
        // row's factor, and the trace line must carry the same number.
        const int damage = no == "10" ? 0 : player->GetSkillAttack() * skills()._skillData->Skill_At;
        EXPECT_TRUE(Traced("cast skill \"" + no + "\" (damage " + std::to_string(damage) + ", sound " +
                           skills()._skillData->Skill_Sound + ")"));
        // Number 3 is not required to leave an additional active object behind; each of the others
        // must add at least one.
        EXPECT_GE(ActiveClones(), no == "3" ? before : before + 1);
        // The kinds that keep their damage show the argument they were handed.
        for (const auto& s : skills()._listSkillClone) {
            // Number 3 splits its damage among the enemies hit and number 6 hands shares to its
            // waves, so their own field is not compared. Number 10 deals none.
            if (s && s->gameObject()->activeSelf() && no != "3" && no != "6" && no != "10") {
                EXPECT_EQ(s->_iAt, damage);
            }
        }
        // The dash adds its own duration to the 1.5 s of invincibility, so it gets 2 s; 1.6 s is
        // enough for the rest.
        StepSeconds(no == "8" ? 2.0f : 1.6f);
        EXPECT_FALSE(player->IsInvincible()) << "1.5 s of invincibility (the dash: its duration more)";
        StepSeconds(1.5f);
    }
}

TEST_F(Skills, SpaceAimsAndCastsNextFrameAndASecondFingerCancels) {
    Begin();
    Target(player->GetMyTransform()->position() + Vector3(0, 0, 8));
    Appear();
    skills().testskillset("1");
    FillGauge();
    // The key starts the aim in one frame. With no finger down to hold it, the next frame already
    // counts as the release.
    input().PressKey(platform::KeyCode::Space);
    Step(1);
    EXPECT_EQ(skills()._eSkillState, SkillState::WAITING);
    EXPECT_EQ(platform::Time::timeScale(), 0);
    Step(1);
    EXPECT_EQ(skills()._eSkillState, SkillState::IMPOSSIBLE) << "no finger is held: cast in the next frame";
    EXPECT_EQ(platform::Time::timeScale(), 1);

    // A second finger while aiming cancels; the gauge stays full and aiming works again.
    StepSeconds(2);
    // The first cast emptied the gauge, so it must be filled again before the gesture can aim.
    FillGauge();
    const Vector2 a{500, 900}, b{700, 900};
    DoubleTapHold(a);
    ASSERT_EQ(skills()._eSkillState, SkillState::WAITING);
    // The first finger is still down when finger 1 lands. That cancels without casting, so the
    // gauge is not spent.
    Down(b, 1);
    EXPECT_EQ(skills()._eSkillState, SkillState::CANCLE);
    EXPECT_EQ(platform::Time::timeScale(), 1) << "cancelling resumes the battle";
    EXPECT_GE(skills()._fGage, skills().GetSkillCharge());
    EXPECT_EQ(player->GetPlayerState(), PlayerState::IDLE);
    Up(b, 1);
    Up(a, 0);
    // CANCLE has given way to POSSIBLE once both fingers are up, and no refill was needed.
    EXPECT_EQ(skills()._eSkillState, SkillState::POSSIBLE);
    StepSeconds(0.6f);
    DoubleTapHold(a);
    EXPECT_EQ(skills()._eSkillState, SkillState::WAITING) << "the next double tap aims again";
    EXPECT_EQ(platform::Time::timeScale(), 0);
    Up(a);
    EXPECT_EQ(skills()._eSkillState, SkillState::IMPOSSIBLE);

    // A double tap while charging does nothing.
    DoubleTapHold(a);
    // The cast just above spent the gauge, so the gesture must neither start aiming nor pause the
    // battle.
    EXPECT_EQ(skills()._eSkillState, SkillState::IMPOSSIBLE);
    EXPECT_EQ(platform::Time::timeScale(), 1);
    Up(a);
}

TEST_F(Skills, TheCastRunsTheSkillCastRelicHook) {
    Begin();
    relics->_listRelicValueData = content::abilities::RelicValueAssets();
    for (const RelicData& row : JsonDataManager::CurrentTables()->listRelicData) {
        // The row is copied because the shared table must stay as it is; the kind is looked up by
        // number, and a row without an entry keeps its default kind.
        RelicData copy = row;
        if (auto it = GameDataDefine::_dicRelic.find(row.No); it != GameDataDefine::_dicRelic.end())
            copy.Type_enum = it->second;
        relics->_listRelicDataClone.push_back(copy);
    }
    relics->Init();
    relics->AcquireRelic(RelicTemper::MADNESS_MASK);
    skills().testskillset("10");
    // Read after the mask was taken, so a bonus from merely owning it would not pass for the boost
    // of the cast.
    const float rate = player->GetAtsRate();
    FillGauge();
    input().PressKey(platform::KeyCode::Space);
    // Two frames: Space aims in the first and casts in the second. The boost is looked for one
    // frame later.
    Step(2);
    ASSERT_EQ(skills()._eSkillState, SkillState::IMPOSSIBLE);
    Step(1);
    EXPECT_GT(player->GetAtsRate(), rate) << "the mask's timed attack-speed boost follows the cast";
}

TEST_F(Skills, MarkersFollowTheKeysPerFrameAndThePointerOnlyOverFloor) {
    Begin();
    Skill_Range& circle = *skills()._skillRangeCircle;
    Skill_Range& line = *skills()._skillRangeLine;
    manager()._bControlByMouse = false;
    // The markers have to move while the battle stands still, because aiming pauses it.
    time->Pause();
    circle.gameObject()->SetActive(true);
    circle.SetCircle({0, 0, 0}, 8, true);
    Step(1);
    const Vector3 start = player->GetMyTransform()->position();
    EXPECT_NEAR(platform::math::Distance(circle.GetRangePos(), {start.x, 0, start.z}), 0, 1e-4f)
        << "starts at the player";
    input().KeyDown(platform::KeyCode::W);
    Step(10);
    input().KeyUp(platform::KeyCode::W);
    // Both keys are held together for ten frames; the sideways steps must cancel exactly.
    input().KeyDown(platform::KeyCode::A);
    input().KeyDown(platform::KeyCode::D);
    Step(10);
    input().KeyUp(platform::KeyCode::A);
    input().KeyUp(platform::KeyCode::D);
    Step(1);
    const Vector3 moved = circle.GetRangePos() - Vector3(start.x, 0, start.z);
    // Ten frames at 0.5 make 5 units. The tolerance accepts about 5 to 6, so the key may count for
    // a frame or two more around press and release.
    EXPECT_NEAR(moved.z, 5.5f, 0.51f) << "0.5 a frame while W is held, also while paused";
    EXPECT_NEAR(moved.x, 0, 1e-4f) << "A and D cancel out";
    // Switched off before the line is tried, so that the next key moves only one marker.
    circle.gameObject()->SetActive(false);

    line.gameObject()->SetActive(true);
    // The line starts out facing +z, the axis its turn is measured from below.
    line.transform()->SetRotation(platform::math::kIdentity);
    line.SetLine(start, 2, 10);
    input().KeyDown(platform::KeyCode::D);
    Step(60);
    input().KeyUp(platform::KeyCode::D);
    Step(1);
    // Sixty frames are one second, so 100 degrees. One frame turns about 1.7 degrees, and the
    // tolerance of 2 allows for one extra frame.
    EXPECT_NEAR(platform::math::SignedAngle({0, 0, 1}, line.GetRangeDir(), {0, 1, 0}), 100, 2.0f)
        << "100 degrees a real second";
    // The end point lies exactly the given length of 10 from the start, however far the line has
    // turned.
    EXPECT_NEAR(platform::math::Distance(line.GetRangeLineFinishPos(), line.GetRangePos()), 10, 1e-3f);
    line.gameObject()->SetActive(false);

    // Touch control: the circle follows the floor under the pointer and stays where there is none.
    manager()._bControlByMouse = true;
    circle.gameObject()->SetActive(true);
    circle.SetCircle({0, 0, 0}, 8, true);
    input().PointerDown({540, 960}, 0);
    Step(2);
    const Vector3 first = circle.GetRangePos();
    input().PointerDrag({540, 1500}, 0);
    Step(2);
    const Vector3 onFloor = circle.GetRangePos();
    EXPECT_GT(onFloor.z, first.z + 1) << "a pointer higher on the screen is farther on the floor";
    // With the floor inactive there is nothing under the pointer to follow, so the drag below must
    // leave the circle where it was.
    floor->SetActive(false);
    input().PointerDrag({300, 700}, 0);
    Step(2);
    EXPECT_EQ(circle.GetRangePos(), onFloor) << "no floor under the pointer: it stays";
    input().PointerUp({300, 700}, 0);
    // The floor and the clock are put back as they were.
    floor->SetActive(true);
    time->Play();
}

// [SECTION] kinds

TEST_F(Skills, DecoyLuresChangesReleasesExplodesAndEnds) {
    Begin();
    skills().testskillset("4");
    const Vector3 at = player->GetMyTransform()->position() + Vector3(0, 0, 8);
    Enemy* near = Target(at + Vector3(2, 0, 0), 1000);
    Enemy* hidden = Target(at + Vector3(-2, 0, 0), 1000);
    Enemy* far = Target(at + Vector3(0, 0, 15), 1000);
    Appear();
    auto* decoy = Pooled<Skill_Dummy>();
    ASSERT_NE(decoy, nullptr);
    // The timeline below rests on these two values: the look changes at 5 - 0.8 = 4.2 s, the
    // enemies are released at 5 s and the blast comes at 5 + 0.8 = 5.8 s.
    ASSERT_FLOAT_EQ(decoy->_fSkillDurationTime, 5);
    ASSERT_FLOAT_EQ(decoy->_fEffectTime, 0.8f);
    decoy->FireSkill(at, 77, {});
    Step(1);
    EXPECT_EQ(near->GetTargetTrans(), decoy->transform());
    EXPECT_EQ(hidden->GetTargetTrans(), decoy->transform());
    EXPECT_NE(far->GetTargetTrans(), decoy->transform());
    // Hidden only after it was lured, so the later release has to reach an enemy that is no longer
    // in plain view.
    hidden->SetSpecialState(EnemySpecialState::HIDE, {});
    // The argument is a step forward, not a point in time; the remarks at the ends of the lines
    // give the running total since the cast.
    auto at_ = [&](float s) { StepSeconds(s); };
    at_(4.15f);  // 4.17 s
    EXPECT_FALSE(decoy->_goModel2->activeSelf());
    at_(0.05f);  // 4.22 s
    EXPECT_TRUE(decoy->_goModel2->activeSelf()) << "the look changes 0.8 s before the end";
    at_(0.8f);  // 5.02 s
    EXPECT_NE(near->GetTargetTrans(), decoy->transform());
    EXPECT_NE(hidden->GetTargetTrans(), decoy->transform()) << "a hidden enemy is released too";
    EXPECT_EQ(near->GetTargetTrans(), player->GetTargetingTrans());
    EXPECT_EQ(hidden->_iHp, 1000);
    at_(0.76f);  // 5.78 s
    EXPECT_EQ(near->_iHp, 1000) << "not yet exploded";
    at_(0.05f);  // 5.83 s
    EXPECT_EQ(near->_iHp, 1000 - 77) << "the explosion at 5.8 s";
    EXPECT_EQ(far->_iHp, 1000);
    EXPECT_TRUE(decoy->gameObject()->activeSelf());
    at_(1.95f);  // 7.78 s
    EXPECT_TRUE(decoy->gameObject()->activeSelf());
    at_(0.05f);
    EXPECT_FALSE(decoy->gameObject()->activeSelf()) << "inactive at 7.8 s";
}

TEST_F(Skills, OverlappingGuardiansLeaveThePlayerInItsOwnLook) {
    Begin();
    skills().testskillset("10");
    platform::Renderer* renderer = player->_renderer.get();
    // Kept before the first cast, as the look the player must end up with.
    const auto own = renderer->materials().front();
    const float move = player->GetMoveSpeed();
    auto* first = Pooled<Skill_Guardian>();
    first->SetPlayer(player);
    first->FireSkill(player->GetMyTransform(), 0, {});
    StepSeconds(3);
    EXPECT_EQ(renderer->materials().front(), first->_matGold);
    // The first guardian is still active, so the pool has to give a different object. The second
    // now starts on a player that is already gold; taking that for the player's own look would
    // leave the gold on for good.
    auto* second = Pooled<Skill_Guardian>();
    ASSERT_NE(second, first);
    second->SetPlayer(player);
    second->FireSkill(player->GetMyTransform(), 0, {});
    // This is 9 s after the first cast: the first guardian ended at 8 s, while the second, cast at
    // 3 s, still has 2 s to go.
    StepSeconds(6);  // the first ends at 8 s, the second runs to 11 s
    EXPECT_EQ(renderer->materials().front(), second->_matGold) << "still gold while the second runs";
    StepSeconds(3);
    EXPECT_EQ(renderer->materials().front(), own) << "the player's own look comes back";
    // Both guardians have ended at 12 s; a bonus removed twice or not at all would show up here.
    EXPECT_NEAR(player->GetMoveSpeed(), move, 1e-5f) << "exactly the added bonuses are taken back";
}

TEST_F(Skills, WavesLeaveAtTheirIntervalAndDealAShareOfTheDamage) {
    Begin();
    skills().testskillset("6");
    auto* waves = Pooled<Skill_High_Octave>();
    // The checks below count on three waves, 0.2 s apart.
    ASSERT_EQ(waves->_iSkillChildCount, 3);
    ASSERT_FLOAT_EQ(waves->_fCreateDelay, 0.2f);
    waves->FireSkill(player->GetMyTransform(), {1, 0, 0}, 100, {});
    auto active = [&] {
        int n = 0;
        for (const auto& w : waves->_listSkillChildClone) n += w && w->gameObject()->activeSelf();
        return n;
    };
    // No frame has passed yet, so the first wave must leave within the FireSkill call itself.
    EXPECT_EQ(active(), 1) << "the first wave at 0 s";
    StepSeconds(0.1f);
    EXPECT_EQ(active(), 1);
    StepSeconds(0.15f);
    EXPECT_EQ(active(), 2) << "the second at 0.2 s";
    StepSeconds(0.2f);
    EXPECT_EQ(active(), 3) << "the third at 0.4 s";
    // The skill is cast with 100 damage, so these numbers are also the percentages a wave may
    // carry; which wave gets which is left open.
    const std::vector<int> allowed{20, 30, 50, 75, 100};
    for (const auto& w : waves->_listSkillChildClone)
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), w->_iAt), allowed.end()) << w->_iAt;
    StepSeconds(0.2f);
    EXPECT_TRUE(waves->gameObject()->activeSelf()) << "active at least until 0.6 s";
    // The last wave leaves at 0.4 s and flies 12 / 8 = 1.5 s, so by 3.15 s all have ended and the
    // parent has freed itself.
    StepSeconds(2.5f);  // 12 units at 8 per second
    EXPECT_EQ(active(), 0);
    EXPECT_FALSE(waves->gameObject()->activeSelf());
}

TEST_F(Skills, TurretAppearsFiresRechargesAndDies) {
    Begin();
    skills().testskillset("9");
    const Vector3 at = player->GetMyTransform()->position() + Vector3(0, 0, 6);
    // HP far above the turret's total damage keeps the target alive for the whole sequence.
    Enemy* e = Target(at + Vector3(0, 0, 4), 100000);
    Appear();
    auto* turret = Pooled<Skill_RailGunTurret>();
    turret->FireSkill(at, 50, {});
    EXPECT_EQ(turret->_eCurrentState, TurretState::APPEAR);
    StepSeconds(0.4f);
    EXPECT_EQ(turret->_eCurrentState, TurretState::APPEAR);
    StepSeconds(0.2f);
    EXPECT_NE(turret->_eCurrentState, TurretState::APPEAR) << "the appear clip ends at 0.5 s";
    StepSeconds(0.5f);
    // The clock is at 1.1 s: the clip ended at 0.5 s and exactly one shot has landed. At 2.6 s the
    // second must have landed too.
    EXPECT_EQ(e->_iHp, 100000 - 50) << "one shot per fire animation";
    StepSeconds(1.5f);
    EXPECT_EQ(e->_iHp, 100000 - 100) << "the next after the 1 s recharge";
    StepSeconds(9);
    // At 11.6 s the turret is dead, but its object stays active to show the dead effect; only 2 s
    // after its life ends does it go back to the pool.
    EXPECT_TRUE(turret->IsDead());
    EXPECT_TRUE(turret->gameObject()->activeSelf());
    EXPECT_TRUE(turret->_goDeadEffect->activeSelf());
    StepSeconds(2.1f);
    EXPECT_FALSE(turret->gameObject()->activeSelf()) << "inactive 2 s after its life";
}

TEST_F(Skills, TurretPicksTheNearestNearSideAndTiesGoToTheLaterEnemy) {
    Begin();
    skills().testskillset("9");
    const Vector3 at = player->GetMyTransform()->position() + Vector3(0, 0, 6);
    // Distance counts to the edge of the hit circle: 4 - 0.5 = 3.5 here and 4.5 - 1 = 3.5 for the
    // big one. Measured to the centres, the small one would win.
    Enemy* small = Target(at + Vector3(0, 0, 4), 1000, 0.5f);   // near side at 3.5
    Enemy* big = Target(at + Vector3(4.5f, 0, 0), 1000, 1.0f);  // near side at 3.5
    Enemy* farther = Target(at + Vector3(-5, 0, 0), 1000, 0.5f);
    Appear();
    auto* turret = Pooled<Skill_RailGunTurret>();
    turret->FireSkill(at, 50, {});
    EXPECT_EQ(turret->FindTarget(), big) << "equal near sides: the later in the enemy list";
    // A dead enemy is passed over. That leaves 3.5 against 5 - 0.5 = 4.5, so the small one is
    // chosen.
    big->_eEnemyState = EnemyState::DEAD;
    EXPECT_EQ(turret->FindTarget(), small);
    (void)farther;
}

TEST_F(Skills, ThrownGrenadeFliesLandsAndExplodes) {
    Begin();
    skills().testskillset("2");
    // Thrown from one unit above the player's position to a point 6 units ahead and one lower.
    const Vector3 from = player->GetMyTransform()->position() + Vector3(0, 1, 0);
    const Vector3 to = from + Vector3(0, -1, 6);
    Enemy* e = Target(to + Vector3(1, 0, 0), 1000);
    Appear();
    auto* grenade = Pooled<Skill_ShockHandGrenade>();
    grenade->FireSkill(from, to, 40, {});
    // Halfway through the 0.8 s flight the grenade must be above its starting height; a straight
    // throw would already be below it.
    StepSeconds(0.4f);
    EXPECT_GT(grenade->transform()->position().y, 1) << "it arcs toward the control height";
    StepSeconds(0.42f);
    EXPECT_TRUE(grenade->_goStopObj->activeSelf()) << "landed after 0.8 s";
    EXPECT_NEAR(grenade->transform()->position().z, to.z, 1e-3f);
    EXPECT_EQ(e->_iHp, 1000);
    // The clock is at 1.42 s, just past landing plus fuse: 0.8 + 0.6 = 1.4 s. The target takes the
    // full 40 and is stunned.
    StepSeconds(0.6f);
    EXPECT_EQ(e->_iHp, 960) << "the blast 0.6 s after landing";
    EXPECT_TRUE(e->IsSpecialState(EnemySpecialState::STUN));
    StepSeconds(2.05f);
    EXPECT_FALSE(grenade->gameObject()->activeSelf());
}

TEST_F(Skills, StrikeSharesItsDamageAndTheRoomBlastReachesEveryEnemy) {
    Begin();
    skills().testskillset("3");
    const Vector3 at = player->GetMyTransform()->position() + Vector3(0, 0, 8);
    Enemy* a = Target(at + Vector3(1, 0, 0));
    Enemy* b = Target(at + Vector3(-1, 0, 0));
    Enemy* c = Target(at + Vector3(0, 0, 1));
    Enemy* far = Target(at + Vector3(0, 0, 12));
    Appear();
    Pooled<Skill_Orbital_Laser>()->FireSkill(at, 100, {});
    // The damage falls within the call, with no frame stepped. Three enemies share 100, and
    // integer division gives 33 each; the remainder is dropped.
    for (Enemy* e : {a, b, c}) EXPECT_EQ(e->_iHp, 1000 - 33);
    EXPECT_EQ(far->_iHp, 1000);
    Pooled<Skill_Orbital_Laser>()->FireSkill(at, 2, {});
    for (Enemy* e : {a, b, c}) EXPECT_EQ(e->_iHp, 1000 - 33) << "2 / 3 is 0 each";

    skills().testskillset("5");
    auto* blast = Pooled<Skill_Grenade>();
    blast->FireSkill(at, 10, {});
    StepSeconds(1.3f);
    EXPECT_EQ(far->_iHp, 990) << "the far side of the room as well";
    // The blast does not divide its damage: each enemy loses the full 10, here on top of the 33
    // from the strike.
    EXPECT_EQ(a->_iHp, 1000 - 43);
    EXPECT_FALSE(blast->gameObject()->activeSelf()) << "the animation's Finish";
}

TEST_F(Skills, PowerShotStopsAtTheFirstEnemyAndTheDashCoversItsLength) {
    Begin();
    skills().testskillset("7");
    const Vector3 from = player->GetMyTransform()->position() + Vector3(0, 1, 0);
    // Both enemies stand on the line of fire, so the one behind at 7 units is spared only because
    // the shot ends at the one at 4.
    Enemy* first = Target(from + Vector3(0, -1, 4));
    Enemy* second = Target(from + Vector3(0, -1, 7));
    Appear();
    auto* shot = Pooled<Skill_PowerShot>();
    shot->FireSkill(from, {0, 0, 1}, 25, {});
    StepSeconds(0.5f);
    EXPECT_EQ(first->_iHp, 975);
    EXPECT_EQ(second->_iHp, 1000);
    StepSeconds(0.6f);
    EXPECT_FALSE(shot->gameObject()->activeSelf()) << "_fSkillDurationTime after the hit";

    skills().testskillset("8");
    const Vector3 start = player->GetMyTransform()->position();
    auto* dash = Pooled<Skill_Charge>();
    bool finished = false;
    // The callback is how the dash reports its end; it must have run by the time the player has
    // covered the 8 units.
    dash->FireSkill(player->GetMyTransform(), {1, 0, 0}, 10, {[&] { finished = true; }});
    StepSeconds(0.5f);
    EXPECT_TRUE(finished);
    EXPECT_NEAR(player->GetMyTransform()->position().x - start.x, 8, 0.5f);
}

TEST_F(Skills, SkillDamageTakesTheSkillAttackTalent) {
    // The level list counts from 0 and the talent orders from 1, so order 5 sits at index 4. It is
    // set before Begin so that the battle starts with it.
    account->_inGameDataUserLevel._listCommonStatLv[4] = 3;  // the talent of order 5
    Begin();
    const CharacterTalentData* talent = characters->FindPlayerCommonStatData(5);
    ASSERT_NE(talent, nullptr);
    // Each level adds the talent's effect once: an effect of 0.1, for instance, would give 1 + 0.1
    // x 3 = 1.3. The product is cut to a whole number, as in the check below.
    const float rate = 1 + talent->Effect_Value * 3;
    EXPECT_EQ(player->GetSkillAttack(),
              static_cast<int32_t>(rate * static_cast<float>(player->GetRelicAttack())));
    // Guards the equality above: an effect of zero would satisfy it without the talent doing
    // anything.
    EXPECT_GT(player->GetSkillAttack(), player->GetRelicAttack());
}

TEST_F(Skills, CastsWhileEveryPooledObjectIsActiveGrowThePool) {
    Begin();
    skills().testskillset("10");
    EXPECT_EQ(skills()._listSkillClone.size(), 5u);
    // Calling FireSkill directly skips the gauge and the aiming. The first five casts use up the
    // five pooled objects, and the sixth finds none free and adds one.
    for (int i = 0; i < 6; ++i) skills().FireSkill("10");
    EXPECT_EQ(skills()._listSkillClone.size(), 6u)
        << "the guardian never ends its object: a new one per cast";
}

}  // namespace
}  // namespace qm::test
