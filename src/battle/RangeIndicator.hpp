#pragma once
// Seam until the indicators land: the ground ring of the weapon's fire range.
#include "platform/core/Component.hpp"

namespace qm {

class RangeIndicator : public platform::Component {
  public:
    float _fIndicatorRange = 0;
    bool _bFollow = false;

    void EnableRange() { _bFollow = true; }
    void SetRange(float r) {
        transform()->SetLocalScale({r, 1, r});
        _fIndicatorRange = r;
    }
    void SetAnim(bool /*bDebuff*/) {}
    float _fSplitRange = 0;
    void SetRange_SplitRange(float r) { _fSplitRange = r; }
};

}  // namespace qm
