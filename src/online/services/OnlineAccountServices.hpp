#pragma once
// The account model's calls into the phone services: the first rewarded-ad load when the
// account is built and the reminders scheduled when the app quits. The lobby derives from it
// for its top bar; whoever builds the account installs it with GameDataManager::SetServices.
#include "progress/AccountServices.hpp"

namespace qm {

class OnlineAccountServices : public AccountServices {
public:
    void LoadRewardedAd_ADX() override;
    void AllPush_Local() override;
};

}  // namespace qm
