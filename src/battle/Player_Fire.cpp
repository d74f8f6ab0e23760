/*
 * Aims and fires the player's weapon. Init caches the weapon row, ranges, bullet list, talent and
 * muzzle flash, and has to precede StartFire, which picks its routine by weapon kind. FireRaycast
 * keeps _transNearestEnemy and the player's state up to date, while the firing routine polls both
 * through CanShoot and spaces the shots by attack speed. For each shot FillShot writes the shared
 * _bulletDataTemp, then PlayerFire passes through FireRelic to the straight, diagonal and side
 * shots, which take bullets from the list and launch them.
 */
#include "battle/Player_Fire.hpp"

#include <fmt/format.h>

#include "abilities/RelicManager.hpp"
#include "battle/BattleSeam.hpp"
#include "battle/BulletManager.hpp"
#include "battle/Bullet_Player_Parent.hpp"
#include "battle/Effect.hpp"
#include "battle/EpicOptionManager.hpp"
#include "battle/Player.hpp"
#include "battle/PlayerManager.hpp"
#include "battle/PlayerStat.hpp"
#include "battle/PlayerState.hpp"
#include "battle/PlayerUI.hpp"
#include "battle/StageManager.hpp"
#include "enemies/Enemy.hpp"
#include "enemies/EnemyManager.hpp"
#include "enemies/Enemy_TargetColision.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "foundation/lookups/PlayerDataManager.hpp"
#include "foundation/tables/CharacterRows.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Layers.hpp"
#include "platform/physics/Physics.hpp"
#include "progress/GameDataManager.hpp"

namespace qm {

namespace {

const EpicOptionManager* Epic() {
    return EpicOptionManager::_this.get();
}

}  // namespace

void Player_Fire::Init(Player* player) {
    // Walls are in the mask so that they stop the aiming ray; FindTarget then tells a wall from an
    // enemy by the tag of what was hit.
    _iLayerMask = platform::LayerMask::GetMask({"EnemyTarget", "Wall"});
    _bPlayerFireCancle = false;
    PlayerManager* pm = PlayerManager::_this.get();
    _eWeapon = pm ? pm->GetCurrentWeapon() : Equip_Weapon::AR;
    _weapon.reset();
    if (pm)
        for (const auto& item : pm->GetEquipedItemDataList())
            if (item && item->Equip_Part == static_cast<int32_t>(Equipment::WEAPON)) _weapon = item;
    // Raises both ranges once, here: a weapon range of 10 with a bonus of 0.1 becomes 11. Without
    // a weapon row both ranges keep the values they had.
    const float rangeUp = Epic() ? Epic()->RangeUp() : 0.0f;
    if (_weapon) {
        _fFireRange = _weapon->Range * (1 + rangeUp);
        _fProjectileRange = _weapon->Projectile_Range * (1 + rangeUp);
    }
    // Bare hands shoot as an AR. This has to happen before the cast below, which takes the bullet
    // kind from the weapon's number.
    if (_eWeapon == Equip_Weapon::NO_WEAPON) _eWeapon = Equip_Weapon::AR;
    _eBullet = static_cast<Equip_WeaponBullet>(static_cast<int32_t>(_eWeapon));
    _listBullet.clear();
    if (BulletManager* bm = BulletManager::_this.get())
        if (auto list = bm->CreateProjectiles(0, _eBullet))
            for (Bullet_Player_Parent* b : *list) _listBullet.emplace_back(b);
    _player = player;
    _transPlayer = player ? player->GetMyTransform()->gameObject() : nullptr;
    if (player) {
        // Positions already set on this component take precedence over the player's own.
        if (!_transFirePos) _transFirePos = player->_transFirePos;
        if (!_transFireEffectPos) _transFireEffectPos = player->_transFireEffectPos;
    }
    // The skill-attack talent: the common talent row of order 5, at the account's level of it.
    _fCommonStatValue_SkillAttack = 0;
    _iCommonStatLv_SkillAttack = 0;
    if (const PlayerDataManager* characters = PlayerDataManager::_this.get())
        if (const CharacterTalentData* row = characters->FindPlayerCommonStatData(5))
            _fCommonStatValue_SkillAttack = row->Effect_Value;
    if (GameDataManager* account = GameDataManager::_this.get()) {
        const auto& levels = account->GetSaveGameData_UserLevel()._listCommonStatLv;
        // Order 5 sits at index 4. With fewer than five levels saved the level stays 0 and the
        // talent adds nothing.
        if (levels.size() > 4) _iCommonStatLv_SkillAttack = levels[4];
    }
    // Both lookups ask for the relic manager at each call, so relics gained during the battle
    // count, and a missing manager reads as no relic.
    _funcRelicCheck = [](RelicTemper t) { return RelicManager::_this && RelicManager::_this->IsRelic(t); };
    _funcRelicCount = [](RelicTemper t) { return RelicManager::_this ? RelicManager::_this->GetRelicCount(t) : 0; };
    _fireEffect.reset();
    for (const auto& flash : _listEffectPlayerFire) {
        Effect_Player_Fire* effect = flash.get();
        // One flash is used: the first in the list made for this weapon.
        if (!effect || effect->_eWeapon != _eWeapon) continue;
        _fireEffect = effect;
        platform::GameObject* anchor = _transFireEffectPos.get();
        effect->Init(anchor ? anchor->transform() : Muzzle());
        break;
    }
    SetLockOnEffect(false, {0, 0, 0});
    if (RangeIndicator* ring = _scrRangeIndicator.get()) ring->gameObject()->SetActive(false);
    // Comes last because it depends on the weapon kind and row chosen above.
    SetAmmos();
}

void Player_Fire::SetAmmos() {
    PlayerUI* ui = PlayerManager::_this ? PlayerManager::_this->_scrCharacterUI.get() : nullptr;
    // Only shotguns of class 3 or lower get the two-shell magazine and its pips. For other weapons
    // the row is hidden and _iFireCount_Max keeps its value.
    if (_eWeapon == Equip_Weapon::SHOTGUN && _weapon && _weapon->Class <= 3) {
        _iFireCount_Max = 2;
        if (ui) ui->SetAmmos(2, true);
    } else if (ui) {
        ui->SetAmmos(0, false);
    }
}

void Player_Fire::UseAmmos(int32_t iIndex, bool bReset) {
    if (PlayerUI* ui = PlayerManager::_this ? PlayerManager::_this->_scrCharacterUI.get() : nullptr)
        ui->UseAmmos(iIndex, bReset);
}

// [SECTION] ranges

float Player_Fire::GetPlayerFireRange() const {
    // Debuff and relic shares are both taken from the base range, not from each other's result: 10
    // with a debuff of 0.3 and a relic bonus of 0.2 gives 10 - 3 + 2 = 9.
    const float R = _fFireRange;
    const float relic = RelicManager::_this ? RelicManager::_this->GetRelicAtkRange() : 0.0f;
    return R - R * _fDebuffRange + R * relic;
}

// The range debuff is left out here: it shortens how far the player aims, not how far a bullet
// flies.
float Player_Fire::GetProjectileRange() const {
    const float P = _fProjectileRange;
    return P + P * (RelicManager::_this ? RelicManager::_this->GetRelicAtkRange() : 0.0f);
}

float Player_Fire::GetProjectileNuckback() const {
    // Without a weapon row the knockback is 0, and so is the bullet speed below.
    const float D = _weapon ? _weapon->Reaction_Distance : 0.0f;
    return D + D * (Epic() ? Epic()->Nuckback() : 0.0f);
}

float Player_Fire::GetProjectileBulletSpeed() const {
    const float S = _weapon ? _weapon->Projectile_Speed : 0.0f;
    return S + S * (Epic() ? Epic()->BulletSpeed() : 0.0f);
}

int32_t Player_Fire::GetSkillAttack() const {
    const Player* p = _player.get();
    if (!p || !p->_playerNormalData) return 0;
    const float relic = RelicManager::_this ? RelicManager::_this->_normalStat._fSkillAtRate : 0.0f;
    // The bonuses add up before they multiply. A talent value of 0.05 at level 5 and a relic share
    // of 0.25 give a rate of 1.5; an At of 101 then yields 151, the fraction being cut off.
    const float rate = 1 + _fCommonStatValue_SkillAttack * static_cast<float>(_iCommonStatLv_SkillAttack) + relic;
    return static_cast<int32_t>(rate * static_cast<float>(p->_playerNormalData->At));
}

// The ring keeps its last size until this is called, so call it after anything that changes the
// fire range.
void Player_Fire::SetFireRange() {
    if (RangeIndicator* ring = _scrRangeIndicator.get()) ring->SetRange(GetPlayerFireRange());
}

void Player_Fire::SetFireRange(bool bDebuff) {
    if (RangeIndicator* ring = _scrRangeIndicator.get()) ring->SetAnim(bDebuff);
    SetFireRange();
}

// [SECTION] targeting

void Player_Fire::SetLockOnEffect(bool bEnable, const platform::Vector3& pos) {
    platform::GameObject* marker = _goLockOn.get();
    if (!marker) return;
    // The marker lies on the ground at height 0, whatever the height of the target point.
    marker->transform()->SetPosition({pos.x, 0, pos.z});
    marker->SetActive(bEnable);
}

void Player_Fire::StopTargeting() {
    // Dropping the target also makes CanShoot false, so the firing routine holds its shots without
    // being stopped.
    _transNearestEnemy.reset();
    SetLockOnEffect(false, {0, 0, 0});
}

// Expects a target and a live _player; FireRaycast has checked both before it calls. ATK01 is what
// allows the firing routine to shoot.
void Player_Fire::State_Target(platform::Transform* target) {
    _transNearestEnemy = target->gameObject();
    Player* p = _player.get();
    p->SetState(PlayerState::ATK01);
    platform::Transform* me = p->GetMyTransform();
    const platform::Vector3 t = target->position();
    // Looks at the target at the player's own height, so the body turns but doesn't tilt.
    me->LookAt({t.x, me->position().y, t.z});
    SetLockOnEffect(true, t);
}

void Player_Fire::State_NoTarget(int32_t eState) {
    StopTargeting();
    if (Player* p = _player.get()) p->SetState(static_cast<PlayerState>(eState));
}

// Standing, the player either locks on and attacks or falls back to IDLE. While it walks or uses a
// skill only the marker is updated: the state must stay as it is, and CanShoot blocks shots
// outside ATK01.
void Player_Fire::FireRaycast() {
    Player* p = _player.get();
    const StageManager* sm = StageManager::_this.get();
    if (!p || p->_bDead || !sm || !sm->_bStageStart) return;
    const PlayerState state = p->GetPlayerState();
    if (state != PlayerState::WALK && state != PlayerState::SKILL) {
        const EnemyManager* em = EnemyManager::_this.get();
        Enemy* target = em && em->IsEnemyInTheMap() ? FindTarget() : nullptr;
        platform::Transform* point = target ? target->GetTargetingTrans() : nullptr;
        if (point)
            State_Target(point);
        else
            State_NoTarget(static_cast<int32_t>(PlayerState::IDLE));
        return;
    }
    Enemy* target = FindTarget();
    platform::Transform* point = target ? target->GetTargetingTrans() : nullptr;
    SetLockOnEffect(point != nullptr, point ? point->position() : platform::Vector3{0, 0, 0});
}

std::vector<Enemy*> Player_Fire::GetEnableEnemyList() const {
    std::vector<Enemy*> out;
    CollectEnableEnemies(out);
    return out;
}

// Refills the caller's list, so that FindTarget can reuse one buffer for each search. Without an
// enemy manager or player the list comes back empty.
void Player_Fire::CollectEnableEnemies(std::vector<Enemy*>& out) const {
    out.clear();
    const EnemyManager* em = EnemyManager::_this.get();
    const Player* p = _player.get();
    if (!em || !p) return;
    const platform::Vector3 me = p->GetMyTransform()->position();
    const float range = GetPlayerFireRange();
    // The targetable enemies in list order, as GetEnemyList_Enable gives them.
    for (const auto& ref : em->GetEnemyList_InUse()) {
        Enemy* e = ref.get();
        if (!e || !e->IsTargeting()) continue;
        const Enemy_TargetColision* t = e->_scrEnemyTargetColision.get();
        // The enemy's radius counts towards the reach: with a range of 10 and a radius of 1, a
        // centre up to 11 away still qualifies.
        if (t && FunctionManager::ColCheck_Sphere_Sphere(me, t->transform()->position(), range,
                                                         t->GetTargetColliderRadius()))
            out.push_back(e);
    }
}

// Keeps two winners in one pass: the nearest enemy with a clear line of fire, and the nearest
// without one as a fallback.
Enemy* Player_Fire::FindTarget() {
    CollectEnableEnemies(_listTargetSearch);
    const std::vector<Enemy*>& list = _listTargetSearch;
    // Also covers a missing player, for which the list is empty, so _player can be used below
    // without a test.
    if (list.empty()) return nullptr;
    const float range = GetPlayerFireRange();
    _iTargetIndex = -1;
    _iCloseDistIndex = -1;
    _fCurrentDist = -1;
    // Both distances start at the range, so an enemy whose near edge lies beyond it is not chosen.
    _fTargetDist = range;
    _fCloseDist = range;
    const platform::Vector3 me = _player->GetMyTransform()->position();
    const float muzzleY = Muzzle()->position().y;
    // Muzzle and targets are brought to one height, so that distance and ray are measured flat.
    const platform::Vector3 O{me.x, muzzleY, me.z};
    for (int32_t i = 0; i < static_cast<int32_t>(list.size()); ++i) {
        Enemy* e = list[i];
        platform::Transform* aim = e->GetTargetingTrans();
        const platform::Vector3 a = aim ? aim->position() : e->transform()->position();
        const platform::Vector3 T{a.x, muzzleY, a.z};
        const platform::Vector3 diff = T - O;
        // An enemy exactly on the player's spot has no direction, and normalising a zero vector
        // would give unusable numbers.
        if (glm::length(diff) <= 0) continue;
        const platform::Vector3 d = glm::normalize(diff);
        const float radius = e->_scrEnemyTargetColision ? e->_scrEnemyTargetColision->GetTargetColliderRadius() : 0.0f;
        // The point on the enemy's near edge. A centre 8 away with radius 1.5 counts as 6.5, so a
        // large enemy ranks by its edge.
        const platform::Vector3 N = T - d * radius;
        _fCurrentDist = glm::length(N - O);
        platform::RaycastHit hit;
        // The first thing hit decides. A wall in front, or no hit within range, makes the line
        // blocked; another enemy standing in the way still counts as clear.
        const bool clear = platform::Physics::Raycast(O, d, hit, range, _iLayerMask) && hit.tag() == "Enemy";
        if (clear) {
            // With equal distances the enemy later in the list wins.
            if (_fCurrentDist <= _fTargetDist) {
                _fTargetDist = _fCurrentDist;
                _iTargetIndex = i;
            }
        } else if (_fCurrentDist <= _fCloseDist) {
            _fCloseDist = _fCurrentDist;
            _iCloseDistIndex = i;
        }
    }
    // A clear line beats closeness: an enemy in the open at 9 is chosen over one behind a wall at
    // 4.
    if (_iTargetIndex >= 0) return list[_iTargetIndex];
    if (_iCloseDistIndex >= 0) return list[_iCloseDistIndex];
    return nullptr;
}

// [SECTION] firing routines

void Player_Fire::StartFire() {
    // The routines loop for as long as this component lives, so a second start would double the
    // rate of fire.
    if (_bFire) return;
    _bFire = true;
    CoroutineManager* co = CoroutineManager::_this.get();
    if (!co) return;
    if (_eWeapon == Equip_Weapon::SHOTGUN)
        co->StartUpdateCoroutine(IEFire_ShotGun(this), gameObject());
    else if (_eWeapon == Equip_Weapon::SMG)
        co->StartUpdateCoroutine(IEFire_SMG(this), gameObject());
    else
        co->StartUpdateCoroutine(IEFire(this), gameObject());
}

bool Player_Fire::CanShoot() const {
    // The target is held by reference, so one destroyed since the last search also fails here. The
    // routines rely on this test before they use the target and the player.
    return _transNearestEnemy && _player && _player->GetPlayerState() == PlayerState::ATK01;
}

// Overwrites the one record used for launching, so it has to run before PlayerFire. Speed,
// distance and knockback are worked out anew for each shot and therefore include bonuses gained
// meanwhile.
void Player_Fire::FillShot(int32_t iAttack) {
    PlayerBulletData& d = *_bulletDataTemp;
    d._eWeapon = _eWeapon;
    d._iAttack = iAttack;
    d._fAttackRate = _player && _player->GetPlayerStat() ? _player->GetPlayerStat()->_fAttackRate : 0.0f;
    d._fReactionDistance = GetProjectileNuckback();
    d._fBulletSpeed = GetProjectileBulletSpeed();
    d._fMoveDistance = GetProjectileRange();
    d._fBurstRange = 0;
}

platform::Routine Player_Fire::IEFire(platform::Ref<Player_Fire> self) {
    // Starts with a full interval on the clock, so the first shot goes off as soon as there is a
    // target.
    float t = self && self->_player ? 1 / self->_player->GetAttackSpeed() : 0.0f;
    while (self) {
        // The component may be destroyed during a yield, so the reference is taken again after
        // each test of self.
        Player_Fire& f = *self;
        const float A = f._player ? f._player->GetAttackSpeed() : 0.0f;
        // An attack speed of 2 means a shot every 0.5 s. Testing A first avoids dividing by zero.
        // The clock also runs while there is no target, so after a pause the next shot is
        // immediate.
        if (A > 0 && f.CanShoot() && t >= 1 / A) {
            t = 0;
            f.FillShot(f._player->GetAttack());
            f.PlayerFire(f._transNearestEnemy->transform()->position(), f.Muzzle()->position(), f._eBullet);
        }
        t += platform::Time::deltaTime();
        co_yield nullptr;
    }
}

platform::Routine Player_Fire::IEFire_SMG(platform::Ref<Player_Fire> self) {
    // Unlike the other routines this one starts at zero and waits a full interval before its first
    // shot.
    float t = 0;
    int32_t c = Epic() ? Epic()->FireSmgDamageUpCount() : 0;
    while (self) {
        Player_Fire& f = *self;
        const float A = f._player ? f._player->GetAttackSpeed() : 0.0f;
        if (A > 0 && f.CanShoot() && t >= 1 / A) {
            t = 0;
            const int32_t attack = f._player->GetAttack();
            const int32_t count = Epic() ? Epic()->FireSmgDamageUpCount() : 0;
            float u = 0;
            // Counts shots down to the boosted one. With a count of 4, c goes 3, 2, 1, 0, so the
            // fourth shot is boosted and the count starts over.
            if (count > 0 && --c == 0) {
                u = Epic()->FireSmgDamageUp();
                c = count;
            }
            // A bonus of 0.5 turns an attack of 100 into 150. The same bonus also selects the SMG2
            // bullet below.
            f.FillShot(static_cast<int32_t>(static_cast<float>(attack) + u * static_cast<float>(attack)));
            f.PlayerFire(f._transNearestEnemy->transform()->position(), f.Muzzle()->position(),
                         u != 0 ? Equip_WeaponBullet::SMG2 : Equip_WeaponBullet::SMG);
        }
        t += platform::Time::deltaTime();
        co_yield nullptr;
    }
}

platform::Routine Player_Fire::IEFire_ShotGun(platform::Ref<Player_Fire> self) {
    float t = self && self->_player ? 1 / self->_player->GetAttackSpeed() : 0.0f;
    const GameDataManager* gd = GameDataManager::_this.get();
    // The reload time in seconds, as the test of t against L shows; 1 when there is no data
    // manager.
    const float L = gd ? gd->GetCoeDataValue(27) : 1.0f;
    int32_t n = self ? self->_iFireCount_Max : 0;
    bool reloading = false;
    // Read once at the start, so an option gained later doesn't change a routine already running.
    const bool noShell = Epic() && Epic()->IsShotgunReloadCancle();
    while (self) {
        Player_Fire& f = *self;
        const float A = f._player ? f._player->GetAttackSpeed() : 0.0f;
        if (reloading) {
            // The clock was reset by the last shot, so the reload is timed from there. Afterwards
            // it restarts at zero and a full interval follows: at 2 attacks per second and a 1 s
            // reload, shots fall at 0 and 0.5, the reload ends at 1.5 and the next shot comes at
            // 2.
            if (t >= L) {
                reloading = false;
                t = 0;
                f.UseAmmos(f._iFireCount_Max, true);
                if (AudioManager* audio = AudioManager::_this.get()) audio->PlaySFX("fx_weapon_sg_reload");
            }
        } else if (A > 0 && f.CanShoot() && t >= 1 / A) {
            t = 0;
            f.FillShot(f._player->GetAttack());
            f.PlayerFire(f._transNearestEnemy->transform()->position(), f.Muzzle()->position(), Equip_WeaponBullet::SHOTGUN);
            // Without reloading, or with no magazine size, shells aren't counted and the gun fires
            // at its plain attack speed.
            if (!noShell && f._iFireCount_Max > 0) {
                --n;
                // The reduced count is also the index of the spent pip: of two shells, pip 1
                // empties first, then pip 0.
                f.UseAmmos(n, false);
                if (n == 0) {
                    reloading = true;
                    // The counter is refilled at once, while the pips stay empty until the reload
                    // is over.
                    n = f._iFireCount_Max;
                }
            }
        }
        t += platform::Time::deltaTime();
        co_yield nullptr;
    }
}

// [SECTION] one shot

void Player_Fire::PlayerFire(const platform::Vector3& target, const platform::Vector3& firePos,
                             Equip_WeaponBullet eBullet) {
    if (Player* p = _player.get()) p->SetAnimation(PlayerAnimationState::FIRE);
    // A cancelled shot still plays its animation, but sends no bullet, makes no sound and triggers
    // no relic.
    if (_bPlayerFireCancle) return;
    FireRelic(target, firePos, eBullet);
    if (RelicManager* relics = RelicManager::_this.get()) relics->WhenPlayerFire();
    if (AudioManager* audio = AudioManager::_this.get()) {
        // The names go in a list kept for the next shot, so a shot allocates none.
        static std::vector<std::string> names;
        if (_eWeapon == Equip_Weapon::AR) {
            names.assign(_soundName_ar.begin(), _soundName_ar.end());
            audio->PlaySFXRandom(names);
        } else if (_eWeapon == Equip_Weapon::SMG) {
            names.assign(_soundName_smg.begin(), _soundName_smg.end());
            audio->PlaySFXRandom(names);
        } else if (_weapon) {
            audio->PlaySFX(_weapon->Weapon_Sound);
        }
    }
    if (++_iShotCount == 1) battle::Trace(world(), fmt::format("weapon: first shot (kind {})", static_cast<int>(eBullet)));
}

void Player_Fire::FireRelic(const platform::Vector3& target, const platform::Vector3& firePos,
                            Equip_WeaponBullet eBullet) {
    // The forward relic replaces the plain shot instead of adding to it: one relic gives two
    // bullets side by side. Diagonal and side shots come on top.
    if (Relic(RelicTemper::FORWARD_SHOT))
        FireBullet_Forward(target, firePos, eBullet, RelicCount(RelicTemper::FORWARD_SHOT) + 1);
    else
        FireBullet_Normal(target, firePos, eBullet, false);
    if (Relic(RelicTemper::DIAGONAL_SHOT))
        FireBullet_Diagonal(target, firePos, eBullet, RelicCount(RelicTemper::DIAGONAL_SHOT));
    // Tells the muzzle flash which extra directions to show, and requires a count above zero just
    // as the shots themselves do.
    const bool diagonal = Relic(RelicTemper::DIAGONAL_SHOT) && RelicCount(RelicTemper::DIAGONAL_SHOT) > 0;
    const bool side = Relic(RelicTemper::SIDE_SHOT) && RelicCount(RelicTemper::SIDE_SHOT) > 0;
    if (Relic(RelicTemper::SIDE_SHOT)) FireBullet_Side(target, firePos, eBullet, RelicCount(RelicTemper::SIDE_SHOT));
    if (Effect_Player_Fire* flash = _fireEffect.get()) flash->EnableEffect(diagonal, side);
}

// Falls back from the muzzle to the player and then to this component, so callers get a transform
// to aim from in each case.
platform::Transform* Player_Fire::Muzzle() const {
    if (platform::GameObject* m = _transFirePos.get()) return m->transform();
    return _player ? _player->GetMyTransform() : transform();
}

float Player_Fire::RandomAngle() const {
    const float a = RelicManager::_this ? RelicManager::_this->_normalStat._fFireRandomAngle : 0.0f;
    // Spreads evenly to both sides: 5 gives an angle between -5 and 5. At zero no random number is
    // drawn.
    return a > 0 ? world().random().Range(-a, a) : 0.0f;
}

platform::Vector3 Player_Fire::Turned(float fAngle) const {
    platform::Transform* m = Muzzle();
    if (fAngle == 0) return m->forward();
    // Turns about the muzzle's own up axis, so the result keeps to the plane the muzzle points
    // along.
    return glm::angleAxis(glm::radians(fAngle), m->up()) * m->forward();
}

// Reuses an inactive bullet of the wanted kind, otherwise creates one and adds it to the list. The
// bullet is returned still inactive, so it must be launched before the next call or that call
// could hand it out again.
Bullet_Player_Parent* Player_Fire::TakeBullet(Equip_WeaponBullet eBullet) {
    for (const auto& b : _listBullet)
        if (b && b->_eBullet == eBullet && !b->gameObject()->activeSelf()) return b.get();
    BulletManager* bm = BulletManager::_this.get();
    Bullet_Player_Parent* b = bm ? bm->CreateProjectile(eBullet) : nullptr;
    if (b) _listBullet.emplace_back(b);
    return b;
}

void Player_Fire::Launch(Bullet_Player_Parent* b, const platform::Vector3& pos, const platform::Vector3& dir,
                         bool bAddBullet) {
    // Activating the bullet also marks it as taken for the next TakeBullet.
    b->gameObject()->SetActive(true);
    // The extra-shot flag is set before the record so that a group's pellets take this launch's.
    b->_bAddBullet = bAddBullet;
    b->SetPlayerBulletData(_bulletDataTemp);
    b->Init();
    b->SetPosition(pos);
    // Set again after Init and SetPosition, so the bullet ends up with this launch's value
    // whatever those calls did. Bullets are reused, so an old flag must not linger.
    b->_bAddBullet = bAddBullet;
    b->SetRotationForDir(dir);
}

void Player_Fire::FireBullet_Normal(const platform::Vector3& /*target*/, const platform::Vector3& firePos,
                                    Equip_WeaponBullet eBullet, bool bAddBullet) {
    Bullet_Player_Parent* b = TakeBullet(eBullet);
    if (!b) return;
    // The direction comes from the muzzle, not from the target argument; State_Target has already
    // turned the player towards the enemy.
    Launch(b, firePos, Turned(RandomAngle()), bAddBullet);
}

void Player_Fire::FireBullet_Forward(const platform::Vector3& target, const platform::Vector3& firePos,
                                     Equip_WeaponBullet eBullet, int32_t iCount) {
    // Fewer than two bullets would divide by iCount - 1 = 0 in the spacing below.
    if (!_transNearestEnemy || iCount < 2) return;
    // The row widens by 0.2 per extra bullet and is centred on the muzzle. Two bullets span 0.5
    // and start at -0.25 and 0.25; three span 0.7 and start at -0.35, 0 and 0.35.
    const float w = 0.3f + static_cast<float>(iCount - 1) * 0.2f;
    const platform::Vector3 right = Muzzle()->right();
    for (int32_t i = 0; i < iCount; ++i) {
        const platform::Vector3 pos =
            firePos - right * (w / 2) + right * (w / static_cast<float>(iCount - 1)) * static_cast<float>(i);
        // The first bullet stands for the ordinary shot; the rest are flagged as extra.
        FireBullet_Normal(target, pos, eBullet, i != 0);
    }
}

void Player_Fire::FireBullet_Diagonal(const platform::Vector3& target, const platform::Vector3& /*firePos*/,
                                      Equip_WeaponBullet eBullet, int32_t iCount) {
    FireBullet_Pairs(target, eBullet, iCount, 45);
}

void Player_Fire::FireBullet_Side(const platform::Vector3& target, const platform::Vector3& /*firePos*/,
                                  Equip_WeaponBullet eBullet, int32_t iCount) {
    FireBullet_Pairs(target, eBullet, iCount, 90);
}

// iCount pairs of shots turned +fAngle and -fAngle from the aim, spread across the muzzle.
void Player_Fire::FireBullet_Pairs(const platform::Vector3& target, Equip_WeaponBullet eBullet, int32_t iCount,
                                   float fAngle) {
    if (!_transNearestEnemy || iCount <= 0) return;
    const platform::Vector3 muzzle = Muzzle()->position();
    // A single pair starts at the muzzle itself, since the spacing below would divide by zero.
    if (iCount == 1) {
        FireBullet_Revolve(target, muzzle, eBullet, fAngle, true);
        FireBullet_Revolve(target, muzzle, eBullet, -fAngle, true);
        return;
    }
    // Same spacing as the forward row. Two pairs make four bullets, one to each side from -0.25
    // and from 0.25, and all of them are flagged as extra.
    const float w = 0.3f + static_cast<float>(iCount - 1) * 0.2f;
    const platform::Vector3 right = Muzzle()->right();
    for (int32_t i = 0; i < iCount; ++i) {
        const platform::Vector3 pos =
            muzzle - right * (w / 2) + right * (w / static_cast<float>(iCount - 1)) * static_cast<float>(i);
        FireBullet_Revolve(target, pos, eBullet, fAngle, true);
        FireBullet_Revolve(target, pos, eBullet, -fAngle, true);
    }
}

void Player_Fire::FireBullet_Revolve(const platform::Vector3& /*target*/, const platform::Vector3& firePos,
                                     Equip_WeaponBullet eBullet, float fAngle, bool bAddBullet) {
    if (!_transNearestEnemy) return;
    Bullet_Player_Parent* b = TakeBullet(eBullet);
    if (!b) return;
    // Turned shots fly at the common projectile height, whereas the plain and forward shots keep
    // the height of the position they are given.
    const platform::Vector3 pos{firePos.x, GameDataDefine::_gPublicProjectileY, firePos.z};
    // Each bullet draws its own deviation: a 45 degree shot with a random angle of 5 leaves
    // between 40 and 50 degrees.
    Launch(b, pos, Turned(fAngle + RandomAngle()), bAddBullet);
}

}  // namespace qm
