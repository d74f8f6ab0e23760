#pragma once
// Seam until the drops land: kill drops are credited at once (gold to the run) and kept in a
// list; the room's clear check waits on the drops still flying.
#include <cstdint>
#include <string>
#include <vector>

#include "battle/BattleSeam.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "progress/GameInfoManager.hpp"

namespace qm {

class ItemManager : public platform::Component {
  public:
    QM_SINGLE_INSTANCE(ItemManager)

    struct Drop {
        int32_t iType = 0;
        int32_t iAmount = 0;
        platform::Vector3 pos{0, 0, 0};
    };
    std::vector<Drop> _listDrop;  // seam bookkeeping
    int32_t _iChapterNo = 0;
    // Drops still on their way to the player; tests raise it to hold a room's clear check.
    int32_t _iPendingDrops = 0;

    void Init(int32_t iChapterNo) { _iChapterNo = iChapterNo; }
    bool IsAbsorbItemFinish() const { return _iPendingDrops <= 0; }
    void DropItem(int32_t iType, int32_t iAmount, const platform::Vector3& pos, platform::Transform* /*transTarget*/,
                  const std::string& /*strNo*/) {
        _listDrop.push_back({iType, iAmount, pos});
        if (iType == 0 && GameInfoManager::_this) GameInfoManager::_this->SetInfo_Gold(static_cast<float>(iAmount));
    }
};

}  // namespace qm
