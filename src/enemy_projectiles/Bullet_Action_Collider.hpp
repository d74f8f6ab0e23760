#pragma once
// Bullet_Action_Collider: the relay that passes the contacts of a collider on another object of
// a blast's template to the blast, as if they were the blast's own.
#include <functional>

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace qm {

class Bullet_Action;

class Bullet_Action_Collider : public platform::Component {
public:
    platform::Ref<Bullet_Action> _parent;
    std::function<void(platform::Collider*)> _actionEnter;
    std::function<void(platform::Collider*)> _actionExit;

    void SetData(Bullet_Action* parent, std::function<void(platform::Collider*)> onEnter,
                 std::function<void(platform::Collider*)> onExit);

    void OnTriggerEnter(platform::Collider* other) override;
    void OnTriggerExit(platform::Collider* other) override;
};

}  // namespace qm
