#pragma once
// Seam until the battle frame lands: the room loop's flags, its current room and its clear.
#include "battle/ModeManager.hpp"
#include "battle/Stage.hpp"
#include "enemies/EnemyManager.hpp"
#include "foundation/GameDataDefine.hpp"
#include "platform/core/Component.hpp"

namespace qm {

class StageManager : public platform::Component {
public:
    static inline platform::Ref<StageManager> _this;

    bool _bStageStart = false;
    platform::Ref<Stage> _scrCurrentMap;
    int _iChapterNum = 1;
    bool _bStageClear = false;   // a WAVE room's cleared mark
    int _iStageClearCount = 0;   // seam bookkeeping

    void Awake() override { _this = this; }

    bool IsStageClear() const {
        if (GameDataDefine::_eMode == Mode::TEST_MODE) return false;
        if (ModeManager* mode = ModeManager::_this.get(); mode && static_cast<StageType>(mode->_eStageType) == StageType::WAVE)
            return _bStageClear;
        EnemyManager* enemies = EnemyManager::_this.get();
        return enemies && enemies->IsClearEnemy();
    }
    void StageClearAction() {
        _bStageClear = true;
        ++_iStageClearCount;
        ModeManager* mode = ModeManager::_this.get();
        if (mode && static_cast<StageType>(mode->_eStageType) == StageType::BOSS)
            if (EnemyManager* enemies = EnemyManager::_this.get()) enemies->AcquireReward_LastBoss();
    }
};

}  // namespace qm
