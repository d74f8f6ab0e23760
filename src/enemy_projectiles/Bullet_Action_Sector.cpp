/*
 * Hits the player by testing a fan-shaped region in code rather than by collider contacts. Without
 * a life time, PlayAction makes one test and schedules the end. Otherwise IEColCheck samples the
 * player each frame and records who is inside in _listColTrans, while IEDamage deals the repeated
 * hits for as long as its entry stays there. The two routines communicate only through that list.
 */
#include "enemy_projectiles/Bullet_Action_Sector.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "battle/CollisionManager.hpp"
#include "battle/Player.hpp"
#include "battle/PlayerManager.hpp"
#include "enemies/Enemy.hpp"
#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "platform/core/World.hpp"

namespace qm {

using platform::Vector3;

void Bullet_Action_Sector::SetInfo(Bullet_Enemy_Parent* projectile) {
    // Cached on first use; PlayAction repeats the check, so it does not depend on this call.
    if (!_myTransform) _myTransform = transform();
    Bullet_Action::SetInfo(projectile);
}

void Bullet_Action_Sector::PlayAction(const Vector3& point) {
    Bullet_Action::PlayAction(point);
    if (!_myTransform) _myTransform = transform();
    const Vector3 p = _myTransform->position();
    TraceLine(fmt::format("projectile: sector of {:.0f} degrees at ({:.1f}, {:.1f})", _fAngle, p.x, p.z));
    if (_fColLifeTime == 0) {
        Bullet_Enemy_Parent* b = _enemyBullet.get();
        Enemy* owner = b ? b->GetEnemyData() : nullptr;
        CollisionManager* rules = Rules();
        // The single test uses the owner's attack damage, whereas the repeated hits go through the
        // projectile. If the owner or the rules are gone, the hit is skipped but the object is
        // still scheduled to end.
        if (owner && rules)
            rules->CollisionEnemyToPlayer_Sector_Projectile(owner, nullptr, static_cast<float>(owner->GetAtDmg()),
                                                            _myTransform, _myTransform->forward(), _fRadius, _fAngle);
        Invoke("DisableObj", _fEffectLifeTime);
        return;
    }
    // An entry left from an earlier use would make the player look already inside, and no damage
    // routine would start.
    _listColTrans.clear();
    StartUpdateRoutine(IEColCheck());
}

bool Bullet_Action_Sector::Holds(const platform::Transform* t) const {
    return std::find(_listColTrans.begin(), _listColTrans.end(), t) != _listColTrans.end();
}

platform::Routine Bullet_Action_Sector::IEColCheck() {
    platform::Ref<Bullet_Action_Sector> self(this);
    float t = 0;
    while (true) {
        Bullet_Action_Sector* s = self.get();
        if (!s) co_return;
        // Tested before the frame time is added, so a life of 0.05 s at 0.02 s frames samples at
        // 0, 0.02 and 0.04 and stops at 0.06.
        if (t >= s->_fColLifeTime) break;
        t += platform::Time::deltaTime();
        PlayerManager* pm = PlayerManager::_this.get();
        Player* player = pm ? pm->GetPlayer() : nullptr;
        if (player) {
            // The player's own position: the owner's target may be a decoy standing elsewhere.
            platform::Transform* pt = player->GetMyTransform();
            const bool inside = FunctionManager::SectorColCheck(pt->position(), player->GetColliderRadius(),
                                                                s->_myTransform, s->_myTransform->forward(),
                                                                s->_fRadius, s->_fAngle);
            // Only the step from outside to inside starts a routine, which gives one per stay.
            if (inside && !s->Holds(pt)) {
                s->_listColTrans.push_back(pt);
                s->StartUpdateRoutine(s->IEDamage(pt));
            } else if (!inside) {
                // Removing the entry is what tells IEDamage to stop.
                std::erase(s->_listColTrans, pt);
            }
        }
        co_yield nullptr;
    }
    if (Bullet_Action_Sector* s = self.get()) s->Invoke("DisableObj", s->_fEffectLifeTime);
}

// The transform serves only as a key into _listColTrans and is not dereferenced here.
platform::Routine Bullet_Action_Sector::IEDamage(platform::Transform* trans) {
    platform::Ref<Bullet_Action_Sector> self(this);
    // The clock starts full, so the first hit lands at the first step.
    float clock = _fDotDamageTime;
    while (true) {
        Bullet_Action_Sector* s = self.get();
        if (!s || !s->Holds(trans)) co_return;
        clock += platform::Time::deltaTime();
        // With an interval of 0.5 s the clock passes it at the first step, restarts at 0 and hits
        // again about 0.5 s later. An interval of 0 hits at each step.
        if (clock >= s->_fDotDamageTime) {
            clock = 0;
            if (CollisionManager* rules = Rules()) rules->CollisionEnemyBulletToPlayer(s->_enemyBullet.get());
        }
        co_yield nullptr;
    }
}

}  // namespace qm
