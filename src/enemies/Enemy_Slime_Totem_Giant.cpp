/*
 * Adds up scaled frame time in ATK02, fires at each interval and calls IteratorCheck when the
 * burst is complete.
 */
#include "enemies/Enemy_Slime_Totem_Giant.hpp"

#include "enemies/EnemyKindSupport.hpp"

namespace qm {

void Enemy_Slime_Totem_Giant::Init2() {
    _fTime = 0;
    _iFireCount = 0;
    Enemy_Slime_Pattern_Gather::Init2();
}

platform::Routine Enemy_Slime_Totem_Giant::ATK02() {
    if (!IsDead() && _currentPattern) {
        _fTime += kinds::Dt() * _fSpeedCoe;
        const auto& v = _currentPattern->_listValue;
        if (_fTime >= (v.empty() ? 0 : v[0])) {
            ++_iFireCount;
            _fTime = 0;
            Fire(0);
            // With values 0.5 and 3, the third shot meets 3 <= 3 and ends the burst; a missing
            // second value reads as 0, so the first shot ends it.
            if ((v.size() > 1 ? v[1] : 0) <= static_cast<float>(_iFireCount)) {
                _iFireCount = 0;
                IteratorCheck();
            }
        }
    }
    co_yield nullptr;
}

void Enemy_Slime_Totem_Giant::Fire_Content(int iFire) {
    if (IsDead()) return;
    Enemy_Slime_Pattern_Gather::CreateBullet(iFire, 0);
}

}  // namespace qm
