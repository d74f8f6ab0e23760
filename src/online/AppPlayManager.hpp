#pragma once
// AppPlayManager: the game-server client. One Send_ method per server page builds and posts
// the request; its reply handler (Request_ / Recieve_) reads the reply, updates the client's
// state, calls the caller's completion and ends with the error-code handler (ErrorMessage).
// A completion is stored in its request kind's slot, so a second request of a kind sent before
// the first reply replaces it and both replies reach the newer completion.
//
// Save uploads are matched to their replies by order (one request is in flight at a time, so a
// reply always belongs to the oldest pending upload): a success completes it with true, a
// failure whose error offers the retry keeps it for that retry, any other failure drops it
// uncalled, and a reply that cannot be read is a failed attempt of the transport (the upload
// stays pending). In the sign-in chain every failed reply leads on: the error's restart or
// quit, or the same request again (its retry, or the retry-or-quit question after a popup
// that only closes, an error number without an action or row, or an unreadable reply).
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "online/ServerDefine.hpp"
#include "online/ServerErrorCode.hpp"
#include "platform/core/Component.hpp"
#include "progress/MailData.hpp"
#include "progress/SaveGameData.hpp"
#include "progress/SaveServerLink.hpp"

namespace qm {

class ReviewManager;
class ServerManager;
class ServerReply;

struct NotifyData {
    std::string _strNotifyNo;
    std::string _strNotifyUrl;
};

struct InviteData {
    std::string UserCode;
    std::string ClearChapter;
    bool NewBadge = false;
    std::string BaseCharacter;
};

// The upload request record; its fields are the request's JSON keys, in this order.
struct SetGameDataInfo {
    std::string user_id;
    std::string user_code;
    std::string device_id;
    std::vector<SetGameDataInfo2> game_data;
};
// The request's JSON text as it goes on the wire (before the transport's encoding).
std::string SetGameDataRequestText(const SetGameDataInfo& info);

class AppPlayManager : public platform::Component, public SaveServerLink {
public:
    static inline platform::Ref<AppPlayManager> _this;
    // The fixed API address of ISSUE and UPDATE (a setting; loaded on first start when empty).
    static inline std::string _strServer;
    // The review page pattern: {0} game server, {1} user id, {2} device id, {3} store number.
    static inline std::string _strReviewPage = "{0}8_set_review.php?user_id={1}&device_id={2}&store_no={3}";

    // The store review prompt, a component of this object (made with the client when the scene
    // did not give it one): it lives as long as the client, across the lobby and the battles.
    platform::Ref<ReviewManager> _reviewManager;

    std::string _strPlatformID;
    std::string _strPlatformType;
    std::vector<int32_t> _listGetGameDataType;
    std::size_t _iterGetGameData = 0;
    std::deque<std::vector<SetGameDataInfo2>> _listRetryData_SetGameData;
    std::deque<std::function<void()>> _listActionSaveRefused;  // beside _listActionSaveData
    std::deque<std::function<void(bool)>> _listActionSaveData;
    SetGameDataInfo _info;

    std::function<void(std::vector<NotifyData>)> _actionNotifyGameFinish;
    std::function<void(int32_t, std::string, std::string, std::string)> _actionAssign;
    std::function<void(bool)> _actionResultCoupon;
    std::function<void(std::vector<MailData>, int32_t)> _actionListMailFinish;
    std::function<void(MailData)> _actionDeleteFinish;
    MailData _deleteMailData;
    std::function<void(bool, bool)> _actionNewMailFinish;
    std::function<void()> _actionConfigDataFinish;
    std::function<void(bool)> _actionRecommendUser;
    std::function<void(std::string, std::vector<InviteData>)> _actionRecommendPopupResult;
    std::function<void()> _actionServerTime;

    AppPlayManager();
    ~AppPlayManager() override;
    void Awake() override;
    void OnDestroy() override;
    ReviewManager* GetReviewManager() const { return _reviewManager.get(); }

    // ---- sign-in and save data
    void Send_Issue();
    void Send_Update();
    void Send_Search(const std::string& strPlatformID, const std::string& strPlatformType);
    void Send_SignUp(const std::string& strPlatformID, const std::string& strPlatformType);
    void Send_Login();
    void PlatformLoginCheck(bool bSuccess, const std::string& strErrorMsg);
    void Send_CheckGameData();
    void Send_GetGameData(int32_t iType);
    void IterMove_GetGameData();
    void Send_RecommendeeCount();
    void Send_SetGameData(std::vector<SetGameDataInfo2> listData, std::function<void(bool)> actionSaveDataFinish,
                          bool bRetry) override;
    void Send_SetGameDataRefusable(std::vector<SetGameDataInfo2> listData, std::function<void(bool)> actionSaveDataFinish,
                                   std::function<void()> actionRefused) override;
    void Retry_SetGameData();
    // A downloaded part could not be used: retry that download or quit.
    void StopSignIn_RetryOrQuit(int32_t iSaveType, const std::string& strReason) override;

    void Request_Issue(const std::string& strReply);
    void Request_Update(const std::string& strReply);
    void Request_Search(const std::string& strReply);
    void Request_SignUp(const std::string& strReply);
    void Request_Login(const std::string& strReply);
    void Recieve_CheckGameData(const std::string& strReply);
    void Recieve_GetGameData(const std::string& strReply);
    void Request_RecommendeeCount(const std::string& strReply);
    void Recieve_SetGameData(const std::string& strReply);

    // ---- lobby services
    void Send_GetServerTime(std::function<void()> action);
    void Send_ConfigData(std::function<void()> actionFinish);
    void Send_Assign(std::function<void(int32_t, std::string, std::string, std::string)> action,
                     const std::string& strPlatformID, const std::string& strPlayformType);
    void Send_Notify(std::function<void(std::vector<NotifyData>)> actionFinish);
    void Send_PushInfo(const std::string& strPushId, int32_t iPushType);
    void Send_SetAlarm();
    void Send_SetCoupon(const std::string& strCouponNo, std::function<void(bool)> actionResult);
    void Send_Language(const std::string& strLang);
    void Send_SetReview();
    void Send_ListMail(std::function<void(std::vector<MailData>, int32_t)> actionListMailFinish,
                       const std::string& strSmallestMailNo);
    void Send_DeleteMail(std::function<void(MailData)> actionMail, const MailData& mailData);
    void Send_NewMailCheck(std::function<void(bool, bool)> actionFinish);
    void Send_RecommendUser(const std::string& strCode, std::function<void(bool)> actionResult);
    void Send_RecommendPopup(std::function<void(std::string, std::vector<InviteData>)> actionRecommendPopupResult);
    void Send_RecommendPopupClose();

    void Request_GetServerTime(const std::string& strReply);
    void Request_ConfigData(const std::string& strReply);
    void Request_Assign(const std::string& strReply);
    void Request_Notify(const std::string& strReply);
    void Request_PushInfo(const std::string& strReply);
    void Request_SetAlarm(const std::string& strReply);
    void Request_SetCoupon(const std::string& strReply);
    void Request_Language(const std::string& strReply);
    void Request_ListMail(const std::string& strReply);
    void Request_DeleteMail(const std::string& strReply);
    void Request_NewMailCheck(const std::string& strReply);
    void Request_RecommendUser(const std::string& strReply);
    void Request_RecommendPopup(const std::string& strReply);
    void Request_RecommendPopupClose(const std::string& strReply);

    // ---- error codes
    // Acts on one error number; returns what it did (Nothing also when the number has no row).
    ServerErrorAction ErrorMessage(const std::string& strErrorNo, std::function<void()> actionRetry = nullptr);
    void AppRestart();

private:
    using Handler = void (AppPlayManager::*)(const std::string&);
    struct SignInRequest {
        SERVER_STATE state = SERVER_STATE::END;
        std::string json;
        std::string host;
        Handler handler = nullptr;
    };

    ServerManager* Transport() const;
    void Post(SERVER_STATE state, std::string json, std::string host, Handler handler);
    void PostSignIn(SERVER_STATE state, std::string json, std::string host, Handler handler);
    // The sign-in chain cannot go on by itself: retry the request being handled, or quit.
    void OfferSignInRetry(const std::string& strReason);
    void OfferSignInRetry(const std::string& strReason, const SignInRequest& request);
    std::function<void()> ResendSignIn(const SignInRequest& request);
    // ErrorMessage with the action of a popup that would only close.
    ServerErrorAction ErrorPopup(const std::string& strErrorNo, std::function<void()> actionRetry,
                                 std::function<void()> actionClose);
    // The error handler of a sign-in reply that failed: its own action, or the retry popup.
    void SignInFailed(const std::string& strErrorNo);
    platform::Routine IEWaitPushInfo(std::string strPushId, int32_t iPushType);
    void LoadSettings();

    SignInRequest signInCurrent_;
    platform::Coroutine pushWait_;
};

}  // namespace qm
