// Kill drops: the draw weights, the arc, the flight to the player, what is credited and when,
// and the pending list the room's clear waits on.
#include <map>

#include "battle/PlayerStat.hpp"
#include "battle/RunTestSupport.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "platform/core/Random.hpp"

namespace qm::test {
namespace {

// Each test spawns drops through ItemManager::DropItem, runs frames and compares the run's gold
// and materials with the list of pending drops. A drop flies an arc, lands, then flies to the
// player and leaves the list when it is collected, by contact or by a time limit.
// IsAbsorbItemFinish reports that nothing is pending, which makes it the usual stop condition
// here. The first argument of DropItem picks the kind: 0 gold, 2 healing, 3 equipment, 4 material.
// The two chance tests need no battle and check only the weights.
class DropTest : public RunFixture {
protected:
    DropEquipData equipRow;
    DropMaterialData matRow;

    // One certain equipment row and one certain material row.
    void CertainRows(const std::string& material, int minQty = 2, int maxQty = 2) {
        equipRow.Equip_No = "10101";
        matRow.Material_No = material;
        matRow.Min_Qty = minQty;
        matRow.Max_Qty = maxQty;
        Items()._listDropEquipData = {&equipRow};
        // A chance array has one entry more than its rows, and the last one is the weight of
        // drawing nothing. {1, 0} therefore always picks row 0.
        Items()._arrDropChance_Equip = {1, 0};
        Items()._listDropMatData = {&matRow};
        Items()._arrDropChance_Mat = {1, 0};
    }
    // One material may be spread over several entries, so their counts are added up; empty entries
    // are skipped.
    int MaterialInRun(const std::string& no) {
        int n = 0;
        for (const auto& m : info->GetAcquireMat())
            if (m && m->_strNo == no) n += m->_iCount;
        return n;
    }
    // The newest drop is at the back of the list. Take it right after the spawn, because collected
    // drops leave the list.
    platform::GameObject* LastDrop() {
        return Items()._listDropItem.empty() ? nullptr : Items()._listDropItem.back()->gameObject();
    }
};

TEST(DropChanceTest, RowsAreBoostedAndNothingTakesTheRestNeverBelowZero) {
    // The last weight is 1 less the boosted sum, held at 0. Boost 2 gives 0.4 + 0.6 = 1 and leaves
    // nothing over; boost 3 gives 1.5, where the rest would be -0.5.
    struct Case {
        double boost;
        std::vector<double> expected;
    } cases[] = {{1, {0.2, 0.3, 0.5}}, {2, {0.4, 0.6, 0.0}}, {3, {0.6, 0.9, 0.0}}};
    for (const Case& c : cases) {
        double total = 0;
        const std::vector<double> got = ItemManager::BuildChances({0.2, 0.3}, c.boost, total);
        ASSERT_EQ(got.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-9) << "boost " << c.boost;
        // The total is the boosted sum without the nothing weight and without a cap, so boost 3
        // reports 1.5.
        EXPECT_NEAR(total, 0.5 * c.boost, 1e-9);
    }
}

TEST(DropChanceTest, BoostsPastOneStillDrawEveryRowByItsWeight) {
    double total = 0;
    const std::vector<double> weights = ItemManager::BuildChances({0.2, 0.3}, 3, total);  // 0.6 : 0.9
    std::map<int, int> counts;
    for (int i = 0; i < 1000; ++i) {
        // The draws are the middles of 1000 equal slices, which makes the counts exact. The
        // weights sum to 1.5, so row 0 owns 0.6 / 1.5 = 0.4 of the range, or 400 draws, and no
        // draw falls on the border.
        const double u = (i + 0.5) / 1000.0;
        ++counts[static_cast<int>(FunctionManager::ChooseAt(weights, u))];
    }
    EXPECT_EQ(counts[0], 400);
    EXPECT_EQ(counts[1], 600);
    EXPECT_EQ(counts[2], 0);
}

TEST_F(DropTest, GoldArcsOutLandsThenFliesInAndIsCreditedByTheFallbackWhenNothingTouchesIt) {
    Items().DropItem(0, 15, {0, 0, 0}, Target(), "");
    ASSERT_EQ(Items()._listDropItem.size(), 1u);
    platform::GameObject* gold = LastDrop();
    DropItem* drop = gold->GetComponent<DropItem>();
    EXPECT_FALSE(drop->_bOverlabCheck);
    EXPECT_FALSE(Items().IsAbsorbItemFinish());

    float top = 0;
    // The loop stops one frame short of landing, so the pickup check below still sees a drop in
    // the air.
    for (int i = 0; i < FramesIn(DropItem::kArcTime) - 1; ++i) {
        Frame();
        top = std::max(top, gold->transform()->position().y);
    }
    // At the middle of a quadratic curve the control point counts half, so heights of 3 to 5 give
    // peaks of 1.5 to 2.5. The bound of 1.4 leaves room for frames that miss the exact top.
    EXPECT_GE(top, 1.4f);  // half the control point's 3 to 5 at the arc's middle
    EXPECT_FALSE(drop->_bOverlabCheck);
    Frames(2);
    EXPECT_TRUE(drop->_bOverlabCheck);
    EXPECT_TRUE(drop->_col->enabled());

    // Nothing triggers the player: the 3 s of flight collect it.
    const int frames = FramesUntil([&] { return Items().IsAbsorbItemFinish(); }, FramesIn(4));
    // Counting starts about one frame after landing, hence the tolerance of 3 frames.
    EXPECT_NEAR(frames, FramesIn(DropItem::kFlyFallbackTime), 3);
    EXPECT_EQ(info->GetDropGold(), 15);
    EXPECT_FALSE(gold->activeSelf());
}

TEST_F(DropTest, APlayerColliderPicksTheDropUpOnContact) {
    auto* body = playerGo->AddComponent<platform::SphereCollider>();
    body->SetRadius(0.5f);
    Items().DropItem(0, 7, {0, 0, 8}, Target(), "");
    const int frames = FramesUntil([&] { return Items().IsAbsorbItemFinish(); }, FramesIn(4));
    ASSERT_GT(frames, 0);
    // The limit is one second after the arc, well under the 3 s fallback, so only contact can
    // explain a pickup this early.
    EXPECT_LT(frames, FramesIn(DropItem::kArcTime + 1.0f));
    EXPECT_EQ(info->GetDropGold(), 7);
}

TEST_F(DropTest, EquipmentAndOrdinaryMaterialsEnterTheRunAtOnceAndFlyOnlyOnceTheRoomIsClear) {
    CertainRows("42001", 2, 2);
    Items().DropItem(3, 0, {0, 0, 0}, Target(), "");
    Items().DropItem(4, 0, {0, 0, 0}, Target(), "");
    ASSERT_EQ(Items()._listDropItem.size(), 2u);
    EXPECT_EQ(info->GetInfo()._listDropEquip.size(), 1u);
    // The material is already in the run while its drop still lies on the floor; the drop left to
    // collect is only for show.
    EXPECT_EQ(MaterialInRun("42001"), 2);

    Seconds(6);  // far beyond the flight's fallback: they wait on the floor
    EXPECT_EQ(Items()._listDropItem.size(), 2u);
    // Clearing the room releases the waiting drops, and the window of 3.5 s covers a whole
    // fallback flight.
    RoomCleared(true);
    EXPECT_GT(FramesUntil([&] { return Items().IsAbsorbItemFinish(); }, FramesIn(3.5f)), 0);
    EXPECT_EQ(MaterialInRun("42001"), 2);  // not credited twice
}

TEST_F(DropTest, SpecialMaterialsFlyAtOnceAndAreCreditedOnlyOnPickup) {
    CertainRows("43001", 1, 1);
    Items().DropItem(4, 0, {0, 0, 0}, Target(), "");
    ASSERT_EQ(Items()._listDropItem.size(), 1u);
    // The request was for kind 4, but this row turns the drop into type 5, which is credited on
    // pickup instead of at the spawn.
    EXPECT_EQ(LastDrop()->GetComponent<DropItem>()->_iType, 5);
    EXPECT_EQ(MaterialInRun("43001"), 0);
    EXPECT_GT(FramesUntil([&] { return Items().IsAbsorbItemFinish(); }, FramesIn(4)), 0);
    EXPECT_EQ(MaterialInRun("43001"), 1);
}

TEST_F(DropTest, MaterialAmountsCoverBothEndsAndANothingDrawSpawnsNothing) {
    CertainRows("42001", 1, 3);
    std::map<int, int> amounts;
    for (int i = 0; i < 60; ++i) {
        Items().DropItem(4, 0, {0, 0, 0}, Target(), "");
        ++amounts[Items()._listDropItem.back()->_iAmount];
    }
    // The size is checked before the lookups below, because operator[] on a map adds a missing key
    // and would change the count.
    EXPECT_EQ(amounts.size(), 3u);
    EXPECT_GT(amounts[1], 0);
    EXPECT_GT(amounts[3], 0);

    // The 60 drops from the loop are still pending, so the list is emptied first; otherwise it
    // could not show that nothing new was spawned.
    Items()._listDropItem.clear();
    Items()._arrDropChance_Equip = {0, 1};
    Items()._arrDropChance_Mat = {0, 1};
    Items().DropItem(3, 0, {0, 0, 0}, Target(), "");
    Items().DropItem(4, 0, {0, 0, 0}, Target(), "");
    Items().DropItem(1, 5, {0, 0, 0}, Target(), "");  // not a drop kind
    EXPECT_TRUE(Items()._listDropItem.empty());
}

TEST_F(DropTest, TheHealIsTheRatesTimesTheAmountAndTheChapterCoefficientTruncated) {
    auto stat = std::make_unique<PlayerStat>();
    stat->_fHealRate = 0.1f;
    // The stat is moved into the player, so its rate must be set beforehand and the local pointer
    // must not be used afterwards.
    PlayerManager::_this->GetPlayer()->_clPlayerStat = std::move(stat);
    stages->_fChapterHealCoe = 0.9f;
    Items().DropItem(2, 10, {0, 0, 0}, Target(), "");
    ASSERT_EQ(Items()._listDropItem.size(), 1u);
    // The amount is fixed when the drop is made, so the rate and the coefficient have to be in
    // place before DropItem is called.
    EXPECT_EQ(Items()._listDropItem.back()->_iAmount, 9);
}

TEST_F(DropTest, ADropHoversWhileASkillIsAimedAndItsFallbackClockWaitsToo) {
    skill->_eSkillState = SkillState::WAITING;
    Items().DropItem(0, 3, {0, 0, 0}, Target(), "");
    Seconds(1);
    const platform::Vector3 landed = LastDrop()->transform()->position();
    // Together with the second before it, this is well past the 3 s fallback, so a clock that kept
    // running would have collected the drop.
    Seconds(5);
    EXPECT_EQ(Items()._listDropItem.size(), 1u);
    EXPECT_EQ(LastDrop()->transform()->position(), landed);
    skill->_eSkillState = SkillState::POSSIBLE;
    EXPECT_GT(FramesUntil([&] { return Items().IsAbsorbItemFinish(); }, FramesIn(3.5f)), 0);
    EXPECT_EQ(info->GetDropGold(), 3);
}

TEST_F(DropTest, PoolsReuseCollectedDropsAndGrowOnlyToThePeakInUse) {
    auto pool = [&] { return PoolManager::_this->m_Pools.at(content::battle::kDropGold); };
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 40; ++i) Items().DropItem(0, 1, {0, 0, 0}, Target(), "");
        // The first round creates 40 objects and the second must find them all again. A count
        // above 40 in round 1 would mean that collected drops do not return to their pool.
        EXPECT_EQ(pool()->AllCount(), 40u) << "round " << round;
        ASSERT_GT(FramesUntil([&] { return Items().IsAbsorbItemFinish(); }, FramesIn(5)), 0);
        EXPECT_EQ(pool()->AvailableCount(), 40u);
    }
    EXPECT_EQ(info->GetDropGold(), 80);
}

}  // namespace
}  // namespace qm::test
