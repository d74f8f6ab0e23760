// The talent tab through the lobby and the development server: points, the random allocation
// within the maxima and its one save, the reveal after the confirmed save behind the touch
// blocker, refused saves, a double tap, the reset and its price, and hiding the tab mid-reveal.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "devserver/DevServer.hpp"
#include "foundation/localization/LocalizingManager.hpp"
#include "foundation/lookups/PlayerDataManager.hpp"
#include "foundation/tables/CharacterRows.hpp"
#include "lobby/MainScene_PC_CommonStat.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "lobby/MainScene_World.hpp"
#include "online/ServerManager.hpp"
#include "platform/ui/InputQueue.hpp"
#include "progress/GameDataManager.hpp"
#include "support/LobbyFixture.hpp"

namespace qm::test {
namespace {

// Checks how talent points are earned, spent at random and given back, and that the screen keeps
// in step with the server. SmallTable() puts a table of three talents, their levels and a matching
// character level into the running game; Screen().SetData() must follow before the screen's texts
// or buttons are relied on, because those writes bypass it. An allocation changes the levels,
// uploads them once and reveals them after the confirmation, with a touch blocker up meanwhile. A
// refused upload puts the old values back. Requests recorded by the development server and trace
// lines show how often something happened, which the final levels alone can't.
constexpr const char* kTab = "MainCanvas/Bottom_2/BtnCommonStat";
constexpr const char* kScreen = "MainCanvas/Mid/Mid_Talent/Talent";
constexpr const char* kRandom = "MainCanvas/Mid/Mid_Talent/Talent/BtnRandomStat";
constexpr const char* kReset = "MainCanvas/Mid/Mid_Talent/Talent/BtnResetStat";

struct TalentTest : LobbyFixture {
    // Filled by SmallTable() and kept so that a test can work out the effect text it expects for a
    // talent.
    std::vector<CharacterTalentData> rows;

    // The account's own list, one level per talent in table order. Assigning to it changes the
    // account at once and saves nothing.
    std::vector<int32_t>& Levels() { return Account()._inGameDataUserLevel._listCommonStatLv; }
    // Looked up anew on each call, so no reference to a screen from before a Restart() is kept. It
    // needs a lobby that has been reached.
    MainScene_PC_CommonStat& Screen() {
        return *MainScene_World::_this->_goTalent->GetComponent<MainScene_PC_CommonStat>();
    }
    platform::GameObject& Blocker() { return *MainScene_PopupManager::_this->_goTouchBlock; }
    // A missing label gives a text that no expectation matches, so the check fails readably
    // instead of following a null reference.
    std::string Text(const platform::Ref<platform::Text>& t) { return t ? t->text() : "<none>"; }

    // The assertions in this and the other void helpers end the helper, not the test that called
    // it. Tutorials are finished twice because another may start during the wait, and the talent
    // tutorial is marked as seen so that it doesn't cover the tab. Errors are cleared last, which
    // leaves the list to what the test itself causes.
    void Lobby() {
        ASSERT_TRUE(ReachLobby());
        ASSERT_TRUE(Settle());
        ASSERT_TRUE(FinishTutorials());
        Seconds(1.5f);
        ASSERT_TRUE(FinishTutorials());
        Account().ClearTutorial(TUTORIAL_TYPE::Telant);
        ASSERT_TRUE(Settle());
        errors.clear();
    }
    // The account level is 1; the first character's level steps grant a point every 5 levels.
    void SetCharacterLevel(int32_t lv) {
        for (const auto& c : Account()._inGameDataCharacter._listChar)
            if (c && c->_strNo == "10001") c->_iLv = lv;
    }
    // Three talents of maximum 2 at the given levels, with `points` left to spend.
    void SmallTable(std::vector<int32_t> levels, int32_t points) {
        rows = {{"talent_name_1", "talent_desc_1", 2, 0.01f, 1},
                {"talent_name_2", "talent_desc_2", 2, 0.02f, 2},
                {"talent_name_3", "talent_desc_3", 2, 0.05f, 3}};
        PlayerDataManager::_this->_listPlayerCommonStatData = rows;
        int32_t spent = 0;
        for (int32_t l : levels) spent += l;
        Levels() = levels;
        // One point comes with account level 1 and one with every 5 character levels, so the level
        // must yield points + spent - 1. For levels {0, 1, 0} and 9 points: 5 * (9 + 1 - 1) = 45,
        // which earns 9 + 1 = 10, and 10 less the 1 spent leaves 9. For {1, 0, 0} and 0 points the
        // level is 0. The sum of points and spent levels must be at least 1.
        SetCharacterLevel(5 * (points + spent - 1));
        // Guards the formula above: if the rule for earning points changes, the setup fails here
        // and not in a later expectation.
        ASSERT_EQ(MainScene_PC_CommonStat::StatPoints(), points);
    }
    void Open() {
        // The lock is taken off by hand, as these tests stay at account level 1.
        MainScene_World::_this->_goBtnTelantLock->SetActive(false);
        if (!Shown(kScreen)) {
            ASSERT_TRUE(Tap(kTab));
        }
        // Also when the tab was already open, so that the screen shows the present table and
        // levels.
        Screen().SetData();
        ASSERT_TRUE(Shown(kScreen));
    }
    // The part types of each upload since the requests were cleared.
    std::vector<std::vector<std::string>> Uploads() {
        std::vector<std::vector<std::string>> out;
        for (const auto& r : dev->requests()) {
            if (r.page != "5_set_gamedata.php") continue;
            // With exceptions off, unreadable JSON gives a value that is no object. Such an upload
            // still adds an empty entry below, so the number of uploads stays right.
            auto j = nlohmann::json::parse(r.json, nullptr, false);
            std::vector<std::string> types;
            if (j.is_object() && j.contains("game_data"))
                for (const auto& item : j["game_data"]) types.push_back(item.value("type", ""));
            out.push_back(types);
        }
        return out;
    }
    void RefuseNextSave() {
        // Times(1) limits the refusal to one upload; the save after it is answered normally.
        dev->InjectFault("5_set_gamedata.php", devserver::Fault::Reply("0", "401").Times(1));
    }
    void AnswerServerPopup() {
        // FramesUntil() gives a negative number when 600 frames pass without the popup. The
        // refused save must already have been started. Settle() after the OK lets the refusal be
        // handled before levels or gems are checked.
        ASSERT_GE(FramesUntil([] { return ServerManager::_this->_popupNormal.shown; }, 600), 0);
        ServerManager::_this->PopupBtnOk();
        ASSERT_TRUE(Settle());
    }
};

TEST_F(TalentTest, ANewAccountHasOnePointAndNoBadgeBeforeLevelTwo) {
    Lobby();
    EXPECT_EQ(Account().GetUserLv(), 1);
    EXPECT_EQ(MainScene_PC_CommonStat::StatPoints(), 1);
    MainScene_World::_this->NewCheckIndividual(7);
    EXPECT_FALSE(MainScene_World::_this->IsNewBadge(7)) << "the talent badge waits for account level 2";
    Open();
    EXPECT_EQ(Text(Screen()._txtPoint), "1");
    // The shipped table is used here, as SmallTable() wasn't called; a talent at level 0 shows
    // "0%".
    EXPECT_EQ(Text(Screen()._txtCurrentStat[1]), "0%");
    EXPECT_EQ(Text(Screen()._txtStatName[0]), "Vitality");
    EXPECT_TRUE(Shown(kRandom));
    EXPECT_FALSE(Shown(kReset)) << "nothing spent: the reset's inactive form";
    // The effect per level times the level, as a percentage: 0.02 * 3 is "6%", and a decimal
    // appears where it is needed, as in "1.5%".
    EXPECT_EQ(MainScene_PC_CommonStat::EffectText(0.02f, 3), "6%");
    EXPECT_EQ(MainScene_PC_CommonStat::EffectText(0.015f, 1), "1.5%");
}

TEST_F(TalentTest, TheAllocationSpendsWhatTheMaximaAllowAndSavesOnce) {
    Lobby();
    struct Case {
        const char* name;
        std::vector<int32_t> levels;
        int32_t points;
        int32_t spentAfter;  // levels added
        int32_t leftAfter;
        // With no points but levels missing, one save is still expected and the buttons switch;
        // with every talent at its maximum, nothing is uploaded although 3 points remain.
        bool saved;
    } cases[] = {
        {"5 points, 6 missing levels", {0, 0, 0}, 5, 5, 0, true},
        {"more points than missing levels", {0, 1, 0}, 9, 5, 4, true},
        {"every talent at its maximum", {2, 2, 2}, 3, 0, 3, false},
        {"no points", {1, 0, 0}, 0, 0, 0, true},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmallTable(c.levels, c.points);
        Screen().SetData();
        // Cleared after the setup, so that Uploads() counts this case's allocation alone.
        dev->ClearRequests();
        // The handler is called directly, so a case doesn't depend on the button being shown for
        // its levels and points.
        Screen().BtnRandomStat();
        ASSERT_TRUE(Settle());
        // Lets the reveal run out before the next case replaces the levels.
        Seconds(1.0f);
        int32_t added = 0;
        // The draw is random, so each talent is checked against its bounds and the exact number
        // applies to the sum. For {0, 1, 0} with 9 points, 2 + 1 + 2 = 5 levels fit and 4 points
        // stay.
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_LE(Levels()[i], 2) << "talent " << i;
            EXPECT_GE(Levels()[i], c.levels[i]);
            added += Levels()[i] - c.levels[i];
        }
        EXPECT_EQ(added, c.spentAfter);
        EXPECT_EQ(MainScene_PC_CommonStat::StatPoints(), c.leftAfter);
        const auto uploads = Uploads();
        if (c.saved) {
            ASSERT_EQ(uploads.size(), 1u);
            EXPECT_EQ(uploads[0], std::vector<std::string>{"6"}) << "USER_LEVEL alone";
            EXPECT_FALSE(Shown(kRandom)) << "switched as after an allocation";
            EXPECT_TRUE(Shown(kReset));
            EXPECT_EQ(Text(Screen()._txtPoint), std::to_string(c.leftAfter));
        } else {
            EXPECT_TRUE(uploads.empty());
        }
    }
    // Five points over three talents of maximum 2: one at 1 and two at 2.
    SmallTable({0, 0, 0}, 5);
    Screen().BtnRandomStat();
    ASSERT_TRUE(Settle());
    std::vector<int32_t> sorted = Levels();
    std::sort(sorted.begin(), sorted.end());
    // Sorting removes the random order: 5 of 6 possible levels leave exactly one talent a level
    // short, whichever it is.
    EXPECT_EQ(sorted, (std::vector<int32_t>{1, 2, 2}));
}

TEST_F(TalentTest, TheRevealFollowsTheConfirmedSaveOneTalentAtATimeBehindTheBlocker) {
    Lobby();
    Open();
    // Five points are chosen so that all three talents rise in any draw: two talents hold at most
    // 4. The three trace lines expected at the end depend on this.
    SmallTable({0, 0, 0}, 5);
    Screen().SetData();
    ASSERT_TRUE(Tap(kRandom));
    // The request is on its way: the screen still shows the old values.
    EXPECT_FALSE(Screen()._bStart);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Text(Screen()._txtCurrentStatLv[i]), "0");
    EXPECT_FALSE(Blocker().activeSelf());
    // The confirmation starts the reveal.
    ASSERT_GE(FramesUntil([&] { return Blocker().activeSelf(); }, 60), 0);
    EXPECT_TRUE(Screen()._bStart);
    EXPECT_EQ(Text(Screen()._txtCurrentStatLv[0]), "0") << "the first talent shows 0.2 s later";
    // The blocker takes the tab bar's taps.
    Tap("MainCanvas/Bottom_2/BtnWorld");
    EXPECT_TRUE(Shown(kScreen));
    Seconds(1.0f);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Text(Screen()._txtCurrentStatLv[i]), std::to_string(Levels()[i]));
        EXPECT_EQ(Text(Screen()._txtCurrentStat[i]),
                  MainScene_PC_CommonStat::EffectText(rows[i].Effect_Value, Levels()[i]));
    }
    EXPECT_EQ(TraceWith("talents: talent ").size(), 3u)
        << "each raised talent once, a maximum reached on the last draw too";
    EXPECT_FALSE(Blocker().activeSelf());
    EXPECT_TRUE(Tap("MainCanvas/Bottom_2/BtnWorld"));
    EXPECT_FALSE(Shown(kScreen));
}

TEST_F(TalentTest, HidingTheTabMidRevealHidesTheBlockerAndTheLobbyTakesTapsAgain) {
    Lobby();
    Open();
    SmallTable({0, 0, 0}, 5);
    Screen().SetData();
    ASSERT_TRUE(Tap(kRandom));
    Frame();
    // Long enough for the confirmation and the start of the reveal, too short for its end.
    Seconds(0.25f);
    ASSERT_TRUE(Blocker().activeSelf()) << "mid-reveal";
    // Called directly, because the blocker would take a tap on the options button.
    MainScene_World::_this->BtnOption();  // the screen goes while its routine runs
    Frame();
    EXPECT_FALSE(Shown(kScreen));
    EXPECT_FALSE(Blocker().activeSelf());
    // The world tab lies under the blocker's area: a tap on it reaches the lobby again.
    ASSERT_TRUE(Tap("MainCanvas/Bottom_2/BtnWorld"));
    EXPECT_TRUE(Shown("MainCanvas/Mid/Mid_World"));
    MainScene_World::_this->BtnCommonStat();
    EXPECT_TRUE(Shown(kScreen)) << "and the tab opens again";

    // Read right after reopening, without a wait: the tab shows the final levels although the
    // reveal was cut off.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Text(Screen()._txtCurrentStatLv[i]), std::to_string(Levels()[i]));
    // A second later the blocker is still down, so the interrupted reveal hasn't resumed.
    Seconds(1.0f);
    EXPECT_FALSE(Blocker().activeSelf());
}

TEST_F(TalentTest, ADoubleTapAllocatesOnceAndARefusedSaveGivesNothing) {
    Lobby();
    Open();
    SmallTable({0, 0, 0}, 2);
    Screen().SetData();
    dev->ClearRequests();
    auto& input = w->Get<platform::InputQueue>();
    // Both taps are queued before the frame runs, so the second arrives while the first one's save
    // is unanswered.
    input.Tap(kRandom);
    input.Tap(kRandom);
    Frame();
    ASSERT_TRUE(Settle());
    // The trace and the upload count tell one allocation from two; the points would be 0 either
    // way.
    EXPECT_EQ(TraceWith("points allotted").size(), 1u);
    EXPECT_FALSE(MainScene_World::_this->IsNewBadge(7)) << "every point spent: the badge goes after the save";
    EXPECT_EQ(Uploads().size(), 1u);
    EXPECT_EQ(MainScene_PC_CommonStat::StatPoints(), 0);

    // Refused: the levels go back and nothing is revealed.
    SmallTable({0, 0, 0}, 4);
    Screen().SetData();
    RefuseNextSave();
    Screen().BtnRandomStat();
    AnswerServerPopup();
    Seconds(1.0f);
    EXPECT_EQ(Levels(), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(MainScene_PC_CommonStat::StatPoints(), 4);
    EXPECT_TRUE(Traced("talents: allotment refused, levels put back"));
    EXPECT_FALSE(Screen()._bStart);
    EXPECT_FALSE(Blocker().activeSelf());
    EXPECT_TRUE(Shown(kRandom)) << "the buttons as before";
    // And the next tap allocates again.
    Screen().BtnRandomStat();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(MainScene_PC_CommonStat::StatPoints(), 0);
}

TEST_F(TalentTest, TheResetCostsOneHundredGemsAndARefusedResetSpendsNothing) {
    Lobby();
    Open();
    SmallTable({1, 2, 0}, 0);
    Screen().SetData();
    ASSERT_TRUE(Shown(kReset));

    // One gem below the price: a toast comes up and the question isn't asked.
    Account()._inGameData_Normal._iCash = 99;
    ASSERT_TRUE(Tap(kReset));
    EXPECT_TRUE(Traced("lobby: toast \"" + LocalizingManager::_this->GetLocalizingValue("local0028") + "\""));
    EXPECT_FALSE(Shown("PopupCanvas/PopupNormal"));

    // Refused: levels and gems back.
    Account()._inGameData_Normal._iCash = 150;
    ASSERT_TRUE(Tap(kReset));
    ASSERT_TRUE(Shown("PopupCanvas/PopupNormal/BtnYesNo/BtnYes"));
    // Set before Yes is tapped, because that tap starts the save.
    RefuseNextSave();
    ASSERT_TRUE(Tap("PopupCanvas/PopupNormal/BtnYesNo/BtnYes"));
    AnswerServerPopup();
    EXPECT_EQ(Account().GetTotalCash(), 150);
    EXPECT_EQ(Levels(), (std::vector<int32_t>{1, 2, 0}));
    EXPECT_TRUE(Traced("talents: reset refused, levels and gems put back"));

    // Exactly the price: allowed, one upload of NORMAL and USER_LEVEL, 0 gems left.
    Account()._inGameData_Normal._iCash = 100;
    // Drops the refused upload, which would otherwise count as a second one.
    dev->ClearRequests();
    ASSERT_TRUE(Tap(kReset));
    ASSERT_TRUE(Tap("PopupCanvas/PopupNormal/BtnYesNo/BtnYes"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Account().GetTotalCash(), 0);
    EXPECT_EQ(Levels(), (std::vector<int32_t>{0, 0, 0}));
    // Gems and levels travel in one upload, so the server can't take the price without the reset.
    EXPECT_EQ(Uploads(), (std::vector<std::vector<std::string>>{{"0", "6"}}));
    // The 1 + 2 spent levels come back as 3 points.
    EXPECT_EQ(MainScene_PC_CommonStat::StatPoints(), 3);
    EXPECT_TRUE(Shown(kRandom));
    EXPECT_FALSE(Shown(kReset));
    EXPECT_TRUE(Screen()._goResetEffect->activeSelf());
    Seconds(1.0f);
    EXPECT_EQ(MainScene_World::_this->_txtCash->text(), "0") << "the top bar";

    // The server holds the reset.
    Restart();
    ASSERT_TRUE(ReachLobby());
    EXPECT_EQ(Account().GetTotalCash(), 0);
    for (int32_t lv : Levels()) EXPECT_EQ(lv, 0);
}

}  // namespace
}  // namespace qm::test
