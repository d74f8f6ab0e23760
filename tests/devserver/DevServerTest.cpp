/*
 * Checks the development server from the client's side: request JSON is encoded with the settings'
 * code table, posted as a form, and the reply is unframed, decoded and parsed. The code table is
 * process-wide, so it has to be set before anything is encoded or decoded. The fixture's tests
 * share one way of calling pages on an in-memory server with a fixed clock. The others build
 * servers of their own to change a limit, reopen a database, kill the process or send bytes that a
 * proper client would not.
 */
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "devserver/DevServer.hpp"
#include "foundation/ServerTextEncoding.hpp"
#include "platform/io/HttpClient.hpp"

namespace {

using Json = nlohmann::ordered_json;

// Applies a JSON merge patch to a copy, so the caller's request stays as it was. A null in the
// patch removes the key, and an array replaces the old one whole: patching user_code with nullptr
// gives a request without that field.
Json With(Json base, const Json& patch) {
    base.merge_patch(patch);
    return base;
}

// Loads the settings that ship with the content, so the tests encode with the same code table as
// the server they call.
qm::ServerSettings Settings() {
    auto s = qm::ServerSettings::Load(qm::ServerSettings::DefaultPath(std::filesystem::path(QM_SOURCE_DIR) / "content"));
    EXPECT_TRUE(s);
    return *s;
}

// By default the database lives in memory and goes with the server, so tests do not see each
// other's accounts.
devserver::Options TestOptions(std::filesystem::path database = ":memory:") {
    devserver::Options o;
    o.database = std::move(database);
    o.settings = Settings();
    // A fixed clock lets replies be compared as exact text and decides which notices are current.
    o.now = [] { return std::string("2024-05-01 12:00:00"); };
    o.seed = 7;
    return o;
}

// One exchange through the platform client, polled the way the frame loop polls it.
platform::HttpResponse Post(platform::HttpClient& client, const std::string& url, const std::string& json,
                            int timeoutSeconds = 10) {
    // The size field sent below is the length of this encoded text, not of the JSON.
    std::string data = qm::Base64Manager::Base64Encoding(json);
    platform::HttpRequest request;
    request.url = url;
    request.form.Add("data", data).Add("size", std::to_string(data.size()));
    request.timeoutSeconds = timeoutSeconds;
    // Filled by the callback, which refers to this local; the loop therefore keeps polling until
    // the reply is in.
    std::optional<platform::HttpResponse> got;
    client.PostForm(std::move(request), [&](const platform::HttpResponse& r) { got = r; });
    // 3000 rounds of 5 ms are at least 15 seconds, more than the default timeout of 10, so the
    // client's own timeout answer arrives before the loop gives up.
    for (int i = 0; i < 3000 && !got; ++i) {
        client.Poll();
        if (!got) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(got) << "no reply from " << url;
    // With no reply the caller gets a default response, and its own checks fail instead of reading
    // an empty optional.
    return got.value_or(platform::HttpResponse{});
}

// A database file and its write-ahead log's side files.
void RemoveDatabase(const std::filesystem::path& file) {
    // The empty suffix is the database file itself. Removing a file that is not there is no error,
    // so this serves both before and after a run.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(file.string() + suffix);
}

// GoogleTest makes a new object for each test, so every test starts with an empty store, no
// injected faults and request counts at zero.
class DevServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first because Call() encodes and decodes with this table.
        ASSERT_TRUE(qm::Base64Manager::SetCodeTable(Settings().base64CodeTable));
        std::string error;
        // Port 0 lets the system pick a free port, so runs side by side do not collide. baseUrl()
        // is read only after this.
        ASSERT_TRUE(server.Start(0, &error)) << error;
    }

    // The decoded reply JSON of a page; fails the test when the reply is not a good one.
    Json Call(const std::string& page, const Json& request) {
        // Each layer is checked in turn: the HTTP result, the frame around the reply, the encoding
        // and then the JSON. The checks are not fatal, so one bad reply may report several of
        // them, the first being the one to look at.
        auto r = Post(client, server.baseUrl() + page, request.dump());
        EXPECT_EQ(r.result, platform::HttpResult::Success) << page << ": " << r.error;
        auto frame = qm::ServerReplyFrame::Unframe(r.body);
        EXPECT_TRUE(frame.good) << page << ": " << frame.error;
        auto decoded = qm::Base64Manager::TryBase64Decoding(frame.data);
        EXPECT_TRUE(decoded.ok()) << decoded.error;
        // Exceptions are off; text that does not parse gives a value that is no object, which the
        // next line reports.
        auto j = Json::parse(decoded.text, nullptr, false);
        EXPECT_TRUE(j.is_object()) << decoded.text;
        return j;
    }

    struct Identity {
        std::string userId, userCode;
    };
    // The platform type is fixed at "1", so a later search for the account must use that type with
    // the same platform id.
    Identity SignUp(const std::string& platformId) {
        Json r = Call("2_signup.php", {{"platform_id", platformId}, {"platform_type", "1"}, {"lang_code", "ko"}});
        EXPECT_EQ(r["result"], "1");
        return {r["user_id"], r["user_code"]};
    }
    // The three fields by which the save-data pages are told who is asking. Tests add to the
    // result or patch it with With().
    Json Ids(const Identity& who) { return {{"user_id", who.userId}, {"user_code", who.userCode}, {"device_id", "dev-1"}}; }

    // Declared before the client, so the client is destroyed first, while the server still exists.
    devserver::Server server{TestOptions()};
    platform::HttpClient client;
};

TEST_F(DevServerTest, SignUpSearchAndLogin) {
    Json search = {{"platform_id", "device-A"}, {"platform_type", "1"}};
    // Result "10" says that no account has this platform id yet. The same request answers "1"
    // after the sign-up, and a second sign-up with the same id and type is refused with error 12.
    EXPECT_EQ(Call("2_search.php", search)["result"], "10");
    Identity me = SignUp("device-A");
    EXPECT_FALSE(me.userId.empty());
    EXPECT_EQ(me.userCode.size(), 8u);

    Json found = Call("2_search.php", search);
    EXPECT_EQ(found["result"], "1");
    EXPECT_EQ(found["user_id"], me.userId);
    EXPECT_EQ(Call("2_signup.php", {{"platform_id", "device-A"}, {"platform_type", "1"}})["err_no"], "12");

    Json login = Call("3_app_login.php", {{"user_id", me.userId}, {"device_id", "dev-1"}, {"store_type", "1"},
                                          {"app_version", "1.0.0"}, {"lang_code", "ko"}});
    EXPECT_EQ(login["result"], "1");
    EXPECT_EQ(login["err_no"], "0");
    EXPECT_EQ(login["user_code"], me.userCode);
    EXPECT_EQ(login["datetime"], "2024-05-01 12:00:00");
    EXPECT_EQ(login["app_info_all"][0]["app_version"], "1.0.0");
    EXPECT_GE(login["config_data"].size(), 10u);
    EXPECT_EQ(login["config_data"][0]["type"], "1");

    // The form reached the server as two fields, "data" then "size".
    auto last = server.requests().back();
    ASSERT_EQ(last.form.size(), 2u);
    EXPECT_EQ(last.form[0].first, "data");
    EXPECT_EQ(last.form[1].first, "size");
    // The log keeps the decoded JSON next to the raw form fields, so a test can look at both.
    EXPECT_EQ(Json::parse(last.json)["user_id"], me.userId);
}

TEST_F(DevServerTest, UpdateAndIssuePages) {
    Json ids = {{"store_type", "1"}, {"app_version", "1.0.0"}, {"lang_code", "en"}};
    Json update = Call("1_update.php", ids);
    EXPECT_EQ(update["result"], "1");
    // The server names itself as the game server, so a client that follows the reply stays on this
    // port.
    EXPECT_EQ(update["game_svr"], server.baseUrl());
    EXPECT_EQ(Call("1_issue.php", ids)["result"], "101");
    // Changes the running server: the same request that answered "101" a line earlier now gets the
    // issue with its button and address.
    server.SetIssue({true, "1", "0", "https://www.quenmark.example/issue.html"});
    Json issue = Call("1_issue.php", ids);
    EXPECT_EQ(issue["result"], "1");
    EXPECT_EQ(issue["btn_ok"], "1");
    EXPECT_EQ(issue["url"], "https://www.quenmark.example/issue.html");
}

TEST_F(DevServerTest, SaveDataVersionsGrowWithEachUpload) {
    Identity me = SignUp("device-B");
    Json check = Call("5_chk_gamedata.php", Ids(me));
    // There are ten parts, types 0 to 9, and a new account has them all at version "0" before
    // anything is uploaded.
    ASSERT_EQ(check["game_data"].size(), 10u);
    for (const auto& e : check["game_data"]) EXPECT_EQ(e["data_version"], "0");

    Json all = Ids(me);
    // game_data does not exist yet; the first push_back turns the null value into an array.
    for (int t = 0; t < 10; ++t)
        all["game_data"].push_back({{"type", std::to_string(t)}, {"data", "{\"_iPart\":" + std::to_string(t) + "}"}});
    Json set = Call("5_set_gamedata.php", all);
    EXPECT_EQ(set["result"], "1");
    ASSERT_EQ(set["game_data"].size(), 10u);
    // The upload's reply calls the number "version", while the check page calls it "data_version".
    for (const auto& e : set["game_data"]) EXPECT_EQ(e["version"], "1");

    // A second upload of parts 0 and 4 alone: these go to "2" and the other eight must stay at
    // "1". The version belongs to the part, not to the account.
    Json two = Ids(me);
    two["game_data"] = Json::array({{{"type", "0"}, {"data", "{\"_iGold\":5}"}},
                                    {{"type", "4"}, {"data", "{\"_strName\":\"용사\"}"}}});
    Json set2 = Call("5_set_gamedata.php", two);
    EXPECT_EQ(set2["game_data"][0]["version"], "2");
    EXPECT_EQ(set2["game_data"][1]["version"], "2");

    check = Call("5_chk_gamedata.php", Ids(me));
    for (const auto& e : check["game_data"])
        EXPECT_EQ(e["data_version"], e["data_type"] == "0" || e["data_type"] == "4" ? "2" : "1");

    Json get = Ids(me);
    get["data_type"] = "4";
    Json part = Call("5_get_gamedata.php", get);
    EXPECT_EQ(part["data_type"], "4");
    EXPECT_EQ(part["data_version"], "2");
    // The stored text comes back as it was sent, including its non-ASCII characters.
    EXPECT_EQ(part["game_data"], "{\"_strName\":\"용사\"}");
}

TEST_F(DevServerTest, RefusesWrongIdentityAndBadParts) {
    Identity me = SignUp("device-C");
    Identity other = SignUp("device-D");
    Json upload = Ids(me);
    upload["game_data"] = Json::array({{{"type", "1"}, {"data", "{\"_iEnergy\":3}"}}});
    Json getPart = Ids(me);
    getPart["data_type"] = "1";

    // The groups of refusals are told apart by number. A code that is wrong, missing or from
    // another account gives "1"; a user id that is unknown or no number gives "11"; a part whose
    // data is not JSON, or whose type is past 9, gives "42". Each request differs from a good one
    // in a single field, except the mail request, which is written out.
    struct Case {
        const char* page;
        Json request;
        const char* errNo;
    } cases[] = {
        {"5_chk_gamedata.php", With(Ids(me), {{"user_code", other.userCode}}), "1"},
        {"5_set_gamedata.php", With(upload, {{"user_code", "WRONG"}}), "1"},
        {"5_set_gamedata.php", With(upload, {{"user_id", other.userId}}), "1"},
        {"5_get_gamedata.php", With(getPart, {{"user_code", nullptr}}), "1"},
        {"5_chk_gamedata.php", With(Ids(me), {{"user_id", "999999"}}), "11"},
        {"9_new_mail.php", {{"user_id", "abc"}}, "11"},
        {"5_set_gamedata.php",
         With(upload, {{"game_data", Json::array({{{"type", "1"}, {"data", "not json"}}})}}), "42"},
        {"5_set_gamedata.php",
         With(upload, {{"game_data", Json::array({{{"type", "10"}, {"data", "{}"}}})}}), "42"},
    };
    for (const auto& c : cases) {
        Json r = Call(c.page, c.request);
        EXPECT_EQ(r["result"], "0") << c.page << " " << c.request.dump();
        EXPECT_EQ(r["err_no"], c.errNo) << c.page << " " << c.request.dump();
    }
    // Nothing of the refused uploads was stored.
    Json check = Call("5_chk_gamedata.php", Ids(me));
    // The versions show it: a stored part would have moved off "0".
    for (const auto& e : check["game_data"]) EXPECT_EQ(e["data_version"], "0");
}

TEST_F(DevServerTest, InjectedFaultsReachTheClient) {
    Identity me = SignUp("device-E");
    const std::string url = server.baseUrl() + "5_chk_gamedata.php";
    const std::string body = Json(Ids(me)).dump();

    // The delay of 4 seconds is longer than the 1 second the client waits, so the client gives up
    // by itself. Times(1) spends the fault on this request and leaves the page normal for the next
    // one.
    server.InjectFault("5_chk_gamedata.php", devserver::Fault::Delay(4000).Times(1));
    auto slow = Post(client, url, body, 1);
    EXPECT_TRUE(slow.networkError());
    EXPECT_TRUE(slow.timedOut);
    // No status line arrived in time, so the status stays 0, unlike the 503 below, which is a
    // complete HTTP answer.
    EXPECT_EQ(slow.status, 0);

    server.InjectFault("5_chk_gamedata.php", devserver::Fault::Status(503).Times(1));
    auto status = Post(client, url, body);
    EXPECT_TRUE(status.httpError());
    EXPECT_EQ(status.status, 503);

    // Here HTTP succeeds and the damage lies one layer further in, so it shows only when the reply
    // is unframed.
    server.InjectFault("5_chk_gamedata.php", devserver::Fault::Framing().Times(1));
    auto framing = Post(client, url, body);
    EXPECT_EQ(framing.result, platform::HttpResult::Success);
    auto frame = qm::ServerReplyFrame::Unframe(framing.body);
    EXPECT_FALSE(frame.good);
    EXPECT_NE(frame.error.find("does not match"), std::string::npos) << frame.error;

    server.InjectFault("5_chk_gamedata.php", devserver::Fault::Raw("ret=0,size=0,data=").Times(1));
    EXPECT_FALSE(qm::ServerReplyFrame::Unframe(Post(client, url, body).body).good);

    // A chosen failure: the page takes no effect and says what the test asked for, as long
    // as the fault stays.
    server.InjectFault("5_set_gamedata.php", devserver::Fault::Reply("0", "23"));
    Json upload = Ids(me);
    upload["game_data"] = Json::array({{{"type", "2"}, {"data", "{}"}}});
    // The fault has no Times() limit, so it must hold for each of the four calls and not only for
    // the first.
    for (int i = 0; i < 4; ++i) {
        Json r = Call("5_set_gamedata.php", upload);
        EXPECT_EQ(r["result"], "0");
        EXPECT_EQ(r["err_no"], "23");
    }
    // Requests answered by a fault still count.
    EXPECT_EQ(server.RequestCount("5_set_gamedata.php"), 4);
    // A success with an error number: the page works and the number changes.
    server.InjectFault("5_set_gamedata.php", devserver::Fault::Reply("1", "1").Times(1));
    // The new fault takes the place of the standing one. The upload is stored this time, and its
    // version is "1" although four came before it, which shows that the refused ones left no
    // trace. The call after it gets error "0", so the fault was spent.
    Json ok = Call("5_set_gamedata.php", upload);
    EXPECT_EQ(ok["result"], "1");
    EXPECT_EQ(ok["err_no"], "1");
    EXPECT_EQ(ok["game_data"][0]["version"], "1");
    EXPECT_EQ(Call("5_set_gamedata.php", upload)["err_no"], "0");

    // Everything back to normal once the faults are spent.
    EXPECT_EQ(Call("5_chk_gamedata.php", Ids(me))["result"], "1");
}

TEST_F(DevServerTest, MailCouponsAndInvitations) {
    Identity me = SignUp("device-F");
    Json ids = {{"user_id", me.userId}, {"device_id", "dev-1"}};

    Json fresh = Call("9_new_mail.php", ids);
    EXPECT_EQ(fresh["new_mail"], "1");
    EXPECT_EQ(fresh["new_recommendee_count"], "0");
    // Message number "0" asks for the whole mailbox. Reading the list also clears the new-mail
    // mark, which is why the count taken just after it is "0".
    Json list = Call("9_list_mail.php", With(ids, {{"msg_no", "0"}}));
    EXPECT_EQ(list["result"], "1");
    EXPECT_EQ(list["total_cnt"], "1");
    ASSERT_EQ(list["mail"].size(), 1u);
    Json welcome = list["mail"][0];
    EXPECT_EQ(welcome["gift1_type"], "11");
    EXPECT_EQ(welcome["gift2_type"], "21");
    EXPECT_EQ(welcome["gift3_type"], "0");
    EXPECT_EQ(Call("9_new_mail.php", ids)["new_mail"], "0");

    // The order matters: the first entry uses the coupon up, so the same number then fails with
    // 402. An unknown number gives 401; a malformed or empty one gives 407.
    struct Coupon {
        const char* no;
        const char* result;
        const char* errNo;
    } coupons[] = {{"WELCOME2020", "1", "0"}, {"WELCOME2020", "0", "402"}, {"NOSUCH", "0", "401"},
                   {"bad code!", "0", "407"}, {"", "0", "407"}};
    for (const auto& c : coupons) {
        Json r = Call("8_set_coupon.php", With(ids, {{"coupon_no", c.no}, {"lang_code", "ko"}}));
        EXPECT_EQ(r["result"], c.result) << c.no;
        EXPECT_EQ(r["err_no"], c.errNo) << c.no;
    }
    // The coupon's reward arrives as mail.
    list = Call("9_list_mail.php", With(ids, {{"msg_no", "0"}}));
    EXPECT_EQ(list["total_cnt"], "2");
    // The newest mail comes first, so the coupon's mail is at index 0 and the welcome mail has
    // moved to index 1.
    std::string couponMail = list["mail"][0]["msg_no"];
    EXPECT_EQ(list["mail"][0]["gift1_type"], "21");
    // A number held answers that mail and every later one (the mailbox refreshes and appends).
    Json upward = Call("9_list_mail.php", With(ids, {{"msg_no", welcome["msg_no"]}}));
    ASSERT_EQ(upward["mail"].size(), 2u);
    EXPECT_EQ(upward["mail"][0]["msg_no"], couponMail);
    EXPECT_EQ(upward["mail"][1]["msg_no"], welcome["msg_no"]);
    Json newest = Call("9_list_mail.php", With(ids, {{"msg_no", couponMail}}));
    ASSERT_EQ(newest["mail"].size(), 1u);
    EXPECT_EQ(newest["mail"][0]["msg_no"], couponMail);

    Json del = With(ids, {{"msg_no", couponMail}});
    EXPECT_EQ(Call("9_del_mail.php", del)["result"], "1");
    // Deleting the same mail again is an error, not a silent success.
    EXPECT_EQ(Call("9_del_mail.php", del)["err_no"], "504");
    EXPECT_EQ(Call("9_list_mail.php", With(ids, {{"msg_no", "0"}}))["total_cnt"], "1");

    // Invitations.
    Identity friendOf = SignUp("device-G");
    Json hisIds = {{"user_id", friendOf.userId}};
    // Also in order, all entered by the second player: a code nobody has, the player's own code, a
    // good one, and the same good one again, which is refused because a code has already been
    // taken.
    struct Invite {
        std::string code;
        const char* result;
        const char* errNo;
    } invites[] = {{"NOPE0000", "0", "501"}, {friendOf.userCode, "0", "502"}, {me.userCode, "1", "0"},
                   {me.userCode, "0", "503"}};
    for (const auto& c : invites) {
        Json r = Call("10_input_recommend.php", With(hisIds, {{"recommend_code", c.code}}));
        EXPECT_EQ(r["result"], c.result) << c.code;
        EXPECT_EQ(r["err_no"], c.errNo) << c.code;
    }
    // The inviter's popup is filled from the invited player's save data. The chapter comes from
    // part 4, and the base character is the entry of part 3 whose _bUse is true: "1002", not the
    // first one listed.
    Json progress = {{"user_id", friendOf.userId}, {"user_code", friendOf.userCode}, {"device_id", "d"}};
    progress["game_data"] = Json::array(
        {{{"type", "4"}, {"data", "{\"_iFinalClearChapter\":3}"}},
         {{"type", "3"}, {"data", "{\"_listChar\":[{\"_strNo\":\"1001\",\"_bUse\":false},{\"_strNo\":\"1002\",\"_bUse\":true}]}"}}});
    EXPECT_EQ(Call("5_set_gamedata.php", progress)["result"], "1");

    // The accepted invitation shows to the inviter as one new entry. Closing the popup clears the
    // count, not the list page alone.
    EXPECT_EQ(Call("9_new_mail.php", ids)["new_recommendee_count"], "1");
    Json popup = Call("10_recommend_popup.php", {{"user_id", me.userId}});
    EXPECT_EQ(popup["recommend_code"], "") << "the code this player entered: none";
    EXPECT_EQ(Call("10_recommend_popup.php", hisIds)["recommend_code"], me.userCode);
    ASSERT_EQ(popup["recommendee_list"].size(), 1u);
    EXPECT_EQ(popup["recommendee_list"][0]["user_code"], friendOf.userCode);
    EXPECT_EQ(popup["recommendee_list"][0]["chapter"], "3");
    EXPECT_EQ(popup["recommendee_list"][0]["badge"], "1");
    EXPECT_EQ(popup["recommendee_list"][0]["base_character"], "1002");
    EXPECT_EQ(Call("10_recommend_closepopup.php", {{"user_id", me.userId}})["result"], "1");
    EXPECT_EQ(Call("9_new_mail.php", ids)["new_recommendee_count"], "0");
}

TEST_F(DevServerTest, AccountSettingsPages) {
    Identity me = SignUp("device-H");
    Identity other = SignUp("device-I");
    Json ids = {{"user_id", me.userId}, {"device_id", "dev-1"}};

    EXPECT_EQ(Call("7_get_time.php", {{"app_version", "1.0.0"}})["datetime"], "2024-05-01 12:00:00");
    // Both pages must give the same number of config entries; the test does not fix what that
    // number is.
    EXPECT_EQ(Call("7_get_config.php", With(ids, {{"lang_code", "ko"}}))["config_data"].size(),
              Call("3_app_login.php", ids)["config_data"].size());
    EXPECT_EQ(Call("7_push_info.php", With(ids, {{"push_id", "token"}, {"push_type", "3"}}))["result"], "1");
    EXPECT_EQ(Call("7_set_alarm.php", With(ids, {{"push_game", "0"}, {"push_marketing", "1"}}))["result"], "1");
    EXPECT_EQ(Call("7_set_language.php", With(ids, {{"lang_code", "jp"}}))["result"], "1");
    // Logging in again reads the two alarm settings back, which shows that they were stored with
    // the account.
    Json login = Call("3_app_login.php", ids);
    EXPECT_EQ(login["push_game"], "0");
    EXPECT_EQ(login["push_marketing"], "1");

    // The fixed clock reads 2024-05-01, inside the first notice's period and after the second
    // one's end, so only the first may be listed.
    server.AddNotice({0, "https://www.quenmark.example/n1.html", "", "2024-01-01 00:00:00", "2025-01-01 00:00:00"});
    server.AddNotice({0, "https://www.quenmark.example/old.html", "", "2020-01-01 00:00:00", "2021-01-01 00:00:00"});
    // The store type is sent as a number here, while other tests send a string; the page has to
    // take it.
    Json notify = Call("4_notify.php", {{"store_type", 1}, {"app_version", "1.0.0"}, {"lang_code", "en"}});
    ASSERT_EQ(notify["notify"].size(), 1u);
    EXPECT_EQ(notify["notify"][0]["notify_url"], "https://www.quenmark.example/n1.html");

    Json link = With(ids, {{"platform_id", "google-1"}, {"platform_type", "2"}});
    EXPECT_EQ(Call("7_assign.php", link)["result"], "1");
    // After the link the new platform id leads to the old account. Linking it to a second account
    // is then answered with result "100", and a platform type of 7 with error 17.
    EXPECT_EQ(Call("2_search.php", {{"platform_id", "google-1"}, {"platform_type", "2"}})["user_id"], me.userId);
    EXPECT_EQ(Call("7_assign.php", With(link, {{"user_id", other.userId}}))["result"], "100");
    EXPECT_EQ(Call("7_assign.php", With(link, {{"platform_type", "7"}}))["err_no"], "17");
}

// A large account's inventory part: 1,000 equipment items, some hundred kilobytes.
std::string LargeInventory() {
    // The values cycle so that the entries differ, and only the first six are marked as in use.
    Json equip = Json::array();
    for (int i = 0; i < 1000; ++i)
        equip.push_back({{"_strNo", std::to_string(41010101 + i % 500)}, {"_iGroup", 100 + i % 50}, {"_iClass", i % 6 + 1},
                         {"_iLv", i % 60 + 1}, {"_iEquipPart", i % 5 + 1}, {"_bUse", i < 6}, {"_iLeftRight", 0}});
    return Json{{"_listSaveData_Equip", equip}, {"_listSaveData_Mat", Json::array()}}.dump();
}

TEST_F(DevServerTest, LargeAccountUploadsAndDownloadsWhole) {
    Identity me = SignUp("device-L");
    Json upload = Ids(me);
    const std::string inven = LargeInventory();
    // Guards the test itself: with a small part it would pass without trying a large body.
    ASSERT_GT(inven.size(), 100'000u);
    upload["game_data"] = Json::array({{{"type", "2"}, {"data", inven}}});
    Json set = Call("5_set_gamedata.php", upload);
    EXPECT_EQ(set["result"], "1");
    EXPECT_EQ(set["game_data"][0]["version"], "1");
    Json get = Ids(me);
    get["data_type"] = "2";
    // Compared as whole text, so a cut, a reordering of keys or a changed byte would fail.
    EXPECT_EQ(Call("5_get_gamedata.php", get)["game_data"], inven);
}

TEST(DevServer, RefusesABodyOverItsBoundAndStoresNothing) {
    ASSERT_TRUE(qm::Base64Manager::SetCodeTable(Settings().base64CodeTable));
    auto o = TestOptions();
    o.maxRequestMegabytes = 1;
    devserver::Server s(o);
    std::string error;
    ASSERT_TRUE(s.Start(0, &error)) << error;
    platform::HttpClient client;
    // The id alone is 1,048,576 characters, and encoding adds about a third, so the body is well
    // over the bound of one megabyte set above.
    Json big = {{"platform_id", std::string(1 << 20, 'x')}, {"platform_type", "1"}};
    auto r = Post(client, s.baseUrl() + "2_signup.php", big.dump());
    EXPECT_EQ(r.status, 413);
    // Refused before the page is reached, so the request is not even counted.
    EXPECT_EQ(s.RequestCount("2_signup.php"), 0);
    // Starts at 1 so that the check fails if the callback below is never run.
    std::size_t accounts = 1;
    s.WithStore([&](devserver::Store& store) { accounts = store.FindAccount(1) ? 1 : 0; });
    EXPECT_EQ(accounts, 0u);
}

TEST(DevServer, StartAndAtOnceStopAlwaysReturns) {
    ASSERT_TRUE(qm::Base64Manager::SetCodeTable(Settings().base64CodeTable));
    // A start and stop that get in each other's way would do so only now and then, hence the fifty
    // rounds. The sign of failure would be a test that hangs in Stop() or in the destructor.
    for (int i = 0; i < 50; ++i) {
        devserver::Server s(TestOptions());
        std::string error;
        ASSERT_TRUE(s.Start(0, &error)) << error;
        s.Stop();
        EXPECT_FALSE(s.running());
    }
}

TEST(DevServer, APortInUseIsAnErrorAtStart) {
    ASSERT_TRUE(qm::Base64Manager::SetCodeTable(Settings().base64CodeTable));
    devserver::Server first(TestOptions());
    std::string error;
    ASSERT_TRUE(first.Start(0, &error)) << error;
    devserver::Server second(TestOptions());
    // Port 0 gave the first server a real port, which the second now asks for by number. The error
    // has to name it, so that a developer can see which port is taken.
    EXPECT_FALSE(second.Start(first.port(), &error));
    EXPECT_NE(error.find(std::to_string(first.port())), std::string::npos) << error;
    EXPECT_FALSE(second.running());
    // The first one still answers alone.
    platform::HttpClient client;
    auto r = Post(client, first.baseUrl() + "1_issue.php", Json{{"store_type", "1"}}.dump());
    EXPECT_EQ(r.status, 200);
    // A count of one shows that the request went to the first server.
    EXPECT_EQ(first.RequestCount("1_issue.php"), 1);
}

TEST(DevServer, VersionPartsOfAnyLengthCompareAsNumbers) {
    ASSERT_TRUE(qm::Base64Manager::SetCodeTable(Settings().base64CodeTable));
    // Forty nines do not fit a 64-bit integer, so a comparison that converted the parts to
    // integers would overflow.
    const std::string huge(40, '9');
    // Comparing as text would put "1.10" before "1.9", and leading zeros must not count. A version
    // that runs out of parts is the older one: "1.2" is too old for "1.2.1". In the last two cases
    // the parts have 41 digits and differ only in the last.
    struct Case {
        std::string app, required;
        bool tooOld;
    } cases[] = {
        {"1.9", "1.10", true},
        {"1.10", "1.9", false},
        {"0001.2", "1.2", false},
        {"1.2", "1.2.1", true},
        {huge, "2.0", false},
        {"2.0", huge, true},
        {"1." + huge + "8", "1." + huge + "9", true},
        {"1." + huge + "9", "1." + huge + "8", false},
    };
    for (const auto& c : cases) {
        auto o = TestOptions();
        auto dev = Json::parse(o.settings.devserverJson);
        // The required version sits in the settings' JSON text, so it is changed there before the
        // server is built.
        dev["required_version"] = c.required;
        o.settings.devserverJson = dev.dump();
        devserver::Server s(o);
        std::string data = qm::Base64Manager::Base64Encoding(Json{{"store_type", "1"}, {"app_version", c.app}}.dump());
        // The server is not started: Answer() takes the two form fields directly, so these cases
        // need no port.
        std::string reply = s.Answer("1_update.php", data, std::to_string(data.size()));
        auto frame = qm::ServerReplyFrame::Unframe(reply);
        ASSERT_TRUE(frame.good) << frame.error;
        Json j = Json::parse(qm::Base64Manager::Base64Decoding(frame.data));
        EXPECT_EQ(j["result"], c.tooOld ? "102" : "1") << c.app << " against " << c.required;
    }
}

TEST(DevServer, KeepsABoundedLogAndCountsEveryRequest) {
    ASSERT_TRUE(qm::Base64Manager::SetCodeTable(Settings().base64CodeTable));
    auto o = TestOptions();
    o.keptRequests = 5;
    devserver::Server s(o);
    std::string error;
    ASSERT_TRUE(s.Start(0, &error)) << error;
    platform::HttpClient client;
    // Requests 0 to 11 are sent and five are kept, so the log must run from 7 to 11, while the
    // count still says 12.
    for (int i = 0; i < 12; ++i)
        Post(client, s.baseUrl() + "1_issue.php", Json{{"store_type", "1"}, {"n", i}}.dump());
    auto kept = s.requests();
    ASSERT_EQ(kept.size(), 5u);
    EXPECT_EQ(Json::parse(kept.back().json)["n"], 11) << "the latest are kept";
    EXPECT_EQ(Json::parse(kept.front().json)["n"], 7);
    EXPECT_EQ(s.RequestCount("1_issue.php"), 12);
}

TEST(DevServer, BindsLoopbackOnlyAndKeepsItsDatabase) {
    ASSERT_TRUE(qm::Base64Manager::SetCodeTable(Settings().base64CodeTable));
    // "localhost" is refused too, although it commonly means this machine: the setting must be a
    // loopback address and not a name.
    for (const char* host : {"0.0.0.0", "192.168.1.10", "localhost"}) {
        auto o = TestOptions();
        o.bindHost = host;
        devserver::Server s(o);
        std::string error;
        EXPECT_FALSE(s.Start(0, &error)) << host;
        EXPECT_NE(error.find("loopback"), std::string::npos) << error;
    }

    // The process id in the name keeps runs side by side from sharing a file. Leftovers are
    // removed first, since an old account would make the sign-up fail.
    auto file = std::filesystem::temp_directory_path() / ("qm-devserver-test-" + std::to_string(::getpid()) + ".db");
    RemoveDatabase(file);
    std::string userId;
    std::size_t configRows = 0;
    // The first run signs the account up and the second, a new server on the same file, must find
    // it under the same user id.
    for (int run = 0; run < 2; ++run) {
        devserver::Server s(TestOptions(file));
        std::string error;
        ASSERT_TRUE(s.Start(0, &error)) << error;
        platform::HttpClient client;
        Json search = {{"platform_id", "device-P"}, {"platform_type", "1"}};
        std::string page = run == 0 ? "2_signup.php" : "2_search.php";
        auto r = Post(client, s.baseUrl() + page, search.dump());
        auto frame = qm::ServerReplyFrame::Unframe(r.body);
        Json j = Json::parse(qm::Base64Manager::Base64Decoding(frame.data));
        EXPECT_EQ(j["result"], "1");
        if (run == 0) userId = j["user_id"];
        else EXPECT_EQ(j["user_id"], userId);
        std::size_t rows = 0;
        s.WithStore([&](devserver::Store& store) { rows = store.ConfigRows().size(); });
        // Opening an existing database must not add the config rows again, so the number stays
        // what it was in the first run.
        if (run == 0) configRows = rows;
        else EXPECT_EQ(rows, configRows);  // seeded once
        // Stopped before the next round opens the file.
        s.Stop();
    }
    RemoveDatabase(file);
}

// The server's process on a database file: a commit answered survives the process being
// killed (it is in the write-ahead log, which the next opening reads), and a stop folds the log
// into the file, so the file alone, copied anywhere, holds everything.
TEST(DevServer, AnsweredCommitsSurviveAKillAndAStopLeavesTheFileWhole) {
    ASSERT_TRUE(qm::Base64Manager::SetCodeTable(Settings().base64CodeTable));
    const auto folder = std::filesystem::temp_directory_path() / ("qm-devserver-wal-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto file = folder / "server.db";
    auto sideFile = [&](const char* suffix) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(file.string() + suffix, ec);
        // -1 means that the file is missing, which the checks below tell apart from an empty file
        // of size 0.
        return ec ? -1 : static_cast<std::int64_t>(size);
    };
    auto integrity = [](const std::filesystem::path& db) {
        sqlite3* handle = nullptr;
        std::string answer = "cannot open";
        // SQLite can hand out a handle even when opening fails, so it is closed on both paths;
        // closing a null handle does nothing.
        if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(handle, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW)
                answer = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            // Comes after the text was copied into answer, because finalizing the statement frees
            // that text.
            sqlite3_finalize(st);
        }
        sqlite3_close(handle);
        return answer;
    };
    // Runs the server's process, signs an account up through it and ends it with `signal`.
    auto signUpThenEnd = [&](const std::string& platformId, int signal) {
        const auto log = folder / "server.log";
        pid_t pid = 0;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Standard output goes to a log file, which is how the test learns the port the child was
        // given.
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Kept in named strings because argv holds pointers into them and must stay valid until
        // posix_spawn returns.
        const std::string bin = QM_DEVSERVER_BIN, data = std::string(QM_SOURCE_DIR) + "/content", db = file.string();
        std::vector<char*> argv{const_cast<char*>(bin.c_str()), const_cast<char*>("--data"), const_cast<char*>(data.c_str()),
                                const_cast<char*>("--db"),      const_cast<char*>(db.c_str()), const_cast<char*>("--port"),
                                const_cast<char*>("0"),         nullptr};
        const int spawned = posix_spawn(&pid, bin.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            ADD_FAILURE() << "cannot run " << bin;
            return;
        }
        std::string url;
        // Waits up to 200 times 25 ms, about five seconds, for the address. The file is opened
        // anew each time, since the child may not have written its first line yet.
        for (int i = 0; i < 200 && url.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            std::ifstream in(log);
            std::string line;
            std::getline(in, line);
            const auto at = line.find("http://");
            if (at != std::string::npos) url = line.substr(at, line.find(' ', at) - at);
        }
        // A failed start still goes on to the kill and waitpid below, so no child process is left
        // behind.
        if (url.empty()) {
            ADD_FAILURE() << "the server did not start";
        } else {
            platform::HttpClient client;
            auto r = Post(client, url + "2_signup.php", Json{{"platform_id", platformId}, {"platform_type", "1"}}.dump());
            EXPECT_EQ(r.status, 200) << r.error;
        }
        ::kill(pid, signal);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // SIGTERM must lead to an orderly exit with code 0. After SIGKILL the process has no exit
        // code, so nothing is checked.
        if (signal == SIGTERM) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
    };
    auto hasAccount = [](const std::filesystem::path& db, const std::string& platformId) {
        std::string error;
        // Goes through the server's own store, so for a killed server this is also the opening
        // that has to read the log.
        auto store = devserver::Store::Open(db, &error);
        EXPECT_TRUE(store) << error;
        return store && store->FindUserByPlatform("1", platformId).has_value();
    };

    signUpThenEnd("device-K", SIGKILL);
    // Measured before anything opens the database again, since the last SQLite connection to close
    // can fold the log into the file.
    EXPECT_GT(sideFile("-wal"), 0) << "the commits wait in the log";
    EXPECT_EQ(integrity(file), "ok");
    EXPECT_TRUE(hasAccount(file, "device-K")) << "an answered sign-up survives the kill";

    signUpThenEnd("device-T", SIGTERM);
    // Either no file (-1) or an empty one (0) will do.
    EXPECT_LE(sideFile("-wal"), 0) << "a stop leaves no log to replay";
    EXPECT_EQ(sideFile("-shm"), -1);
    const auto copy = folder / "copy.db";
    // Only the main file is copied. Both accounts must be in it, so the commit that the killed
    // process left in its log was folded in as well.
    std::filesystem::copy_file(file, copy);
    EXPECT_EQ(integrity(copy), "ok");
    EXPECT_TRUE(hasAccount(copy, "device-K"));
    EXPECT_TRUE(hasAccount(copy, "device-T")) << "the file alone holds every commit";
    std::filesystem::remove_all(folder);
}

// One request as raw bytes on a connection of its own; the answer's status (0: none).
int RawStatus(int port, const std::string& request) {
    // Works below HttpClient, because the tests send headers that a proper client would not
    // produce.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return 0;
    }
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    // A server that stays silent for three seconds ends the read, and the result is then 0.
    timeval t{3, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
    std::string reply;
    char buffer[4096];
    ssize_t n;
    // Reads on until the first line is complete, as it may arrive in pieces.
    while (reply.find("\r\n") == std::string::npos && (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
        reply.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    // "HTTP/1.1 " has nine characters and three digits follow, so twelve are needed: "HTTP/1.1
    // 431" gives 431.
    if (reply.rfind("HTTP/1.1 ", 0) != 0 || reply.size() < 12) return 0;
    return std::stoi(reply.substr(9, 3));
}

// The reader is strict: a request that could be read two ways is refused before any page sees
// it, and every limit answers with its own status.
TEST(DevServer, RefusesRequestsThatReadTwoWaysAndOverItsLimits) {
    ASSERT_TRUE(qm::Base64Manager::SetCodeTable(Settings().base64CodeTable));
    auto o = TestOptions();
    // Shorter than the three seconds RawStatus() waits, so a request the server gives up on still
    // gets its answer read.
    o.requestSeconds = 2;
    devserver::Server s(o);
    std::string error;
    ASSERT_TRUE(s.Start(0, &error)) << error;
    const std::string line = "POST /1_issue.php HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    // The size matches the data once %3D is read as one character, which makes 4.
    const std::string body = "data=e30%3D&size=4";  // the body of every case: 18 bytes
    // The expected status and whether the page is reached. A chunked body alone is answered with
    // 411, but together with a length it is ambiguous and gives 400; a length stated twice is
    // accepted when both agree. The length over the bound is only claimed, 16,777,217 against the
    // 18 bytes sent, so the header alone must bring the refusal.
    struct Case {
        const char* what;
        std::string head;
        int status;
        bool taken;
    } cases[] = {
        {"two different lengths", "Content-Length: 18\r\nContent-Length: 4\r\n", 400, false},
        {"two different lengths, the longer last", "Content-Length: 4\r\nContent-Length: 18\r\n", 400, false},
        {"two lengths in one header", "Content-Length: 18, 4\r\n", 400, false},
        {"a length and a chunked body", "Content-Length: 18\r\nTransfer-Encoding: chunked\r\n", 400, false},
        {"a chunked body", "Transfer-Encoding: chunked\r\n", 411, false},
        {"a malformed length", "Content-Length: 18x\r\n", 400, false},
        {"a head over its bound", "X-Big: " + std::string(70 << 10, 'x') + "\r\nContent-Length: 18\r\n", 431, false},
        {"a length over the body's bound", "Content-Length: " + std::to_string((16u << 20) + 1) + "\r\n", 413, false},
        {"the same length twice", "Content-Length: 18\r\nContent-Length: 18\r\n", 200, true},
        {"one length", "Content-Length: 18\r\n", 200, true},
    };
    // Grows only with the accepted cases and is compared after each one, so a refused request that
    // still reached the page is caught at its own case.
    int taken = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(RawStatus(s.port(), line + c.head + "\r\n" + body), c.status) << c.what;
        taken += c.taken ? 1 : 0;
        EXPECT_EQ(s.RequestCount("1_issue.php"), taken) << c.what;
    }
    EXPECT_EQ(RawStatus(s.port(), "HELLO\r\n\r\n"), 400) << "no request line";
    EXPECT_EQ(RawStatus(s.port(), "GET /8_set_review.php?user_id=1 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"), 200)
        << "a request without a body";
}

// Twenty clients that send their requests a line at a time hold nothing up: a normal request is
// answered meanwhile, and each slow one is cut off with 408 once its bound has run out.
TEST(DevServer, SlowClientsStarveNoOneAndAreCutOff) {
    ASSERT_TRUE(qm::Base64Manager::SetCodeTable(Settings().base64CodeTable));
    auto o = TestOptions();
    o.requestSeconds = 2;
    devserver::Server s(o);
    std::string error;
    ASSERT_TRUE(s.Start(0, &error)) << error;
    std::vector<int> slow;
    for (int i = 0; i < 20; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(s.port()));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        // There is no blank line at the end, so the head stays open and the server has to go on
        // waiting.
        const std::string start = "POST /1_issue.php HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        ASSERT_EQ(::send(fd, start.data(), start.size(), MSG_NOSIGNAL), static_cast<ssize_t>(start.size()));
        slow.push_back(fd);
    }
    auto trickle = [&] {
        // MSG_NOSIGNAL matters here: the server may have closed the connection already, and a
        // plain send could then end the test process with SIGPIPE.
        for (int fd : slow) ::send(fd, "X-Slow: 1\r\n", 11, MSG_NOSIGNAL);
    };
    trickle();
    platform::HttpClient client;
    const auto begun = std::chrono::steady_clock::now();
    // The client waits one second, less than the two the slow requests are allowed. A server that
    // dealt with those first would make this request time out.
    auto r = Post(client, s.baseUrl() + "1_issue.php", Json{{"store_type", "1"}}.dump(), 1);
    EXPECT_EQ(r.status, 200) << "a normal request waited on the slow ones";
    EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(1));
    // Eight waits of 400 ms make 3.2 seconds, past the bound of two. Because bytes keep coming, a
    // limit on silence alone would not end these requests; the bound has to cover the whole
    // request.
    for (int i = 0; i < 8; ++i) {  // past the bound, still sending
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        trickle();
    }
    for (int fd : slow) {
        timeval t{3, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
        // Zeroed, and read with one byte to spare, so the reply can be used as a C string.
        char reply[64] = {};
        const ssize_t n = ::recv(fd, reply, sizeof reply - 1, 0);
        EXPECT_GT(n, 0);
        EXPECT_EQ(std::string(reply).rfind("HTTP/1.1 408", 0), 0u) << reply;
        ::close(fd);
    }
    // Only the normal request reached the page; the twenty that were cut off are not counted.
    EXPECT_EQ(s.RequestCount("1_issue.php"), 1);
}

}  // namespace
