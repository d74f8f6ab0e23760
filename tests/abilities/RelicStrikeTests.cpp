// The striking relics in a room of dummy enemies: who each kind hits and for how much, when
// it may fire again, that a paused battle freezes them and that their pools grow only to the
// most objects in use at once.
#include <cmath>

#include "abilities/Relic_Blast.hpp"
#include "abilities/Relic_ChainLightning.hpp"
#include "abilities/Relic_Chakram.hpp"
#include "abilities/Relic_Energy_Bolt.hpp"
#include "abilities/Relic_Judgement.hpp"
#include "abilities/Relic_Laser.hpp"
#include "battle/CameraMovement.hpp"
#include "RelicStrikeFixture.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/LineRenderer.hpp"

namespace qm::test {
namespace {

using T = RelicTemper;
using V3 = platform::Vector3;

TEST_F(RelicRoom, BlastHitsEveryEnemyInItsRadiusOnTheGroundAndKeepsItsAuthoredScale) {
    relics->AcquireRelic(T::BLAST);
    R(T::BLAST, 0) = 1;  // every kill bursts
    const float radius = R(T::BLAST, 1);
    // Inside the radius (one of them raised: height does not count), and one well outside.
    auto list = Place({{2, 0, 0}, {0, 3, 1}, {radius + 3, 0, 0}});
    Enemy* dead = Place({{0, 5, 0}}).front();
    const auto before = Hp(list);
    Kill(dead);
    relics->WhenEnemyDead(dead);
    auto* blast = Pool<Relic_Blast>(T::BLAST).at(0);
    const int32_t dmg = Dmg(R(T::BLAST, 2));
    EXPECT_EQ(Lost(list, before), (std::vector<int32_t>{dmg, dmg, 0}));
    EXPECT_EQ(blast->transform()->position().y, 0);
    const V3 scale = blast->transform()->localScale();
    EXPECT_NEAR(scale.x, blast->_vec3OriScale.x * radius, 1e-4f);

    // The visual frees the burst; the next one reuses it without compounding the scale.
    StepSeconds(1.0f);
    EXPECT_EQ(Busy(T::BLAST), 0);
    relics->WhenEnemyDead(dead);
    EXPECT_EQ(Pool(T::BLAST).size(), 1u);
    EXPECT_NEAR(blast->transform()->localScale().x, scale.x, 1e-4f);
}

TEST_F(RelicRoom, ChainLightningLinksNearestNewTargetsUpToItsCountAndFreesItselfAfterASecond) {
    relics->AcquireRelic(T::CHAIN_LIGHTNING);
    ASSERT_EQ(static_cast<int>(R(T::CHAIN_LIGHTNING, 1)), 3);
    const int32_t dmg = Dmg(R(T::CHAIN_LIGHTNING, 0));

    // One enemy in reach: one link from the player.
    auto one = Place({{3, 0, 0}});
    auto hp = Hp(one);
    relics->WhenCiritical();
    auto* chain = Pool<Relic_ChainLightning>(T::CHAIN_LIGHTNING).at(0);
    EXPECT_EQ(Lost(one, hp), (std::vector<int32_t>{dmg}));
    EXPECT_EQ(chain->_lineRenderer[0]->positionCount(), 2);
    StepSeconds(1.1f);
    EXPECT_FALSE(chain->gameObject()->activeSelf());
    EXPECT_EQ(chain->_lineRenderer[0]->positionCount(), 0);

    // Four more in a row, each within a jump of the last: three links of the count, each hit
    // once, four line points and a hit effect on each target.
    V(T::CHAIN_LIGHTNING, 4) = 5;  // the first jump reaches only the nearest
    auto row = Place({{3, 0, 0}, {7, 0, 0}, {11, 0, 0}, {15, 0, 0}});
    one[0]->transform()->SetPosition({-30, 0, 0});
    StepSeconds(0.5f);  // past the cooldown
    hp = Hp(row);
    relics->WhenCiritical();
    EXPECT_EQ(Lost(row, hp), (std::vector<int32_t>{dmg, dmg, dmg, 0}));
    EXPECT_EQ(chain->_lineRenderer[0]->positionCount(), 4);
    EXPECT_EQ(chain->_listHitEffect.size(), 3u);
    for (auto& fx : chain->_listHitEffect) EXPECT_TRUE(fx->activeSelf());
    // Critical hits during the cooldown (it counts from the next frame) start nothing; the
    // pool keeps at most one spare.
    for (int i = 0; i < 5; ++i) {
        Steps(1);
        relics->WhenCiritical();
    }
    EXPECT_EQ(Busy(T::CHAIN_LIGHTNING), 1);
    EXPECT_LE(Pool(T::CHAIN_LIGHTNING).size(), 2u);

    // Nobody within the first reach: nothing shown, the object free at once.
    StepSeconds(1.1f);
    for (Enemy* e : row) e->transform()->SetPosition({40, 0, 40});
    one[0]->transform()->SetPosition({-40, 0, 0});
    hp = Hp(row);
    relics->WhenCiritical();
    EXPECT_EQ(Busy(T::CHAIN_LIGHTNING), 0);
    EXPECT_EQ(Lost(row, hp), (std::vector<int32_t>{0, 0, 0, 0}));
}

TEST_F(RelicRoom, EnergyBoltPiercesItsLineStopsAtAWallAndFreezesWhilePaused) {
    relics->AcquireRelic(T::ENERGY_BOLT);
    R(T::ENERGY_BOLT, 1) = 1;  // every shot rolls a bolt
    // Nobody within the search radius: no bolt and no cooldown.
    auto far = Place({{30, 0, 0}});
    relics->WhenPlayerFire();
    EXPECT_TRUE(Pool(T::ENERGY_BOLT).empty());
    EXPECT_FALSE(Cooling(T::ENERGY_BOLT));

    // Three on its line, and one behind the wall.
    auto line = Place({{3, 0, 0}, {4.5f, 0, 0}, {6, 0, 0}, {14, 0, 0}});
    far[0]->transform()->SetPosition({-30, 0, 30});
    platform::GameObject* wall = world->CreateObject("Wall");
    wall->SetTag("wall");
    wall->transform()->SetPosition({12, 1, 0});
    wall->AddComponent<platform::BoxCollider>()->SetSize({1, 3, 20});
    const auto hp = Hp(line);
    relics->WhenPlayerFire();
    auto* bolt = Pool<Relic_Energy_Bolt>(T::ENERGY_BOLT).at(0);
    ASSERT_TRUE(bolt->gameObject()->activeSelf());
    // The direction points at one of the three, all on the x axis.
    EXPECT_NEAR(bolt->transform()->forward().x, 1, 1e-4f);

    Steps(3);
    const V3 at = bolt->transform()->position();
    time->Pause();
    Steps(30);
    EXPECT_EQ(bolt->transform()->position(), at) << "paused";
    time->Play();

    StepSeconds(1.5f);
    const int32_t dmg = Dmg(R(T::ENERGY_BOLT, 0));
    StepSeconds(0.5f);
    EXPECT_EQ(Lost(line, hp), (std::vector<int32_t>{dmg, dmg, dmg, 0}));
    EXPECT_FALSE(bolt->_goModel->activeSelf()) << "the wall ended it";
    EXPECT_TRUE(bolt->_goEffect->activeSelf());
    StepSeconds(1.6f);
    EXPECT_FALSE(bolt->gameObject()->activeSelf());
    relics->WhenPlayerFire();
    EXPECT_EQ(Pool(T::ENERGY_BOLT).size(), 1u) << "the freed bolt is reused";
}

TEST_F(RelicRoom, ChakramBladeHitsOnTheWayOutAndBackAndStaysPutWhilePaused) {
    relics->AcquireRelic(T::CHAKRAM);
    R(T::CHAKRAM, 1) = 1;
    // Straight ahead of the middle blade, beyond the side blades' fan.
    auto target = Place({{0, 0, 4}});
    const auto hp = Hp(target);
    relics->WhenPlayerFire();
    auto* chakram = Pool<Relic_Chakram>(T::CHAKRAM).at(0);
    ASSERT_EQ(chakram->_listChild.size(), 3u);
    EXPECT_NEAR(chakram->transform()->forward().z, 1, 1e-4f) << "faces the nearest enemy";
    const int32_t dmg = Dmg(R(T::CHAKRAM, 0));

    // Out (6 units at 12/s) and the pause.
    StepSeconds(0.65f);
    EXPECT_EQ(Lost(target, hp)[0], dmg) << "once on the way out";
    StepSeconds(0.1f);
    auto* middle = chakram->_listChild[1].get();
    time->Pause();
    const V3 at = middle->transform()->position();
    Steps(30);
    EXPECT_EQ(middle->transform()->position(), at) << "a returning blade stays put while paused";
    time->Play();
    StepSeconds(1.2f);
    EXPECT_EQ(Lost(target, hp)[0], 2 * dmg) << "and once on the way back";
    EXPECT_FALSE(chakram->gameObject()->activeSelf()) << "frees itself once the blades are back";
}

TEST_F(RelicRoom, LaserHitsOnlyEnemiesOnScreenInsideItsBoxDuringItsLiveFrame) {
    // A camera looking straight down from 6 above (0, 0, 2): z from about -1.4 to 5.4 is seen.
    platform::GameObject* cam = world->CreateObject("Camera");
    cam->transform()->SetPosition({0, 6, 2});
    cam->transform()->SetRotation(platform::math::Euler(90, 0, 0));
    world->CreateObject("CameraMovement")->AddComponent<CameraMovement>()->_mainCamera =
        cam->AddComponent<platform::Camera>();
    relics->AcquireRelic(T::LASER);
    R(T::LASER, 1) = 1;
    player->transform()->SetPosition({0, 2, 0});
    // On the beam (one of them off screen), and one beside it, out of reach while it fires.
    auto list = Place({{0, 0, 3}, {0, 0, 7}, {40, 0, 40}});
    Steps(1);
    ASSERT_TRUE(list[0]->_bVisibleOnCamera);
    ASSERT_FALSE(list[1]->_bVisibleOnCamera);
    const auto hp = Hp(list);
    relics->WhenPlayerFire();
    list[2]->transform()->SetPosition({3, 0, 3});
    auto* laser = Pool<Relic_Laser>(T::LASER).at(0);
    EXPECT_EQ(laser->transform()->position().y, 0) << "laid on the ground";
    Steps(3);
    EXPECT_EQ(Lost(list, hp), (std::vector<int32_t>{Dmg(R(T::LASER, 0)), 0, 0}));
    EXPECT_FALSE(laser->_col->enabled());

    // Walking into the box after its live frame hurts no one.
    list[2]->transform()->SetPosition({0, 0, 2});
    Steps(3);
    EXPECT_EQ(Lost(list, hp)[2], 0);
}

TEST_F(RelicRoom, JudgementFallsOnAnEnemyInRangeAndItsSphereGrowsWithCopies) {
    relics->AcquireRelic(T::JUDGEMENT);
    R(T::JUDGEMENT, 3) = 1;
    // Nobody within range: hidden at once, nothing dealt.
    auto list = Place({{30, 0, 0}});
    auto hp = Hp(list);
    relics->WhenPlayerFire();
    EXPECT_EQ(Busy(T::JUDGEMENT), 0);

    relics->AcquireRelicMulti(T::JUDGEMENT, 2);
    R(T::JUDGEMENT, 3) = 1;
    auto pair = Place({{3, 0, 0}, {3.5f, 0, 0.5f}});
    list[0]->transform()->SetPosition({-40, 0, 0});
    StepSeconds(2.1f);  // past the cooldown
    hp = Hp(pair);
    relics->WhenPlayerFire();
    auto* strike = Pool<Relic_Judgement>(T::JUDGEMENT).at(0);
    ASSERT_TRUE(strike->gameObject()->activeSelf());
    EXPECT_NEAR(strike->transform()->localScale().x, 1.2f + 2 * V(T::JUDGEMENT, 4), 1e-5f);
    const V3 landed = strike->transform()->position();
    StepSeconds(0.45f);
    EXPECT_EQ(Lost(pair, hp), (std::vector<int32_t>{0, 0})) << "before the strike lands";
    StepSeconds(0.2f);
    const int32_t dmg = Dmg(R(T::JUDGEMENT, 0));
    EXPECT_EQ(Lost(pair, hp), (std::vector<int32_t>{dmg, dmg})) << "both inside the sphere";
    EXPECT_EQ(strike->transform()->position(), landed);
    StepSeconds(1.5f);
    EXPECT_FALSE(strike->gameObject()->activeSelf()) << "hidden 2 s after firing";
}

TEST_F(RelicRoom, SwordCutKnocksBackAndHitsWhatIsInFrontOnce) {
    relics->AcquireRelic(T::DISPERSION_SWORD);
    R(T::DISPERSION_SWORD, 1) = 1;
    // The player aims along +z: one enemy in front, one behind.
    auto list = Place({{0, 0, 2}, {0, 0, -3}});
    const auto hp = Hp(list);
    relics->WhenPlayerFire();
    StepSeconds(0.1f);
    EXPECT_EQ(Lost(list, hp), (std::vector<int32_t>{0, 0})) << "before the cut";
    StepSeconds(0.3f);
    EXPECT_EQ(Lost(list, hp), (std::vector<int32_t>{Dmg(R(T::DISPERSION_SWORD, 0)), 0}));
    StepSeconds(0.5f);
    EXPECT_GT(list[0]->transform()->position().z, 2.5f) << "pushed away from the sword";
    EXPECT_EQ(Busy(T::DISPERSION_SWORD), 0) << "the swing ends it";
}

TEST_F(RelicRoom, FrozenDaggersGoToTheNearestAndStabAndFreezeThem) {
    relics->AcquireRelic(T::FROZEN_DAGGER);
    V(T::FROZEN_DAGGER, 2) = 1;  // every hit taken throws a volley
    const int most = static_cast<int>(V(T::FROZEN_DAGGER, 4));
    auto list = Place({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {30, 0, 0}});
    const auto hp = Hp(list);
    relics->WhenPlayerHit();
    EXPECT_EQ(Busy(T::FROZEN_DAGGER), most);
    // The third moves on; its dagger follows it.
    list[2]->transform()->SetPosition({0, 0, 5});
    StepSeconds(0.7f);
    const int32_t dmg = Dmg(R(T::FROZEN_DAGGER, 0));
    std::vector<int32_t> want(list.size(), 0);
    for (int i = 0; i < most; ++i) want[static_cast<size_t>(i)] = dmg;
    EXPECT_EQ(Lost(list, hp), want);
    EXPECT_TRUE(list[0]->IsSpecialState(EnemySpecialState::ICE));
    StepSeconds(0.5f);
    EXPECT_EQ(Busy(T::FROZEN_DAGGER), 0);
    EXPECT_EQ(Pool(T::FROZEN_DAGGER).size(), static_cast<size_t>(most));

    // Below one dagger per volley nothing is thrown.
    V(T::FROZEN_DAGGER, 4) = 0.5f;
    StepSeconds(1.1f);
    relics->WhenPlayerHit();
    EXPECT_EQ(Busy(T::FROZEN_DAGGER), 0);
}

TEST_F(RelicRoom, APausedBattleFreezesEveryStrike) {
    for (T kind : {T::JUDGEMENT, T::DISPERSION_SWORD, T::CHAIN_LIGHTNING, T::FROZEN_DAGGER}) relics->AcquireRelic(kind);
    R(T::JUDGEMENT, 3) = 1;
    R(T::DISPERSION_SWORD, 1) = 1;
    V(T::FROZEN_DAGGER, 2) = 1;
    auto list = Place({{0, 0, 2}, {2, 0, 1}});
    relics->WhenPlayerFire();
    relics->WhenCiritical();
    relics->WhenPlayerHit();
    Steps(1);
    const auto hp = Hp(list);
    auto busy = [&] {
        std::vector<int> out;
        for (T kind : {T::JUDGEMENT, T::DISPERSION_SWORD, T::CHAIN_LIGHTNING, T::FROZEN_DAGGER}) out.push_back(Busy(kind));
        return out;
    };
    const auto before = busy();
    EXPECT_EQ(before, (std::vector<int>{1, 1, 1, 2}));
    time->Pause();
    StepSeconds(3.0f);
    EXPECT_EQ(busy(), before) << "no strike lands, follows out or frees itself";
    EXPECT_EQ(Lost(list, hp), (std::vector<int32_t>{0, 0}));
    time->Play();
    StepSeconds(2.5f);
    EXPECT_EQ(busy(), (std::vector<int>{0, 0, 0, 0}));
    for (int32_t lost : Lost(list, hp)) EXPECT_GT(lost, 0) << "then the strikes land";
}

}  // namespace
}  // namespace qm::test
