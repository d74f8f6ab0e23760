#pragma once
// Seam until the enemy manager lands: whether enemies remain in the room.
#include "platform/core/Component.hpp"

namespace qm {

class EnemyManager : public platform::Component {
  public:
    static inline platform::Ref<EnemyManager> _this;
    int32_t _iEnemyInTheMap = 0;

    void Awake() override { _this = this; }
    void OnDestroy() override {
        if (_this.get() == this) _this.reset();
    }
    bool IsEnemyInTheMap() const { return _iEnemyInTheMap > 0; }
};

}  // namespace qm
