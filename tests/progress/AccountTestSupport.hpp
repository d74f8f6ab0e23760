/*
 * Lets a test run a whole sign-in in memory and on a temporary folder, without a network or a
 * screen. SetUp makes the folder and the clock, and NewWorld builds the store, the account and the
 * tables on them; a test can call it again to act as an app restart. SignIn passes the given
 * downloads to the store and has the account build itself, and what the code under test sends out
 * collects in the two fakes. The World owns the store and the account, so pointers to them end
 * with it, while files, clocks and fakes carry on.
 */
#pragma once
// A fresh World per test with its own persistent folder, a small table set, the save store with a
// fake server client, the account model, and a manual game clock.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/GameDataDefine.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "foundation/lookups/LookupContext.hpp"
#include "foundation/tables/JsonData_Total.hpp"
#include "platform/core/World.hpp"
#include "progress/AccountClock.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/SaveServerLink.hpp"
#include "progress/ServerDataManager.hpp"

namespace qm::test {

namespace fs = std::filesystem;

// The path starts at the source directory, so the working directory does not matter. A missing
// fixture gives an empty string and no error here; it shows up later, when the store refuses the
// text.
inline std::string ReadFixture(const std::string& name) {
    std::ifstream in(fs::path(QM_SOURCE_DIR) / "tests/progress/fixtures" / name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Records what the store hands to the server; confirms on request.
class FakeServerLink : public SaveServerLink {
public:
    // The fake never calls either callback itself. A test calls completion to play the server's
    // answer. A plain send leaves refused null, which tells it apart from a refusable one.
    struct Request {
        std::vector<SetGameDataInfo2> items;
        std::function<void(bool)> completion;
        std::function<void()> refused;
    };
    // NewWorld does not clear this list, so indexes count from the last time the test cleared it.
    std::vector<Request> requests;
    std::vector<int32_t> stoppedSignIns;
    std::function<void()> onSend;  // runs as a request is handed over

    // The hook runs before the request is stored, so it sees the state just before the upload. The
    // last argument is dropped and cannot be checked by a test.
    void Send_SetGameData(std::vector<SetGameDataInfo2> listData, std::function<void(bool)> action, bool) override {
        if (onSend) onSend();
        requests.push_back({std::move(listData), std::move(action), nullptr});
    }
    void Send_SetGameDataRefusable(std::vector<SetGameDataInfo2> listData, std::function<void(bool)> action,
                                   std::function<void()> refused) override {
        if (onSend) onSend();
        requests.push_back({std::move(listData), std::move(action), std::move(refused)});
    }
    void StopSignIn_RetryOrQuit(int32_t iSaveType, const std::string&) override { stoppedSignIns.push_back(iSaveType); }

    // The part numbers of one request, in order ("0,1,2").
    std::string TypesOf(std::size_t i) const {
        // A request index that does not exist throws through at() and fails the test. The comma
        // goes in front of every item but the first, so parts 4 and 1 sent in that order give
        // "4,1".
        std::string out;
        for (const auto& item : requests.at(i).items) out += (out.empty() ? "" : ",") + item.type;
        return out;
    }
};

// Stands in for the screen, ads, popups and badges. Questions are answered from fields a test can
// set beforehand. Many of the actions append a line of text to the one calls list, so their order
// relative to each other can be checked too.
class FakeServices : public AccountServices {
public:
    bool lobby = false;
    std::vector<std::string> calls;
    int32_t width = 2400, height = 1080;
    bool MainSceneExists() override { return lobby; }
    void SetTopGold(int64_t g) override { calls.push_back("gold " + std::to_string(g)); }
    void SetTopCash(int64_t c) override { calls.push_back("cash " + std::to_string(c)); }
    // Recorded without a word in front, unlike gold and cash: the arguments 5 and 20 become
    // "5/20".
    void SetTopStamina(int32_t e, int32_t m) override {
        calls.push_back(std::to_string(e) + "/" + std::to_string(m));
    }
    void LoadRewardedAd_ADX() override { calls.push_back("ad"); }

    // The popup and badge seams of the reward pipeline.
    bool lobbyPopups = false;
    // Both warning popups end up in one list, and the lobby flag tells them apart: true for
    // PopupOpen_LimitWarningPopup, false for PopupLimitWarning.
    struct Warning {
        bool lobby;
        int32_t type;
        std::vector<int32_t> codes;
    };
    std::vector<Warning> warnings;
    std::vector<std::vector<RewardListData>> rewardLists;
    int32_t recommended = 0;
    bool LobbyPopupManagerExists() override { return lobbyPopups; }
    void PopupOpen_LimitWarningPopup(int32_t t, const std::vector<int32_t>& c) override { warnings.push_back({true, t, c}); }
    void PopupLimitWarning(int32_t t, const std::vector<int32_t>& c) override { warnings.push_back({false, t, c}); }
    void PopupOpen_RewardList(const std::vector<RewardListData>& list) override { rewardLists.push_back(list); }
    void NewCheckIndividual(int32_t i) override { calls.push_back("badge " + std::to_string(i)); }
    int32_t RecommendedPersonCount() override { return recommended; }
    int32_t ScreenWidth() override { return width; }
    int32_t ScreenHeight() override { return height; }
    // Only writes down the request. ScreenWidth and ScreenHeight go on returning the test's own
    // values, so a new resolution does not feed back into later reads.
    void SetResolution(int32_t w, int32_t h, bool) override {
        calls.push_back("resolution " + std::to_string(w) + "x" + std::to_string(h));
    }
};

// Nine normal chapters and six hell ones (chapter 10 of normal is closed), four talent rows, a
// three-level table, two characters of which the second is the default, one limited product.
inline std::shared_ptr<JsonData_Total> SmallTables() {
    // Every call builds a new set, so a change made by one test or one World cannot reach another.
    auto t = std::make_shared<JsonData_Total>();
    for (int no = 1; no <= 10; ++no) {
        ChapterData c;
        c.No = no;
        c.Mode = 1;
        c.IsOpen = no <= 9 ? 1 : 0;
        t->listChapterData.push_back(c);
    }
    for (int no = 1; no <= 6; ++no) {
        ChapterData c;
        c.No = no;
        c.Mode = 2;
        c.IsOpen = 1;
        t->listChapterData.push_back(c);
    }
    // The four rows keep their default contents; their number is what sets them up as a table.
    t->listCharacterTalentData.resize(4);
    t->listUserLvData = {{1, 100, 100, 0}, {2, 200, 300, 0}, {3, 0, 0, 0}};
    CharacterData a, b;
    a.No = "10001";
    a.Is_Open = 1;
    a.Order = 2;
    b.No = "10002";
    b.Is_Open = 1;
    b.Order = 1;
    b.Default = 1;
    t->listCharacterData = {a, b};
    ShopProductData limited, plain;
    limited.Product_No = "70101";
    limited.Time_Limit = 72;
    plain.Product_No = "70001";
    // The limited product stands second, so code that simply took the first row would be noticed.
    t->listShopProductData = {plain, limited};
    EquipmentData sword;
    sword.No = "41010102";
    sword.Group = 101;
    sword.Class = 2;
    sword.Equip_Part = 1;
    t->listEquipmentData = {sword};
    t->listCoeData = {{1, "critical", 1.5f}};
    return t;
}

class AccountTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        // The process id keeps test programs running in parallel apart, and the counter separates
        // tests within one process: process 812 starts with qm_account_812_0. Process ids are
        // reused, so anything an earlier run left under the same name is deleted first.
        folder = fs::temp_directory_path() / ("qm_account_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::remove_all(folder);
        fs::create_directories(folder);
        clock = std::make_shared<platform::ManualClock>(1'000 * platform::kTicksPerSecond);
        NewWorld();
    }
    void TearDown() override {
        // The World goes before the folder it works in. Passing an error code keeps a failed
        // delete from throwing out of TearDown.
        account = nullptr;
        store = nullptr;
        world.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    // A new run of the app on the same folder: a new World, so the app's statics start fresh.
    void NewWorld(std::string systemLanguage = "Korean") {
        // The old World is destroyed before the next is made, so two never exist at once. The
        // pointers are nulled first because their objects go with it.
        account = nullptr;
        store = nullptr;
        world.reset();
        platform::WorldOptions o;
        o.app.persistentDataPath = folder.string();
        o.app.systemLanguage = std::move(systemLanguage);
        o.monotonic = clock;
        o.wall = deviceClock;
        world = std::make_unique<platform::World>(std::move(o));
        // The sink may refer to the fixture because TearDown ends the World first. It stores a
        // copy of the text, since a string_view does not own what it points to.
        world->SetLogSink([this](platform::LogLevel level, std::string_view text) {
            if (level >= platform::LogLevel::Warning) warnings.emplace_back(text);
        });
        auto* go = world->CreateObject("Account");
        store = go->AddComponent<ServerDataManager>();
        account = go->AddComponent<GameDataManager>();
        account->Init(SmallTables());
        account->SetServices(&services);
        store->SetServerLink(&server);
        // The sign-in's server time starts the game clock, which then runs on the monotonic clock.
        FunctionManager::SetLoginTime("2024-03-10 09:00:00");
        FunctionManager::TimerStart("2024-03-10 09:00:00");
        // Warnings raised while setting up are dropped, so a test counts only those from its own
        // steps.
        warnings.clear();
    }

    // Title start, the downloads given as (type, json), and the account built.
    bool SignIn(const std::vector<std::pair<int32_t, std::string>>& downloads = {}) {
        // The order matters: the store is initialised, then filled, and only then does the account
        // read it. With no downloads this is a new account. The result of each download is ignored
        // here; an unusable part shows in what InitData returns.
        store->Init();
        for (const auto& [type, text] : downloads) store->OnGameDataDownloaded(type, 1, text);
        return account->InitData();
    }

    bool FileExists(const std::string& name) const { return fs::exists(folder / name); }
    std::string FileText(const std::string& name) const {
        // A missing file reads as an empty string, so FileExists is needed to tell it from an
        // empty one.
        std::ifstream in(folder / name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    void WriteText(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before the next line runs. Earlier contents are replaced.
        std::ofstream(folder / name, std::ios::binary) << text;
    }
    // Counts warnings, not occurrences: one warning that contains the text twice counts once.
    std::size_t WarningsContaining(const std::string& what) const {
        std::size_t n = 0;
        for (const auto& w : warnings)
            if (w.find(what) != std::string::npos) ++n;
        return n;
    }

    static platform::DateTime Now() { return AccountClock::Now(); }

    fs::path folder;
    std::shared_ptr<platform::ManualClock> clock;
    // The device's calendar clock; the account rules never read it.
    std::shared_ptr<platform::ManualClock> deviceClock = std::make_shared<platform::ManualClock>(0);
    FakeServerLink server;
    FakeServices services;
    std::unique_ptr<platform::World> world;
    ServerDataManager* store = nullptr;
    GameDataManager* account = nullptr;
    std::vector<std::string> warnings;
};

}  // namespace qm::test
