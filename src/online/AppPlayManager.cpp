// AppPlayManager: the client object, the sign-in and save-data requests, and the error codes.
// The lobby's requests are in AppPlayManagerLobby.cpp.
#include "online/AppPlayManager.hpp"

#include <utility>

#include "foundation/ServerTextEncoding.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "foundation/core/GameState.hpp"
#include "foundation/lookups/PlayerDataManager.hpp"
#include "online/ServerManager.hpp"
#include "online/ServerReply.hpp"
#include "online/services/ReviewManager.hpp"
#include "platform/core/DateTime.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/World.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/SaveRecordJson.hpp"
#include "progress/ServerDataManager.hpp"

namespace qm {

QM_JSON_RECORD(SetGameDataInfo, user_id, user_code, device_id, game_data)

std::string SetGameDataRequestText(const SetGameDataInfo& info) { return platform::ToJsonText(info); }

namespace {

// The settings' server address goes with the World that read it.
const bool kResetWithWorld = GameState::AddReset(+[] { AppPlayManager::_strServer.clear(); });

// Gives an empty string when there is no save store, so a request built at that moment still goes
// out, with an empty lang_code.
std::string Language() {
    auto* store = ServerDataManager::_this.get();
    return store ? store->Language() : std::string();
}

// Indent -1 writes one compact line. The replace handler turns invalid UTF-8 into the replacement
// character; the library's default handler would throw instead, and one bad byte in a field would
// stop the request.
std::string Dump(const platform::OrderedJson& j) {
    return j.dump(-1, ' ', false, platform::Json::error_handler_t::replace);
}

// Takes the World and not the client, because AppRestart hands the client's object to Destroy
// before starting this routine. If the load cannot be started the routine ends at once; otherwise
// it yields until the scene is in.
platform::Routine IELoadTitle(platform::World* world) {
    auto op = world->scenes().LoadSceneAsync("TitleScene");
    if (!op) co_return;
    op->allowSceneActivation = true;
    while (!op->isDone()) co_yield nullptr;
}

}  // namespace

// [SECTION] the client object

AppPlayManager::AppPlayManager() = default;
AppPlayManager::~AppPlayManager() = default;

// Publishes the singleton, makes sure a ReviewManager sits on the same object, reads the settings
// and registers with the save store. The link is made here only if the store already exists.
void AppPlayManager::Awake() {
    _this = this;
    _reviewManager = gameObject()->GetComponent<ReviewManager>();
    if (!_reviewManager) _reviewManager = gameObject()->AddComponent<ReviewManager>();
    LoadSettings();
    if (auto* store = ServerDataManager::_this.get()) store->SetServerLink(this);
}

// Both pointers are cleared only while they still name this object, so a newer client that has
// already registered itself keeps its place.
void AppPlayManager::OnDestroy() {
    if (auto* store = ServerDataManager::_this.get())
        if (store->GetServerLink() == this) store->SetServerLink(nullptr);
    if (_this.get() == this) _this = nullptr;
}

// Reads the settings once per World: a filled _strServer means an earlier client has done it, and
// the reset hook above empties the string again. If the load fails, the address stays empty and
// the next call tries again.
void AppPlayManager::LoadSettings() {
    if (!_strServer.empty()) return;
    std::string error;
    auto settings = ServerSettings::Load(ServerSettings::DefaultPath(world().app().dataPath), &error);
    if (!settings) {
        FunctionManager::LogError("server settings not loaded: " + error);
        return;
    }
    _strServer = settings->apiServer;
    // A CDN address that is already set wins over the one in the settings, and an empty review
    // page leaves the current one in place.
    if (ServerDefine::_gCdnSvr.empty()) ServerDefine::_gCdnSvr = settings->cdnServer;
    if (!settings->reviewPage.empty()) _strReviewPage = settings->reviewPage;
}

// Logs a missing transport itself, so callers just return on null. ErrorPopup and AppRestart read
// ServerManager::_this directly and stay silent in that case.
ServerManager* AppPlayManager::Transport() const {
    ServerManager* transport = ServerManager::_this.get();
    if (!transport) FunctionManager::LogError("no server transport; the request is not sent");
    return transport;
}

// Sends a request whose failure must not offer a sign-in retry; signInCurrent_ is left alone. The
// callback reaches the client through a Ref, so a reply that comes after the client is gone is
// dropped. Without a transport the handler is not called.
void AppPlayManager::Post(SERVER_STATE state, std::string json, std::string host, Handler handler) {
    ServerManager* transport = Transport();
    if (!transport) return;
    platform::Ref<AppPlayManager> self = this;
    transport->POST(state, std::move(json), std::move(host), [self, handler](const std::string& reply) {
        if (AppPlayManager* client = self.get()) (client->*handler)(reply);
    });
}

// Sends one step of the sign-in chain. The request travels with its own callback and becomes
// signInCurrent_ just before the handler runs, so OfferSignInRetry and SignInFailed know which
// request to send again.
void AppPlayManager::PostSignIn(SERVER_STATE state, std::string json, std::string host, Handler handler) {
    ServerManager* transport = Transport();
    if (!transport) return;
    platform::Ref<AppPlayManager> self = this;
    // The request copies json and host here, before the next statement moves them into the
    // transport.
    SignInRequest request{state, json, host, handler};
    transport->POST(state, std::move(json), std::move(host), [self, request](const std::string& reply) {
        AppPlayManager* client = self.get();
        if (!client) return;
        client->signInCurrent_ = request;
        (client->*request.handler)(reply);
    });
}

// The returned function owns a copy of the request, so it repeats the same text to the same host
// even if signInCurrent_ has changed by then. It goes through PostSignIn, which makes the repeat's
// reply current again and lets it fail and be retried in turn. A request without a handler is not
// sent.
std::function<void()> AppPlayManager::ResendSignIn(const SignInRequest& request) {
    platform::Ref<AppPlayManager> self = this;
    return [self, request] {
        if (AppPlayManager* client = self.get())
            if (request.handler) client->PostSignIn(request.state, request.json, request.host, request.handler);
    };
}

void AppPlayManager::OfferSignInRetry(const std::string& strReason) { OfferSignInRetry(strReason, signInCurrent_); }

// The question for failures that have no usable popup of their own, such as an unreadable reply.
// Text and buttons come from the error row "x"; without that row the reason itself is shown. The
// chain rests until the player picks a button: yes resends the request, no quits.
void AppPlayManager::OfferSignInRetry(const std::string& strReason, const SignInRequest& request) {
    ServerManager* transport = Transport();
    if (!transport) return;
    FunctionManager::Log("sign-in stopped: " + strReason);
    const ErrorCodeData* row = transport->GetErrorCodeData("x");
    auto retry = ResendSignIn(request);
    platform::Ref<ServerManager> server = transport;
    auto quit = [server] {
        if (server) server->QuitApp();
    };
    transport->PopupYesNo(row ? row->Comment : "", row ? row->GetLocalText_Error_Desc() : strReason, retry, quit,
                          row ? row->Button_1 : "", row ? row->Button_2 : "");
}

// Works on a copy of signInCurrent_, because the popup's buttons are pressed later, when another
// reply may have replaced it.
void AppPlayManager::SignInFailed(const std::string& strErrorNo) {
    // The chain waits on this reply, so every way out of the code's popup leads on: a restart
    // or quit as the code asks, its retry sending the same request again, and a popup that
    // only closes leading to the retry-or-quit question.
    const SignInRequest request = signInCurrent_;
    const std::string reason = "error " + strErrorNo;
    platform::Ref<AppPlayManager> self = this;
    auto askAgain = [self, request, reason] {
        if (AppPlayManager* client = self.get()) client->OfferSignInRetry(reason, request);
    };
    // Nothing is returned for an unknown code as well as for a code without an action. In both
    // cases no popup is open and the chain would stand still, so the question is asked directly.
    if (ErrorPopup(strErrorNo, ResendSignIn(request), askAgain) == ServerErrorAction::Nothing)
        OfferSignInRetry(reason + " has no action", request);
}

// [SECTION] fixed API address: ISSUE and UPDATE

void AppPlayManager::Send_Issue() {
    platform::OrderedJson j;
    j["store_type"] = std::to_string(ServerDefine::GetStoreNo());
    j["app_version"] = ServerDefine::GetAppVersion();
    j["lang_code"] = Language();
    // ISSUE and UPDATE go to the address from the settings, because the game server's address
    // arrives with the UPDATE reply.
    PostSignIn(SERVER_STATE::ISSUE, Dump(j), _strServer, &AppPlayManager::Request_Issue);
}

void AppPlayManager::Send_Update() {
    platform::OrderedJson j;
    j["store_type"] = std::to_string(ServerDefine::GetStoreNo());
    j["app_version"] = ServerDefine::GetAppVersion();
    j["lang_code"] = Language();
    PostSignIn(SERVER_STATE::UPDATE, Dump(j), _strServer, &AppPlayManager::Request_Update);
}

// Result 1 stops the chain at a notice. btn_ok is tested first, so it decides when both buttons
// are "1"; a btn_game other than "1" gives a popup whose button quits. Result 101 leads on to
// UPDATE, and any other result counts as a failure.
void AppPlayManager::Request_Issue(const std::string& strReply) {
    ServerReply r = ServerReply::Parse(strReply);
    if (!r.ok()) return OfferSignInRetry(r.error());
    std::string result = r.Text("result");
    std::string err = r.Text("err_no");
    if (result == "1") {
        ServerManager* transport = Transport();
        if (!transport) return;
        std::string btnGame = r.Text("btn_game");
        if (r.Text("btn_ok") == "1") {
            transport->Host().PopupOpen_Issue(true, r.Text("url"));
        } else if (btnGame == "1") {
            transport->Host().PopupOpen_Issue(false, r.Text("url"));
        } else {
            platform::Ref<ServerManager> server = transport;
            transport->PopupOk("", "btn_game " + btnGame, [server] {
                if (server) server->QuitApp();
            }, "");
        }
        ErrorMessage(err);
    } else if (result == "101") {
        Send_Update();
        // A code that comes along with a good result is shown after the next request has been
        // sent, so its popup does not hold up the chain. A code without a table row shows nothing.
        ErrorMessage(err);
    } else {
        SignInFailed(err);
    }
}

void AppPlayManager::Request_Update(const std::string& strReply) {
    ServerReply r = ServerReply::Parse(strReply);
    if (!r.ok()) return OfferSignInRetry(r.error());
    std::string result = r.Text("result");
    if (result == "1") {
        // The addresses have to be stored before the branch below, since Send_Search posts to
        // _gGameSvr.
        ServerDefine::_gGameSvr = r.Text("game_svr");
        ServerDefine::_gNewVersion = r.Text("new_version");
        ServerDefine::_gNewUrl = r.Text("new_url");
        ServerDefine::_gTermsUrl = r.Text("terms_url");
        ServerDefine::_gPrivacyUrl = r.Text("privacy_url");
        // The two parts are joined as they are, so the slash between them has to come from the end
        // of game_svr.
        ServerDefine::_gShareSvr = ServerDefine::_gGameSvr + "qm_storelink.php";
        auto* store = ServerDataManager::_this.get();
        // A device with stored login data goes straight to SEARCH with the platform pair that
        // StorePlatform saved; otherwise this step ends at the login popup.
        if (store && store->IsClientLoginData()) {
            const auto& app = store->GetAppData();
            Send_Search(app._strPlatformID, app._strPlatformType);
        } else if (ServerManager* transport = Transport()) {
            transport->Host().PopupOpen_Login();
        }
    } else if (result == "102") {
        if (ServerManager* transport = Transport()) transport->Host().PopupOpen_Update(r.Text("app_url"));
    } else if (result == "0") {
        // Zero is the refusal that carries an err_no. A value not listed here, an empty one
        // included, has no code to look up, so it goes to the retry question with the result as
        // its reason.
        SignInFailed(r.Text("err_no"));
    } else {
        OfferSignInRetry("update result " + result);
    }
}

// [SECTION] account: SEARCH, SIGNUP, LOGIN

void AppPlayManager::Send_Search(const std::string& strPlatformID, const std::string& strPlatformType) {
    // Both values are kept because Request_Search needs them again, to store the pair or to sign
    // up with it, and does not read them from the reply.
    _strPlatformID = strPlatformID;
    _strPlatformType = strPlatformType;
    platform::OrderedJson j;
    j["platform_id"] = strPlatformID;
    j["platform_type"] = strPlatformType;
    PostSignIn(SERVER_STATE::SEARCH, Dump(j), ServerDefine::_gGameSvr, &AppPlayManager::Request_Search);
}

// Request_Search passes the two members themselves as arguments; the assignments are then
// self-assignments, which leave a string unchanged.
void AppPlayManager::Send_SignUp(const std::string& strPlatformID, const std::string& strPlatformType) {
    _strPlatformID = strPlatformID;
    _strPlatformType = strPlatformType;
    platform::OrderedJson j;
    j["platform_id"] = strPlatformID;
    j["platform_type"] = strPlatformType;
    j["lang_code"] = Language();
    PostSignIn(SERVER_STATE::SIGNUP, Dump(j), ServerDefine::_gGameSvr, &AppPlayManager::Request_SignUp);
}

// Needs _gUserId, which the SEARCH and SIGNUP handlers set just before calling this. The user code
// is not part of the request; the LOGIN reply brings it.
void AppPlayManager::Send_Login() {
    platform::OrderedJson j;
    j["user_id"] = ServerDefine::_gUserId;
    j["device_id"] = ServerDefine::GetDeviceID();
    j["store_type"] = std::to_string(ServerDefine::GetStoreNo());
    j["app_version"] = ServerDefine::GetAppVersion();
    j["lang_code"] = Language();
    PostSignIn(SERVER_STATE::LOGIN, Dump(j), ServerDefine::_gGameSvr, &AppPlayManager::Request_Login);
}

namespace {

// Writes the pair to the device so that Request_Update can search for the account on a later start
// without the login popup. The callers do this after the server has answered with a user id, so a
// rejected pair is not stored.
void StorePlatform(const std::string& id, const std::string& type) {
    auto* store = ServerDataManager::_this.get();
    if (!store) return;
    store->GetAppData()._strPlatformID = id;
    store->GetAppData()._strPlatformType = type;
    store->SaveLocalData(SaveDataType::LOCAL_APPDATA);
}

}  // namespace

void AppPlayManager::Request_Search(const std::string& strReply) {
    ServerReply r = ServerReply::Parse(strReply);
    if (!r.ok()) return OfferSignInRetry(r.error());
    std::string result = r.Text("result");
    if (result == "1") {
        FunctionManager::Log("Search Success");
        ServerDefine::_gUserId = r.Text("user_id");
        StorePlatform(_strPlatformID, _strPlatformType);
        // Type "1" logs in at once. Types "2" and "3" need the platform's own sign-in first: if it
        // is already active LOGIN goes out now, otherwise PlatformLoginCheck sends it when the
        // sign-in reports success.
        if (_strPlatformType == "1") {
            Send_Login();
        } else if (_strPlatformType == "2" || _strPlatformType == "3") {
            ServerManager* transport = Transport();
            if (!transport) return;
            if (transport->Host().IsSignIn(_strPlatformType)) {
                Send_Login();
            } else {
                platform::Ref<AppPlayManager> self = this;
                transport->Host().SignIn(_strPlatformType, [self](bool ok, std::string message) {
                    if (AppPlayManager* client = self.get()) client->PlatformLoginCheck(ok, message);
                });
            }
        }
    } else if (result == "10") {
        // Result 10 turns the search into a sign-up with the same pair, and Request_SignUp then
        // joins the normal path at Send_Login.
        Send_SignUp(_strPlatformID, _strPlatformType);
    } else {
        FunctionManager::Log("Search Fail");
        SignInFailed(r.Text("err_no"));
    }
}

// A failure here comes from the platform and not from a server reply, so no request is repeated.
// Its message is shown, and closing it returns to the login popup, where the player can choose
// again.
void AppPlayManager::PlatformLoginCheck(bool bSuccess, const std::string& strErrorMsg) {
    if (bSuccess) {
        Send_Login();
        return;
    }
    ServerManager* transport = Transport();
    if (!transport) return;
    platform::Ref<ServerManager> server = transport;
    transport->PopupOk("", strErrorMsg, [server] {
        if (server) server->Host().PopupOpen_Login();
    }, "");
}

void AppPlayManager::Request_SignUp(const std::string& strReply) {
    ServerReply r = ServerReply::Parse(strReply);
    if (!r.ok()) return OfferSignInRetry(r.error());
    std::string err = r.Text("err_no");
    if (r.Text("result") != "1") return SignInFailed(err);
    // The id must be set before Send_Login, which puts it in the request.
    ServerDefine::_gUserId = r.Text("user_id");
    ServerDefine::_gUserCode = r.Text("user_code");
    StorePlatform(_strPlatformID, _strPlatformType);
    Send_Login();
    ErrorMessage(err);
}

void AppPlayManager::Request_Login(const std::string& strReply) {
    ServerReply r = ServerReply::Parse(strReply);
    if (!r.ok()) return OfferSignInRetry(r.error());
    std::string err = r.Text("err_no");
    if (r.Text("result") != "1") {
        FunctionManager::Log("Login Fail");
        return SignInFailed(err);
    }
    // The server time starts the game clock and stamps the account: without it nothing goes on.
    const std::string datetime = r.Text("datetime");
    // Tested before the first assignment, so a reply with an unreadable time leaves the user code
    // and push settings as they were.
    if (!platform::DateTime::Parse(datetime)) return OfferSignInRetry("unreadable server time");
    ServerDefine::_gUserCode = r.Text("user_code");
    ServerDefine::_gPushGame = r.Text("push_game");
    ServerDefine::_gPushMarketing = r.Text("push_marketing");

    // Looks for this build among the listed apps. Store number and version must both match: for
    // store 2 with version "1.4", an entry with store 2 and "1.3" is passed over.
    if (const platform::Json* apps = r.Array("app_info_all")) {
        const std::string version = ServerDefine::GetAppVersion();
        for (const auto& app : *apps) {
            int32_t store = 0;
            // An entry whose store is not a number is skipped, and the search goes on with the
            // next one.
            if (!ServerReply::ToInt(ServerReply::TextOf(app, "app_store"), store)) continue;
            if (store != ServerDefine::GetStoreNo() || ServerReply::TextOf(app, "app_version") != version) continue;
            int32_t type = 0;
            if (ServerReply::ToInt(ServerReply::TextOf(app, "app_type"), type)) {
                ServerDefine::_gAppType = type;
                if (type == 3)
                    if (auto* players = PlayerDataManager::_this.get()) players->Init_AppReview();
            }
            // The first match ends the search even if its app_type could not be read; _gAppType
            // then keeps its value.
            break;
        }
    }

    if (const platform::Json* rows = r.Array("config_data")) {
        auto* store = ServerDataManager::_this.get();
        for (const auto& row : *rows) {
            ConfigData data;
            if (!ServerReply::ToInt(ServerReply::TextOf(row, "type"), data._iType)) {
                // A row is identified by its numeric type, so one without it is logged and left
                // out while the remaining rows are still taken.
                FunctionManager::LogError("configuration row without a type is skipped");
                continue;
            }
            data._strValue1 = ServerReply::TextOf(row, "value1");
            data._strValue2 = ServerReply::TextOf(row, "value2");
            data._strStartTime = ServerReply::TextOf(row, "start");
            data._strEndTime = ServerReply::TextOf(row, "end");
            if (store) store->SetConfigData(data);
        }
    }

    // The time is set before the next request goes out: a reply may come back within the post, and
    // the steps after it lead to building the account.
    FunctionManager::SetLoginTime(datetime);
    FunctionManager::TimerStart(datetime);
    FunctionManager::Log("Login Success");
    Send_CheckGameData();
    ErrorMessage(err);
}

// [SECTION] save data: CHECK_GAMEDATA, GET_GAMEDATA, SET_GAMEDATA

void AppPlayManager::Send_CheckGameData() {
    // Empties the list of an earlier sign-in; the reply to this request fills it again.
    _listGetGameDataType.clear();
    platform::OrderedJson j;
    j["user_id"] = ServerDefine::_gUserId;
    j["user_code"] = ServerDefine::_gUserCode;
    j["device_id"] = ServerDefine::GetDeviceID();
    PostSignIn(SERVER_STATE::CHECK_GAMEDATA, Dump(j), ServerDefine::_gGameSvr, &AppPlayManager::Recieve_CheckGameData);
}

// Compares the server's list of save parts with the device. GetPartsToDownload picks the parts to
// fetch, and IterMove_GetGameData then requests them one by one.
void AppPlayManager::Recieve_CheckGameData(const std::string& strReply) {
    ServerReply r = ServerReply::Parse(strReply);
    if (!r.ok()) return OfferSignInRetry(r.error());
    std::string err = r.Text("err_no");
    if (r.Text("result") != "1") return SignInFailed(err);
    std::vector<std::pair<int32_t, double>> versions;
    if (const platform::Json* parts = r.Array("game_data")) {
        for (const auto& part : *parts) {
            int32_t type = 0;
            double version = 0;
            // An entry that cannot be read stops the sign-in with the retry question, because it
            // might stand for a part the device has to fetch. A readable type outside the server
            // parts is merely skipped; kServerPartCount itself is already outside.
            if (!ServerReply::ToInt(ServerReply::TextOf(part, "data_type"), type) ||
                !ServerReply::ToNumber(ServerReply::TextOf(part, "data_version"), version))
                return OfferSignInRetry("unreadable part list entry");
            // The device files are never on the server; the walk must not stop at one.
            if (type < 0 || type >= kServerPartCount) {
                platform::LogWarning("AppPlayManager: part list entry of type {} is not a save part; skipped", type);
                continue;
            }
            versions.emplace_back(type, version);
        }
    }
    auto* store = ServerDataManager::_this.get();
    _listGetGameDataType = store ? store->GetPartsToDownload(versions) : std::vector<int32_t>{};
    // The index belongs to the new list and must be back at zero before the walk starts, or the
    // first parts would be left out.
    _iterGetGameData = 0;
    IterMove_GetGameData();
    ErrorMessage(err);
}

// Requests a single part and leaves _iterGetGameData alone, so a repeat from
// StopSignIn_RetryOrQuit does not shift the walk.
void AppPlayManager::Send_GetGameData(int32_t iType) {
    platform::OrderedJson j;
    j["user_id"] = ServerDefine::_gUserId;
    j["user_code"] = ServerDefine::_gUserCode;
    j["device_id"] = ServerDefine::GetDeviceID();
    j["data_type"] = std::to_string(iType);
    PostSignIn(SERVER_STATE::GET_GAMEDATA, Dump(j), ServerDefine::_gGameSvr, &AppPlayManager::Recieve_GetGameData);
}

void AppPlayManager::IterMove_GetGameData() {
    // The comparison also covers an index beyond the end. If InitData finds a part unusable after
    // the last download, fetching it again raises the index past the size, and the reply leads
    // straight back to the final steps below.
    if (_iterGetGameData < _listGetGameDataType.size()) {
        Send_GetGameData(_listGetGameDataType[_iterGetGameData]);
        return;
    }
    // Sent on the side: the steps below do not wait for its reply, and a failed count does not
    // stop the sign-in.
    Send_RecommendeeCount();
    auto* account = GameDataManager::_this.get();
    if (!account) {
        FunctionManager::LogError("no account model to build after the downloads");
        return;
    }
    if (!account->InitData()) return;  // the save store has said why (and offered the retry)
    // The loading scene opens after InitData has succeeded, so it starts with the account already
    // built.
    if (ServerManager* transport = Transport()) transport->Host().PopupOpen_LoadingScene();
}

void AppPlayManager::Recieve_GetGameData(const std::string& strReply) {
    ServerReply r = ServerReply::Parse(strReply);
    if (!r.ok()) return OfferSignInRetry(r.error());
    std::string err = r.Text("err_no");
    if (r.Text("result") != "1") return SignInFailed(err);
    int32_t type = 0;
    double version = 0;
    // The part number is taken from the reply, so it is checked against the range before the store
    // gets it. The same test rejects a version that is not a number.
    if (!ServerReply::ToInt(r.Text("data_type"), type) || !ServerReply::ToNumber(r.Text("data_version"), version) ||
        type < 0 || type >= kServerPartCount)
        return OfferSignInRetry("unreadable part download");
    auto* store = ServerDataManager::_this.get();
    bool taken = store && store->OnGameDataDownloaded(type, version, r.Text("game_data"));
    // A part the store does not take leaves the index where it is, and no further part is
    // requested here. With parts 2 and 5 listed, refusing 2 keeps the index at 0; taking it moves
    // the index to 1 and requests 5.
    if (taken) {
        ++_iterGetGameData;
        IterMove_GetGameData();
    }
    ErrorMessage(err);
}

// Asks the player what to do about a save part that cannot be used. A retry fetches just this part
// again, and its reply rejoins the walk through Recieve_GetGameData.
void AppPlayManager::StopSignIn_RetryOrQuit(int32_t iSaveType, const std::string& strReason) {
    ServerManager* transport = Transport();
    if (!transport) return;
    FunctionManager::Log("save part " + std::to_string(iSaveType) + " unusable: " + strReason);
    const ErrorCodeData* row = transport->GetErrorCodeData("x");
    platform::Ref<AppPlayManager> self = this;
    auto retry = [self, iSaveType] {
        AppPlayManager* client = self.get();
        if (!client) return;
        // The fault is cleared before sending, because the reply may arrive within the send and
        // should not meet the old fault.
        if (auto* store = ServerDataManager::_this.get()) store->ClearDownloadFault();
        client->Send_GetGameData(iSaveType);
    };
    platform::Ref<ServerManager> server = transport;
    transport->PopupYesNo(row ? row->Comment : "", row ? row->GetLocalText_Error_Desc() : strReason, retry,
                          [server] {
                              if (server) server->QuitApp();
                          },
                          row ? row->Button_1 : "", row ? row->Button_2 : "");
}

// Uses Post, not PostSignIn, so this request does not become signInCurrent_ and a sign-in retry
// cannot pick it up by mistake.
void AppPlayManager::Send_RecommendeeCount() {
    platform::OrderedJson j;
    j["user_id"] = ServerDefine::_gUserId;
    Post(SERVER_STATE::RECOMMEND_POPUP, Dump(j), ServerDefine::_gGameSvr, &AppPlayManager::Request_RecommendeeCount);
}

void AppPlayManager::Request_RecommendeeCount(const std::string& strReply) {
    ServerReply r = ServerReply::Parse(strReply);
    // An unreadable reply is dropped without a popup and the count keeps its old value. A good
    // reply without a list sets it to 0.
    if (!r.ok()) return;
    if (r.Text("result") == "1") {
        const platform::Json* list = r.Array("recommendee_list");
        ServerDefine::_gRecommendedPersonCount = list ? static_cast<int32_t>(list->size()) : 0;
    }
    ErrorMessage(r.Text("err_no"));
}

// Three queues describe the pending uploads, with one entry per upload in each: completion, parts
// for a repeat and refusal hook. They must grow and shrink together. With bRetry set the entry is
// already queued, so nothing is added and the actionSaveDataFinish argument is not used.
void AppPlayManager::Send_SetGameData(std::vector<SetGameDataInfo2> listData,
                                      std::function<void(bool)> actionSaveDataFinish, bool bRetry) {
    // The ids are read again at each send, so a repeated upload carries the current ids with the
    // parts it was queued with.
    _info.user_id = ServerDefine::_gUserId;
    _info.user_code = ServerDefine::_gUserCode;
    _info.device_id = ServerDefine::GetDeviceID();
    // Copied here because the list itself is moved into the retry queue below.
    _info.game_data = listData;
    if (!bRetry) {
        _listActionSaveData.push_back(std::move(actionSaveDataFinish));
        _listRetryData_SetGameData.push_back(std::move(listData));
        // An empty hook keeps the queues in step; without it, the hook of a later upload would be
        // run for this one.
        _listActionSaveRefused.emplace_back();
    }
    Post(SERVER_STATE::SET_GAMEDATA, SetGameDataRequestText(_info), ServerDefine::_gGameSvr,
         &AppPlayManager::Recieve_SetGameData);
}

void AppPlayManager::Send_SetGameDataRefusable(std::vector<SetGameDataInfo2> listData,
                                               std::function<void(bool)> actionSaveDataFinish,
                                               std::function<void()> actionRefused) {
    // Queued before the post: a reply may come back within it.
    _listActionSaveData.push_back(std::move(actionSaveDataFinish));
    // A copy, since the original is moved into the send below.
    _listRetryData_SetGameData.push_back(listData);
    _listActionSaveRefused.push_back(std::move(actionRefused));
    // Here true means that the entry is already queued, not that the upload is a repeat. The null
    // completion is ignored; the real one waits in the queue.
    Send_SetGameData(std::move(listData), nullptr, true);
}

// Sends the oldest entry again and leaves it queued. It goes when Recieve_SetGameData gets a reply
// that settles the upload.
void AppPlayManager::Retry_SetGameData() {
    if (_listRetryData_SetGameData.empty() || _listActionSaveData.empty()) return;
    Send_SetGameData(_listRetryData_SetGameData.front(), _listActionSaveData.front(), true);
}

void AppPlayManager::Recieve_SetGameData(const std::string& strReply) {
    // One request is in flight at a time, so this reply is the oldest pending upload's.
    auto dropOldest = [this] {
        if (!_listActionSaveData.empty()) _listActionSaveData.pop_front();
        if (!_listRetryData_SetGameData.empty()) _listRetryData_SetGameData.pop_front();
        if (!_listActionSaveRefused.empty()) _listActionSaveRefused.pop_front();
    };
    ServerReply r = ServerReply::Parse(strReply);
    if (!r.ok()) {
        // Whether the server kept the parts is unknown: the upload stays the oldest pending
        // one and the transport treats the reply as a failed attempt (repeats, then asks).
        FunctionManager::LogError("upload reply not readable: " + r.error());
        if (ServerManager* transport = Transport()) transport->RejectReply();
        return;
    }
    std::string err = r.Text("err_no");
    platform::Ref<AppPlayManager> self = this;
    auto retry = [self] {
        if (AppPlayManager* client = self.get()) client->Retry_SetGameData();
    };
    if (r.Text("result") == "1") {
        std::vector<std::pair<int32_t, double>> versions;
        if (const platform::Json* parts = r.Array("game_data")) {
            for (const auto& part : *parts) {
                int32_t type = 0;
                double version = 0;
                // A part whose type or version cannot be read is missing from the list given to
                // the store; the upload as a whole still counts as saved.
                if (ServerReply::ToInt(ServerReply::TextOf(part, "type"), type) &&
                    ServerReply::ToNumber(ServerReply::TextOf(part, "version"), version))
                    versions.emplace_back(type, version);
            }
        }
        std::function<void(bool)> completion;
        // The completion is taken out and the entry dropped before any outside code runs. That
        // code may start another upload, whose reply has to find its own entry at the front and
        // not this finished one.
        if (!_listActionSaveData.empty()) completion = std::move(_listActionSaveData.front());
        dropOldest();
        // The store learns the new versions first, so they are passed on before the completion
        // hears of the success.
        if (auto* store = ServerDataManager::_this.get()) store->OnGameDataSaved(versions);
        if (completion) completion(true);
        ErrorMessage(err, retry);
        return;
    }
    // The retry popup is open now, so the entry stays at the front, where Retry_SetGameData looks
    // for it.
    if (ErrorMessage(err, retry) == ServerErrorAction::RetryOrQuit) return;
    // Refused with no retry on offer: the caller that asked to hear of it chooses the way on.
    std::function<void()> refused;
    // The hook is moved out before the entry is dropped, so it can queue a new upload itself. The
    // completion goes with the entry and is not called. An upload sent through Send_SetGameData
    // has an empty hook, so nothing is called for it.
    if (!_listActionSaveRefused.empty()) refused = std::move(_listActionSaveRefused.front());
    dropOldest();
    if (refused) refused();
}

// [SECTION] error codes and restart

ServerErrorAction AppPlayManager::ErrorMessage(const std::string& strErrorNo, std::function<void()> actionRetry) {
    // For codes whose popup may simply close. SignInFailed calls ErrorPopup directly, because it
    // needs something to happen on closing.
    return ErrorPopup(strErrorNo, std::move(actionRetry), nullptr);
}

// Shows the popup that belongs to a code and returns its action, which tells the caller whether
// the player has a way on. Nothing means that no popup was opened, whether for want of a
// transport, of a table row or of an action.
ServerErrorAction AppPlayManager::ErrorPopup(const std::string& strErrorNo, std::function<void()> actionRetry,
                                             std::function<void()> actionClose) {
    ServerManager* transport = ServerManager::_this.get();
    if (!transport) return ServerErrorAction::Nothing;
    const ErrorCodeData* row = transport->GetErrorCodeData(strErrorNo);
    if (!row) return ServerErrorAction::Nothing;
    const ServerErrorAction action = GetServerErrorAction(strErrorNo);
    const std::string text = row->GetLocalText_Error_Desc();
    platform::Ref<AppPlayManager> self = this;
    platform::Ref<ServerManager> server = transport;
    auto quit = [server] {
        if (server) server->QuitApp();
    };
    // actionRetry is used for RetryOrQuit alone and actionClose for OkClose alone; restart and
    // quit codes ignore both. The callbacks hold Refs, so a button pressed after the client or
    // transport is gone does nothing.
    switch (action) {
        case ServerErrorAction::Nothing:
            break;
        case ServerErrorAction::OkRestart:
            transport->PopupOk(row->Comment, text, [self] {
                if (AppPlayManager* client = self.get()) client->AppRestart();
            }, row->Button_1);
            break;
        case ServerErrorAction::OkQuit:
            transport->PopupOk(row->Comment, text, quit, row->Button_1);
            break;
        case ServerErrorAction::RetryOrQuit:
            transport->PopupYesNo(row->Comment, text, std::move(actionRetry), quit, row->Button_1, row->Button_2);
            break;
        case ServerErrorAction::OkClose:
            transport->PopupOk(row->Comment, text, std::move(actionClose), row->Button_1);
            break;
    }
    return action;
}

void AppPlayManager::AppRestart() {
    // The World is fetched first, so the steps after Destroy do not have to reach it through this
    // component.
    platform::World& w = world();
    if (ServerManager* transport = ServerManager::_this.get()) transport->Shutdown();
    w.Destroy(gameObject());
    // The load is handed to the CoroutineManager and not run by this component, whose object has
    // just been given to Destroy. Without a manager or its updateMicroCoroutine, the title scene
    // is loaded by a direct call.
    CoroutineManager* scheduler = CoroutineManager::_this.get();
    if (scheduler && scheduler->updateMicroCoroutine)
        scheduler->StartUpdateCoroutine(IELoadTitle(&w));
    else
        w.scenes().LoadScene("TitleScene");
}

}  // namespace qm
