#pragma once
// Seam until the battle interface is built: the HUD calls of the room loop, shown in the trace
// where they mark a step of the run.
#include <cstdint>
#include <string>
#include <vector>

#include "battle/BattleSeam.hpp"
#include "platform/core/Component.hpp"

namespace qm {

class Enemy;

class UIManager : public platform::Component {
  public:
    QM_SINGLE_INSTANCE(UIManager)
    int32_t _iMonsterCount = 0;
    int32_t _iWaveNo = 0;
    int32_t _iMaxWave = 0;
    float _fWaveTime = 0;
    float _fTimer = 0;
    int32_t _iDropGold = 0;
    float _fRelicExpGage = 0;
    bool _bRelicIconsHidden = false;

    void Init() {}
    void InitStageUI(int32_t /*iChapterNo*/, int32_t /*iStageNo*/) {}
    void SetUI(int32_t iStageNo, const std::string& strMapNo, int32_t iStageType) {
        battle::Trace(world(), "hud: room " + std::to_string(iStageNo) + " \"" + strMapNo + "\" type " +
                                   std::to_string(iStageType));
    }
    void SetMonsterCount(int32_t iMonsterCount) { _iMonsterCount = iMonsterCount; }
    void SetWaveNo(int32_t iWaveNo, int32_t iMaxWave) { _iWaveNo = iWaveNo, _iMaxWave = iMaxWave; }
    void SetWaveTime(float time) { _fWaveTime = time; }
    void SetTimer(float time) { _fTimer = time; }
    void SetDropGold(int32_t iAmount) { _iDropGold = iAmount; }
    void SetRelicExpGage(float fRatio) { _fRelicExpGage = fRatio; }
    void HideRelicIconList(bool bHide) { _bRelicIconsHidden = bHide; }
    void EnableBossHpBar(const std::vector<Enemy*>& /*bossList*/) {}
    void SetBossHpBar() {}
    void ButtonPause();
};

}  // namespace qm

#include "battle/PopupManager.hpp"

inline void qm::UIManager::ButtonPause() {
    if (PopupManager::_this) PopupManager::_this->PopupPause();
}
