/*
 * Five drones turn the attack of the common drone controller into their own kind of shot. Flame
 * and beam reuse one projectile object that is switched on per attack, while mine, burst and
 * sniper draw from a list of shots in which an inactive object counts as free. In each attack the
 * projectile is activated, given its damage, and then fired. The mine drone also replaces the
 * attack routine, to walk to a spot where a mine may lie, and the sniper picks its target in the
 * range test that must run before its shot.
 */
#include "abilities/DroneKinds.hpp"

#include "battle/GameManager.hpp"
#include "enemies/Enemy.hpp"
#include "enemies/EnemyManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"

namespace qm {

namespace {

// A shot is free once its own object is inactive, which is how projectiles end their flight. Dead
// references are skipped, not removed.
template <typename Shot>
Shot* FindIn(std::vector<platform::Ref<Shot>>& list) {
    for (const auto& ref : list)
        if (Shot* s = ref.get(); s && !s->gameObject()->activeSelf()) return s;
    return nullptr;
}

// The new object is placed under the drone's parent, not under the drone, so moving the drone does
// not drag its shots along. It is handed back inactive, and the caller must activate it before
// firing.
template <typename Shot>
Shot* Create(Drone& drone, const std::string& strTemplate) {
    platform::GameObject* go =
        strTemplate.empty() ? nullptr : drone.world().Instantiate(strTemplate, drone.transform()->parent());
    Shot* shot = go ? go->GetComponent<Shot>() : nullptr;
    if (go) go->SetActive(false);
    return shot;
}

template <typename Shot>
Shot* FindOrCreate(Drone& drone, std::vector<platform::Ref<Shot>>& list, const std::string& strTemplate) {
    // Reuse comes first, so the list grows just when all its shots are in flight. Three
    // overlapping shots leave three entries, and a fourth fired after one has hidden itself adds
    // none.
    if (Shot* s = FindIn(list)) return s;
    Shot* s = Create<Shot>(drone, strTemplate);
    if (s) list.emplace_back(s);
    return s;
}

platform::Vector3 Pos(const TransformRef& t, const platform::Vector3& fallback) {
    const platform::Transform* p = TransformOf(t);
    return p ? p->position() : fallback;
}

}  // namespace

// [SECTION] flame

void Drone_Fire::Init() {
    Drone::Init();
    if (Drone_Projectile_Fire* fire = _fire.get()) fire->gameObject()->SetActive(false);
}

// Damage and duration must be set before Fire, which schedules the switch-off from DurationTime.
// The flame's BulletDmg setter scales the value to one tick: 50 damage at an interval of 0.2 is
// stored as 10.
void Drone_Fire::Fire2() {
    Drone_Projectile_Fire* fire = _fire.get();
    if (!fire) return;
    fire->gameObject()->SetActive(true);
    fire->BulletDmg(GetDmg());
    fire->DurationTime(_fFireLoopTime);
    const platform::Vector3 muzzle = Pos(_transFire, Model()->position());
    fire->Fire(muzzle, Pos(_transTarget, muzzle));
}

// [SECTION] beam

void Drone_Laser::Init() {
    Drone::Init();
    if (Drone_Projectile_Laser* laser = _laser.get()) laser->gameObject()->SetActive(false);
}

// Hiding the beam also ends its IELaser routine, which runs while the object is active.
void Drone_Laser::FinishAtk() {
    Drone::FinishAtk();
    if (Drone_Projectile_Laser* laser = _laser.get()) laser->gameObject()->SetActive(false);
}

void Drone_Laser::Fire2() {
    Drone_Projectile_Laser* laser = _laser.get();
    if (!laser) return;
    laser->gameObject()->SetActive(true);
    platform::Transform* muzzle = TransformOf(_transFire);
    const platform::Vector3 from = muzzle ? muzzle->position() : Model()->position();
    if (muzzle && _transTarget) {
        const platform::Vector3 t = TransformOf(_transTarget)->position();
        // The aim point takes the muzzle's height, so the beam stays level whatever the target's
        // height. At zero distance there is no direction to turn to, and the muzzle keeps its
        // rotation.
        const platform::Vector3 look{t.x, from.y, t.z};
        if (platform::math::Distance(look, from) > 0) muzzle->LookAt(look);
    }
    laser->BulletDmg(GetDmg());
    laser->Fire(from);
}

// [SECTION] mine

void Drone_Mine::SetAtk() {
    // Zero means no walk is under way, so a new attack drops what an earlier one left and searches
    // afresh.
    _fDistance = 0;
    if (!_wait) _wait = platform::WaitForSeconds{_fFireLoopTime};
}

Drone_Projectile_Mine* Drone_Mine::CreateMine() {
    return Create<Drone_Projectile_Mine>(*this, _mine);
}

Drone_Projectile_Mine* Drone_Mine::FindMine() {
    return FindOrCreate(*this, _listMine, _mine);
}

// One run does one step: lay a mine here, move a little, or plan a walk. _fDistance and _vec3Dir
// carry the walk from one run to the next. The spot is tested first in each run, so the drone may
// stop before the planned end.
platform::Routine Drone_Mine::ATK() {
    platform::Transform* m = Model();
    GameManager* game = GameManager::_this.get();
    const platform::Vector3 at = m->position();
    if (!game || game->IsEnablePosition(at, at - platform::Vector3(0, 5, 0))) {
        Fire();
        co_yield *_wait;
        FinishAtk();
        DistanceCheck();
        co_return;
    }
    if (_fDistance != 0) {
        // At speed 5 and a frame of 0.02 s the drone moves 0.1 and _fDistance drops by the same
        // amount. The end is reached at zero or below, so it can overshoot by less than one step.
        const float d = platform::Time::deltaTime() * _droneData.Move_Speed;
        m->SetPosition(m->position() + _vec3Dir * d);
        _fDistance -= d;
        if (_fDistance <= 0) {
            _fDistance = 0;
            Fire();
            co_yield *_wait;
            FinishAtk();
            DistanceCheck();
        }
        co_yield nullptr;
        co_return;
    }
    // The manager is non-null here, since a null one took the first branch. Keeping the drone's
    // own height makes the walk level and _fDistance a purely horizontal length.
    platform::Vector3 target = game->FindEnablePosition(at);
    target.y = at.y;
    _vec3MovePos = target;
    _vec3StartPos = at;
    _vec3Dir = platform::math::Normalized(target - at);
    _fDistance = platform::math::Distance(_vec3StartPos, _vec3MovePos);
    co_yield nullptr;
}

void Drone_Mine::Fire2() {
    Drone_Projectile_Mine* mine = FindMine();
    if (!mine) return;
    mine->gameObject()->SetActive(true);
    mine->BulletDmg(GetDmg());
    mine->Fire(Model()->position());
}

// [SECTION] revolving shots

void Drone_Revolve::Init() {
    Drone::Init();
    if (!_wait) _wait = platform::WaitForSeconds{_fFireDelay};
}

Drone_Projectile_Revolver* Drone_Revolve::CreateMine() {
    return Create<Drone_Projectile_Revolver>(*this, _revolve);
}

Drone_Projectile_Revolver* Drone_Revolve::FindMine() {
    return FindOrCreate(*this, _listRevolve, _revolve);
}

void Drone_Revolve::Fire2() {
    StartCoroutine(IEBurst());
}

// The muzzle and target are read again for each shot, so the burst follows a moving drone. With
// _iFireCount 4, n runs 3, 2, 1: three shots, _fFireDelay apart. A round without a shot still uses
// up its count and its wait.
platform::Routine Drone_Revolve::IEBurst() {
    int n = _iFireCount - 1;
    while (n > 0) {
        if (Drone_Projectile_Revolver* shot = FindMine()) {
            shot->gameObject()->SetActive(true);
            shot->BulletDmg(GetDmg());
            shot->BulletSpeed(_droneData.Bullet_Speed);
            const platform::Vector3 muzzle = Pos(_transFire, Model()->position());
            shot->Fire(muzzle, Pos(_transTarget, muzzle));
        }
        --n;
        co_yield *_wait;
    }
}

// [SECTION] sniper

bool Drone_Sniper::IsAttackRange() {
    const EnemyManager* enemies = EnemyManager::_this.get();
    platform::Vector3 at = Model()->position();
    at.y = 0;
    _targetEnemy = enemies ? enemies->GetEnemy_FarthestToTarget(at, _droneData.Attack_Range) : nullptr;
    return static_cast<bool>(_targetEnemy);
}

Drone_Projectile_Sniper* Drone_Sniper::CreateMine() {
    return Create<Drone_Projectile_Sniper>(*this, _bullet);
}

Drone_Projectile_Sniper* Drone_Sniper::FindMine() {
    return FindOrCreate(*this, _listRevolve, _bullet);
}

void Drone_Sniper::Fire2() {
    Enemy* target = _targetEnemy.get();
    // The enemy can be gone between the range test and the shot; then nothing is fired.
    if (!target) return;
    platform::Transform* muzzle = TransformOf(_transFire);
    const platform::Vector3 from = muzzle ? muzzle->position() : Model()->position();
    const platform::Vector3 to = target->transform()->position();
    const platform::Vector3 d = platform::math::Normalized(to - from);
    // The muzzle turns in the horizontal plane, while the shot itself flies straight to the
    // target's full position.
    if (muzzle) muzzle->SetForward({d.x, 0, d.z});
    Drone_Projectile_Sniper* shot = FindMine();
    if (!shot) return;
    shot->gameObject()->SetActive(true);
    shot->BulletDmg(GetDmg());
    shot->BulletSpeed(_droneData.Bullet_Speed);
    shot->Fire(from, to);
    // A reused shot still holds its previous target, so this must be replaced on each firing. The
    // shot reads it when its flight time runs out.
    shot->_targetEnemy = _targetEnemy;
}

}  // namespace qm
