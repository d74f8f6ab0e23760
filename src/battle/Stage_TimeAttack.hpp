#pragma once
// A room of the time-attack levels: one per difficulty and map number, always room 1 and
// always an instant room.
#include <vector>

#include "battle/Stage.hpp"
#include "foundation/GameDataDefine.hpp"

namespace qm {

class Stage_TimeAttack : public Stage {
  public:
    Challenge_Time_Attack_DifficultyLevel _eDifficultyLv = Challenge_Time_Attack_DifficultyLevel::NONE;
    int32_t _iMapNo = 0;
    std::vector<platform::Ref<Stage_Centor>> _listTransCenter;

    void Init(int32_t iChapterNo) override;
    bool IsBossRoom() const override { return false; }
    Stage_Centor* GetStageCentor(int32_t iSpawnType) override;
    void SetStageNo(int32_t /*iStageNum*/) override { _iStageNum = 1; }
    void Update() override { UpdateGateIndicator(); }
    void OnDisable() override { _listTransCenter.clear(); }
};

}  // namespace qm
