#pragma once
// Trap_Invoke: a reveal area; the player entering it shows its object for good.
#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace qm {

class Trap_Invoke : public platform::Component {
public:
    platform::Ref<platform::GameObject> _goTrap;

    void Start() override;
    void OnTriggerEnter(platform::Collider* other) override;
    void OnTriggerStay(platform::Collider* other) override;

private:
    void Reveal(platform::Collider* other);
};

}  // namespace qm
