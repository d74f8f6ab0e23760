/*
 * Collects the rooms of a block that the level has switched on, then switches them off so that the
 * room loop can activate them one by one. For a time attack it narrows the list to the rooms
 * matching the run's difficulty and the configured map.
 */
#include "battle/StageBlock.hpp"

#include <charconv>
#include <string>

#include "battle/Stage.hpp"
#include "battle/Stage_TimeAttack.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/tables/RewardRows.hpp"
#include "progress/ServerDataManager.hpp"

namespace qm {

namespace {

int32_t ConfiguredTimeAttackMap() {
    if (!ServerDataManager::_this) return 0;
    const ConfigData* row = ServerDataManager::_this->FindConfigData(ConfigDataType::TIME_ATTACK);
    if (!row) return 0;
    int32_t value = 0;
    // from_chars leaves value at 0 when the text has no leading number or overflows; "12a" gives
    // 12.
    std::from_chars(row->_strValue1.data(), row->_strValue1.data() + row->_strValue1.size(), value);
    return value;
}

}  // namespace

void StageBlock::Init() {
    _listMap.clear();
    for (auto* stage : GetComponentsInChildren<Stage>(true)) {
        if (!stage->gameObject()->activeInHierarchy()) continue;
        _listMap.emplace_back(stage);
    }
    // Done after the collecting loop, so that switching one room off cannot affect the
    // activeInHierarchy test of another. A second Init would skip the rooms still off from the
    // first.
    for (auto& stage : _listMap) stage->gameObject()->SetActive(false);
    if (GameDataDefine::_eMode != Mode::CHALLENGE ||
        GameDataDefine::_eChallengeMode != ChallengeMode::TIME_ATTACK)
        return;
    const int32_t mapNo = ConfiguredTimeAttackMap();
    std::vector<platform::Ref<Stage>> kept;
    for (auto& stage : _listMap) {
        auto* ta = dynamic_cast<Stage_TimeAttack*>(stage.get());
        if (ta && ta->_eDifficultyLv == GameDataDefine::_eDiffLevel && ta->_iMapNo == mapNo)
            kept.push_back(stage);
    }
    _listMap = std::move(kept);
}

}  // namespace qm
