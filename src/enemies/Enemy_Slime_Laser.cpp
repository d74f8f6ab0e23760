/*
 * Keeps laser projectiles in two steps: a fan is laid out with warnings and remembered in _lasers,
 * and a later call fires that same fan and empties the list. The fan helpers are static and take
 * the enemy and its list, so another enemy class can use them on its own list. Turning the body
 * happens elsewhere, in a timed sweep after the last shot, in the turning-fire attack and in the
 * look routine.
 */
#include "enemies/Enemy_Slime_Laser.hpp"

#include "battle/BattleSeam.hpp"
#include "enemies/EnemyKindSupport.hpp"
#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "platform/core/GameObject.hpp"

namespace qm {

namespace pm = platform::math;
using platform::Vector3;

namespace {
// A missing pattern or a short value list reads as 0, so a caller that divides by the result has
// to rule out 0 first.
float Value(const EnemyPatternData* e, std::size_t i) {
    return e && i < e->_listValue.size() ? e->_listValue[i] : 0.0f;
}
}  // namespace

// The strings are how these methods are found by name, so renaming one here breaks the callers
// that use the string.
Enemy_Slime_Laser::Enemy_Slime_Laser() {
    using L = Enemy_Slime_Laser;
    RegisterMethod("SetWarning", &L::SetWarning);
    RegisterMethod("SetWarning_Laser34_Attack2", &L::SetWarning_Laser34_Attack2);
    RegisterMethod("FireLaser", &L::FireLaser);
    RegisterMethod("FireLaserLast", &L::FireLaserLast);
}

void Enemy_Slime_Laser::LayOutFan(Enemy_Slime_Pattern_Gather& s,
                                  std::vector<platform::Ref<Bullet_Enemy_Parent>>& lasers, int iFire,
                                  const Vector3* base) {
    if (s.IsDead()) return;
    // Emptied before the entry is checked, so a bad iFire leaves no old fan for FireFan to launch.
    lasers.clear();
    if (!s._currentPattern || iFire < 0 ||
        iFire >= static_cast<int>(s._currentPattern->_listFireClass.size()))
        return;
    const FireClass f = s._currentPattern->_listFireClass[iFire];
    const int n = f._iBulletCount;  // an entry of 0 (or less) lays out no laser
    for (int k = 0; k < n; ++k) {
        Bullet_Enemy_Parent* b = s.FindBullet(iFire);
        if (!b) return;
        platform::Transform* fire = s._transBulletFire ? s._transBulletFire : s.transform();
        b->Init();
        b->gameObject()->SetActive(true);
        // Hung under the muzzle, so the laser turns along when the body turns.
        b->SetParent(fire);
        const float deg =
            (f._fFireAngle_Start + f._fFireAngle / static_cast<float>(n)) * static_cast<float>(k);
        // With a base the fan keeps a fixed direction; without one it follows the way the muzzle
        // points now.
        const Vector3 dir = kinds::Turned(base ? *base : fire->forward(), deg, fire->up());
        b->SetInfo(fire->position(), dir, s._vec3TargetPos, &s, s.GetAtDmg(), 0, 0);
        b->SetWarning();
        lasers.emplace_back(b);
    }
    battle::Trace(s.world(),
                  s.gameObject()->name() + " lays out " + std::to_string(lasers.size()) + " lasers");
}

void Enemy_Slime_Laser::FireFan(Enemy_Slime_Pattern_Gather& s,
                                std::vector<platform::Ref<Bullet_Enemy_Parent>>& lasers) {
    if (s.IsDead() || lasers.empty()) return;
    platform::Transform* fire = s._transBulletFire ? s._transBulletFire : s.transform();
    // The list is moved out before firing, so each fan is launched once and a second call finds
    // nothing.
    const std::vector<platform::Ref<Bullet_Enemy_Parent>> fan = std::move(lasers);
    lasers.clear();
    for (const auto& ref : fan)
        if (Bullet_Enemy_Parent* b = ref.get()) {
            // The muzzle may have moved since the warning, so the start position is taken again at
            // the moment of firing.
            b->transform()->SetPosition(fire->position());
            b->MoveStart();
        }
    if (s._currentPattern && !s._currentPattern->_listSoundName.empty())
        s.PlaySoundName(s._currentPattern->_listSoundName[0]);
}

void Enemy_Slime_Laser::SwitchOff(std::vector<platform::Ref<Bullet_Enemy_Parent>>& lasers) {
    for (const auto& ref : lasers)
        if (Bullet_Enemy_Parent* b = ref.get()) b->gameObject()->SetActive(false);
    lasers.clear();
}

void Enemy_Slime_Laser::SetWarning(int iFire) {
    LayOutFan(*this, _lasers, iFire, nullptr);
}

void Enemy_Slime_Laser::SetWarning_Laser34_Attack2(int iFire) {
    const Vector3 forward = pm::kForward;
    LayOutFan(*this, _lasers, iFire, &forward);
}

void Enemy_Slime_Laser::FireLaser() {
    FireFan(*this, _lasers);
}

void Enemy_Slime_Laser::FireLaserLast() {
    // Checked here as well because FireFan empties the list: afterwards it would be impossible to
    // tell whether there was a fan to sweep.
    if (IsDead() || _lasers.empty()) return;
    FireFan(*this, _lasers);
    platform::Transform* target = GetTargetTrans();
    // The target's x in local space gives the side: zero or more, or no target at all, sweeps with
    // +1, a negative x with -1.
    const float x = target ? transform()->InverseTransformPoint(target->position()).x : 0.0f;
    const float side = x >= 0 ? 1.0f : -1.0f;
    if (CoroutineManager* scheduler = CoroutineManager::_this.get())
        scheduler->StartUpdateCoroutine(IESweep(this, _iLife, side), gameObject());
}

platform::Routine Enemy_Slime_Laser::IESweep(platform::Ref<Enemy_Slime_Laser> self, int life, float side) {
    Enemy_Slime_Laser* e = self.get();
    if (!e) co_return;
    // Value 1 is the whole angle and value 2 the time. With 90 and 3, a frame of 0.02 turns 0.02 *
    // 90 / 3 = 0.6 degrees. A time of 0 never enters the loop, so it is never divided by.
    const float total = Value(e->_currentPattern, 1);
    const float time = Value(e->_currentPattern, 2);
    float left = time;
    while (left > 0) {
        e = self.get();
        // The enemy can be gone or living another life after a yield; a sweep from the earlier
        // life must not turn it.
        if (!e || e->_iLife != life) co_return;
        const float dt = kinds::Dt();
        left -= dt;
        e->transform()->Rotate(pm::kUp, dt * total / time * side, true);
        co_yield nullptr;
    }
}

void Enemy_Slime_Laser::AttackFireRotation_Content() {
    Enemy_Slime_Pattern_Gather::AttackFireRotation_Content();
    platform::Transform* fire = _transBulletFire ? _transBulletFire : transform();
    // The side is picked once per attack, so the spin keeps its direction even if the target
    // crosses over. A result of 0 counts as 1.
    const int side = FunctionManager::PointDirectionCheck(fire, _vec3TargetPos);
    _iDir = side == 0 ? 1 : side;
}

void Enemy_Slime_Laser::Attack() {
    // Replaces the base step completely: entries of other types do nothing here.
    if (IsDead() || CurrentType() != EnemyPatternType::FIRE_ROTATION) return;
    transform()->Rotate(pm::kUp, kinds::Dt() * Value(_currentPattern, 1) * static_cast<float>(-_iDir), true);
}

platform::Routine Enemy_Slime_Laser::LightLook(platform::Ref<Enemy_Slime_Pattern_Gather> self) {
    while (true) {
        // Yielding first means the continues below still wait a frame instead of spinning.
        co_yield nullptr;
        Enemy_Slime_Pattern_Gather* e = self.get();
        if (!e || e->IsDead() || !e->_bLook || e->IsDeathStarted()) co_return;
        if (platform::Time::timeScale() * e->_fSpeedCoe <= 0) continue;
        platform::Transform* target = e->GetTargetTrans();
        if (!target) continue;
        const Vector3 own = e->transform()->position();
        const Vector3 at(target->position().x, own.y, target->position().z);
        // Turns the body only. Unlike LookTargetOnce it leaves _vec3TargetPos and _fMoveDistance
        // as they were.
        if (pm::SqrMagnitude(at - own) > 0) e->transform()->LookAt(at);
    }
}

platform::Routine Enemy_Slime_Laser::IELook() {
    return LightLook(this);
}

void Enemy_Slime_Laser::Dead() {
    if (IsDeathStarted()) return;
    // Reaches the lasers that are warned but not yet fired, since FireFan takes fired ones off the
    // list.
    SwitchOff(_lasers);
    Enemy_Slime_Pattern_Gather::Dead();
}

}  // namespace qm
