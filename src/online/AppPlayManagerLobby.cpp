// AppPlayManager: the lobby's requests (server time, configuration rows, account linking,
// notices, push, coupons, language, review page, mail and invitations).
#include <cstdio>

#include "foundation/core/FunctionManager.hpp"
#include "online/AppPlayManager.hpp"
#include "online/ServerManager.hpp"
#include "online/ServerReply.hpp"
#include "platform/core/World.hpp"
#include "progress/ServerDataManager.hpp"

namespace qm {

namespace {

// Gives an empty string while there is no ServerDataManager, so a request built that early still
// goes out, with an empty lang_code.
std::string Language() {
    auto* store = ServerDataManager::_this.get();
    return store ? store->Language() : std::string();
}

// Writes compact JSON on one line and keeps non-ASCII text as UTF-8. The replace handler turns
// invalid UTF-8 bytes into the replacement character; the default handler would throw on them, and
// a damaged id or code would then stop the request.
std::string Dump(const platform::OrderedJson& j) {
    return j.dump(-1, ' ', false, platform::Json::error_handler_t::replace);
}

// The ordered JSON keeps insertion order, so these two keys come first in a request and the keys a
// caller adds follow in the order they are assigned.
platform::OrderedJson UserAndDevice() {
    platform::OrderedJson j;
    j["user_id"] = ServerDefine::_gUserId;
    j["device_id"] = ServerDefine::GetDeviceID();
    return j;
}

// Unreadable text and a real "0" give the same result, so use this only where 0 is an acceptable
// fallback. Request_ConfigData calls ToInt directly because it has to tell the two apart.
int32_t IntOr0(const std::string& text) {
    int32_t value = 0;
    return ServerReply::ToInt(text, value) ? value : 0;
}

// A query value: every byte outside the unreserved set percent-encoded.
std::string QueryValue(const std::string& value) {
    std::string out;
    // The byte must be unsigned: a UTF-8 byte such as 0xC3 would be negative as a signed char, and
    // %02X would then print more than two digits.
    for (unsigned char c : value) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // Holds the percent sign, two hex digits and the terminator, so a space becomes %20
            // and the two bytes of é become %C3%A9.
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

// The search resumes after the inserted text, so a replacement that itself contains the
// placeholder is not expanded again. The placeholder must not be empty, because an empty one
// matches at every position and the loop would not end.
std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

}  // namespace

// [SECTION] TIME and CONFIG_DATA

void AppPlayManager::Send_GetServerTime(std::function<void()> action) {
    _actionServerTime = std::move(action);
    // Only the app version is sent, so this request does not depend on a signed-in user.
    platform::OrderedJson j;
    j["app_version"] = ServerDefine::GetAppVersion();
    Post(SERVER_STATE::TIME, Dump(j), ServerDefine::_gGameSvr, &AppPlayManager::Request_GetServerTime);
}

void AppPlayManager::Request_GetServerTime(const std::string& strReply) {
    ServerReply r = ServerReply::Parse(strReply);
    if (!r.ok()) return;
    if (r.Text("result") == "1") {
        // The timer starts before the completion runs, so the completion can already rely on the
        // server's time.
        FunctionManager::TimerStart(r.Text("datetime"));
        if (_actionServerTime) _actionServerTime();
    }
    ErrorMessage(r.Text("err_no"));
}

void AppPlayManager::Send_ConfigData(std::function<void()> actionFinish) {
    _actionConfigDataFinish = std::move(actionFinish);
    platform::OrderedJson j = UserAndDevice();
    j["lang_code"] = Language();
    Post(SERVER_STATE::CONFIG_DATA, Dump(j), ServerDefine::_gGameSvr, &AppPlayManager::Request_ConfigData);
}

void AppPlayManager::Request_ConfigData(const std::string& strReply) {
    ServerReply r = ServerReply::Parse(strReply);
    if (!r.ok()) return;
    if (r.Text("result") == "1") {
        // A successful reply without this array stores no rows but still runs the completion, so
        // the caller is not left waiting for configuration that does not exist.
        if (const platform::Json* rows = r.Array("config_data")) {
            auto* store = ServerDataManager::_this.get();
            for (const auto& row : *rows) {
                ConfigData data;
                // The type is the one field a row cannot do without. A row whose type is not a
                // number is skipped, and the rows after it are still read.
                if (!ServerReply::ToInt(ServerReply::TextOf(row, "type"), data._iType)) continue;
                data._strValue1 = ServerReply::TextOf(row, "value1");
                data._strValue2 = ServerReply::TextOf(row, "value2");
                data._strStartTime = ServerReply::TextOf(row, "start");
                data._strEndTime = ServerReply::TextOf(row, "end");
                if (store) store->SetConfigData(data);
            }
        }
        // Runs after the whole loop, so the caller finds every usable row of this reply already
        // handed to the store.
        if (_actionConfigDataFinish) _actionConfigDataFinish();
    }
    ErrorMessage(r.Text("err_no"));
}

// [SECTION] ASSIGN and NOTIFY

void AppPlayManager::Send_Assign(std::function<void(int32_t, std::string, std::string, std::string)> action,
                                 const std::string& strPlatformID, const std::string& strPlayformType) {
    _actionAssign = std::move(action);
    // The handler passes these two ids to the completion from the members and not from the reply.
    // A second call before the first reply therefore changes the ids that both replies report.
    _strPlatformID = strPlatformID;
    _strPlatformType = strPlayformType;
    platform::OrderedJson j = UserAndDevice();
    j["platform_id"] = strPlatformID;
    j["platform_type"] = strPlayformType;
    Post(SERVER_STATE::ASSIGN, Dump(j), ServerDefine::_gGameSvr, &AppPlayManager::Request_Assign);
}

// Translates the server's result into the caller's code: "1" becomes 0 with no error text, "100"
// becomes 1 and "0" becomes 2, the last two with the error number. Any other result calls nothing.
void AppPlayManager::Request_Assign(const std::string& strReply) {
    ServerReply r = ServerReply::Parse(strReply);
    if (!r.ok()) return;
    std::string result = r.Text("result");
    std::string err = r.Text("err_no");
    if (result == "1") {
        if (_actionAssign) _actionAssign(0, "", _strPlatformID, _strPlatformType);
    } else if (result == "100") {
        // Here the error number goes to the caller alone. ErrorMessage is not run, so the caller
        // decides how to respond to this outcome.
        if (_actionAssign) _actionAssign(1, err, _strPlatformID, _strPlatformType);
    } else if (result == "0") {
        if (_actionAssign) _actionAssign(2, err, _strPlatformID, _strPlatformType);
        ErrorMessage(err);
    }
}

void AppPlayManager::Send_Notify(std::function<void(std::vector<NotifyData>)> actionFinish) {
    _actionNotifyGameFinish = std::move(actionFinish);
    platform::OrderedJson j;
    j["store_type"] = ServerDefine::GetStoreNo();  // the one number sent as a JSON number
    j["app_version"] = ServerDefine::GetAppVersion();
    j["lang_code"] = Language();
    Post(SERVER_STATE::NOTIFY, Dump(j), ServerDefine::_gGameSvr, &AppPlayManager::Request_Notify);
}

void AppPlayManager::Request_Notify(const std::string& strReply) {
    ServerReply r = ServerReply::Parse(strReply);
    if (!r.ok()) return;
    if (r.Text("result") == "1") {
        // Stays empty when the reply has no notify array, and the completion still runs with it.
        // When the result is not "1" the completion is not called, so an empty list always means
        // success without notices.
        std::vector<NotifyData> list;
        if (const platform::Json* notices = r.Array("notify"))
            for (const auto& n : *notices)
                list.push_back({ServerReply::TextOf(n, "notify_no"), ServerReply::TextOf(n, "notify_url")});
        if (_actionNotifyGameFinish) _actionNotifyGameFinish(std::move(list));
    }
    ErrorMessage(r.Text("err_no"));
}

// [SECTION] PUSH_INFO, SET_ALARM, LANGUAGE, SET_COUPON, SET_REVIEW

void AppPlayManager::Send_PushInfo(const std::string& strPushId, int32_t iPushType) {
    // Push registration can come before sign-in has supplied the game server's address. The
    // request is then handed to a coroutine that calls this method again later.
    if (ServerDefine::_gGameSvr.empty()) {
        pushWait_ = StartCoroutine(IEWaitPushInfo(strPushId, iPushType));
        return;
    }
    platform::OrderedJson j = UserAndDevice();
    j["push_id"] = strPushId;
    j["push_type"] = std::to_string(iPushType);
    Post(SERVER_STATE::PUSH_INFO, Dump(j), ServerDefine::_gGameSvr, &AppPlayManager::Request_PushInfo);
}

// The push id is taken by value because the coroutine outlives the call that started it; a
// reference could dangle after the first co_yield. It checks once per resume until both the server
// address and the user id are set.
platform::Routine AppPlayManager::IEWaitPushInfo(std::string strPushId, int32_t iPushType) {
    while (ServerDefine::_gGameSvr.empty() || ServerDefine::_gUserId.empty()) co_yield nullptr;
    // The address is known to be set here, so this call goes straight to the post and does not
    // start another wait.
    Send_PushInfo(strPushId, iPushType);
}

void AppPlayManager::Request_PushInfo(const std::string& strReply) {
    ServerReply r = ServerReply::Parse(strReply);
    if (r.ok()) ErrorMessage(r.Text("err_no"));
}

// Sends the two settings as ServerDefine holds them now, so a caller has to store the new values
// there before calling.
void AppPlayManager::Send_SetAlarm() {
    platform::OrderedJson j = UserAndDevice();
    j["push_game"] = ServerDefine::_gPushGame;
    j["push_marketing"] = ServerDefine::_gPushMarketing;
    Post(SERVER_STATE::SET_ALARM, Dump(j), ServerDefine::_gGameSvr, &AppPlayManager::Request_SetAlarm);
}

void AppPlayManager::Request_SetAlarm(const std::string& strReply) {
    ServerReply r = ServerReply::Parse(strReply);
    if (r.ok()) ErrorMessage(r.Text("err_no"));
}

// Takes the code from the caller and not from the store, so a new language can be reported whether
// or not the store already holds it.
void AppPlayManager::Send_Language(const std::string& strLang) {
    platform::OrderedJson j = UserAndDevice();
    j["lang_code"] = strLang;
    Post(SERVER_STATE::LANGUAGE, Dump(j), ServerDefine::_gGameSvr, &AppPlayManager::Request_Language);
}

void AppPlayManager::Request_Language(const std::string& strReply) {
    ServerReply r = ServerReply::Parse(strReply);
    if (r.ok()) ErrorMessage(r.Text("err_no"));
}

void AppPlayManager::Send_SetCoupon(const std::string& strCouponNo, std::function<void(bool)> actionResult) {
    _actionResultCoupon = std::move(actionResult);
    platform::OrderedJson j = UserAndDevice();
    j["coupon_no"] = strCouponNo;
    j["lang_code"] = Language();
    Post(SERVER_STATE::SET_COUPON, Dump(j), ServerDefine::_gGameSvr, &AppPlayManager::Request_SetCoupon);
}

void AppPlayManager::Request_SetCoupon(const std::string& strReply) {
    ServerReply r = ServerReply::Parse(strReply);
    if (!r.ok()) return;
    // The completion hears only of success. Any other result is reported through ErrorMessage
    // alone, so a caller must not wait for a false.
    if (r.Text("result") == "1" && _actionResultCoupon) _actionResultCoupon(true);
    ErrorMessage(r.Text("err_no"));
}

// Opens a web page through the host instead of posting, so there is no reply handler and no
// completion. The work is done on a copy, which leaves the pattern intact for the next call.
void AppPlayManager::Send_SetReview() {
    std::string url = _strReviewPage;
    url = ReplaceAll(url, "{0}", ServerDefine::_gGameSvr);
    // The address in {0} goes in raw because its slashes and colon must survive, while the ids are
    // encoded. An encoded brace is %7B, so an id that contains "{2}" cannot be mistaken for a
    // placeholder by the later steps.
    url = ReplaceAll(url, "{1}", QueryValue(ServerDefine::_gUserId));
    url = ReplaceAll(url, "{2}", QueryValue(ServerDefine::GetDeviceID()));
    url = ReplaceAll(url, "{3}", std::to_string(ServerDefine::GetStoreNo()));
    if (ServerManager* transport = ServerManager::_this.get()) transport->Host().OpenURL(url);
}

// [SECTION] mail

void AppPlayManager::Send_ListMail(std::function<void(std::vector<MailData>, int32_t)> actionListMailFinish,
                                   const std::string& strSmallestMailNo) {
    _actionListMailFinish = std::move(actionListMailFinish);
    platform::OrderedJson j = UserAndDevice();
    j["msg_no"] = strSmallestMailNo;
    Post(SERVER_STATE::LIST_MAIL, Dump(j), ServerDefine::_gGameSvr, &AppPlayManager::Request_ListMail);
}

void AppPlayManager::Request_ListMail(const std::string& strReply) {
    ServerReply r = ServerReply::Parse(strReply);
    if (!r.ok()) return;
    std::string result = r.Text("result");
    if (result == "1") {
        // The server's own total, passed on separately from the list; it is not checked against
        // the number of mails in this reply.
        int32_t total = IntOr0(r.Text("total_cnt"));
        std::vector<MailData> list;
        if (const platform::Json* mails = r.Array("mail")) {
            for (const auto& m : *mails) {
                MailData mail;
                mail._strMailNo = ServerReply::TextOf(m, "msg_no");
                mail._iMailNew = IntOr0(ServerReply::TextOf(m, "msg_new"));
                mail._iMailType = IntOr0(ServerReply::TextOf(m, "msg_type"));
                mail._strMailData = ServerReply::TextOf(m, "msg_data");
                mail._strDateTime = ServerReply::TextOf(m, "reg_date");
                mail._strGift = ServerReply::TextOf(m, "gift");
                mail._strGiftType = ServerReply::TextOf(m, "gift_type");
                // The gifts are flat numbered keys, not an array: slot 2 reads gift2_type,
                // gift2_obj and gift2_qty.
                for (int slot = 1; slot <= 3; ++slot) {
                    const std::string prefix = "gift" + std::to_string(slot) + "_";
                    std::string type = ServerReply::TextOf(m, prefix + "type");
                    // Type "0" marks an unused slot. Skipping it leaves no gap in the list: with
                    // slots 1 and 3 filled, the rewards sit at indexes 0 and 1, so an index does
                    // not tell the slot.
                    if (type == "0") continue;
                    MailRewardData gift;
                    gift._iGiftType = IntOr0(type);
                    gift._strGiftObj = ServerReply::TextOf(m, prefix + "obj");
                    gift._iGiftQty = IntOr0(ServerReply::TextOf(m, prefix + "qty"));
                    mail._listMailReward.push_back(std::move(gift));
                }
                list.push_back(std::move(mail));
            }
        }
        if (_actionListMailFinish) _actionListMailFinish(std::move(list), total);
    } else if (result == "0") {
        // A refusal still completes the request, with an empty list and a total of 0, before
        // ErrorMessage deals with the error number. Results other than "1" and "0" leave the
        // completion uncalled.
        if (_actionListMailFinish) _actionListMailFinish({}, 0);
    }
    ErrorMessage(r.Text("err_no"));
}

void AppPlayManager::Send_DeleteMail(std::function<void(MailData)> actionMail, const MailData& mailData) {
    _actionDeleteFinish = std::move(actionMail);
    // A copy is kept because the completion receives the whole mail, while the request carries
    // only its number. It also stays valid if the caller's list changes before the reply arrives.
    _deleteMailData = mailData;
    platform::OrderedJson j = UserAndDevice();
    j["msg_no"] = mailData._strMailNo;
    Post(SERVER_STATE::DEL_MAIL, Dump(j), ServerDefine::_gGameSvr, &AppPlayManager::Request_DeleteMail);
}

void AppPlayManager::Request_DeleteMail(const std::string& strReply) {
    ServerReply r = ServerReply::Parse(strReply);
    if (!r.ok()) return;
    if (r.Text("result") == "1" && _actionDeleteFinish) _actionDeleteFinish(_deleteMailData);
    ErrorMessage(r.Text("err_no"));
}

void AppPlayManager::Send_NewMailCheck(std::function<void(bool, bool)> actionFinish) {
    _actionNewMailFinish = std::move(actionFinish);
    Post(SERVER_STATE::NEW_MAIL, Dump(UserAndDevice()), ServerDefine::_gGameSvr,
         &AppPlayManager::Request_NewMailCheck);
}

void AppPlayManager::Request_NewMailCheck(const std::string& strReply) {
    ServerReply r = ServerReply::Parse(strReply);
    if (!r.ok()) return;
    // The first flag needs exactly "1". The second turns a count into yes or no: "3" gives true,
    // while "0" or unreadable text gives false.
    if (r.Text("result") == "1" && _actionNewMailFinish)
        _actionNewMailFinish(r.Text("new_mail") == "1", IntOr0(r.Text("new_recommendee_count")) > 0);
    ErrorMessage(r.Text("err_no"));
}

// [SECTION] invitations

void AppPlayManager::Send_RecommendUser(const std::string& strCode, std::function<void(bool)> actionResult) {
    _actionRecommendUser = std::move(actionResult);
    platform::OrderedJson j;
    j["user_id"] = ServerDefine::_gUserId;
    j["recommend_code"] = strCode;
    Post(SERVER_STATE::INPUT_RECOMMEND, Dump(j), ServerDefine::_gGameSvr, &AppPlayManager::Request_RecommendUser);
}

void AppPlayManager::Request_RecommendUser(const std::string& strReply) {
    ServerReply r = ServerReply::Parse(strReply);
    if (!r.ok()) return;
    std::string result = r.Text("result");
    // Both outcomes reach the caller here, true for "1" and false for "0", unlike the coupon's
    // completion.
    if (_actionRecommendUser && (result == "1" || result == "0")) _actionRecommendUser(result == "1");
    ErrorMessage(r.Text("err_no"));
}

void AppPlayManager::Send_RecommendPopup(
    std::function<void(std::string, std::vector<InviteData>)> actionRecommendPopupResult) {
    _actionRecommendPopupResult = std::move(actionRecommendPopupResult);
    platform::OrderedJson j;
    j["user_id"] = ServerDefine::_gUserId;
    Post(SERVER_STATE::RECOMMEND_POPUP, Dump(j), ServerDefine::_gGameSvr, &AppPlayManager::Request_RecommendPopup);
}

void AppPlayManager::Request_RecommendPopup(const std::string& strReply) {
    ServerReply r = ServerReply::Parse(strReply);
    if (!r.ok()) return;
    if (r.Text("result") == "1") {
        std::vector<InviteData> list;
        if (const platform::Json* people = r.Array("recommendee_list"))
            for (const auto& p : *people)
                list.push_back({ServerReply::TextOf(p, "user_code"), ServerReply::TextOf(p, "chapter"),
                                ServerReply::TextOf(p, "badge") == "1", ServerReply::TextOf(p, "base_character")});
        // The count must be taken before the list is moved away below, and it is set before the
        // completion so that the completion can read it. A successful reply without a list sets it
        // to 0; a failed one leaves the earlier count.
        ServerDefine::_gRecommendedPersonCount = static_cast<int32_t>(list.size());
        if (_actionRecommendPopupResult) _actionRecommendPopupResult(r.Text("recommend_code"), std::move(list));
    }
    ErrorMessage(r.Text("err_no"));
}

void AppPlayManager::Send_RecommendPopupClose() {
    platform::OrderedJson j;
    j["user_id"] = ServerDefine::_gUserId;
    Post(SERVER_STATE::RECOMMEND_CLOSEPOPUP, Dump(j), ServerDefine::_gGameSvr,
         &AppPlayManager::Request_RecommendPopupClose);
}

// Nothing waits for this reply, so a readable one only has its error number handled.
void AppPlayManager::Request_RecommendPopupClose(const std::string& strReply) {
    ServerReply r = ServerReply::Parse(strReply);
    if (r.ok()) ErrorMessage(r.Text("err_no"));
}

}  // namespace qm
