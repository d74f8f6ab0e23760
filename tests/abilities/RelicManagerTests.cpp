// The relic manager: owning and removing copies of every kind, the stat sets and getters, the
// rank-3 count kinds, the card shuffle, the resume, and the hooks with their reuse gate and boosts.
#include <cmath>
#include <cstring>

#include "abilities/RelicBoost.hpp"
#include "abilities/RelicIconButton.hpp"
#include "enemies/Enemy.hpp"
#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"
#include "enemy_projectiles/Bullet_Slime_Orb.hpp"
#include "tests/abilities/RelicFixture.hpp"

namespace qm {
namespace {

using T = RelicTemper;

bool AllZero(const RelicNormalStat& s) {
    const float* f = reinterpret_cast<const float*>(&s);
    for (size_t i = 0; i < sizeof(RelicNormalStat) / sizeof(float); ++i)
        if (std::fabs(f[i]) > 1e-5f) return false;
    return true;
}

// Acquiring then removing every copy of any kind leaves no trace: stats, owned state, HUD,
// effect objects. The one-time kinds record nothing; the elixir's HP cost stays by design.
// The HUD's relic icons on show (freed ones stay in its list, hidden, for reuse).
std::vector<RelicIconButton*> ShownIcons(UIManager* hud) {
    std::vector<RelicIconButton*> out;
    for (auto& icon : hud->_listRelicIcon)
        if (icon && icon->gameObject()->activeSelf()) out.push_back(icon.get());
    return out;
}

TEST_F(RelicTest, EveryKindAcquiredAndRemovedLeavesNothingBehind) {
    for (int k = 0; k < 90; ++k) {
        const auto t = static_cast<T>(k);
        SCOPED_TRACE(k);
        relics->_normalStat = {};
        const RelicData* row = data->FindRelic(t);
        ASSERT_NE(row, nullptr);
        const int copies = std::min(row->Own_Limit, 3);
        for (int i = 0; i < copies; ++i) relics->AcquireRelic(t);
        const bool oneTime = t == T::HEAL || t == T::UNSTABLE_ELIXIR;
        EXPECT_EQ(relics->GetRelicCount(t), oneTime ? 0 : copies);
        // The card shuffle also owns the relic it drew.
        const size_t icons = oneTime || copies == 0 ? 0u : t == T::CARD_SHUFFLE ? 2u : 1u;
        EXPECT_EQ(ShownIcons(hud).size(), icons);
        if (icons > 0) {
            EXPECT_EQ(ShownIcons(hud)[0]->_txtName->text(), copies > 1 ? std::to_string(copies) : "");
        }
        for (int i = 0; i < copies; ++i) relics->DeleteRelic(t);
        EXPECT_TRUE(relics->_listAcquireRelicTemper.empty());
        EXPECT_TRUE(relics->_listAcquireRelicData.empty());
        EXPECT_TRUE(relics->_dicAcquireRelicTemper.empty());
        EXPECT_TRUE(ShownIcons(hud).empty());
        // The poison rate is a setting read only while a poison kind is owned.
        EXPECT_FLOAT_EQ(relics->GetEnemyDamage(), 0);
        relics->_normalStat._fEnemyDamageRate_Poison = 0;
        if (t != T::UNSTABLE_ELIXIR) {
            EXPECT_TRUE(AllZero(relics->_normalStat));
        }
        EXPECT_TRUE(AllZero(relics->_normalStat_ByHp));
        EXPECT_FLOAT_EQ(RelicManager::_gEnemyProjectileSlowCoe, 1);
        EXPECT_EQ(relics->_eCardShuffleRelic, T::NO_RELIC);
        for (auto& r : relics->_listRelicPrefClone)
            if (r->_eTemper != T::BERSERKER && r->_eTemper != T::CARD_SHUFFLE) {
                EXPECT_FALSE(r->gameObject()->activeSelf()) << "object of kind " << static_cast<int>(r->_eTemper);
            }
        if (t == T::BERSERKER) {
            EXPECT_NE(relics->_berserker.get(), nullptr) << "kept, stopped";
        }
    }
    EXPECT_FLOAT_EQ(relics->GetRelicAtRate(), 0);
}

struct StackCase {
    T kind;
    float RelicNormalStat::*field;
    std::vector<float> afterCopies;  // the field after 1, 2, 3 copies (the tuning assets' values)
};

TEST_F(RelicTest, StatKindsStackAsTuned) {
    const std::vector<StackCase> cases = {
        {T::ATK_BOOST, &RelicNormalStat::_fAtkRate, {0.1f, 0.2f, 0.3f}},
        {T::VAMPIRE, &RelicNormalStat::_fBloodsuckingRate, {0.02f, 0.03f, 0.04f}},
        {T::FORWARD_SHOT, &RelicNormalStat::_fAtkRate, {-0.2f, -0.3f, -0.4f}},
        {T::GLASS_CANNON, &RelicNormalStat::_fDamageRate, {0.3f, 0.45f, 0.6f}},
        {T::FIRE, &RelicNormalStat::_fAtkRate, {0.05f, 0.05f, 0.05f}},
    };
    for (const StackCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        relics->DeleteRelicAll();
        relics->_normalStat = {};
        for (size_t i = 0; i < c.afterCopies.size(); ++i) {
            relics->AcquireRelic(c.kind);
            if (relics->GetRelicCount(c.kind) == static_cast<int>(i) + 1) {
                EXPECT_NEAR(relics->_normalStat.*c.field, c.afterCopies[i], 1e-5f) << (i + 1) << " copies";
            }
        }
    }
    // FIRE's burn grows with each copy: V1 x (1 + V2 x (n - 1)).
    EXPECT_NEAR(R(T::FIRE, 0), V(T::FIRE, 1) * (1 + V(T::FIRE, 2) * 2), 1e-5f);
}

TEST_F(RelicTest, RecomputedKindsFollowTheCopiesOwned) {
    // The projectiles report their speed through the factor SLOW writes, stacked and undone.
    auto* bullet = world.CreateObject("Bullet")->AddComponent<Bullet_Enemy_Parent>();
    bullet->_bulletData._fBulletSpeed = 10;
    auto* orb = world.CreateObject("Orb")->AddComponent<Bullet_Slime_Orb>();
    orb->_bulletData._fBulletSpeed = orb->_currentBulletData._fBulletSpeed = 4;
    relics->AcquireRelic(T::SLOW);
    EXPECT_NEAR(RelicManager::_gEnemyProjectileSlowCoe, 0.7f, 1e-5f);
    EXPECT_NEAR(bullet->GetBulletSpeed(), 7, 1e-4f);
    EXPECT_NEAR(orb->GetBulletSpeed(), 2.8f, 1e-4f);
    relics->AcquireRelic(T::SLOW);
    EXPECT_NEAR(RelicManager::_gEnemyProjectileSlowCoe, 0.55f, 1e-5f);
    EXPECT_NEAR(bullet->GetBulletSpeed(), 5.5f, 1e-4f);
    relics->DeleteRelic(T::SLOW);
    relics->DeleteRelic(T::SLOW);
    EXPECT_NEAR(bullet->GetBulletSpeed(), 10, 1e-4f);
    relics->AcquireRelic(T::SLOW);
    relics->AcquireRelic(T::SLOW);
    relics->AcquireRelic(T::AT_BY_HP);
    EXPECT_NEAR(relics->_normalStat_ByHp._fAtkRate, 0.3f, 1e-5f);
    EXPECT_FLOAT_EQ(relics->GetRelicAtRate(), 0) << "a full HP bar adds nothing of the by-HP part";
}

TEST_F(RelicTest, CopiesBeyondTheLimitAreRefused) {
    const RelicData* row = data->FindRelic(T::EXTRA_LIFE);
    for (int i = 0; i < row->Own_Limit + 2; ++i) relics->AcquireRelic(T::EXTRA_LIFE);
    EXPECT_EQ(relics->GetRelicCount(T::EXTRA_LIFE), row->Own_Limit);
    EXPECT_EQ(relics->_dicAcquireRelicTemper[T::EXTRA_LIFE], row->Own_Limit);
    relics->DeleteRelic(T::ATK_BOOST);  // not owned: nothing moves
    EXPECT_TRUE(AllZero(relics->_normalStat));
}

// A rank-3 count kind moves with the rank-3 copies owned and never drifts, whatever the order.
TEST_F(RelicTest, RankThreeBonusFollowsTheRankThreeCopies) {
    const float v0 = V(T::EXORICISM_SWORD, 0);
    relics->AcquireRelic(T::EXORICISM_SWORD);
    const float base = relics->_normalStat._fAtkRate;  // the sword's own rank counts when it is rank 3
    relics->AcquireRelic(T::BLAST);                     // rank 3
    EXPECT_NEAR(relics->_normalStat._fAtkRate - base, v0, 1e-5f);
    relics->DeleteRelic(T::EXORICISM_SWORD);
    EXPECT_NEAR(relics->_normalStat._fAtkRate, 0, 1e-5f) << "no sword, no bonus";
    relics->DeleteRelic(T::BLAST);
    EXPECT_NEAR(relics->_normalStat._fAtkRate, 0, 1e-5f);
}

// Each copy of the bonus kind counts the rank-3 rows owned when it comes, and each rank-3 copy
// that comes later adds one V0; what is left when the last bonus copy goes goes with it.
TEST_F(RelicTest, RankThreeBonusIsAppliedPerAcquisition) {
    const float v0 = V(T::EXORICISM_SWORD, 0);
    relics->AcquireRelic(T::BLAST);  // rank 3, before any sword
    relics->AcquireRelic(T::EXORICISM_SWORD);
    EXPECT_NEAR(relics->_normalStat._fAtkRate, v0, 1e-5f) << "one rank-3 row when the sword came";
    relics->AcquireRelic(T::EXORICISM_SWORD);
    EXPECT_NEAR(relics->_normalStat._fAtkRate, 2 * v0, 1e-5f) << "the second sword counts it again";
    relics->DeleteRelic(T::BLAST);
    EXPECT_NEAR(relics->_normalStat._fAtkRate, v0, 1e-5f) << "a rank-3 copy that goes takes one V0";
    relics->AcquireRelic(T::BLAST);
    EXPECT_NEAR(relics->_normalStat._fAtkRate, 2 * v0, 1e-5f) << "a later rank-3 copy adds one V0";
    relics->DeleteRelic(T::EXORICISM_SWORD);
    relics->DeleteRelic(T::EXORICISM_SWORD);
    EXPECT_NEAR(relics->_normalStat._fAtkRate, 0, 1e-5f);
    relics->DeleteRelic(T::BLAST);
    // Steps that do not add back up: the sword before the rank-3 relic, which goes first.
    relics->AcquireRelic(T::EXORICISM_SWORD);
    relics->AcquireRelic(T::BLAST);
    relics->AcquireRelic(T::EXORICISM_SWORD);
    EXPECT_NEAR(relics->_normalStat._fAtkRate, 2 * v0, 1e-5f);
    relics->DeleteRelic(T::BLAST);
    relics->DeleteRelic(T::EXORICISM_SWORD);
    EXPECT_NEAR(relics->_normalStat._fAtkRate, v0, 1e-5f) << "a sword still owned keeps its steps";
    relics->DeleteRelic(T::EXORICISM_SWORD);
    EXPECT_NEAR(relics->_normalStat._fAtkRate, 0, 1e-5f) << "nothing left behind with the last sword";
}

TEST_F(RelicTest, CardShuffleDrawsOnlyOpenKindsAndIsLeftOutOfTheSave) {
    relics->AcquireRelic(T::CARD_SHUFFLE);
    const T drawn = relics->_eCardShuffleRelic;
    ASSERT_NE(drawn, T::NO_RELIC);
    ASSERT_NE(drawn, T::CARD_SHUFFLE);
    EXPECT_EQ(relics->GetRelicCount(drawn), 1);
    const auto saved = relics->GetAcquiredTemperList_ExceptCardSuffle();
    EXPECT_EQ(std::count(saved.begin(), saved.end(), drawn), 0);
    relics->DeleteRelicAll(drawn);
    EXPECT_EQ(relics->GetRelicCount(drawn), 1) << "the shuffle's copy stays";

    // Every shuffle candidate at its limit: nothing is drawn and nothing owned is taken.
    relics->DeleteRelic(T::CARD_SHUFFLE);
    relics->WhenMoveNextStage();
    EXPECT_EQ(relics->GetRelicCount(drawn), 0);
    for (float no : Asset(T::CARD_SHUFFLE)._listRelicValue) {
        const RelicData* row = relics->FindRelic_Clone(std::to_string(static_cast<int>(no)));
        for (int i = 0; i < row->Own_Limit; ++i) relics->AcquireRelicNoSound(row->Type_enum);
    }
    const auto before = relics->_listAcquireRelicTemper.size();
    relics->AcquireRelic(T::CARD_SHUFFLE);
    EXPECT_EQ(relics->_eCardShuffleRelic, T::NO_RELIC);
    EXPECT_EQ(relics->_listAcquireRelicTemper.size(), before + 1);
    relics->WhenMoveNextStage();
    EXPECT_EQ(relics->_listAcquireRelicTemper.size(), before + 1) << "no owned copy is removed";
}

TEST_F(RelicTest, FlameBootsAndAdventurerStopOnlyWithTheLastCopy) {
    relics->AcquireRelic(T::FLAME_BOOTS);
    relics->AcquireRelic(T::FLAME_BOOTS);
    relics->DeleteRelic(T::FLAME_BOOTS);
    ASSERT_NE(relics->_flameBoots.get(), nullptr);
    EXPECT_TRUE(relics->_flameBoots->gameObject()->activeSelf());
    relics->DeleteRelic(T::FLAME_BOOTS);
    EXPECT_FALSE(relics->_flameBoots->gameObject()->activeSelf());

    relics->AcquireRelic(T::ADVENTURER);
    ASSERT_NE(relics->_adventurer.get(), nullptr);
    relics->DeleteRelic(T::ADVENTURER);
    EXPECT_EQ(relics->_adventurer.get(), nullptr);
}

TEST_F(RelicTest, OrbsAreOnePerKindAndSpreadOverHalfATurn) {
    relics->AcquireRelic(T::FIRE_CIRCLE);
    relics->AcquireRelic(T::FIRE_CIRCLE);
    relics->AcquireRelic(T::ICE_CIRCLE);
    relics->AcquireRelic(T::POISON_CIRCLE);
    ASSERT_EQ(relics->_listCircle.size(), 3u);
    const float yaw1 = relics->_listCircle[1]->transform()->eulerAngles().y;
    const float yaw2 = relics->_listCircle[2]->transform()->eulerAngles().y;
    EXPECT_NEAR(yaw1, 60, 1e-3f);
    EXPECT_NEAR(yaw2, 120, 1e-3f);
}

TEST_F(RelicTest, ResumeRebuildsTheSavedRelics) {
    data->SetCurrentRelicData(std::vector<T>{T::ATK_BOOST, T::ATK_BOOST, T::SPRINT});
    relics->UseRelic(T::EXTRA_LIFE);
    // Until the first room starts, the run's count holds the saved copies still to come back,
    // so a relic chosen before then counts on top of them.
    GameDataDefine::_eMode = Mode::REPLAY;
    relics->AcquireRelic(T::DR_BOOST);
    EXPECT_EQ(relics->GetRunRelicCount(), 4);
    relics->DeleteRelic(T::DR_BOOST);
    relics->EnterMap(true);
    GameDataDefine::_eMode = Mode::GAME_SCENE;  // the room's start hands the run back to the game
    EXPECT_EQ(relics->GetRunRelicCount(), 3);
    EXPECT_EQ(relics->GetAcquiredTemperList_ExceptCardSuffle(), (std::vector<T>{T::ATK_BOOST, T::ATK_BOOST, T::SPRINT}));
    EXPECT_NEAR(relics->GetRelicAtRate(), 2 * V(T::ATK_BOOST, 0), 1e-5f);
    EXPECT_NEAR(relics->GetRelicMoveSpeedRate(), V(T::SPRINT, 0), 1e-5f);
    EXPECT_TRUE(relics->IsUsedRelic(T::EXTRA_LIFE));
}

TEST_F(RelicTest, DeathUsesExtraLifeThenBloodReviveThenNothing) {
    relics->AcquireRelic(T::EXTRA_LIFE);
    relics->AcquireRelic(T::BLOOD_REVIVE);
    EXPECT_TRUE(relics->WhenPlayerDead());
    EXPECT_TRUE(relics->IsUsedRelic(T::EXTRA_LIFE));
    EXPECT_FALSE(relics->IsUsedRelic(T::BLOOD_REVIVE));
    EXPECT_TRUE(relics->WhenPlayerDead());
    EXPECT_NEAR(relics->_normalStat._fHPRate, 0, 1e-5f) << "the revive's HP cost is given back";
    EXPECT_FALSE(relics->WhenPlayerDead());
}

// The reuse gate counts scaled frame time from the routine's first step; with no cooldown a
// kind never cools; two gates in one frame both pass; a paused battle freezes the cooldown.
TEST_F(RelicTest, ReuseGateCountsScaledTime) {
    EXPECT_FALSE(relics->IsReuseRelic(T::JUDGEMENT, 2));
    EXPECT_FALSE(relics->IsReuseRelic(T::JUDGEMENT, 2)) << "same frame: the entry is not in yet";
    Step(60);
    EXPECT_TRUE(relics->IsReuseRelic(T::JUDGEMENT, 2));
    time->Pause();
    Step(120);
    EXPECT_TRUE(relics->IsReuseRelic(T::JUDGEMENT, 2)) << "paused";
    time->Play();
    Step(66);
    EXPECT_FALSE(relics->IsReuseRelic(T::JUDGEMENT, 2));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(relics->IsReuseRelic(T::BLAST, 0));
        Step(1);
    }
}

TEST_F(RelicTest, BoostIsExtendedNotStacked) {
    RelicBoost* boost = relics->_relicBoost.get();
    boost->Boost(0, 1.0f, 0.3f, nullptr, relics->transform());
    Step(30);
    EXPECT_NEAR(relics->_buffStat._fAtksRate, 0.3f, 1e-5f);
    boost->Boost(0, 1.0f, 0.3f, nullptr, relics->transform());
    Step(45);
    EXPECT_NEAR(relics->_buffStat._fAtksRate, 0.3f, 1e-5f) << "still running from the second cast";
    Step(30);
    EXPECT_NEAR(relics->_buffStat._fAtksRate, 0, 1e-5f);
}

TEST_F(RelicTest, NumbersOfNoKindAreIgnored) {
    for (const char* no : {"", "137", "153", "999"}) relics->AcquireRelic(std::string(no));
    EXPECT_TRUE(relics->_listAcquireRelicTemper.empty());
    relics->AcquireRelic(std::string("148"));
    EXPECT_EQ(relics->GetRelicCount(T::SPRINT), 1);
}

// Bullet kills build the veteran bonus up to its cap; a hit taken drops it.
TEST_F(RelicTest, VeteranKillerGrowsWithKillsToItsCapAndDropsOnAHit) {
    auto* enemy = world.CreateObject("Enemy")->AddComponent<Enemy>();
    relics->AcquireRelic(T::VETERAN_KILLER);
    const float step = V(T::VETERAN_KILLER, 0), cap = V(T::VETERAN_KILLER, 1);
    const int kills = static_cast<int>(std::ceil(cap / step - 1e-4f));
    for (int i = 0; i < kills + 2; ++i) relics->WhenEnemyDead(enemy);
    EXPECT_NEAR(relics->GetVeteranKillerValue(), step * static_cast<float>(kills), 1e-4f);
    EXPECT_NEAR(relics->GetRelicAtRate(), relics->GetVeteranKillerValue(), 1e-5f);
    relics->WhenPlayerHit();
    EXPECT_FLOAT_EQ(relics->GetVeteranKillerValue(), 0);
}

}  // namespace
}  // namespace qm
