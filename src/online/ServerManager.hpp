#pragma once
// ServerManager: the transport of the game-server client. It encodes a request's JSON text,
// posts it as a form ("data", then "size"), waits at most the time-out, checks the reply's
// framing and hands the decoded JSON text of a good reply to the request's handler. One request
// is in flight at a time; the others wait in order. A failed attempt is repeated up to three
// times 0.1 s apart, then the player is asked to try again or quit; a request is never dropped.
//
// While a request is pending the overlay is up and the back key is suspended. The transport
// also owns the error-code rows and its own message popup (PopupOk / PopupYesNo); while that
// popup is shown no queued request goes out, so its answer always runs (the queue continues
// after it). The popup puts its back action (No, or OK) on the back-key stack while shown.
//
// A request is in flight only while it is on the wire or between its attempts: while the
// server object is inactive nothing is sent, and an attempt cut off by a deactivation goes
// back to the head of the queue, to be sent when the object is active again.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/tables/RewardRows.hpp"
#include "online/ServerDefine.hpp"
#include "online/ServerHost.hpp"
#include "online/ServerTransport.hpp"
#include "platform/core/Component.hpp"

namespace qm {

// One request.
struct ServerStateData {
    std::string _Page;  // empty: no request
    std::string _JsonData;
    std::string _Host;
    SERVER_STATE _ServerState = SERVER_STATE::END;
    std::function<void(const std::string&)> _Action;
    std::vector<std::pair<std::string, std::string>> _DataDic;  // the form fields, in order
    bool _bLoading = true;  // the connecting overlay is shown while it is pending
};

// What the transport's message popup shows (the popup of the title scene draws it).
struct ServerPopupView {
    bool shown = false;
    bool yesNo = false;
    bool titleVisible = true;  // an empty title hides the title line for good
    std::string title;
    std::string text;
    std::string labelOk;
    std::string labelYes;
    std::string labelNo;
};

class ServerManager : public platform::Component {
public:
    static inline platform::Ref<ServerManager> _this;

    static constexpr int kTimeOutSeconds = 10;
    static constexpr int kMaxRetry = 3;
    static constexpr float kRetryDelay = 0.1f;

    // The overlay with the connecting indicator and the popup. While it is up its object (set by
    // the scene that draws it) takes every touch, so a second tap during a request reaches nothing.
    bool _transCanvas = false;
    platform::Ref<platform::GameObject> _goTransCanvas;
    bool _goServerConnecting = false;
    ServerPopupView _popupNormal;
    std::vector<ErrorCodeData> _listErrorCodeData;
    ServerStateData _retryStateData;
    std::deque<ServerStateData> _listWaitState;
    int32_t _iErrorRetryCount = 0;
    std::string _strValue_1, _strValue_2, _strValue_3;
    std::function<void()> _actionOk, _actionYes, _actionNo;

    // Seconds past a request's time-out after which an exchange that never reported back
    // counts as timed out (the wire's own time-out normally ends it first).
    float _fWatchdogMargin = 2.0f;

    ServerManager();
    ~ServerManager() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Hides the popup, the overlay and the indicator, takes the error-code rows from the loaded
    // tables and clears the request state.
    void Init();
    // The same with the rows given.
    void Init(std::vector<ErrorCodeData> rows);

    // bLoading false: no connecting overlay (it would take the touches) for this request.
    void POST(SERVER_STATE eServerState, std::string strJsonData, std::string host,
              std::function<void(const std::string&)> actionRequest, int iTimeOutSeconds = kTimeOutSeconds,
              bool bLoading = true);
    // The first row whose Code equals the text exactly, or null.
    const ErrorCodeData* GetErrorCodeData(const std::string& strErrorNo) const;

    void PopupOk(const std::string& strTitle, const std::string& strText, std::function<void()> actionOk,
                 const std::string& strButton1);
    void PopupYesNo(const std::string& strTitle, const std::string& strText, std::function<void()> actionYes,
                    std::function<void()> actionNo, const std::string& strButton1, const std::string& strButton2);
    // The popup's buttons; the back key answers OK, or No on a Yes/No popup.
    void PopupBtnOk();
    void PopupBtnYes();
    void PopupBtnNo();
    void PopupBack();

    // Sends the request in flight again with the fields of its first attempt.
    void Retry_Request();
    // Called by a reply handler that cannot use the reply it was given: once the handler
    // returns, the reply counts as a failed attempt (retried, then the retry-or-quit popup).
    void RejectReply();
    void EnableServerConnecting();
    void DisableServerConnecting();
    void SetTransCanvas(bool on);

    bool IsInFlight() const { return !_retryStateData._Page.empty(); }
    bool IsIdle() const { return !IsInFlight() && _listWaitState.empty(); }

    // The wire (the World's HTTP client unless a test sets another) and the scene around.
    void SetTransport(std::shared_ptr<ServerTransport> transport) { transport_ = std::move(transport); }
    ServerTransport& Transport();
    void SetHost(ServerHost* host) { host_ = host ? host : &defaultHost_; }
    ServerHost& Host() { return *host_; }
    void QuitApp();
    // The app restarts: nothing more goes out and no reply is handled.
    void Shutdown();

private:
    struct Exchange;
    platform::Routine WaitForRequest(int iTimeOutSeconds);
    platform::Routine IERetry();
    void Send(int iTimeOutSeconds);
    void OnExchangeEnded(const platform::HttpResponse& response);
    void Retry();
    void ClearRequestState();
    void NextWaitPost();
    void ShowPopup(bool yesNo, const std::string& strTitle, const std::string& strText, const std::string& b1,
                   const std::string& b2);
    void ClosePopup();
    void AfterPopupAction();
    // The request in flight goes back to the head of the queue, unsent.
    void RequeueInFlight();

    std::shared_ptr<ServerTransport> transport_;
    ServerHost defaultHost_;
    ServerHost* host_ = &defaultHost_;
    platform::Coroutine retryRoutine_;
    platform::Coroutine waitRoutine_;
    bool shutdown_ = false;
    bool backStopped_ = false;
    bool replyRejected_ = false;
};

}  // namespace qm
