// The relics that follow the player: the arc aura's tick schedule, the flame boots' trail and
// its pool, the shield's refill, the buff beacon's bonus applied and taken back, the timed
// bonuses and the card, in a room of dummy enemies.
#include "abilities/Relic_Adventurer.hpp"
#include "abilities/Relic_ArcGenerator.hpp"
#include "abilities/Relic_Berserker.hpp"
#include "abilities/Relic_BuffStation.hpp"
#include "abilities/Relic_CardShuffle.hpp"
#include "abilities/Relic_DefenceField.hpp"
#include "abilities/Relic_Fire_Walk.hpp"
#include <algorithm>

#include "RelicStrikeFixture.hpp"

namespace qm::test {
namespace {

using T = RelicTemper;
using V3 = platform::Vector3;

TEST_F(RelicRoom, ArcZapsAtOnceThenEveryIntervalAndAgainAtOnceOnReentry) {
    auto list = Place({{1, 0, 0}, {20, 0, 0}});
    relics->AcquireRelic(T::ARC_GENERATOR);
    auto* arc = Pool<Relic_ArcGenerator>(T::ARC_GENERATOR).at(0);
    const float interval = R(T::ARC_GENERATOR, 2);
    const int32_t dmg = Dmg(R(T::ARC_GENERATOR, 0));
    auto hp = Hp(list);
    Steps(3);
    EXPECT_EQ(Lost(list, hp), (std::vector<int32_t>{dmg, 0})) << "the first zap at once";
    StepSeconds(interval * 2 + 0.05f);
    EXPECT_EQ(Lost(list, hp)[0], 3 * dmg) << "then one every interval";

    // Paused: no zap, whatever the wait.
    time->Pause();
    hp = Hp(list);
    Steps(120);
    EXPECT_EQ(Lost(list, hp)[0], 0);
    time->Play();

    // More copies raise the next zap; size and interval stay those of the first firing.
    relics->AcquireRelic(T::ARC_GENERATOR);
    EXPECT_EQ(arc->_fInterval, interval);
    hp = Hp(list);
    StepSeconds(interval + 0.05f);
    EXPECT_EQ(Lost(list, hp)[0], Dmg(R(T::ARC_GENERATOR, 0)));

    // Out and back in: a new schedule with an immediate zap.
    list[0]->transform()->SetPosition({20, 0, 20});
    Steps(3);
    EXPECT_TRUE(arc->_listColEnemy.empty());
    hp = Hp(list);
    list[0]->transform()->SetPosition({1, 0, 0});
    Steps(3);
    EXPECT_EQ(Lost(list, hp)[0], Dmg(R(T::ARC_GENERATOR, 0)));
}

TEST_F(RelicRoom, FlameBootsDropAPatchEachStepAndItsPoolGrowsOnlyToThePatchesBurningAtOnce) {
    relics->AcquireRelic(T::FLAME_BOOTS);
    auto* boots = Pool<Relic_Fire_Walk>(T::FLAME_BOOTS).at(0);
    const float step = R(T::FLAME_BOOTS, 2);
    const float burn = R(T::FLAME_BOOTS, 1);
    auto burning = [&] {
        int n = 0;
        for (auto& p : boots->_listFireClone) n += p->gameObject()->activeSelf();
        return n;
    };
    StepSeconds(1.0f);
    EXPECT_TRUE(boots->_listFireClone.empty()) << "standing still drops nothing";

    // Walk 4 steps' length at 3 units a second along +x, twice, burning out in between.
    const int frames = static_cast<int>(4 * step / 3 * 60);
    size_t peak = 0;
    auto walk = [&] {
        for (int i = 0; i < frames; ++i) {
            player->transform()->SetPosition(player->transform()->position() + V3{3.0f / 60, 0, 0});
            Steps(1);
            peak = std::max(peak, static_cast<size_t>(burning()));
        }
    };
    walk();
    EXPECT_EQ(burning(), 3) << "one patch each time the walk passes a step length";
    StepSeconds(burn + 0.3f);
    EXPECT_EQ(burning(), 0);
    walk();
    EXPECT_EQ(boots->_listFireClone.size(), peak) << "the old patches are reused";

    // Between rooms nothing is dropped, and the next room measures from where the player stands.
    const int before = burning();
    relics->EnterPortal();
    player->transform()->SetPosition({0, 0, 20});
    Steps(2);
    relics->EnterMap(false);
    Steps(2);
    EXPECT_EQ(burning(), before) << "no patch for the jump";
}

TEST_F(RelicRoom, FlamePatchHitsAnEnemyOnEntryOnly) {
    auto list = Place({{6, 0, 0}});
    relics->AcquireRelic(T::FLAME_BOOTS);
    const auto hp = Hp(list);
    // Walk right through the enemy.
    for (int i = 0; i < 180; ++i) {
        player->transform()->SetPosition(player->transform()->position() + V3{0.05f, 0, 0});
        Steps(1);
    }
    const int32_t dmg = Dmg(R(T::FLAME_BOOTS, 0));
    const int32_t lost = Lost(list, hp)[0];
    EXPECT_GT(lost, 0);
    EXPECT_EQ(lost % dmg, 0);
    // Standing in the flames takes nothing more.
    const auto after = Hp(list);
    StepSeconds(1.0f);
    EXPECT_EQ(Lost(list, after)[0], 0);
}

TEST_F(RelicRoom, ShieldRefillsOnlyOnceBrokenAndARefillTimeLater) {
    relics->AcquireRelic(T::DEFENCE_FIELD);
    auto* field = Pool<Relic_DefenceField>(T::DEFENCE_FIELD).at(0);
    const int32_t points = static_cast<int32_t>(R(T::DEFENCE_FIELD, 0));
    const float refill = R(T::DEFENCE_FIELD, 1);
    ASSERT_GT(points, 1);
    Steps(2);
    EXPECT_EQ(player->GetCurrentShield(), points);
    EXPECT_TRUE(field->_goEffect->activeSelf());

    // Dented to 1: no refill ever.
    player->SetCurrentShield(1);
    StepSeconds(refill + 1);
    EXPECT_EQ(player->GetCurrentShield(), 1);

    // Broken: the bubble goes, and the shield is back a refill time later.
    player->SetCurrentShield(0);
    Steps(2);
    EXPECT_FALSE(field->_goEffect->activeSelf());
    StepSeconds(refill - 0.2f);
    EXPECT_EQ(player->GetCurrentShield(), 0);
    time->Pause();
    StepSeconds(1.0f);
    time->Play();
    EXPECT_EQ(player->GetCurrentShield(), 0) << "battle time only";
    StepSeconds(0.3f);
    EXPECT_EQ(player->GetCurrentShield(), points);
    EXPECT_TRUE(field->_goEffect->activeSelf());
}

float BuffOf(const RelicManager& m, int index) {
    return index == 0 ? m._buffStat._fAtkRate : index == 1 ? m._buffStat._fAtksRate : m._buffStat._fDRRate;
}

TEST_F(RelicRoom, BuffStationLandsAfterItsDelayAndItsBonusFollowsThePlayerInAndOut) {
    StartRoom(1, StageType::WAVE);
    relics->AcquireRelic(T::BUFF_STATION);
    auto* station = Pool<Relic_BuffStation>(T::BUFF_STATION).at(0);
    const int index = station->_iRandIndex;
    ASSERT_GE(index, 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(station->_goBuffIcons[static_cast<size_t>(i)]->activeSelf(), i == index);
    StepSeconds(V(T::BUFF_STATION, 0) - 0.1f);
    EXPECT_FALSE(station->_goModel->activeSelf());
    StepSeconds(0.2f);
    EXPECT_TRUE(station->_goModel->activeSelf()) << "landed where the player stands";
    EXPECT_EQ(BuffOf(*relics, index), 0) << "the trigger waits for the landing clip";
    StepSeconds(0.6f);
    const float one = R(T::BUFF_STATION, static_cast<size_t>(index));
    EXPECT_NEAR(BuffOf(*relics, index), one, 1e-6f);

    // A second copy while inside: the applied bonus becomes the new value at once.
    relics->AcquireRelic(T::BUFF_STATION);
    const float two = R(T::BUFF_STATION, static_cast<size_t>(index));
    EXPECT_GT(two, one);
    EXPECT_NEAR(BuffOf(*relics, index), two, 1e-6f);
    // Leaving takes back exactly the new value; coming back applies it again.
    player->transform()->SetPosition({10, 0, 10});
    Steps(2);
    EXPECT_NEAR(BuffOf(*relics, index), 0, 1e-6f);
    player->transform()->SetPosition(station->transform()->position());
    Steps(2);
    EXPECT_NEAR(BuffOf(*relics, index), two, 1e-6f);
    // The room's exit takes it back and frees the station for the next room.
    relics->EnterPortal();
    EXPECT_NEAR(BuffOf(*relics, index), 0, 1e-6f);
    EXPECT_FALSE(station->gameObject()->activeSelf());
    relics->EnterMap(false);
    EXPECT_TRUE(station->gameObject()->activeSelf());
    EXPECT_EQ(Pool(T::BUFF_STATION).size(), 1u);
}

TEST_F(RelicRoom, BuffStationDrawIsUniformOverTheThreeBonuses) {
    StartRoom(1, StageType::WAVE);
    relics->AcquireRelic(T::BUFF_STATION);
    auto* station = Pool<Relic_BuffStation>(T::BUFF_STATION).at(0);
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < 300; ++i) {
        station->Stop();
        station->gameObject()->SetActive(true);
        station->FireRelic(player);
        ++counts[station->_iRandIndex];
    }
    for (int c : counts) EXPECT_NEAR(c, 100, 30);
}

TEST_F(RelicRoom, AdventurerNeedsUnbrokenAttackingAndBerserkerRageIsNotExtended) {
    relics->AcquireRelic(T::ADVENTURER);
    relics->AcquireRelic(T::BERSERKER);
    const float needed = R(T::ADVENTURER, 0);
    const float at = relics->GetRelicAtRate();
    player->SetState(PlayerState::ATK01);
    StepSeconds(needed + 0.1f);
    EXPECT_NEAR(relics->GetRelicAtRate() - at, R(T::ADVENTURER, 1), 1e-6f);
    player->SetState(PlayerState::WALK);
    Steps(1);
    player->SetState(PlayerState::ATK01);
    StepSeconds(needed - 0.2f);
    EXPECT_NEAR(relics->GetRelicAtRate(), at, 1e-6f) << "one frame of walking restarts the count";
    player->SetState(PlayerState::IDLE);
    Steps(1);

    // Two hits half a second apart: one rage counted from the first.
    const float rage = R(T::BERSERKER, 0);
    relics->WhenPlayerHit();
    StepSeconds(0.5f);
    relics->WhenPlayerHit();
    EXPECT_NEAR(relics->GetRelicAtRate() - at, R(T::BERSERKER, 1), 1e-6f);
    EXPECT_NEAR(relics->GetRelicMoveSpeedRate(), R(T::BERSERKER, 2), 1e-6f);
    StepSeconds(rage - 0.5f + 0.05f);
    EXPECT_NEAR(relics->GetRelicAtRate(), at, 1e-6f);
    EXPECT_NEAR(relics->GetRelicMoveSpeedRate(), 0, 1e-6f);
}

TEST_F(RelicRoom, CardShowsTheDrawnRelicForSixSeconds) {
    relics->AcquireRelic(T::CARD_SHUFFLE);
    auto* card = Pool<Relic_CardShuffle>(T::CARD_SHUFFLE).at(0);
    ASSERT_TRUE(card->gameObject()->activeSelf());
    EXPECT_EQ(GameDataDefine::_dicRelic.at(std::to_string(card->GetAt())), relics->_eCardShuffleRelic);
    StepSeconds(5.9f);
    EXPECT_TRUE(card->gameObject()->activeSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(card->gameObject()->activeSelf());
}

TEST_F(RelicRoom, APausedBattleFreezesTheFollowersTimers) {
    StartRoom(1, StageType::WAVE);
    for (T kind : {T::BERSERKER, T::CARD_SHUFFLE, T::BUFF_STATION}) relics->AcquireRelic(kind);
    auto* station = Pool<Relic_BuffStation>(T::BUFF_STATION).at(0);
    auto* card = Pool<Relic_CardShuffle>(T::CARD_SHUFFLE).at(0);
    relics->WhenPlayerHit();
    Steps(2);
    const float rage = relics->GetRelicMoveSpeedRate();
    ASSERT_GT(rage, 0);
    time->Pause();
    StepSeconds(10);
    EXPECT_EQ(relics->GetRelicMoveSpeedRate(), rage) << "the rage does not run out";
    EXPECT_TRUE(card->gameObject()->activeSelf()) << "the card stays";
    EXPECT_FALSE(station->_goModel->activeSelf()) << "the beacon does not land";
    time->Play();
    StepSeconds(V(T::BUFF_STATION, 0) + 0.1f);
    EXPECT_TRUE(station->_goModel->activeSelf());
    StepSeconds(6.0f - V(T::BUFF_STATION, 0));
    EXPECT_FALSE(card->gameObject()->activeSelf());
    EXPECT_EQ(relics->GetRelicMoveSpeedRate(), 0);
}

}  // namespace
}  // namespace qm::test
