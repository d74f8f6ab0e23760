/*
 * Drives the sign-in, rewarded-ad, web-view, push and notification wrappers against headless
 * platform services and checks what they call, report, show and log. A shared fixture builds a
 * world over a temporary folder; a test scripts an outcome, makes the call, and lets the result
 * come back through two stages. The worker first delivers the outcome, then a step of the world
 * hands it to game code on the main thread, so several tests run the two stages apart to prove
 * that nothing reaches the caller early. Scripted outcomes must be queued before the call that
 * uses them, and they are used in the order they were queued.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "foundation/audio/AudioManager.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "online/services/AdManager.hpp"
#include "online/services/AdXManager.hpp"
#include "online/services/AnalyticsManager.hpp"
#include "online/services/AppleSignInManager.hpp"
#include "online/services/GoogleSignInManager.hpp"
#include "online/services/PushManager.hpp"
#include "online/services/ServicesSettings.hpp"
#include "online/services/WebView.hpp"
#include "platform/core/World.hpp"
#include "platform/io/Files.hpp"
#include "platform/services/Services.hpp"

namespace fs = std::filesystem;
using namespace qm;
using platform::AdLoadScript;
using platform::AdShowScript;
using platform::SignInScript;

namespace {

// Game data is read from the source tree's content folder, while persistent files go to the folder
// the test passes in and can be thrown away with it.
platform::WorldOptions Options(const fs::path& persistent) {
    platform::WorldOptions o;
    o.app.dataPath = (fs::path(QM_SOURCE_DIR) / "content").string();
    o.app.persistentDataPath = persistent.string();
    return o;
}

// The members depend on their order: C++ initialises them as declared, so the folder path comes
// first, then the folder itself, then the world that is given it, then the reference into that
// world.
class OnlineServicesTest : public ::testing::Test {
protected:
    // The folder is named after the test alone, without its suite, so tests that may run at the
    // same time need different names even when their fixtures differ.
    fs::path dir = fs::temp_directory_path() /
                   ("qm_online_services_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // The flag exists for the work its initialiser does: it clears what an aborted run may have
    // left and creates the persistent folder before the world below is constructed. SetUp would be
    // too late, because it runs after the members are built.
    bool made = [this] {
        fs::remove_all(dir);
        fs::create_directories(dir / "persistent");
        return true;
    }();
    platform::World world{Options(dir / "persistent")};
    platform::Services& services = world.Get<platform::Services>();
    std::vector<std::string> logLines;

    void SetUp() override {
        world.SetVerboseLog(true);
        // The sink drops the level and keeps the text, so a test can search the log both for a
        // line that must be there and for an identifier that must not.
        world.SetLogSink([this](platform::LogLevel, std::string_view text) { logLines.emplace_back(text); });
    }
    void TearDown() override { fs::remove_all(dir); }

    // Puts the component on a new object of its own in the test's world. Its start-up may need a
    // step of the world before the component is ready, as the ads and push tests show.
    template <typename T>
    T* Make(const char* name) {
        auto* go = world.CreateObject(name);
        return go->AddComponent<T>();
    }
    // The worker delivers what it holds, then the main thread takes its frame.
    void Frame() {
        // The order matters: stepping first could run the main thread's frame before the worker
        // had handed over its result, and the test would then depend on timing.
        services.WaitForWorker();
        world.Step(0.02f);
    }
    // Frames until `done` holds, within a bound far beyond any machine's load.
    bool FramesUntil(const std::function<bool()>& done) {
        // A steady clock is used because a change of the system time cannot move it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The condition is tested before the first frame, so one that already holds costs no
        // frame. A timeout gives false, which the caller has to assert.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Frame();
        }
        return true;
    }
    // Keeps the worker busy until the returned latch is opened, so calls made meanwhile all
    // come before any of their outcomes.
    std::shared_ptr<std::promise<void>> HoldWorker() {
        auto latch = std::make_shared<std::promise<void>>();
        // The job waits on a shared future and does not own the promise. If a test ends early and
        // drops the latch unopened, the promise's destructor makes the future ready, so the wait
        // still ends.
        services.worker().Post([gate = latch->get_future().share()] { gate.wait(); });
        return latch;
    }
};

// ---------------------------------------------------------------- sign-in

struct Results {
    // Outcomes are kept in order of arrival, so a test can check their number and order as well as
    // their content.
    std::vector<std::pair<bool, std::string>> got;
    // The action holds a pointer to this object, so a Results must stay in place until the last
    // outcome it waits for has arrived.
    SignInResultAction Action() {
        return [this](bool ok, std::string msg) { got.emplace_back(ok, std::move(msg)); };
    }
};

// Two sign-ins on one manager use the two scripts in turn, a cancel and then a success. The second
// shows that a cancelled attempt does not block the next one and that the configuration is not
// repeated.
TEST_F(OnlineServicesTest, GoogleSignInDeliversOnTheMainThreadAndConfiguresOnce) {
    auto* google = Make<GoogleSignInManager>("Google");
    auto& id = services.headlessIdentity();
    id.ScriptGoogle(SignInScript::Cancel());
    id.ScriptGoogle(SignInScript::Succeed("g-user-7", "Ann"));
    Results r;
    google->SignIn(r.Action());
    // The worker is drained without a step, so the result exists but has not been handed over.
    // Using Frame here would hide a callback made on the wrong thread.
    services.WaitForWorker();
    EXPECT_TRUE(r.got.empty()) << "results wait for the main thread";
    world.Step(0.02f);
    google->SignIn(r.Action());
    Frame();
    ASSERT_EQ(r.got.size(), 2u);
    EXPECT_EQ(r.got[0], std::make_pair(false, std::string("GoogleSignIn was canceled.")));
    EXPECT_EQ(r.got[1], std::make_pair(true, std::string("Google User signed in successfully: Ann (g-user-7)")));
    EXPECT_EQ(google->GetUserId(), "g-user-7");
    EXPECT_TRUE(google->IsSignIn());
    int configures = 0;
    // rfind with position 0 matches only at the start of the line, and the comparison adds 1 or 0.
    // Two sign-ins must therefore leave a count of 1.
    for (const auto& line : id.calls().lines()) configures += line.rfind("ConfigureGoogle", 0) == 0;
    EXPECT_EQ(configures, 1);

    // The id the title flow compares with the saved platform id, and a sign-out on a mismatch.
    google->SignOut();
    Frame();
    EXPECT_FALSE(google->IsSignIn());
    EXPECT_EQ(google->GetUserId(), "");
}

// The id decides, not the name: an empty id with the name \"nobody\" counts as signed out, and the
// id \"kept\" with an empty name counts as signed in.
TEST_F(OnlineServicesTest, SignInIsOffForAUserWithoutId) {
    services.headlessIdentity().SetCurrentUser(platform::IdentityUser{"", "nobody"});
    auto* google = Make<GoogleSignInManager>("Google");
    EXPECT_FALSE(google->IsSignIn());
    services.headlessIdentity().SetCurrentUser(platform::IdentityUser{"kept", ""});
    EXPECT_TRUE(google->IsSignIn());
}

TEST_F(OnlineServicesTest, AppleProviderSignInGoesToTheLatestCallerWithKoreanLanguage) {
    auto* apple = Make<AppleSignInManager>("Apple");
    services.headlessIdentity().ScriptApple(SignInScript::Fail("popup closed"));
    services.headlessIdentity().ScriptApple(SignInScript::Succeed("a-user-1", "Bo"));
    Results first, second;
    // With the worker held, the second SignIn replaces the first caller's action before either
    // outcome exists. Without the latch the first outcome could come back in between and reach the
    // first caller.
    auto latch = HoldWorker();
    apple->SignIn(first.Action());
    apple->SignIn(second.Action());
    // The latch has to open before frames are run, since a frame waits for the worker and the
    // worker is waiting for the latch.
    latch->set_value();
    ASSERT_TRUE(FramesUntil([&] { return second.got.size() >= 2; })) << second.got.size();
    EXPECT_TRUE(first.got.empty());
    // Both outcomes, the failure and then the success, go to the second caller, so it holds two
    // entries while the first caller holds none.
    ASSERT_EQ(second.got.size(), 2u);
    EXPECT_EQ(second.got[0].second, "SignInWithProviderAsync encountered an error: popup closed");
    EXPECT_EQ(second.got[1], std::make_pair(true, std::string("User signed in successfully: Bo (a-user-1)")));
    EXPECT_EQ(apple->GetUserId(), "a-user-1");
    EXPECT_TRUE(services.headlessIdentity().calls().Contains(
        "SignInWithProvider apple.com scopes=email,name params=language=ko"));
}

// Takes the native path, where a scripted cancel comes back as a failure with 1001 in its text.
// The same manager must then accept a second attempt, and the name from that sign-in must reach
// the current user.
TEST_F(OnlineServicesTest, NativeAppleErrorDeliversAFailureWithItsCode) {
    services.SetNativeAppleSignIn(true);
    auto* apple = Make<AppleSignInManager>("Apple");
    services.headlessIdentity().ScriptApple(SignInScript::Cancel());
    services.headlessIdentity().ScriptApple(SignInScript::Succeed("a-user-2", "Native Name"));
    Results r;
    apple->SignIn_IOS(r.Action());
    Frame();
    ASSERT_EQ(r.got.size(), 1u) << "a native error must not leave the caller waiting";
    EXPECT_EQ(r.got[0], std::make_pair(false, std::string("Apple sign eroor : 1001")));

    apple->SignIn_IOS(r.Action());
    Frame();
    ASSERT_EQ(r.got.size(), 2u);
    EXPECT_TRUE(r.got[1].first);
    EXPECT_EQ(services.identity().CurrentUser()->displayName, "Native Name");
    EXPECT_GT(services.headlessIdentity().nativeUpdates(), 0);
}

TEST_F(OnlineServicesTest, NonceIsThirtyTwoAlphabetCharactersAndItsHashIsHex) {
    std::string nonce = AppleSignInManager::GenerateRandomString(32);
    EXPECT_EQ(nonce.size(), 32u);
    // The cast is needed because isalnum is undefined for a negative char. Besides letters and
    // digits, just the hyphen and the underscore are allowed.
    for (char c : nonce) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') << c;
    // The expected text is the well-known SHA-256 result for \"abc\", in 64 lower-case hex digits,
    // so a change of letter case or a lost leading zero would show.
    EXPECT_EQ(AppleSignInManager::GenerateSHA256NonceFromRawNonce("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST_F(OnlineServicesTest, IdentifiersAndTokensStayOutOfTheLog) {
    auto* google = Make<GoogleSignInManager>("Google");
    Make<PushManager>("Push");
    services.headlessIdentity().ScriptGoogle(SignInScript::Succeed("secret-user-id", "Ann"));
    Results r;
    google->SignIn(r.Action());
    Frame();  // push dependency check, then subscription
    Frame();
    services.headlessPush().PushToken("secret-push-token");
    Frame();
    // This check and the next prove that the token and the sign-in really arrived. Without them
    // the log search below would also pass if nothing had happened.
    EXPECT_EQ(PushManager::_this->PushId, "secret-push-token");
    ASSERT_EQ(r.got.size(), 1u);
    for (const auto& line : logLines) {
        EXPECT_EQ(line.find("secret-user-id"), std::string::npos) << line;
        EXPECT_EQ(line.find("secret-push-token"), std::string::npos) << line;
    }
}

// ---------------------------------------------------------------- rewarded ads

class AdsTest : public OnlineServicesTest {
protected:
    AdXManager* adx = nullptr;
    AdManager* ads = nullptr;
    AudioManager* audio = nullptr;
    // Holds the request's name followed by \"reward\" or \"fail\", in the order the actions ran.
    // An ad closed early adds nothing.
    std::vector<std::string> events;
    std::vector<std::string> popups;

    void SetUp() override {
        OnlineServicesTest::SetUp();
        Make<AnalyticsManager>("Analytics");
        audio = Make<AudioManager>("Audio");
        adx = AdXManager::_this();
        ads = Make<AdManager>("Ads");
        ads->_funcPopupOk_Lobby = [this](const std::string& m) { popups.push_back(m); };
        world.Step(0.02f);  // Start: callbacks set, network initialised
        // Music plays before each ads test, so the pause during an ad and the return after it can
        // both be seen. The assertion below keeps a later \"not playing\" check from passing
        // merely because the music never began.
        audio->PlayBGM("bgm_title", MusicTransition::Swift, 0);
        world.Step(0.02f);
        ASSERT_TRUE(audio->IsMusicPlaying());
    }
    // Gathers the adType values over all logged events, oldest first, so back() is the latest paid
    // reward. std::get throws if a value is not a string, which fails the test.
    std::vector<std::string> LoggedAdTypes() {
        std::vector<std::string> out;
        for (const auto& e : services.headlessAnalytics().events())
            for (const auto& p : e.parameters)
                if (p.name == "adType") out.push_back(std::get<std::string>(p.value));
        return out;
    }
    void Show(const char* name, AdRewardType type = AdRewardType::ENERGY) {
        // The name is copied into both actions because they may run frames after this call has
        // returned.
        std::string n = name;
        ads->ShowAd([this, n] { events.push_back(n + " reward"); }, [this, n] { events.push_back(n + " fail"); },
                    type);
    }
};

// Walks through three reasons for having no ad: nothing loaded, a load still running, and a load
// that failed. Each request gets its fail action and its own popup text, and a new load starts
// unless one is already running.
TEST_F(AdsTest, ShowWithoutAReadyAdReportsWhy) {
    auto& net = services.headlessAds();
    Show("first");  // before any load
    EXPECT_EQ(popups.back(), "Fail (code : )");
    EXPECT_EQ(net.adsCreated(), 1) << "a load is started";

    net.FinishHeldLoads();
    Frame();
    // Hold keeps this load open until FinishHeldLoads gives it an outcome, which fixes the \"still
    // loading\" state without relying on timing.
    net.ScriptLoad(AdLoadScript::Hold());
    adx->LoadRewardedAd_ADX();
    Show("second");  // still loading
    EXPECT_EQ(popups.back(), "local0009");
    EXPECT_EQ(net.adsCreated(), 2) << "no new load while one runs";

    net.FinishHeldLoads(AdLoadScript::Fail(100));
    Frame();
    Show("third");
    EXPECT_EQ(popups.back(), "local0008 (code : 100)");
    EXPECT_EQ(net.adsCreated(), 3);
    // The third request has shown the code 100 and started a new load, after which the old failure
    // text must be gone.
    EXPECT_EQ(adx->_strLoadFailMsg(), "");
    EXPECT_EQ(events, (std::vector<std::string>{"first fail", "second fail", "third fail"}));
}

TEST_F(AdsTest, RewardRunsOnTheMainThreadAndIsLoggedWithItsReason) {
    adx->LoadRewardedAd_ADX();
    Frame();
    services.headlessAds().ScriptShow(AdShowScript::CloseWithReward);
    Show("energy", AdRewardType::ENERGY);
    EXPECT_FALSE(audio->IsMusicPlaying()) << "the music is paused while the ad plays";
    // The close and the reward have reached the worker, but the action must wait for the step
    // below.
    services.WaitForWorker();
    EXPECT_TRUE(events.empty());
    world.Step(0.02f);
    EXPECT_EQ(events, (std::vector<std::string>{"energy reward"}));
    EXPECT_TRUE(audio->IsMusicPlaying());
    auto logged = services.headlessAnalytics().events();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], (platform::AnalyticsEvent{"ad_reward_claime", {{"adType", std::string("energy")}}}));

    Frame();  // the next ad loads
    services.headlessAds().ScriptShow(AdShowScript::CloseWithoutReward);
    Show("early");
    Frame();
    EXPECT_EQ(events.size(), 1u) << "an ad closed early calls neither action";
    EXPECT_TRUE(audio->IsMusicPlaying());
}

// A reward that trails its ad's close is paid to the request that showed that ad, whether it
// arrives before the next request or after it, and never to the later request.
TEST_F(AdsTest, ALateRewardPaysTheRequestThatShowedItsAd) {
    // Both passes share one world. The events list is cleared for each pass but the analytics log
    // is not, which is why the total after the loop is 2, one for each pass.
    for (bool afterTheNextShow : {false, true}) {
        SCOPED_TRACE(afterTheNextShow);
        events.clear();
        auto& net = services.headlessAds();
        adx->LoadRewardedAd_ADX();
        Frame();
        net.ScriptShow(AdShowScript::CloseThenLateReward);
        Show("first", AdRewardType::BOX_NORMAL);
        Frame();  // closed without its reward
        EXPECT_TRUE(events.empty());
        Frame();  // the next ad loads
        if (!afterTheNextShow) {
            net.DeliverLateRewards();
            Frame();
            EXPECT_EQ(events, (std::vector<std::string>{"first reward"}));
        }
        // The second ad is scripted to close without a reward, so a reward seen from here on can
        // only belong to the first request.
        net.ScriptShow(AdShowScript::CloseWithoutReward);
        Show("second", AdRewardType::ENERGY);
        if (afterTheNextShow) net.DeliverLateRewards();
        Frame();
        Frame();
        EXPECT_EQ(events, (std::vector<std::string>{"first reward"})) << "the second request closed early";
        // The type must travel with the request as well: BOX_NORMAL from the first is logged, not
        // ENERGY from the second, even when the reward arrives after the second show.
        EXPECT_EQ(LoggedAdTypes().back(), "boxNormal");
        EXPECT_TRUE(audio->IsMusicPlaying());
    }
    EXPECT_EQ(LoggedAdTypes().size(), 2u) << "each late reward is paid once";
}

TEST_F(AdsTest, NextLoadStartsOnTheMainThread) {
    auto& net = services.headlessAds();
    adx->LoadRewardedAd_ADX();
    Frame();
    int before = net.adsCreated();
    Show("one");
    services.WaitForWorker();  // the close arrived on the worker
    EXPECT_EQ(net.adsCreated(), before);
    world.Step(0.02f);
    EXPECT_EQ(net.adsCreated(), before + 1);
    // One ad alive while two have been created since loading began means that the shown ad was
    // released and not kept beside its successor.
    EXPECT_EQ(net.adsAlive(), 1);
}

TEST_F(AdsTest, AFailedShowIsAFailure) {
    auto& net = services.headlessAds();
    adx->LoadRewardedAd_ADX();
    Frame();
    net.ScriptShow(AdShowScript::FailToShow);
    Show("one");
    EXPECT_FALSE(audio->IsMusicPlaying());
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"one fail"}));
    EXPECT_TRUE(audio->IsMusicPlaying()) << "the music goes on";
    EXPECT_EQ(popups.back(), "local0010");
    Frame();
    // No outcome is scripted for this show; the headless network then closes the ad with its
    // reward.
    Show("two");  // a fresh ad was loaded for the next request
    Frame();
    EXPECT_EQ(events.back(), "two reward");
}

TEST_F(AdsTest, ConsentStepIsReportedOnTheMainThread) {
    FunctionManager::_bDeveloperLog = true;
    adx->Init();
    Frame();  // the network's consent step completes on its thread
    // The flag is static and would outlast this test, so it is set back before the check.
    FunctionManager::_bDeveloperLog = false;
    EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(),
                            [](const std::string& l) { return l.find("ADX consent not required") != std::string::npos; }));
}

// ---------------------------------------------------------------- web view

class WebViewTest : public OnlineServicesTest {
protected:
    WebView* web = nullptr;
    // The base fixture is constructed first, so dir is already set here, and its TearDown removes
    // this folder along with the rest.
    fs::path pages = dir / "pages";
    void SetUp() override {
        OnlineServicesTest::SetUp();
        web = Make<WebView>("Web");
        fs::create_directories(pages);
        world.Get<ServicesSettings>().web_pages_folder = pages.string();
        // Each file's content carries its own name, so a copy that mixed the files up would be
        // noticed.
        for (const char* f : {"notice.jpg", "notice.js", "notice.html"})
            ASSERT_TRUE(platform::WriteFileAtomic(pages / f, std::string("body of ") + f));
    }
    // Returns a shared pointer, so a test can still inspect a view after the wrapper has destroyed
    // or replaced it.
    std::shared_ptr<platform::HeadlessWebViews::View> Current() { return services.headlessWebViews().current(); }
};

TEST_F(WebViewTest, MarginsBlanksAndReplacingThePage) {
    std::vector<float> margins{-20, 30, -5.5f, 0};
    web->StartWebView("https://www.example.com/a notice page.html", margins);
    // The caller's vector is changed in place: each value loses its sign and gains 10, so -20
    // becomes 30 and -5.5 becomes 15.5.
    EXPECT_EQ(margins, (std::vector<float>{30, 40, 15.5f, 10}));
    auto first = Current();
    ASSERT_TRUE(first);
    // The view gets whole numbers, with the second and third values swapped: 30, 40, 15.5, 10
    // arrives as 30, 15, 40, 10.
    EXPECT_EQ(first->margins, (platform::WebViewMargins{30, 15, 40, 10, false}));
    EXPECT_EQ(first->textZoom, 100);
    EXPECT_TRUE(first->visible);
    EXPECT_EQ(first->loads, (std::vector<std::string>{"https://www.example.com/a%20notice%20page.html"}));
    world.Step(0.02f);  // loaded: the user-agent script is sent
    ASSERT_EQ(first->scripts.size(), 1u);

    std::vector<float> again{0, 0, 0, 0};
    web->StartWebView("https://www.example.com/2", again);
    // Starting another page destroys the old view. The headless list still counts it, hence two
    // views with one current.
    EXPECT_TRUE(first->destroyed);
    EXPECT_EQ(services.headlessWebViews().views().size(), 2u);
    web->DestroyWebview();
    web->DestroyWebview();  // nothing left: nothing happens
    EXPECT_FALSE(Current());
}

// A bare page name means a packaged page. Its .jpg and .js companions are copied to the persistent
// folder too, but the .html alone is loaded, through a file address.
TEST_F(WebViewTest, PackagedPageIsCopiedThenLoaded) {
    std::vector<float> m{0, 0, 0, 0};
    web->StartWebView("notice.html", m);
    platform::PersistentFiles files(world);
    for (const char* f : {"notice.jpg", "notice.js", "notice.html"})
        EXPECT_EQ(files.ReadAllText(f).value_or(""), std::string("body of ") + f);
    ASSERT_TRUE(Current());
    EXPECT_EQ(Current()->loads, (std::vector<std::string>{"file://" + files.PathOf("notice.html").string()}));
}

TEST_F(WebViewTest, OnlyPlainPageNamesAreAccepted) {
    fs::create_directories(dir / "persistent" / "sub");
    struct Case {
        const char* name;
        bool plain;
    };
    // Separators of both kinds, a drive colon, an empty name and two dots in a row are refused,
    // the last even inside a name such as \"a..html\".
    for (const Case& c : {Case{"notice.html", true}, Case{"../notice.html", false}, Case{"sub/notice.html", false},
                          Case{"..\\notice.html", false}, Case{"/etc/notice.html", false}, Case{"", false},
                          Case{"a..html", false}, Case{"C:notice.html", false}}) {
        EXPECT_EQ(WebView::IsPlainPageName(c.name), c.plain) << c.name;
    }
    std::vector<float> m{0, 0, 0, 0};
    web->StartWebView("../notice.html", m);
    ASSERT_TRUE(Current());
    EXPECT_TRUE(Current()->loads.empty()) << "a refused name loads nothing";
    // From the persistent folder, \"../notice.html\" would land directly in dir, so that is where
    // a stray copy would appear.
    EXPECT_FALSE(fs::exists(dir / "notice.html"));
    EXPECT_FALSE(fs::exists(dir / "notice.jpg"));
}

// ---------------------------------------------------------------- push and notifications

TEST_F(OnlineServicesTest, StartClearsNotificationsAndRegistersTheChannelOnce) {
    auto& n = services.headlessNotifications();
    n.RegisterChannel({"Old"});
    // Stands for a notification left by an earlier run; the push manager's start must remove it.
    n.SendNotification({"left over", "", "", "", platform::DateTime{}}, "Old");
    Make<PushManager>("Push");
    world.Step(0.02f);
    EXPECT_TRUE(n.notifications().empty());
    auto channel = n.GetChannel("Tarblen_Quenmark");
    ASSERT_TRUE(channel);
    EXPECT_EQ(channel->importance, 4);
    EXPECT_EQ(channel->name, "Client");
    PushManager::_this->CreateChannel();
    int registered = 0;
    // The whole line is compared, so the registration of \"Old\" is not counted, and the extra
    // CreateChannel call above must add none.
    for (const auto& l : n.calls().lines()) registered += l == "RegisterChannel Tarblen_Quenmark";
    EXPECT_EQ(registered, 1);

    // Without a started clock there is no time to count from, so nothing is scheduled. Once it
    // starts at 10:00:00, the delay of 3600 seconds gives 11:00:00.
    FunctionManager::ResetClock();
    PushManager::_this->_listPushData = {PushData{3600, "t", "x", 2}};
    PushManager::_this->AllPush_Local();
    EXPECT_TRUE(n.notifications().empty()) << "no LOGIN in this run: nothing scheduled";
    ASSERT_TRUE(FunctionManager::TimerStart("2026-03-01 10:00:00"));
    PushManager::_this->AllPush_Local();
    ASSERT_EQ(n.notifications().size(), 1u);
    EXPECT_EQ(n.notifications()[0].notification.smallIcon, "ic_qm_01");
    EXPECT_EQ(n.notifications()[0].notification.fireTime.ToString(), "2026-03-01 11:00:00");
}

}  // namespace
