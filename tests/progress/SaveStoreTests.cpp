// The save store: completion of the parts at sign-in, configuration rows, part versions, and the
// settings and app-data files.
#include <gtest/gtest.h>

#include "AccountTestSupport.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/localization/LocalizingManager.hpp"
#include "foundation/localization/LocalizingText.hpp"
#include "platform/ui/Text.hpp"
#include "platform/io/Files.hpp"
#include "progress/SaveRecordJson.hpp"

namespace qm::test {
namespace {

// Init2 on the given parts (type, json) with the store's title start done.
class StoreTest : public AccountTest {
protected:
    // Rows set with SetConfigData before this call stay in force through Init and Init2, which the
    // season test relies on. An ASSERT that fails here returns from this helper only, so the
    // calling test still runs on to its own expectations.
    void Complete(const std::vector<std::pair<int32_t, std::string>>& parts) {
        store->Init();
        for (const auto& [type, text] : parts) ASSERT_TRUE(store->SetSaveGameData(type, text)) << text;
        ASSERT_TRUE(store->Init2());
    }
};

// The length that comes out depends on which side of 25 the given list lies: 0, 10 or 24 entries
// are filled up to 26, while 25 stays as it is and 26 or 30 are cut to 25.
TEST_F(StoreTest, TutorialListsComeOutWith26Or25Entries) {
    for (auto [given, expected] : {std::pair{0, 26}, {10, 26}, {24, 26}, {25, 25}, {26, 25}, {30, 25}}) {
        NewWorld();
        SaveGameData_Progress p;
        // The game clock of these tests stands at 2024-03-10 09:00:00, so this is a sign-in
        // earlier on the same day and the daily reset stays out of the way.
        p._strLastLoginTime = "2024-03-10 01:00:00";
        // One entry differs from the -1 around it, so that a list rebuilt from scratch instead of
        // being filled up or cut would show.
        for (int i = 0; i < given; ++i) p._listTutorial.push_back(i == 3 ? 1 : -1);
        Complete({{4, platform::ToJsonText(p)}});
        const auto& list = store->_saveGameDataProgress->_listTutorial;
        EXPECT_EQ(static_cast<int>(list.size()), expected) << given;
        // An empty list never got the marker at index 3, so there is nothing to look for in that
        // case.
        if (given > 3) {
            EXPECT_EQ(list[3], 1) << "kept entries keep their values";
        }
    }
}

// One sign-in with four damaged parts; each repair works on its own part, and the expectations
// below take them one by one.
TEST_F(StoreTest, RepairsDuplicateLogBookShortListsAndZeroLevels) {
    SaveGameData_Progress p;
    // Number 7 occurs three times with states 1, 3 and 1. The result keeps the place of the first
    // entry and the state 3 of the second, and the last duplicate must not set it back to 1.
    p._listSlimeLogBook = {{7, 1}, {8, 1}, {7, 3}, {9, 3}, {7, 1}, {8, 1}};
    SaveGameData_Achievement a;
    // Five entries are filled up to nine with -1, and the times already stored keep their
    // positions.
    a._listChapterClear_Time_S_Achieve = {100, 200, 300, 400, 500};
    a._listChapterClear_Stage_Achieve = {30, 30, 30, 30, 30};
    a._listChapterClear_Stage_Achieve_Hell = {1, 2, 3, 4, 5, 6, 7};
    SaveGameData_Character c;
    c._listChar = {{"10001", false, 0}, {"10002", true, 4}};
    SaveGameData_UserLevel u;
    // 150 lies between the 100 that gives level 2 and the 300 that gives level 3, so the repaired
    // level must be 2. The level itself is not set here.
    u._iUserExp = 150;
    u._listCommonStatLv = {2};
    Complete({{4, platform::ToJsonText(p)}, {5, platform::ToJsonText(a)}, {3, platform::ToJsonText(c)},
              {6, platform::ToJsonText(u)}});

    const auto& book = store->_saveGameDataProgress->_listSlimeLogBook;
    ASSERT_EQ(book.size(), 3u);
    EXPECT_EQ(book[0]._iNo, 7);
    EXPECT_EQ(book[0]._iState, 3) << "a taken reward moves to the first entry";
    EXPECT_EQ(book[1]._iNo, 8);
    EXPECT_EQ(book[2]._iNo, 9);

    const auto& ach = *store->_saveGameDataAcheivement;
    EXPECT_EQ(ach._listChapterClear_Time_S_Achieve, (std::vector<int64_t>{100, 200, 300, 400, 500, -1, -1, -1, -1}));
    EXPECT_EQ(ach._listChapterClear_Stage_Achieve.size(), 9u);
    // The hell list stays at seven although the normal list beside it grows to nine, so the two
    // have different minimum lengths.
    EXPECT_EQ(ach._listChapterClear_Stage_Achieve_Hell.size(), 7u) << "a longer list is left alone";

    // Only a level of 0 is raised to 1; the 4 of the second character has to come through
    // untouched.
    EXPECT_EQ(store->_saveGameDataCharacter->_listChar[0]._iLv, 1);
    EXPECT_EQ(store->_saveGameDataCharacter->_listChar[1]._iLv, 4);
    EXPECT_EQ(store->_saveGameDataUserLevel->_iUserLv, 2) << "level 0 becomes the level of the experience";
    // The one stored level keeps the first place and the missing ones are added behind it as 0.
    EXPECT_EQ(store->_saveGameDataUserLevel->_listCommonStatLv, (std::vector<int32_t>{2, 0, 0, 0}));
}

// The reset compares calendar days, not elapsed hours: 23:59 on the day before refills after nine
// hours, 00:01 today does not. A time in the future gives no refill, while an empty or unreadable
// time counts as an earlier day.
TEST_F(StoreTest, DailyResetAtSignInRefillsOnALaterDayOnly) {
    for (auto [last, refill] : {std::pair{"2024-03-09 23:59:00", true}, {"2024-03-10 00:01:00", false},
                                {"2024-03-11 08:00:00", false}, {"", true}, {"yesterday", true}}) {
        NewWorld();
        SaveGameData_Progress p;
        p._strLastLoginTime = last;
        // The three counters start away from their refill values of 5, 3 and 5, so a refill and
        // its absence can be told apart. They sit in two parts, which shows that one decision
        // covers both.
        p._iReviveAd = 1;
        p._iChallenge_DailyDungeon = 0;
        SaveGameData_Energy e;
        e._iPurchaseEnergyAd = 0;
        Complete({{4, platform::ToJsonText(p)}, {1, platform::ToJsonText(e)}});
        EXPECT_EQ(store->_saveGameDataProgress->_iReviveAd, refill ? 5 : 1) << last;
        EXPECT_EQ(store->_saveGameDataProgress->_iChallenge_DailyDungeon, refill ? 3 : 0) << last;
        EXPECT_EQ(store->_saveGameDataEnergy->_iPurchaseEnergyAd, refill ? 5 : 0) << last;
        // The login time becomes the current time in all five cases, also where the stored one lay
        // in the future or could not be read.
        EXPECT_EQ(store->_saveGameDataProgress->_strLastLoginTime, "2024-03-10 09:00:00");
    }
}

TEST_F(StoreTest, PurchasePartIsCompletedAndLimitedProductsGetAStart) {
    SaveGameData_Purchase p;
    p._strProductPurchase_Limit = "2024-03-01 00:00:00";
    p._listShopProductTimeLimitData = {{"70101", "2024-01-01 00:00:00"}};
    Complete({{9, platform::ToJsonText(p)}});
    const auto& got = *store->_saveGameDataPurchase;
    // A stored limit time does not survive the sign-in; the field comes out as "-1".
    EXPECT_EQ(got._strProductPurchase_Limit, "-1");
    // The two times left unset get different starts: the daily time is the current time, the
    // equipment time lies exactly one day before it.
    EXPECT_EQ(got._strProductPurchase_DailyTime, "2024-03-10 09:00:00");
    EXPECT_EQ(got._strPurchaseEquipNormalAdTime, "2024-03-09 09:00:00");
    ASSERT_EQ(got._listShopProductTimeLimitData.size(), 1u);
    EXPECT_EQ(got._listShopProductTimeLimitData[0]._strStartTime, "2024-01-01 00:00:00") << "a known start stays";
}

TEST_F(StoreTest, NewSeasonEmptiesItsCountersAndUploadsSeasonAndPurchase) {
    // The season number, 3, is compared with _iSeason of the stored part to decide whether the
    // season has changed.
    ConfigData season{static_cast<int32_t>(ConfigDataType::SEASON_PACK), "3", "1", "2024-03-01 00:00:00",
                      "2024-04-01 00:00:00"};
    SaveGameData_QuestSeason same;
    same._iSeason = 3;
    same._iKillCount_Boss_Season = 4;
    // Each half gets its own world and sets the row again, since the row is held by the store of
    // that world. It has to be there before Init2 makes the comparison.
    NewWorld();
    store->SetConfigData(season);
    Complete({{8, platform::ToJsonText(same)}});
    EXPECT_EQ(store->_saveGameDataQuestSeason->_iKillCount_Boss_Season, 4);
    // An unchanged season leaves nothing to save, so the sign-in sends no request at all.
    EXPECT_TRUE(server.requests.empty());

    // The copy still has the kill count of 4, so both a counter and a reward list hold something
    // that the change of season must empty.
    SaveGameData_QuestSeason old = same;
    old._iSeason = 2;
    old._listAcquireRewardTier_Free_Season = {1, 2};
    NewWorld();
    store->SetConfigData(season);
    Complete({{8, platform::ToJsonText(old)}});
    const auto& s = *store->_saveGameDataQuestSeason;
    EXPECT_EQ(s._iSeason, 3);
    EXPECT_EQ(s._iKillCount_Boss_Season, 0);
    EXPECT_TRUE(s._listAcquireRewardTier_Free_Season.empty());
    // Both parts travel in a single request, the season part first.
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_EQ(server.TypesOf(0), "8,9");
}

// A row is valid from its start up to but not including its end. The clock reads exactly 09:00:00,
// so the first row begins at this instant and the second one ends at it.
TEST_F(StoreTest, ConfigRowsAreKeptOnePerTypeAndFoundOnlyInTheirPeriod) {
    using T = ConfigDataType;
    // The value is a percentage: "150" becomes the factor 1.5.
    store->SetConfigData({static_cast<int32_t>(T::COIN_BOOST), "150", "", "2024-03-10 09:00:00", "2024-03-11 00:00:00"});
    EXPECT_FLOAT_EQ(GameDataDefine::_gCoinBoostValue, 1.5f);
    ASSERT_NE(store->FindConfigData(T::COIN_BOOST), nullptr) << "the start is included";
    // The new row takes the place of the old one of its type, and its factor of 2.0 is applied
    // although its period is already over. Only the lookup respects the period.
    store->SetConfigData({static_cast<int32_t>(T::COIN_BOOST), "200", "", "2024-03-01 00:00:00", "2024-03-10 09:00:00"});
    EXPECT_EQ(store->_listConfigData.size(), 1u);
    EXPECT_FLOAT_EQ(GameDataDefine::_gCoinBoostValue, 2.0f);
    EXPECT_EQ(store->FindConfigData(T::COIN_BOOST), nullptr) << "the end is excluded";
    store->SetConfigData({static_cast<int32_t>(T::COIN_BOOST), "lots", "", "", ""});
    EXPECT_FLOAT_EQ(GameDataDefine::_gCoinBoostValue, 2.0f) << "a value that is not a number changes no factor";
    // A type that was never set gives null, just like a row outside its period, so a caller has to
    // check the result in both cases.
    EXPECT_EQ(store->FindConfigData(T::DAILY_PACK), nullptr);
}

TEST_F(StoreTest, PartVersionsStartAtZeroAndFollowTheServer) {
    store->Init();
    // A part is wanted when the server's version differs from the local 0: parts 0 and 4 qualify,
    // part 1 is at 0 on both sides, and 20 is no part the store knows, so it is dropped.
    auto wanted = store->GetPartsToDownload({{0, 3}, {1, 0}, {4, 12}, {20, 5}});
    EXPECT_EQ(wanted, (std::vector<int32_t>{0, 4}));
    // A download records the version that came with it, which is why the same server version asks
    // for nothing afterwards.
    ASSERT_TRUE(store->OnGameDataDownloaded(4, 12, "{}"));
    EXPECT_EQ(store->FindGameDataInfo(4)->_dSaveVersion, 12);
    EXPECT_EQ(store->GetPartsToDownload({{4, 12}}), std::vector<int32_t>{});
    // A confirmed save moves the version on as well; the unknown number 99 is passed over without
    // harm to the entry before it.
    store->OnGameDataSaved({{4, 13}, {99, 1}});
    EXPECT_EQ(store->FindGameDataInfo(4)->_dSaveVersion, 13);
    // A device record answers with its number and empty data, so its content does not get into an
    // upload.
    EXPECT_EQ(store->GetSaveGameData(SaveDataType::LOCAL_SETTINGS), (SetGameDataInfo2{"11", ""}));

    NewWorld();
    store->Init();
    ASSERT_EQ(store->GetAppData()._listGameDataInfo.size(), 14u);
    for (const auto& info : store->GetAppData()._listGameDataInfo) EXPECT_EQ(info._dSaveVersion, 0);
}

TEST_F(StoreTest, FirstStartDefaultsFollowTheSystemLanguage) {
    // Only Korean is mapped to its own code. Japanese falls back to "en" like French, although
    // "jp" is a language the settings can hold.
    for (auto [language, code] : {std::pair{"Korean", "ko"}, {"Japanese", "en"}, {"French", "en"}}) {
        NewWorld(language);
        bool music = false, sound = false;
        // The callback has to be in place before Init, which hands over the switches. Both start
        // as false, so two true values prove that it was called.
        store->_actionApplySoundSwitches = [&](bool m, bool s) { music = m, sound = s; };
        store->Init();
        const auto& s = store->GetSettingData();
        EXPECT_EQ(s._strOption_Language, code) << language;
        EXPECT_EQ(s._iOption_Resolution, 0);
        // With all five switches at 1 the sum is 5.
        EXPECT_EQ(s._iOption_HighEffect + s._iOption_Shadow + s._iOption_Sound_Bg + s._iOption_Sound_FX +
                      s._iOption_CameraShake,
                  5);
        EXPECT_TRUE(music && sound);
        EXPECT_FALSE(store->GetAppData()._bIntroCheck);
        EXPECT_FALSE(store->IsClientLoginData());
        EXPECT_FALSE(FileExists("save_local_settings.sav")) << "Init writes nothing";
    }
    // A settings file wins over the device: the stored "jp" is used on a Korean system.
    WriteText("save_local_settings.sav", ReadFixture("save_local_settings.sav"));
    NewWorld("Korean");
    store->Init();
    EXPECT_EQ(store->Language(), "jp");
    EXPECT_EQ(store->GetSettingData()._iOption_Shadow, 0);
    // An empty language in an existing file counts as not chosen, so the device's language is
    // taken.
    WriteText("save_local_settings.sav", R"({"_iOption_Sound_Bg":0,"_strOption_Language":""})");
    NewWorld("Korean");
    store->Init();
    EXPECT_EQ(store->Language(), "ko");
    WriteText("save_local_settings.sav", "");
    NewWorld("English");
    store->Init();
    EXPECT_EQ(store->GetSettingData()._iOption_Sound_Bg, 1) << "an empty file gives the defaults";
}

TEST_F(StoreTest, DeviceFilesRoundTripAndSurviveACrashMidWrite) {
    WriteText("save_local_appdata.sav", ReadFixture("save_local_appdata.sav"));
    store->Init();
    EXPECT_TRUE(store->IsClientLoginData());
    store->GetAppData()._listNotifyGameOn.push_back("30");
    // Part versions live in memory only: the saved text must not contain the list, and after the
    // restart below this 9 is 0 again.
    store->GetAppData()._listGameDataInfo[2]._dSaveVersion = 9;
    ASSERT_TRUE(store->SaveLocalData(SaveDataType::LOCAL_APPDATA));
    ASSERT_TRUE(store->SaveLocalData(SaveDataType::LOCAL_SETTINGS));
    const std::string appData = FileText("save_local_appdata.sav");
    const std::string settings = FileText("save_local_settings.sav");
    EXPECT_EQ(appData.find("_listGameDataInfo"), std::string::npos);

    // A crash part way through a write leaves the previous file whole and no temporary file.
    auto& files = world->Get<platform::PersistentFiles>();
    // The fault stays in force until it is taken away, so both of the following saves fail, not
    // just the first.
    files.InjectWriteFault(platform::WriteFault{10});
    // Both records are changed first; otherwise a file that had been overwritten would look the
    // same as one left alone.
    store->GetAppData()._bIntroCheck = false;
    store->Language("en");
    EXPECT_FALSE(store->SaveLocalData(SaveDataType::LOCAL_APPDATA));
    EXPECT_FALSE(store->SaveLocalData(SaveDataType::LOCAL_SETTINGS));
    EXPECT_FALSE(store->GetAppData()._bIntroCheck) << "the record in memory keeps the change";
    files.InjectWriteFault(std::nullopt);
    EXPECT_EQ(FileText("save_local_appdata.sav"), appData);
    EXPECT_EQ(FileText("save_local_settings.sav"), settings);
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_NE(entry.path().extension(), ".tmp") << "no temporary file is left: " << entry.path();

    // The new world reads what the completed saves wrote: the intro flag is true again and the
    // "30" is there, while the "en" set during the fault never reached the disk.
    NewWorld();
    store->Init();
    EXPECT_TRUE(store->GetAppData()._bIntroCheck);
    EXPECT_EQ(store->GetAppData()._listNotifyGameOn, (std::vector<std::string>{"17", "21", "30"}));
    EXPECT_EQ(store->GetAppData()._listGameDataInfo[2]._dSaveVersion, 0);
    EXPECT_EQ(store->Language(), "ko");

    // The run and lobby files of the account model go the same way.
    ASSERT_TRUE(account->InitData());
    account->GetSaveLocalData_Etc()->_iSelectedChapter = 7;
    ASSERT_TRUE(account->SaveData_Local(SaveDataType::LOCAL_ETC));
    const std::string etc = FileText("save_local_etc.sav");
    // The earlier reference belongs to a world that has been replaced, so the files object is
    // fetched again.
    auto& newFiles = world->Get<platform::PersistentFiles>();
    newFiles.InjectWriteFault(platform::WriteFault{0});
    account->GetSaveLocalData_Etc()->_iSelectedChapter = 2;
    EXPECT_FALSE(account->SaveData_Local(SaveDataType::LOCAL_ETC));
    newFiles.InjectWriteFault(std::nullopt);
    EXPECT_EQ(FileText("save_local_etc.sav"), etc);
    NewWorld();
    SaveGameData_Progress progress;  // chapter 7 is one the account can start
    progress._iFinalClearChapter = 6;
    ASSERT_TRUE(SignIn({{4, platform::ToJsonText(progress)}}));
    EXPECT_EQ(account->GetSaveLocalData_Etc()->_iSelectedChapter, 7);
}

// Mails b and c share the number 2. Removing c by object must leave b in place, which a comparison
// by number would not guarantee; an unknown number removes nothing.
TEST_F(StoreTest, MailListHolderRemovesByObjectAndByNumber) {
    auto a = std::make_shared<MailData>(), b = std::make_shared<MailData>(), c = std::make_shared<MailData>();
    a->_strMailNo = "1";
    b->_strMailNo = "2";
    c->_strMailNo = "2";
    store->SetMailList({a, b, c});
    store->DeleteMail(c);
    store->DeleteMail(std::string("1"));
    store->DeleteMail(std::string("404"));
    ASSERT_EQ(store->GetMailList().size(), 1u);
    EXPECT_EQ(store->GetMailList()[0], b);
}

// The texts follow the settings' language while the store lives.
TEST_F(StoreTest, TextsFollowTheSettingsLanguage) {
    auto* texts = world->CreateObject("Texts")->AddComponent<LocalizingManager>();
    // The columns after the key are Korean, Japanese and English, in that order.
    const LocalizingData row{"local0002", "시작", "スタート", "Start", "", ""};
    texts->_listLocalizingData = {row};
    texts->_listLocalizingData_Scene = {row};
    auto* go = world->CreateObject("Label");
    // The placeholder differs from the three translations, so a label that was never localized
    // would be noticed.
    go->AddComponent<platform::Text>()->SetText("designed");
    auto* label = go->AddComponent<LocalizingText>();
    label->_key = "local0002";

    store->Init();  // a Korean device: "ko"
    // The label takes its text during the step, so the world has to run once before it is read.
    world->Step(0.02f);
    EXPECT_EQ(label->_text->text(), "시작");
    EXPECT_EQ(texts->GetLocalizingValue("local0002"), "시작");

    // The lobby's language button: the settings' code, then the labels.
    store->Language("jp");
    // A lookup uses the new code at once, whereas a label already shown keeps its old text until
    // ChangeTextAll is called.
    EXPECT_EQ(texts->GetLocalizingValue("local0002"), "スタート");
    texts->ChangeTextAll(Language_Type::jp);
    EXPECT_EQ(label->_text->text(), "スタート");
    store->Language("en");
    texts->ChangeTextAll(Language_Type::en);
    EXPECT_EQ(label->_text->text(), "Start");

    // Without a store the code is unknown: lookups give the key back.
    world->Destroy(store->gameObject());
    // The step lets the destruction take effect before the lookups; the store pointer is not used
    // after this.
    world->Step(0.02f);
    EXPECT_EQ(LocalizingManager::CurrentLanguage(), "");
    EXPECT_EQ(texts->GetLocalizingValue("local0002"), "local0002");
}

// The settings file's switches reach the audio manager at title start and outlast its first step.
TEST_F(StoreTest, SoundSwitchesOfTheSettingsFileWinOverTheAudioManager) {
    struct Case {
        const char* file;
        bool music, sound;
    };
    // Music and sound are switched in opposite directions in the first two cases, so swapped
    // switches would fail. The empty file stands for the defaults, both on.
    for (const Case& c : {Case{R"({"_iOption_Sound_Bg":0,"_iOption_Sound_FX":1})", false, true},
                          Case{R"({"_iOption_Sound_Bg":1,"_iOption_Sound_FX":0})", true, false},
                          Case{"", true, true}}) {
        WriteText("save_local_settings.sav", c.file);
        NewWorld();
        AudioManager* audio = nullptr;
        {
            platform::World::BuildScope scope(*world);
            audio = world->CreateObject("Audio")->AddComponent<AudioManager>();
        }
        audio->ToggleMute(false);  // what the device preferences held
        world->Step(0.02f);
        store->Init();
        // Several steps follow Init because the audio manager could still put its own state back
        // once it runs.
        for (int i = 0; i < 3; ++i) world->Step(0.02f);
        EXPECT_EQ(audio->IsMusicOn(), c.music) << c.file;
        EXPECT_EQ(audio->IsSoundOn(), c.sound) << c.file;
        // The source is checked only if there is one; its mute flag is the reverse of the switch.
        if (auto* music = audio->shared().musicSource.get()) {
            EXPECT_EQ(music->mute, !c.music) << c.file;
        }
    }
    NewWorld();
    store->Init();  // no audio manager: nothing to switch, nothing breaks
    EXPECT_EQ(store->GetSettingData()._iOption_Sound_Bg, 1);
}

}  // namespace
}  // namespace qm::test
