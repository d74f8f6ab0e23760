/*
 * Forwards the trigger contacts of its own object to two callbacks that SetData hands in; a
 * callback that is not set drops the contact.
 */
#include "enemy_projectiles/Bullet_Action_Collider.hpp"

#include "enemy_projectiles/Bullet_Action.hpp"

namespace qm {

void Bullet_Action_Collider::SetData(Bullet_Action* parent, std::function<void(platform::Collider*)> onEnter,
                                     std::function<void(platform::Collider*)> onExit) {
    _parent = parent;
    _actionEnter = std::move(onEnter);
    _actionExit = std::move(onExit);
}

void Bullet_Action_Collider::OnTriggerEnter(platform::Collider* other) {
    // Calls a copy, so the handler can replace the stored callback while it runs.
    if (auto enter = _actionEnter) enter(other);
}

void Bullet_Action_Collider::OnTriggerExit(platform::Collider* other) {
    if (auto exit = _actionExit) exit(other);
}

}  // namespace qm
