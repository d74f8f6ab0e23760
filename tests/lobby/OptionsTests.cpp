// The options screen, its language choice and its coupon entry, through the real lobby and the
// development server.
#include <gtest/gtest.h>

#include <algorithm>

#include "devserver/DevServer.hpp"
#include "devserver/DevStore.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "foundation/localization/LocalizingManager.hpp"
#include "lobby/MainScene_Option.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "lobby/MainScene_World.hpp"
#include "online/ServerDefine.hpp"
#include "online/ServerManager.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/render/QualitySettings.hpp"
#include "platform/ui/InputQueue.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiDriver.hpp"
#include "progress/ServerDataManager.hpp"
#include "support/LobbyFixture.hpp"

namespace qm::test {
namespace {

// The prefix ends in a slash, so a child's name follows it directly: with "BtnExit" it gives the
// full path of the exit button. It is a plain C string, hence the std::string around it wherever a
// name is added with +.
constexpr const char* kOption = "MainCanvas/Mid/Mid_Option/Option/";

// Settings() and Local() go through the managers' current _this on each call, so they can be used
// again after Restart() without holding on to an object from before it.
struct Options : LobbyFixture {
    SaveLocalData_Settings& Settings() { return ServerDataManager::_this->GetSettingData(); }
    // Brings the lobby to the options screen in a fixed order: the lobby must be reached and at
    // rest, and its tutorials finished, before the tab is tapped. The first step that fails
    // reports its name and ends the call, so ASSERT_TRUE(Open()) stops the test at that point.
    bool Open() {
        if (!ReachLobby()) return Why("no lobby");
        if (!Settle()) return Why("not settled");
        if (!FinishTutorials()) return Why("tutorials");
        Seconds(1.0f);
        if (!Tap("MainCanvas/Bottom_2/BtnOption")) return Why("no option tab");
        Frame();
        // Why() runs only when the exit button is not shown, since || stops at a true left side.
        return Shown(std::string(kOption) + "BtnExit") || Why("no options screen");
    }
    // The result is false in every case, so a failing step can report and return in one
    // expression. ADD_FAILURE does not end the test by itself; the caller's ASSERT does.
    bool Why(const char* what) {
        ADD_FAILURE() << what;
        return false;
    }
    std::string TextOf(const std::string& path) {
        platform::UiDriver ui(*w);
        const platform::GameObject* go = ui.Find(path);
        auto* t = go ? go->GetComponent<platform::Text>() : nullptr;
        return t ? t->text() : "<none>";
    }
    // Copies the recorded requests whose page matches exactly, in the order of the record. The
    // count covers what the record still holds, so tests call ClearRequests() first and later
    // counts add up from there.
    std::vector<devserver::ReceivedRequest> Sent(const std::string& page) {
        std::vector<devserver::ReceivedRequest> out;
        for (auto& r : dev->requests())
            if (r.page == page) out.push_back(r);
        return out;
    }
    std::string Local(const std::string& key) { return LocalizingManager::_this->GetLocalizingValue(key); }
    // Queues the text as one input event addressed by path, then runs a frame so the queue can be
    // worked through before the next tap.
    void Type(const std::string& path, const std::string& text) {
        platform::InputEvent e;
        e.kind = platform::InputEvent::Kind::Type;
        e.path = path;
        e.text = text;
        w->Get<platform::InputQueue>().Enqueue(e);
        Frame();
    }
};

TEST_F(Options, SwitchesTakeEffectAndLeavingWritesTheFileAndSendsSetAlarm) {
    ASSERT_TRUE(Open());
    // Drops the requests made on the way to the lobby, so the count of SET_ALARM below covers only
    // this visit to the screen.
    dev->ClearRequests();
    // The tap toggles, so the starting value is pinned first: from 1 it must go to "OFF" here and
    // read 0 after the restart.
    ASSERT_EQ(Settings()._iOption_Shadow, 1);
    ASSERT_TRUE(Tap(std::string(kOption) + "Shadow/Btn"));
    Frame();
    EXPECT_EQ(w->Get<platform::QualitySettings>().shadows, platform::ShadowQuality::Disable);
    EXPECT_EQ(TextOf(std::string(kOption) + "Shadow/Value"), "OFF");

    // Resolution from 0: "100%" and the question; no keeps the new value.
    ASSERT_EQ(Settings()._iOption_Resolution, 0);
    ASSERT_TRUE(Tap(std::string(kOption) + "Resolution/Btn"));
    Frame();
    EXPECT_EQ(TextOf(std::string(kOption) + "Resolution/Value"), "100%");
    ASSERT_TRUE(Shown("PopupCanvas/PopupNormal"));
    EXPECT_EQ(TextOf("PopupCanvas/PopupNormal/Text"), Local("local0004"));
    ASSERT_TRUE(Tap("PopupCanvas/PopupNormal/BtnYesNo/BtnNo"));
    Frame();
    EXPECT_FALSE(w->quitRequested());
    EXPECT_EQ(Settings()._iOption_Resolution, 1);

    // No push switch changed: SET_ALARM still goes out.
    ASSERT_TRUE(Tap(std::string(kOption) + "BtnExit"));
    ASSERT_TRUE(Settle());
    ASSERT_EQ(Sent("7_set_alarm.php").size(), 1u);
    EXPECT_FALSE(Shown(std::string(kOption) + "BtnExit"));
    EXPECT_TRUE(Shown("MainCanvas/Bottom_1/BtnGameStart")) << "back to the world screen";

    // Both values now differ from the ones the test began with (shadow 1 to 0, resolution 0 to 1),
    // so finding them after a restart shows that they were stored and not just defaults.
    Restart();
    ASSERT_TRUE(ReachLobby());
    EXPECT_EQ(Settings()._iOption_Shadow, 0) << "the settings file was written";
    EXPECT_EQ(Settings()._iOption_Resolution, 1);
}

TEST_F(Options, JapaneseRelabelsTheScreenIsSentAndStays) {
    ASSERT_TRUE(Open());
    dev->ClearRequests();
    ASSERT_TRUE(Tap(std::string(kOption) + "Language/Btn"));
    Frame();
    // The mark is on English before the choice, so the two checks further down prove that it
    // moved.
    ASSERT_TRUE(Shown("PopupCanvas/Popup_Language/BtnLang_en/Check"));
    ASSERT_TRUE(Tap("PopupCanvas/Popup_Language/BtnLang_jp"));
    ASSERT_TRUE(Settle());
    auto sent = Sent("7_set_language.php");
    ASSERT_EQ(sent.size(), 1u);
    // The quotes are part of the search, so "jp" must stand as a whole JSON string and not as a
    // piece of a longer word.
    EXPECT_NE(sent[0].json.find("\"jp\""), std::string::npos) << sent[0].json;
    EXPECT_EQ(TextOf(std::string(kOption) + "Title"), "設定");
    EXPECT_EQ(TextOf("PopupCanvas/Popup_Language/Title"), "言語選択");
    EXPECT_TRUE(Shown("PopupCanvas/Popup_Language/BtnLang_jp/Check"));
    EXPECT_FALSE(Shown("PopupCanvas/Popup_Language/BtnLang_en/Check"));
    ASSERT_TRUE(Tap("PopupCanvas/Popup_Language/BtnExit"));
    Frame();
    EXPECT_EQ(TextOf(std::string(kOption) + "Language/Value"), Local("local0106"));

    Restart();
    ASSERT_TRUE(ReachLobby());
    EXPECT_EQ(Settings()._strOption_Language, "jp");
}

// One ClearRequests() serves the whole test, so the coupon requests add up: 0 after the empty
// entry, 1 after the good code, 2 after the repeat.
TEST_F(Options, CouponEmptySendsNothingAGoodOneIsConfirmedAndASecondUseIsRefused) {
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Shown(std::string(kOption) + "BtnCoupon")) << "the COUPON row is on";
    EXPECT_FALSE(Shown(std::string(kOption) + "BtnTestMenu")) << "the shipped lobby has no test host";
    dev->ClearRequests();
    ASSERT_TRUE(Tap(std::string(kOption) + "BtnCoupon"));
    Frame();
    ASSERT_TRUE(Tap("PopupCanvas/Popup_Coupon/BtnOk"));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Sent("8_set_coupon.php").empty());

    // The entry is not opened again here: the empty OK must have left it open for this text to
    // land.
    Type("PopupCanvas/Popup_Coupon/Input", "WELCOME2020");
    ASSERT_TRUE(Tap("PopupCanvas/Popup_Coupon/BtnOk"));
    ASSERT_TRUE(Settle());
    ASSERT_EQ(Sent("8_set_coupon.php").size(), 1u);
    ASSERT_TRUE(Shown("PopupCanvas/PopupNormal"));
    EXPECT_EQ(TextOf("PopupCanvas/PopupNormal/Text"), Local("local0012"));
    ASSERT_TRUE(Tap("PopupCanvas/PopupNormal/BtnOkGroup/BtnOk"));
    Frame();
    EXPECT_FALSE(Shown("PopupCanvas/Popup_Coupon")) << "its OK closes the coupon entry";
    bool gift = false;
    // stoll throws on text that is not a number, so the id can be read only once the login has
    // filled it.
    const std::int64_t me = std::stoll(ServerDefine::_gUserId);
    dev->WithStore([&](devserver::Store& s) {
        // Each mail is or-ed into the flag, so one match is enough, wherever it stands in the
        // list.
        for (const auto& m : s.ListMail(me, 0, 100)) gift |= m.text == "Coupon reward";
    });
    EXPECT_TRUE(gift) << "the coupon's reward waits in the mailbox";

    ASSERT_TRUE(Tap(std::string(kOption) + "BtnCoupon"));
    Frame();
    Type("PopupCanvas/Popup_Coupon/Input", "WELCOME2020");
    ASSERT_TRUE(Tap("PopupCanvas/Popup_Coupon/BtnOk"));
    Frames(5);
    auto second = Sent("8_set_coupon.php");
    // The first use is still in the record, so a repeat that was really sent makes two.
    ASSERT_EQ(second.size(), 2u);
    // The refusal appears in ServerManager's own popup, not in the lobby's PopupNormal, which is
    // why the last check wants that one hidden.
    EXPECT_TRUE(ServerManager::_this->_popupNormal.shown) << "the server's message of its code";
    EXPECT_TRUE(Shown("PopupCanvas/Popup_Coupon")) << "a refused coupon leaves the entry open";
    EXPECT_FALSE(Shown("PopupCanvas/PopupNormal"));
}

// The stored platform type tells who is playing: "1" is the guest, "2" the linked account. It must
// stay "1" through the question and the No, and change only after the Yes.
TEST_F(Options, AGoogleAccountOfAnotherPlayerAsksAndYesSwitchesToIt) {
    ASSERT_TRUE(Open());
    // The other player must hold "google-1" before the button is tapped, because that is the id
    // the Google login brings and the clash is what raises the question.
    dev->WithStore([](devserver::Store& s) { s.CreateAccount("2", "google-1", "OTHER001", "en", "2024-01-01 09:00:00"); });
    FunctionManager::_bDeveloperLog = false;
    ASSERT_TRUE(Tap(std::string(kOption) + "Login_Guest/BtnGoogle"));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Shown("PopupCanvas/PopupNormal"));
    EXPECT_EQ(ServerDataManager::_this->GetAppData()._strPlatformType, "1") << "nothing stored before the answer";

    // No first: the guest stays.
    ASSERT_TRUE(Tap("PopupCanvas/PopupNormal/BtnYesNo/BtnNo"));
    // A few frames pass before the check, so a late switch after the No would be caught.
    Frames(3);
    EXPECT_EQ(ServerDataManager::_this->GetAppData()._strPlatformType, "1");

    ASSERT_TRUE(Tap(std::string(kOption) + "Login_Guest/BtnGoogle"));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Tap("PopupCanvas/PopupNormal/BtnYesNo/BtnYes"));
    // A result below 0 means the title scene did not load within 600 frames. The account data is
    // read after that load.
    EXPECT_GE(FramesUntil([&] { return Traced("scene loaded: TitleScene"); }, 600), 0);
    EXPECT_EQ(ServerDataManager::_this->GetAppData()._strPlatformType, "2");
    EXPECT_EQ(ServerDataManager::_this->GetAppData()._strPlatformID, "google-1");
    // Each trace line holding the id is its own failure and is quoted; an empty result passes.
    for (const auto& line : TraceWith("google-1")) ADD_FAILURE() << "the platform id reached the trace: " << line;
}

TEST_F(Options, AFailedLinkLogsThePlatformIdOnlyUnderTheDeveloperSwitch) {
    ASSERT_TRUE(Open());
    std::vector<std::string> logged;
    // The text arrives as a view, so it is copied into a string to be searched after the call.
    w->SetLogSink([&](platform::LogLevel, std::string_view text) { logged.emplace_back(text); });
    // The prepared reply makes the link fail without a second account in the store, and it has to
    // be in place before the tap.
    dev->InjectFault("7_assign.php", devserver::Fault::Reply("0", "17"));
    FunctionManager::_bDeveloperLog = false;
    ASSERT_TRUE(Tap(std::string(kOption) + "Login_Guest/BtnGoogle"));
    Settle(60);
    // The log sink and the trace are separate outputs, so the id is looked for in both.
    for (const auto& l : logged) EXPECT_EQ(l.find("google-1"), std::string::npos) << l;
    for (const auto& l : TraceWith("google-1")) ADD_FAILURE() << l;
    EXPECT_EQ(ServerDataManager::_this->GetAppData()._strPlatformType, "1");
}

}  // namespace
}  // namespace qm::test
