// The road cut short: the World dropped with no shutdown after each request has reached the
// server (its commit done, its reply never handled), after each reply, and in the battle; then a
// new World on the same folder and server. Every restart reaches the lobby, and the server never
// loses a confirmed credit nor holds one twice.
#include <gtest/gtest.h>

#include "battle_ui/PopupManager.hpp"
#include "devserver/DevServer.hpp"
#include "lobby/MainSceneManager.hpp"
#include "online/ServerDefine.hpp"
#include "online/ServerManager.hpp"
#include "platform/io/Json.hpp"
#include "platform/ui/InputQueue.hpp"
#include "progress/GameInfoManager.hpp"
#include "support/LobbyFixture.hpp"

namespace qm::test {
namespace {

struct Cut {};

struct LobbyCrash : LobbyFixture, ::testing::WithParamInterface<int> {
    static constexpr int kShards = 10;  // each shard takes every tenth cut (sanitizer time)
    static constexpr int kBattlePoints = 12;
    int point = 0;
    int cutAt = -1;

    // Gold of the account's NORMAL part on the server (-1 before the account exists).
    int64_t ServerGold() {
        int64_t gold = -1;
        if (ServerDefine::_gUserId.empty()) return gold;
        const int64_t user = std::stoll(ServerDefine::_gUserId);
        dev->WithStore([&](devserver::Store& s) {
            const platform::Json j = platform::Json::parse(s.GetPart(user, 0).data, nullptr, false);
            if (!j.is_discarded()) gold = j.value("_iGold", int64_t{-1});
        });
        return gold;
    }
    void Point() {
        if (point++ == cutAt) throw Cut{};
    }
    void BattlePoint() {
        log += "battle, ";
        Point();
    }
    std::string log;  // the points passed, for a cut that was never reached
    void Watch() {
        log.clear();
        onRequestTaken = [this] {
            log += "request " + dev->requests().back().page + ", ";
            Point();
        };
        onReplyHandled = [this] {
            log += "reply, ";
            Point();
        };
    }
    void Unwatch() {
        onRequestTaken = nullptr;
        onReplyHandled = nullptr;
    }
    // A new account's road: sign-up, the lobby, a run of chapter 1 that gains gold and fails,
    // its results, the lobby again. The server's gold of the new account before the run.
    int64_t Road() {
        EXPECT_TRUE(ReachLobby());
        EXPECT_TRUE(Settle());
        EXPECT_TRUE(FinishTutorials());
        EXPECT_TRUE(Settle());
        const int64_t start = ServerGold();
        w->Get<platform::InputQueue>().Tap("MainCanvas/Bottom_1/BtnGameStart");
        for (int i = 0; i < 600 && !GameInfoManager::_this; ++i) Frame();
        EXPECT_TRUE(GameInfoManager::_this);
        for (int i = 0; i < kBattlePoints; ++i) {
            Frames(15);
            BattlePoint();
        }
        GameInfoManager::_this->SetInfo_Gold(500);
        PopupManager::_this->PopupFinish(false);
        for (int i = 0; i < 2000 && !MainSceneManager::_this; ++i) {
            if (i % 30 == 29) w->Get<platform::InputQueue>().Tap("PopupCanvas/PopupFinish/Result/BtnExit");
            Frame();
        }
        EXPECT_TRUE(Settle());
        return start;
    }
    // A restart reaches the lobby (answering No to a resume question) and its start-up settles.
    void ReachSettledLobby() {
        ASSERT_TRUE(ReachLobby());
        Seconds(0.3f);
        if (Shown("PopupCanvas/PopupNormal/BtnYesNo/BtnNo")) Tap("PopupCanvas/PopupNormal/BtnYesNo/BtnNo");
        ASSERT_TRUE(Settle());
    }
};

TEST_P(LobbyCrash, EveryCutRestartsInTheLobbyWithOneCreditAtMost) {
    // The road uncut: its credit and its number of points.
    Watch();
    const int64_t start = Road();
    Unwatch();
    ASSERT_TRUE(Traced("battle: end-of-run save confirmed"));
    const int64_t credit = ServerGold() - start;
    ASSERT_GT(start, 0);
    ASSERT_GT(credit, 0);
    const int points = point;
    RecordProperty("cut_points", points);
    ASSERT_GE(points, 50);

    for (int cut = GetParam(); cut < points; cut += kShards) {
        SCOPED_TRACE("cut at point " + std::to_string(cut));
        TearDown();
        SetUp();
        point = 0;
        cutAt = cut;
        Watch();
        bool wasCut = false;
        try {
            Road();
        } catch (const Cut&) {
            wasCut = true;
        }
        Unwatch();
        ASSERT_TRUE(wasCut) << "the road passed " << point << " points: " << log;
        const bool confirmed = Traced("battle: end-of-run save confirmed");
        Restart();
        ReachSettledLobby();
        if (HasFatalFailure()) return;
        const int64_t gold = ServerGold();
        EXPECT_TRUE(gold == start || gold == start + credit) << "server gold " << gold << ", a new account's " << start;
        if (confirmed) {
            EXPECT_EQ(gold, start + credit) << "a confirmed credit was lost";
        }
        // A second restart changes nothing.
        Restart();
        ReachSettledLobby();
        EXPECT_EQ(ServerGold(), gold);
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, LobbyCrash, ::testing::Range(0, LobbyCrash::kShards));

}  // namespace
}  // namespace qm::test
