#pragma once
// ServerDefine: the static globals of the server layer (the page table, the addresses and the
// account values that the replies set) and the identity values sent with the requests.
// SERVER_STATE numbers the server operations; END marks that no request is in flight.
#include <cstdint>
#include <map>
#include <string>

#include "platform/core/DateTime.hpp"

namespace qm {

enum class SERVER_STATE : int32_t {
    ISSUE = 0,
    UPDATE = 1,
    SEARCH = 2,
    SIGNUP = 4,
    ASSIGN = 5,
    LOGIN = 10,
    NOTIFY = 13,
    CHECK_GAMEDATA = 14,
    GET_GAMEDATA = 15,
    SET_GAMEDATA = 18,
    SET_ALARM = 31,
    LANGUAGE = 32,
    SET_COUPON = 40,
    SET_REVIEW = 41,
    LIST_MAIL = 45,
    DEL_MAIL = 46,
    NEW_MAIL = 47,
    PUSH_INFO = 56,
    CONFIG_DATA = 57,
    RECOMMEND_POPUP = 58,
    INPUT_RECOMMEND = 59,
    RECOMMEND_CLOSEPOPUP = 60,
    TIME = 61,
    END = 63,
};

class ServerDefine {
public:
    ServerDefine() = delete;

    static const std::map<SERVER_STATE, std::string>& _dicPage();

    static inline std::string _gGameSvr;
    static inline std::string _gShareSvr;
    static inline std::string _gNewVersion;
    static inline std::string _gNewUrl;
    static inline std::string _gTermsUrl;
    static inline std::string _gPrivacyUrl;
    static inline std::string _gUserId;
    static inline std::string _gUserCode;
    static inline std::string _gPushGame;
    static inline std::string _gPushMarketing;
    static inline int32_t _gRecommendedPersonCount = 0;
    static inline int32_t _gAppType = 0;
    static inline std::string _gCdnSvr;
    static inline float _gScreenOriSize[2] = {1920, 1080};
    static const platform::DateTime _gFirstDateTime;

    // The page of a state; empty for one without a page (END).
    static std::string GetPage(SERVER_STATE state);
    static int32_t GetStoreNo() { return 1; }
    static int32_t GetPushType() { return 3; }
    // The device's unique identifier (of the current World).
    static std::string GetDeviceID();
    static std::string GetAppVersion();

    // Back to the values of a fresh app start (tests; an app restart keeps them).
    static void Reset();
};

}  // namespace qm
