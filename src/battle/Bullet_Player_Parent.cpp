/*
 * Supplies what the player projectiles share: aiming, the shot record, the attack bonus, straight
 * flight and the hand-over of hits to the damage rules. A launch stores the record, from which
 * MoveStep reads speed and range and the attack methods read the base attack. Those methods fetch
 * it through the virtual getter, so a kind that keeps its record differently still works with
 * them. MoveStep and HitEnemy only report their result; the calling kind decides whether the shot
 * ends.
 */
#include "battle/Bullet_Player_Parent.hpp"

#include <cmath>

#include "battle/CollisionManager.hpp"
#include "battle/EffectManager.hpp"
#include "enemies/Enemy_TargetColision.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/physics/Collider.hpp"

namespace qm {

void Bullet_Player_Parent::Init() {
    _strOwner = "Player";
    // The distance flown must restart at zero, or a reused projectile would reach its travel limit
    // too early.
    _fStopDis = 0;
}

void Bullet_Player_Parent::SetPosition(const platform::Vector3& pos) {
    transform()->SetPosition(pos);
}

void Bullet_Player_Parent::SetRotation(const platform::Vector3& axis, float fAngle) {
    platform::Transform* t = transform();
    // Multiplying on the right turns about the projectile's own axis, on top of its present
    // rotation. The axis must not be zero, because it is normalized.
    t->SetRotation(t->rotation() * glm::angleAxis(glm::radians(fAngle), glm::normalize(axis)));
}

void Bullet_Player_Parent::SetRotation(const platform::Vector3& target, bool bGlobalY) {
    platform::Vector3 aim = target;
    // Only the aim point is moved to the common projectile height, so the flight is level only if
    // the projectile is at that height too.
    if (bGlobalY) aim.y = GameDataDefine::_gPublicProjectileY;
    transform()->LookAt(aim);
}

void Bullet_Player_Parent::SetRotation(const platform::Quaternion& rotation) {
    transform()->SetRotation(rotation);
}

void Bullet_Player_Parent::SetRotationForDir(const platform::Vector3& dir) {
    // A zero direction has no rotation to look along, so the present one is kept.
    if (glm::length(dir) > 0) transform()->SetRotation(platform::math::LookRotation(dir));
}

void Bullet_Player_Parent::SetRotateAround(const platform::Vector3& point, const platform::Vector3& axis,
                                           float fDegrees) {
    platform::Transform* t = transform();
    const platform::Quaternion q = glm::angleAxis(glm::radians(fDegrees), glm::normalize(axis));
    // Moves the projectile on a circle round the point and turns it by the same angle. Around
    // (1,0,0) with the y axis and 180 degrees, a position of (3,0,0) becomes (-1,0,0).
    t->SetPositionAndRotation(point + q * (t->position() - point), q * t->rotation());
}

void Bullet_Player_Parent::SetPlayerBulletData(const std::shared_ptr<PlayerBulletData>& data) {
    // Without data the previous record stays in force.
    if (!data) return;
    SetPlayerBulletData(data->_eWeapon, data->_iAttack, data->_fAttackRate, data->_fReactionDistance,
                        data->_fBulletSpeed, data->_fMoveDistance, data->_fBurstRange);
}

void Bullet_Player_Parent::SetPlayerBulletData(Equip_Weapon eWeapon, int32_t iAttack, float fAttackRate,
                                               float fReactionDistance, float fBulletSpeed, float fMoveDistance,
                                               float fBurstRange) {
    // The existing record is overwritten in place, so whoever holds the same pointer, as the
    // launcher's blast does, sees the new values too.
    if (!_playerBulletData) _playerBulletData = std::make_shared<PlayerBulletData>();
    PlayerBulletData& d = *_playerBulletData;
    d._eWeapon = eWeapon;
    d._iAttack = iAttack;
    d._fAttackRate = fAttackRate;
    d._fReactionDistance = fReactionDistance;
    d._fBulletSpeed = fBulletSpeed;
    d._fMoveDistance = fMoveDistance;
    d._fBurstRange = fBurstRange;
}

void Bullet_Player_Parent::DisableObj() {
    // The pointer to the group is kept after leaving, so a reused projectile stays with the same
    // group object.
    if (_community) _community->DeleteChild(this);
}

void Bullet_Player_Parent::AddPlayerBulletAtkRatio(float fRatio) {
    const std::shared_ptr<PlayerBulletData> data = GetPlayerBulletData();
    const float attack = data ? static_cast<float>(data->_iAttack) : 0.0f;
    // The cast drops the fraction: an attack of 15 with ratio 0.5 adds 7, and with -0.5 the total
    // is 8. The result is fixed here, so a record set later does not change it.
    _iAddAtk = static_cast<int32_t>(attack * fRatio);
}

int32_t Bullet_Player_Parent::GetPlayerBulletAtk() const {
    const std::shared_ptr<PlayerBulletData> data = GetPlayerBulletData();
    return (data ? data->_iAttack : 0) + _iAddAtk;
}

bool Bullet_Player_Parent::MoveStep(float dt) {
    const std::shared_ptr<PlayerBulletData> data = GetPlayerBulletData();
    if (!data) return false;
    platform::Transform* t = transform();
    const platform::Vector3 step = t->forward() * data->_fBulletSpeed * dt;
    t->SetPosition(t->position() + step);
    // A limit of zero or less means no limit. The step is taken before the test, so the flight may
    // overshoot: at speed 10 and steps of 0.5 s, a limit of 12 ends the flight at 15.
    if (data->_fMoveDistance > 0) {
        _fStopDis += data->_fBulletSpeed * dt;
        if (_fStopDis >= data->_fMoveDistance) return true;
    }
    return false;
}

void Bullet_Player_Parent::WallHitEffect() {
    if (EffectManager* effects = EffectManager::_this.get())
        effects->FindUnusedPlayerProjectileColisionWall(transform()->position());
    // One list for every wall hit, not one made per hit.
    static const std::vector<std::string> kWallImpact{"fx_wall_impact_01", "fx_wall_impact_02", "fx_wall_impact_03"};
    if (AudioManager* audio = AudioManager::_this.get())
        audio->PlaySFX3DRandom(transform()->position(), false, {}, kWallImpact);
}

bool Bullet_Player_Parent::HitEnemy(platform::Collider* other, bool bPenetrate) {
    if (!other || !other->GetComponent<Enemy_TargetColision>()) return false;
    if (CollisionManager* rules = CollisionManager::_this.get())
        rules->CollisionPlayerBulletToEnemy(this, other, bPenetrate);
    // The contact counts as a hit even when there is no collision manager to apply damage, so the
    // caller still ends or weakens its shot.
    return true;
}

}  // namespace qm
