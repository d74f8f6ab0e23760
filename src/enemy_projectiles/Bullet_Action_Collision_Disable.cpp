/*
 * Turns trigger contacts into callbacks for the rest of a projectile template; a callback that is
 * not set is skipped, and the sorting relay ignores other tags.
 */
#include "enemy_projectiles/Bullet_Action_Collision_Disable.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/physics/Collider.hpp"

namespace qm {

void Bullet_Action_Collision_Disable::OnTriggerEnter(platform::Collider* other) {
    if (!other) return;
    const std::string& tag = other->gameObject()->tag();
    if (tag == "wall" || tag == "EnemyBulletBlock") {
        if (_evnetColWall) _evnetColWall();
    } else if (tag == "Player") {
        if (_eventColPlayer) _eventColPlayer();
    }
}

void Bullet_CollisionAction::OnTriggerEnter(platform::Collider* other) {
    // No tag filter here: whichever callbacks are set run, in this order.
    if (_event) _event();
    if (_action) _action();
    if (_action_checkCol) _action_checkCol(other);
}

}  // namespace qm
