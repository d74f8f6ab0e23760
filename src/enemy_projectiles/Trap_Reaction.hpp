#pragma once
// Trap_Reaction: a pressure plate. Pressed by the player it fires its trap and stays disarmed
// until that trap is back to OFF; a trap that never returns (a snare, a mushroom) keeps it
// disarmed for good.
#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace qm {

class Trap_Reaction_Next;

class Trap_Reaction : public platform::Component {
public:
    platform::Ref<Trap_Reaction_Next> _scrNext;
    platform::Ref<platform::Collider> _col;

    void OnTriggerEnter(platform::Collider* other) override;

private:
    platform::Routine IEReArm();
};

}  // namespace qm
