#pragma once
// RelicBoost: the two timed buffs of the relics (attack speed, move speed). A buff cast again
// while it runs is extended to the new length; its value is never added twice.
#include <cstdint>

#include "platform/core/Component.hpp"
#include "platform/core/Routine.hpp"

namespace qm {

class RelicBoost : public platform::Component {
  public:
    platform::Ref<platform::GameObject> _goAtksEffect;
    platform::Ref<platform::GameObject> _goMoveEffect;
    float _fAtksTime = 0;
    float _fMoveTime = 0;

    // type 0 attack speed, 1 move speed; any other type does nothing.
    void Boost(int32_t type, float fSeconds, float fValue, platform::GameObject* effectTemplate,
               platform::Transform* target);

  private:
    platform::Routine IEAtks(float fSeconds, float fValue, platform::Transform* target);
    platform::Routine IEMove(float fSeconds, float fValue, platform::Transform* target);
};

}  // namespace qm
