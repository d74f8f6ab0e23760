#pragma once
// One room of a level. The room loop activates one room at a time; the kinds that spawn enemies
// (Stage_Annihilation, Stage_TimeAttack) add spawn points and their own numbering rules.
#include <cstdint>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace qm {

class Gate;
class Stage_Centor;
class Stage_OffsetBox;

class Stage : public platform::Component {
  public:
    platform::Ref<Gate> _scrGate;
    platform::Ref<platform::GameObject> _transPlayerStart;
    int32_t _iStageNum = 0;
    int32_t _iStageType = 0;  // StageType
    bool _bBoss = false;
    bool _bLastStage = false;
    platform::Ref<Stage_OffsetBox> _offsetBox;

    virtual void Init(int32_t iChapterNo);
    virtual bool IsBossRoom() const { return _bBoss; }
    virtual bool IsStageFinish() const { return false; }
    virtual bool IsLastStage() const { return _bLastStage; }
    virtual platform::Transform* GetPlayerStartTrans() const;
    virtual void RelicDisable() {}
    virtual Stage_Centor* GetStageCentor(int32_t /*iCenterType*/) { return nullptr; }
    virtual void GateOn();
    virtual void GateIn();
    virtual void GateOut();
    virtual void SetStageNo(int32_t iStageNum) { _iStageNum = iStageNum; }

    platform::Vector3 GetMapCenterPos() const;
    platform::Vector3 GetGatePos() const;
    Gate* GetGate() const { return _scrGate.get(); }
    int32_t GetStageNo() const { return _iStageNum; }
    int32_t GetStageType() const { return _iStageType; }
    Stage_OffsetBox* GetOffsetBox() const { return _offsetBox.get(); }

  protected:
    // Shared by the kinds: the spawn points and the gate bound at each entry.
    void BindPointsAndGate(std::vector<platform::Ref<Stage_Centor>>& list, int32_t iGateNum);
    // Indicator 0 follows the open gate while it is off screen.
    void UpdateGateIndicator();
    // Type 2 (boss): a free type-2 point, else a free type-0 point, locked for 2 s; when every
    // point is locked, all are freed first.
    Stage_Centor* PickBossPoint(std::vector<platform::Ref<Stage_Centor>>& list);
    // Points of the type, else of type 0, free or not.
    Stage_Centor* PickPoint(std::vector<platform::Ref<Stage_Centor>>& list, int32_t iType);
};

}  // namespace qm
