#pragma once
// What the relic effect objects share: their tuning values, the battle's scaled frame time,
// the routine scheduler they run on (owned by their object, so a hidden object drops its
// routines), the relic attack and the trace.
#include <cstddef>
#include <string>

#include "abilities/Relic.hpp"
#include "battle/BattleSeam.hpp"
#include "platform/core/Routine.hpp"

namespace qm::relic {

// Derived value i of the object's tuning asset; 0 when missing.
inline float R(const Relic& r, std::size_t i) {
    const RelicDataScriptableObject* d = r.GetData();
    return d && i < d->_listReturnValue.size() ? d->_listReturnValue[i] : 0.0f;
}
// Tuning value i.
inline float V(const Relic& r, std::size_t i) {
    const RelicDataScriptableObject* d = r.GetData();
    return d && i < d->_listRelicValue.size() ? d->_listRelicValue[i] : 0.0f;
}

float Dt(const platform::Component& c);
// On the game's per-frame scheduler, owned by `owner`.
void Run(platform::Routine routine, platform::GameObject* owner);
void Sound(const char* name);
int32_t RelicAttack();
Player* CurrentPlayer();
// The player's targeting transform, or its root when it has none.
platform::Transform* Aim(Player* player);
platform::GameObject* AimObject(Player* player);
void Trace(const platform::Component& c, std::string line);
platform::Vector3 Flat(const platform::Vector3& v);  // height 0, unit length (forward when 0)

}  // namespace qm::relic
