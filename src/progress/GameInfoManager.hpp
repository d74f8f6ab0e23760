#pragma once
// GameInfoManager: what one battle run gathers and spends, credited to the account at its end.
// Whatever would push the account over a storage limit goes to a throw-out record instead, which
// the results show. It also owns the relic experience gauge (each fill offers a relic) and the
// time attack's play timer.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Saturate.hpp"
#include "platform/core/Component.hpp"
#include "progress/InGameData.hpp"

namespace qm {

struct StageData;
class BattleRunServices;

struct GameInfoData {
    int32_t _iUseCash = 0;  // spent, as a negative number
    int32_t _iUseGold = 0;  // spent, as a negative number
    float _fDropGold = 0;
    int32_t _iAcquireCash = 0;
    int32_t _iAddExp = 0;
    std::vector<EquipPtr> _listDropEquip;
    std::vector<MatPtr> _listDropMaterial;
};

class GameInfoManager : public platform::Component {
  public:
    static inline platform::Ref<GameInfoManager> _this;

    std::vector<const StageData*> _listStageDataList;
    GameInfoData _infoData;
    GameInfoData _infoData_ThrowOut;
    float _fRelicExp = 0;
    float _iRelicExpStandard = 0;
    float _fPlayTime = 0;
    int32_t _iRelicSelectCount = 0;

    void Awake() override { _this = this; }
    void OnDestroy() override;

    void Init(int32_t iChapterNo);
    void SetInfo_Gold(float fAmount);
    void SetInfo_Cash(int32_t iAmount);
    void SetInfo_Material(const std::string& strNo, int32_t iAmount);
    void SetInfo_Equip(const std::string& strNo);
    void SetInfo_Item(int32_t iRewardType, const std::string& strNo, int32_t iAmount);
    void Useinfo_Exp(int32_t iExp) { _infoData._iAddExp = platform::SaturatingAdd(_infoData._iAddExp, iExp); }
    void UseRelicExp(int32_t iExp);
    void SaveInfo();
    void SetReplayData();
    void PlayTime();

    int32_t GetDropGold() const { return platform::SaturateInt(static_cast<double>(_infoData._fDropGold)); }
    int32_t GetUsedGold() const { return _infoData._iUseGold; }
    int32_t GetTotalGold() const { return platform::SaturatingAdd(GetDropGold(), _infoData._iUseGold); }
    int32_t GetAcquireCash() const { return _infoData._iAcquireCash; }
    int32_t GetUsedCash() const { return _infoData._iUseCash; }
    int32_t GetTotalCash() const { return platform::SaturatingAdd(_infoData._iAcquireCash, _infoData._iUseCash); }
    int32_t GetTotalExp() const { return _infoData._iAddExp; }
    std::vector<EquipPtr>& GetAcquireEquipForReplay() { return _infoData._listDropEquip; }
    std::vector<MatPtr>& GetAcquireMat() { return _infoData._listDropMaterial; }
    const GameInfoData& GetInfo() const { return _infoData; }
    const GameInfoData& GetInfo_ThrowOut() const { return _infoData_ThrowOut; }
    float GetPlayTime() const { return _fPlayTime; }
    float GetRelicExp() const { return _fRelicExp; }
    void SetRelicExp(float v) { _fRelicExp = v; }
    int32_t GetRelicSelectCount() const { return _iRelicSelectCount; }
    void SetRelicSelectCount(int32_t v) { _iRelicSelectCount = v; }
    // Relic offers earned while the battle was paused or slowed, opened one per frame once
    // play runs at full speed again.
    int32_t PendingRelicOffers() const { return pendingOffers_; }

  private:
    BattleRunServices& Battle() const;
    void OpenOffer();
    platform::Routine IEOpenPendingOffers();
    platform::Routine IEPlayTime();

    int32_t pendingOffers_ = 0;
    bool playTimerStarted_ = false;
};

}  // namespace qm
