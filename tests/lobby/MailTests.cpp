// The mailbox through the real lobby and the development server.
#include <gtest/gtest.h>

#include "devserver/DevServer.hpp"
#include "devserver/DevStore.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "lobby/MainScene_Popup_Mail.hpp"
#include "online/ServerDefine.hpp"
#include "online/ServerManager.hpp"
#include "platform/ui/InputQueue.hpp"
#include "progress/GameDataManager.hpp"
#include "support/LobbyFixture.hpp"

namespace qm::test {
namespace {

// Checks the reward list built from a hand-made mail, then runs the mailbox against the
// development server, putting mail into its store and reading back the requests it received.
// Mailbox::Open brings the lobby to rest and taps the mail button, and Sent picks the logged
// requests of one page in the order they came. Tests clear the log after their setup so that
// counts and positions cover the step under test alone. A claim runs as a delete request followed
// by a save of the granted gifts, and _iPendingGrants drops to zero once that save is confirmed.
TEST(MailRewards, ListShowsTheMainGiftFirstAndTheClaimGrantsTheEntriesFirst) {
    MailData m;
    m._strGift = "31001";
    m._strGiftType = "31";
    m._listMailReward = {{11, "0", 100}, {21, "0", 5}, {41, "41003", 1}};
    auto shown = MailRewards(m, true);
    // The main gift and the three entries make four rewards; the main gift has no amount of its
    // own in the mail and counts as 1.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0]._strNo, "31001");
    EXPECT_EQ(shown[0]._iAmount, 1);
    EXPECT_EQ(shown[3]._iClass, 3) << "the class is the item number's last digit";
    auto granted = MailRewards(m, false);
    // The same four rewards in claim order: the entries keep their order and the main gift moves
    // from the front to the end.
    EXPECT_EQ(granted.front()._iType, 11);
    EXPECT_EQ(granted.back()._strNo, "31001");
    // A gift number of "0" means no main gift, so without entries nothing is left to show or
    // grant.
    m._strGift = "0";
    m._listMailReward.clear();
    EXPECT_TRUE(MailRewards(m, true).empty());
}

struct Mailbox : LobbyFixture {
    // Each step runs only if the one before it succeeded. A failed Settle after the tap is
    // recorded, but the result still tells whether the popup came up.
    bool Open() {
        if (!ReachLobby() || !Settle() || !FinishTutorials() || !Settle()) return false;
        Seconds(1.0f);
        if (!Tap("MainCanvas/Mid/Mid_World/SideButtons/BtnMail")) {
            ADD_FAILURE() << "no mail button";
            return false;
        }
        if (!Settle()) ADD_FAILURE() << "not settled";
        return Shown("PopupCanvas/Popup_Mail");
    }
    std::vector<devserver::ReceivedRequest> Sent(const std::string& page) {
        std::vector<devserver::ReceivedRequest> out;
        for (auto& r : dev->requests())
            if (r.page == page) out.push_back(r);
        return out;
    }
    // The id is kept as text and stoll throws when it is not a number, so tests call this once the
    // lobby has been reached.
    std::int64_t Me() const { return std::stoll(ServerDefine::_gUserId); }
};

TEST_F(Mailbox, PagesFromTheSmallestNumberHeldAndRefreshesMailAlreadyListed) {
    ASSERT_TRUE(ReachLobby());
    ASSERT_TRUE(Settle());
    // The number 0 is only a placeholder: AddMail returns the number the mail really got, which
    // the late mail below is looked up by.
    for (const char* text : {"a", "b"}) dev->AddMail(Me(), devserver::Mail{0, 1, text, "", {}, true});
    dev->ClearRequests();
    ASSERT_TRUE(Open());
    auto first = Sent("9_list_mail.php");
    ASSERT_EQ(first.size(), 1u);
    // No rows are held at the first opening, so the request starts from "0", the answer
    // FirstMailNo gives for an empty list.
    EXPECT_NE(first[0].json.find("\"msg_no\":\"0\""), std::string::npos) << first[0].json;
    auto* box = MainScene_PopupManager::_this->_scrPopup_Mail.get();
    const size_t held = box->_listSlot.size();
    ASSERT_GE(held, 3u) << "the welcome mail and two more";
    // Taken before the popup closes, because the second list request has to carry this number.
    std::string smallest = MainScene_Popup_Mail_Slot::FirstMailNo(box->_listSlot);

    ASSERT_TRUE(Tap("PopupCanvas/Popup_Mail/BtnExit"));
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(Sent("9_new_mail.php").empty()) << "closing asks for the mail badge";
    // Mail that arrives while the lobby is open shows at the next opening, after the rows held.
    const std::int64_t late = dev->AddMail(Me(), devserver::Mail{0, 1, "late", "", {}, true});
    ASSERT_TRUE(Tap("MainCanvas/Mid/Mid_World/SideButtons/BtnMail"));
    ASSERT_TRUE(Settle());
    auto again = Sent("9_list_mail.php");
    ASSERT_EQ(again.size(), 2u);
    EXPECT_NE(again[1].json.find("\"msg_no\":\"" + smallest + "\""), std::string::npos) << again[1].json;
    ASSERT_EQ(box->_listSlot.size(), held + 1) << "each mail held refreshes its row; the new one adds one";
    EXPECT_NE(MainScene_Popup_Mail_Slot::FindRow(box->_listSlot, std::to_string(late)), nullptr);
    // Rows count from zero, so the index of the added row equals the old number of rows: with 3
    // held, it is Slot3.
    ASSERT_TRUE(Tap("PopupCanvas/Popup_Mail/List/Slot" + std::to_string(held) + "/BtnSlot")) << "the new row, last";
    auto* detail = MainScene_PopupManager::_this->_scrPopup_Mail_Popup.get();
    ASSERT_TRUE(detail && detail->_mailData);
    EXPECT_EQ(detail->_mailData->_strMailData, "late");
}

TEST_F(Mailbox, AClaimDeletesThenGrantsAndARefusedGrantSaveIsSentAgainUntilConfirmed) {
    ASSERT_TRUE(Open());
    auto* box = MainScene_PopupManager::_this->_scrPopup_Mail.get();
    ASSERT_EQ(box->_listSlot.size(), 1u) << "the welcome mail";
    // Read after the lobby has settled, so the differences below come from this mail alone.
    const int64_t gold = Account()._inGameData_Normal._iGold;
    const int64_t cash = Account()._inGameData_Normal._iCash;
    ASSERT_TRUE(Tap("PopupCanvas/Popup_Mail/List/Slot0/BtnSlot"));
    ASSERT_TRUE(Shown("PopupCanvas/Popup_Mail_Popup/BtnAcquire"));
    EXPECT_FALSE(Shown("PopupCanvas/Popup_Mail_Popup/BtnOk"));
    dev->ClearRequests();
    // The grant's first save is refused with no retry offered.
    dev->InjectFault("5_set_gamedata.php", devserver::Fault::Reply("0", "401").Times(1));
    ASSERT_TRUE(Tap("PopupCanvas/Popup_Mail_Popup/BtnAcquire"));
    EXPECT_FALSE(Shown("PopupCanvas/Popup_Mail_Popup"));
    // The refusal brings up a server popup, and OK is tapped in each frame that shows it so the
    // save can go out again. The wait ends when the row is gone and no grant is pending, since
    // either can happen first, and gives up after 900 frames.
    for (int i = 0; i < 900 && (!box->_listSlot.empty() || box->_iPendingGrants > 0); ++i) {
        if (ServerManager::_this->_popupNormal.shown) {
            w->Get<platform::InputQueue>().Tap("ServerCanvas/ServerPopup/BtnOkGroup/BtnOk");
        }
        Frame();
    }
    EXPECT_EQ(box->_iPendingGrants, 0) << "the grant's save was confirmed in the end";
    auto pages = dev->requests();
    // At least three requests: the delete, the refused save and the save sent again.
    ASSERT_GE(pages.size(), 3u);
    EXPECT_EQ(pages[0].page, "9_del_mail.php") << "the server's order: delete first";
    EXPECT_GE(Sent("5_set_gamedata.php").size(), 2u);
    // The save goes out twice but the gifts are added once: repeating the save must not repeat the
    // grant.
    EXPECT_EQ(Account()._inGameData_Normal._iGold, gold + 1000) << "the mail's gifts, nothing besides";
    EXPECT_EQ(Account()._inGameData_Normal._iCash, cash + 50);
    EXPECT_TRUE(box->_listSlot.empty());
    EXPECT_TRUE(Shown("PopupCanvas/Popup_Mail/NoMail")) << "the last mail claimed";

    // A new start loads the account again, so the cash must come from what the server stored and
    // not from memory.
    Restart();
    ASSERT_TRUE(ReachLobby());
    EXPECT_EQ(Account()._inGameData_Normal._iCash, cash + 50) << "the gifts reached the server";
}

TEST_F(Mailbox, AMailWithoutGiftsShowsOkAndAnEmptyMailboxItsNotice) {
    ASSERT_TRUE(ReachLobby());
    ASSERT_TRUE(Settle());
    // Receiving the mail directly in the store, before the first opening, makes the first list
    // come back empty.
    dev->WithStore([&](devserver::Store& s) {
        for (const auto& m : s.ListMail(Me(), 0, 100)) s.ReceiveMail(Me(), m.no);
    });
    ASSERT_TRUE(Open());
    EXPECT_TRUE(Shown("PopupCanvas/Popup_Mail/NoMail"));
    ASSERT_TRUE(Tap("PopupCanvas/Popup_Mail/BtnExit"));
    ASSERT_TRUE(Settle());
    // An empty gift and no entries leave nothing to acquire, so the detail offers OK and hides the
    // reward area.
    dev->AddMail(Me(), devserver::Mail{0, 1, "hello", "", {}, true});
    ASSERT_TRUE(Tap("MainCanvas/Mid/Mid_World/SideButtons/BtnMail"));
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(Shown("PopupCanvas/Popup_Mail/NoMail"));
    ASSERT_TRUE(Tap("PopupCanvas/Popup_Mail/List/Slot0/BtnSlot"));
    EXPECT_TRUE(Shown("PopupCanvas/Popup_Mail_Popup/BtnOk"));
    EXPECT_FALSE(Shown("PopupCanvas/Popup_Mail_Popup/Reward"));
    EXPECT_FALSE(Shown("PopupCanvas/Popup_Mail_Popup/BtnAcquire"));
}

}  // namespace
}  // namespace qm::test
