// The client: error-code actions, upload completions matched by order, the sign-in chain's
// retry offer, and the lobby requests' fields and completions.
#include "online/OnlineTestSupport.hpp"

namespace qm::test {

namespace {

// Builds an upload part whose type is the number as decimal text and whose body is an empty JSON
// object. The type is all that tells the parts apart, so Part(4) and Part(5) give requests that
// differ in that one field.
SetGameDataInfo2 Part(int type) { return {std::to_string(type), "{}"}; }

// Builds a successful upload reply with one row per type and the same version in each row.
// Saved({4}, 2) gives result "1", err_no "0" and a game_data list holding type "4" as text and
// version 2 as a number.
std::string Saved(const std::vector<int>& types, double version) {
    platform::OrderedJson list = platform::OrderedJson::array();
    for (int t : types) list.push_back({{"type", std::to_string(t)}, {"version", version}});
    platform::OrderedJson j;
    j["result"] = "1";
    j["game_data"] = list;
    j["err_no"] = "0";
    return j.dump();
}

}  // namespace

// [SECTION] error codes

TEST_F(OnlineTest, EachErrorCodeClassTakesItsAction) {
    world->scenes().Register("TitleScene", [](platform::World& w, platform::Scene&) { w.CreateObject("TitleMarker"); });
    // The groups differ in what is checked after the reply: no popup at all, one button that
    // reloads the title, one button that quits, a yes/no question, or one button that just closes.
    enum Expect { None, RestartOk, QuitOk, RetryYesNo, CloseOk };
    struct Case {
        const char* code;
        Expect expect;
    } cases[] = {{"0", None},      {"97", None},      {"203", None},       {"204", None},       {"99", None},
                 {"12345", None},  {"1", RestartOk},  {"20", RestartOk},   {"202", RestartOk},  {"22", QuitOk},
                 {"98", QuitOk},   {"23", RetryYesNo}, {"25", RetryYesNo}, {"401", CloseOk},    {"601", CloseOk}};
    for (const auto& c : cases) {
        NewWorld();
        // The scene belongs to the world that NewWorld has just put in place, so it is registered
        // in each round. The marker object is the evidence that the title was loaded.
        world->scenes().Register("TitleScene",
                                 [](platform::World& w, platform::Scene&) { w.CreateObject("TitleMarker"); });
        MakeServer();
        // The result field is "1" in each case and the code alone varies, so a popup here comes
        // from the code even though the request itself succeeded.
        AnswerPage("7_set_language.php", Reply("1", c.code));
        app->Send_Language("en");
        Step(3);
        const auto& popup = server->_popupNormal;
        SCOPED_TRACE(c.code);
        if (c.expect == None) {
            EXPECT_FALSE(popup.shown);
            continue;
        }
        ASSERT_TRUE(popup.shown);
        // Title and description are looked up by the code, so for "22" the popup must read "title
        // 22" and "desc 22". Another row's text would mean that the wrong entry was used.
        EXPECT_EQ(popup.title, std::string("title ") + c.code);
        EXPECT_EQ(popup.text, std::string("desc ") + c.code);
        EXPECT_EQ(popup.yesNo, c.expect == RetryYesNo);
        if (c.expect == RetryYesNo) {
            server->PopupBtnYes();  // no retry action on this reply: Yes only closes
            EXPECT_FALSE(popup.shown);
            EXPECT_FALSE(world->quitRequested());
            // Still the one language request: pressing Yes has not sent it a second time.
            EXPECT_EQ(transport->sent.size(), 1u);
            continue;
        }
        server->PopupBtnOk();
        // The button's effect may take some frames to arrive, such as the scene change after a
        // restart, so the world is stepped before the outcome is read.
        Step(5);
        EXPECT_EQ(world->quitRequested(), c.expect == QuitOk);
        // A restart destroys the server objects, so server and app must not be used after this
        // point. The next round makes new ones before touching them.
        if (c.expect == RestartOk) {
            EXPECT_EQ(AppPlayManager::_this.get(), nullptr) << "the server object is gone";
            EXPECT_EQ(ServerManager::_this.get(), nullptr);
            EXPECT_NE(world->Find("TitleMarker"), nullptr) << "the title loads again";
        } else {
            EXPECT_NE(AppPlayManager::_this.get(), nullptr);
        }
    }
}

// [SECTION] uploads

TEST_F(OnlineTest, UploadsCompleteInOrderAndAFailedOneNeverReportsTrue) {
    std::vector<std::string> done;
    int reply = 0;
    // Second upload fails: once with an error that only shows a message, and in the second
    // round with a number the table does not know.
    for (std::string failCode : {"401", "777"}) {
        // Both variables are captured by reference and shared by the two rounds. Without the reset
        // the second round would start at reply 4, and no upload in it would be the one that
        // fails.
        done.clear();
        reply = 0;
        transport->responder = [&](const FakeTransport::Sent& s) -> std::optional<platform::HttpResponse> {
            if (s.page != "5_set_gamedata.php") return std::nullopt;
            ++reply;
            if (reply == 2) return Ok(Framed(Reply("0", failCode)));
            // The reply's number serves as part type and, times ten, as version. The third reply
            // therefore reports part 3 at version 30, the value looked up in the store at the end.
            return Ok(Framed(Saved({reply}, reply * 10.0)));
        };
        // The three uploads are handed over before a frame passes, so they queue behind each
        // other. Each completion writes its own letter, which shows whose completion a reply has
        // reached.
        app->Send_SetGameData({Part(1)}, [&](bool ok) { done.push_back(std::string("A ") + (ok ? "true" : "false")); }, false);
        app->Send_SetGameData({Part(2)}, [&](bool ok) { done.push_back(std::string("B ") + (ok ? "true" : "false")); }, false);
        app->Send_SetGameData({Part(3)}, [&](bool ok) { done.push_back(std::string("C ") + (ok ? "true" : "false")); }, false);
        Step(5);
        // An upload in line waits while a popup is up, so a message raised by the second reply has
        // to be closed before the third upload can go out.
        if (server->_popupNormal.shown) server->PopupBtnOk();
        ASSERT_TRUE(StepUntilIdle()) << failCode;
        // B is missing altogether, not reported as false. Its entry must leave the list with the
        // failed reply: if it stayed at the front, the third reply would be matched to it and give
        // "B true" in place of "C true".
        EXPECT_EQ(done, (std::vector<std::string>{"A true", "C true"})) << failCode;
        EXPECT_TRUE(app->_listActionSaveData.empty());
        EXPECT_TRUE(app->_listRetryData_SetGameData.empty());
        EXPECT_EQ(store->FindGameDataInfo(3)->_dSaveVersion, 30);
    }
}

TEST_F(OnlineTest, UploadRetryCodeKeepsTheUploadAndYesSendsItAgain) {
    int reply = 0;
    transport->responder = [&](const FakeTransport::Sent& s) -> std::optional<platform::HttpResponse> {
        if (s.page != "5_set_gamedata.php") return std::nullopt;
        // The first reply refuses with code 23 and the later ones succeed. The reply to part 5
        // names part 4 as well, which does not matter here because no stored version is checked.
        return Ok(Framed(++reply == 1 ? Reply("0", "23") : Saved({4}, 2)));
    };
    std::vector<std::string> done;
    app->Send_SetGameData({Part(4)}, [&](bool ok) { done.push_back(ok ? "first" : "first false"); }, false);
    app->Send_SetGameData({Part(5)}, nullptr, false);  // no completion, still in line
    Step(5);
    ASSERT_TRUE(server->_popupNormal.shown);
    ASSERT_TRUE(server->_popupNormal.yesNo);
    EXPECT_EQ(transport->sent.size(), 1u) << "the next upload waits behind the popup";
    // Both uploads are still held: the refused one in first place and the one that has not been
    // sent yet behind it.
    EXPECT_EQ(app->_listRetryData_SetGameData.size(), 2u);

    server->PopupBtnYes();
    ASSERT_TRUE(StepUntilIdle());
    // Three requests in total: part 4 refused, part 4 again after Yes, then part 5. The completion
    // of part 4 runs once, for the second of them.
    ASSERT_EQ(transport->sent.size(), 3u);
    EXPECT_EQ(transport->sent[1].json, transport->sent[0].json) << "the oldest upload again";
    EXPECT_EQ(done, std::vector<std::string>{"first"});
    EXPECT_TRUE(app->_listActionSaveData.empty());
}

// A caller that asks to hear of a refusal hears of one only when the code offers no retry;
// the completion is still never called with false.
TEST_F(OnlineTest, UploadRefusedWithoutRetryReachesTheRefusalOnce) {
    // The flag says whether the refusal callback is expected. Code 23 offers a retry, so that
    // upload is still undecided and neither callback may run.
    struct Case {
        std::string code;
        bool refused;
    } cases[] = {{"401", true}, {"601", true}, {"23", false}};
    for (const auto& c : cases) {
        NewWorld();
        MakeServer();
        SCOPED_TRACE(c.code);
        transport->responder = [&](const FakeTransport::Sent& s) -> std::optional<platform::HttpResponse> {
            if (s.page != "5_set_gamedata.php") return std::nullopt;
            return Ok(Framed(Reply("0", c.code)));
        };
        std::vector<std::string> heard;
        app->Send_SetGameDataRefusable({Part(4)}, [&](bool ok) { heard.push_back(ok ? "saved" : "false"); },
                                       [&] { heard.push_back("refused"); });
        Step(5);
        ASSERT_TRUE(server->_popupNormal.shown) << "the code's own message still shows";
        EXPECT_EQ(heard, c.refused ? std::vector<std::string>{"refused"} : std::vector<std::string>{});
        EXPECT_EQ(app->_listRetryData_SetGameData.empty(), c.refused) << "a retry code keeps the upload";
        // The refusal callbacks are kept in a list beside the completions and both are matched by
        // position. They have to grow and shrink together, or a later refusal would reach the
        // callback of another upload.
        EXPECT_EQ(app->_listActionSaveRefused.size(), app->_listActionSaveData.size());
    }
}

// An upload reply that cannot be read leaves the upload pending as a failed attempt: it is
// sent again, then the player is asked, and a confirmed retry completes it once.
TEST_F(OnlineTest, UnreadableUploadReplyIsAFailedAttempt) {
    int reply = 0;
    transport->responder = [&](const FakeTransport::Sent& s) -> std::optional<platform::HttpResponse> {
        if (s.page != "5_set_gamedata.php") return std::nullopt;
        // The first four replies are JSON cut off in the middle of the list, and the fifth is
        // whole. Four covers the first attempt and the three repeats that come before the player
        // is asked.
        return Ok(Framed(++reply <= 4 ? std::string(R"({"result":"1","game_data":[)") : Saved({4}, 2)));
    };
    std::vector<bool> done;
    app->Send_SetGameData({Part(4)}, [&](bool ok) { done.push_back(ok); }, false);
    // The number of frames between attempts is not fixed by this test, so it steps until the
    // question appears and gives up after 60 frames.
    for (int i = 0; i < 60 && !server->_popupNormal.shown; ++i) Step();
    ASSERT_TRUE(server->_popupNormal.shown);
    // This is the title of the general retry-or-quit question. No error code could be read from
    // the reply, so there is no code's own text to show.
    EXPECT_EQ(server->_popupNormal.title, "title x");
    EXPECT_EQ(transport->Count("5_set_gamedata.php"), 4u);
    EXPECT_TRUE(done.empty());
    EXPECT_EQ(app->_listRetryData_SetGameData.size(), 1u) << "still pending";
    server->PopupBtnYes();
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(transport->Count("5_set_gamedata.php"), 5u);
    // Index 4 is the fifth request, the one sent by Yes. It must equal the first byte for byte, so
    // the pending upload is repeated as it was and not built anew.
    EXPECT_EQ(transport->sent[4].json, transport->sent[0].json);
    EXPECT_EQ(done, std::vector<bool>{true});
    EXPECT_TRUE(app->_listActionSaveData.empty());
}

TEST_F(OnlineTest, UploadRequestCarriesTheAccountAndTheParts) {
    ServerDefine::_gUserId = "42";
    ServerDefine::_gUserCode = "CODE";
    app->Send_SetGameData({{"0", R"({"_iGold":5})"}}, nullptr, false);
    // No frame has passed yet: with nothing else in line, the request goes out within the call
    // itself.
    ASSERT_EQ(transport->sent.size(), 1u);
    auto j = platform::ParseOrderedJson(transport->sent[0].json);
    ASSERT_TRUE(j);
    std::vector<std::string> keys;
    // The ordered parse keeps the fields as they were sent, so the comparison below checks their
    // order as well as their names.
    for (auto& [k, v] : j->items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"user_id", "user_code", "device_id", "game_data"}));
    EXPECT_EQ((*j)["user_id"], "42");
    EXPECT_EQ((*j)["game_data"][0]["type"], "0");
    // The part's data travels as a string that itself holds JSON. It must arrive with the same
    // characters and not as a nested object.
    EXPECT_EQ((*j)["game_data"][0]["data"], R"({"_iGold":5})");
}

// [SECTION] sign-in chain

TEST_F(OnlineTest, SignInFailureWithoutActionOffersRetryOfTheSameRequest) {
    ServerDefine::_gGameSvr = "http://game.test/";
    // Four replies that give the client nothing to act on: a failed result with code 0, a failed
    // result with a code that has no row, text that is not JSON, and valid JSON that is an array
    // instead of an object. All must end at the same question.
    struct Case {
        std::string name, reply;
    } cases[] = {{"no action", Reply("0", "0")},
                 {"no row", Reply("0", "31337")},
                 {"unreadable", "not json"},
                 {"array", "[1]"}};
    for (const auto& c : cases) {
        NewWorld();
        MakeServer();
        int replies = 0;
        transport->responder = [&](const FakeTransport::Sent& s) -> std::optional<platform::HttpResponse> {
            if (s.page != "2_search.php") return std::nullopt;
            // The first search gets the bad reply and the repeat gets result "10", which sends the
            // chain on to the sign-up page. That is why one sign-up request is expected at the
            // end.
            return Ok(Framed(replies++ == 0 ? c.reply : Reply("10")));
        };
        app->Send_Search("device-1", "1");
        Step(3);
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(server->_popupNormal.shown);
        EXPECT_EQ(server->_popupNormal.title, "title x");
        EXPECT_FALSE(server->IsInFlight()) << "the transport went back to idle";
        server->PopupBtnYes();
        Step(3);
        ASSERT_EQ(transport->Count("2_search.php"), 2u);
        // Comparing the first two requests is enough, because the sign-up can be sent only after
        // the repeated search has been answered.
        EXPECT_EQ(transport->sent[1].json, transport->sent[0].json);
        EXPECT_EQ(transport->Count("2_signup.php"), 1u) << "the chain goes on";
    }
}

// A failed reply of the chain whose code only closes its popup, or offers a retry without
// one of its own, still leads on: the same request again.
TEST_F(OnlineTest, SignInErrorsThatOnlyCloseLeadToTheSameRequestAgain) {
    ServerDefine::_gGameSvr = "http://game.test/";
    // Codes 23 and 25 already ask yes or no, so one press repeats the request. Codes 401 and 601
    // have a single button, and the general question follows once it is pressed.
    struct Case {
        std::string code;
        bool yesNo;  // the code's own popup
    } cases[] = {{"23", true}, {"25", true}, {"401", false}, {"601", false}};
    for (const auto& c : cases) {
        NewWorld();
        MakeServer();
        SCOPED_TRACE(c.code);
        int replies = 0;
        transport->responder = [&](const FakeTransport::Sent& s) -> std::optional<platform::HttpResponse> {
            if (s.page != "2_search.php") return std::nullopt;
            return Ok(Framed(replies++ == 0 ? Reply("0", c.code) : Reply("10")));
        };
        app->Send_Search("device-1", "1");
        Step(3);
        ASSERT_TRUE(server->_popupNormal.shown);
        EXPECT_EQ(server->_popupNormal.title, "title " + c.code);
        EXPECT_EQ(server->_popupNormal.yesNo, c.yesNo);
        if (c.yesNo) {
            // On the language request the same Yes only closes the popup. Within the sign-in chain
            // it has to send the request again, or the player would be left at the title with
            // nothing running.
            server->PopupBtnYes();
        } else {
            server->PopupBtnOk();
            ASSERT_TRUE(server->_popupNormal.shown) << "then the retry-or-quit question";
            EXPECT_EQ(server->_popupNormal.title, "title x");
            server->PopupBtnYes();
        }
        Step(3);
        ASSERT_EQ(transport->Count("2_search.php"), 2u);
        EXPECT_EQ(transport->sent[1].json, transport->sent[0].json);
        EXPECT_EQ(transport->Count("2_signup.php"), 1u) << "the chain goes on";
        EXPECT_FALSE(world->quitRequested());
    }
}

TEST_F(OnlineTest, LoginWithAnUnreadableServerTimeIsAFailedReply) {
    const std::string good = Reply("1", "0", {{"user_code", "NEW"}, {"datetime", "2024-05-01 08:00:00"}});
    // An empty text, a word, and a text with the right shape but month 13, day 40 and hour 25. The
    // last shows that matching the pattern is not enough and that the ranges are checked too.
    for (const char* bad : {"", "soon", "2024-13-40 25:00:00"}) {
        NewWorld();
        MakeServer();
        // A new World starts the server globals afresh.
        ServerDefine::_gGameSvr = "http://game.test/";
        ServerDefine::_gUserId = "7";
        // The reply carries the code "NEW", so the old value makes it visible whether a rejected
        // reply was partly applied. The time has to be judged before the user code is stored.
        ServerDefine::_gUserCode = "OLD";
        SCOPED_TRACE(bad);
        int replies = 0;
        transport->responder = [&](const FakeTransport::Sent& s) -> std::optional<platform::HttpResponse> {
            if (s.page != "3_app_login.php") return std::nullopt;
            return Ok(Framed(replies++ == 0 ? Reply("1", "0", {{"user_code", "NEW"}, {"datetime", bad}}) : good));
        };
        app->Send_Login();
        Step(3);
        ASSERT_TRUE(server->_popupNormal.shown);
        EXPECT_EQ(server->_popupNormal.title, "title x");
        EXPECT_EQ(ServerDefine::_gUserCode, "OLD") << "nothing of the reply is taken";
        // The login time must still be the one from before the request.
        EXPECT_EQ(FunctionManager::_dateTimeLogin.ToString(), "2024-03-10 09:00:00");
        EXPECT_EQ(transport->Count("5_chk_gamedata.php"), 0u);
        server->PopupBtnYes();
        Step(3);
        EXPECT_EQ(transport->Count("3_app_login.php"), 2u);
        EXPECT_EQ(ServerDefine::_gUserCode, "NEW");
        EXPECT_EQ(FunctionManager::_dateTimeLogin.ToString(), "2024-05-01 08:00:00");
        // The chain asks for the part list once a login has been accepted; after the rejected
        // reply this count was still 0.
        EXPECT_EQ(transport->Count("5_chk_gamedata.php"), 1u);
        ServerDefine::_gUserCode = "OLD";
    }
}

TEST_F(OnlineTest, DevicePartsInThePartListAreSkippedAndTheWalkGoesOn) {
    ServerDefine::_gGameSvr = "http://game.test/";
    platform::OrderedJson parts = platform::OrderedJson::array();
    // Types 11 and 13 are the ones to be skipped. Type 2 stands behind them, so a download of it
    // proves that the walk did not stop at a skipped part.
    for (int type : {0, 11, 13, 2}) parts.push_back({{"data_type", std::to_string(type)}, {"data_version", "4"}});
    AnswerPage("5_chk_gamedata.php", Reply("1", "0", {{"game_data", parts}}));
    std::vector<std::string> asked;
    transport->responder = [&](const FakeTransport::Sent& s) -> std::optional<platform::HttpResponse> {
        if (s.page == "5_chk_gamedata.php") return Ok(Framed(pageReplies[s.page]));
        if (s.page != "5_get_gamedata.php") return std::nullopt;
        // The reply repeats the type that was asked for, and the list records the order in which
        // the client asked.
        const std::string type = platform::Json::parse(s.json).value("data_type", "");
        asked.push_back(type);
        return Ok(Framed(Reply("1", "0", {{"data_type", type}, {"data_version", "4"}, {"game_data", "{}"}})));
    };
    app->Send_CheckGameData();
    // Enough frames for the part list and the two downloads, which follow one another.
    Step(10);
    EXPECT_EQ(asked, (std::vector<std::string>{"0", "2"}));
    EXPECT_EQ(host.Count("loading scene"), 1u) << "the walk ended and the account was built";
    EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [](const std::string& l) { return l.find("type 11") != std::string::npos; }));
}

// A part the save store cannot use stops the walk at a question; Yes downloads that part again.
TEST_F(OnlineTest, UnusableDownloadIsAskedAgainAndYesDownloadsThatPart) {
    ServerDefine::_gGameSvr = "http://game.test/";
    platform::OrderedJson parts = platform::OrderedJson::array();
    for (int type : {0, 4}) parts.push_back({{"data_type", std::to_string(type)}, {"data_version", "2"}});
    AnswerPage("5_chk_gamedata.php", Reply("1", "0", {{"game_data", parts}}));
    std::vector<std::string> asked;
    transport->responder = [&](const FakeTransport::Sent& s) -> std::optional<platform::HttpResponse> {
        if (s.page == "5_chk_gamedata.php") return Ok(Framed(pageReplies[s.page]));
        if (s.page != "5_get_gamedata.php") return std::nullopt;
        const std::string type = platform::Json::parse(s.json).value("data_type", "");
        asked.push_back(type);
        // The list already includes the current request here. Part 0 makes its size 1, the first
        // request for part 4 makes it 2 and is broken, and the repeat makes it 3 and gets good
        // data.
        const bool broken = type == "4" && asked.size() == 2;
        // The broken text is cut-off JSON inside a reply that is itself well formed. The failure
        // therefore appears when the part is loaded into the store, not when the reply is read.
        const std::string data = broken ? "{\"_iFinalClearChapter\": [" : R"({"_iFinalClearChapter":3})";
        return Ok(Framed(Reply("1", "0", {{"data_type", type}, {"data_version", "2"}, {"game_data", data}})));
    };
    app->Send_CheckGameData();
    Step(10);
    ASSERT_TRUE(server->_popupNormal.shown);
    EXPECT_TRUE(server->_popupNormal.yesNo);
    EXPECT_EQ(host.Count("loading scene"), 0u);
    server->PopupBtnYes();
    Step(10);
    // Part 0 appears once: Yes resumes at the part that failed and does not start the walk over.
    EXPECT_EQ(asked, (std::vector<std::string>{"0", "4", "4"}));
    EXPECT_EQ(host.Count("loading scene"), 1u);
    ASSERT_TRUE(store->GetSaveGameData_Progress());
    EXPECT_EQ(store->GetSaveGameData_Progress()->_iFinalClearChapter, 3);
}

TEST_F(OnlineTest, UpdateRequiredStopsAtTheUpdatePopup) {
    // The reply also carries code "1", which on other requests shows a restart popup. Result "102"
    // must be handled ahead of the code, so that the host gets the address and no error popup
    // appears.
    AnswerPage("1_update.php", Reply("102", "1", {{"app_url", "http://store.test/app"}}));
    app->Send_Update();
    Step(3);
    EXPECT_EQ(host.Count("update http://store.test/app"), 1u);
    EXPECT_FALSE(server->_popupNormal.shown) << "no error popup";
}

TEST_F(OnlineTest, SearchWithGoogleStartsTheSignInAndAFailureReturnsToLogin) {
    AnswerPage("2_search.php", Reply("1", "0", {{"user_id", "7"}}));
    app->Send_Search("google-id", "2");
    Step(3);
    EXPECT_EQ(ServerDefine::_gUserId, "7");
    EXPECT_EQ(store->GetAppData()._strPlatformType, "2");
    ASSERT_EQ(host.Count("sign in 2"), 1u);
    // The host keeps the sign-in's completion, so the test decides when it ends. A failure shows
    // the host's own text, and OK leads back to the login popup without a login request.
    host.pendingSignIn(false, "cancelled");
    EXPECT_EQ(server->_popupNormal.text, "cancelled");
    server->PopupBtnOk();
    EXPECT_EQ(host.Count("login popup"), 1u);
    EXPECT_EQ(transport->Count("3_app_login.php"), 0u);
}

// [SECTION] lobby requests

TEST_F(OnlineTest, MailListTakesGiftsInSlotOrderAndAFailedListIsEmpty) {
    // Numbers come both as text and as JSON numbers, for example gift1_type "11" and gift3_type
    // 21, and both must be read. Slot 2 has type "0", so it counts as empty despite its quantity
    // of 5.
    platform::OrderedJson mail = {{"msg_no", "9"},      {"msg_new", "1"},     {"msg_type", 2},
                                  {"msg_data", "hi"},   {"reg_date", "d"},    {"gift", "1"},
                                  {"gift_type", "1"},   {"gift1_type", "11"}, {"gift1_obj", "0"},
                                  {"gift1_qty", "100"}, {"gift2_type", "0"},  {"gift2_obj", "x"},
                                  {"gift2_qty", "5"},   {"gift3_type", 21},   {"gift3_obj", "0"},
                                  {"gift3_qty", "7"}};
    AnswerPage("9_list_mail.php", Reply("1", "0", {{"total_cnt", "12"}, {"mail", {mail}}}));
    std::vector<MailData> got;
    // A total of -1 cannot be mistaken for an answer, so a later 0 shows that the completion ran.
    int total = -1;
    app->Send_ListMail([&](std::vector<MailData> l, int32_t t) { got = l, total = t; }, "0");
    Step(3);
    EXPECT_EQ(total, 12);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]._iMailType, 2);
    // Slots 1 and 3 remain and close up, so index 1 below is the gift of slot 3.
    ASSERT_EQ(got[0]._listMailReward.size(), 2u);
    EXPECT_EQ(got[0]._listMailReward[0]._iGiftType, 11);
    EXPECT_EQ(got[0]._listMailReward[1]._iGiftType, 21);
    EXPECT_EQ(got[0]._listMailReward[1]._iGiftQty, 7);

    AnswerPage("9_list_mail.php", Reply("0"));
    // The mail from the first call is still in got. It becomes empty only if the failed reply
    // calls the completion too, with an empty list and a total of 0.
    app->Send_ListMail([&](std::vector<MailData> l, int32_t t) { got = l, total = t; }, "9");
    Step(3);
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(total, 0);
}

// There is one completion per kind of lobby request, and a second call replaces it while the first
// is still waiting. Both requests are sent and both replies go to the later completion, unlike
// uploads, which keep a list.
TEST_F(OnlineTest, SecondRequestOfAKindTakesBothReplies) {
    AnswerPage("9_list_mail.php", Reply("0"));
    int first = 0, second = 0;
    app->Send_ListMail([&](std::vector<MailData>, int32_t) { ++first; }, "0");
    app->Send_ListMail([&](std::vector<MailData>, int32_t) { ++second; }, "0");
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 2);
}

TEST_F(OnlineTest, AssignReportsLinkedTakenAndFailed) {
    // Result "1" reports 0 for linked, "100" reports 1 for taken and "0" reports 2 for failed.
    // With "5" the completion is not called, so code keeps its starting -1. Every reply carries
    // code 401, yet only the failed one shows its popup.
    struct Case {
        std::string result;
        int code;
        bool popup;
    } cases[] = {{"1", 0, false}, {"100", 1, false}, {"0", 2, true}, {"5", -1, false}};
    for (const auto& c : cases) {
        NewWorld();
        MakeServer();
        AnswerPage("7_assign.php", Reply(c.result, "401"));
        int code = -1;
        std::string id, type;
        app->Send_Assign([&](int32_t k, std::string, std::string i, std::string t) { code = k, id = i, type = t; },
                         "gid", "2");
        Step(3);
        EXPECT_EQ(code, c.code) << c.result;
        EXPECT_EQ(server->_popupNormal.shown, c.popup) << c.result;
        if (c.code >= 0) {
            // The completion gets back the id and type that were sent, "gid" and "2", joined here
            // as "gid2".
            EXPECT_EQ(id + type, "gid2");
        }
    }
}

TEST_F(OnlineTest, NoticeSendsStoreTypeAsANumberAndReadsTheList) {
    AnswerPage("4_notify.php", Reply("1", "0", {{"notify", {{{"notify_no", 3}, {"notify_url", "http://n/3"}}}}}));
    std::vector<NotifyData> got;
    app->Send_Notify([&](std::vector<NotifyData> l) { got = l; });
    // The request is read before a frame has passed, since it is sent within the call. Using at(0)
    // makes an empty list fail the test instead of reading past its end.
    auto j = platform::ParseJson(transport->sent.at(0).json);
    EXPECT_TRUE((*j)["store_type"].is_number());
    EXPECT_TRUE((*j)["app_version"].is_string());
    Step(3);
    ASSERT_EQ(got.size(), 1u);
    // The reply has the notice number as the JSON number 3, and the client hands it on as text.
    EXPECT_EQ(got[0]._strNotifyNo, "3");
    EXPECT_EQ(got[0]._strNotifyUrl, "http://n/3");
}

TEST_F(OnlineTest, PushInfoWaitsForTheGameServerAndTheUser) {
    // The call sends nothing by itself; it waits over the frames. The two conditions are met one
    // at a time below, to show that each alone is not enough.
    app->Send_PushInfo("token", ServerDefine::GetPushType());
    Step(3);
    EXPECT_TRUE(transport->sent.empty());
    ServerDefine::_gGameSvr = "http://game.test/";
    Step(3);
    EXPECT_TRUE(transport->sent.empty()) << "the user id is not known yet";
    ServerDefine::_gUserId = "5";
    Step(3);
    ASSERT_EQ(transport->sent.size(), 1u);
    auto j = platform::ParseJson(transport->sent[0].json);
    EXPECT_EQ((*j)["push_type"], "3");
    EXPECT_EQ((*j)["push_id"], "token");
    Step(10);
    EXPECT_EQ(transport->sent.size(), 1u) << "the wait ends";
}

TEST_F(OnlineTest, EmptyConfigListStillCompletesAndReviewOpensTheEscapedPage) {
    // With no entries there is nothing to apply, but a caller waiting for the configuration must
    // still be told that it is done.
    AnswerPage("7_get_config.php", Reply("1", "0", {{"config_data", platform::OrderedJson::array()}}));
    int finished = 0;
    app->Send_ConfigData([&] { ++finished; });
    Step(3);
    EXPECT_EQ(finished, 1);

    ServerDefine::_gGameSvr = "http://game.test/";
    // An ampersand inside the id would end the user_id field in the page's query, so it has to be
    // written as %26.
    ServerDefine::_gUserId = "1&2";
    app->Send_SetReview();
    ASSERT_FALSE(host.calls.empty());
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    // It ends at device_id= and leaves the device's value open.
    EXPECT_EQ(host.calls.back().rfind("url http://game.test/8_set_review.php?user_id=1%262&device_id=", 0), 0u);
    EXPECT_NE(host.calls.back().find("&store_no=1"), std::string::npos);
}

}  // namespace qm::test
