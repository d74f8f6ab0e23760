/*
 * Ties a slime's size, landing sound and number of shots to the share of HP it has left. Init2
 * records the starting scale and the muzzle height, which UseHp and CreateBullet build on later.
 * ATK02 counts its shots in _iFireCount until ShotsNeeded is met, and IterReset clears that count.
 */
#include "enemies/Enemy_Slime_Bubble.hpp"

#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"

namespace qm {

namespace pm = platform::math;

namespace {
float Ratio(const Enemy& e) {
    return e._iMaxHp > 0 ? static_cast<float>(e._iHp) / static_cast<float>(e._iMaxHp) : 0;
}
}  // namespace

void Enemy_Slime_Bubble::Init2() {
    Enemy_Slime_Pattern_Gather::Init2();
    // Taken only once, because a pooled body can come back swollen and reading it again would make
    // each life start larger.
    if (_fOriScale == 0) _fOriScale = transform()->localScale().x;
    transform()->SetLocalScale(platform::Vector3(_fOriScale));
    if (platform::Transform* fire = GetTransFire(0)) _vec3OriginalFirePos = fire->position();
}

void Enemy_Slime_Bubble::UseHp(int iHp) {
    Enemy_Slime_Pattern_Gather::UseHp(iHp);
    if (_fOriScale == 0) return;  // not set up yet
    // Worked out from the starting scale, so repeated hits do not compound: half HP with
    // _fScaleValue 1 gives 1.5 times the start.
    transform()->SetLocalScale(platform::Vector3(_fOriScale * (1 + _fScaleValue * (1 - Ratio(*this)))));
}

void Enemy_Slime_Bubble::SetAttackEnd() {
    if (IsDead() || CurrentType() != EnemyPatternType::JUMP) return;
    // A boss lands louder once it has lost a quarter of its HP.
    PlayEntrySound(IsBoss() && Ratio(*this) <= 0.75f ? 2 : 1);
}

void Enemy_Slime_Bubble::CreateBullet(int iFire, float fDegree) {
    if (IsDead()) return;
    Bullet_Enemy_Parent* b = FindBullet(iFire);
    if (!b) return;
    platform::Transform* fire = _transBulletFire ? _transBulletFire : transform();
    // Only x and z follow the muzzle; y keeps its recorded value, so swelling does not raise the
    // shots.
    _vec3OriginalFirePos.x = fire->position().x;
    _vec3OriginalFirePos.z = fire->position().z;
    b->Init();
    b->gameObject()->SetActive(true);
    const platform::Vector3 dir = pm::AngleAxis(fDegree, fire->up()) * fire->forward();
    b->SetInfo(_vec3OriginalFirePos, dir, _vec3TargetPos, this, GetAtDmg(), 0, 0);
    b->MoveStart();
}

void Enemy_Slime_Bubble::IterReset() {
    _iFireCount = 0;
    Enemy_Slime_Pattern_Gather::IterReset();
}

// The fraction is cut off: half HP gives 3 + 6.5, so 9 shots.
int Enemy_Slime_Bubble::ShotsNeeded() const { return static_cast<int>(3 + (1 - Ratio(*this)) * 13); }

platform::Routine Enemy_Slime_Bubble::ATK02() {
    EnemyPatternData* p = _currentPattern;
    if (p && p->GetCurrentEnemyState() == EnemyState::ATK02) {
        _fTime += platform::Time::deltaTime() * _fSpeedCoe;
        const float period = p->_listValue.empty() ? 0 : p->_listValue[0];
        if (_fTime >= period) {
            _fTime = 0;
            ++_iFireCount;
            if (platform::Transform* target = TargetTrans())
                _vec3TargetPos = {target->position().x, 0, target->position().z};
            Fire(0);
            // The need is worked out again after each shot, so HP lost during the attack lengthens
            // it.
            if (_iFireCount >= ShotsNeeded()) IteratorCheck();
        }
    }
    co_yield nullptr;
}

}  // namespace qm
