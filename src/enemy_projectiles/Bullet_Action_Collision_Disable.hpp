#pragma once
// Contact relays of projectile templates: one sorts a contact by the other collider's tag
// into a player and a wall event; the other passes any contact on.
#include <functional>

#include "platform/core/Component.hpp"

namespace qm {

class Bullet_Action_Collision_Disable : public platform::Component {
public:
    std::function<void()> _eventColPlayer;
    std::function<void()> _evnetColWall;  // walls and enemy-bullet blockers
    void OnTriggerEnter(platform::Collider* other) override;
};

class Bullet_CollisionAction : public platform::Component {
public:
    std::function<void()> _event;
    std::function<void()> _action;
    std::function<void(platform::Collider*)> _action_checkCol;
    void SetAction(std::function<void()> action) { _action = std::move(action); }
    void SetAction(std::function<void(platform::Collider*)> action) { _action_checkCol = std::move(action); }
    void OnTriggerEnter(platform::Collider* other) override;
};

}  // namespace qm
