// The transport: framing, the queue, retries, the retry-or-quit popup, the overlay and the
// back key, the time-out and the popup that holds the queue.
#include "online/OnlineTestSupport.hpp"

namespace qm::test {

namespace {

// The handler keeps a pointer to this object, so the object must stay in place and outlive any
// frame that can still deliver a reply.
struct Received {
    std::vector<std::string> replies;
    std::function<void(const std::string&)> Handler() {
        return [this](const std::string& r) { replies.push_back(r); };
    }
};

}  // namespace

// The first request leaves inside POST, without waiting for a frame, and raises the overlay and
// suspends the back key at the same moment. Both are undone once the reply has been handled.
TEST_F(OnlineTest, RequestIsPostedAsDataThenSize) {
    Received got;
    server->POST(SERVER_STATE::TIME, R"({"app_version":"1.0.0"})", "http://game.test/", got.Handler());
    ASSERT_EQ(transport->sent.size(), 1u);
    const auto& s = transport->sent[0];
    EXPECT_EQ(s.url, "http://game.test/7_get_time.php");
    ASSERT_EQ(s.fields.size(), 2u);
    EXPECT_EQ(s.fields[0].first, "data");
    EXPECT_EQ(s.fields[1].first, "size");
    // The size counts the characters of the encoded text, not those of the JSON.
    EXPECT_EQ(s.fields[1].second, std::to_string(s.fields[0].second.size()));
    EXPECT_EQ(s.json, R"({"app_version":"1.0.0"})");
    EXPECT_EQ(s.timeoutSeconds, 10);
    EXPECT_TRUE(server->_transCanvas);
    EXPECT_EQ(host.calls, std::vector<std::string>{"stop back"});

    transport->responder = [](const FakeTransport::Sent&) { return Ok(Framed(R"({"result":"1"})")); };
    Step(2);
    EXPECT_EQ(got.replies, std::vector<std::string>{R"({"result":"1"})"});
    EXPECT_FALSE(server->_transCanvas);
    EXPECT_TRUE(server->IsIdle());
    EXPECT_EQ(host.calls, (std::vector<std::string>{"stop back", "start back"}));
}

// A good frame has ret=1 followed directly by size and data, and the size must equal the length of
// the data. Elements before or after that run are ignored, even an earlier ret=0; with ret=1 last
// or next to last there is no room for both values, so the attempt fails.
TEST_F(OnlineTest, ReplyFramingDecidesBetweenHandlerAndFailedAttempt) {
    const std::string data = Base64Manager::Base64Encoding(R"({"result":"1"})");
    const std::string n = std::to_string(data.size());
    struct Case {
        std::string name, body;
        bool good;
    } cases[] = {
        {"plain", "ret=1,size=" + n + ",data=" + data, true},
        {"extra elements around", "x=1,ret=0,ret=1,size=" + n + ",data=" + data + ",tail", true},
        {"size one more", "ret=1,size=" + std::to_string(data.size() + 1) + ",data=" + data, false},
        {"ret 0", "ret=0,size=" + n + ",data=" + data, false},
        {"ret last", "size=" + n + ",data=" + data + ",ret=1", false},
        {"ret next to last", "size=" + n + ",ret=1,size=" + n, false},
        {"size not a number", "ret=1,size=1x,data=" + data, false},
        {"no ret", "size=" + n + ",data=" + data, false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        // A failed case leaves its request waiting for a retry, so each case gets its own World.
        // NewWorld clears the server pointer, so MakeServer must follow before the server is used.
        NewWorld();
        MakeServer();
        Received got;
        transport->responder = [&](const FakeTransport::Sent&) { return Ok(c.body); };
        server->POST(SERVER_STATE::TIME, "{}", "http://game.test/", got.Handler());
        Step(2);
        EXPECT_EQ(got.replies.size(), c.good ? 1u : 0u) << c.name;
        EXPECT_EQ(server->_iErrorRetryCount, c.good ? 0 : 1) << c.name;
        // After a bad frame the request still counts as in flight, because it is kept for the next
        // attempt.
        EXPECT_EQ(server->IsInFlight(), !c.good) << c.name;
    }
}

// NOTIFY is already queued when the TIME handler posts NEW_MAIL, so NEW_MAIL goes last although it
// was posted from the first reply.
TEST_F(OnlineTest, QueuedRequestsGoOutInOrderAndHandlerPostsQueueBehind) {
    std::vector<std::string> order;
    transport->responder = [](const FakeTransport::Sent& s) { return Ok(Framed(R"({"page":")" + s.page + "\"}")); };
    server->POST(SERVER_STATE::TIME, "{}", "h/", [&](const std::string&) {
        order.push_back("time");
        server->POST(SERVER_STATE::NEW_MAIL, "{}", "h/", [&](const std::string&) { order.push_back("new mail"); });
    });
    server->POST(SERVER_STATE::NOTIFY, "{}", "h/", [&](const std::string&) { order.push_back("notify"); });
    EXPECT_EQ(transport->sent.size(), 1u) << "one request on the wire at a time";
    // Fails if the queue has not drained within 2000 frames, so a stuck queue cannot hang the
    // test.
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(order, (std::vector<std::string>{"time", "notify", "new mail"}));
    EXPECT_EQ(transport->Pages(), (std::vector<std::string>{"7_get_time.php", "4_notify.php", "9_new_mail.php"}));
}

// A request gets four attempts before the player is asked, and Yes grants four more, so the posts
// go from 4 to 8. The request stays in flight throughout and its handler hears nothing of the
// failures.
TEST_F(OnlineTest, FourFailedAttemptsAskThenYesSendsTheSameFieldsFourMoreTimes) {
    int failures = 0;
    transport->responder = [&](const FakeTransport::Sent&) {
        ++failures;
        return HttpStatus(500);
    };
    Received got;
    server->POST(SERVER_STATE::TIME, R"({"a":"1"})", "h/", got.Handler());
    // 60 frames are one second, enough for the first attempt and its three retries.
    Step(60);
    ASSERT_EQ(transport->sent.size(), 4u);
    EXPECT_TRUE(server->_popupNormal.shown);
    EXPECT_TRUE(server->_popupNormal.yesNo);
    // The texts come from the row with code "x" in ErrorRows, the one row there with a second
    // button label.
    EXPECT_EQ(server->_popupNormal.title, "title x");
    EXPECT_EQ(server->_popupNormal.labelNo, "quit");
    EXPECT_TRUE(server->IsInFlight()) << "the request is never dropped";
    Step(60);
    EXPECT_EQ(transport->sent.size(), 4u) << "nothing is sent while the player is asked";

    server->PopupBtnYes();
    Step(60);
    ASSERT_EQ(transport->sent.size(), 8u);
    // Comparing the fields as sent shows that the encoded data and its size are reused unchanged,
    // also after Yes.
    for (const auto& s : transport->sent) EXPECT_EQ(s.fields, transport->sent[0].fields);
    EXPECT_TRUE(server->_popupNormal.shown);

    // The back key means No: quit.
    server->PopupBack();
    // The recording host passes QuitApp on to the base class, so the request to quit reaches the
    // World.
    EXPECT_TRUE(world->quitRequested());
    EXPECT_TRUE(got.replies.empty());
}

TEST_F(OnlineTest, RetriesArePacedInUnscaledTimeAndNotStoppedByPause) {
    transport->responder = [](const FakeTransport::Sent&) { return NetworkError(); };
    // With a scale of 0 a wait counted in scaled time would never end, and the second post below
    // would not come.
    world->SetTimeScale(0);
    server->POST(SERVER_STATE::TIME, "{}", "h/", nullptr);
    // This frame delivers the failure, and its 0.05 s is too short for the retry pause to have run
    // out.
    Step(1, 0.05f);
    EXPECT_EQ(transport->sent.size(), 1u);
    Step(1, 0.05f);  // 0.1 s after the failure
    Step(1, 0.05f);
    EXPECT_EQ(transport->sent.size(), 2u);
}

// Posting a new request sets the shared attempt counter to 0 even though another request is still
// failing. That one therefore gets more than its usual four attempts before the popup, and the new
// one waits behind it.
TEST_F(OnlineTest, ARequestQueuedWhileOneFailsResetsItsAttemptCounter) {
    int calls = 0;
    transport->responder = [&](const FakeTransport::Sent& s) -> std::optional<platform::HttpResponse> {
        ++calls;
        if (s.page == "7_get_time.php") return NetworkError();
        return Ok(Framed("{}"));
    };
    server->POST(SERVER_STATE::TIME, "{}", "h/", nullptr);
    Step(20);  // two failures at least
    // The counter must be above 0 here, or the check for a reset below would prove nothing.
    ASSERT_GE(server->_iErrorRetryCount, 2);
    server->POST(SERVER_STATE::NOTIFY, "{}", "h/", nullptr);
    EXPECT_EQ(server->_iErrorRetryCount, 0);
    Step(120);
    EXPECT_TRUE(server->_popupNormal.shown);
    // Without the reset the fourth attempt would have been the last, so a count above 4 shows that
    // counting began again.
    EXPECT_GT(transport->Count("7_get_time.php"), 4u) << "three more attempts after the reset";
    EXPECT_EQ(transport->Count("4_notify.php"), 0u);
}

// ISSUE gets the same four attempts as other requests but ends differently: the host is told to
// open the closed page and no retry popup appears. The address is the one NewWorld puts in
// _gCdnSvr.
TEST_F(OnlineTest, IssueWithoutAnyReplyShowsTheShutdownPageAfterFourAttempts) {
    transport->responder = [](const FakeTransport::Sent&) { return NetworkError(); };
    server->POST(SERVER_STATE::ISSUE, "{}", "http://api.test/", nullptr);
    Step(120);
    EXPECT_EQ(transport->sent.size(), 4u);
    EXPECT_EQ(host.Count("issue ok http://cdn.test/closed.html"), 1u);
    // The overlay must be gone, or it would lie over the page the host has just opened.
    EXPECT_FALSE(server->_transCanvas);
    EXPECT_FALSE(server->_popupNormal.shown);
}

// The fake records timeoutSeconds but does not act on it, so the time-out seen here is the
// server's own. It must fall between 11 s and 13 s after the post.
TEST_F(OnlineTest, AnExchangeThatNeverEndsTimesOut) {
    server->POST(SERVER_STATE::TIME, "{}", "h/", nullptr);  // the fake never answers
    Step(60 * 11);
    EXPECT_EQ(transport->sent.size(), 1u);
    Step(60 * 2);
    EXPECT_EQ(transport->sent.size(), 2u) << "10 s plus the margin, then the next attempt";
}

// An open popup holds back both a request queued before it and one posted while it is shown. When
// it is answered, they go out in the order they were posted.
TEST_F(OnlineTest, APopupOpenedByAHandlerHoldsTheQueueUntilItsAnswerRuns) {
    transport->responder = [](const FakeTransport::Sent&) { return Ok(Framed("{}")); };
    bool okRan = false;
    server->POST(SERVER_STATE::TIME, "{}", "h/", [&](const std::string&) {
        server->PopupOk("t", "message", [&] { okRan = true; }, "");
    });
    // A null handler is accepted: the reply is taken and the queue moves on to NEW_MAIL.
    server->POST(SERVER_STATE::NOTIFY, "{}", "h/", nullptr);
    Step(5);
    EXPECT_TRUE(server->_popupNormal.shown) << "the queued request does not hide the popup";
    EXPECT_EQ(transport->Count("4_notify.php"), 0u);
    server->POST(SERVER_STATE::NEW_MAIL, "{}", "h/", nullptr);
    Step(5);
    EXPECT_EQ(transport->sent.size(), 1u) << "new requests wait too";
    // The overlay stays up for the popup although no request is on the wire.
    EXPECT_TRUE(server->_transCanvas);

    server->PopupBack();  // the back key answers OK
    EXPECT_TRUE(okRan);
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(transport->Pages(), (std::vector<std::string>{"7_get_time.php", "4_notify.php", "9_new_mail.php"}));
}

// A request is in flight only while it is on the wire: nothing goes out while the server
// object is inactive, an attempt cut off by a deactivation is sent again, and the queue moves
// on once the object is active.
TEST_F(OnlineTest, InactiveServerObjectHoldsRequestsUntilItIsActiveAgain) {
    std::vector<std::string> order;
    transport->responder = [](const FakeTransport::Sent& s) { return Ok(Framed(R"({"page":")" + s.page + "\"}")); };
    platform::GameObject* object = server->gameObject();
    object->SetActive(false);
    server->POST(SERVER_STATE::TIME, "{}", "h/", [&](const std::string&) { order.push_back("time"); });
    EXPECT_TRUE(transport->sent.empty());
    EXPECT_FALSE(server->IsInFlight()) << "nothing is on the wire";
    EXPECT_FALSE(server->_transCanvas);
    // Activation sends the waiting request at once; no frame runs before the next check.
    object->SetActive(true);
    ASSERT_EQ(transport->Pages(), std::vector<std::string>{"7_get_time.php"});

    // Cut off on the wire: its reply is not taken; it goes out again with the same fields.
    object->SetActive(false);
    EXPECT_FALSE(server->IsInFlight());
    server->POST(SERVER_STATE::NOTIFY, "{}", "h/", [&](const std::string&) { order.push_back("notify"); });
    // The transport is not part of the World, so it still answers the cut-off post during these
    // frames. The empty order shows that this late reply is dropped.
    Step(3);
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(host.calls.back(), "start back") << "the back key is not left suspended";
    object->SetActive(true);
    ASSERT_TRUE(StepUntilIdle());
    // TIME was posted twice but its handler ran once, and the repeat went out ahead of NOTIFY,
    // which was queued later.
    EXPECT_EQ(order, (std::vector<std::string>{"time", "notify"}));
    EXPECT_EQ(transport->Pages(), (std::vector<std::string>{"7_get_time.php", "7_get_time.php", "4_notify.php"}));
    EXPECT_EQ(transport->sent[1].fields, transport->sent[0].fields);
}

// An exception from a handler must not leave the frame, where it would end the test, and must not
// skip the cleanup after a reply: the overlay goes down, the back key returns and the next request
// is sent.
TEST_F(OnlineTest, AThrowingReplyHandlerReturnsTheTransportToIdle) {
    transport->responder = [](const FakeTransport::Sent&) { return Ok(Framed("{}")); };
    bool next = false;
    server->POST(SERVER_STATE::TIME, "{}", "h/", [](const std::string&) { throw std::runtime_error("broken handler"); });
    server->POST(SERVER_STATE::NOTIFY, "{}", "h/", [&](const std::string&) { next = true; });
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_TRUE(next) << "the queue went on";
    EXPECT_FALSE(server->_transCanvas);
    EXPECT_EQ(host.calls.back(), "start back");
}

// Empty labels are replaced by default texts, while an empty title hides the title line. Null
// callbacks are accepted, so a button then simply closes the popup.
TEST_F(OnlineTest, PopupLabelsTitleAndBackKey) {
    server->PopupYesNo("", "text", nullptr, nullptr, "", "");
    EXPECT_FALSE(server->_popupNormal.titleVisible);
    EXPECT_FALSE(server->_popupNormal.labelYes.empty());
    EXPECT_FALSE(server->_popupNormal.labelNo.empty());
    server->PopupBtnNo();
    EXPECT_FALSE(server->_popupNormal.shown);
    // Nothing is in flight or queued here, so closing the popup must leave no overlay behind.
    EXPECT_FALSE(server->_transCanvas);
    server->PopupOk("later title", "text", nullptr, "OK!");
    EXPECT_FALSE(server->_popupNormal.titleVisible) << "an empty title hides the line for good";
    // A label that is not empty is shown as given.
    EXPECT_EQ(server->_popupNormal.labelOk, "OK!");
}

}  // namespace qm::test
