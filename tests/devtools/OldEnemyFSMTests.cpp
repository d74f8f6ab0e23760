// The older state-list machine on the live enemy base: pattern expansion, the pattern step,
// the moves over the pattern, the running loop and its animation helpers.
#include <algorithm>

#include "OldEnemySupport.hpp"
#include "devtools/EnemyFSM.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/physics/Collider.hpp"

namespace oldenemy {
namespace {

using S = qm::EnemyState;
using List = std::vector<S>;

// Tests the machine in two ways: by calling its cursor methods directly, and by letting it run
// frame by frame after FSM_Start. SetIter takes a shared list and expands its attacks into three
// entries each; IterNext, IterNextPattern and IterReset move the cursor over the result, and
// IteratorCheck moves it and also requests the state found there. Make runs Init first, a test
// then sets the pattern, and FSM_Start comes last. Hits and positions set from outside then decide
// between attack, chase and death.
class OldEnemyFSMTest : public OldEnemyFixture {
protected:
    qm::EnemyFSM* Make(float moveChance = 0.5f) {
        platform::GameObject* go = world->Instantiate(content::devtools::kStateListFixture);
        auto* fsm = go->GetComponent<qm::EnemyFSM>();
        qm::EnemyData row = enemytest::EnemyRow(content::devtools::kPrototypeEnemyNo, 100, 10, 5);
        row.Move_Chance = moveChance;
        row.Chase_Range = 10;
        fsm->Init(0, std::make_shared<qm::EnemyData>(row), player, {}, {});
        return fsm;
    }
    // The list is shared with the machine, so a test can see in its own copy of the pointer what
    // SetIter wrote.
    static std::shared_ptr<List> Pattern(List l) { return std::make_shared<List>(std::move(l)); }
};

TEST_F(OldEnemyFSMTest, SetIterExpandsAttacksInTheCallersListOnce) {
    qm::EnemyFSM* fsm = Make();
    auto first = Pattern({S::IDLE, S::PRE_ATK02, S::PATROL});
    fsm->SetIter(first);
    EXPECT_EQ(*first, (List{S::IDLE, S::PRE_ATK02, S::ATK02, S::ATK02_END, S::PATROL}));
    EXPECT_EQ(fsm->CurrentEntry(), S::IDLE);

    // Two moves put the cursor on ATK02, index 2, so the IDLE expected after the second SetIter
    // proves the rewind.
    fsm->IterNext();
    fsm->IterNext();
    auto second = Pattern({S::PRE_ATK01, S::PATROL});
    fsm->SetIter(second);
    EXPECT_EQ(*second, (List{S::PRE_ATK01, S::PATROL})) << "a later list is not touched";
    EXPECT_EQ(fsm->pattern(), first) << "the first pattern stays in force";
    EXPECT_EQ(fsm->CurrentEntry(), S::IDLE) << "rewound";

    qm::EnemyFSM* twice = Make();
    // Both copies of the same attack have to be expanded, giving six entries from two.
    auto doubled = Pattern({S::PRE_ATK01, S::PRE_ATK01});
    twice->SetIter(doubled);
    EXPECT_EQ(*doubled, (List{S::PRE_ATK01, S::ATK01, S::ATK01_END, S::PRE_ATK01, S::ATK01, S::ATK01_END}));

    qm::EnemyFSM* empty = Make();
    empty->SetIter(Pattern({}));
    EXPECT_FALSE(empty->pattern()) << "an empty list sets no pattern";
    empty->IteratorCheck();
    EXPECT_TRUE(empty->IsState(S::CHASE)) << "a step without a pattern chases";
}

TEST_F(OldEnemyFSMTest, ThePatternStepDrawsRandomMovesAndRestartsAfterTheLastEntry) {
    struct Case {
        float chance;
        S expected;
    };
    // Chances of 0 and 1 leave nothing to luck, so twenty repeats must agree. From IDLE the next
    // entry is RANDOM_MOVE; at chance 0 it is passed over, the list ends and IDLE comes round
    // again.
    for (const Case& c : {Case{0, S::IDLE}, Case{1, S::RANDOM_MOVE}}) {
        qm::EnemyFSM* fsm = Make(c.chance);
        fsm->SetIter(Pattern({S::IDLE, S::RANDOM_MOVE}));
        for (int i = 0; i < 20; ++i) {
            fsm->IterReset();
            fsm->IteratorCheck();
            ASSERT_TRUE(fsm->IsState(c.expected)) << "Move_Chance " << c.chance;
            EXPECT_EQ(fsm->CurrentEntry(), c.expected);
        }
    }

    qm::EnemyFSM* fsm = Make();
    fsm->SetIter(Pattern({S::PATROL, S::PRE_ATK02}));
    fsm->IteratorCheck();
    // Attack data 1 is chosen by hand so that the return to data 0 at the restart can be seen. The
    // expanded list is PATROL, PRE_ATK02, ATK02, ATK02_END, so the third step reaches the last
    // entry and the fourth wraps.
    fsm->SetCurrentAttackData(1);
    fsm->IteratorCheck();
    fsm->IteratorCheck();
    EXPECT_TRUE(fsm->IsState(S::ATK02_END));
    fsm->IteratorCheck();
    EXPECT_TRUE(fsm->IsState(S::PATROL)) << "past the last entry the first is requested";
    EXPECT_EQ(fsm->iteratorIndex(), 0);
    EXPECT_EQ(fsm->_clCurrentAttackData._fAttackCoe, 1) << "attack data 0";

    fsm->UseHp(-1000);
    ASSERT_TRUE(fsm->IsDead());
    fsm->IteratorCheck();
    EXPECT_TRUE(fsm->IsDead()) << "a dead enemy's step does nothing";
}

TEST_F(OldEnemyFSMTest, IterNextPatternSkipsTheRunOfTheCurrentEntry) {
    qm::EnemyFSM* fsm = Make();
    fsm->SetIter(Pattern({S::PRE_ATK01, S::PRE_ATK01, S::IDLE, S::IDLE}));
    EXPECT_TRUE(fsm->IterNextPattern());
    EXPECT_EQ(fsm->CurrentEntry(), S::IDLE);
    // The list expands to eight entries, two attacks of three and then two IDLEs. Both attacks,
    // pre and end states included, count as one run, so the cursor lands on the first IDLE at
    // index 6.
    EXPECT_EQ(fsm->iteratorIndex(), 6);
    EXPECT_FALSE(fsm->IterNextPattern()) << "the last run ends the list";
}

TEST_F(OldEnemyFSMTest, TheLoopWaitsForTheRoomThenRunsTheStatesUntilDeath) {
    // The room has to be closed before the loop starts; the enemy then stays in its appearance
    // state with its collider off, however many frames pass.
    stages->_bStageStart = false;
    qm::EnemyFSM* fsm = Make();
    player->transform()->SetPosition({0, 0, 5});
    // The target stands 5 away, between this attack range of 2 and the chase range of 10 from
    // Make, so the patrol must end in a chase.
    fsm->_clCurrentAttackData._fAttackRange = 2;
    fsm->SetIter(Pattern({S::IDLE, S::PATROL, S::PRE_ATK01}));
    fsm->_fDelayTime = 0;
    fsm->FSM_Start();
    enemytest::BattleFixture::Steps(30);
    EXPECT_TRUE(fsm->IsState(S::APPEARANCE_IDLE));
    EXPECT_FALSE(fsm->GetTartgetCollider()->enabled());

    stages->_bStageStart = true;
    std::vector<S> seen;  // the state at the end of each frame
    for (int i = 0; i < 8; ++i) {
        Steps(1);
        seen.push_back(fsm->_eEnemyState);
    }
    EXPECT_TRUE(fsm->GetTartgetCollider()->enabled());
    EXPECT_EQ(std::count(seen.begin(), seen.end(), S::IDLE), 0) << "an IDLE whose time is out steps at once";
    const auto patrol = std::find(seen.begin(), seen.end(), S::PATROL);
    ASSERT_NE(patrol, seen.end());
    EXPECT_EQ(seen.back(), S::CHASE) << "in chase range (10), out of attack range (2)";

    fsm->IterReset();
    // The reset puts the cursor on IDLE and the step takes it to PATROL. The target is then moved
    // to a distance of 1, below the attack range of 2.
    fsm->IteratorCheck();  // PATROL again, now with the target inside both ranges
    player->transform()->SetPosition({0, 0, 1});
    Steps(3);
    EXPECT_TRUE(fsm->IsState(S::PRE_ATK01)) << "the attack range wins over the chase";
    fsm->IterReset();
    fsm->IteratorCheck();
    // The target has not moved and is still 1 away, so only the range of -1 can keep the attack
    // from starting.
    fsm->_clCurrentAttackData._fAttackRange = -1;
    Steps(3);
    EXPECT_TRUE(fsm->IsState(S::CHASE)) << "a range of -1 never attacks";

    fsm->UseHp(-1000);
    Steps(2);
    EXPECT_FALSE(fsm->GetTartgetCollider()->enabled());
    // With the two frames above this is a little over 1.2 s after the death, and the next 0.2 s
    // pass the 1.3 s limit.
    StepSeconds(1.2f);
    EXPECT_TRUE(fsm->gameObject()->activeSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(fsm->gameObject()->activeSelf()) << "1.3 s of game time after the death";
}

TEST_F(OldEnemyFSMTest, AHitIsShownWithoutForgettingTheAnimationInUse) {
    qm::EnemyFSM* fsm = Make();
    auto* anim = fsm->_anim.get();
    fsm->SetAnimationNo(qm::ENEMY_ANIM::WALK);
    fsm->SetAnimationNo(qm::ENEMY_ANIM::HIT);
    // The animator gets 3 for the hit while the stored animation stays WALK; End_Hit needs that
    // stored value to return the animator to 1.
    EXPECT_EQ(anim->GetInteger("iState"), 3);
    EXPECT_EQ(fsm->_eAnimState, qm::ENEMY_ANIM::WALK);
    fsm->End_Hit();
    EXPECT_EQ(anim->GetInteger("iState"), 1);
}

}  // namespace
}  // namespace oldenemy
