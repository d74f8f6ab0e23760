// The monster log book through the lobby: the slots' looks, the claim on opening a detail, the
// claim-all, the storage-limit refusal, the scroll to the first pending row and the badge.
#include <gtest/gtest.h>

#include "devserver/DevServer.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "lobby/MainScene_Popup_SlimeLogBook.hpp"
#include "lobby/MainScene_World.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/SaveGameData.hpp"
#include "support/LobbyFixture.hpp"

namespace qm::test {
namespace {

// Writes monster entries straight into the account's saved progress, opens the book through its
// lobby button or the popup manager, and reads back slots, buttons, badge and scroll position. An
// entry in state 1 has a pending reward and state 3 means it was taken. A claim changes the state
// and the balance at once, while the slot's mark and the claim-all button follow after the
// confirmation, so tests check the account first and the looks after Settle. The badge is worked
// out again only when NewCheckIndividual or the book's own flow asks for it.
constexpr const char* kBook = "PopupCanvas3D/Popup_SlimeLogBook";
constexpr const char* kButton = "MainCanvas/Mid/Mid_World/SideButtons/BtnSlimeLogBook";

struct LogBookTest : LobbyFixture {
    // Returns the live list, so assigning to it replaces what the book and the badge check read
    // next.
    std::vector<SaveGameData_Log_Book>& Entries() { return Account()._saveGameDataProgress->_listSlimeLogBook; }
    MainScene_Popup_SlimeLogBook& Book() { return *MainScene_PopupManager::_this->_scrPopup_SlimeLogBook; }
    // Gives 0 for a monster without an entry, which differs from both pending (1) and taken (3).
    int32_t State(int32_t no) {
        for (const auto& e : Entries())
            if (e._iNo == no) return e._iState;
        return 0;
    }
    MainScene_SlimeLogBookSlot& Slot(size_t i) { return *Book()._listLogBookSlot.at(i); }
};

TEST_F(LogBookTest, AnEmptyBookShowsUnknownSlotsAndADisabledClaimAll) {
    ASSERT_TRUE(ReachQuietLobby());
    Entries().clear();
    // The list was changed behind the lobby's back, so the badge has to be worked out again before
    // it is read.
    MainScene_World::_this->NewCheckIndividual(8);
    EXPECT_FALSE(MainScene_World::_this->IsNewBadge(8));
    ASSERT_TRUE(Tap(kButton));
    Frame();
    ASSERT_TRUE(Shown(kBook));
    EXPECT_FALSE(Shown("MainCanvas/Tops")) << "full screen: the top bar hides";
    // The book shows on the 3D popup canvas with its models, not on the safe-area panel.
    EXPECT_TRUE(Shown("PopupCanvas3D"));
    EXPECT_FALSE(Shown("PopupCanvas/SafeAreaMid"));
    EXPECT_FALSE(Shown("PopupCanvas/SafeAreaMidBG"));
    // There are 46 slots although the account has no entries, so the slots come from the book's
    // own list and the entries only decide how each one looks.
    ASSERT_EQ(Book()._listLogBookSlot.size(), 46u);
    for (size_t i = 0; i < Book()._listLogBookSlot.size(); ++i) {
        EXPECT_EQ(Slot(i)._imgSlime->spriteName(), "slime_unknown");
        EXPECT_TRUE(Slot(i)._goSlimeOff->activeSelf());
    }
    // The two objects are the two looks of one button, usable at index 0 and disabled at index 1,
    // and just one of them is active.
    EXPECT_FALSE(Book()._goBtnAll[0]->activeSelf());
    EXPECT_TRUE(Book()._goBtnAll[1]->activeSelf());
    EXPECT_FLOAT_EQ(Book()._scroll->value(), 1.0f);
    ASSERT_TRUE(Tap(std::string(kBook) + "/BtnExit"));
    EXPECT_FALSE(Shown(kBook));
    EXPECT_FALSE(Shown("PopupCanvas3D")) << "the exit turns the 3D canvas off";
    EXPECT_TRUE(Shown("MainCanvas/Tops"));
}

TEST_F(LogBookTest, OpeningAPendingMonsterClaimsItOnceAndTheBadgeFollows) {
    ASSERT_TRUE(ReachQuietLobby());
    Entries() = {{1001, 1}, {1002, 3}};
    MainScene_World::_this->NewCheckIndividual(8);
    EXPECT_TRUE(MainScene_World::_this->IsNewBadge(8));
    ASSERT_TRUE(Tap(kButton));
    Frame();
    EXPECT_EQ(Slot(0)._imgSlime->spriteName(), "slime_1001");
    EXPECT_TRUE(Slot(0)._goNew->activeSelf());
    EXPECT_FALSE(Slot(1)._goNew->activeSelf()) << "taken: no pending mark";
    const int64_t gold = Account().GetTotalGold();
    // Opening the detail is itself the claim: the state goes from 1 to 3 and 500 gold arrives
    // before any reply has been waited for.
    Slot(0).BtnBg();
    EXPECT_EQ(State(1001), 3);
    EXPECT_EQ(Account().GetTotalGold(), gold + 500);
    EXPECT_TRUE(Slot(0)._goNew->activeSelf()) << "the mark waits for the confirmation";
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(Slot(0)._goNew->activeSelf());
    EXPECT_TRUE(Shown("PopupCanvas/Popup_RewardList"));
    ASSERT_TRUE(Tap("PopupCanvas/Popup_RewardList/BtnExit"));
    Slot(0).BtnBg();  // again: shown as taken, nothing more
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Account().GetTotalGold(), gold + 500);
    EXPECT_EQ(TraceWith("lobby: log book 1001 claimed").size(), 1u);
    // The detail lies over the book, so it is closed first and the book's own exit after it.
    ASSERT_TRUE(Tap(std::string(kBook) + "/Info/BtnExit"));
    ASSERT_TRUE(Tap(std::string(kBook) + "/BtnExit"));
    EXPECT_FALSE(MainScene_World::_this->IsNewBadge(8));

    // A pending entry of a monster the book does not list lights nothing.
    Entries() = {{9999, 1}};
    MainScene_World::_this->NewCheckIndividual(8);
    EXPECT_FALSE(MainScene_World::_this->IsNewBadge(8));
}

TEST_F(LogBookTest, ClaimAllTakesEveryPendingRewardOrNoneOverALimit) {
    ASSERT_TRUE(ReachQuietLobby());
    // Three entries are pending and 1003 is already taken. The pending ones pay 1000 gold and 20
    // cash together, so with room for 600 the total passes the limit by 400, although the 500 of
    // 1001 would fit alone. The check is made on the sum, before any entry changes.
    Entries() = {{1001, 1}, {1002, 1}, {1003, 3}, {1015, 1}};
    Account()._inGameData_Normal._iGold = Account()._lLimitCoin - 600;  // room for one gold reward
    ASSERT_TRUE(Tap(kButton));
    Frame();
    ASSERT_TRUE(Tap(std::string(kBook) + "/BtnGetRewardAll"));
    Frame();
    EXPECT_TRUE(Shown("PopupCanvas/Popup_LimitWarning"));
    EXPECT_EQ(State(1001), 1) << "nothing claimed over a limit";
    EXPECT_EQ(State(1015), 1);
    ASSERT_TRUE(Tap("PopupCanvas/Popup_LimitWarning/BtnBg"));

    // Starting from zero makes room and lets the gold be checked below as a plain total of 1000.
    Account()._inGameData_Normal._iGold = 0;
    const int64_t cash = Account().GetTotalCash();
    ASSERT_TRUE(Tap(std::string(kBook) + "/BtnGetRewardAll"));
    Frame();
    EXPECT_EQ(State(1001), 3);
    EXPECT_EQ(State(1002), 3);
    EXPECT_EQ(State(1015), 3);
    EXPECT_EQ(Account().GetTotalGold(), 1000);
    EXPECT_EQ(Account().GetTotalCash(), cash + 20);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Book()._goBtnAll[1]->activeSelf()) << "refilled after the confirmation: nothing pending";
    // The count is 3 because the entry already in state 3 is skipped.
    EXPECT_TRUE(Traced("lobby: log book claim-all of 3"));
}

TEST_F(LogBookTest, TheFirstPendingRowBeyondTheSecondScrollsIntoView) {
    ASSERT_TRUE(ReachQuietLobby());
    Entries().clear();
    // This first opening fills the book's list, so that the number of the tenth monster can be
    // read from it instead of being written into the test.
    MainScene_PopupManager::_this->PopupOpen_SlimeLogBook();
    const int32_t tenth = Book()._listBookData.at(9)->Monster_No;
    Book().BtnExit();
    Entries() = {{tenth, 1}};
    MainScene_PopupManager::_this->PopupOpen_SlimeLogBook();
    EXPECT_EQ(Book()._iFindIndex, 9);
    // At the opening itself the list still stands at the top, value 1; the scroll comes a moment
    // later, hence the wait.
    EXPECT_FLOAT_EQ(Book()._scroll->value(), 1.0f);
    Seconds(0.2f);
    // With a distance of zero the next check would hold even if nothing had scrolled.
    EXPECT_GT(Book()._fDistanceSlotToSlotY, 0.0f);
    // Index 9 with four slots to a row is row 2 by whole-number division; less one that makes one
    // step, so the value drops from 1 by a single row distance.
    EXPECT_FLOAT_EQ(Book()._scroll->value(), 1.0f - Book()._fDistanceSlotToSlotY) << "down by one row (9 / 4 - 1)";
}

}  // namespace
}  // namespace qm::test
