// Sign-in: the account built from the downloaded parts, with defaults, repairs and caps, the one
// upload of every part, and a download that cannot be used stopping the sign-in.
#include <gtest/gtest.h>

#include <limits>
#include <tuple>
#include <vector>

#include "AccountTestSupport.hpp"
#include "progress/SaveRecordJson.hpp"

namespace qm::test {
namespace {

using Json = nlohmann::json;

// No parts are passed to SignIn, so the values checked below come from the defaults, the small
// table set and the game clock, which NewWorld starts at 2024-03-10 09:00:00 and which stands
// still until a test advances it.
TEST_F(AccountTest, NewAccountGetsTheDefaultsAndOneUploadOfTheTenParts) {
    std::vector<bool> filesAtUpload;
    // The fake runs this hook before it records the request, so the hook sees the folder as it is
    // at the moment of the upload.
    server.onSend = [&] {
        for (auto name : {kFileLocalBattle, kFileLocalSettings, kFileLocalEtc, kFileLocalAppData})
            filesAtUpload.push_back(FileExists(std::string(name)));
    };
    ASSERT_TRUE(SignIn());
    // Each upload appends four entries, so this also fails when nothing was sent (no entries) or
    // when two requests went out (eight entries).
    EXPECT_EQ(filesAtUpload, std::vector<bool>(4, true)) << "the device files are written before the upload";

    EXPECT_EQ(account->GetTotalGold(), 3000);
    EXPECT_EQ(account->GetTotalCash(), 300);
    ASSERT_EQ(account->GetGameData_Inven_Equip().size(), 1u);
    const auto& weapon = *account->GetGameData_Inven_Equip()[0];
    EXPECT_EQ(weapon._strNo, "41010101");
    EXPECT_TRUE(weapon._bUse);
    EXPECT_EQ(weapon._iEquipPart, 1);
    ASSERT_EQ(account->GetSaveData_Server_Inven_Char().size(), 1u);
    const auto& hero = *account->GetSaveData_Server_Inven_Char()[0];
    // SmallTables lists 10001 first but sets Default only on 10002, so taking the first row of the
    // table would fail here.
    EXPECT_EQ(hero._strNo, "10002") << "the first default character in Order";
    EXPECT_TRUE(hero._bUse);
    EXPECT_EQ(hero._iLv, 1);
    EXPECT_EQ(account->_saveGameDataProgress->_listTutorial, std::vector<int32_t>(26, -1));
    EXPECT_EQ(account->_saveGameDataProgress->_strLastLoginTime, "2024-03-10 09:00:00");
    // Three days after the sign-in time: the 10th plus 3 is the 13th, at the same hour.
    EXPECT_EQ(account->_saveGameDataProgress->_strReviewLastRequestTime, "2024-03-13 09:00:00");
    EXPECT_EQ(account->_saveGameDataProgress->_iChallenge_TimeAttackCount, 2);
    EXPECT_EQ(account->_saveGameDataProgress->_iChallenge_DailyDungeon, 3);
    EXPECT_EQ(account->GetInGameData_Energy()._iEnergy, 5);
    EXPECT_EQ(account->GetSaveGameData_UserLevel()._iUserLv, 1);
    EXPECT_EQ(account->GetSaveGameData_UserLevel()._iUserExp, 0);
    EXPECT_EQ(account->GetSaveGameData_UserLevel()._listCommonStatLv, std::vector<int32_t>(4, 0));
    const auto& ach = *account->_saveGameDataAcheivement;
    // The list lengths follow the open chapters in SmallTables: nine normal ones and six hell
    // ones. Normal chapter 10 is closed and gets no entry. In the time list an untouched entry is
    // -1, in the stage lists it is 0.
    EXPECT_EQ(ach._listChapterClear_Time_S_Achieve, std::vector<int64_t>(9, -1));
    EXPECT_EQ(ach._listChapterClear_Stage_Achieve, std::vector<int32_t>(9, 0));
    EXPECT_EQ(ach._listChapterClear_Stage_Achieve_Hell, std::vector<int32_t>(6, 0));
    const auto& purchase = *account->_saveGameDataPurchase;
    EXPECT_EQ(purchase._strProductPurchase_Limit, "-1");
    EXPECT_EQ(purchase._strPurchaseEquipSpecialAdTime, "2024-03-10 09:00:00");
    // Of the two products in the table only 70101 has a Time_Limit, so the list holds one entry
    // and the plain product is left out.
    ASSERT_EQ(purchase._listShopProductTimeLimitData.size(), 1u);
    EXPECT_EQ(purchase._listShopProductTimeLimitData[0]._strProductNo, "70101");
    // A new account's normal-box ad stamp lies on yesterday, so the sign-in restamps it today.
    EXPECT_EQ(purchase._strPurchaseEquipNormalAdTime, "2024-03-10 09:00:00");
    EXPECT_EQ(account->GetSaveLocalData_Etc()->_iSelectedChapter, 1);
    EXPECT_EQ(account->GetSaveLocalData_Etc()->_listLocalPush, std::vector<int32_t>(4, -1));
    EXPECT_EQ(GameDataDefine::_eGameMode, GameMode::NORMAL);

    ASSERT_EQ(server.requests.size(), 1u);
    // The parts are uploaded in number order, so an item's index equals its part number. The cap
    // test below relies on this when it reads items 0, 1 and 2.
    EXPECT_EQ(server.TypesOf(0), "0,1,2,3,4,5,6,7,8,9");
    // The sign-in hands over an empty callback, so nothing in the account waits for the server's
    // answer to this upload.
    EXPECT_FALSE(server.requests[0].completion);
    // Comparing the raw text fixes the key names and their order as well as the values. The
    // starting amounts go into the unpurchased fields.
    EXPECT_EQ(server.requests[0].items[0].data, R"({"_iGold":3000,"_iGold_Purchase":0,"_iCash":300,"_iCash_Purchase":0})");
    for (auto name : {kFileLocalBattle, kFileLocalSettings, kFileLocalEtc, kFileLocalAppData})
        EXPECT_TRUE(FileExists(std::string(name))) << name;
    // The language "ko" comes from the system language "Korean", which NewWorld sets unless it is
    // told otherwise.
    EXPECT_EQ(FileText("save_local_settings.sav"),
              R"({"_iOption_HighEffect":1,"_iOption_Shadow":1,"_iOption_Resolution":0,"_iOption_Sound_Bg":1,)"
              R"("_iOption_Sound_FX":1,"_iOption_CameraShake":1,"_strOption_Language":"ko"})");

    EXPECT_EQ(GameDataDefine::_gScreenResolution, platform::Vector3(1200, 540, 0)) << "half resolution";
    EXPECT_EQ(GameDataDefine::_gScreenOriResolution, platform::Vector3(2400, 1080, 0));
    EXPECT_EQ(services.calls.front(), "ad");
}

// There is no NewWorld between the two sign-ins, so the World's statics keep their values, as they
// do when the title restarts inside one run. A new account starts with 26 tutorial entries, and
// loading that list back cuts it to 25.
TEST_F(AccountTest, SecondSignInCutsTheTutorialListAndKeepsTheFirstResolution) {
    ASSERT_TRUE(SignIn());
    // The server now holds what was uploaded; the title signs in again in this run of the app
    // (a restart of the title), with those parts, on a screen that changed size meanwhile.
    std::vector<std::pair<int32_t, std::string>> parts;
    // The part number travels as text in an upload but as a number in a download, hence the
    // conversion. The data is copied into parts before the second sign-in can add another request.
    for (const auto& item : server.requests[0].items) parts.push_back({std::stoi(item.type), item.data});
    // If the resolution were worked out again, half of this width would give 500, so the 1200
    // expected below can only be the value from the first sign-in.
    services.width = 1000;
    ASSERT_TRUE(SignIn(parts));
    EXPECT_EQ(account->_saveGameDataProgress->_listTutorial.size(), 25u);
    EXPECT_EQ(GameDataDefine::_gScreenResolution, platform::Vector3(1200, 540, 0));
    EXPECT_EQ(account->GetGameData_Inven_Equip().size(), 1u) << "the starter weapon is not added twice";
}

TEST_F(AccountTest, TutorialsReadTheirEntryAndClearingOneUploadsProgress) {
    ASSERT_TRUE(SignIn());
    // Drops the sign-in's own upload, so request 0 below is the one that ClearTutorial sends.
    server.requests.clear();
    EXPECT_FALSE(account->IsTutorial(TUTORIAL_TYPE::GameStartBtn));
    account->ClearTutorial(TUTORIAL_TYPE::GameStartBtn);
    EXPECT_TRUE(account->IsTutorial(TUTORIAL_TYPE::GameStartBtn));
    // GameStartBtn is stored at index 6. The entry goes from the default -1, which reads as not
    // cleared, to 1.
    EXPECT_EQ(account->_saveGameDataProgress->_listTutorial[6], 1);
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_EQ(server.TypesOf(0), "4");
}

// Every repair has to happen before the upload: the test checks the repaired values in memory and
// then finds gold, cash, energy and item count repaired in the single request as well.
TEST_F(AccountTest, AccountOverItsCapsIsRepairedAtSignInAndUploaded) {
    SaveGameData_Inven inven;
    // 1,003 spare items: classes 1..3 cycling, level i % 7; the lowest (class 1, level 0) come first.
    for (int i = 0; i < 1003; ++i)
        inven._listSaveData_Equip.push_back({"4201010" + std::to_string(i % 3 + 1), 201, i % 3 + 1, i % 7, 2, false, 0});
    // Six worn items, all class 1 and level 0, so they rank as low as the first spares to be cut.
    // That all six survive shows that worn items are exempt. The sixth is stored with equip part
    // 4, so the parts run 1, 2, 3, 4, 5, 4.
    for (int part = 1; part <= 6; ++part)
        inven._listSaveData_Equip.push_back({"4" + std::to_string(part) + "010101", 101, 1, 0, part > 5 ? 4 : part, true, 0});
    inven._listSaveData_Mat = {{"42001", 12000, false}, {"43001", 1500, false}, {"43004", 9999, false}, {"49999", 50000, false}};
    SaveGameData_Energy energy;
    energy._iEnergy = 150;

    ASSERT_TRUE(SignIn({{0, R"({"_iGold":120000000,"_iGold_Purchase":5,"_iCash":-5,"_iCash_Purchase":0})"},
                        {1, platform::ToJsonText(energy)},
                        {2, platform::ToJsonText(inven)}}));

    // The upload below still carries 5 purchased gold beside a full _iGold, yet the total reads
    // 99,999,999, so the purchased amount does not lift the total above the cap.
    EXPECT_EQ(account->GetTotalGold(), 99'999'999);
    EXPECT_EQ(account->GetTotalCash(), 0);
    EXPECT_EQ(account->GetInGameData_Energy()._iEnergy, 99);
    const auto& items = account->GetGameData_Inven_Equip();
    // The cap of 999 counts spare items only: 1003 - 999 = 4 are removed, which leaves 999 + 6 =
    // 1005 in all.
    ASSERT_EQ(items.size(), 1003u + 6u - 4u);
    int equipped = 0, spare = 0;
    for (const auto& e : items) (e->_bUse ? equipped : spare)++;
    EXPECT_EQ(equipped, 6);
    EXPECT_EQ(spare, 999);
    // Items 0, 21, 42 and 63 are the first four of class 1 at level 0 (i % 3 == 0 and i % 7 == 0).
    EXPECT_EQ(items[0]->_iClass, 2) << "item 0 (class 1, level 0) was removed";
    // The survivors keep their order, and each removal shifts the later ones down by one: item 20
    // sits at index 19 once item 0 is gone, and item 22 at index 20 once items 0 and 21 are gone.
    EXPECT_EQ(items[19]->_iLv, 6) << "item 20 (class 3, level 6) stays";
    EXPECT_EQ(items[20]->_iLv, 1) << "item 21 was removed, so item 22 (level 1) follows item 20";
    EXPECT_EQ(account->FindGameData_Inven_Mat("42001")->_iCount, 9999);
    EXPECT_EQ(account->FindGameData_Inven_Mat("43001")->_iCount, 999);
    EXPECT_EQ(account->FindGameData_Inven_Mat("43004")->_iCount, 9999);
    EXPECT_EQ(account->FindGameData_Inven_Mat("49999")->_iCount, 50000) << "no cap entry, no cut";

    ASSERT_EQ(server.requests.size(), 1u);
    const auto& upload = server.requests[0].items;
    EXPECT_EQ(upload[0].data, R"({"_iGold":99999999,"_iGold_Purchase":5,"_iCash":0,"_iCash_Purchase":0})");
    EXPECT_EQ(Json::parse(upload[1].data)["_iEnergy"], 99);
    EXPECT_EQ(Json::parse(upload[2].data)["_listSaveData_Equip"].size(), 1005u);
}

TEST_F(AccountTest, LobbyFileModeAndChaptersAreClampedToWhatIsOpen) {
    struct Case {
        int mode, finalClear, selected, selectedHell;
        GameMode expectMode;
        int expectSelected, expectHell;
    };
    // A selection lies from 1 to the chapter after the last cleared one (the lobby starts no
    // other), within the table's; a mode is 1 or 2. Anything else is brought there with a warning.
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    // Worked cases: hell mode falls back to normal with chapter 3 cleared and is kept with chapter
    // 4 cleared. Selection 12 with 9 cleared would allow 9 + 1 = 10, but the open table ends at 9.
    // The largest int with nothing cleared becomes 0 + 1 = 1. The hell selection ends at 1
    // throughout, because no hell chapter is cleared in these cases.
    for (const Case c : {Case{2, 3, 4, 1, GameMode::NORMAL, 4, 1}, Case{2, 4, 4, 2, GameMode::HELL, 4, 1},
                         Case{0, 9, 12, 0, GameMode::NORMAL, 9, 1}, Case{1, 0, kMax, kMax, GameMode::NORMAL, 1, 1},
                         Case{1, 2, -5, kMin, GameMode::NORMAL, 1, 1}, Case{1, 5, 3, 1, GameMode::NORMAL, 3, 1},
                         Case{7, 5, 6, 1, GameMode::NORMAL, 6, 1}, Case{-2, 5, 2, 1, GameMode::NORMAL, 2, 1},
                         Case{1, 9, 7, 8, GameMode::NORMAL, 7, 1}}) {
        // A new World resets statics such as the game mode between cases. The folder and the fake
        // server are kept, so the requests are cleared by hand and the device file is overwritten
        // below.
        NewWorld();
        server.requests.clear();
        SaveLocalData_Etc etc;
        etc._iMode = c.mode;
        etc._iSelectedChapter = c.selected;
        etc._iSelectedChapter_Hell = c.selectedHell;
        WriteText("save_local_etc.sav", platform::ToJsonText(etc));
        SaveGameData_Progress progress;
        progress._iFinalClearChapter = c.finalClear;
        ASSERT_TRUE(SignIn({{4, platform::ToJsonText(progress)}}));
        EXPECT_EQ(GameDataDefine::_eGameMode, c.expectMode) << c.mode << "/" << c.finalClear;
        EXPECT_EQ(account->GetSaveLocalData_Etc()->_iSelectedChapter, c.expectSelected);
        EXPECT_EQ(account->GetSaveLocalData_Etc()->_iSelectedChapter_Hell, c.expectHell);
        // The first case expects no warning although its mode changes from hell to normal: falling
        // back from a hell mode that is not open yet is not a repair of the file. Modes 7 and -2
        // come with valid selections, so there the warning is due to the mode alone.
        const bool repaired = c.selected != c.expectSelected || c.selectedHell != c.expectHell || c.mode > 2 || c.mode < 0;
        EXPECT_EQ(WarningsContaining("save_local_etc.sav: ") > 0, repaired) << c.mode << "/" << c.selected;
    }
    // The selection follows the mode and refuses a chapter that is not open.
    GameDataDefine::_eGameMode = GameMode::NORMAL;
    account->SetSelectedChapterNo(10);
    // The account is the one from the last case, with chapter 9 cleared and 7 selected. Chapter 10
    // is refused, so the earlier selection stays and is not moved to the nearest open chapter.
    EXPECT_EQ(account->GetSelectedChapterNo(), 7);
    account->SetSelectedChapterNo(3);
    EXPECT_EQ(account->GetSelectedChapterNo(), 3);
    GameDataDefine::_eGameMode = GameMode::NONE;
    account->SetSelectedChapterNo(1);
    EXPECT_EQ(account->GetSelectedChapterNo(), 0);
    GameDataDefine::_eGameMode = GameMode::NORMAL;
    // Reading 3 again shows that the call made in mode NONE did not write its 1 into the normal
    // selection.
    EXPECT_EQ(account->GetSelectedChapterNo(), 3);
}

// Today's normal-box ad count indexes the shop's regeneration times: a negative count of a
// damaged PURCHASE part is brought to 0, one past the times to their number, with a warning.
TEST_F(AccountTest, PurchaseAdCountIsBroughtWithinTheRegenerationTimes) {
    // Each tuple holds the stored count, the count expected after sign-in and the number of
    // regeneration times. The upper bound is inclusive: a count of 2 with two times is kept
    // without a warning.
    for (const auto& [count, kept, times] : std::vector<std::tuple<int, int, std::size_t>>{
             {-3, 0, 2}, {std::numeric_limits<int>::min(), 0, 0}, {7, 2, 2}, {2, 2, 2}, {1, 1, 2}}) {
        NewWorld();
        // Set after NewWorld, which replaces the account, and before SignIn, which checks the
        // count against this list.
        account->_listNormalBoxRegenTime.assign(times, 0);
        SaveGameData_Purchase purchase;
        purchase._iNormalAdTimeCount = count;
        purchase._strPurchaseEquipNormalAdTime = "2024-03-10 08:00:00";  // today: no day's reset
        ASSERT_TRUE(SignIn({{9, platform::ToJsonText(purchase)}}));
        EXPECT_EQ(account->GetSaveGameData_Purchase()->_iNormalAdTimeCount, kept) << count;
        EXPECT_EQ(WarningsContaining("normal-box ad count") > 0, count != kept) << count;
    }
}

TEST_F(AccountTest, ClosedChaptersAreLeftOutOfTheAccountNotOutOfTheSharedTables) {
    auto tables = SmallTables();
    const std::size_t rows = tables->listChapterData.size();
    // Runs Init a second time on the fixture's account, with a set the test also holds, so the
    // shared rows can be counted afterwards: 10 normal plus 6 hell, with the closed one still
    // among them.
    account->Init(tables);
    EXPECT_EQ(tables->listChapterData.size(), rows) << "the shared table set is read-only";
    EXPECT_EQ(account->GetChapterDataList(1).size(), 9u);
    EXPECT_EQ(account->GetChapterData(10, 1), nullptr);
    EXPECT_EQ(account->GetOpenedFinalChapterIndex(1), 9);
    // A second reader of the same set sees it whole and gets the same answers.
    auto* other = world->CreateObject("Other")->AddComponent<GameDataManager>();
    other->Init(tables);
    EXPECT_EQ(other->GetChapterDataList(1).size(), 9u);
    EXPECT_EQ(tables->listChapterData.size(), rows);
}

TEST_F(AccountTest, UnusableDownloadStopsSignInWithoutUploadingDefaults) {
    SaveGameData_Normal rich;
    rich._iGold = 777'777;
    // Four kinds of unusable text: empty, cut off in the middle, an array where an object is
    // expected, and valid JSON with a null inside the item list.
    for (const std::string bad : {"", "{\"_iGold\":", "[1,2]", R"({"_listSaveData_Equip":[null]})"}) {
        NewWorld();
        // Assigning in place keeps the address the store got in NewWorld, while the requests and
        // stops of the previous pass are dropped.
        server = FakeServerLink{};
        store->Init();
        // One good part arrives first, to show that InitData still refuses to build the account
        // when a single other part failed.
        ASSERT_TRUE(store->OnGameDataDownloaded(0, 3, platform::ToJsonText(rich)));
        EXPECT_FALSE(store->OnGameDataDownloaded(2, 5, bad)) << bad;
        EXPECT_EQ(server.stoppedSignIns, std::vector<int32_t>{2}) << "the server layer offers retry or quit";
        EXPECT_EQ(store->FindGameDataInfo(2)->_dSaveVersion, 0) << "a retry downloads it again";
        EXPECT_FALSE(store->_saveGameDataInven) << "no defaults in place of the server's copy";

        // Called directly, since SignIn would run the store's Init again before building the
        // account.
        EXPECT_FALSE(account->InitData());
        EXPECT_TRUE(server.requests.empty()) << "nothing is uploaded";
        EXPECT_FALSE(FileExists("save_local_etc.sav"));
        EXPECT_FALSE(account->_saveGameDataNormal);
    }
    // A retry that brings the part builds the account.
    store->ClearDownloadFault();
    // The store is still the one from the last pass and holds the good part 0, so only the failed
    // part is delivered again and the gold below is the downloaded 777,777.
    ASSERT_TRUE(store->OnGameDataDownloaded(2, 5, ReadFixture("account_2_inven.json")));
    ASSERT_TRUE(account->InitData());
    EXPECT_EQ(account->GetTotalGold(), 777'777);
    EXPECT_EQ(account->GetGameData_Inven_Equip().size(), 7u);
    EXPECT_EQ(server.requests.size(), 1u);
}

// Each file is broken in its own way: cut-off JSON, bytes that are not text, an array instead of
// an object, and a field of the wrong type. None of them makes the sign-in fail.
TEST_F(AccountTest, UnreadableDeviceFilesCountAsAbsentAndAreReportedOnce) {
    WriteText("save_local_etc.sav", "{\"_iSelectedChapter\":");
    WriteText("save_local_battle.sav", "\xff\xfe garbage");
    WriteText("save_local_settings.sav", "[1]");
    WriteText("save_local_appdata.sav", R"({"_bIntroCheck":"yes"})");
    ASSERT_TRUE(SignIn());
    // An exact count, so a second report about the same file would fail the test too.
    EXPECT_EQ(WarningsContaining("save_local_etc.sav"), 1u);
    EXPECT_EQ(WarningsContaining("save_local_battle.sav"), 1u);
    EXPECT_EQ(WarningsContaining("save_local_settings.sav"), 1u);
    EXPECT_EQ(WarningsContaining("save_local_appdata.sav"), 1u);
    EXPECT_EQ(account->GetSaveLocalData_Etc()->_iSelectedChapter, 1);
    EXPECT_EQ(account->GetSaveLocalData_Battle()->_iAfootChapter, 0);
    EXPECT_EQ(store->GetSettingData()._iOption_Sound_Bg, 1);
    EXPECT_FALSE(store->GetAppData()._bIntroCheck);
    // The end of the sign-in rewrites them whole.
    SaveLocalData_Etc etc;
    // Parsing succeeds only if the cut-off text written at the start has been replaced.
    EXPECT_TRUE(platform::FromJsonText(FileText("save_local_etc.sav"), etc));
}

}  // namespace
}  // namespace qm::test
