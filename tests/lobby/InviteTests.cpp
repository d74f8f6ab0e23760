// The invitation popup through the lobby and the development server: places and friends, the
// code entry typed into its field, the share sheet and the invitation badge.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <optional>

#include "devserver/DevServer.hpp"
#include "devserver/DevStore.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "foundation/localization/LocalizingManager.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "lobby/MainScene_Popup_Invite.hpp"
#include "lobby/MainScene_World.hpp"
#include "online/ServerDefine.hpp"
#include "online/ServerManager.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/InputQueue.hpp"
#include "support/LobbyFixture.hpp"

namespace qm::test {
namespace {

// Object paths from the canvas root, as Tap and Shown take them. The code entry sits below the
// popup, so its path begins with the popup's own.
constexpr const char* kButton = "MainCanvas/Mid/Mid_World/SideButtons/BtnInvite";
constexpr const char* kPopup = "PopupCanvas/Popup_Invite";
constexpr const char* kCode = "PopupCanvas/Popup_Invite/Popup_Invite_Code";

// The accessors go through the `_this` singletons and the signed-in user's id, so a test calls
// Lobby() before using them. Slot() uses at(), so an index past the list throws instead of reading
// beyond it.
struct InviteTest : LobbyFixture {
    MainScene_Popup_Invite& Popup() { return *MainScene_PopupManager::_this->_scrPopup_Invite; }
    MainScene_Popup_InviteSlot& Slot(size_t i) { return *Popup()._listSlot.at(i); }
    std::string Local(const char* key) { return LocalizingManager::_this->GetLocalizingValue(key); }
    std::int64_t Me() const { return std::stoll(ServerDefine::_gUserId); }

    void Lobby() {
        ASSERT_TRUE(ReachQuietLobby());
    }
    // The steps are void because gtest's ASSERT macros return from the function they stand in. A
    // failure here ends this step and marks the test failed, but the test body itself carries on.
    void Open() {
        ASSERT_TRUE(Tap(kButton));
        ASSERT_TRUE(Settle());
        ASSERT_TRUE(Shown(kPopup));
    }
    void Close() {
        ASSERT_TRUE(Tap(std::string(kPopup) + "/BtnExit"));
        ASSERT_TRUE(Settle());
    }
    // An account that entered `recommender`'s code, with its cleared chapter and character in use.
    std::string AddAccount(int n, int chapter, const std::string& character,
                           std::optional<std::int64_t> recommender) {
        std::string code;
        // The account is written straight into the server's store, so the running client learns of
        // it only at its next request. The code leaves the lambda through the captured string.
        dev->WithStore([&](devserver::Store& s) {
            // The number makes both the name and the code, 7 giving "friend-7" and "FRIEND07", so
            // it must differ for each account in a test. The two digits keep the codes in number
            // order when compared as text.
            devserver::Account a = s.CreateAccount("0", fmt::format("friend-{}", n),
                                                   fmt::format("FRIEND{:02}", n), "en", kStartTime);
            if (recommender) s.SetRecommendedBy(a.userId, *recommender);
            // Both parts are JSON text, and the doubled braces are fmt's escape for single ones:
            // chapter 3 is stored as {"_iFinalClearChapter":3}.
            s.SetParts(
                a.userId,
                {{4, 0, fmt::format("{{\"_iFinalClearChapter\":{}}}", chapter)},
                 {3, 0, fmt::format("{{\"_listChar\":[{{\"_strNo\":\"{}\",\"_bUse\":true}}]}}", character)}},
                kStartTime);
            code = a.userCode;
        });
        return code;
    }
    std::string Reward(size_t i) {
        const MainScene_Popup_InviteSlot& s = Slot(i);
        // Three results are told apart: "x" for a place marked as having no reward, the sprite's
        // name for one with a reward, and an empty string for a slot showing neither.
        if (s._goRewardNone->activeSelf()) return "x";
        if (s._imgRewardIcon->gameObject()->activeSelf()) return s._imgRewardIcon->spriteName();
        return "";
    }
};

TEST_F(InviteTest, FriendsFillThePlacesInOrderAndTheRestGetPlainSlots) {
    Lobby();
    Open();
    ASSERT_EQ(Popup()._listSlot.size(), 5u) << "one per invitation place";
    EXPECT_EQ(Popup()._txtCode->text(), ServerDefine::_gUserCode);
    EXPECT_TRUE(Shown(std::string(kPopup) + "/BtnCodeInput")) << "no friend's code entered yet";
    EXPECT_FALSE(Shown(std::string(kPopup) + "/SelectedRecommend"));
    // The fourth place carries no reward, so its "x" stands between the third and fifth rewards.
    const std::vector<std::string> places = {"reward_1", "reward_2", "reward_3", "x", "reward_5"};
    for (size_t i = 0; i < places.size(); ++i) {
        EXPECT_TRUE(Slot(i).IsEmpty());
        EXPECT_TRUE(Slot(i)._goEmpty->activeSelf());
        EXPECT_EQ(Reward(i), places[i]) << i;
    }
    Close();
    EXPECT_FALSE(Shown(kPopup));
    EXPECT_FALSE(MainScene_PopupManager::_this->IsPopupBg());

    // Two friends: the first two places, in the server's order; the third stays empty.
    const std::string first = AddAccount(1, 0, "10002", Me());
    const std::string second = AddAccount(2, 3, "10003", Me());
    MainScene_World::_this->NewCheckIndividual(9);
    // The badge check has to finish its exchange with the server before the badge is read.
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(MainScene_World::_this->IsNewBadge(9)) << "new friends light the invitation badge";
    Open();
    ASSERT_EQ(Popup()._listSlot.size(), 5u);
    EXPECT_EQ(Slot(0).GetUserCode(), first);
    EXPECT_EQ(Slot(0)._finalClearChapter->text(), "-") << "no chapter cleared";
    EXPECT_EQ(Slot(0)._imgIcon->spriteName(), "invite_10002");
    EXPECT_TRUE(Slot(0).IsNew());
    EXPECT_EQ(Slot(1).GetUserCode(), second);
    // The expected text is built from the localized format, so the check holds whatever the
    // wording of the current language.
    EXPECT_EQ(Slot(1)._finalClearChapter->text(), FunctionManager::FormatIndexed(Local("local0015"), {"3"}));
    EXPECT_EQ(Slot(1).GetClearChapter(), 3);
    EXPECT_EQ(Reward(1), "reward_2") << "a place keeps its reward";
    EXPECT_TRUE(Slot(2).IsEmpty());
    Close();
    EXPECT_FALSE(MainScene_World::_this->IsNewBadge(9)) << "closing told the server the friends were seen";

    // Seven friends over five places: the sixth and seventh get slots without a reward mark.
    for (int n = 3; n <= 7; ++n) AddAccount(n, n, "10001", Me());
    Open();
    ASSERT_EQ(Popup()._listSlot.size(), 7u);
    for (size_t i = 0; i < 7; ++i) EXPECT_FALSE(Slot(i).IsEmpty()) << i;
    // The fourth place keeps its no-reward mark with a friend in it, while indexes 5 and 6 lie
    // past the five places and show no mark at all.
    EXPECT_EQ(Reward(3), "x");
    EXPECT_EQ(Reward(5), "");
    EXPECT_EQ(Reward(6), "");
    EXPECT_FALSE(Slot(0).IsNew()) << "seen before";
    EXPECT_TRUE(Slot(6).IsNew());
    Close();
    Open();
    // Appending on a reopening instead of reusing the slots would give 14 here.
    EXPECT_EQ(Popup()._listSlot.size(), 7u) << "the same friends refresh their slots";

    // The sort: by the new mark, then the chapter, then the code.
    Popup().SortSlot();
    std::vector<std::string> order;
    for (size_t i = 0; i < 7; ++i) order.push_back(Slot(i).GetUserCode());
    EXPECT_EQ(order.front(), first) << "seen, chapter 0";
    // FRIEND02 and FRIEND03 both cleared chapter 3, so with equal new marks the code decides and
    // 02 comes first. FRIEND07 has the highest chapter, 7, and ends the list.
    EXPECT_EQ(order[1], second) << "seen, chapter 3";
    EXPECT_EQ(order.back(), "FRIEND07");
}

TEST_F(InviteTest, TheCodeIsTypedAndSentOnceAndTheEntryThenGoes) {
    Lobby();
    // This account has no recommender and is not the player's friend; it only supplies a code that
    // the server knows.
    const std::string other = AddAccount(1, 1, "10001", std::nullopt);
    Open();
    // Typing goes through the input queue, and the frame run afterwards lets the field take the
    // text before the next step reads or sends it.
    auto type = [&](const std::string& text) {
        platform::InputEvent e;
        e.kind = platform::InputEvent::Kind::Type;
        e.path = std::string(kCode) + "/Input";
        e.text = text;
        w->Get<platform::InputQueue>().Enqueue(e);
        Frame();
    };
    ASSERT_TRUE(Tap(std::string(kPopup) + "/BtnCodeInput"));
    ASSERT_TRUE(Shown(kCode));

    // Empty: the message, nothing sent.
    dev->ClearRequests();
    ASSERT_TRUE(Tap(std::string(kCode) + "/BtnOk"));
    EXPECT_TRUE(Shown("PopupCanvas/PopupNormal"));
    EXPECT_EQ(dev->RequestCount("10_input_recommend.php"), 0);
    // Only the message is dismissed; the code entry is still open, so the next text is typed
    // without tapping its button again.
    ASSERT_TRUE(Tap("PopupCanvas/PopupNormal/BtnOkGroup/BtnOk"));

    // Refused by the server: the entry closes, the button stays.
    type("NOPE0000");
    ASSERT_TRUE(Tap(std::string(kCode) + "/BtnOk"));
    // The refusal arrives with the server's reply, so the wait runs frame by frame, up to 600,
    // until the server manager's own popup is shown.
    ASSERT_GE(FramesUntil([] { return ServerManager::_this->_popupNormal.shown; }, 600), 0);
    ServerManager::_this->PopupBtnOk();
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(Shown(kCode));
    EXPECT_TRUE(Shown(std::string(kPopup) + "/BtnCodeInput"));
    EXPECT_TRUE(Traced("invite: code refused"));

    // Accepted: the button goes at once, the event is logged, the next opening shows the code.
    ASSERT_TRUE(Tap(std::string(kPopup) + "/BtnCodeInput"));
    EXPECT_EQ(Popup()._popupCode->_input->text(), "") << "emptied at each opening";
    type(other);
    EXPECT_EQ(Popup()._popupCode->_input->text(), other);
    ASSERT_TRUE(Tap(std::string(kCode) + "/BtnOk"));
    ASSERT_TRUE(Settle());
    // Counted since the requests were cleared: one for the refused code and one for the accepted
    // one, the empty entry having sent nothing.
    EXPECT_EQ(dev->RequestCount("10_input_recommend.php"), 2);
    EXPECT_FALSE(Shown(kCode));
    EXPECT_FALSE(Shown(std::string(kPopup) + "/BtnCodeInput"));
    bool logged = false;
    // The whole list is searched because the event need not be the last one logged.
    for (const auto& e : w->Get<platform::Services>().headlessAnalytics().events())
        logged = logged || e.name == "enter_referral_code";
    EXPECT_TRUE(logged);
    Close();
    Open();
    EXPECT_TRUE(Shown(std::string(kPopup) + "/SelectedRecommend"));
    EXPECT_EQ(Popup()._txtSelectedRecommendCode->text(), other) << "the friend's code, not the player's own";
    EXPECT_FALSE(Shown(std::string(kPopup) + "/BtnCodeInput"));
}

TEST_F(InviteTest, ShareHandsTheComposedTextToTheShareSheet) {
    Lobby();
    Open();
    ASSERT_FALSE(ServerDefine::_gShareSvr.empty());
    EXPECT_NE(ServerDefine::_gShareSvr.find("qm_storelink.php"), std::string::npos);
    ASSERT_TRUE(Tap(std::string(kPopup) + "/BtnShare"));
    const auto shares = w->Get<platform::Services>().headlessApps().shares();
    // Exactly one share must exist before the first is read, which also shows that one tap opens
    // one sheet.
    ASSERT_EQ(shares.size(), 1u);
    const std::string text = FunctionManager::FormatIndexed(
        Local("local0013"), {ServerDefine::_gUserCode, ServerDefine::_gShareSvr});
    EXPECT_EQ(shares[0], (platform::ShareRequest{"Share Via", "text/plain", "Quenmark", text}));
    // The comparison above builds its text from the same format, so it would still pass if that
    // format had lost its placeholder for the code; this check would not.
    EXPECT_NE(text.find(ServerDefine::_gUserCode), std::string::npos);
    const auto events = w->Get<platform::Services>().headlessAnalytics().events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().name, "recruiting");
}

}  // namespace
}  // namespace qm::test
