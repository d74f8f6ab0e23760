// Seeded random malformed replies: to the transport's framing and to every reply handler. No
// crash, and each one a clear failure: a failed attempt, or a handler that refuses the text
// (with the retry offer in the sign-in chain) and leaves the transport idle.
#include <random>

#include "online/OnlineTestSupport.hpp"

namespace qm::test {

namespace {

// Applies one to four random edits, each to the result of the one before, so damage can pile up. A
// flip may write the byte that was already there and a cut may fall in harmless text, so a mutated
// text is not always a broken one; callers have to check which kind they got.
std::string Mutate(std::string text, std::mt19937& rng) {
    std::uniform_int_distribution<int> kind(0, 5);
    std::uniform_int_distribution<int> byte(0, 255);
    int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e) {
        // The position lies before the last character, so a non-empty text is never extended at
        // its end. An empty text gets position 0: a cut or a flip then leaves it empty, and the
        // inserts start it anew. A cut at 0 empties the text.
        std::size_t at = text.empty() ? 0 : rng() % text.size();
        switch (kind(rng)) {
            case 0: text = text.substr(0, at); break;                               // cut
            case 1: if (!text.empty()) text[at] = static_cast<char>(byte(rng)); break;  // flip
            case 2: text.insert(at, 1, ','); break;
            case 3: text.insert(at, "ret="); break;
            case 4: text.insert(at, "=="); break;
            default: text.insert(at, 1, static_cast<char>(byte(rng))); break;
        }
    }
    return text;
}

}  // namespace

// Unframe is called directly on each body and its verdict decides what the server must do with the
// same body: run the handler once, or count one failed attempt. The fixed seed repeats the same
// bodies from run to run, so a failure can be reproduced.
TEST_F(OnlineTest, FuzzedFramingIsEitherAGoodReplyOrAFailedAttempt) {
    std::mt19937 rng(20240310);
    const std::string good = Framed(R"({"result":"1","err_no":"0"})");
    int handled = 0, failed = 0;
    for (int i = 0; i < 400; ++i) {
        std::string body = Mutate(good, rng);
        ServerReplyFrame frame = ServerReplyFrame::Unframe(body);
        EXPECT_EQ(frame.good, frame.error.empty()) << body;

        // A failed round leaves its request in flight with a retry count of 1 and a handler that
        // refers to that round's counter. The exact counts below hold only when each round starts
        // from a fresh Init.
        server->Init(ErrorRows());
        transport->responder = [&](const FakeTransport::Sent&) { return Ok(body); };
        int calls = 0;
        server->POST(SERVER_STATE::TIME, "{}", "h/", [&](const std::string&) { ++calls; });
        // Two frames are about 0.03 s, enough to deliver the reply but shorter than the pause
        // before a retry, so a bad body is counted as exactly one failure.
        Step(2);
        if (frame.good) {
            EXPECT_EQ(calls, 1) << body;
            EXPECT_FALSE(server->IsInFlight()) << body;
            ++handled;
        } else {
            EXPECT_EQ(calls, 0) << body;
            EXPECT_EQ(server->_iErrorRetryCount, 1) << body;
            ++failed;
        }
    }
    // Guards the test itself: if the edits stopped breaking the frame, or broke it each time, one
    // of the branches above would go unchecked.
    EXPECT_GT(failed, 100);
    EXPECT_GT(handled, 0);
}

// Here the JSON is damaged before it is framed, so the framing is intact and the broken text
// reaches the handler itself. 18 handlers with 60 texts each make 1080 rounds.
TEST_F(OnlineTest, FuzzedReplyTextsNeverStickTheClient) {
    std::mt19937 rng(77);
    using Handler = void (AppPlayManager::*)(const std::string&);
    // One handler with a reply to damage. signIn marks the handlers that must show the retry popup
    // when the text cannot be parsed; the others must merely not get stuck.
    struct Target {
        const char* name;
        Handler handler;
        bool signIn;
        std::string valid;
    };
    // Even undamaged, this has a gift quantity that is not a number and a total of 2 with one
    // entry listed.
    const std::string mail = R"({"result":"1","total_cnt":"2","mail":[{"msg_no":"1","gift1_type":"11","gift1_qty":"x"}],"err_no":"0"})";
    const Target targets[] = {
        {"issue", &AppPlayManager::Request_Issue, true, R"({"result":"1","btn_ok":"0","btn_game":"1","url":"u","err_no":"0"})"},
        {"update", &AppPlayManager::Request_Update, true, R"({"result":"1","game_svr":"http://g/","err_no":"0"})"},
        {"search", &AppPlayManager::Request_Search, true, R"({"result":"1","user_id":"3","err_no":"0"})"},
        {"signup", &AppPlayManager::Request_SignUp, true, R"({"result":"1","user_id":"3","user_code":"C","err_no":"0"})"},
        {"login", &AppPlayManager::Request_Login, true,
         R"({"result":"1","user_code":"C","app_info_all":[{"app_store":"1","app_version":"1.0.0","app_type":"3"}],"config_data":[{"type":"5","value1":"150"}],"datetime":"2024-03-10 09:00:00","err_no":"0"})"},
        {"check", &AppPlayManager::Recieve_CheckGameData, true,
         R"({"result":"1","game_data":[{"data_type":"0","data_version":"2"}],"err_no":"0"})"},
        {"get", &AppPlayManager::Recieve_GetGameData, true,
         R"({"result":"1","data_type":"0","data_version":"2","game_data":"{\"_iGold\":5}","err_no":"0"})"},
        {"set", &AppPlayManager::Recieve_SetGameData, false, R"({"result":"1","game_data":[{"type":"0","version":"3"}],"err_no":"0"})"},
        {"time", &AppPlayManager::Request_GetServerTime, false, R"({"result":"1","datetime":"2024-03-10 09:00:00","err_no":"0"})"},
        {"config", &AppPlayManager::Request_ConfigData, false, R"({"result":"1","config_data":[{"type":"1"}],"err_no":"0"})"},
        {"assign", &AppPlayManager::Request_Assign, false, R"({"result":"100","err_no":"0"})"},
        {"notify", &AppPlayManager::Request_Notify, false, R"({"result":"1","notify":[{"notify_no":"1"}],"err_no":"0"})"},
        {"coupon", &AppPlayManager::Request_SetCoupon, false, R"({"result":"1","err_no":"0"})"},
        {"mail", &AppPlayManager::Request_ListMail, false, mail},
        {"delete", &AppPlayManager::Request_DeleteMail, false, R"({"result":"1","err_no":"0"})"},
        {"new mail", &AppPlayManager::Request_NewMailCheck, false, R"({"result":"1","new_mail":"1","new_recommendee_count":"2","err_no":"0"})"},
        {"recommend", &AppPlayManager::Request_RecommendUser, false, R"({"result":"0","err_no":"0"})"},
        {"popup", &AppPlayManager::Request_RecommendPopup, false, R"({"result":"1","recommend_code":"C","recommendee_list":[{"user_code":"U","badge":1}],"err_no":"0"})"},
    };
    // NewWorld sets the other server addresses but not this one. It matches the game_svr value in
    // the update row.
    ServerDefine::_gGameSvr = "http://g/";
    for (const auto& t : targets) {
        for (int i = 0; i < 60; ++i) {
            std::string text = Mutate(t.valid, rng);
            ServerReply parsed = ServerReply::Parse(text);
            EXPECT_EQ(parsed.ok(), parsed.error().empty());
            server->Init(ErrorRows());
            // The store lives through all the rounds, so a fault left by one text must not affect
            // the next.
            store->ClearDownloadFault();
            // Every handler runs as the reply of its own request would.
            platform::Ref<AppPlayManager> client = app;
            Handler handler = t.handler;
            server->POST(SERVER_STATE::TIME, "{}", "h/", [client, handler](const std::string& r) {
                if (client) (client.get()->*handler)(r);
            });
            // Just the request under test is answered. A request that the handler posts itself
            // stays waiting, so the state checked below is the one the handler left.
            transport->responder = [text](const FakeTransport::Sent& s) -> std::optional<platform::HttpResponse> {
                if (s.page != "7_get_time.php") return std::nullopt;
                return Ok(Framed(text));
            };
            Step(1);
            transport->responder = nullptr;
            // Stuck means in flight with nothing more to come; a failed attempt is retried.
            const bool retrying = server->IsInFlight() && server->_iErrorRetryCount > 0;
            // A handler may rightly have posted a follow-up that is now in flight, so the check
            // looks at a request still recorded as TIME.
            EXPECT_FALSE(server->_retryStateData._ServerState == SERVER_STATE::TIME && server->IsInFlight() && !retrying)
                << t.name << ": " << text;
            // The frame was good, so the transport had no reason to fail this attempt; the handler
            // has to turn the unreadable text into a failure to get the upload sent again.
            if (!parsed.ok() && t.handler == &AppPlayManager::Recieve_SetGameData) {
                EXPECT_TRUE(retrying) << "an unreadable upload reply is a failed attempt: " << text;
            }
            if (!parsed.ok() && t.signIn) {
                EXPECT_TRUE(server->_popupNormal.shown) << t.name << " offers the retry for: " << text;
            }
        }
    }
}

}  // namespace qm::test
