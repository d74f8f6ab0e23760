// "TitleScene" as the player meets it: the scene's builders, the title's popups and the sign-in
// chain against the development server over loopback.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

#include "content/ContentRegistry.hpp"
#include "content/title/TitleScreens.hpp"
#include "devserver/DevServer.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/ServerTextEncoding.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "online/AppPlayManager.hpp"
#include "online/ServerDefine.hpp"
#include "online/ServerManager.hpp"
#include "foundation/ui/AnimationFunction.hpp"
#include "online/title/Popup_Intro.hpp"
#include "online/title/TitleManager.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/World.hpp"
#include "platform/io/Device.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/UiDriver.hpp"
#include "online/services/OnlineAccountServices.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/ServerDataManager.hpp"

namespace qm::test {

namespace fs = std::filesystem;
using platform::SignInScript;

// Each test has its own folder and its own development server, and StartApp can be called on them
// many times. The folder carries the phone's saved data and the server carries the accounts from
// one start to the next, while the world, its services and its trace are new each time. The
// helpers that use `world` or `ui` need StartApp to have run first.
class TitleChain : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter separates tests within one process and the process id separates processes,
        // so the folders end in _0, _1 and so on for a given id.
        static std::atomic<int> counter{0};
        folder = fs::temp_directory_path() / ("qm_title_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::string error;
        auto settings = ServerSettings::Load(ServerSettings::DefaultPath(fs::path(QM_SOURCE_DIR) / "content"), &error);
        ASSERT_TRUE(settings) << error;
        devserver::Options o;
        o.settings = *settings;
        // A fixed server clock, so that sign-in results do not depend on the day the test runs.
        o.now = [] { return std::string("2024-03-10 09:00:00"); };
        o.seed = 7;
        dev = std::make_unique<devserver::Server>(std::move(o));
        ASSERT_TRUE(dev->Start(0, &error)) << error;
    }
    // The world goes first, while the server it talks to is still up. `dev` is null when SetUp
    // failed before making it, and the error_code form keeps a failed removal from throwing.
    void TearDown() override {
        world.reset();
        if (dev) dev->Stop();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // The server again with its "devserver" settings changed.
    void RestartServer(const std::function<void(platform::Json&)>& change) {
        dev->Stop();
        std::string error;
        auto settings = ServerSettings::Load(ServerSettings::DefaultPath(fs::path(QM_SOURCE_DIR) / "content"), &error);
        ASSERT_TRUE(settings) << error;
        // The "devserver" section is kept as JSON text inside the settings, so it is parsed,
        // changed and written back before the new server reads it.
        platform::Json section = platform::Json::parse(settings->devserverJson);
        change(section);
        settings->devserverJson = section.dump();
        // No `now` is given here, unlike in SetUp, so a test that restarts the server must not
        // count on the 2024-03-10 date.
        devserver::Options o;
        o.settings = *settings;
        o.seed = 7;
        dev = std::make_unique<devserver::Server>(std::move(o));
        ASSERT_TRUE(dev->Start(0, &error)) << error;
        // A running app still has the old server's address. Without a world nothing needs to be
        // done, as StartApp sets the address itself.
        if (world) AppPlayManager::_strServer = dev->baseUrl();
    }

    // One start of the app on the test's folder; `before` runs before the first frame (to
    // script the phone's services).
    void StartApp(const std::function<void(platform::Services&)>& before = nullptr) {
        // The previous app is taken down before the next is built, as when a player closes and
        // reopens it. What it had not yet uploaded is lost, so tests call Settle() first when the
        // next start depends on it.
        world.reset();
        platform::WorldOptions o;
        o.app.dataPath = (fs::path(QM_SOURCE_DIR) / "content").string();
        o.app.persistentDataPath = folder.string();
        world = std::make_unique<platform::World>(std::move(o));
        world->SetLogSink([](platform::LogLevel, std::string_view) {});
        // The scene is made by registered builders, so this has to come before "TitleScene" is
        // loaded.
        content::RegisterAll(*world);
        // What the player sets for a run of the app: the server, the sign-in title, the closed page.
        AppPlayManager::_strServer = dev->baseUrl();
        content::title::SetSignInTitle(true);
        ServerDefine::_gCdnSvr = "https://cdn.test/closed.html";
        // Runs before the scene is loaded, so a scripted sign-in or a current user is in place
        // when the title first asks for it.
        if (before) before(world->Get<platform::Services>());
        world->scenes().LoadSceneImmediate("TitleScene");
        // The driver is bound to one world, so each start needs a new one.
        ui = std::make_unique<platform::UiDriver>(*world);
        // Request counts in the tests start from this point and cover one start only. Notices and
        // faults set on the server before StartApp stay in force.
        dev->ClearRequests();
    }
    // Game time advances by 1/60 s a frame, while the short real sleep gives the server time to
    // answer. Game time therefore runs much faster than the clock: 60 frames are one game second
    // but only about 18 ms of requested sleep.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world->Step(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    }
    // The condition is tested before each step, so one that already holds costs no frame, and once
    // more after the last step. The default limit of 3000 frames is 50 s of game time. A false
    // result means the limit ran out.
    bool StepUntil(const std::function<bool()>& done, int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    // Matches any part of a line, so a short text also finds longer lines. The trace belongs to
    // the world, so lines from an earlier start are not seen.
    bool Traced(const std::string& line) const {
        const auto& lines = world->trace().lines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(line) != std::string::npos; });
    }
    // False both for an object that is hidden, itself or through a parent, and for one that does
    // not exist. A misspelled path would therefore pass an EXPECT_FALSE unnoticed.
    bool Shown(const std::string& path) const {
        platform::GameObject* go = ui->Find(path);
        return go && go->activeInHierarchy();
    }
    // Looks through all the loaded scenes, not just the active one.
    bool InLoadingScene() const {
        for (int i = 0; i < world->scenes().sceneCount(); ++i)
            if (world->scenes().GetSceneAt(i)->name() == "LoadingScene") return true;
        return false;
    }
    // From the first frame to the login popup, through the intro when it shows.
    bool ToLoginPopup() {
        // Five frames are enough for the intro to appear; if it has not, this is a returning
        // player and the wait for the login popup follows directly.
        if (StepUntil([&] { return Shown("Canvas/Popup_Intro/BtnSkip"); }, 5)) {
            // 130 frames are about 2.17 s, just past the 2 s in which taps are ignored.
            Step(130);  // touches are taken 2 s after the intro opened
            ui->Click("Canvas/Popup_Intro/BtnSkip");
        }
        return StepUntil([&] { return Shown("Canvas/Popup_Login/BtnGuestLogin"); });
    }
    bool ToLoadingScene() { return StepUntil([&] { return InLoadingScene(); }); }
    // The chain is done when no request is pending (the uploads after the build included).
    bool Settle() {
        // Call this after something visible such as ToLoadingScene(): a moment with no request
        // pending before the chain has begun would also count as done. The null check covers
        // frames in which no ServerManager exists.
        return StepUntil([&] { return ServerManager::_this && ServerManager::_this->IsIdle(); });
    }
    std::string SavedPlatformType() const {
        return ServerDataManager::_this ? ServerDataManager::_this->GetAppData()._strPlatformType : "";
    }
    std::string LastSearchId() const {
        // Later requests overwrite earlier ones, so the last search wins; the result is empty when
        // there was none.
        std::string id;
        for (const auto& r : dev->requests())
            if (r.page == "2_search.php") id = platform::Json::parse(r.json).value("platform_id", "");
        return id;
    }

    // Kept across StartApp calls; this is what turns a later start into a returning player's. A
    // test that wants a new player again has to empty it while no world is running.
    fs::path folder;
    std::unique_ptr<devserver::Server> dev;
    std::unique_ptr<platform::World> world;
    std::unique_ptr<platform::UiDriver> ui;
};

TEST_F(TitleChain, NewGuestSeesTheIntroOnceSignsUpAndReturnsToDownloadTheParts) {
    StartApp();
    ASSERT_TRUE(StepUntil([&] { return Shown("Canvas/Popup_Intro"); }, 5));
    // One second in: the tap below is too early and has to be ignored. With the 10 and 70 frames
    // that follow, the second tap comes after 140 frames, about 2.33 s.
    Step(60);
    ui->Click("Canvas/Popup_Intro/BtnSkip");
    Step(10);
    EXPECT_TRUE(Shown("Canvas/Popup_Intro")) << "no touch is taken in the first 2 s";
    // The title sends nothing to the server while the intro is up, so a count here would mean the
    // early tap got through.
    EXPECT_EQ(dev->RequestCount("1_issue.php"), 0);
    Step(70);
    ui->Click("Canvas/Popup_Intro/BtnSkip");
    ASSERT_TRUE(StepUntil([&] { return Shown("Canvas/Popup_Login"); }));
    EXPECT_FALSE(Shown("Canvas/Popup_Intro"));
    EXPECT_TRUE(ServerDataManager::_this->GetAppData()._bIntroCheck);
    const auto events = world->Get<platform::Services>().headlessAnalytics().events();
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const auto& e) { return e.name == "intro_skip"; }));

    ui->Click("Canvas/Popup_Login/BtnGuestLogin");
    // The single search and single signup counted below prove that this tap started no second
    // chain.
    ui->Click("Canvas/Popup_Login/BtnGuestLogin");  // a second tap while SEARCH is pending
    ASSERT_TRUE(ToLoadingScene());
    EXPECT_EQ(GameDataDefine::_eMode, Mode::TUTORIAL_BATTLE) << "a new account starts with the battle tutorial";
    EXPECT_NE(dynamic_cast<OnlineAccountServices*>(&GameDataManager::_this->Services()), nullptr)
        << "the account reaches the phone services (first ad load, quit reminders)";
    ASSERT_TRUE(Settle());
    EXPECT_EQ(dev->RequestCount("2_search.php"), 1);
    EXPECT_EQ(dev->RequestCount("2_signup.php"), 1);
    EXPECT_EQ(dev->RequestCount("3_app_login.php"), 1);
    // A new account has nothing to fetch: its data is checked once and no part is downloaded, in
    // contrast to the ten downloads of the second start.
    EXPECT_EQ(dev->RequestCount("5_chk_gamedata.php"), 1);
    EXPECT_EQ(dev->RequestCount("5_get_gamedata.php"), 0);
    EXPECT_EQ(SavedPlatformType(), "1");
    // A guest has no provider id, so the device's own id is what the server is asked for.
    EXPECT_EQ(LastSearchId(), world->Get<platform::Device>().uniqueDeviceId());
    EXPECT_TRUE(Traced("request 2_signup.php"));
    EXPECT_TRUE(Traced("title: login popup"));
    // With this tutorial cleared, the next start leads to the lobby and not to the tutorial
    // battle. The wait below lets the change reach the server before the world is torn down.
    GameDataManager::_this->ClearTutorial(TUTORIAL_TYPE::InGame_Portal);
    ASSERT_TRUE(Settle());

    // The next start: no intro, the saved guest, every part downloaded, the lobby.
    StartApp();
    ASSERT_TRUE(ToLoadingScene());
    EXPECT_FALSE(Traced("title: intro"));
    EXPECT_FALSE(Traced("title: login popup"));
    EXPECT_EQ(GameDataDefine::_eMode, Mode::MAIN_SCENE_TITLE);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(dev->RequestCount("2_signup.php"), 0);
    EXPECT_EQ(dev->RequestCount("2_search.php"), 1);
    EXPECT_EQ(dev->RequestCount("5_get_gamedata.php"), 10);
}

// The signed-in user belongs to the world's services, so a new start has nobody signed in unless
// the test says so. The second start therefore sets the current user by hand to stand for a
// service that remembered it.
TEST_F(TitleChain, GoogleAccountSignsUpThenReturnsWithoutASignInScreen) {
    StartApp([](platform::Services& s) { s.headlessIdentity().ScriptGoogle(SignInScript::Succeed("g-user-1", "Gee")); });
    ASSERT_TRUE(ToLoginPopup());
    ui->Click("Canvas/Popup_Login/BtnGoogleLogin");
    ASSERT_TRUE(ToLoadingScene());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(LastSearchId(), "g-user-1");
    EXPECT_EQ(SavedPlatformType(), "2");
    EXPECT_EQ(dev->RequestCount("2_signup.php"), 1);

    // The identity service kept the user: SEARCH goes straight on to LOGIN.
    StartApp([](platform::Services& s) { s.headlessIdentity().SetCurrentUser(platform::IdentityUser{"g-user-1", "Gee"}); });
    ASSERT_TRUE(ToLoadingScene());
    ASSERT_TRUE(Settle());
    // One login and no signup show that the server recognized the account made by the first start.
    EXPECT_EQ(dev->RequestCount("3_app_login.php"), 1);
    EXPECT_EQ(dev->RequestCount("2_signup.php"), 0);
    EXPECT_FALSE(Traced("title: Google sign-in"));
    EXPECT_FALSE(Traced("title: login popup"));
}

// A returning Google or Apple account whose identity service holds another user, or none.
TEST_F(TitleChain, SavedProviderAccountChecksWhoIsSignedIn) {
    struct Provider {
        std::string name, button;
        std::function<void(platform::HeadlessIdentity&, SignInScript)> script;
    };
    // The two providers differ only in name, button and script call, so one body below covers
    // both.
    const Provider providers[] = {
        {"Google", "BtnGoogleLogin", [](platform::HeadlessIdentity& id, SignInScript s) { id.ScriptGoogle(s); }},
        {"Apple", "BtnAppleLogin", [](platform::HeadlessIdentity& id, SignInScript s) { id.ScriptApple(s); }},
    };
    for (const Provider& p : providers) {
        SCOPED_TRACE(p.name);
        // Only the phone's folder is emptied, and only once the world using it is gone. The server
        // keeps running, with the accounts of the provider before.
        world.reset();
        fs::remove_all(folder);
        fs::create_directories(folder);
        // Holds a reference to the loop's `p`, which is fine because StartApp calls it before
        // returning and it is used only within this round.
        auto scripted = [&p](platform::Services& s) { p.script(s.headlessIdentity(), SignInScript::Succeed("user-1")); };
        StartApp(scripted);
        ASSERT_TRUE(ToLoginPopup());
        ui->Click("Canvas/Popup_Login/" + p.button);
        ASSERT_TRUE(ToLoadingScene());
        ASSERT_TRUE(Settle());

        // Someone else is signed in: signed out, and the player chooses again.
        StartApp([](platform::Services& s) { s.headlessIdentity().SetCurrentUser(platform::IdentityUser{"other", "Oh"}); });
        ASSERT_TRUE(StepUntil([&] { return Shown("Canvas/Popup_Login"); }));
        // Half a second more, so that a login sent by mistake would have time to show up in the
        // count. The checks for absence below mean little without it.
        Step(30);
        EXPECT_EQ(dev->RequestCount("3_app_login.php"), 0) << "the saved account is not entered for another user";
        // The mismatch also clears the identity service's user, so the next sign-in is a fresh
        // choice.
        EXPECT_FALSE(world->Get<platform::Services>().identity().CurrentUser().has_value());
        EXPECT_FALSE(InLoadingScene());

        // The same user signed in: straight on to LOGIN.
        StartApp([](platform::Services& s) { s.headlessIdentity().SetCurrentUser(platform::IdentityUser{"user-1", "U"}); });
        ASSERT_TRUE(ToLoadingScene());
        ASSERT_TRUE(Settle());
        // The ids match, so no sign-in is started; the trace would show it even if it had ended at
        // once.
        EXPECT_FALSE(Traced("title: " + p.name + " sign-in"));
        EXPECT_EQ(dev->RequestCount("3_app_login.php"), 1);

        // Nobody is signed in: the sign-in runs, then LOGIN.
        StartApp(scripted);
        ASSERT_TRUE(ToLoadingScene());
        ASSERT_TRUE(Settle());
        EXPECT_TRUE(Traced("title: " + p.name + " sign-in"));
        EXPECT_EQ(dev->RequestCount("3_app_login.php"), 1);

        // Nobody is signed in and the player signs in as someone else: signed out, and the
        // player chooses again.
        StartApp([&p](platform::Services& s) { p.script(s.headlessIdentity(), SignInScript::Succeed("user-2")); });
        // Waiting for the sign-in first makes sure that the popup seen next is the answer to the
        // wrong user, not one shown without asking.
        ASSERT_TRUE(StepUntil([&] { return Traced("title: " + p.name + " sign-in"); }));
        ASSERT_TRUE(StepUntil([&] { return Shown("Canvas/Popup_Login"); }));
        Step(30);
        EXPECT_EQ(dev->RequestCount("3_app_login.php"), 0) << "the saved account is not entered for another user";
        EXPECT_FALSE(world->Get<platform::Services>().identity().CurrentUser().has_value());
        EXPECT_FALSE(InLoadingScene());
    }
}

TEST_F(TitleChain, FailingAppleSignInLeavesTheLoginPopupAndATapAgainSignsIn) {
    // Scripts are used up in the order they are added, one for each attempt: the first tap fails
    // and the second succeeds.
    StartApp([](platform::Services& s) {
        s.headlessIdentity().ScriptApple(SignInScript::Fail("no network"));
        s.headlessIdentity().ScriptApple(SignInScript::Succeed("a-user-1"));
    });
    ASSERT_TRUE(ToLoginPopup());
    ui->Click("Canvas/Popup_Login/BtnAppleLogin");
    ASSERT_TRUE(StepUntil([&] { return Traced("title: Apple sign-in failed"); }));
    Step(30);
    EXPECT_TRUE(Shown("Canvas/Popup_Login"));
    // Without an id from the provider there is nothing to search for, so the failed tap leaves the
    // server untouched.
    EXPECT_EQ(dev->RequestCount("2_search.php"), 0);

    ui->Click("Canvas/Popup_Login/BtnAppleLogin");
    ASSERT_TRUE(ToLoadingScene());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(LastSearchId(), "a-user-1");
    EXPECT_EQ(SavedPlatformType(), "3");

    // Next start, nobody signed in and the Apple sign-in fails: its message, then the login popup.
    StartApp([](platform::Services& s) { s.headlessIdentity().ScriptApple(SignInScript::Fail("apple is down")); });
    ASSERT_TRUE(StepUntil([&] { return Shown("ServerCanvas/ServerPopup"); }));
    EXPECT_NE(ui->ReadText("ServerCanvas/ServerPopup/Text").find("apple is down"), std::string::npos);
    // At a returning start the failure is told in a message first, and the login popup waits until
    // OK is pressed. On the first start the popup was already open and simply stayed.
    EXPECT_FALSE(Shown("Canvas/Popup_Login"));
    ui->Click("ServerCanvas/ServerPopup/BtnOkGroup/BtnOk");
    ASSERT_TRUE(StepUntil([&] { return Shown("Canvas/Popup_Login"); }));
    // The saved account exists, but it is not entered without a successful sign-in.
    EXPECT_EQ(dev->RequestCount("3_app_login.php"), 0);
}

TEST_F(TitleChain, IntroAnimationEndingEarlyLeavesTheIntroUpUntilATapAfterTwoSeconds) {
    StartApp();
    ASSERT_TRUE(StepUntil([&] { return Shown("Canvas/Popup_Intro"); }, 5));
    // At one second, both the end of the animation and the back key are tried; neither may close
    // the intro.
    Step(60);
    ui->Get<AnimationFunction>("Canvas/Popup_Intro")->ActionFinish();
    ui->PressKey(platform::KeyCode::Escape);
    Step(10);
    EXPECT_TRUE(Shown("Canvas/Popup_Intro"));
    // The intro is not marked as seen by an ignored key, so closing the app now would show it
    // again.
    EXPECT_FALSE(ServerDataManager::_this->GetAppData()._bIntroCheck);
    // 60 + 10 + 70 frames are about 2.33 s: the waiting time and the animation are both over, yet
    // only a key or tap ends the intro.
    Step(70);
    EXPECT_TRUE(Shown("Canvas/Popup_Intro")) << "the intro waits for the player";
    ui->PressKey(platform::KeyCode::Escape);
    ASSERT_TRUE(StepUntil([&] { return Shown("Canvas/Popup_Login"); }));
    // One request for the notice, although the animation's end and two key presses could each have
    // moved the title on.
    EXPECT_EQ(dev->RequestCount("1_issue.php"), 1);
}

// The service notice and the required update, from a returning player's start.
TEST_F(TitleChain, NoticeAndUpdatePopups) {
    StartApp();
    ASSERT_TRUE(ToLoginPopup());  // the intro is seen once

    // A notice that stops the game: its page in the web view, OK quits.
    dev->SetIssue(devserver::Issue{true, "1", "0", "https://notice.test/stop.html"});
    // The notice is set before the start because the title asks for it at its beginning.
    StartApp();
    ASSERT_TRUE(StepUntil([&] { return Shown("Canvas/Popup_Issue/BtnOk"); }));
    EXPECT_FALSE(Shown("Canvas/Popup_Issue/BtnGamePlay"));
    auto view = world->Get<platform::Services>().headlessWebViews().current();
    // The view is dereferenced below, so the test has to stop when none is open.
    ASSERT_TRUE(view);
    EXPECT_EQ(view->loads, std::vector<std::string>{"https://notice.test/stop.html"});
    ui->Click("Canvas/Popup_Issue/BtnOk");
    Step(2);
    EXPECT_TRUE(world->quitRequested());
    // OK also closes the web view; it must not stay open over an app that is quitting.
    EXPECT_FALSE(world->Get<platform::Services>().headlessWebViews().current());

    // A notice the player may pass: game play goes on with the version check.
    dev->SetIssue(devserver::Issue{true, "0", "1", "https://notice.test/info.html"});
    StartApp();
    ASSERT_TRUE(StepUntil([&] { return Shown("Canvas/Popup_Issue/BtnGamePlay"); }));
    // The version check waits for the player's choice; the count rises to 1 only after the tap.
    EXPECT_EQ(dev->RequestCount("1_update.php"), 0);
    ui->Click("Canvas/Popup_Issue/BtnGamePlay");
    ASSERT_TRUE(StepUntil([&] { return Shown("Canvas/Popup_Login"); }));
    EXPECT_EQ(dev->RequestCount("1_update.php"), 1);
    EXPECT_FALSE(world->quitRequested());

    // A required update: exit opens the store page and quits; the back key only quits.
    dev->SetIssue(devserver::Issue{});
    RestartServer([](platform::Json& d) {
        // Far above the app's version, so the update popup has to appear.
        d["required_version"] = "99.0.0";
        d["app_url"] = "https://store.test/app";
    });
    // Each way out ends in a quit, so each needs its own start. The list of opened pages belongs
    // to the world and is empty again for the second round.
    for (bool viaBack : {false, true}) {
        StartApp();
        ASSERT_TRUE(StepUntil([&] { return Shown("Canvas/Popup_Update/BtnExit"); }));
        Step(30);
        if (viaBack)
            ui->PressKey(platform::KeyCode::Escape);
        else
            ui->Click("Canvas/Popup_Update/BtnExit");
        Step(2);
        EXPECT_TRUE(world->quitRequested()) << viaBack;
        const auto urls = world->Get<platform::Services>().headlessApps().openedUrls();
        EXPECT_EQ(urls, viaBack ? std::vector<std::string>{} : std::vector<std::string>{"https://store.test/app"});
    }
}

TEST_F(TitleChain, UnreachableServerShowsTheShutdownPageWithOk) {
    StartApp();
    // Getting through the intro while the server is up lets the second start go straight to its
    // first request.
    ASSERT_TRUE(ToLoginPopup());
    dev->Stop();
    StartApp();
    // The limit is higher than the default, 4000 frames or about 67 s of game time, to leave room
    // for the requests to fail.
    ASSERT_TRUE(StepUntil([&] { return Shown("Canvas/Popup_Issue/BtnOk"); }, 4000));
    auto view = world->Get<platform::Services>().headlessWebViews().current();
    ASSERT_TRUE(view);
    ASSERT_FALSE(view->loads.empty());
    // Only the last page loaded has to be the closed page that StartApp sets.
    EXPECT_EQ(view->loads.back(), "https://cdn.test/closed.html");
    ui->Click("Canvas/Popup_Issue/BtnOk");
    Step(2);
    EXPECT_TRUE(world->quitRequested());
}

TEST_F(TitleChain, AnErrorThatRestartsTheAppRunsTheTitleAgain) {
    StartApp();
    ASSERT_TRUE(ToLoginPopup());
    ui->Click("Canvas/Popup_Login/BtnGuestLogin");
    ASSERT_TRUE(ToLoadingScene());
    ASSERT_TRUE(Settle());

    // Times(1) spends the fault on the first login, so the login after the restart gets a real
    // answer and the chain can finish.
    dev->InjectFault("3_app_login.php", devserver::Fault::Reply("0", "11").Times(1));
    StartApp();
    ASSERT_TRUE(StepUntil([&] { return Shown("ServerCanvas/ServerPopup/BtnOkGroup/BtnOk"); }));
    ui->Click("ServerCanvas/ServerPopup/BtnOkGroup/BtnOk");
    ASSERT_TRUE(ToLoadingScene());
    ASSERT_TRUE(Settle());
    // Counting began at this StartApp, so 2 means one pass up to the error and one after OK.
    EXPECT_EQ(dev->RequestCount("1_issue.php"), 2) << "the title ran again";
    EXPECT_EQ(dev->RequestCount("3_app_login.php"), 2);
    int canvases = 0;
    // Adds 1 for each object of that name. The restart must not leave the first run's canvas
    // behind beside a new one.
    world->ForEachObject([&](platform::GameObject* go) { canvases += go->name() == "ServerCanvas"; });
    EXPECT_EQ(canvases, 1);
}

// The back key answers the transport's popups in the title: No on the retry-or-quit question,
// OK on a message; the title's own quit question behind them stays closed.
TEST_F(TitleChain, BackKeyAnswersTheServerPopupsFirst) {
    // A message: the Apple sign-in fails at the returning player's start.
    StartApp([](platform::Services& s) { s.headlessIdentity().ScriptApple(SignInScript::Succeed("a-1")); });
    ASSERT_TRUE(ToLoginPopup());
    ui->Click("Canvas/Popup_Login/BtnAppleLogin");
    ASSERT_TRUE(ToLoadingScene());
    ASSERT_TRUE(Settle());
    StartApp([](platform::Services& s) { s.headlessIdentity().ScriptApple(SignInScript::Fail("apple is down")); });
    ASSERT_TRUE(StepUntil([&] { return Shown("ServerCanvas/ServerPopup/BtnOkGroup"); }));
    Step(30);
    ui->PressKey(platform::KeyCode::Escape);
    Step(2);
    EXPECT_FALSE(Shown("ServerCanvas/ServerPopup"));
    // One key press must not be answered twice, by the server popup and by the title behind it.
    EXPECT_FALSE(Shown("Canvas/PopupNormal")) << "the title's quit question stays closed";
    ASSERT_TRUE(StepUntil([&] { return Shown("Canvas/Popup_Login"); })) << "OK leads to the login popup";
    EXPECT_FALSE(world->quitRequested());

    // The retry-or-quit question: the sign-in request keeps failing.
    dev->InjectFault("2_search.php", devserver::Fault::Framing());
    Step(30);
    // Taken before the tap, so that only the searches caused by it are compared: with 0 before, 4
    // are expected.
    const int searches = dev->RequestCount("2_search.php");
    ui->Click("Canvas/Popup_Login/BtnGuestLogin");
    ASSERT_TRUE(StepUntil([&] { return Shown("ServerCanvas/ServerPopup/BtnYesNo"); }));
    // One tap leads to four failed requests in all before the player is asked whether to go on.
    EXPECT_EQ(dev->RequestCount("2_search.php"), searches + 4);
    ui->PressKey(platform::KeyCode::Escape);
    Step(2);
    EXPECT_TRUE(world->quitRequested()) << "the back key means No: quit";
    EXPECT_FALSE(Shown("Canvas/PopupNormal"));
}

TEST_F(TitleChain, BackKeyOnTheLoginPopupAsksToQuit) {
    StartApp();
    ASSERT_TRUE(ToLoginPopup());
    Step(30);
    ui->PressKey(platform::KeyCode::Escape);
    Step(2);
    ASSERT_TRUE(Shown("Canvas/PopupNormal"));
    ui->Click("Canvas/PopupNormal/BtnYesNo/BtnNo");
    Step(2);
    EXPECT_FALSE(Shown("Canvas/PopupNormal"));
    EXPECT_TRUE(Shown("Canvas/Popup_Login"));
    EXPECT_FALSE(world->quitRequested());
    // After No the question must be able to open again; the second time it is answered with Yes.
    ui->PressKey(platform::KeyCode::Escape);
    Step(2);
    ui->Click("Canvas/PopupNormal/BtnYesNo/BtnYes");
    Step(2);
    EXPECT_TRUE(world->quitRequested());
}

}  // namespace qm::test
