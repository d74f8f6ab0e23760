/*
 * Sends requests one after another and decides what follows each outcome. POST puts a request in
 * _retryStateData, where a non-empty _Page marks it as in flight, or in _listWaitState when it has
 * to wait. Send starts the WaitForRequest routine, which hands the outcome to OnExchangeEnded.
 * From there a good reply goes to the handler and NextWaitPost takes the next request, while a
 * failure goes through Retry and IERetry back to Retry_Request. The popup buttons resume the queue
 * through AfterPopupAction. After Shutdown nothing is sent until Init is called.
 */
#include "online/ServerManager.hpp"

#include <exception>

#include "foundation/ServerTextEncoding.hpp"
#include "foundation/core/BackBtnManager.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "foundation/localization/LocalizingManager.hpp"
#include "foundation/tables/JsonDataManager.hpp"
#include "foundation/tables/JsonData_Total.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"

namespace qm {

// [SECTION] one attempt on the wire

struct ServerManager::Exchange {
    // Shared by the waiting routine and the completion callback, so a completion that comes after
    // the routine has ended still writes into live memory.
    bool done = false;
    platform::HttpResponse response;
    ServerTransport::Id id = 0;
};

namespace {
// Drops the completion of an attempt whose routine ends early (stopped, or its object gone).
struct CancelOnExit {
    std::weak_ptr<ServerTransport> transport;
    // Held only so that the flag behind done is still alive when the destructor reads it.
    std::shared_ptr<void> exchange;
    ServerTransport::Id id = 0;
    bool* done = nullptr;
    ~CancelOnExit() {
        if (done && !*done)
            if (auto t = transport.lock()) t->Cancel(id);
    }
};

}  // namespace

ServerManager::ServerManager() {
    RegisterMethod("Retry_Request", &ServerManager::Retry_Request);
}

ServerManager::~ServerManager() = default;

void ServerManager::Awake() {
    _this = this;
    world().DontDestroyOnLoad(gameObject());
    ClearRequestState();
    _listWaitState.clear();
}

void ServerManager::OnEnable() {
    // What waited while the object was inactive goes out now.
    if (!shutdown_ && !IsInFlight() && !_popupNormal.shown) NextWaitPost();
}

void ServerManager::OnDisable() {
    // Deactivation stops the attempt's routines: the request is not on the wire any more.
    if (!shutdown_ && IsInFlight()) RequeueInFlight();
}

void ServerManager::OnDestroy() {
    // Shutdown comes first so that nothing later can send; closing the popup then takes the back
    // action bound to this object off the stack.
    Shutdown();
    ClosePopup();
    // Cleared only while it still points here, because another instance's Awake may have replaced
    // it.
    if (_this.get() == this) _this = nullptr;
}

ServerTransport& ServerManager::Transport() {
    if (!transport_) transport_ = std::make_shared<HttpServerTransport>(world());
    return *transport_;
}

void ServerManager::Init() {
    auto tables = JsonDataManager::CurrentTables();
    Init(tables ? tables->listErrorCodeData : std::vector<ErrorCodeData>{});
}

void ServerManager::Init(std::vector<ErrorCodeData> rows) {
    _popupNormal.shown = false;
    SetTransCanvas(false);
    _goServerConnecting = false;
    _listErrorCodeData = std::move(rows);
    // Both routines are stopped before the state is cleared, so neither goes on with a request
    // that is gone.
    if (retryRoutine_.valid()) StopCoroutine(retryRoutine_);
    if (waitRoutine_.valid()) StopCoroutine(waitRoutine_);
    ClearRequestState();
    _listWaitState.clear();
    _iErrorRetryCount = 0;
    shutdown_ = false;
}

// [SECTION] sending

void ServerManager::POST(SERVER_STATE eServerState, std::string strJsonData, std::string host,
                         std::function<void(const std::string&)> actionRequest, int iTimeOutSeconds, bool bLoading) {
    if (shutdown_) return;
    _iErrorRetryCount = 0;
    ServerStateData data;
    data._Page = ServerDefine::GetPage(eServerState);
    data._JsonData = std::move(strJsonData);
    data._Host = std::move(host);
    data._ServerState = eServerState;
    data._Action = std::move(actionRequest);
    data._bLoading = bLoading;
    // Checked before the request is stored, because an empty _Page means "no request": stored, it
    // would look idle. The handler is not called.
    if (data._Page.empty()) {
        FunctionManager::LogError("a request without a page is not sent");
        return;
    }
    // While the popup is shown the queue is held, so the popup's answer is never hidden; while
    // the object is inactive nothing can be sent.
    if (IsInFlight() || _popupNormal.shown || !gameObject()->activeInHierarchy()) {
        _listWaitState.push_back(std::move(data));
        return;
    }
    ClosePopup();
    _retryStateData = std::move(data);
    std::string encoded = Base64Manager::Base64Encoding(_retryStateData._JsonData);
    _retryStateData._DataDic.clear();
    _retryStateData._DataDic.emplace_back("data", encoded);
    // The size is the length of the encoded text, not of the JSON: an encoding of 12 characters
    // sends "12".
    _retryStateData._DataDic.emplace_back("size", std::to_string(encoded.size()));
    Send(iTimeOutSeconds);
}

void ServerManager::Retry_Request() {
    // A retry that comes due after its request was cleared or put back in the queue finds nothing
    // in flight and sends nothing.
    if (shutdown_ || !IsInFlight()) return;
    Send(kTimeOutSeconds);
}

void ServerManager::Send(int iTimeOutSeconds) {
    if (!gameObject()->activeInHierarchy()) {
        FunctionManager::LogError("the server object is inactive; the request waits");
        RequeueInFlight();
        return;
    }
    // A time-out below 1 is raised, so 0 or -5 waits 1 second.
    waitRoutine_ = StartCoroutine(WaitForRequest(iTimeOutSeconds < 1 ? 1 : iTimeOutSeconds));
}

void ServerManager::RequeueInFlight() {
    if (!IsInFlight()) return;
    if (retryRoutine_.valid()) StopCoroutine(retryRoutine_);
    if (waitRoutine_.valid()) StopCoroutine(waitRoutine_);
    ServerStateData data = _retryStateData;
    data._DataDic.clear();  // made again when it is sent
    // It was sent before all the waiting requests, so it goes to the front to keep their order. It
    // must be saved before ClearRequestState empties the fields.
    _listWaitState.push_front(std::move(data));
    ClearRequestState();
    DisableServerConnecting();
    _goServerConnecting = false;
}

void ServerManager::RejectReply() {
    // This only sets a mark. OnExchangeEnded clears it just before the handler runs and reads it
    // just after, so a call outside the handler has no effect on a later reply.
    if (IsInFlight()) replyRejected_ = true;
}

platform::Routine ServerManager::WaitForRequest(int iTimeOutSeconds) {
    if (_retryStateData._bLoading) {
        EnableServerConnecting();
        _goServerConnecting = true;
    }

    platform::HttpRequest request;
    // The two texts are joined as they are, so any separator between them must already be part of
    // one of them.
    request.url = _retryStateData._Host + _retryStateData._Page;
    for (const auto& [name, value] : _retryStateData._DataDic) request.form.Add(name, value);
    request.timeoutSeconds = iTimeOutSeconds;

    auto exchange = std::make_shared<Exchange>();
    // Called for its side effect: it creates the default transport if none was set, and the lines
    // below use transport_ directly.
    Transport();
    // The callback captures the exchange and not this object, so it stays valid even if the
    // manager is destroyed first.
    exchange->id = transport_->Post(std::move(request), [exchange](const platform::HttpResponse& r) {
        exchange->response = r;
        exchange->done = true;
    });
    CancelOnExit guard{transport_, exchange, exchange->id, &exchange->done};

    const platform::World& w = world();
    // With the default time-out of 10 and the margin of 2, the wait is given up 12 seconds of real
    // time after the post.
    const double deadline = w.time().realtimeSinceStartup + iTimeOutSeconds + _fWatchdogMargin;
    // A named wait: g++ 12 mishandles lambdas captured in a temporary of a co_yield.
    platform::WaitUntil ended{[exchange, &w, deadline] {
        return exchange->done || w.time().realtimeSinceStartup >= deadline;
    }};
    co_yield std::move(ended);
    if (!exchange->done) {
        transport_->Cancel(exchange->id);
        // Marking the exchange as done keeps the guard from cancelling it a second time. The
        // response made up here then takes the same path as a reported failure.
        exchange->done = true;
        exchange->response = platform::HttpResponse{};
        exchange->response.timedOut = true;
        exchange->response.error = "no answer within the time-out";
    }
    OnExchangeEnded(exchange->response);
}

void ServerManager::OnExchangeEnded(const platform::HttpResponse& response) {
    if (shutdown_) return;
    if (response.networkError() || response.httpError()) {
        // An ISSUE request that got no HTTP status has its own ending: after the first attempt and
        // three repeats, the fourth failure opens the title's issue popup instead of the
        // retry-or-quit one. The request is not cleared, so Retry_Request can still send it.
        if (_retryStateData._ServerState == SERVER_STATE::ISSUE && response.networkError() && response.status == 0) {
            if (_iErrorRetryCount < kMaxRetry) {
                ++_iErrorRetryCount;
                retryRoutine_ = StartCoroutine(IERetry());
            } else {
                _iErrorRetryCount = 0;
                DisableServerConnecting();
                _goServerConnecting = false;
                Host().PopupOpen_Issue(true, ServerDefine::_gCdnSvr);
            }
            return;
        }
        Retry();
        return;
    }
    if (response.body.empty()) {
        Retry();
        return;
    }
    ServerReplyFrame frame = ServerReplyFrame::Unframe(response.body);
    _strValue_1 = frame.value1;
    _strValue_2 = frame.value2;
    _strValue_3 = frame.value3;
    if (!frame.good) {
        FunctionManager::Log("server reply refused: " + frame.error);
        Retry();
        return;
    }
    // A reply that passed the framing always reaches its handler; a text that does not decode
    // reaches it empty, and the handler treats it as a reply it cannot read.
    std::string decoded = Base64Manager::Base64Decoding(frame.data);
    // A copy, because the handler may cause ClearRequestState to run, which would destroy the
    // stored function while it is executing.
    auto action = _retryStateData._Action;
    replyRejected_ = false;
    if (action) {
        try {
            // The request still counts as in flight here, so a POST made by the handler joins the
            // queue and goes out after this reply is finished. An exception is logged and does not
            // by itself cause a retry.
            action(decoded);
        } catch (const std::exception& e) {
            FunctionManager::LogError(std::string("server reply handler failed: ") + e.what());
        } catch (...) {
            FunctionManager::LogError("server reply handler failed");
        }
    }
    // The handler may have called Shutdown, which has already cleared the request.
    if (shutdown_) return;
    if (std::exchange(replyRejected_, false)) {
        FunctionManager::Log("server reply not usable by its handler");
        Retry();
        return;
    }
    DisableServerConnecting();
    _goServerConnecting = false;
    // Must come before NextWaitPost, which returns at once while a request is in flight. If the
    // handler opened a popup, the queue waits for its answer instead.
    ClearRequestState();
    if (!_popupNormal.shown) NextWaitPost();
}

platform::Routine ServerManager::IERetry() {
    // Unscaled: a paused game must not stop the transport from trying again.
    co_yield platform::WaitForSecondsRealtime{kRetryDelay};
    Retry_Request();
}

void ServerManager::Retry() {
    // The count goes from 0 to 3, so one request gets four attempts before the popup. It is then
    // set to 0, and a Yes starts another round of up to four.
    if (_iErrorRetryCount <= kMaxRetry - 1) {
        ++_iErrorRetryCount;
        retryRoutine_ = StartCoroutine(IERetry());
        return;
    }
    _iErrorRetryCount = 0;
    // The row with the code "x" supplies the texts of this popup; without it, a built-in sentence
    // and the default button labels are used.
    const ErrorCodeData* row = GetErrorCodeData("x");
    std::string title = row ? row->Comment : std::string();
    std::string text = row ? row->GetLocalText_Error_Desc() : std::string("The server could not be reached.");
    PopupYesNo(title, text, [this] { Retry_Request(); }, [this] { QuitApp(); }, row ? row->Button_1 : "",
               row ? row->Button_2 : "");
}

void ServerManager::ClearRequestState() {
    _retryStateData._Page.clear();
    _retryStateData._JsonData.clear();
    _retryStateData._Host.clear();
    _retryStateData._ServerState = SERVER_STATE::END;
    _retryStateData._Action = nullptr;
    _retryStateData._DataDic.clear();
}

// Callers check first that no popup is shown: otherwise POST would put the request at the back of
// the queue, behind later ones.
void ServerManager::NextWaitPost() {
    // An inactive object keeps the queue as it is until OnEnable.
    if (_listWaitState.empty() || IsInFlight() || !gameObject()->activeInHierarchy()) return;
    ServerStateData next = std::move(_listWaitState.front());
    _listWaitState.pop_front();
    POST(next._ServerState, std::move(next._JsonData), std::move(next._Host), std::move(next._Action),
         kTimeOutSeconds);
}

// The pointer leads into _listErrorCodeData and is valid only until Init replaces the rows.
const ErrorCodeData* ServerManager::GetErrorCodeData(const std::string& strErrorNo) const {
    for (const auto& row : _listErrorCodeData)
        if (row.Code == strErrorNo) return &row;
    return nullptr;
}

// [SECTION] overlay and popup

void ServerManager::SetTransCanvas(bool on) {
    _transCanvas = on;
    if (auto* go = _goTransCanvas.get(); go && go->activeSelf() != on) go->SetActive(on);
}

void ServerManager::EnableServerConnecting() {
    if (_popupNormal.shown) return;
    // The flag pairs each StopBack with one StartBack, although every repeated attempt calls this
    // method again.
    if (!backStopped_) {
        backStopped_ = true;
        Host().StopBack();
    }
    SetTransCanvas(true);
}

void ServerManager::DisableServerConnecting() {
    // The popup uses the same canvas, so a request that ends while it is shown must not take the
    // canvas down.
    if (_popupNormal.shown) return;
    if (backStopped_) {
        backStopped_ = false;
        Host().StartBack();
    }
    SetTransCanvas(false);
}

void ServerManager::ShowPopup(bool yesNo, const std::string& strTitle, const std::string& strText,
                              const std::string& b1, const std::string& b2) {
    // The back key has to work again here, since it answers the popup.
    if (backStopped_) {
        backStopped_ = false;
        Host().StartBack();
    }
    SetTransCanvas(true);
    _goServerConnecting = false;
    _popupNormal.shown = true;
    if (BackBtnManager* back = BackBtnManager::_this.get()) back->SetAction(BackAction::Of(this, &ServerManager::PopupBack));
    _popupNormal.yesNo = yesNo;
    if (strTitle.empty())
        _popupNormal.titleVisible = false;
    else
        _popupNormal.title = strTitle;
    _popupNormal.text = strText;
    if (yesNo) {
        _popupNormal.labelYes = b1.empty() ? LocalizedText("local0018") : b1;
        _popupNormal.labelNo = b2.empty() ? LocalizedText("local0019") : b2;
    } else {
        _popupNormal.labelOk = b1.empty() ? LocalizedText("local0020") : b1;
    }
}

// Clearing the Yes and No actions keeps those of an earlier popup from surviving. A popup that is
// still shown is replaced, and its actions are dropped without running.
void ServerManager::PopupOk(const std::string& strTitle, const std::string& strText, std::function<void()> actionOk,
                            const std::string& strButton1) {
    _actionOk = std::move(actionOk);
    _actionYes = nullptr;
    _actionNo = nullptr;
    ShowPopup(false, strTitle, strText, strButton1, "");
}

void ServerManager::PopupYesNo(const std::string& strTitle, const std::string& strText,
                               std::function<void()> actionYes, std::function<void()> actionNo,
                               const std::string& strButton1, const std::string& strButton2) {
    _actionOk = nullptr;
    _actionYes = std::move(actionYes);
    _actionNo = std::move(actionNo);
    ShowPopup(true, strTitle, strText, strButton1, strButton2);
}

// Leaves the canvas up; the button methods lower it themselves.
void ServerManager::ClosePopup() {
    _popupNormal.shown = false;
    if (BackBtnManager* back = BackBtnManager::_this.get())
        back->DeleteAction(BackAction::Of(this, &ServerManager::PopupBack));
}

void ServerManager::AfterPopupAction() {
    // The action may have opened another popup, which holds the queue again. If it sent a request,
    // NextWaitPost sees that and returns.
    if (!shutdown_ && !_popupNormal.shown) NextWaitPost();
}

void ServerManager::PopupBtnOk() {
    if (!_popupNormal.shown || _popupNormal.yesNo) return;
    ClosePopup();
    SetTransCanvas(false);
    // The popup is closed and the action moved out before it runs, so the action can open a new
    // popup without its settings being wiped afterwards. A second tap finds the popup closed and
    // does nothing.
    auto action = std::exchange(_actionOk, nullptr);
    if (action) action();
    AfterPopupAction();
}

void ServerManager::PopupBtnYes() {
    if (!_popupNormal.shown || !_popupNormal.yesNo) return;
    ClosePopup();
    SetTransCanvas(false);
    auto action = std::exchange(_actionYes, nullptr);
    // The unused answer is dropped before the action runs; doing it afterwards would erase the No
    // action of a popup opened by that action.
    _actionNo = nullptr;
    if (action) action();
    AfterPopupAction();
}

void ServerManager::PopupBtnNo() {
    if (!_popupNormal.shown || !_popupNormal.yesNo) return;
    ClosePopup();
    SetTransCanvas(false);
    auto action = std::exchange(_actionNo, nullptr);
    _actionYes = nullptr;
    if (action) action();
    AfterPopupAction();
}

void ServerManager::PopupBack() {
    if (!_popupNormal.shown) return;
    if (_popupNormal.yesNo)
        PopupBtnNo();
    else
        PopupBtnOk();
}

void ServerManager::QuitApp() { Host().QuitApp(world()); }

// The routines are not stopped here: one that still ends finds shutdown_ set in OnExchangeEnded or
// Retry_Request and returns. The back key is released so that it does not stay suspended.
void ServerManager::Shutdown() {
    shutdown_ = true;
    _listWaitState.clear();
    ClearRequestState();
    if (backStopped_) {
        backStopped_ = false;
        Host().StartBack();
    }
}

// Defined here because the ServerHost header only declares World, and the call needs its full
// type.
void ServerHost::QuitApp(platform::World& world) { world.Quit(); }

}  // namespace qm
