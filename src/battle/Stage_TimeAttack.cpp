/*
 * Sets the room up as number 1 with the instant type and picks its spawn points, with a separate
 * rule for bosses.
 */
#include "battle/Stage_TimeAttack.hpp"

#include "foundation/tables/StageRows.hpp"

namespace qm {

void Stage_TimeAttack::Init(int32_t iChapterNo) {
    Stage::Init(iChapterNo);
    _iStageNum = 1;
    BindPointsAndGate(_listTransCenter, 1);
    // Assigned after the base Init, so this type stands whatever that call left.
    _iStageType = static_cast<int32_t>(StageType::INSTANT);
}

Stage_Centor* Stage_TimeAttack::GetStageCentor(int32_t iSpawnType) {
    if (iSpawnType == 2) return PickBossPoint(_listTransCenter);
    return PickPoint(_listTransCenter, iSpawnType);
}

}  // namespace qm
