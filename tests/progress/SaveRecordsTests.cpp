// The stored form of the save parts and device files. The fixtures are a full account's ten parts
// and one file of each device record as this program writes them: every later version must read
// them and write them back unchanged.
#include <gtest/gtest.h>

#include "AccountTestSupport.hpp"
#include "progress/SaveMirror.hpp"
#include "progress/SaveRecordJson.hpp"

namespace qm::test {
namespace {

// Guards the stored text of the save parts and device files against changes that would make
// existing saves unreadable. Fixtures are parsed into a record, written again and compared as
// text; further tests feed short hand-written texts to see which values are refused and whether
// the target record survives. Parsing alone checks form and number width, while ReadRecord also
// applies the ranges of the run file and the progress part. The last test covers the copies
// between a stored part and the in-game data, where entries are held by pointer.
template <typename T>
void ExpectRoundTrip(const std::string& fixture) {
    const std::string text = ReadFixture(fixture);
    // A missing file would otherwise look like a parse error. A failed assertion leaves only this
    // helper, so the remaining fixtures are still checked.
    ASSERT_FALSE(text.empty()) << fixture;
    T record;
    std::string error;
    ASSERT_TRUE(platform::FromJsonText(text, record, &error)) << fixture << ": " << error;
    // The comparison is on text, so key order, number format and empty lists all count, not just
    // equal values.
    EXPECT_EQ(platform::ToJsonText(record), text) << fixture;
}

// A field added to a record is written too, so its fixture no longer matches. The old file is then
// worth keeping as a separate fixture, as is done for files without run numbers.
TEST(SaveRecordsTest, FixturesOfEveryPartAndDeviceFileRoundTripExactly) {
    ExpectRoundTrip<SaveGameData_Normal>("account_0_normal.json");
    ExpectRoundTrip<SaveGameData_Energy>("account_1_energy.json");
    ExpectRoundTrip<SaveGameData_Inven>("account_2_inven.json");
    ExpectRoundTrip<SaveGameData_Character>("account_3_character.json");
    ExpectRoundTrip<SaveGameData_Progress>("account_4_progress.json");
    ExpectRoundTrip<SaveGameData_Achievement>("account_5_achievement.json");
    ExpectRoundTrip<SaveGameData_UserLevel>("account_6_user_level.json");
    ExpectRoundTrip<SaveGameData_TimeReward>("account_7_time_reward.json");
    ExpectRoundTrip<SaveGameData_QuestSeason>("account_8_quest_season.json");
    ExpectRoundTrip<SaveGameData_Purchase>("account_9_purchase.json");
    ExpectRoundTrip<SaveLocalData_Battle>("save_local_battle.sav");
    ExpectRoundTrip<SaveLocalData_Etc>("save_local_etc.sav");
    ExpectRoundTrip<SaveLocalData_Settings>("save_local_settings.sav");
    ExpectRoundTrip<SaveLocalData_AppData>("save_local_appdata.sav");
}

// Files written before runs were numbered read their run numbers as 0 (no run settled yet).
TEST(SaveRecordsTest, FilesFromBeforeRunNumbersReadThemAsZero) {
    SaveGameData_Progress progress;
    ASSERT_TRUE(platform::FromJsonText(ReadFixture("account_4_progress_before_run_numbers.json"), progress));
    // A value other than 0 from the same file shows that the text was really read, so the 0 below
    // means a missing key and not an unread record.
    EXPECT_EQ(progress._iFinalClearChapter, 4);
    EXPECT_EQ(progress._iLastSettledRun, 0);
    SaveLocalData_Battle run;
    ASSERT_TRUE(platform::FromJsonText(ReadFixture("save_local_battle_before_run_numbers.sav"), run));
    EXPECT_EQ(run._iRunNo, 0);
    EXPECT_FALSE(run._bRunOver);
    EXPECT_EQ(run._iKillNormal_Achieve, 118);
}

TEST(SaveRecordsTest, EveryFieldIsWrittenInOrderAndWideValuesSurvive) {
    SaveGameData_Normal normal;
    normal._iGold = 3000;
    normal._iCash = 300;
    EXPECT_EQ(platform::ToJsonText(normal), R"({"_iGold":3000,"_iGold_Purchase":0,"_iCash":300,"_iCash_Purchase":0})");

    // This value is above 16,777,216, where a float stops holding every whole number; passing
    // through one would turn it into 100,000,000.
    normal._iGold = 99'999'999;
    SaveGameData_Normal readNormal;
    ASSERT_TRUE(platform::FromJsonText(platform::ToJsonText(normal), readNormal));
    EXPECT_EQ(readNormal._iGold, 99'999'999);

    SaveGameData_UserLevel level;
    // Five billion is beyond the 32-bit maximum of 2,147,483,647, so the experience must stay 64
    // bits wide in the field, the writer and the reader.
    level._iUserExp = 5'000'000'000LL;
    SaveGameData_UserLevel readLevel;
    ASSERT_TRUE(platform::FromJsonText(platform::ToJsonText(level), readLevel));
    EXPECT_EQ(readLevel._iUserExp, 5'000'000'000LL);

    // An empty list is written as an empty array, never left out.
    EXPECT_EQ(platform::ToJsonText(SaveGameData_QuestSeason{}),
              R"({"_iSeason":0,"_iKillCount_Normal_Season":0,"_iKillCount_Boss_Season":0,"_iKillCount_Special_Season":0,)"
              R"("_listAcquireRewardTier_Free_Season":[],"_listAcquireRewardTier_Battle_Season":[]})");
}

TEST(SaveRecordsTest, ANumberThatDoesNotFitItsFieldMakesThePartUnreadable) {
    struct Case {
        const char* text;
        // The lambdas below capture nothing and so convert to plain function pointers, which lets
        // one table mix different record types.
        bool (*read)(const char*, std::string*);
        const char* field;  // named in the reason; nullptr: the text reads
    };
    auto energy = [](const char* t, std::string* e) { SaveGameData_Energy r; return platform::FromJsonText(t, r, e); };
    auto level = [](const char* t, std::string* e) { SaveGameData_UserLevel r; return platform::FromJsonText(t, r, e); };
    auto progress = [](const char* t, std::string* e) { SaveGameData_Progress r; return platform::FromJsonText(t, r, e); };
    auto battle = [](const char* t, std::string* e) { SaveLocalData_Battle r; return platform::FromJsonText(t, r, e); };
    // Several values would look harmless if cut to 32 bits: 4294967298 would become 2 and
    // 4294967296 would become 0. 9223372036854775808 is one above the 64-bit maximum. A float ends
    // near 3.4028e38, so 3.4e38 reads and 3.5e38 does not.
    const Case cases[] = {
        {R"({"_iEnergy":3000000000})", energy, "_iEnergy"},
        {R"({"_iEnergy":-2147483649})", energy, "_iEnergy"},
        {R"({"_iEnergy":1e10})", energy, "_iEnergy"},
        {R"({"_iEnergy":2147483647})", energy, nullptr},
        {R"({"_iUserLv":4294967298})", level, "_iUserLv"},
        {R"({"_iUserExp":9223372036854775808})", level, "_iUserExp"},
        {R"({"_iUserExp":5000000000})", level, nullptr},
        {R"({"_listCommonStatLv":[1,4294967296]})", level, "_listCommonStatLv"},
        {R"({"_listSlimeLogBook":[{"_iNo":1,"_iState":99999999999}]})", progress, "_iState"},
        {R"({"_fRelicExp":1e39})", battle, "_fRelicExp"},
        {R"({"_fRelicExp":3.5e38})", battle, "_fRelicExp"},
        {R"({"_fRelicExp":3.4e38})", battle, nullptr},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(c.read(c.text, &error), c.field == nullptr) << c.text;
        if (c.field) {
            // The reason names the innermost field: a bad number within a list of objects gives
            // the object's field, a bad number in a plain list gives the list.
            EXPECT_NE(error.find(std::string("does not fit the field ") + c.field), std::string::npos) << error;
        }
    }
}

TEST(SaveRecordsTest, AValueOutOfItsRangeRefusesTheRunFileOrTheProgressPartAndNamesTheField) {
    // The stored fixtures and a run at the last number pass.
    SaveLocalData_Battle run;
    SaveGameData_Progress progress;
    std::string error;
    ASSERT_TRUE(ReadRecord(ReadFixture("save_local_battle.sav"), run, &error)) << error;
    ASSERT_TRUE(ReadRecord(ReadFixture("account_4_progress.json"), progress, &error)) << error;
    // The highest run number allowed is 2,000,000,000. The two used amounts have no such range and
    // accept the whole 32-bit span, negative values included.
    EXPECT_TRUE(ReadRecord(R"({"_iRunNo":2000000000,"_iUsedGold":-2147483648,"_iUsedCash":2147483647})", run, &error)) << error;
    EXPECT_TRUE(ReadRecord(R"({"_iLastSettledRun":2000000000})", progress, &error)) << error;

    // Each text is paired with the part of the message it must cause, field and value together.
    // These numbers all fit their fields, so only the range check can refuse them: 2147483647 is a
    // valid 32-bit number but too high for a run.
    const std::pair<const char*, const char*> badRuns[] = {
        {R"({"_iAcquireExp":-2000000000})", "_iAcquireExp -2000000000"},
        {R"({"_iAcquireGold":-1})", "_iAcquireGold -1"},
        {R"({"_iAcquireCash":-1})", "_iAcquireCash -1"},
        {R"({"_iKillNormal_Achieve":-5})", "_iKillNormal_Achieve -5"},
        {R"({"_iKillSpecial_Achieve":-5})", "_iKillSpecial_Achieve -5"},
        {R"({"_iKillBoss_Achieve":-5})", "_iKillBoss_Achieve -5"},
        {R"({"_iKillNormal_Season":-5})", "_iKillNormal_Season -5"},
        {R"({"_iKillBoss_Season":-5})", "_iKillBoss_Season -5"},
        {R"({"_iPlayTime_Achieve":-1})", "_iPlayTime_Achieve -1"},
        {R"({"_iRelicSelectCount":-1})", "_iRelicSelectCount -1"},
        {R"({"_iRunNo":-1})", "_iRunNo -1"},
        {R"({"_iRunNo":2147483647})", "_iRunNo 2147483647"},
        {R"({"_listUnlockSlimeNo":[3,0]})", "_listUnlockSlimeNo entry 0"},
        {R"({"_listAcquireMat":[{"_strNo":"42001","_iCount":-4}]})", "_listAcquireMat _iCount -4"},
    };
    for (const auto& [text, named] : badRuns) {
        // A fresh record with a marker of 9 is used for each text, so a partly applied read would
        // show even when the bad key is not the run number.
        SaveLocalData_Battle kept;
        kept._iRunNo = 9;
        error.clear();
        EXPECT_FALSE(ReadRecord(text, kept, &error)) << text;
        EXPECT_NE(error.find(named), std::string::npos) << text << ": " << error;
        EXPECT_EQ(kept._iRunNo, 9) << "a refused record leaves the target as it was";
    }
    // The limits from both sides: one below zero, one above the last allowed number, and the
    // largest value the field can hold.
    for (const char* text : {R"({"_iLastSettledRun":2147483647})", R"({"_iLastSettledRun":-1})",
                             R"({"_iLastSettledRun":2000000001})"}) {
        error.clear();
        EXPECT_FALSE(ReadRecord(text, progress, &error)) << text;
        EXPECT_NE(error.find("_iLastSettledRun"), std::string::npos) << error;
    }
}

TEST(SaveRecordsTest, MissingKeysKeepInitialValuesUnknownKeysAreIgnoredAndBadTextIsRefused) {
    SaveGameData_Progress progress;
    // A key that the record does not know is skipped together with its nested object, so a file
    // with additional fields stays readable.
    ASSERT_TRUE(platform::FromJsonText(R"({"_iFinalClearChapter":4,"_future":{"x":1},"_listTutorial":[1,-1]})", progress));
    EXPECT_EQ(progress._iFinalClearChapter, 4);
    EXPECT_TRUE(progress._listSlimeLogBook.empty());
    EXPECT_EQ(progress._listTutorial, (std::vector<int32_t>{1, -1}));

    SaveLocalData_Settings settings;
    // Fields start from the record's own initial values and not from zero, which is why an option
    // can be on when its key is absent.
    ASSERT_TRUE(platform::FromJsonText("{}", settings));
    EXPECT_EQ(settings._iOption_CameraShake, 1) << "camera shake is on in a new record";

    SaveGameData_Inven kept;
    // The one entry acts as a marker and the record is shared by all bad texts. The last text
    // fails only inside a list entry, so the list must not be replaced before the whole text has
    // been read.
    kept._listSaveData_Mat.push_back({"42001", 3, false});
    for (const char* bad : {"", "{", "[]", R"({"_listSaveData_Equip":[null]})", R"({"_listSaveData_Mat":"x"})",
                            R"({"_listSaveData_Mat":[{"_iCount":"many"}]})"}) {
        EXPECT_FALSE(platform::FromJsonText(bad, kept)) << bad;
        ASSERT_EQ(kept._listSaveData_Mat.size(), 1u) << "a refused text leaves the record as it was";
    }

    SaveLocalData_Etc etc;
    ASSERT_TRUE(platform::FromJsonText(ReadFixture("save_local_etc.sav"), etc));
    ASSERT_EQ(etc._listNewEquip.size(), 1u);
    EXPECT_EQ(etc._listNewEquip[0]->_iClass, 6);
}

TEST(SaveRecordsTest, AppDataFileNeverHoldsThePartVersions) {
    SaveLocalData_AppData app;
    app._bIntroCheck = true;
    app._listGameDataInfo = NewGameDataInfoList();
    // Set to a value that stands out, to prove that the versions are left out even when they are
    // filled. Reading this file back therefore cannot restore them.
    app._listGameDataInfo[3]._dSaveVersion = 17;
    const std::string text = platform::ToJsonText(app);
    EXPECT_EQ(text, R"({"_bIntroCheck":true,"_strPlatformType":"","_strPlatformID":"","_listNotifyGameOn":[]})");
}

TEST(SaveRecordsTest, MirrorCopiesRebuildListsWithNewEntries) {
    SaveGameData_Inven part;
    ASSERT_TRUE(platform::FromJsonText(ReadFixture("account_2_inven.json"), part));
    InGameData_Inven mirror;
    // The target comes first and the source second. The mirror holds its equipment by pointer, the
    // stored part by value, so the copy has to create an entry for each item.
    ChangeSaveData(mirror, part);
    ASSERT_EQ(mirror._listSaveData_Equip.size(), 7u);
    mirror._listSaveData_Equip[0]->_iLv = 13;

    SaveGameData_Inven out = part;
    ChangeSaveData(out, mirror);
    // Were the entries appended, the second call would leave 14 of them instead of 7.
    ChangeSaveData(out, mirror);  // twice: rebuilt, not appended
    EXPECT_EQ(out._listSaveData_Equip.size(), 7u);
    EXPECT_EQ(out._listSaveData_Equip[0]._iLv, 13);
    // The level was raised to 13 in the mirror only. The stored part keeps 12, which shows that
    // the mirror's entries do not point into it.
    EXPECT_EQ(part._listSaveData_Equip[0]._iLv, 12) << "the part changes only through a refresh";

    InGameData_Inven again;
    ChangeSaveData(again, out);
    // Separate objects mean that a change made through one mirror cannot reach another built from
    // the same part.
    EXPECT_NE(again._listSaveData_Equip[0], mirror._listSaveData_Equip[0]) << "new entry objects";

    InGameData_TimeReward reward;
    reward._listTimeReward_EquipMat.push_back(InGameData_Mat_Info::Create("42002", 6));
    // The copy constructor differs from ChangeSaveData: it copies the pointers, so changing an
    // entry through the copy also changes the original.
    InGameData_TimeReward copy(reward);
    EXPECT_EQ(copy._listTimeReward_EquipMat[0], reward._listTimeReward_EquipMat[0]) << "the copy shares entries";
}

}  // namespace
}  // namespace qm::test
