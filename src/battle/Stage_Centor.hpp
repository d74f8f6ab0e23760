#pragma once
// A spawn point of a room: its type (0 ordinary, 1 for enemies of movement type 3, 2 bosses,
// 3 the room's reference centre) and, after a boss spawn, a 2 s lock.
#include <cstdint>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace qm {

class Stage_Centor : public platform::Component {
  public:
    static constexpr float kUseLockSeconds = 2.0f;

    int32_t _iSpawnType = 0;
    bool IsUsed = false;

    Stage_Centor();
    int32_t GetSpawnType() const { return _iSpawnType; }
    // The point's local scale along x.
    float GetSpawnRadius() const;
    platform::Vector3 GetPosition() const;
    void Use();
    void Unuse();
};

}  // namespace qm
