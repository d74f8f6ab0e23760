// The relic offer: three weighted cards of the relics still open to the player, taps only
// after the opening, the tutorial's fixed rows, and an offer with nothing left.
#include "abilities/RelicPopups.hpp"
#include "battle/StageManager.hpp"
#include "foundation/tables/RewardRows.hpp"
#include "tests/abilities/RelicFixture.hpp"

namespace qm {
namespace {

using T = RelicTemper;

// The tests narrow the offer rows, open the popup through PopupManager, step past its opening and
// tap a card. The outcome is read from the relic manager, the clock and the popup object. The
// popup pauses the battle while it is up, so a test that opens it twice has to tap a card in
// between.
class RelicOfferTest : public RelicTest {
  protected:
    std::vector<RelicRewardData> rows;

    // Replaces the offer rows with the given relic numbers (weight 1, limit 2 each).
    void OfferOnly(const std::vector<std::string>& numbers) {
        rows.clear();
        // Equal weights leave the draw to chance, so tests must not assume the order of the cards.
        // The limit of 2 is what the tests rely on when they take two copies to shut a relic out.
        for (const auto& no : numbers) rows.push_back({.Unlock_Chapter = 1, .Relic_No = no, .Chance = 1, .Own_Limit = 2});
        data->_listRelicRoomData = rows;
    }
    void Open() {
        PopupManager::_this->PopupRelicSelect();
    }
    void OpenAndWait() {
        Open();
        Step(30);  // the opening animation, counted in unscaled time
    }
    // The index is not checked: an offer has three cards, so only 0 to 2 are used.
    std::string Card(size_t i) { return offer->_listRelic[i]->GetData().No; }
};

TEST_F(RelicOfferTest, TapBeforeTheOpeningEndsIsIgnoredThenTheChoiceResumes) {
    OfferOnly({"101", "102", "103", "104"});
    Open();
    EXPECT_TRUE(time->IsPause());
    // This tap comes before any frame of the opening has run; it must neither close the offer nor
    // hand out a relic.
    offer->_listRelic[0]->PointClick();
    EXPECT_TRUE(offer->gameObject()->activeSelf());
    EXPECT_TRUE(relics->_listAcquireRelicTemper.empty());
    Step(30);
    ASSERT_TRUE(offer->IsPossibleTouch());
    // Which relic the first card holds is random, so its number is noted before the tap and used
    // for the checks afterwards.
    const std::string chosen = Card(0);
    offer->_listRelic[0]->PointClick();
    EXPECT_FALSE(offer->gameObject()->activeSelf());
    EXPECT_FALSE(time->IsPause());
    EXPECT_EQ(relics->GetRelicCount(data->FindRelic(chosen)->Type_enum), 1);
    // Each of the four possible relics raises one of these getters. Their sum therefore equals the
    // first tuning value of whichever card was drawn, provided the other three stay at zero.
    EXPECT_NEAR(relics->GetRelicAtRate() + relics->GetRelicDRRate() + relics->GetRelicAtsRate() +
                    relics->GetRelicCriChance(),
                V(data->FindRelic(chosen)->Type_enum, 0), 1e-5f)
        << "the relic's stat reaches its getter";
}

TEST_F(RelicOfferTest, FewCandidatesRepeatTheLastOne) {
    struct Case {
        std::vector<std::string> offered;
        std::vector<std::string> third;  // what the third card may be
    };
    // With one candidate, 101 must also fill the last card. With two, the last card must be 102,
    // the later row, while the order of the first two cards is left open.
    for (const Case& c : std::vector<Case>{{{"101"}, {"101"}}, {{"101", "102"}, {"102"}}}) {
        OfferOnly(c.offered);
        OpenAndWait();
        EXPECT_EQ(Card(2), c.third[0]);
        if (c.offered.size() == 1) {
            EXPECT_EQ(Card(0), "101");
        }
        // The tap closes the offer and resumes time; deleting the relics keeps the copy just taken
        // from counting in the next case.
        offer->_listRelic[0]->PointClick();
        relics->DeleteRelicAll();
    }
}

TEST_F(RelicOfferTest, OwnedAtTheLimitIsNotOfferedAndOwnedShowsTheNextLevel) {
    OfferOnly({"101", "102"});
    relics->AcquireRelic(T::ATK_BOOST);
    relics->AcquireRelic(T::ATK_BOOST);  // the row's limit
    relics->AcquireRelic(T::DR_BOOST);
    // The overload taking a string finds the relic by row number; 102 is DR_BOOST, so this is its
    // second copy.
    relics->AcquireRelic(std::string("102"));
    relics->DeleteRelic(T::DR_BOOST);  // one copy left
    OpenAndWait();
    // 101 is at 2 of 2 and drops out, which leaves 102 to fill all three cards.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Card(i), "102");
    // One copy is owned, so the card announces the level a further copy would give: 1 + 1 = 2.
    EXPECT_NE(offer->_listRelic[0]->_txtName->text().find(" Lv2"), std::string::npos);
    EXPECT_EQ(offer->_listRelic[0]->_txtName->color, GameDataDefine::_gColorRelicCount);
}

TEST_F(RelicOfferTest, NoCandidateClosesWithoutARelic) {
    OfferOnly({"101"});
    relics->AcquireRelic(T::ATK_BOOST);
    relics->AcquireRelic(T::ATK_BOOST);
    // No frames are stepped: with nothing to offer, the popup must already be closed and the pause
    // lifted when the call returns.
    Open();
    EXPECT_FALSE(offer->gameObject()->activeSelf());
    EXPECT_FALSE(time->IsPause());
    EXPECT_EQ(relics->GetRelicCount(T::ATK_BOOST), 2);
}

TEST_F(RelicOfferTest, TutorialBattleOffersItsRowsThreeTimesThenTheNormalList) {
    GameDataDefine::_eMode = Mode::TUTORIAL_BATTLE;
    const auto& tutorial = data->_listRelicTutorialData;
    // Nine rows make three offers of three; the indexing below depends on this size.
    ASSERT_EQ(tutorial.size(), 9u);
    for (size_t k = 0; k < 3; ++k) {
        OpenAndWait();
        // Offer k draws from rows 3k to 3k + 2, so the second offer (k = 1) uses rows 3, 4 and 5,
        // in whatever order.
        std::vector<std::string> allowed = {tutorial[3 * k]->Relic_No, tutorial[3 * k + 1]->Relic_No,
                                            tutorial[3 * k + 2]->Relic_No};
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NE(std::find(allowed.begin(), allowed.end(), Card(i)), allowed.end()) << k << "," << i;
        offer->_listRelic[0]->PointClick();
    }
    // Set after the three tutorial offers: a single candidate shows that the fourth offer reads
    // the normal list again.
    OfferOnly({"197"});
    OpenAndWait();
    EXPECT_EQ(Card(0), "197");
}

TEST_F(RelicOfferTest, InformationCardShowsALevelOnlyFromTwoCopies) {
    auto* info = world.CreateObject("Info")->AddComponent<PopupRelicInfomation>();
    // The popup is built bare, so its icon button has to be wired by hand before SetData writes to
    // its texts.
    info->_relic = world.Instantiate("RelicIconButton")->GetComponent<RelicIconButton>();
    const RelicData& row = *relics->FindRelic_Clone("101");
    relics->AcquireRelic(T::ATK_BOOST);
    info->SetData(row);
    EXPECT_EQ(info->_relic->_txtName->text(), row.GetLocalText_Relic());
    EXPECT_EQ(info->_relic->_txtInfo->text(), row.GetLocalText_Desc());
    relics->AcquireRelic(T::ATK_BOOST);
    info->SetData(row);
    // Unlike the offer card, this one shows the level already owned: two copies give Lv2, and the
    // text switches to the accumulated description.
    EXPECT_EQ(info->_relic->_txtName->text(), row.GetLocalText_Relic() + " Lv2");
    EXPECT_EQ(info->_relic->_txtInfo->text(), row.GetLocalText_AccuDesc());
}

TEST_F(RelicOfferTest, UnlockListHoldsTheNextChaptersRelicsHighestRankFirst) {
    auto* stages = world.CreateObject("Stages")->AddComponent<StageManager>();
    stages->_iChapterNum = 3;
    auto* unlock = world.CreateObject("Unlock")->AddComponent<PopupRelicUnlock>();
    unlock->_iconPref = "RelicIconButton";
    unlock->SetData();
    size_t expected = 0;
    // Each comparison adds 0 or 1, which counts the rows that unlock in chapter 4, the one after
    // the current chapter 3.
    for (const RelicData* row : data->GetRelicList(-1)) expected += row->Unlock_Chapter == 4;
    ASSERT_EQ(unlock->_listSlot.size(), expected);
    // Starting at 1 keeps i - 1 from wrapping around; equal ranks may stand in any order.
    for (size_t i = 1; i < unlock->_listSlot.size(); ++i)
        EXPECT_GE(unlock->_listSlot[i - 1]->GetData().Rank, unlock->_listSlot[i]->GetData().Rank);
}

TEST(RelicCard, SmallIconShowsACountFromTwo) {
    platform::World world;
    auto* card = world.CreateObject("Card")->AddComponent<RelicIconButton>();
    card->_txtName = world.CreateObject("Name")->AddComponent<platform::Text>();
    RelicData row{.No = "101", .Rank = 1};
    card->SetRelicDataIconAndCount(row, 1);
    EXPECT_EQ(card->_txtName->text(), "");
    card->SetRelicDataIconAndCount(row, 2);
    EXPECT_EQ(card->_txtName->text(), "2");
    int clicks = 0;
    // Only a click that passes relic 101 is counted, so a total of 1 proves both a single call and
    // the right data.
    card->_actionClick = [&](const RelicData& d) { clicks += d.No == "101"; };
    card->PointClick();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace qm
