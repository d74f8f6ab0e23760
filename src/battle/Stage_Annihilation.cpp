/*
 * Reads a kill-everything room's type and boss flag from the stage tables, then chooses the point
 * for each spawn request. Init hands the point list to the base class's binding, so it has to run
 * before GetStageCentor searches that list.
 */
#include "battle/Stage_Annihilation.hpp"

#include "battle/Stage_Centor.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/lookups/StageDataManager.hpp"
#include "foundation/tables/StageRows.hpp"

namespace qm {

void Stage_Annihilation::Init(int32_t iChapterNo) {
    Stage::Init(iChapterNo);
    BindPointsAndGate(_listTransCenter, _iStageNum);
    // Type 0 and no boss stand when there is no stage table or no matching row.
    _iStageType = 0;
    _bBoss = false;
    if (auto* stages = StageDataManager::_this.get()) {
        const int32_t mode = GameDataDefine::GetModeNo();
        if (const StageData* row = stages->GetStageData(iChapterNo, _iStageNum, mode))
            _iStageType = row->Stage_Type;
        // One major entry with Locator 1 is enough to make this a boss room.
        for (const auto* major : stages->GetStageEnemyMajorList(iChapterNo, _iStageNum, mode))
            if (major->Locator == 1) _bBoss = true;
    }
}

Stage_Centor* Stage_Annihilation::GetStageCentor(int32_t iSpawnType) {
    if (iSpawnType == 2) return PickBossPoint(_listTransCenter);
    if (iSpawnType == 3) {
        // Type 3 needs an exact match; the first one in list order wins.
        for (auto& p : _listTransCenter)
            if (p && p->GetSpawnType() == 3) return p.get();
        return nullptr;
    }
    return PickPoint(_listTransCenter, iSpawnType);
}

}  // namespace qm
