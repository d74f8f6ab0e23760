// The daily rollover on the game clock and the counters it refills.
#include <gtest/gtest.h>

#include "AccountTestSupport.hpp"

namespace qm::test {
namespace {

// Starts each test with a signed-in account and no recorded requests. If the sign-in fails, the
// fatal assertion in SetUp keeps the test body from running. The settings are changed after the
// sign-in so that a refill gives 4 time attacks, not the 2 a new account starts with.
class DailyTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        ASSERT_TRUE(SignIn());
        server.requests.clear();
        account->_iTimeAttack = 4;  // the settings, not the defaults, are what a new day gives
        account->_iReviveAd = 6;
    }
    // Spends every counter down to 0 or 1 and stamps the last reset.
    void Spend(const std::string& lastReset) {
        // None of the values set here equals its refill value (1, 0, 0, 1, 0 against 4, 3, 6, 5,
        // 5), so Refilled can tell the two states apart for every counter.
        auto& p = *account->GetSaveGameData_Progress();
        p._strLastLoginTime = lastReset;
        p._iChallenge_TimeAttackCount = 1;
        p._iChallenge_DailyDungeon = 0;
        p._iReviveAd = 0;
        p._iStageFinishAd = 1;
        account->_inGameData_Energy._iPurchaseEnergyAd = 0;
    }
    // Returns true when all five counters were refilled and false when all are still as Spend left
    // them. A mixture also returns false, but fails the test at the expectation.
    bool Refilled() {
        const auto& p = *account->GetSaveGameData_Progress();
        const bool all = p._iChallenge_TimeAttackCount == 4 && p._iChallenge_DailyDungeon == 3 && p._iReviveAd == 6 &&
                         p._iStageFinishAd == 5 && account->GetInGameData_Energy()._iPurchaseEnergyAd == 5;
        const bool none = p._iChallenge_TimeAttackCount == 1 && p._iChallenge_DailyDungeon == 0 && p._iReviveAd == 0 &&
                          p._iStageFinishAd == 1 && account->GetInGameData_Energy()._iPurchaseEnergyAd == 0;
        EXPECT_TRUE(all || none) << "the five counters move together";
        return all;
    }
};

TEST_F(DailyTest, RefillsOnALaterCalendarDayOfTheGameClockOnly) {
    struct Case {
        const char* lastReset;
        const char* now;
        bool refill;
    };
    const Case cases[] = {
        {"2024-03-09 23:59:00", "2024-03-10 00:00:00", true},
        {"2024-03-10 00:01:00", "2024-03-10 23:59:00", false},
        {"2023-12-31 12:00:00", "2024-01-01 00:00:00", true},
        {"2024-02-29 08:00:00", "2024-03-01 07:00:00", true},
        {"2024-03-11 08:00:00", "2024-03-10 09:00:00", false},  // the server clock went back
        {"2024-03-11 08:00:00", "2024-03-11 23:59:59", false},
        {"2024-03-11 08:00:00", "2024-03-12 00:00:00", true},
        // An unreadable last reset is a day change, as at sign-in.
        {"", "2024-03-10 09:00:00", true},
        {"yesterday", "2024-03-10 09:00:00", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lastReset) + " -> " + c.now);
        // Restarts the game clock at the case's own time. All cases share one account, so Spend
        // has to set up the counters and the last reset again each time.
        FunctionManager::TimerStart(c.now);
        Spend(c.lastReset);
        int completions = 0;
        EXPECT_EQ(account->TimeOverCheck_Day(true, [&](bool) { ++completions; }), c.refill);
        EXPECT_EQ(Refilled(), c.refill);
        const auto& p = *account->GetSaveGameData_Progress();
        if (c.refill) {
            EXPECT_EQ(p._strLastLoginTime, AccountClock::Write(Now()));
            ASSERT_EQ(server.requests.size(), 1u);
            // One request carries both changed parts: progress, then energy, which holds the
            // purchase ad counter.
            EXPECT_EQ(server.TypesOf(0), "4,1");
            // The test answers for the server here. The callback given to TimeOverCheck_Day was
            // handed on to the request, and it has to run exactly once.
            server.requests[0].completion(true);
            EXPECT_EQ(completions, 1);
        } else {
            // A last reset in the future is kept. With the stamp on the 11th and the clock back on
            // the 10th nothing is refilled, the rest of the 11th gives nothing either, and the
            // 12th refills.
            EXPECT_EQ(p._strLastLoginTime, c.lastReset);
            EXPECT_TRUE(server.requests.empty());
            EXPECT_EQ(completions, 0) << "same day: the completion is not called";
        }
        server.requests.clear();
    }
}

TEST_F(DailyTest, MidnightOnTheMonotonicClockCountsAndTheDeviceCalendarDoesNot) {
    FunctionManager::TimerStart("2024-03-10 23:58:00");
    Spend("2024-03-10 09:00:00");
    // The device's calendar moves to the next week: nothing happens.
    deviceClock->Set(platform::DateTime::Parse("2024-03-17 10:00:00")->UnixTicks());
    // The game clock still reads 23:58 on the 10th, the day of the last reset.
    EXPECT_FALSE(account->TimeOverCheck_Day(false, nullptr));
    EXPECT_FALSE(Refilled());

    clock->AdvanceSeconds(3 * 60);  // the game clock passes midnight
    // 23:58 plus three minutes is 00:01 on the 11th, a later calendar day although only minutes
    // have passed.
    EXPECT_TRUE(account->TimeOverCheck_Day(false, nullptr));
    EXPECT_TRUE(Refilled());
    EXPECT_TRUE(server.requests.empty()) << "without bSave the caller uploads";
    EXPECT_EQ(AccountClock::Read(account->GetSaveGameData_Progress()->_strLastLoginTime).Day(), 11);

    // Passing the current stamp back in empties the counters without moving the day of the last
    // reset. Twelve hours later it is 12:01, still the 11th.
    Spend(account->GetSaveGameData_Progress()->_strLastLoginTime);
    clock->AdvanceSeconds(12 * 3600);
    EXPECT_FALSE(account->TimeOverCheck_Day(true, nullptr)) << "once per day";
    EXPECT_FALSE(Refilled());
}

TEST_F(DailyTest, AdCountersAddTheirAmountAndStopAtZero) {
    struct Case {
        int32_t left, amount, expect;
    };
    // The amount is added, so using one up is -1. A result below zero stops there: 2 - 5 = -3
    // becomes 0. A positive amount gives uses back: 1 + 2 = 3.
    for (const Case c : {Case{0, -1, 0}, Case{3, -1, 2}, Case{2, -5, 0}, Case{1, 2, 3}}) {
        auto& p = *account->GetSaveGameData_Progress();
        p._iReviveAd = p._iStageFinishAd = c.left;
        account->_inGameData_Energy._iPurchaseEnergyAd = c.left;
        account->UseReviveAd(c.amount);
        account->UseStageFinishAd(c.amount);
        account->UsePurchaseEnergyAd(c.amount);
        EXPECT_EQ(p._iReviveAd, c.expect);
        EXPECT_EQ(p._iStageFinishAd, c.expect);
        EXPECT_EQ(account->GetInGameData_Energy()._iPurchaseEnergyAd, c.expect);
    }
    EXPECT_TRUE(server.requests.empty()) << "memory only";
}

}  // namespace
}  // namespace qm::test
