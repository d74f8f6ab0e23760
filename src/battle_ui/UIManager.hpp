#pragma once
// Seam until the battle interface is built: the HUD calls of the room loop, shown in the trace
// where they mark a step of the run.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "battle/BattleSeam.hpp"
#include "battle_ui/CharacterUI.hpp"
#include "foundation/tables/CharacterRows.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Image.hpp"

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
    int32_t _iBossHpBarRefresh = 0;  // seam bookkeeping
    bool _bBossHpBar = false;
    std::vector<platform::Ref<CharacterUI>> _listHpBar;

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
    void EnableBossHpBar(const std::vector<Enemy*>& /*bossList*/) { _bBossHpBar = true; }
    void SetBossHpBar() { ++_iBossHpBarRefresh; }
    void DisableBossHpBar() { _bBossHpBar = false; }
    // A free enemy HP bar: an inactive one of the list, else a new one.
    CharacterUI* FindUnusedHpBar() {
        for (auto& bar : _listHpBar)
            if (bar && !bar->gameObject()->activeSelf()) return bar.get();
        platform::GameObject* go = world().CreateObject("EnemyHpBar", transform());
        auto* ui = go->AddComponent<CharacterUI>();
        auto* gage = go->AddComponent<GageUI>();
        gage->_imgGage = go->AddComponent<platform::Image>();
        ui->_scrHPGage = gage;
        go->SetActive(false);
        _listHpBar.emplace_back(ui);
        return ui;
    }
    // The HUD's relic strip: kind and count of each shown icon, in the order shown.
    std::vector<std::pair<RelicTemper, int32_t>> _listRelicIcon;
    void AddRelicIcon(const RelicData& relicData) { _listRelicIcon.emplace_back(relicData.Type_enum, 1); }
    void ChangeRelicIcon(const RelicData& relicData, int32_t iCount) {
        for (auto& icon : _listRelicIcon)
            if (icon.first == relicData.Type_enum) {
                icon.second = iCount;
                return;
            }
    }
    void RemoveRelicIcon(const RelicData& relicData) {
        for (auto it = _listRelicIcon.begin(); it != _listRelicIcon.end(); ++it)
            if (it->first == relicData.Type_enum) {
                _listRelicIcon.erase(it);
                return;
            }
    }
    void ButtonPause();
};

}  // namespace qm

#include "battle_ui/PopupManager.hpp"

inline void qm::UIManager::ButtonPause() {
    if (PopupManager::_this) PopupManager::_this->PopupPause();
}
