#pragma once
// ModeManager: how a started room fills with enemies, one engine routine per room type. The
// enemy manager creates, places and counts; this says when to create and, in wave rooms, when
// the room is cleared.
#include <cstdint>

#include "battle/BattleSeam.hpp"
#include "platform/core/Component.hpp"

namespace qm {

class Player;
enum class StageType : int32_t;

class ModeManager : public platform::Component {
  public:
    QM_SINGLE_INSTANCE(ModeManager)

    // Made once and reused for every room.
    const platform::WaitForSeconds _waitBoss1{3.0f};
    const platform::WaitForSeconds _waitBoss2{1.0f};
    const platform::WaitForSeconds _waitWave{0.1f};

    platform::Ref<Player> _player;
    int32_t _eStageType = 0;  // StageType
    int32_t _iChapterNo = 0;
    int32_t _iStageNo = 0;
    int32_t _iWaveNo = 0;

    ModeManager();
    void Init(int32_t iChapterNo, Player* player);
    void StartStage(int32_t iStageNo, int32_t iEnemySet, int32_t iStageType);
    void CreateSlime();
    int32_t GetStageType() const { return _eStageType; }
    int32_t GetCurrentWave() const { return _iWaveNo; }

  private:
    platform::Routine IEInstant(int32_t iEnemySet);
    platform::Routine IEWave(int32_t iEnemySet, int32_t iWaveNo);
    platform::Routine IEWaveTutorial(int32_t iEnemySet, int32_t iWaveNo);
    platform::Routine IEBoss(int32_t iEnemySet, int32_t iStageNo);
};

}  // namespace qm
