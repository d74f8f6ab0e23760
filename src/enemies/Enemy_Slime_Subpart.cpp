/*
 * Fires bullets on behalf of another enemy, which Init has to supply first. The IEFire routine and
 * the Fire method both lead to Shot, which picks the template and direction; CreateBullet then
 * launches what FindBullet_Obj returns. Bullets are kept in the owner's _listBullet, so the part
 * shares that pool with its owner. A missing or dead owner stops the firing.
 */
#include "enemies/Enemy_Slime_Subpart.hpp"

#include "battle/BattleSeam.hpp"
#include "battle/BulletManager.hpp"
#include "battle/StageManager.hpp"
#include "enemies/Enemy.hpp"
#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"

namespace qm {

namespace pm = platform::math;
using platform::Vector3;

Enemy_Slime_Subpart::Enemy_Slime_Subpart() { RegisterMethod("Fire", &Enemy_Slime_Subpart::Fire); }

void Enemy_Slime_Subpart::Init(Enemy* enemy, platform::Transform* transParent) {
    _enemy = enemy;
    _transParent = transParent;
    if (!_transObj) _transObj = transform();
    if (transParent) _transObj->SetPosition(transParent->position());
    // The value is only a switch: 0.1 and 3 both give the same kFirePeriod rhythm.
    if (_fFireDelayTime > 0)
        if (CoroutineManager* scheduler = CoroutineManager::_this.get())
            scheduler->StartUpdateCoroutine(IEFire(0), gameObject());
}

platform::Routine Enemy_Slime_Subpart::IEFire(int iIndex) {
    // The scheduler resumes this routine later, when the component may be gone, so after a yield
    // the part is reached through this reference and not through this.
    platform::Ref<Enemy_Slime_Subpart> self(this);
    while (true) {
        StageManager* stages = StageManager::_this.get();
        // The wait also ends when the part or the StageManager is missing. A missing part is then
        // caught by the owner test in the second loop.
        if (!self.get() || !stages || stages->_bStageStart) break;
        co_yield nullptr;
    }
    float t = 0;
    while (true) {
        co_yield nullptr;
        Enemy_Slime_Subpart* part = self.get();
        Enemy* owner = part ? part->_enemy.get() : nullptr;
        if (!owner || owner->IsDead()) co_return;
        // The owner's speed stretches the period: at a coefficient of 0.5, 0.8 s of owner time
        // takes 1.6 s.
        t += platform::Time::deltaTime() * owner->GetSpeedCoe();
        if (t >= kFirePeriod) {
            t = 0;
            part->Shot(iIndex);
        }
    }
}

void Enemy_Slime_Subpart::Fire(int iIndex) {
    Enemy* owner = _enemy.get();
    if (!owner || owner->IsDead()) return;
    Shot(iIndex);
}

void Enemy_Slime_Subpart::Shot(int iIndex) {
    Enemy* owner = _enemy.get();
    // An index outside the template list fires nothing.
    if (!owner || iIndex < 0 || iIndex >= static_cast<int>(_listBulletObj.size())) return;
    platform::Transform* from = _transObj ? _transObj : transform();
    const Vector3 pos = from->position();
    Vector3 dir = from->forward();
    if (platform::Transform* target = owner->GetTargetTrans()) {
        // The target's height is replaced by the launch height, so the shot flies level. A target
        // straight above or below leaves no direction, and the part's forward is used.
        const Vector3 flat{target->position().x, pos.y, target->position().z};
        if (pm::SqrMagnitude(flat - pos) > 0) dir = pm::Normalized(flat - pos);
    }
    CreateBullet(_listBulletObj[iIndex], pos, Vector3(0, 0, 0), dir);
}

void Enemy_Slime_Subpart::CreateBullet(const std::string& goBullet, const Vector3& vec3Position,
                                       const Vector3& vec3TargetPos, const Vector3& vec3Dir) {
    Enemy* owner = _enemy.get();
    if (!owner || owner->IsDead()) return;
    Bullet_Enemy_Parent* b = FindBullet_Obj(goBullet);
    if (!b) return;
    b->Init();
    b->gameObject()->SetActive(true);
    b->SetInfo(vec3Position, vec3Dir, vec3TargetPos, owner, owner->GetAtDmg(), 0, 0);
    b->MoveStart();
    battle::Trace(world(), owner->gameObject()->name() + " sub-part fires " + goBullet);
}

Bullet_Enemy_Parent* Enemy_Slime_Subpart::FindBullet_Obj(const std::string& goBullet) {
    Enemy* owner = _enemy.get();
    if (!owner) return nullptr;
    // An inactive bullet counts as free, but it must come from the same template, since the
    // owner's list can hold others too.
    for (const auto& ref : owner->_listBullet)
        if (Bullet_Enemy_Parent* b = ref.get(); b && !b->gameObject()->activeSelf() && b->_strTemplate == goBullet)
            return b;
    BulletManager* bullets = BulletManager::_this.get();
    Bullet_Enemy_Parent* b = bullets ? bullets->CreateProjectile_Enemy(goBullet) : nullptr;
    // Adding the new bullet to the list lets a later shot reuse it once it is inactive.
    if (b) owner->_listBullet.push_back(b);
    return b;
}

}  // namespace qm
