#pragma once
// Seam until the drops and pickups are built: a dropped coin is picked up at once; other drops
// are not made, so every room's drops are collected when it is cleared.
#include <cstdint>

#include "battle/BattleSeam.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "progress/GameInfoManager.hpp"

namespace qm {

class ItemManager : public platform::Component {
  public:
    QM_SINGLE_INSTANCE(ItemManager)
    int32_t _iChapterNo = 0;
    // Drops still on their way to the player; tests raise it to hold a room's clear check.
    int32_t _iPendingDrops = 0;

    void Init(int32_t iChapterNo) { _iChapterNo = iChapterNo; }
    bool IsAbsorbItemFinish() const { return _iPendingDrops <= 0; }
    void DropItem(int32_t iType, const platform::Vector3& /*pos*/, const platform::Vector3& /*target*/,
                  int32_t iValue) {
        if (iType == 0 && GameInfoManager::_this)
            GameInfoManager::_this->SetInfo_Gold(static_cast<float>(iValue));
    }
};

}  // namespace qm
