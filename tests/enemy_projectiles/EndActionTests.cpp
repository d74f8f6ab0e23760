// End actions on a small battle: a blast's windows, a debuff zone laying and lifting its
// debuffs, a beam's length against a wall, ground ticks, sectors (on the player, not a decoy),
// spread angles, summon chains, the sector marker, the giant lasers' beams (hurting only once
// fired) and the invincibility aura's own shields. Frames are 1/60 s; the player's
// invincibility after a hit is lifted every frame, so each hit an action makes is counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "battle/BulletDataManager.hpp"
#include "battle/BulletManager.hpp"
#include "battle/PlayerManager.hpp"
#include "content/enemies/EndActionTemplates.hpp"
#include "content/enemies/KindProjectileTemplates.hpp"
#include "content/enemies/ProjectileTemplates.hpp"
#include "enemies/EnemyTestSupport.hpp"
#include "enemy_projectiles/Bullet_Action_Bomb.hpp"
#include "enemy_projectiles/Bullet_Action_Bomb_Totem.hpp"
#include "enemy_projectiles/Bullet_Action_Collider.hpp"
#include "enemy_projectiles/Bullet_Action_Ground.hpp"
#include "enemy_projectiles/Bullet_Action_Laser.hpp"
#include "enemy_projectiles/Bullet_Action_Sector.hpp"
#include "enemy_projectiles/Bullet_Action_Spread.hpp"
#include "enemy_projectiles/Bullet_Action_Summons.hpp"
#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"
#include "enemy_projectiles/Bullet_Melee.hpp"
#include "enemy_projectiles/Bullet_Ourora.hpp"
#include "enemy_projectiles/Bullet_Rotation.hpp"
#include "enemy_projectiles/Bullet_Slime_Laser_Giant_1020.hpp"
#include "enemy_projectiles/Bullet_Slime_Laser_Giant_341.hpp"
#include "enemy_projectiles/Bullet_Warning.hpp"
#include "enemy_projectiles/WarningLineRenderer.hpp"
#include "enemy_projectiles/Debuffs.hpp"
#include "enemy_projectiles/SectorCol.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/ui/Image.hpp"

namespace {

using content::enemies::EndActionKind;
using content::enemies::EndActionSpec;
using platform::Vector3;

// Gives each test a player at z 5, a hit counter, a projectile registry and a running room. A test
// launches one action, moves the player or steps time, then reads Hits or Slowed.
class EndActionTest : public enemytest::BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        platform::GameObject* go = player->gameObject();
        go->SetTag("Player");
        go->SetLayer(12);  // the blast layer meets the player's only
        auto* body = go->AddComponent<platform::CapsuleCollider>();
        body->SetRadius(0.5f);
        player->_colBody = body;
        playerManager = world->CreateObject("PlayerManager")->AddComponent<qm::PlayerManager>();
        playerManager->_scrPlayer = player;
        // The hit counter read by Hits lives on this object, so it must know the player before an
        // action can score.
        collisions->_player = player;
        platform::GameObject* m = world->CreateObject("Bullets");
        registry = m->AddComponent<qm::BulletDataManager>();
        m->AddComponent<qm::BulletManager>();
        // Projectile 1 is the one the spread action fires. The registry entry pushed below uses
        // the same template name, and the two must agree for the number to lead to this builder.
        world->RegisterTemplate(content::enemies::EnemyBulletTemplateName(1), [](platform::World& w, platform::Transform* p) {
            content::enemies::EnemyBulletSpec s;
            s.iBulletNo = 1;
            s.data._fBulletSpeed = 6;
            s.data._fDisableDis = 20;
            return content::enemies::BuildEnemyBullet(w, p, s);
        });
        registry->_listEnemyBullet.push_back({1, content::enemies::EnemyBulletTemplateName(1)});
        PlayerAt({0, 0, 5});
        // A room in play: a cleared room hurts nobody.
        StartRoom(1, qm::StageType::WAVE);
        manager->_iEnemyCount_TotalCreate = 20;
    }

    // A projectile with one end action, launched from the origin facing +z with power 10.
    template <typename A>
    A* Launch(const EndActionSpec& spec, qm::Enemy* owner = nullptr) {
        // The cast is unchecked, so A must be the class that the spec's kind builds. The action
        // and the debuff are attached before Init and SetInfo, which lets the launch hand them on.
        // The bullet member is overwritten by each launch, so a later SetInfo(bullet) refers to
        // the latest projectile.
        platform::GameObject* root = world->CreateObject("Projectile");
        bullet = root->AddComponent<qm::Bullet_Enemy_Parent>();
        auto* a = static_cast<A*>(content::enemies::BuildEndAction(*world, root->transform(), spec));
        bullet->_scrBulletAction = a;
        // Each launched projectile carries this slow, though just the debuff zone tests look for
        // it.
        bullet->_bulletData._listDebuffs.push_back(
            std::make_shared<qm::Debuffs>(qm::Debuffs{qm::EnemyProjectileAttribute::SLOW_MOVE, 0.3f, 100}));
        bullet->Init();
        bullet->SetInfo({0, 0, 0}, {0, 0, 1}, {0, 0, 5}, owner, 10, 0, 0);
        return a;
    }
    void PlayerAt(const Vector3& p) { player->transform()->SetPosition(p); }
    // The invincibility is cleared after the step, so a hit made in one frame cannot mask a hit in
    // the next.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world->Step(enemytest::kFrame);
            player->_bInvincible = false;
        }
    }
    // Rounds to whole frames, because a plain cast could drop one when the float product falls
    // just short: 0.45 s is 27 frames and 0.95 s is 57.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60))); }
    int Hits() const { return collisions->_iPlayerHits; }
    // Any debuff on the player counts, which is enough here because the projectile carries a
    // single one.
    bool Slowed() const { return !player->_listDebuffs.empty(); }
    // Steps 0.6 s of world time while the enemy comes into play, so it has to be called before the
    // action under test is started, or the timings would shift.
    qm::Enemy* Owner() {
        qm::Enemy* e = manager->CreateSlime();
        StepSeconds(0.6f);
        // With its agent on, the enemy could be moved away from the place it is given next.
        if (auto* navi = e->_navi.get()) navi->SetEnabled(false);
        e->transform()->SetPosition({0, 0, -3});
        return e;
    }

    qm::PlayerManager* playerManager = nullptr;
    qm::BulletDataManager* registry = nullptr;
    qm::Bullet_Enemy_Parent* bullet = nullptr;
};

// The kind is left at the spec's default, which is the plain blast. The three times are the wait,
// how long the colliders stay on, and how long the object stays shown after the blast.
EndActionSpec Blast(float delay, float col, float effect, bool once) {
    EndActionSpec s;
    s.fDelay = delay, s.fColLife = col, s.fEffectLife = effect, s.fRadius = 1.5f, s.bOnce = once;
    return s;
}

TEST_F(EndActionTest, BlastOpensAtTheStoredPointAfterItsDelayAndHitsOncePerEntry) {
    auto* blast = Launch<qm::Bullet_Action_Bomb>(Blast(0.5f, 0.5f, 1, false));
    blast->PlayAction({0, 0, 5});
    bullet->transform()->SetPosition({8, 0, 0});  // the projectile moved on during the delay
    // The window runs from 0.5 s to 1.0 s. The checks fall at 0.45 s (closed), 0.55 s (first hit)
    // and 0.70 s (still one hit).
    Seconds(0.45f);
    EXPECT_EQ(Hits(), 0) << "colliders off while waiting";
    Seconds(0.1f);
    EXPECT_EQ(Hits(), 1);
    EXPECT_NEAR(glm::length(blast->transform()->position() - Vector3(0, 0, 5)), 0, 1e-4f);
    Seconds(0.15f);
    EXPECT_EQ(Hits(), 1) << "staying inside does not hit again";
    PlayerAt({0, 0, 12});
    // The player must be outside for at least one step so that the exit is noticed; otherwise the
    // return would not count as a new entry.
    Frames(2);
    PlayerAt({0, 0, 5});
    Frames(2);
    EXPECT_EQ(Hits(), 2) << "leaving and coming back is a new entry";
    Seconds(0.4f);  // past the window at 1.0 s
    EXPECT_FALSE(blast->_colBomb[0]->enabled());
    EXPECT_TRUE(blast->gameObject()->activeSelf());
    // This brings the clock to about 1.67 s, past the 0.5 s delay plus the 1 s effect life.
    Seconds(0.5f);
    EXPECT_FALSE(blast->gameObject()->activeSelf()) << "off 1 s after the blast";
}

TEST_F(EndActionTest, OneFrameBlastWithOnceHitsOnceForAllItsColliders) {
    // A collider life of 0 does not mean no hits: the colliders are on as soon as the action is
    // played and go off after one frame of contact.
    auto* blast = Launch<qm::Bullet_Action_Bomb>(Blast(0, 0, 0.3f, true));
    // A second collider on another object, relayed to the blast, touches the player too.
    platform::GameObject* extra = world->CreateObject("Extra", blast->transform());
    // It must be a trigger, since the relay passes on overlaps rather than solid contacts.
    extra->AddComponent<platform::SphereCollider>()->SetIsTrigger(true);
    auto* relay = extra->AddComponent<qm::Bullet_Action_Collider>();
    blast->_colBombScript = {relay};
    // Launch already ran SetInfo, but the relay did not exist then. Running it again after the
    // script list is filled is what gives the relay its parent.
    blast->SetInfo(bullet);
    blast->PlayAction({0, 0, 5});
    EXPECT_TRUE(blast->_colBomb[0]->enabled());
    Frames(1);
    // Two colliders touch the player in the same frame, yet the once flag lets a single hit
    // through.
    EXPECT_EQ(Hits(), 1);
    EXPECT_EQ(relay->_parent.get(), blast) << "the relay was wired at launch";
    Frames(1);
    EXPECT_FALSE(blast->_colBomb[0]->enabled()) << "one frame of hits";
    Seconds(0.4f);
    EXPECT_FALSE(blast->gameObject()->activeSelf());
    // The record of what was hit must be empty at the end, or a later use of the same object would
    // refuse to hit that body again.
    EXPECT_TRUE(blast->_listCol.empty());
}

TEST_F(EndActionTest, DebuffZoneLaysItsDebuffsOnceAndLiftsThemOnEveryWayOut) {
    EndActionSpec s;
    s.eKind = EndActionKind::DEBUFF_ZONE;
    s.fDelay = 0.5f, s.fColLife = 2, s.fEffectLife = 2.5f, s.fRadius = 1.5f;
    auto* zone = Launch<qm::Bullet_Action_Bomb_Totem>(s);
    zone->transform()->SetPosition({0, 0, 5});
    // The delay is spent twice, once before the zone is shown and once before it opens: shown at
    // 0.5 s, open at 1.0 s, and closed 2 s later at 3.0 s.
    zone->PlayAction({0, 0, 5});
    Seconds(0.95f);
    EXPECT_FALSE(Slowed()) << "a delay of 0.5 opens the zone after 1 s";
    Seconds(0.1f);
    EXPECT_TRUE(Slowed());
    EXPECT_EQ(player->_listDebuffs.size(), 1u) << "standing inside lays them once";
    Seconds(0.5f);
    EXPECT_EQ(player->_listDebuffs.size(), 1u);
    PlayerAt({0, 0, 10});  // leaving
    Frames(1);
    EXPECT_FALSE(Slowed());
    PlayerAt({0, 0, 5});
    Frames(1);
    EXPECT_TRUE(Slowed());
    // The clock stood at about 1.58 s, so this ends near 3.08 s, just after the zone closes. The
    // player has not moved, so the lifting comes from the closing and not from an exit.
    Seconds(1.5f);  // the zone closes at 3 s
    EXPECT_FALSE(Slowed()) << "closing lifts them";

    // Switched off while the player stands in it: lifted at once.
    zone->SetInfo(bullet);
    s.fDelay = 0;
    // Set on the built zone itself, which is what the next PlayAction reads. With no delay the
    // zone opens within the two frames below.
    zone->_fBombDelay = 0;
    zone->PlayAction({0, 0, 5});
    Frames(2);
    EXPECT_TRUE(Slowed());
    // No frame is stepped between this call and the check, so the debuffs must be lifted inside
    // the call and not by a later exit event.
    zone->DisableObj();
    EXPECT_FALSE(Slowed());
}

TEST_F(EndActionTest, ZoneSwitchedOffBeforeItOpensStaysClosed) {
    EndActionSpec s;
    s.eKind = EndActionKind::DEBUFF_ZONE;
    s.fDelay = 0.5f, s.fColLife = 2, s.fEffectLife = 2, s.fRadius = 1.5f;
    auto* zone = Launch<qm::Bullet_Action_Bomb_Totem>(s);
    zone->transform()->SetPosition({0, 0, 5});
    zone->PlayAction({0, 0, 5});
    // At 0.7 s the zone has been shown at 0.5 s and its opening is due at 1.0 s.
    Seconds(0.7f);  // shown, its opening pending
    zone->DisableObj();
    zone->gameObject()->SetActive(true);  // a later life of the pooled projectile shows it again
    // Runs to 1.7 s, well past the old opening time. PlayAction was not called again, so an
    // enabled collider here could come from nothing but the first life's delayed call.
    Seconds(1);
    EXPECT_FALSE(zone->_colBomb[0]->enabled()) << "the earlier life's pending opening was dropped";
    EXPECT_FALSE(Slowed());
}

TEST_F(EndActionTest, BeamStretchesToTheWallAndStopsItsPendingStartWhenSwitchedOff) {
    platform::GameObject* wall = world->CreateObject("Wall");
    wall->SetLayer(9);
    // The box is 1 deep and centred on z 10, so its near face lies at 9.5, the length expected of
    // the beam.
    wall->transform()->SetPosition({0, 0.5f, 10});
    wall->AddComponent<platform::BoxCollider>()->SetSize({10, 3, 1});
    EndActionSpec s;
    s.eKind = EndActionKind::BEAM;
    // A collider life of -1 keeps the beam on until something switches it off.
    s.fDelay = 0.2f, s.fColLife = -1, s.fEffectLife = 0.5f;
    auto* beam = Launch<qm::Bullet_Action_Laser>(s);
    // The value is a layer mask, not a layer number: bit 9 stands for the wall's layer 9.
    beam->_listLayer = {1 << 9};
    beam->transform()->SetPosition({0, 0.5f, 0});
    beam->PlayAction({0, 0.5f, 0});
    Seconds(0.3f);
    EXPECT_NEAR(beam->transform()->localScale().z, 9.5f, 0.01f) << "to the wall's face";
    EXPECT_NEAR(beam->_goEndObj->transform()->position().z, 9.5f, 0.01f);
    EXPECT_EQ(Hits(), 1) << "the player at z 5 stands in the beam";
    // The length is measured again while the beam runs, so removing the wall shows within two
    // frames.
    wall->SetActive(false);
    Frames(2);
    EXPECT_NEAR(beam->transform()->localScale().z, 200, 0.01f) << "nothing hit: 200 units";
    beam->PauseAction();
    // The wall is back in the way, so a beam that still measured would shrink to 9.5 again.
    wall->SetActive(true);
    Seconds(1);
    EXPECT_NEAR(beam->transform()->localScale().z, 200, 0.01f) << "paused: holds its length";
    beam->ReplayAction();
    // Long enough to pass the effect life of 0.5 s many times over, which must not end an endless
    // beam.
    Seconds(5);
    EXPECT_TRUE(beam->gameObject()->activeSelf()) << "-1 never switches itself off";
    EXPECT_NEAR(beam->transform()->localScale().z, 9.5f, 0.01f);

    // Switched off before "Bomb": a new use must not be started by the old delayed call.
    beam->DisableObj();
    beam->SetInfo(bullet);
    // Both uses below wait 1 s. The first starts at 0 and is cut at 0.1 s, so its call would come
    // due at 1.0 s; the second is due at 1.1 s.
    beam->_fBombDelay = 1;
    beam->PlayAction({0, 0.5f, 0});
    Seconds(0.1f);
    beam->DisableObj();
    beam->SetInfo(bullet);
    beam->PlayAction({0, 0.5f, 0});
    // Now at 1.05 s, between the two due times: a lit beam here would be the first use's doing.
    // The next 0.1 s crosses the second use's own start.
    Seconds(0.95f);
    EXPECT_FALSE(beam->_colBomb->enabled()) << "the first use's start was dropped";
    Seconds(0.1f);
    EXPECT_TRUE(beam->_colBomb->enabled());
}

TEST_F(EndActionTest, GroundAreaTicksEverySecondWhileThePlayerStandsInIt) {
    EndActionSpec s;
    s.eKind = EndActionKind::GROUND;
    // The area hurts for 2.5 s and its closing effect stays for another 0.5 s, so the object goes
    // off at 3.0 s.
    s.fDelay = 0, s.fColLife = 2.5f, s.fEffectLife = 0.5f, s.fRadius = 1.5f;
    auto* ground = Launch<qm::Bullet_Action_Ground>(s);
    ground->transform()->SetPosition({0, 0, 5});
    ground->PlayAction({0, 0, 5});
    // Two child objects take turns: this one is shown while the area hurts, and the closing effect
    // takes its place once the area has closed.
    EXPECT_TRUE(ground->_goDisableObj->activeSelf());
    // Stops short of the 2.5 s closing, after the ticks at 0, 1 and 2 s.
    Seconds(2.45f);
    EXPECT_EQ(Hits(), 3) << "at entry, then at 1 s and 2 s";
    Seconds(0.1f);
    EXPECT_TRUE(ground->_listCollider.empty()) << "closed";
    EXPECT_FALSE(ground->_goDisableObj->activeSelf());
    EXPECT_TRUE(ground->_goDisableEffect->activeSelf());
    // At about 3.55 s a tick at 3 s would have shown, and the closing effect has run out as well.
    Seconds(1);
    EXPECT_EQ(Hits(), 3) << "no tick after the area closed, though the player stays";
    EXPECT_FALSE(ground->gameObject()->activeSelf());

    // Cut short while the player is inside: the next use ticks again.
    ground->SetInfo(bullet);
    // The player has not left, so the new use has to find them by itself. If the previous use left
    // its record of who is inside, this entry would go unnoticed.
    ground->PlayAction({0, 0, 5});
    Frames(2);
    EXPECT_EQ(Hits(), 4);
    // Ends the use with the player still inside, where no exit clears the record; the switching
    // off has to do it. The fifth hit below shows that it does.
    ground->DisableObj();
    ground->SetInfo(bullet);
    ground->PlayAction({0, 0, 5});
    Frames(2);
    EXPECT_EQ(Hits(), 5);
}

TEST_F(EndActionTest, SectorWatchesThePlayerNotADecoyTarget) {
    qm::Enemy* owner = Owner();
    EndActionSpec s;
    s.eKind = EndActionKind::SECTOR;
    // The fan opens 60 degrees, reaches 4 units and is tested each 0.5 s for 2 s.
    s.fAngle = 60, s.fRadius = 4, s.fColLife = 2, s.fDotTime = 0.5f, s.fEffectLife = 0.1f;
    auto* sector = Launch<qm::Bullet_Action_Sector>(s, owner);
    // Straight ahead at 3 units, inside the reach of 4.
    PlayerAt({0, 0, 3});
    sector->PlayAction({0, 0, 0});
    Seconds(1.2f);
    EXPECT_EQ(Hits(), 3) << "at entry, 0.5 s and 1 s";
    PlayerAt({0, 0, 10});
    // The fan is still running until 2.0 s, so later tests are made and miss: the player at 10 is
    // beyond the reach of 4.
    Seconds(1);
    EXPECT_EQ(Hits(), 3) << "out of reach: no more hits";

    // The owner's target (a decoy) stands in the fan, the player outside: nothing is hit.
    const int before = Hits();
    platform::GameObject* decoy = world->CreateObject("Decoy");
    decoy->transform()->SetPosition({0, 0, 2});
    // The decoy at 2 units is well inside the fan, so a test against the owner's target would
    // score where one against the player does not.
    owner->SetTarget(decoy->transform());
    sector->SetInfo(bullet);
    sector->PlayAction({0, 0, 0});
    Seconds(1);
    EXPECT_EQ(Hits(), before);
}

TEST_F(EndActionTest, SingleSectorTestUsesTheOwnersAttack) {
    qm::Enemy* owner = Owner();
    EndActionSpec s;
    s.eKind = EndActionKind::SECTOR;
    // A collider life of 0 means one test instead of a repeated one. The reach of 6 takes in the
    // player at z 5.
    s.fAngle = 90, s.fRadius = 6, s.fColLife = 0, s.fEffectLife = 0.2f;
    auto* sector = Launch<qm::Bullet_Action_Sector>(s, owner);
    sector->PlayAction({0, 0, 0});
    // Waits far beyond the 0.2 s effect life, so a second test would have had time to show.
    Seconds(1);
    EXPECT_EQ(Hits(), 1) << "one test";
    EXPECT_FALSE(sector->gameObject()->activeSelf());
}

TEST_F(EndActionTest, SpreadFiresOnePerSliceFromTheStart) {
    struct Case {
        float slice;  // set on the template; 0 works it out
        std::vector<float> yaws;
    };
    // With the slice at 0 it is the range divided by the count, (90 - 0) / 3 = 30, which gives 0,
    // 30 and 60: the end angle itself gets no shot. A slice of 10 set beforehand wins over the
    // range and gives 0, 10 and 20.
    for (const Case& c : {Case{0, {0, 30, 60}}, Case{10, {0, 10, 20}}}) {
        EndActionSpec s;
        s.eKind = EndActionKind::SPREAD;
        s.iBulletNo = 1, s.iCount = 3, s.fStartAngle = 0, s.fEndAngle = 90;
        auto* spread = Launch<qm::Bullet_Action_Spread>(s);
        // Has to be set before PlayAction, which fires the shots at once.
        spread->_fAngle = c.slice;
        spread->PlayAction({0, 0, 0});
        ASSERT_EQ(spread->_listClone.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            // Yaw is measured from +z towards +x, hence x before z in atan2.
            const Vector3 f = spread->_listClone[i]->transform()->forward();
            EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), c.yaws[i], 0.01f) << c.slice << " #" << i;
        }
        // The worked-out slice stays on the action, so from then on it acts like one set by hand,
        // even if the range or the count changes.
        EXPECT_NEAR(spread->_fAngle, c.slice == 0 ? 30 : c.slice, 1e-4f) << "kept for later uses";
    }
}

TEST_F(EndActionTest, SummonsStandAtThePointOrInAChainOfTwoUnitSteps) {
    qm::Enemy* owner = Owner();
    EndActionSpec s;
    s.eKind = EndActionKind::SUMMONS;
    s.iEnemyNo = enemytest::kSlime, s.iCount = 1, s.fEffectLife = 0.5f;
    auto* summons = Launch<qm::Bullet_Action_Summons>(s, owner);
    // A single summon stands on the given point itself; the chain is used for larger counts.
    summons->PlayAction({2, 0, 2});
    std::vector<qm::Enemy*> made = owner->GetSummons();
    ASSERT_EQ(made.size(), 1u);
    const Vector3 at = made[0]->transform()->position();
    EXPECT_NEAR(std::hypot(at.x - 2, at.z - 2), 0, 1e-3f);

    // The same action is reused with new counts. The owner keeps its earlier summon, so the total
    // becomes 1 + 4 = 5.
    summons->_iSummonsCount = 4;
    summons->SetInfo(bullet);
    summons->PlayAction({0, 0, 0});
    made = owner->GetSummons();
    ASSERT_EQ(made.size(), 5u);
    Vector3 prev{0, 0, 0};
    // Index 0 is the summon from the first use, so the chain starts at 1 and its first step is
    // measured from the origin, the point passed in.
    for (size_t i = 1; i < 5; ++i) {
        const Vector3 step = made[i]->transform()->position() - prev;
        EXPECT_NEAR(std::hypot(step.x, step.z), 2, 1e-3f) << "2 units from the previous one";
        float yaw = glm::degrees(std::atan2(step.x, step.z));
        // atan2 gives -180 to 180; the quarters are counted from 0 to 360, so the third and fourth
        // need the shift.
        if (yaw < 0) yaw += 360;
        // Four summons share the full turn, 90 degrees each: the third one, for example, must lie
        // between 180 and 270.
        EXPECT_GE(yaw, (i - 1) * 90.0f - 1e-3f);
        EXPECT_LT(yaw, i * 90.0f) << "its own quarter";
        prev = made[i]->transform()->position();
    }

    // A limit of 6 with five alive: one more of three.
    summons->_iSummonsCount = 3;
    summons->_iLimitCount = 6;
    summons->SetInfo(bullet);
    summons->PlayAction({0, 0, 0});
    // Of the three asked for, one fits under the limit, since the five made earlier still count.
    EXPECT_EQ(owner->GetSummons().size(), 6u);
    Seconds(0.6f);
    EXPECT_FALSE(summons->gameObject()->activeSelf());
}

TEST_F(EndActionTest, SectorMarkerTakesTheOpeningOfEachSectorItShows) {
    platform::GameObject* go = world->CreateObject("SectorMarker");
    auto* marker = go->AddComponent<qm::SectorCol>();
    const auto image = [&](const char* name) {
        return world->CreateObject(name, go->transform())->AddComponent<platform::Image>();
    };
    marker->_imgChild = image("Child");
    marker->_imgMask = image("Mask");
    marker->_imgWarning = image("Warning");
    int full = 0;
    // The second point gives the facing, here +z. The callback list is run when the warning has
    // filled, after 0.5 s.
    marker->SetSector({0, 0, 0}, {0, 0, 5}, 4, 60, 0.5f, {[&] { ++full; }});
    // The centring turn is half of what the opening leaves of a half circle: (180 - 60) / 2 = 60.
    // The mask fill is the opening as a share of 180 degrees, 60 / 180 = 1/3.
    EXPECT_NEAR(marker->_fOriAngle, 60, 1e-4f);
    EXPECT_NEAR(marker->_imgMask->fillAmount(), 1.0f / 3, 1e-4f);
    marker->StartSector();
    // Lasts slightly longer than the 0.5 s fill, and the counter shows that the callback runs
    // once.
    Seconds(0.6f);
    EXPECT_EQ(full, 1);
    EXPECT_TRUE(marker->CollisionCheck({0, 0, 3}, 0.5f)) << "straight ahead";
    // This point is 90 degrees off the facing while the fan reaches 30 to each side; the small
    // radius does not bridge the gap.
    EXPECT_FALSE(marker->CollisionCheck({3, 0, 0}, 0.2f)) << "to the side of a 60 degree fan";
    marker->Disable();

    // The same pooled marker shows a wide fan next: its own centring turn.
    marker->SetSector({0, 0, 0}, {5, 0, 0}, 4, 120, 0.5f, {});
    // (180 - 120) / 2 = 30. A turn carried over from the previous use would leave 60 here and
    // point the fan the wrong way.
    EXPECT_NEAR(marker->_fOriAngle, 30, 1e-4f);
    EXPECT_NEAR(marker->_imgMask->fillAmount(), 2.0f / 3, 1e-4f);
    EXPECT_TRUE(marker->CollisionCheck({3, 0, 0}, 0.2f)) << "centred on its new facing";
    // Now the facing is +x, so the angle is atan(2.2 / 2), about 48 degrees, below the 60 to each
    // side. The distance is about 2.97, within the radius of 4.
    EXPECT_TRUE(marker->CollisionCheck({2, 0, 2.2f}, 0.2f)) << "48 degrees off the facing, inside 120";
    EXPECT_FALSE(marker->CollisionCheck({-3, 0, 0}, 0.2f));
}

TEST_F(EndActionTest, AuraShieldsTheEnemiesInsideAndLiftsItWhenSwitchedOff) {
    qm::Enemy* e = Owner();
    platform::GameObject* go = world->CreateObject("Aura");
    // Two units to the side: out of reach until the aura has grown.
    go->transform()->SetPosition(e->transform()->position() + Vector3(2, 0, 0));
    auto* aura = go->AddComponent<qm::Bullet_Ourora>();
    // SetOurora prepares the aura and PlayOurora starts it; the tests keep that order.
    aura->SetOurora();
    aura->PlayOurora();
    Frames(2);
    EXPECT_FALSE(e->IsSpecialState(qm::EnemySpecialState::INVINCIBLE)) << "no size yet";
    go->transform()->SetLocalScale(Vector3(3));  // the template's animation grows it
    Frames(2);
    EXPECT_TRUE(e->IsSpecialState(qm::EnemySpecialState::INVINCIBLE));
    // No frame follows before the check, so the shield must be taken back as part of the
    // deactivation.
    go->SetActive(false);
    EXPECT_FALSE(e->IsSpecialState(qm::EnemySpecialState::INVINCIBLE)) << "lifted at once";
    EXPECT_TRUE(aura->_listInvincibleEnemy.empty());
}

TEST_F(EndActionTest, AuraTakesBackOnlyTheShieldsItGave) {
    qm::Enemy* e = Owner();
    qm::Enemy* zombie = Owner();
    zombie->transform()->SetPosition({20, 0, 20});
    // This hold is not given by an aura, so it must outlast both of them.
    zombie->HoldSpecialState(qm::EnemySpecialState::INVINCIBLE, {});  // invincible for good
    const auto aura = [&](const Vector3& at) {
        platform::GameObject* go = world->CreateObject("Aura");
        go->transform()->SetPosition(at);
        auto* a = go->AddComponent<qm::Bullet_Ourora>();
        a->SetOurora();
        a->PlayOurora();
        // Set after the start, in place of the growing animation, so that the aura covers an enemy
        // 2 units away.
        go->transform()->SetLocalScale(Vector3(3));
        return a;
    };
    const Vector3 here = e->transform()->position();
    const Vector3 far{-20, 0, 20};
    const auto shielded = [](qm::Enemy* x) { return x->IsSpecialState(qm::EnemySpecialState::INVINCIBLE); };
    // An aura records the enemies it shields by their collision component, so the comparison goes
    // through that component and not the enemy itself.
    const auto gave = [](qm::Bullet_Ourora* a, qm::Enemy* x) {
        return std::any_of(a->_listInvincibleEnemy.begin(), a->_listInvincibleEnemy.end(),
                           [x](const auto& r) { return r.get() == x->_scrEnemyTargetColision.get(); });
    };
    // The first aura shields the enemy; a second one elsewhere checks after it every frame.
    qm::Bullet_Ourora* first = aura(here + Vector3(2, 0, 0));
    qm::Bullet_Ourora* second = aura(far);
    Frames(2);
    EXPECT_TRUE(shielded(e)) << "an aura that gave nothing takes nothing";
    EXPECT_TRUE(gave(first, e));
    EXPECT_FALSE(gave(second, e));
    EXPECT_FALSE(gave(first, zombie)) << "outside both";

    // Both give it; the first one leaves and is switched off: the second one's shield stays.
    second->transform()->SetPosition(here - Vector3(2, 0, 0));
    Frames(2);
    EXPECT_TRUE(gave(second, e));
    // The first aura drops its own hold as soon as the enemy is outside it. The state has to stay
    // because the second aura still holds it, so the holds are separate and not one shared flag.
    first->transform()->SetPosition(far);
    Frames(1);
    EXPECT_TRUE(shielded(e));
    EXPECT_FALSE(gave(first, e));
    // Switching off an aura that no longer lists the enemy must not touch the state either.
    first->gameObject()->SetActive(false);
    EXPECT_TRUE(shielded(e));
    // The last one switched off takes back its own.
    second->gameObject()->SetActive(false);
    EXPECT_FALSE(shielded(e));
    EXPECT_TRUE(shielded(zombie)) << "a permanently invincible enemy stays invincible";
}

TEST_F(EndActionTest, GiantLaserRingHurtsOnlyOnceItsBeamsAreOn) {
    // Registers the numbered special projectiles; without it the manager would have nothing to
    // build for number 1020.
    content::enemies::AddSpecialProjectiles(*world, *registry);
    qm::Enemy* owner = Owner();
    platform::GameObject* wall = world->CreateObject("Wall");
    wall->SetLayer(9);
    wall->transform()->SetPosition({0, 0.5f, 10});
    wall->AddComponent<platform::BoxCollider>()->SetSize({10, 3, 1});
    auto* ring = dynamic_cast<qm::Bullet_Slime_Laser_Giant_1020*>(qm::BulletManager::_this->CreateProjectile_Enemy(1020));
    ASSERT_NE(ring, nullptr);
    // Has to be set before the launch, since the ring makes its lasers from this count.
    ring->_iFireCount = 1;  // one laser along +z, through the player at z 5
    ring->_fDelay = 1;
    ring->Init();
    ring->gameObject()->SetActive(true);
    ring->SetInfo({0, 0, 0}, {0, 0, 1}, {0, 0, 0}, owner, 15, 0, 0);
    // A turning ring would sweep the beam off the player and make the hit count depend on the
    // angle.
    ring->_rotation->_fRotationSpeed = 0;  // it keeps pointing at the player
    ring->SetWarning();
    ASSERT_EQ(ring->_listLaser.size(), 1u);
    qm::Bullet_Enemy_Parent* laser = ring->_listLaser[0].get();
    auto* beam = dynamic_cast<qm::Bullet_Action_Laser*>(laser->_scrBulletAction.get());
    // The casts here and above return null on a wrong type, so an unexpected template stops the
    // test instead of being misread.
    ASSERT_NE(beam, nullptr) << "the ring laser casts the beam end action";
    platform::GameObject* line = laser->_scrWarning->_line->gameObject();
    // Cycle: warned 1 s, lit 2 s, dark 2 s, warned 1 s, lit again.
    struct Step {
        float at;
        int hits;
        bool warned, beamOn;
    };
    float now = 0;
    // The beam is lit from 1 s to 3 s and again from 6 s. The count stays at 1 from 1.1 s to 2.9 s
    // although the player stands in the beam, so each lit spell hits once; the second hit comes
    // with the second spell.
    for (const Step& s : {Step{0.9f, 0, true, false}, Step{1.1f, 1, false, true}, Step{2.9f, 1, false, true},
                          Step{5.9f, 1, true, false}, Step{6.1f, 2, false, true}}) {
        // The table holds absolute times, so just the difference to the previous check is stepped.
        Seconds(s.at - now);
        now = s.at;
        EXPECT_EQ(Hits(), s.hits) << "at " << s.at << " s";
        EXPECT_EQ(line->activeInHierarchy(), s.warned) << "aim line at " << s.at << " s";
        // An enabled collider on a hidden object hurts nobody, so the beam counts as on when the
        // collider is enabled and its whole parent chain is active.
        EXPECT_EQ(beam->_colBomb->enabled() && beam->gameObject()->activeInHierarchy(), s.beamOn) << s.at;
    }
    EXPECT_NEAR(beam->transform()->localScale().z, 9.5f, 0.05f) << "the beam stops at the wall";
    // A hit is traced from the beam to its laser and from the laser to the owner; both links are
    // needed for the damage to be credited to the giant.
    EXPECT_EQ(beam->_enemyBullet.get(), laser);
    EXPECT_EQ(laser->GetEnemyData(), owner) << "its hits name the giant";
}

TEST_F(EndActionTest, GiantLaserGroupFansOnTheMuzzleAndHurtsOnlyOnceFired) {
    content::enemies::AddSpecialProjectiles(*world, *registry);
    qm::Enemy* owner = Owner();  // at z -3
    owner->transform()->SetForward({0, 0, 1});
    auto* group = dynamic_cast<qm::Bullet_Slime_Laser_Giant_341*>(qm::BulletManager::_this->CreateProjectile_Enemy(341));
    ASSERT_NE(group, nullptr);
    group->transform()->SetForward({1, 0, 0});  // as an earlier use left it
    platform::Transform* fire = owner->GetTransFire(0);
    group->Init();
    group->gameObject()->SetActive(true);
    // Position and direction come from the owner's muzzle, so the direction left from an earlier
    // use has to be replaced here.
    group->SetInfo(fire->position(), fire->forward(), {0, 0, 5}, owner, 15, 0, 0);
    ASSERT_EQ(group->_listChild.size(), 3u);
    // The middle one of three shows the direction of the whole fan, with one laser to each side of
    // it.
    const Vector3 middle = group->_listChild[1]->transform()->forward();
    // A dot product of 1 between unit vectors means that they point the same way.
    EXPECT_NEAR(glm::dot(middle, fire->forward()), 1, 1e-4f) << "the fan faces the muzzle's way";
    group->SetWarning();
    // Warning and firing are separate calls: until MoveStart the group just shows where it will
    // fire, however long that takes.
    Seconds(0.8f);
    EXPECT_EQ(Hits(), 0) << "warned: nothing hurts";
    group->MoveStart();
    // 0.25 s is before the 0.3 s start of the beams, and the next step to 0.35 s is just after it.
    Seconds(0.25f);
    EXPECT_EQ(Hits(), 0) << "the beams come on 0.3 s after the start";
    Seconds(0.1f);
    EXPECT_EQ(Hits(), 1) << "the middle beam meets the player";
    // The power passed to the group must reach each laser, since the lasers and not the group make
    // the hits.
    for (const auto& c : group->_listChild) EXPECT_EQ(c->GetProjectileDmg(), 15);
    Seconds(2.5f);
    EXPECT_FALSE(group->gameObject()->activeSelf()) << "the group goes back to its pool";
}

TEST_F(EndActionTest, MeleeSwingHitsOnContactAndGoesOn) {
    platform::GameObject* go = world->CreateObject("Swing");
    auto* melee = go->AddComponent<qm::Bullet_Melee>();
    // The swing has no end action; this trigger is what touches the player.
    go->AddComponent<platform::SphereCollider>()->SetIsTrigger(true);
    // A null owner is accepted here. The power is 12 and the last argument is the muzzle index,
    // which the swing keeps for later use.
    melee->SetInfo({0, 0, 5}, {0, 0, 1}, {0, 0, 5}, nullptr, 12, 0, 1);
    EXPECT_EQ(melee->GetProjectileDmg(), 12);
    EXPECT_EQ(melee->_iFirePosIndex, 1);
    // The swing overlaps the player in both frames, but a contact scores on entry, so one hit is
    // expected.
    Frames(2);
    EXPECT_EQ(Hits(), 1);
    EXPECT_TRUE(go->activeSelf()) << "the swing is not ended by the contact";
}

}  // namespace
