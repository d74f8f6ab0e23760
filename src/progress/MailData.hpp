#pragma once
// One mail as the server client reads it from the mail list reply, and its gifts. The save store
// holds a list of them for the lobby.
#include <cstdint>
#include <string>
#include <vector>

namespace qm {

struct MailRewardData {
    int32_t _iGiftType = 0;
    std::string _strGiftObj;
    int32_t _iGiftQty = 0;
};

struct MailData {
    std::string _strMailNo;
    int32_t _iMailNew = 0;
    int32_t _iMailType = 0;
    std::string _strMailData;
    std::string _strDateTime;
    std::string _strGift;
    std::string _strGiftType;
    std::vector<MailRewardData> _listMailReward;
};

}  // namespace qm
