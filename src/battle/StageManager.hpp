#pragma once
// StageManager: the run's numbered room list and the room loop. It enters one room at a time,
// starts it when the player is out of the spawn portal, hands the room's enemy set to the
// spawner, notices the clear, waits for the drops, saves the run in progress, lets an NPC appear
// or opens the gate, and on the gate fades over to the next room or ends the run.
//
// Index: fields; building the room list; entering and starting a room; clearing; leaving.
#include <cstdint>
#include <vector>

#include "battle/BattleSeam.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace qm {

class Gate;
class Stage;
class StageBlock;

class StageManager : public platform::Component {
  public:
    static inline platform::Ref<StageManager> _this;

    // ---- editor-set
    platform::Ref<platform::GameObject> _goTutorialFlagPos;
    platform::Ref<platform::GameObject> _goLight;
    platform::Ref<platform::GameObject> _goLight_Hell;
    std::vector<platform::Ref<StageBlock>> _listStageBlock;
    bool _bRandom = false;
    platform::Color _ambientSkyColor{0.5f, 0.5f, 0.5f, 1};
    platform::Color _ambientSkyColor_Hell{0.6f, 0.2f, 0.2f, 1};

    // ---- run state
    int32_t _iChapterNum = 0;
    platform::Ref<Stage> _scrCurrentMap;
    std::vector<platform::Ref<Stage>> _listMap;
    int32_t _iCurrentStageNo = 0;
    int32_t _iLastStageNo = 0;
    bool _bStageStart = false;
    bool _bStageClear = false;
    float _fChapterHealCoe = 0;

    StageManager();
    void Awake() override;
    void OnDestroy() override;

    // ---- building the room list
    void Init();

    // ---- entering and starting a room
    void SetMap(int32_t iStageNo);
    void StartStage();
    void StartStage(bool bFirst);
    void StartStage2();
    void StartStageBoss2() { StartStage2(); }
    void StartEnemyCreate();

    // ---- clearing
    void StageClearAction();
    void SlowFinish();

    // ---- the gate and leaving
    void GateOn();
    void GateOut();
    Gate* GetGate() const;
    void GateIn();
    void FadeOutFinishAction();
    void MapChange(bool bLeft);

    // ---- questions and accessors
    bool IsLastStage() const { return _iCurrentStageNo >= _iLastStageNo; }
    bool IsBossRoom() const;
    bool IsStageClear() const;
    bool IsChapterClear() const { return IsStageClear() && _iCurrentStageNo == _iLastStageNo; }
    bool IsStageStart() const { return _bStageStart; }
    int32_t GetChapterNum() const { return _iChapterNum; }
    int32_t GetStageNo() const { return _iCurrentStageNo; }
    void SetStageNo(int32_t iStageNo) { _iCurrentStageNo = iStageNo; }
    Stage* GetStage() const { return _scrCurrentMap.get(); }
    int32_t GetStageType() const;
    float GetChapterHealCoe() const { return _fChapterHealCoe; }
    // The room number given to each entry of _listMap (the run-in-progress record's list).
    std::vector<int32_t>& StageList();

  private:
    void SetLights();
    void SetStage_Normal();
    platform::Routine IEStageClearCheck();
    void StartClearCheck();

    std::vector<int32_t> localStageList_;  // used when there is no account model
};

}  // namespace qm
