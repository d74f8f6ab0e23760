// Rooms through the enemy manager: spawning by room type, kills, clears, rewards, summons and
// split-offs.
#include "enemies/EnemyBody.hpp"
#include "enemies/EnemyMelee.hpp"
#include "enemies/EnemyTestSupport.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/physics/SphereCollider.hpp"

using namespace enemytest;
using qm::Enemy;
using qm::StageType;

namespace {

// Plays out battle rooms frame by frame and compares the manager's counters, the UI count, the
// saved kill totals and the trace around the deaths. A test first starts a room, which also sets
// the baseline for ClearCount, then lets the spawner or its own create calls fill it, and kills
// through UseHp. Clears and drops are read from a trace that grows for the whole test. Spawn rows
// must be changed before the room starts, because that runs the manager's Init again. A second
// suite covers pooling, spawn placement and contact reports.
class EnemyRoomTest : public BattleFixture {};

// The spawner stops once three enemies have been created; from then on the manager makes the
// replacement inside the kill, since the alive count is read before another frame runs.
TEST_F(EnemyRoomTest, InstantRoomSpawnsOnePerFrameThenOnePerKillAndClearsOnce) {
    StartInstant(1, 10, 3);
    for (int frame = 1; frame <= 3; ++frame) {
        Steps(1);
        EXPECT_EQ(manager->GetCreatedEnemyCount(), frame) << "frame " << frame;
    }
    Steps(5);
    EXPECT_EQ(manager->GetCreatedEnemyCount(), 3);
    EXPECT_EQ(ui->_iMonsterCount, 10);

    // The alive count after kill n is the smaller of 3 and 10 - n: kill 7 brings in the tenth and
    // last enemy and leaves 3, while kill 8 finds nobody to add and leaves 2.
    const std::vector<int> aliveAfterKill = {3, 3, 3, 3, 3, 3, 3, 2, 1, 0};
    for (int kill = 1; kill <= 10; ++kill) {
        EXPECT_EQ(ClearCount(), 0) << "before kill " << kill;
        Kill(Alive().front());
        EXPECT_EQ(manager->GetCurrentEnemyCount(), aliveAfterKill[kill - 1]) << "kill " << kill;
        EXPECT_EQ(ui->_iMonsterCount, 10 - kill) << "kill " << kill;
        Steps(1);
    }
    EXPECT_EQ(ClearCount(), 1);
    EXPECT_TRUE(manager->IsClearEnemy());
    EXPECT_TRUE(stages->IsStageClear());
    EXPECT_EQ(manager->GetCreatedEnemyCount(), 10);
    EXPECT_EQ(account->_saveLocalData_Battle->_iKillNormal_Achieve, 10);
    EXPECT_EQ(Drops(0), 10);  // one gold drop per kill

    // The gate's forced deaths find nothing alive and clear nothing again.
    manager->DeadEnemyAll();
    StepSeconds(2);
    EXPECT_EQ(ClearCount(), 1);
    EXPECT_TRUE(manager->_listInUseEnemy.empty());  // every body went back to the pool
}

TEST_F(EnemyRoomTest, InstantRoomClearsOnlyWhenNothingIsLeftToFight) {
    // An alive limit of 1 leaves nothing alive after each kill while enemies are still to come.
    struct Case {
        int total, genLimit;
    };
    for (const Case c : {Case{2, 1}, Case{4, 1}, Case{3, 2}}) {
        StartInstant(1, c.total, c.genLimit);
        // One creation a frame fills the room in genLimit frames; the extra frame is slack.
        Steps(c.genLimit + 1);
        for (int kill = 1; kill <= c.total; ++kill) {
            ASSERT_FALSE(Alive().empty()) << c.total << "/" << c.genLimit << " kill " << kill;
            Kill(Alive().front());
            EXPECT_EQ(ClearCount(), kill == c.total ? 1 : 0) << c.total << "/" << c.genLimit;
            Steps(1);
        }
        // Gives the last bodies time to finish dying. The next StartRoom takes a new baseline, so
        // this case's clear is not counted again.
        StepSeconds(1.5f);
    }
}

// StartRoom does not touch the spawner's limit, which is 0 here, so the enemies come from the
// test's own CreateSlime calls and the totals are raised by hand.
TEST_F(EnemyRoomTest, WaveRoomCountsAndPaysButLeavesTheClearToTheSpawner) {
    StartRoom(2, StageType::WAVE);
    manager->_iEnemyCount_TotalCreate += 4;
    for (int i = 0; i < 4; ++i) manager->CreateSlime();
    Steps(1);
    for (int i = 0; i < 3; ++i) Kill(Alive().front());
    EXPECT_EQ(manager->GetCurrentRemainEnemyCount(), 1);
    manager->_iEnemyCount_TotalCreate += 2;  // the next wave
    manager->CreateSlime();
    manager->CreateSlime();
    // Alive returns its own vector of pointers, so the kills can change the manager's list without
    // disturbing the loop. It holds one enemy of the first wave and two of the second.
    for (Enemy* e : Alive()) Kill(e);
    EXPECT_EQ(manager->GetCurrentRemainEnemyCount(), 0);
    EXPECT_EQ(ClearCount(), 0);
    EXPECT_EQ(Drops(0), 6);
    EXPECT_EQ(info->_fRelicExp, 6 * 5);
    EXPECT_EQ(info->_infoData._iAddExp, 6 * 5);
}

TEST_F(EnemyRoomTest, BossRoomRespawnsMinionsUntilTheLastBossAndPaysOnceAtTheClear) {
    StartRoom(3, StageType::BOSS);
    manager->SetBossStage(2, 3.0f);
    for (int i = 0; i < 4; ++i) manager->CreateSlime();  // two bosses, two minions
    // Raised by hand so that the check after the clear can see it lowered.
    ui->_bBossHpBar = true;
    Steps(1);
    std::vector<Enemy*> bosses, minions;
    for (Enemy* e : Alive()) (e->IsBoss() ? bosses : minions).push_back(e);
    ASSERT_EQ(bosses.size(), 2u);
    ASSERT_EQ(minions.size(), 2u);

    // A killed minion comes back after exactly the respawn delay.
    Kill(minions[0]);
    // 177 frames stay just short of the 3 s delay (180 frames) and the next 6 pass it, so the two
    // checks bracket the respawn.
    StepSeconds(2.95f);
    EXPECT_EQ(manager->GetCreatedEnemyCount(), 4);
    StepSeconds(0.1f);
    EXPECT_EQ(manager->GetCreatedEnemyCount(), 5);

    // The first boss pays nothing and minions keep coming back.
    Kill(bosses[0]);
    EXPECT_EQ(AllDrops(), 0);
    EXPECT_EQ(ClearCount(), 0);
    Kill(minions[1]);
    StepSeconds(3.05f);
    EXPECT_EQ(manager->GetCreatedEnemyCount(), 6);

    // A minion killed just before the last boss: its replacement never comes.
    for (Enemy* e : Alive())
        if (!e->IsBoss()) {
            // This one has a respawn pending when the last boss falls. The other minion stays
            // alive so that the boss's death has one to take along.
            Kill(e);
            break;
        }
    Kill(bosses[1]);
    EXPECT_TRUE(Alive().empty()) << "every minion dies with the last boss";
    EXPECT_EQ(ClearCount(), 1);
    EXPECT_EQ(Drops(0), 1);
    EXPECT_EQ(DropLines(0).front(), "50");  // the boss's gold, once
    EXPECT_FALSE(ui->_bBossHpBar);
    // Both bosses count as boss kills, while the minions, killed directly or taken along, leave
    // the normal total at 0.
    EXPECT_EQ(account->_saveLocalData_Battle->_iKillBoss_Achieve, 2);
    EXPECT_EQ(account->_saveLocalData_Battle->_iKillNormal_Achieve, 0);
    // Longer than the 3 s delay, so a respawn still pending would show as a seventh creation.
    StepSeconds(5);
    EXPECT_EQ(manager->GetCreatedEnemyCount(), 6);
}

TEST_F(EnemyRoomTest, TutorialBeforeThePortalStepPaysOnlyRelicExperience) {
    // The fixture sets all 12 steps to 1; -1 takes that back before the room starts.
    account->_saveGameDataProgress->_listTutorial.assign(12, -1);
    StartInstant(1, 1, 1);
    Steps(2);
    Kill(Alive().front());
    EXPECT_EQ(info->_fRelicExp, 10);
    EXPECT_EQ(info->_infoData._iAddExp, 0);
    EXPECT_EQ(AllDrops(), 0);
}

TEST_F(EnemyRoomTest, RewardsByRunMode) {
    struct Case {
        qm::Mode mode;
        qm::ChallengeMode challenge;
        int drops;  // gold and heal (at chance 1); the fixture has no equipment or material rows
        int exp;
    };
    const Case cases[] = {
        {qm::Mode::GAME_SCENE, qm::ChallengeMode::NONE, 2, 5},
        {qm::Mode::CHALLENGE, qm::ChallengeMode::TIME_ATTACK, 2, 5},
        {qm::Mode::CHALLENGE, qm::ChallengeMode::GOLD, 0, 5},
        {qm::Mode::CHALLENGE, qm::ChallengeMode::NONE, 0, 0},
    };
    for (const Case& c : cases) {
        StartInstant(1, 1, 1);
        Steps(2);
        Enemy* e = Alive().front();
        // The fixture's rows have a heal chance of 0, so the cases that expect two drops need it
        // raised before the kill.
        e->_clEnemyData->Heal_Chance = 1;
        // The trace still holds the drops of earlier cases, so each case is measured as a
        // difference. Kind 2 matches heal lines, while AllDrops matches every drop line.
        const int before = AllDrops(), healsBefore = Drops(2);
        info->_infoData._iAddExp = 0;
        // The mode is switched just around the kill, so the room start and the frames between
        // cases run as GAME_SCENE.
        qm::GameDataDefine::_eMode = c.mode;
        qm::GameDataDefine::_eChallengeMode = c.challenge;
        Kill(e);
        qm::GameDataDefine::_eMode = qm::Mode::GAME_SCENE;
        EXPECT_EQ(AllDrops() - before, c.drops) << static_cast<int>(c.challenge);
        EXPECT_EQ(info->_infoData._iAddExp, c.exp);
        if (c.drops > 0) {
            EXPECT_EQ(Drops(2) - healsBefore, 1);
        }
        StepSeconds(1.5f);
    }
}

// ---------------------------------------------------------------------------------------------
// summons and split-offs
// ---------------------------------------------------------------------------------------------

TEST_F(EnemyRoomTest, ASummonersDeathTakesItsSummonsInTheSameFrameEachCountedOnce) {
    StartInstant(1, 1, 1);
    Steps(2);
    Enemy* summoner = Alive().front();
    std::vector<Enemy*> summons;
    // Passing the summoner links the summons to it, which is how its death reaches them. They come
    // on top of the room's own enemy, so the UI shows 4.
    for (int i = 0; i < 3; ++i) summons.push_back(manager->CreateEnemy_Summons(kSlime, {i * 1.0f, 0, 0}, summoner));
    ASSERT_EQ(summoner->GetSummons().size(), 3u);
    EXPECT_EQ(manager->_iEnemyCount_Summons, 3);
    EXPECT_EQ(ui->_iMonsterCount, 4);
    // One summon already dying is skipped by the cascade and counted once.
    Kill(summons[1]);
    // A second kill of an enemy already dying must change nothing: the count goes from 3 to 2, not
    // to 1.
    Kill(summons[1]);
    EXPECT_EQ(manager->_iEnemyCount_Summons, 2);
    EXPECT_EQ(summoner->GetSummons().size(), 2u);

    Kill(summoner);
    // No frame has run since the summoner was killed, so the two remaining summons must have
    // started dying within that call.
    for (Enemy* s : summons) EXPECT_TRUE(s->IsDeathStarted());
    EXPECT_TRUE(summoner->GetSummons().empty());
    EXPECT_EQ(manager->_iEnemyCount_Summons, 0);
    EXPECT_EQ(manager->_iEnemyCount_Kill, 1);
    EXPECT_EQ(ClearCount(), 1);
    EXPECT_EQ(Drops(0), 1) << "summons pay nothing";
}

TEST_F(EnemyRoomTest, APooledSummonInANewLifeIsNeverKilledByItsOldSummoner) {
    StartInstant(1, 3, 1);
    Steps(2);
    Enemy* summoner = Alive().front();
    Enemy* summon = manager->CreateEnemy_Summons(kSlime, {3, 0, 0}, summoner);
    ASSERT_NE(summon, nullptr);
    // The death without on-death action ends the links too.
    summon->Dead_NoSpecial();
    EXPECT_TRUE(summoner->GetSummons().empty());
    StepSeconds(1.5f);  // back to the pool, alone in it
    // With the other waiting bodies dropped, the next kSlime can be no pooled instance but this
    // one, whatever order the pool searches in.
    std::erase_if(manager->_listWaitingEnemy, [&](const platform::Ref<Enemy>& r) { return r.get() != summon; });
    // No summoner is passed, so the second life starts unlinked; a link left from the first would
    // kill it below.
    Enemy* reborn = manager->CreateEnemy_Differentiation(kSlime, {4, 0, 0});
    ASSERT_EQ(reborn, summon) << "the pool hands the same instance out again";
    Kill(summoner);
    EXPECT_FALSE(reborn->IsDeathStarted());
}

TEST_F(EnemyRoomTest, SummonWithoutSummonerOutlivingTheRoomClearsItAtItsDeath) {
    StartInstant(1, 1, 1);
    Steps(2);
    Enemy* loner = manager->CreateEnemy_Summons(kSlime, {2, 0, 0}, nullptr);
    // Two enemies are alive and their order is not relied on: the one that is not the loner dies
    // first.
    Kill(Alive().front() == loner ? Alive().back() : Alive().front());
    EXPECT_EQ(ClearCount(), 0);
    EXPECT_FALSE(manager->IsClearEnemy());
    Kill(loner);
    EXPECT_EQ(ClearCount(), 1);
    // A summon asked for once nothing is left is not made, and the count stays.
    EXPECT_EQ(manager->CreateEnemy_Summons(kSlime, {0, 0, 0}, nullptr), nullptr);
    EXPECT_EQ(ui->_iMonsterCount, 0);
}

TEST_F(EnemyRoomTest, SplitOffsAreCountedAndTheLastOneClearsTheRoom) {
    // kSplitter is the room's only random enemy here.
    SetNormalRows({{1, 4, kSplitter, 1, 1}});
    StartInstant(4, 1, 1);
    Steps(2);
    Kill(Alive().front());
    EXPECT_EQ(manager->_iEnemyCount_Differentiation, 3);  // 0, 1, 2 are below 2.5
    EXPECT_EQ(Alive().size(), 3u);
    EXPECT_EQ(ClearCount(), 0);
    // The split-offs are kSlime, which has no split of its own in this fixture, so three kills end
    // the chain and the clear comes with the third.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ClearCount(), 0);
        Kill(Alive().front());
    }
    EXPECT_EQ(ClearCount(), 1);
    EXPECT_EQ(manager->_iEnemyCount_Kill, 1);
    // The saved total and the gold drops include the split-offs (1 + 3 = 4), while the room's kill
    // counter stays at 1.
    EXPECT_EQ(account->_saveLocalData_Battle->_iKillNormal_Achieve, 4);
    EXPECT_EQ(Drops(0), 4);
}

TEST_F(EnemyRoomTest, ForcedDeathsOfDeadEnemyAllCreateNothing) {
    SetNormalRows({{1, 4, kSplitter, 1, 1}});
    StartRoom(4, StageType::WAVE);
    manager->_iEnemyCount_TotalCreate = 3;
    // CreateSlime draws from the room's rows, so these three are splitters despite its name. The
    // summons below are asked for by number and are kSlime.
    for (int i = 0; i < 3; ++i) manager->CreateSlime();
    Enemy* summoner = Alive().front();
    manager->CreateEnemy_Summons(kSlime, {1, 0, 0}, summoner);
    manager->CreateEnemy_Summons(kSlime, {2, 0, 0}, summoner);
    // Dying bodies stay in this list until they return to the pool, so an equal size right after
    // the forced deaths means nothing was added.
    const std::size_t inUse = manager->_listInUseEnemy.size();

    manager->DeadEnemyAll();
    EXPECT_TRUE(Alive().empty());
    EXPECT_EQ(manager->_listInUseEnemy.size(), inUse) << "no split-off was made";
    EXPECT_EQ(manager->_iEnemyCount_Differentiation, 0);
    EXPECT_EQ(manager->_iEnemyCount_Summons, 0);
    EXPECT_EQ(manager->_iEnemyCount_Kill, 3);

    // An on-death split of 0 makes nothing on a normal death either.
    SetNormalRows({{1, 4, kSplitNone, 1, 1}});
    StartInstant(4, 1, 1);
    Steps(2);
    Kill(Alive().front());
    EXPECT_EQ(manager->_iEnemyCount_Differentiation, 0);
    EXPECT_EQ(ClearCount(), 1);
}

}  // namespace

namespace {

// Uses the same battle world under its own suite name; googletest builds a new fixture for each
// test, so pools and counters start fresh.
class EnemyPoolTest : public BattleFixture {};

TEST_F(EnemyPoolTest, ChapterPoolsAndSpawnPlacement) {
    // One instance per fixed-order number, five per random number; a number in both lists is
    // pooled by the list that names it first.
    auto waiting = [&](int no) {
        int n = 0;
        for (const auto& r : manager->_listWaitingEnemy) n += r && r->_iEnemyNo == no;
        // An empty reference adds 0 and a matching number adds 1.
        return n;
    };
    EXPECT_EQ(waiting(kBoss), 1);
    EXPECT_EQ(waiting(kSlime), 5);

    StartRoom(3, StageType::BOSS);
    manager->SetBossStage(2, 5);
    Enemy* first = manager->CreateSlime();
    // A single kBoss waits in the pool and is already in use, so this one has to be a new
    // instance.
    Enemy* second = manager->CreateSlime();
    ASSERT_NE(first, second) << "a second simultaneous use makes a new copy";
    // The room has one boss centre: the second boss takes an ordinary one.
    for (auto [boss, x] : {std::pair{first, 20.0f}, {second, 0.0f}}) {
        EXPECT_TRUE(boss->IsBoss());
        EXPECT_EQ(boss->GetRewardSet(), 7);
        const platform::Vector3 p = boss->transform()->position();
        EXPECT_LE(glm::length(platform::Vector3(p.x - x, 0, p.z - 20)), 2.0f) << "at centre x " << x;
    }
    Enemy* minion = manager->CreateSlime();
    const platform::Vector3 p = minion->transform()->position();
    EXPECT_LE(glm::length(platform::Vector3(p.x, 0, p.z - 20)), 2.0f) << "at the normal centre";
    // The spawn effect shows for room spawns that are not bosses.
    int shown = 0;
    world->ForEachObject([&](platform::GameObject* go) {
        // Inactive effect objects are left out. The one that remains belongs to the minion, as the
        // two bosses spawn without it.
        shown += go->name() == content::enemies::kSpawnEffect && go->activeInHierarchy();
    });
    EXPECT_EQ(shown, 1);

    // Monsters met for the first time are listed once; those of the log book never.
    account->_saveGameDataProgress->_listSlimeLogBook = {{kBoss, 1}};
    // The creations above may already have listed numbers. From an empty list, two more slimes
    // must add their number once, not twice.
    account->_saveLocalData_Battle->_listUnlockSlimeNo.clear();
    manager->CreateSlime();
    manager->CreateSlime();
    EXPECT_EQ(account->_saveLocalData_Battle->_listUnlockSlimeNo, std::vector<int32_t>{kSlime});
}

TEST_F(EnemyPoolTest, ABodyReArmsWhenItsObjectIsDisabledAndAMeleeSwingReports) {
    StartRoom(1, StageType::WAVE);
    manager->_iEnemyCount_TotalCreate = 1;
    Enemy* e = manager->CreateSlime();
    StepSeconds(0.6f);
    if (auto* navi = e->_navi.get()) navi->SetEnabled(false);
    platform::GameObject* body = world->CreateObject("PlayerBody");
    body->SetTag("Player");
    // The trigger is put right on the enemy, so the two overlap without either having to move.
    body->transform()->SetPosition(e->transform()->position());
    body->AddComponent<platform::SphereCollider>()->SetIsTrigger(true);
    Steps(2);
    qm::EnemyBody* relay = e->_scrEnemyBody.get();
    EXPECT_EQ(collisions->_iBodyHits, 1);
    EXPECT_TRUE(relay->_bCollision);
    // Disabling the object clears the flag at once, without a frame. The player body stays where
    // it is, so the second hit comes from the same overlap.
    relay->gameObject()->SetActive(false);
    EXPECT_FALSE(relay->_bCollision);
    relay->gameObject()->SetActive(true);
    Steps(2);
    EXPECT_EQ(collisions->_iBodyHits, 2) << "re-armed at once, not after 2 s";

    auto* melee = e->GetComponentInChildren<qm::EnemyMelee>(true);
    ASSERT_NE(melee, nullptr);
    // Called by name, so the string must match the method's spelling; the argument 0 selects the
    // collider.
    EXPECT_TRUE(melee->CallMethod("EnableColider", {0}));
    Steps(2);
    EXPECT_EQ(collisions->_iMeleeHits, 1);
    EXPECT_EQ(melee->GetAttack(), e->GetAtDmg());
    // With collider 0 off again, an index that has no collider must leave the hit count at 1.
    melee->DisableCollider(0);
    melee->EnableColider(7);  // no such collider: nothing
    Steps(2);
    EXPECT_EQ(collisions->_iMeleeHits, 1);
}

}  // namespace
