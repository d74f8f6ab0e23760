/*
 * Runs the headless service doubles for sign-in, ads, push, local notifications and web views, and
 * the worker that delivers their answers. A typical test scripts outcomes on a headless object,
 * makes calls through the public interface, lets the answers arrive and compares the recorded
 * lines in order. Sign-in, ad and push callbacks come on the worker thread, so WaitForWorker must
 * run before their results are read; web view callbacks come with the next world step, and
 * notifications answer directly. The last test pins when a posted job runs relative to frames.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/World.hpp"
#include "platform/services/Services.hpp"

using namespace platform;

namespace {

// What a receiver on the main thread sees of completions that the worker delivered.
struct Received {
    // Guards both vectors while callbacks add to them. The tests read them without the lock, so a
    // read belongs after WaitForWorker or a step, when the awaited deliveries are done.
    std::mutex mutex;
    std::vector<std::string> lines;
    std::vector<std::thread::id> threads;
    void Add(std::string line) {
        std::lock_guard lock(mutex);
        lines.push_back(std::move(line));
        threads.push_back(std::this_thread::get_id());
    }
};

class HeadlessServicesTest : public ::testing::Test {
protected:
    Received got;  // outlives the world, whose worker may still hold receivers
    World world;
    // Taken from world, so it has to be declared after it: members are built in order of
    // declaration.
    Services& services = world.Get<Services>();

    // Passes when nothing was recorded, so it says something only beside a check of the lines.
    void ExpectAllOffMainThread() {
        for (auto id : got.threads) EXPECT_NE(id, std::this_thread::get_id());
    }
};

// Turns an outcome into one line that can be compared. The user is read only on success, so a
// successful outcome must carry one.
std::string Describe(const IdentityOutcome& o) {
    switch (o.result) {
        case ServiceResult::Success: return "ok " + o.user->userId;
        case ServiceResult::Cancelled: return "cancelled";
        case ServiceResult::Failed: return "failed " + o.error;
    }
    return "?";
}

TEST_F(HeadlessServicesTest, GoogleSignInPlaysScriptedOutcomesOnTheWorker) {
    auto& id = services.headlessIdentity();
    // Each SignIn takes the next script, so the order here is the order of the three calls below.
    // FailAtIdentity lets the Google step succeed and fails the one after it, which is why the
    // third line reads "failed network" and not "google failed".
    id.ScriptGoogle(SignInScript::Succeed("g-1", "Ann"));
    id.ScriptGoogle(SignInScript::Cancel());
    id.ScriptGoogle(SignInScript::FailAtIdentity("network"));
    int changes = 0;
    id.SubscribeStateChanged([&] { ++changes; });
    services.googleSignIn().Configure({"client", true, true});

    auto signIn = [&] {
        services.googleSignIn().SignIn([&](const GoogleSignInOutcome& g) {
            if (g.result != ServiceResult::Success) {
                got.Add(g.result == ServiceResult::Cancelled ? "google cancelled" : "google failed");
                return;
            }
            services.identity().SignInWithGoogleCredential(g.idToken, "",
                                                           [&](const IdentityOutcome& o) { got.Add(Describe(o)); });
        });
        // Covers both stages: the identity call made inside the Google callback is finished too
        // when this returns.
        services.WaitForWorker();
    };
    signIn();
    signIn();
    signIn();
    EXPECT_EQ(got.lines, (std::vector<std::string>{"ok g-1", "google cancelled", "failed network"}));
    ExpectAllOffMainThread();
    // Only the successful sign-in changes the state; the cancelled and failed attempts leave the
    // first user signed in.
    EXPECT_EQ(changes, 1);
    ASSERT_TRUE(services.identity().CurrentUser());
    EXPECT_EQ(services.identity().CurrentUser()->displayName, "Ann");

    services.identity().SignOut();
    services.WaitForWorker();
    EXPECT_FALSE(services.identity().CurrentUser());
    EXPECT_EQ(changes, 2);
}

TEST_F(HeadlessServicesTest, UnconfiguredGoogleSignInAndForeignTokensFail) {
    auto& id = services.headlessIdentity();
    id.ScriptGoogle(SignInScript::Succeed("g-1"));
    // Configure was not called, so this fails in spite of the scripted success.
    services.googleSignIn().SignIn([&](const GoogleSignInOutcome& g) { got.Add(g.error); });
    services.identity().SignInWithAppleCredential("made-up", "nonce", [&](const IdentityOutcome& o) { got.Add(Describe(o)); });
    services.WaitForWorker();
    ASSERT_EQ(got.lines.size(), 2u);
    EXPECT_EQ(got.lines[0], "the Google sign-in is not configured");
    EXPECT_EQ(got.lines[1].rfind("failed ", 0), 0u);
    EXPECT_FALSE(services.identity().CurrentUser());
}

TEST_F(HeadlessServicesTest, ProviderSignInRecordsScopesAndParameters) {
    services.headlessIdentity().ScriptApple(SignInScript::Succeed("a-9", "Bo"));
    services.identity().SignInWithProvider({"apple.com", {"email", "name"}, {{"language", "ko"}}},
                                           [&](const IdentityOutcome& o) { got.Add(Describe(o)); });
    services.WaitForWorker();
    EXPECT_EQ(got.lines, (std::vector<std::string>{"ok a-9"}));
    // The log joins scopes with commas and writes parameters as key=value.
    EXPECT_TRUE(services.headlessIdentity().calls().Contains("SignInWithProvider apple.com scopes=email,name params=language=ko"));
}

TEST_F(HeadlessServicesTest, RewardedAdPlaysLoadAndShowScripts) {
    auto& ads = services.headlessAds();
    // Scripts are used in order, one a call, and a call without one succeeds: the third Load loads
    // and the second real Show earns the reward.
    ads.ScriptLoad(AdLoadScript::Fail(100));
    ads.ScriptLoad(AdLoadScript::Hold());
    ads.ScriptShow(AdShowScript::CloseWithoutReward);
    RewardedAdEvents ev;
    ev.onLoaded = [&] { got.Add("loaded"); };
    ev.onFailedToLoad = [&](int code) { got.Add("failed " + std::to_string(code)); };
    ev.onShown = [&] { got.Add("shown"); };
    ev.onFailedToShow = [&] { got.Add("failed to show"); };
    ev.onEarnedReward = [&] { got.Add("earned"); };
    ev.onClosed = [&] { got.Add("closed"); };
    auto ad = services.ads().CreateRewardedAd("unit", ev);

    ad->Load();  // fails with 100
    services.WaitForWorker();
    EXPECT_FALSE(ad->IsLoaded());
    // Does not use up the show script: the next Show still closes without the reward.
    ad->Show();  // not loaded: fails to show
    ad->Load();  // held
    services.WaitForWorker();
    EXPECT_FALSE(ad->IsLoaded());
    ads.FinishHeldLoads();
    services.WaitForWorker();
    EXPECT_TRUE(ad->IsLoaded());
    ad->Show();  // closes without the reward
    services.WaitForWorker();
    // Showing uses the ad up, so it has to be loaded again.
    EXPECT_FALSE(ad->IsLoaded());
    ad->Load();
    services.WaitForWorker();
    ad->Show();  // unscripted: closes with the reward
    services.WaitForWorker();
    EXPECT_EQ(got.lines, (std::vector<std::string>{"failed 100", "failed to show", "loaded", "shown", "closed",
                                                   "loaded", "shown", "earned", "closed"}));
    ExpectAllOffMainThread();

    ad->Destroy();
    ad->Load();
    services.WaitForWorker();
    EXPECT_EQ(got.lines.size(), 9u) << "a destroyed ad sends nothing";
}

TEST_F(HeadlessServicesTest, PushTokenReachesLaterSubscribersAndMessagesArrive) {
    auto& push = services.headlessPush();
    // Arrives before anyone subscribes; it is kept and given to the subscriber added below.
    push.PushToken("tok-1");
    push.SetDependencyStatus(DependencyStatus::UnavailableMissing);
    services.push().CheckAndFixDependencies([&](DependencyStatus s) {
        got.Add(s == DependencyStatus::Available ? "available" : "unavailable");
    });
    services.push().SubscribeTokenReceived([&](const std::string& t) { got.Add("token " + t); });
    int msgId = services.push().SubscribeMessageReceived([&](const PushMessage& m) { got.Add("message " + m.from); });
    services.WaitForWorker();
    push.PushMessageArrives({"server"});
    // Lets the first message arrive before the subscription ends.
    services.WaitForWorker();
    services.push().Unsubscribe(msgId);
    push.PushMessageArrives({"ignored"});
    services.WaitForWorker();
    EXPECT_EQ(got.lines, (std::vector<std::string>{"unavailable", "token tok-1", "message server"}));
    ExpectAllOffMainThread();
}

TEST_F(HeadlessServicesTest, LocalNotificationsNeedTheirChannelAndCancelByState) {
    auto& n = services.headlessNotifications();
    auto at = [](const char* t) { return *DateTime::Parse(t); };
    LocalNotification early{"a", "", "ic", "", at("2026-01-01 10:00:00")};
    LocalNotification late{"b", "", "ic", "", at("2026-01-02 10:00:00")};
    EXPECT_EQ(n.SendNotification(early, "ch"), -1);
    n.RegisterChannel({"ch"});
    int first = n.SendNotification(early, "ch");
    int second = n.SendNotification(late, "ch");
    // Noon on the first day is past the early time of 10:00 but before the late one a day later,
    // so one notification is delivered and one stays scheduled.
    n.Deliver(at("2026-01-01 12:00:00"));
    EXPECT_EQ(n.CheckScheduledNotificationStatus(first), NotificationStatus::Delivered);
    EXPECT_EQ(n.CheckScheduledNotificationStatus(second), NotificationStatus::Scheduled);
    n.CancelAllScheduledNotifications();
    EXPECT_EQ(n.CheckScheduledNotificationStatus(second), NotificationStatus::Unknown);
    EXPECT_EQ(n.notifications().size(), 1u);
    n.CancelAllDisplayedNotifications();
    EXPECT_TRUE(n.notifications().empty());
}

TEST_F(HeadlessServicesTest, WebViewCallbacksArriveAtTheNextFrame) {
    auto& views = services.headlessWebViews();
    views.ScriptHttpError("https://bad.example/", 404);
    WebViewCallbacks cb;
    cb.onStarted = [&](const std::string& u) { got.Add("started " + u); };
    cb.onLoaded = [&](const std::string& u) { got.Add("loaded " + u); };
    cb.onHttpError = [&](const std::string& s) { got.Add("http " + s); };
    cb.onMessage = [&](const std::string& m) { got.Add("message " + m); };
    auto view = services.webViews().Create(cb, {});
    view->LoadURL("https://ok.example/");
    view->LoadURL("https://bad.example/");
    view->EvaluateJS("bridge.call('ua=' + navigator.userAgent)");
    EXPECT_TRUE(got.lines.empty()) << "nothing arrives inside the call";
    // One step delivers everything in call order; the scripted 404 comes in place of the loaded
    // callback.
    world.Step(0.02f);
    EXPECT_EQ(got.lines, (std::vector<std::string>{"started https://ok.example/", "loaded https://ok.example/",
                                                   "started https://bad.example/", "http 404",
                                                   "message ua=Headless/1.0"}));
    view->Destroy();
    view->LoadURL("https://ok.example/");
    world.Step(0.02f);
    EXPECT_EQ(got.lines.size(), 5u);
}

TEST_F(HeadlessServicesTest, AWorldTornDownWithJobsInFlightEndsCleanly) {
    auto w = std::make_unique<World>();
    auto& s = w->Get<Services>();
    std::atomic<int> ran{0};
    // The world is destroyed without waiting, so how many jobs get to run is open and only the
    // upper bound holds. The counter outlives the worker because reset comes before the function
    // returns.
    for (int i = 0; i < 100; ++i) s.worker().Post([&] { ++ran; });
    w.reset();
    EXPECT_LE(ran.load(), 100);
}

}  // namespace

namespace {

// A job posted during a frame runs at the next frame's start, never while the frame goes on,
// however long the frame takes: which frame sees a service's answer is the calls' to decide.
TEST(ServiceDelivery, AJobPostedInAFrameRunsAtTheNextFrameStart) {
    World world;
    auto& services = world.Get<Services>();
    // Atomic because the job writes it from the worker; -1 means that no job has run yet.
    std::atomic<std::int64_t> ranAt{-1};
    services.worker().Post([&] { ranAt = world.time().frameCount; });
    world.Step(0.02f);
    EXPECT_EQ(ranAt.load(), 1) << "posted before frame 1: delivered at its start";
    services.worker().Post([&] { ranAt = world.time().frameCount; });
    // A slow rest of the frame: the worker would have had all the time it needs.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(ranAt.load(), 1) << "ran while the frame went on";
    world.Step(0.02f);
    EXPECT_EQ(ranAt.load(), 2);
    // What a delivered job posts is part of the same delivery.
    std::atomic<int> chained{0};
    // The inner job is posted while the outer one is delivered, so one step runs both.
    services.worker().Post([&] { services.worker().Post([&] { ++chained; }); });
    world.Step(0.02f);
    EXPECT_EQ(chained.load(), 1);
}

}  // namespace
