// The client against the development server over loopback, through the platform's HTTP client.
#include <chrono>
#include <thread>

#include "devserver/DevServer.hpp"
#include "online/OnlineTestSupport.hpp"
#include "platform/io/Device.hpp"

namespace qm::test {

// Replaces the fake transport of the base fixture with real HTTP to a development server that runs
// in the same process. The server outlives a restart of the client, so accounts made earlier in a
// test are still there afterwards.
class OnlineEndToEnd : public OnlineTest {
protected:
    // The order matters: the base makes the client and its settings, the development server starts
    // next, and its address must be known before the client sends anything.
    void SetUp() override {
        OnlineTest::SetUp();
        devserver::Options o;
        o.settings = settings;
        // A fixed clock and a fixed seed keep the server's answers the same from run to run.
        o.now = [] { return std::string("2024-03-10 09:00:00"); };
        o.seed = 11;
        dev = std::make_unique<devserver::Server>(std::move(o));
        std::string error;
        // Port 0 lets the system choose a free port, so the address can be asked for only after
        // the start. A failure here ends the set-up, and the test body does not run.
        ASSERT_TRUE(dev->Start(0, &error)) << error;
        serverUrl = dev->baseUrl();
        AppPlayManager::_strServer = serverUrl;
        UseWire();
    }
    // The client goes first, so that it no longer uses the wire when the server stops. The checks
    // cover a test that has cleared the server pointer and a set-up that failed before the server
    // was made.
    void TearDown() override {
        transport.reset();
        if (server) server->SetTransport(nullptr);
        world.reset();
        if (dev) dev->Stop();
        OnlineTest::TearDown();
    }
    // The transport is built from the current world, so this must be called again each time the
    // world is replaced.
    void UseWire() {
        server->SetTransport(std::make_shared<HttpServerTransport>(*world));
        // The wire's own 10 s time-out decides; frames here pass faster than real time.
        server->_fWatchdogMargin = 600;
    }
    void RestartApp() {
        NewWorld();
        MakeServer();
        UseWire();
    }
    // Steps the game until the condition holds. It is tested before each step, so one that is
    // already true costs no frame, and once more after the last. The 4000 steps are about 67 s of
    // game time and at least 4 s of real time.
    bool StepUntil(const std::function<bool()>& done, int limit = 4000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            world->Step(1.0f / 60);
            // The reply travels over a real socket, so the loop has to let real time pass as well
            // as game time.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // An idle transport is not enough, because an open popup can still hold back an upload or lead
    // to another send.
    bool Idle() { return server->IsIdle() && !server->_popupNormal.shown; }
    // The title's chain from ISSUE to the loading scene; a new device answers the login popup
    // as a guest.
    bool SignIn() {
        // The waits below count recorded host calls, so a loading scene left from an earlier
        // sign-in would end them at once.
        host.calls.clear();
        app->Send_Issue();
        if (!StepUntil([&] { return host.Count("login popup") || host.Count("loading scene"); })) return false;
        if (host.Count("login popup")) {
            app->Send_Search(world->Get<platform::Device>().uniqueDeviceId(), "1");
            if (!StepUntil([&] { return host.Count("loading scene") > 0; })) return false;
        }
        // Requests may still be running when the loading scene is reached, so the caller gets
        // control only after they have finished.
        return StepUntil([&] { return Idle(); });
    }
    // Needs a signed-in client: an empty user id makes the conversion throw.
    std::int64_t UserId() const { return std::stoll(ServerDefine::_gUserId); }

    std::unique_ptr<devserver::Server> dev;
};

TEST_F(OnlineEndToEnd, NewDeviceSignsUpAndUploadsTenPartsThenAReturningDeviceDownloadsThem) {
    ASSERT_TRUE(SignIn());
    EXPECT_EQ(dev->RequestCount("2_signup.php"), 1);
    EXPECT_EQ(dev->RequestCount("5_get_gamedata.php"), 0) << "a new account has nothing to download";
    EXPECT_FALSE(ServerDefine::_gUserCode.empty());
    EXPECT_EQ(store->GetAppData()._strPlatformType, "1");
    std::vector<SaveGameDataInfo> versions = store->GetAppData()._listGameDataInfo;
    dev->WithStore([&](devserver::Store& s) {
        auto parts = s.PartVersions(UserId());
        // Inside the lambda a failed assertion leaves only the lambda, so the test itself would go
        // on after it.
        ASSERT_EQ(parts.size(), 10u);
        for (const auto& p : parts) EXPECT_GT(p.version, 0) << "part " << p.type;
    });
    for (int t = 0; t < 10; ++t) EXPECT_GT(versions[t]._dSaveVersion, 0) << "the reply's versions are kept";

    // A new world resets the server globals, so the id is copied before the restart for the
    // comparison afterwards.
    const std::string userId = ServerDefine::_gUserId;
    // From here the counts cover the second sign-in alone; the sign-up of the first would
    // otherwise still show.
    dev->ClearRequests();
    RestartApp();
    ASSERT_TRUE(SignIn());
    EXPECT_EQ(ServerDefine::_gUserId, userId) << "the same account";
    EXPECT_EQ(dev->RequestCount("2_signup.php"), 0);
    EXPECT_EQ(dev->RequestCount("5_get_gamedata.php"), 10) << "every part with a version other than 0";
    ASSERT_TRUE(store->_saveGameDataNormal);
}

TEST_F(OnlineEndToEnd, InjectedFailureSendsFourTimesAsksAndYesSendsFourMore) {
    ASSERT_TRUE(SignIn());
    dev->ClearRequests();
    // This fault has no limit on its uses, so it stays in force for both rounds until it is
    // cleared below.
    dev->InjectFault("7_get_time.php", devserver::Fault::Status(500));
    int done = 0;
    app->Send_GetServerTime([&] { ++done; });
    ASSERT_TRUE(StepUntil([&] { return server->_popupNormal.shown; }));
    // One send and three repeats, after which the player is asked. Yes starts a new set of four,
    // which makes the total 8.
    EXPECT_EQ(dev->RequestCount("7_get_time.php"), 4);
    server->PopupBtnYes();
    ASSERT_TRUE(StepUntil([&] { return server->_popupNormal.shown; }));
    EXPECT_EQ(dev->RequestCount("7_get_time.php"), 8);
    auto requests = dev->requests();
    for (const auto& r : requests) EXPECT_EQ(r.form, requests.front().form) << "the same fields each time";

    dev->ClearFault("7_get_time.php");
    // The ninth request succeeds, and the completion runs once for all nine.
    server->PopupBtnYes();
    ASSERT_TRUE(StepUntil([&] { return Idle(); }));
    EXPECT_EQ(done, 1);
}

TEST_F(OnlineEndToEnd, UploadsCompleteInOrderAndAFailedOneNeverReportsTrue) {
    ASSERT_TRUE(SignIn());
    std::vector<std::string> done;
    auto part = [&](SaveDataType t) { return std::vector<SetGameDataInfo2>{store->GetSaveGameData(t)}; };
    // The name is captured by value because the parameter is gone when the completion runs; the
    // list is captured by reference and has to outlive the uploads.
    auto note = [&](std::string name) { return [&done, name](bool ok) { done.push_back(name + (ok ? "" : " false")); }; };
    app->Send_SetGameData(part(SaveDataType::NORMAL), note("A"), false);
    app->Send_SetGameData(part(SaveDataType::ENERGY), note("B"), false);
    ASSERT_TRUE(StepUntil([&] { return Idle(); }));
    EXPECT_EQ(done, (std::vector<std::string>{"A", "B"}));

    // The fault is used up by the first upload that follows, so INVEN is refused and PROGRESS
    // behind it gets the normal answer.
    dev->InjectFault("5_set_gamedata.php", devserver::Fault::Reply("0", "401").Times(1));
    app->Send_SetGameData(part(SaveDataType::INVEN), note("failed"), false);
    app->Send_SetGameData(part(SaveDataType::PROGRESS), note("C"), false);
    ASSERT_TRUE(StepUntil([&] { return server->_popupNormal.shown; }));
    server->PopupBtnOk();
    ASSERT_TRUE(StepUntil([&] { return Idle(); }));
    EXPECT_EQ(done, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(app->_listActionSaveData.empty());
}

TEST_F(OnlineEndToEnd, EachErrorCodeClassTakesItsAction) {
    ASSERT_TRUE(SignIn());
    world->scenes().Register("TitleScene", [](platform::World& w, platform::Scene&) { w.CreateObject("TitleMarker"); });
    // Nothing, and a message that only closes.
    for (const char* code : {"0", "401"}) {
        dev->InjectFault("7_set_language.php", devserver::Fault::Reply("1", code).Times(1));
        app->Send_Language("en");
        // Waits for the transport alone, because code 401 leaves a popup up and Idle would stay
        // false.
        ASSERT_TRUE(StepUntil([&] { return server->IsIdle(); }));
        EXPECT_EQ(server->_popupNormal.shown, std::string(code) == "401") << code;
        server->PopupBtnOk();
    }
    // Retry on an upload: Yes sends it again.
    dev->InjectFault("5_set_gamedata.php", devserver::Fault::Reply("0", "23").Times(1));
    bool saved = false;
    app->Send_SetGameData({store->GetSaveGameData(SaveDataType::NORMAL)}, [&](bool ok) { saved = ok; }, false);
    ASSERT_TRUE(StepUntil([&] { return server->_popupNormal.shown; }));
    ASSERT_TRUE(server->_popupNormal.yesNo);
    server->PopupBtnYes();
    ASSERT_TRUE(StepUntil([&] { return Idle(); }));
    EXPECT_TRUE(saved);
    // Quit.
    dev->InjectFault("7_set_language.php", devserver::Fault::Reply("1", "22").Times(1));
    app->Send_Language("en");
    ASSERT_TRUE(StepUntil([&] { return server->_popupNormal.shown; }));
    // The back action on a quit popup must do the same as its button and ask the world to quit.
    server->PopupBack();
    EXPECT_TRUE(world->quitRequested());
    // Restart: back to the title.
    dev->InjectFault("7_set_language.php", devserver::Fault::Reply("1", "1").Times(1));
    app->Send_Language("en");
    ASSERT_TRUE(StepUntil([&] { return server->_popupNormal.shown; }));
    server->PopupBtnOk();
    ASSERT_TRUE(StepUntil([&] { return world->Find("TitleMarker") != nullptr; }));
    EXPECT_EQ(AppPlayManager::_this.get(), nullptr);
    // The restart destroyed both objects, so the fixture's pointers are cleared; the tear-down
    // tests the server pointer before using it.
    server = nullptr;
    app = nullptr;
}

TEST_F(OnlineEndToEnd, EveryLobbyRequestRoundTrips) {
    ASSERT_TRUE(SignIn());
    std::vector<std::string> done;
    // The requests are queued without waiting in between, and their completions write to one list,
    // so the comparison below checks the order of completion too.
    app->Send_GetServerTime([&] { done.push_back("time"); });
    app->Send_ConfigData([&] { done.push_back("config"); });
    app->Send_Assign([&](int32_t code, std::string, std::string, std::string) { done.push_back("assign " + std::to_string(code)); },
                     "google-user-1", "2");
    app->Send_Notify([&](std::vector<NotifyData>) { done.push_back("notify"); });
    app->Send_PushInfo("push-token", ServerDefine::GetPushType());
    ServerDefine::_gPushGame = "1";
    ServerDefine::_gPushMarketing = "0";
    app->Send_SetAlarm();
    app->Send_SetCoupon("WELCOME2020", [&](bool ok) { done.push_back(ok ? "coupon" : "coupon false"); });
    app->Send_Language("en");
    std::vector<MailData> mails;
    app->Send_ListMail([&](std::vector<MailData> l, int32_t) { mails = l; done.push_back("mail"); }, "0");
    app->Send_NewMailCheck([&](bool, bool) { done.push_back("new mail"); });
    app->Send_RecommendUser("NO-SUCH-CODE", [&](bool ok) { done.push_back(ok ? "recommend" : "recommend false"); });
    // The starting "?" differs from the expected empty text, so the check shows that the
    // completion has written to it.
    std::string enteredCode = "?";
    app->Send_RecommendPopup([&](std::string code, std::vector<InviteData>) { enteredCode = code; done.push_back("invites"); });
    app->Send_RecommendPopupClose();
    // The unknown invitation code is refused with a message; every other page answers plainly.
    std::vector<std::string> messages;
    // Each round ends at idle or at a popup, which is recorded and closed so that the rest can go
    // on. The limit of five stops the loop if popups keep coming.
    for (int i = 0; i < 5 && !Idle(); ++i) {
        ASSERT_TRUE(StepUntil([&] { return Idle() || server->_popupNormal.shown; }));
        if (server->_popupNormal.shown) {
            messages.push_back(server->_popupNormal.title);
            server->PopupBtnOk();
        }
    }
    ASSERT_TRUE(Idle());
    EXPECT_EQ(messages, std::vector<std::string>{"title 501"});
    EXPECT_EQ(done, (std::vector<std::string>{"time", "config", "assign 0", "notify", "coupon", "mail", "new mail",
                                              "recommend false", "invites"}));
    EXPECT_EQ(enteredCode, "") << "no friend's code entered (the code was refused)";
    // These four requests were sent without a completion, so the server's own count is what shows
    // that each arrived once.
    for (const char* page : {"7_push_info.php", "7_set_alarm.php", "7_set_language.php", "10_recommend_closepopup.php"})
        EXPECT_EQ(dev->RequestCount(page), 1) << page;

    ASSERT_FALSE(mails.empty());
    std::string deleted;
    // The completion hands back the mail that was deleted, so the caller can tell which one to
    // drop from its list.
    app->Send_DeleteMail([&](MailData m) { deleted = m._strMailNo; }, mails.front());
    ASSERT_TRUE(StepUntil([&] { return Idle(); }));
    EXPECT_EQ(deleted, mails.front()._strMailNo);

    app->Send_SetReview();
    EXPECT_EQ(host.calls.back().rfind("url " + dev->baseUrl() + "8_set_review.php?user_id=" + ServerDefine::_gUserId, 0), 0u);
}

}  // namespace qm::test
