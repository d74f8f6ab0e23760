#pragma once
// The idle time reward: every whole minute away, up to three days, rolls gold, the character
// upgrade material and one random idle material into the account's pile; the popup brings the
// pile up to date against the server clock, shows it and hands it over, at face value or half
// as much again after a rewarded video. What a storage limit cannot take is never granted and
// is listed in the limit warning once the claim is confirmed.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "progress/RewardListData.hpp"

namespace qm {

class MainScene_Popup_TimeReward : public platform::Component {
  public:
    static constexpr int32_t kMaxMinutes = 4320;  // three days
    static constexpr const char* kSapphire = "43004";

    platform::Ref<platform::GameObject> _goTimeLeft;
    platform::Ref<platform::Text> _txtBtnAcquire;
    platform::Ref<platform::Text> _txtMax;
    platform::Ref<platform::Text> _txtAccumulateTime;
    std::vector<platform::Ref<platform::GameObject>> _goLine;  // two row decorations
    std::vector<platform::Ref<platform::Image>> _imgReward;
    std::vector<platform::Ref<platform::Text>> _txtReward;

    std::function<void()> _actionExit;
    bool _bPause = false;
    bool _bAd = false;
    std::vector<RewardListData> _listReward;
    std::vector<RewardListData> _listReward_ThrowOut;

    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool bPaused) override;

    void SetData(std::function<void()> actionExit);
    void TimeCheck();
    void BtnAcquire();
    void BtnAcquire_AD();
    void ActionAcquire_AD();
    void ActionAcquire_ADFail();
    void AcquireReward(bool bAd);
    void SaveFinishAction(bool bResult);
    void BtnExit();

    // The amount of a pile claimed, with or without the video (half again, truncated).
    static int32_t ClaimAmount(int32_t iPile, bool bAd);
    // What a limit leaves room for: never below 0, so a balance already above its limit grants
    // nothing rather than taking some away.
    static int64_t Room(int64_t lLimit, int64_t lBalance);

  private:
    void Close();
    void ShowSlot(size_t& iSlot, platform::SpritePtr sprite, int32_t iAmount);
    void AddClaim(int32_t iType, const std::string& strNo, int32_t iAmount, int64_t lRoom);
};

// Fills and shows the idle reward over the dim background (the registry's open hook).
void OpenTimeReward(std::function<void()> actionExit);

}  // namespace qm
