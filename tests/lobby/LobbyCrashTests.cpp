// The road cut short: the World dropped with no shutdown after each request has reached the
// server (its commit done, its reply never handled), after each reply, and in the battle; then a
// new World on the same folder and server. Every restart reaches the lobby, and the server never
// loses a confirmed credit nor holds one twice. The same points serve a device that stops writing
// the run file there, and a run file as it was there put back after the road.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "battle_ui/PopupManager.hpp"
#include "devserver/DevServer.hpp"
#include "lobby/MainSceneManager.hpp"
#include "online/ServerDefine.hpp"
#include "online/ServerManager.hpp"
#include "platform/io/Files.hpp"
#include "platform/io/Json.hpp"
#include "platform/ui/InputQueue.hpp"
#include "progress/GameInfoManager.hpp"
#include "progress/SaveLocalData.hpp"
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
    // The server's last settled run (-1 before the account exists).
    int32_t ServerLastSettledRun() {
        int32_t no = -1;
        if (ServerDefine::_gUserId.empty()) return no;
        const int64_t user = std::stoll(ServerDefine::_gUserId);
        dev->WithStore([&](devserver::Store& s) {
            const platform::Json j = platform::Json::parse(s.GetPart(user, 4).data, nullptr, false);
            if (!j.is_discarded()) no = j.value("_iLastSettledRun", -1);
        });
        return no;
    }
    int faultAt = -1;
    std::function<void()> atFault;  // runs at point `faultAt`
    void Point() {
        if (point == faultAt && atFault) atFault();
        if (point++ == cutAt) throw Cut{};
    }
    std::filesystem::path RunFile() const { return folder / std::string(kFileLocalBattle); }
    void RunFileUnwritable() {
        w->Get<platform::PersistentFiles>().InjectWriteFault(platform::WriteFault{0, std::string(kFileLocalBattle)});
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
        // A device that cannot write the run file starts no run.
        if (!GameInfoManager::_this && Traced("lobby: run start refused, the run file cannot be written")) return start;
        EXPECT_TRUE(GameInfoManager::_this);
        if (!GameInfoManager::_this) return start;
        for (int i = 0; i < kBattlePoints; ++i) {
            Frames(15);
            BattlePoint();
        }
        GameInfoManager::_this->SetInfo_Gold(500);
        PopupManager::_this->PopupFinish(false);
        BackToTheLobby();
        return start;
    }
    // From the results popup to the lobby, its start-up settled.
    void BackToTheLobby() {
        for (int i = 0; i < 2000 && !MainSceneManager::_this; ++i) {
            if (i % 30 == 29) {
                // The message that the run file was not reset comes first.
                if (Shown("WarningCanvas/PopupNormal/BtnOkGroup/BtnOk"))
                    w->Get<platform::InputQueue>().Tap("WarningCanvas/PopupNormal/BtnOkGroup/BtnOk");
                else
                    w->Get<platform::InputQueue>().Tap("PopupCanvas/PopupFinish/Result/BtnExit");
            }
            Frame();
        }
        EXPECT_TRUE(Settle());
    }
    // One more run from the lobby, lost in its first room; false when the lobby starts none.
    bool AnotherRun() {
        Seconds(1.2f);  // a toast of the last refusal has gone
        w->Get<platform::InputQueue>().Tap("MainCanvas/Bottom_1/BtnGameStart");
        for (int i = 0; i < 600 && !GameInfoManager::_this; ++i) Frame();
        if (!GameInfoManager::_this) return false;
        Frames(30);
        GameInfoManager::_this->SetInfo_Gold(70);
        PopupManager::_this->PopupFinish(false);
        BackToTheLobby();
        return true;
    }
    // A restart reaches the lobby (answering No to a resume question, OK to a message) and its
    // start-up settles.
    void ReachSettledLobby(bool unwritable = false) {
        if (unwritable) RunFileUnwritable();
        ASSERT_TRUE(ReachLobby());
        Seconds(0.3f);
        if (Shown("PopupCanvas/PopupNormal/BtnYesNo/BtnNo")) Tap("PopupCanvas/PopupNormal/BtnYesNo/BtnNo");
        ASSERT_TRUE(Settle());
        if (Shown("PopupCanvas/PopupNormal/BtnOkGroup/BtnOk")) Tap("PopupCanvas/PopupNormal/BtnOkGroup/BtnOk");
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

TEST_P(LobbyCrash, ARunFileTheDeviceStopsWritingOrAnOlderOnePutBackNeverCreditsTwice) {
    Watch();
    const int64_t start = Road();
    Unwatch();
    const int64_t credit = ServerGold() - start;
    ASSERT_GT(credit, 0);
    const int points = point;

    for (int at = GetParam(); at < points; at += kShards) {
        for (bool putBack : {false, true}) {
            SCOPED_TRACE((putBack ? "the run file of point " : "the run file unwritable from point ") + std::to_string(at));
            TearDown();
            SetUp();
            point = 0;
            faultAt = at;
            std::optional<std::string> kept;  // the run file as it was at the point
            atFault = [&] {
                if (putBack)
                    kept = platform::ReadFileBytes(RunFile());
                else
                    RunFileUnwritable();
            };
            Watch();
            Road();
            Unwatch();
            atFault = nullptr;
            if (HasFatalFailure()) return;
            const bool confirmed = Traced("battle: end-of-run save confirmed");
            if (!Traced("lobby: run start chapter")) {
                EXPECT_EQ(ServerGold(), start) << "no run, no credit";
                continue;
            }
            int32_t highest = ServerLastSettledRun();
            int64_t gold = 0;
            // Nothing more is credited and the last settled run never goes back.
            auto expectHeld = [&](const char* when) {
                EXPECT_EQ(ServerGold(), gold) << when << ": credited again, or a confirmed credit lost";
                const int32_t settled = ServerLastSettledRun();
                EXPECT_GE(settled, highest) << when << ": the last settled run went back";
                highest = std::max(highest, settled);
            };
            if (!putBack) {
                // The device still refuses the file: the road's run is credited once at most, and
                // no later run can write over the file.
                Restart();
                ReachSettledLobby(true);
                if (HasFatalFailure()) return;
                gold = ServerGold();
                EXPECT_TRUE(gold == start || gold == start + credit) << "server gold " << gold << ", a new account's " << start;
                if (confirmed) {
                    EXPECT_EQ(gold, start + credit) << "a confirmed credit was lost";
                }
                if (AnotherRun()) gold = ServerGold();
                Restart();
                ReachSettledLobby(true);
                if (HasFatalFailure()) return;
                expectHeld("a launch on the unwritable file");
            } else {
                // A later run, then the file of the point put back.
                if (!kept) continue;
                EXPECT_TRUE(AnotherRun());
                gold = ServerGold();
                std::ofstream(RunFile(), std::ios::binary | std::ios::trunc) << *kept;
                Restart();
                ReachSettledLobby();
                if (HasFatalFailure()) return;
                expectHeld("the older file put back");
            }
            // A device that writes again: the file is settled or reset, and stays so.
            Restart();
            ReachSettledLobby();
            if (HasFatalFailure()) return;
            expectHeld("writable again");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, LobbyCrash, ::testing::Range(0, LobbyCrash::kShards));

}  // namespace
}  // namespace qm::test
