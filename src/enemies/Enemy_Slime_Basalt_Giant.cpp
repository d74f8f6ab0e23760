/*
 * Runs the attacks of a burrowing boss and the look that chooses where it comes up. LookStep
 * stores the surfacing point in _vec3MovePos; ATK01 measures from the body to that point, fires
 * along its facing and then puts the body there. ATK02 and ATK03 are both the Rings coroutine with
 * other settings. An attack cut short by death returns without calling IteratorCheck.
 */
#include "enemies/Enemy_Slime_Basalt_Giant.hpp"

#include <cmath>

#include "platform/core/World.hpp"
#include "platform/nav/NavMeshAgent.hpp"

namespace qm {

namespace pm = platform::math;
using platform::Vector3;

namespace {
float Value(const EnemyPatternData* p, size_t n) { return p && n < p->_listValue.size() ? p->_listValue[n] : 0; }
}  // namespace

void Enemy_Slime_Basalt_Giant::Init2() {
    Enemy_Slime_Pattern_Gather::Init2();
    if (!_waitAtk01) _waitAtk01 = platform::WaitForSeconds{_fBombIntervalTime};
}

void Enemy_Slime_Basalt_Giant::SetPreAttack() { Hide(0); }

void Enemy_Slime_Basalt_Giant::LookStep() {
    platform::Transform* target = TargetTrans();
    if (!target) return;
    auto* navi = _navi.get();
    if (navi) navi->SetIsStopped(false);
    const Vector3 own = transform()->position();
    const Vector3 face{target->position().x, own.y, target->position().z};
    if (pm::SqrMagnitude(face - own) > 0) transform()->LookAt(face);
    // Taken after the turn, so the point lies behind the player as seen from the boss: a player 10
    // units away on level ground with _fAppearanceDis 3 gives 13 units.
    const Vector3 wanted = target->position() + transform()->forward() * _fAppearanceDis;
    if (navi) {
        // The agent serves only to shift the wanted point onto walkable ground. The result is read
        // back before the path is dropped, and the stop keeps the body where it is.
        navi->SetDestination(wanted);
        _vec3MovePos = navi->destination();
        navi->ResetPath();
        navi->SetIsStopped(true);
    } else {
        _vec3MovePos = wanted;
    }
}

platform::Routine Enemy_Slime_Basalt_Giant::IELook() {
    platform::Ref<Enemy_Slime_Basalt_Giant> self(this);
    const int life = _iLife;
    while (true) {
        co_yield nullptr;
        Enemy_Slime_Basalt_Giant* e = self.get();
        // A pooled body may be in another life after the wait, so a changed life number ends the
        // old look.
        if (!e || e->_iLife != life || e->IsDead() || !e->_bLook) co_return;
        if (e->world().time().timeScale * e->_fSpeedCoe > 0) e->LookStep();
    }
}

platform::Routine Enemy_Slime_Basalt_Giant::ATK01() {
    if (!_currentPattern || _currentPattern->GetCurrentEnemyState() != EnemyState::ATK01) co_return;
    const float distance = pm::Distance(_vec3MovePos, transform()->position());
    // Cut to whole bombs: a distance of 7 at interval 2 gives 3, at 2, 4 and 6 units. An interval
    // of 0 or less gives none, and the move to the surfacing point still follows.
    const int bombs = _fBombInterval > 0 ? static_cast<int>(distance / _fBombInterval) : 0;
    if (!_waitAtk01) _waitAtk01 = platform::WaitForSeconds{_fBombIntervalTime};
    for (int k = 1; k <= bombs; ++k) {
        co_yield *_waitAtk01;
        if (IsDead()) co_return;
        _vec3TargetPos = transform()->position() + transform()->forward() * (static_cast<float>(k) * _fBombInterval);
        Fire_Content(0);
    }
    if (auto* navi = _navi.get()) {
        navi->SetIsStopped(false);
        navi->SetSpeed(0);
    }
    // Read now: a look still running may have moved the point since the line was measured.
    transform()->SetPosition(_vec3MovePos);
    if (auto* navi = _navi.get()) navi->SetDestination(transform()->position());
    IteratorCheck();
}

// Keeps wait by reference across its pauses, so it must be a member that lives as long as the
// giant.
platform::Routine Enemy_Slime_Basalt_Giant::Rings(EnemyState attack, std::optional<platform::WaitForSeconds>& wait,
                                                  bool widening) {
    EnemyPatternData* p = _currentPattern;
    if (!p) co_return;
    if (!wait) wait = platform::WaitForSeconds{Value(p, 3)};
    if (p->GetCurrentEnemyState() != attack || p->_listFireClass.empty()) co_return;
    const FireClass fire = p->_listFireClass[0];
    const int rings = static_cast<int>(Value(p, 1));
    const float spacing = Value(p, 2);
    const float first = widening ? Value(p, 4) : spacing;
    _vec3TargetPos = transform()->position();
    int r = 0;
    while (r < rings) {
        ++r;
        // With 4 projectiles, spacing 3 and value 4 at 2, widening rings hold 4, 8 and 12 at radii
        // 2, 5 and 8. Without widening each holds 4, at 3, 6 and 9.
        const int count = fire._iBulletCount * (widening ? r : 1);
        // A whole number of degrees: a ring that does not divide evenly leaves a gap.
        const int step = count > 0 ? static_cast<int>(fire._fFireAngle / static_cast<float>(count)) : 0;
        const float radius = first + spacing * static_cast<float>(r - 1);
        for (int a = 0; a < count; ++a) {
            const Vector3 own = transform()->position();
            const Vector3 dir = pm::AngleAxis(static_cast<float>(a * step), pm::kUp) * transform()->forward();
            _vec3TargetPos = own + dir * radius;
            CreateBullet(0, 0);
            _vec3TargetPos = own;
        }
        co_yield *wait;
        if (IsDead()) co_return;
    }
    IteratorCheck();
}

platform::Routine Enemy_Slime_Basalt_Giant::ATK02() { return Rings(EnemyState::ATK02, _waitAtk02, false); }
platform::Routine Enemy_Slime_Basalt_Giant::ATK03() { return Rings(EnemyState::ATK03, _waitAtk03, true); }

}  // namespace qm
