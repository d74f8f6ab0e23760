/*
 * Keeps the device settings, the app data and the ten server parts in memory and moves them
 * between files, JSON text and the server link. Init comes first: it reads the device files and
 * sets up the version list that decides which parts are downloaded. Downloaded parts are then
 * parsed one by one, and Init2 fills whatever is still missing or too short from the account model
 * and the tables. Configuration rows must be set before Init2 if the season check is to see them.
 * Uploads serialize the parts as they stand at that moment.
 */
#include "progress/ServerDataManager.hpp"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "foundation/GameDataDefine.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/localization/LocalizingManager.hpp"
#include "foundation/lookups/PlayerDataManager.hpp"
#include "foundation/tables/JsonData_Total.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/io/Device.hpp"
#include "platform/io/Files.hpp"
#include "progress/AccountClock.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/SaveRecordJson.hpp"

namespace qm {

namespace {

// Parses one record; null (with the reason) when the text is not a record of that type or holds
// a value out of its range.
template <typename T>
std::shared_ptr<T> ParseRecord(std::string_view text, std::string* error) {
    // The record is shared only after parsing and range checks have both passed, so a caller that
    // gets null can keep what it already holds.
    T value{};
    if (!ReadRecord(text, value, error)) return nullptr;
    return std::make_shared<T>(std::move(value));
}

template <typename T>
std::string JsonOf(const std::shared_ptr<T>& record) {
    // A part that does not exist becomes an empty string, not an empty JSON object.
    return record ? platform::ToJsonText(*record) : std::string();
}

// Takes the text only if all of it is one int32_t: "12" gives 12, while "12a", " 12", an empty
// text and a number too large all fail. After "12a" out already holds 12, so the result must be
// tested before out is used.
bool ParseInt(const std::string& text, int32_t& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    auto [ptr, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && ptr == last && !text.empty();
}

bool ParseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    // strtod stops at the first character it cannot use, so an end short of the text's length
    // means trailing characters: "50" is taken and "50%" is refused.
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

std::string Text(const platform::DateTime& t) { return AccountClock::Write(t); }

}  // namespace

// Gives one entry per save type, with version 0. Any positive version reported by the server is
// newer than that, so a fresh list leads to a download of every such part.
std::vector<SaveGameDataInfo> NewGameDataInfoList() {
    std::vector<SaveGameDataInfo> list;
    for (int32_t t = 0; t < static_cast<int32_t>(SaveDataType::END); ++t) list.push_back({t, 0});
    return list;
}

ServerDataManager::~ServerDataManager() = default;

void ServerDataManager::Awake() {
    SetThis();
    // The hook outlives this call, so it holds a Ref and tests it each time it runs; with no
    // object behind it the language is an empty string.
    platform::Ref<ServerDataManager> self(this);
    LocalizingManager::_getLanguage = [self]() -> std::string { return self ? self->Language() : std::string(); };
}

void ServerDataManager::OnDestroy() {
    // Only the instance that is currently registered clears the pointer and the hook. If another
    // instance has taken its place, that one's registration must survive this destruction.
    if (_this.get() != this) return;
    _this.reset();
    LocalizingManager::_getLanguage = nullptr;
}

void ServerDataManager::ApplySoundSwitches(bool music, bool sound) {
    AudioManager* audio = AudioManager::_this.get();
    // An audio manager belonging to another world is left alone, so settings in one world do not
    // switch the sound of another.
    if (!audio || &audio->world() != &world()) return;
    audio->IsMusicOn(music);
    audio->IsSoundOn(sound);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] device settings and app data
// ---------------------------------------------------------------------------------------------

void ServerDataManager::Init() {
    // Loading comes before the defaults, because the steps below only fill what the files did not
    // supply.
    LoadData();
    if (!_saveLocalData_AppData) {
        _saveLocalData_AppData = std::make_shared<SaveLocalData_AppData>();
        _saveLocalData_AppData->_listGameDataInfo = NewGameDataInfoList();
    }
    // The app data file never holds versions, so a record just read from it arrives with an empty
    // list and starts again from version 0.
    if (_saveLocalData_AppData->_listGameDataInfo.empty())
        _saveLocalData_AppData->_listGameDataInfo = NewGameDataInfoList();
    // Without a settings record everything starts switched on except the resolution, which starts
    // at half.
    if (!_saveLocalData_Settings) {
        auto s = std::make_shared<SaveLocalData_Settings>();
        s->_iOption_HighEffect = 1;
        s->_iOption_Shadow = 1;
        s->_iOption_Resolution = 0;
        s->_iOption_Sound_Bg = 1;
        s->_iOption_Sound_FX = 1;
        s->_iOption_CameraShake = 1;
        _saveLocalData_Settings = std::move(s);
    }
    // This also covers a settings file that was read but names no language. A Korean device gets
    // "ko" and every other one "en".
    if (_saveLocalData_Settings->_strOption_Language.empty())
        _saveLocalData_Settings->_strOption_Language =
            world().Get<platform::Device>().systemLanguage() == "Korean" ? "ko" : "en";
    // Only the exact value 1 counts as on; any other number in the file switches the channel off.
    if (_actionApplySoundSwitches)
        _actionApplySoundSwitches(_saveLocalData_Settings->_iOption_Sound_Bg == 1,
                                  _saveLocalData_Settings->_iOption_Sound_FX == 1);
}

void ServerDataManager::LoadData() {
    ReadFile(kFileLocalAppData, SaveDataType::LOCAL_APPDATA);
    ReadFile(kFileLocalSettings, SaveDataType::LOCAL_SETTINGS);
}

void ServerDataManager::ReadFile(std::string_view strFileName, SaveDataType type) {
    // Only the two records owned by this store are read here; other types return without touching
    // anything.
    if (type != SaveDataType::LOCAL_APPDATA && type != SaveDataType::LOCAL_SETTINGS) return;
    auto& files = world().Get<platform::PersistentFiles>();
    // A missing, unreadable or malformed file leaves the record in memory as it was, while an
    // empty file drops it. At start-up both end in a null record, which Init replaces with
    // defaults.
    if (!files.Exists(strFileName)) return;
    auto text = files.ReadAllText(strFileName);
    if (!text) {
        platform::LogWarning("ServerDataManager: {} could not be read; it counts as absent", strFileName);
        return;
    }
    if (text->empty()) {
        // An empty file yields no record: Init builds the defaults.
        if (type == SaveDataType::LOCAL_APPDATA)
            _saveLocalData_AppData.reset();
        else
            _saveLocalData_Settings.reset();
        return;
    }
    // Both branches return on success, so the warning below is reached only when the text was
    // refused, and error then holds the reason.
    std::string error;
    if (type == SaveDataType::LOCAL_APPDATA) {
        if (auto r = ParseRecord<SaveLocalData_AppData>(*text, &error)) {
            _saveLocalData_AppData = std::move(r);
            return;
        }
    } else if (auto r = ParseRecord<SaveLocalData_Settings>(*text, &error)) {
        _saveLocalData_Settings = std::move(r);
        return;
    }
    platform::LogWarning("ServerDataManager: {} is not readable ({}); it counts as absent", strFileName, error);
}

// Writes the whole record and returns false if the write fails, if the record does not exist yet,
// or for a type that has no file here.
bool ServerDataManager::SaveLocalData(SaveDataType type) {
    if (type == SaveDataType::LOCAL_SETTINGS && _saveLocalData_Settings)
        return WriteFile(kFileLocalSettings, platform::ToJsonText(*_saveLocalData_Settings));
    if (type == SaveDataType::LOCAL_APPDATA && _saveLocalData_AppData)
        return WriteFile(kFileLocalAppData, platform::ToJsonText(*_saveLocalData_AppData));
    return false;
}

bool ServerDataManager::WriteFile(std::string_view strFileName, std::string_view strJson) {
    // Temporary file then rename: a failure part way keeps the previous file whole.
    auto status = world().Get<platform::PersistentFiles>().WriteAllText(strFileName, strJson);
    if (!status) platform::LogWarning("ServerDataManager: {} not written: {}", strFileName, status.error);
    return status.ok;
}

bool ServerDataManager::IsClientLoginData() const {
    return _saveLocalData_AppData && !_saveLocalData_AppData->_strPlatformID.empty();
}

// Asks the device for its id. This is not the _strPlatformID stored in the app data, which is what
// IsClientLoginData looks at.
std::string ServerDataManager::GetPlatformID() const { return world().Get<platform::Device>().uniqueDeviceId(); }

const std::string& ServerDataManager::Language() const {
    // The function returns a reference, so the answer for missing settings must be an object that
    // outlives the call. A reference into the settings record ends with that record, so a caller
    // that keeps the language should copy it.
    static const std::string none;
    return _saveLocalData_Settings ? _saveLocalData_Settings->_strOption_Language : none;
}

void ServerDataManager::Language(const std::string& code) {
    // Changes the record in memory only; SaveLocalData with LOCAL_SETTINGS is what puts it in the
    // file. Without a settings record the call has no effect.
    if (_saveLocalData_Settings) _saveLocalData_Settings->_strOption_Language = code;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] save parts
// ---------------------------------------------------------------------------------------------

bool ServerDataManager::SetSaveGameData(int32_t iType, std::string_view strData) {
    // A type outside the server parts is refused quietly: no fault is recorded and sign-in is not
    // stopped.
    if (iType < 0 || iType >= kServerPartCount) return false;
    // This is the reason reported for an empty download, which is never parsed. A failed parse
    // replaces it with its own.
    std::string error = "empty text";
    bool taken = false;
    if (!strData.empty()) {
        // The record type comes from the field itself, so each case below names only the
        // destination. The field is replaced only after a successful parse, and a part held
        // earlier survives a bad download.
        auto take = [&](auto& field) {
            using Record = typename std::decay_t<decltype(field)>::element_type;
            if (auto r = ParseRecord<Record>(strData, &error)) {
                field = std::move(r);
                taken = true;
            }
        };
        switch (static_cast<SaveDataType>(iType)) {
            case SaveDataType::NORMAL: take(_saveGameDataNormal); break;
            case SaveDataType::ENERGY: take(_saveGameDataEnergy); break;
            case SaveDataType::INVEN: take(_saveGameDataInven); break;
            case SaveDataType::CHARACTER: take(_saveGameDataCharacter); break;
            case SaveDataType::PROGRESS: take(_saveGameDataProgress); break;
            case SaveDataType::ACHIEVEMENT: take(_saveGameDataAcheivement); break;
            case SaveDataType::USER_LEVEL: take(_saveGameDataUserLevel); break;
            case SaveDataType::TIME_REWARD: take(_saveGameDataTimeReward); break;
            case SaveDataType::QUEST_SEASON: take(_saveGameDataQuestSeason); break;
            case SaveDataType::PURCHASE: take(_saveGameDataPurchase); break;
            default: break;
        }
    }
    if (taken) return true;
    // The server holds this part: building defaults now would upload them over its copy.
    downloadFault_ = true;
    platform::LogError("ServerDataManager: save part {} could not be used ({}); sign-in stops", iType, error);
    // The link gets the part number and the reason and takes over from here; the false result
    // tells the caller that the part was not taken.
    if (link_)
        link_->StopSignIn_RetryOrQuit(iType, error);
    else
        platform::LogError("ServerDataManager: no server client to offer a retry");
    return false;
}

std::string ServerDataManager::PartJson(SaveDataType type) const {
    // Types other than the ten server parts give an empty string, as does a part that has not been
    // created yet.
    switch (type) {
        case SaveDataType::NORMAL: return JsonOf(_saveGameDataNormal);
        case SaveDataType::ENERGY: return JsonOf(_saveGameDataEnergy);
        case SaveDataType::INVEN: return JsonOf(_saveGameDataInven);
        case SaveDataType::CHARACTER: return JsonOf(_saveGameDataCharacter);
        case SaveDataType::PROGRESS: return JsonOf(_saveGameDataProgress);
        case SaveDataType::ACHIEVEMENT: return JsonOf(_saveGameDataAcheivement);
        case SaveDataType::USER_LEVEL: return JsonOf(_saveGameDataUserLevel);
        case SaveDataType::TIME_REWARD: return JsonOf(_saveGameDataTimeReward);
        case SaveDataType::QUEST_SEASON: return JsonOf(_saveGameDataQuestSeason);
        case SaveDataType::PURCHASE: return JsonOf(_saveGameDataPurchase);
        default: return {};
    }
}

SetGameDataInfo2 ServerDataManager::GetSaveGameData(SaveDataType type) const {
    // The part is serialized as it stands. For a part with a runtime mirror, the ChangeSaveData
    // call towards the part must come first, or the upload carries the older values.
    return {std::to_string(static_cast<int32_t>(type)), PartJson(type)};
}

void ServerDataManager::SaveDataToServer(std::vector<SetGameDataInfo2> list) {
    SaveDataToServer(std::move(list), nullptr);
}

void ServerDataManager::SaveDataToServer(std::vector<SetGameDataInfo2> list, std::function<void(bool)> actionSaveFinish) {
    // Without a link the completion is not called at all, neither with true nor with false.
    if (!link_) {
        platform::LogWarning("ServerDataManager: no server client; an upload of {} parts is dropped", list.size());
        return;
    }
    link_->Send_SetGameData(std::move(list), std::move(actionSaveFinish), false);
}

void ServerDataManager::SaveDataToServer(std::vector<SetGameDataInfo2> list, std::function<void(bool)> actionSaveFinish,
                                         std::function<void()> actionRefused) {
    // As in the overload above, a missing link ends the call here, and neither the completion nor
    // the refusal is called.
    if (!link_) {
        platform::LogWarning("ServerDataManager: no server client; an upload of {} parts is dropped", list.size());
        return;
    }
    link_->Send_SetGameDataRefusable(std::move(list), std::move(actionSaveFinish), std::move(actionRefused));
}

// ---------------------------------------------------------------------------------------------
// [SECTION] part versions
// ---------------------------------------------------------------------------------------------

SaveGameDataInfo* ServerDataManager::FindGameDataInfo(int32_t iType) {
    // The result points into the version list, so it must not be kept across a change to the list
    // or a replacement of the app data. Null means there is no app data or no entry for the type.
    if (!_saveLocalData_AppData) return nullptr;
    for (auto& info : _saveLocalData_AppData->_listGameDataInfo)
        if (info._iSaveType == iType) return &info;
    return nullptr;
}

std::vector<int32_t> ServerDataManager::GetPartsToDownload(
    const std::vector<std::pair<int32_t, double>>& serverVersions) const {
    std::vector<int32_t> out;
    for (auto [type, version] : serverVersions) {
        // Version 0 is never fetched. If such a part is not held already, it stays null and
        // CompleteParts builds its defaults.
        if (version == 0) continue;
        // The const_cast only allows the non-const lookup to be reused; the entry is read and not
        // changed.
        auto* info = const_cast<ServerDataManager*>(this)->FindGameDataInfo(type);
        // Only a strictly newer version is fetched. With 0 recorded and 3 on the server the part
        // is listed; once it has been taken and 3 is recorded, it no longer is.
        if (info && version > info->_dSaveVersion) out.push_back(type);
    }
    return out;
}

bool ServerDataManager::OnGameDataDownloaded(int32_t iType, double dVersion, std::string_view strData) {
    bool taken = SetSaveGameData(iType, strData);
    if (taken) {
        // The version is recorded only for a part that was taken, so a retry downloads it again.
        if (auto* info = FindGameDataInfo(iType)) {
            info->_iSaveType = iType;
            info->_dSaveVersion = dVersion;
        }
    }
    SaveLocalData(SaveDataType::LOCAL_APPDATA);
    return taken;
}

void ServerDataManager::OnGameDataSaved(const std::vector<std::pair<int32_t, double>>& versions) {
    // Recording the versions the server gave to an upload keeps GetPartsToDownload from listing
    // the parts this device has just sent.
    for (auto [type, version] : versions)
        if (auto* info = FindGameDataInfo(type)) info->_dSaveVersion = version;
    SaveLocalData(SaveDataType::LOCAL_APPDATA);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] completion of the parts at sign-in
// ---------------------------------------------------------------------------------------------

bool ServerDataManager::Init2() {
    // The start amounts, daily limits and chapter lists come from the account model, so without it
    // no part is touched. Downloads must be finished before this runs, because any part still null
    // is given defaults.
    auto* account = GameDataManager::_this.get();
    if (!account) {
        platform::LogError("ServerDataManager: Init2 needs the account model");
        return false;
    }
    CompleteParts(*account);
    return true;
}

void ServerDataManager::CompleteParts(const GameDataManager& account) {
    // The time is read once, so all stamps written in this pass agree. The steps depend on their
    // order: the later ones use parts that the earlier ones created without testing them for null
    // again.
    const platform::DateTime now = AccountClock::Now();
    const platform::DateTime login = AccountClock::LoginTime();
    // Holding the shared pointer keeps the tables alive while step 2 works with pointers to their
    // rows. It may be null, and the steps that need tables then do nothing.
    const std::shared_ptr<const JsonData_Total> tables = account.Tables();

    // 1. INVEN: the starter weapon when no weapon is owned.
    if (!_saveGameDataInven) _saveGameDataInven = std::make_shared<SaveGameData_Inven>();
    auto& equip = _saveGameDataInven->_listSaveData_Equip;
    // Equip part 1 marks a weapon. An inventory that holds other items but no weapon therefore
    // gets the starter too, already in use and at level 1.
    if (std::none_of(equip.begin(), equip.end(), [](const auto& e) { return e._iEquipPart == 1; }))
        equip.push_back({"41010101", 101, 1, 1, 1, true, 0});

    // 2. CHARACTER: the default character for an empty list; level 0 becomes 1.
    if (!_saveGameDataCharacter) _saveGameDataCharacter = std::make_shared<SaveGameData_Character>();
    auto& chars = _saveGameDataCharacter->_listChar;
    if (chars.empty()) {
        std::vector<const CharacterData*> list;
        // The lookup manager's list is preferred. Without it the open rows are collected from the
        // table and sorted by Order, and rows with equal Order keep their table order.
        if (auto* players = PlayerDataManager::_this.get()) {
            list = players->GetPlayerNormalDataList();
        } else if (tables) {
            for (const auto& row : tables->listCharacterData)
                if (row.Is_Open == 1) list.push_back(&row);
            std::stable_sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->Order < b->Order; });
        }
        // The first row marked as default becomes the character in use, at level 1. With no such
        // row the list stays empty and only the error is logged.
        auto it = std::find_if(list.begin(), list.end(), [](auto* row) { return row->Default == 1; });
        if (it != list.end())
            chars.push_back({(*it)->No, true, 1});
        else
            platform::LogError("ServerDataManager: no default character row; the account has no character");
    } else {
        for (auto& c : chars)
            if (c._iLv == 0) c._iLv = 1;
    }

    // 3. NORMAL.
    if (!_saveGameDataNormal) {
        // The starting gold and cash are given only when the part is created. The purchase totals
        // stay 0, since nothing was received through a reward.
        _saveGameDataNormal = std::make_shared<SaveGameData_Normal>();
        _saveGameDataNormal->_iGold = account._iStartCoin;
        _saveGameDataNormal->_iCash = account._iStartJewel;
    }

    // 4. PROGRESS.
    auto refillDaily = [&](SaveGameData_Progress& p) {
        // Sets the counts to the account's daily limits instead of adding to them, so running it
        // twice in one pass gives the same result as running it once.
        p._iChallenge_TimeAttackCount = account._iTimeAttack;
        p._iChallenge_DailyDungeon = account._iDailyDungeon;
        p._iReviveAd = account._iReviveAd;
        p._iStageFinishAd = account._iStageFinishAd;
    };
    if (!_saveGameDataProgress) {
        _saveGameDataProgress = std::make_shared<SaveGameData_Progress>();
        refillDaily(*_saveGameDataProgress);
        _saveGameDataProgress->_strLastLoginTime = Text(login);
        _saveGameDataProgress->_iReviewState = 0;
        // The stamp lies in the future: a part created at noon on the 1st gets noon on the 4th.
        _saveGameDataProgress->_strReviewLastRequestTime = Text(now.AddHours(72));
    } else {
        // A part without a login time gets its daily counts here, whatever the day comparison in
        // step 14 decides.
        if (_saveGameDataProgress->_strLastLoginTime.empty()) refillDaily(*_saveGameDataProgress);
        if (_saveGameDataProgress->_strReviewLastRequestTime.empty())
            _saveGameDataProgress->_strReviewLastRequestTime = Text(now.AddHours(72));
    }
    auto& progress = *_saveGameDataProgress;

    // 5. Tutorial list: 26 entries for a new list, cut to 25 at the next sign-in.
    auto& tut = progress._listTutorial;
    if (tut.empty()) {
        tut.assign(26, -1);
    } else if (tut.size() < 25) {
        // Existing entries keep their places, and the added ones are -1, which means not done.
        tut.resize(26, -1);
    } else if (tut.size() > 25) {
        tut.resize(25);
    }

    // 6. Monster log book: one entry per number; a taken reward wins.
    auto& book = progress._listSlimeLogBook;
    for (std::size_t i = 0; i < book.size(); ++i) {
        const int32_t no = book[i]._iNo;
        // The later duplicates are searched for state 3 before they are erased, or a reward
        // already taken could be offered again. For example, number 5 in state 1, number 7 in
        // state 1 and number 5 in state 3 become 5 in state 3 and 7 in state 1. If no duplicate
        // has state 3, the first entry's state stays.
        bool taken = book[i]._iState == 3;
        for (std::size_t j = i + 1; j < book.size(); ++j)
            if (book[j]._iNo == no && book[j]._iState == 3) taken = true;
        if (taken) book[i]._iState = 3;
        // Only entries behind position i are erased, so the index stays valid and the first entry
        // of each number keeps its place.
        book.erase(std::remove_if(book.begin() + static_cast<std::ptrdiff_t>(i) + 1, book.end(),
                                  [no](const auto& e) { return e._iNo == no; }),
                   book.end());
    }

    // 7. ENERGY.
    if (!_saveGameDataEnergy) {
        _saveGameDataEnergy = std::make_shared<SaveGameData_Energy>();
        _saveGameDataEnergy->_iEnergy = account._iStartEnergy;
        _saveGameDataEnergy->_iPurchaseEnergyAd = account._iPurchaseEnergyAd;
    }

    // 8. USER_LEVEL: one talent level per talent row.
    if (!_saveGameDataUserLevel) {
        _saveGameDataUserLevel = std::make_shared<SaveGameData_UserLevel>();
        _saveGameDataUserLevel->_iUserLv = 1;
    }
    // Level 0 is not a real level, so it is worked out again from the saved experience. A part
    // created just above already has level 1 and skips this.
    if (_saveGameDataUserLevel->_iUserLv == 0)
        _saveGameDataUserLevel->_iUserLv = account.GetUserLv(_saveGameDataUserLevel->_iUserExp);
    // The list only grows: 3 saved levels with 5 talent rows gain two zeros, and a longer list is
    // not cut. Without tables the count is 0 and nothing changes.
    const std::size_t talents = tables ? tables->listCharacterTalentData.size() : 0;
    if (_saveGameDataUserLevel->_listCommonStatLv.size() < talents)
        _saveGameDataUserLevel->_listCommonStatLv.resize(talents, 0);

    // 9. TIME_REWARD.
    if (!_saveGameDataTimeReward) _saveGameDataTimeReward = std::make_shared<SaveGameData_TimeReward>();

    // 10. PURCHASE.
    if (_saveGameDataPurchase) {
        auto& p = *_saveGameDataPurchase;
        // The field holds a sale number or "-1". Text with a colon, such as a clock time, is
        // neither, so it is reset to none.
        if (p._strProductPurchase_Limit.find(':') != std::string::npos) p._strProductPurchase_Limit = "-1";
        if (p._strProductPurchase_DailyTime.empty()) p._strProductPurchase_DailyTime = Text(now);
        if (p._strProductPurchase_WeeklyTime.empty()) p._strProductPurchase_WeeklyTime = Text(now);
        // The normal ad time starts a full 24 hours back, while the special one starts at the
        // current time. The branch for a new part uses the same values.
        if (p._strPurchaseEquipNormalAdTime.empty()) p._strPurchaseEquipNormalAdTime = Text(now.AddHours(-24));
        if (p._strPurchaseEquipSpecialAdTime.empty()) p._strPurchaseEquipSpecialAdTime = Text(now);
    } else {
        _saveGameDataPurchase = std::make_shared<SaveGameData_Purchase>();
        auto& p = *_saveGameDataPurchase;
        p._strPurchaseEquipNormalAdTime = Text(now.AddHours(-24));
        p._strPurchaseEquipSpecialAdTime = Text(now);
        p._strProductPurchase_DailyTime = Text(now);
        p._strProductPurchase_WeeklyTime = Text(now);
        p._strProductPurchase_Limit = "-1";
    }

    // 11. Time-limited products: a start time for every limited product without one.
    if (tables) {
        auto& limited = _saveGameDataPurchase->_listShopProductTimeLimitData;
        for (const auto& row : tables->listShopProductData) {
            // Products without a time limit need no start time and get no entry.
            if (!(row.Time_Limit > 0)) continue;
            // A product that already has an entry keeps its start time; writing a new one at each
            // sign-in would restart its limited period every time.
            bool known = std::any_of(limited.begin(), limited.end(),
                                     [&](const auto& e) { return e._strProductNo == row.Product_No; });
            if (!known) limited.push_back({row.Product_No, Text(now)});
        }
    }

    // 12. ACHIEVEMENT: per-chapter lists padded to the chapter table.
    const std::size_t n = account.GetChapterDataList(1).size();
    const std::size_t h = account.GetChapterDataList(2).size();
    if (!_saveGameDataAcheivement) _saveGameDataAcheivement = std::make_shared<SaveGameData_Achievement>();
    auto& ach = *_saveGameDataAcheivement;
    // The lists only grow, so results already saved stay at their chapter's position. A missing
    // clear time is -1, because 0 would read as a time in seconds, while a missing stage is 0.
    if (ach._listChapterClear_Time_S_Achieve.size() < n) ach._listChapterClear_Time_S_Achieve.resize(n, -1);
    if (ach._listChapterClear_Stage_Achieve.size() < n) ach._listChapterClear_Stage_Achieve.resize(n, 0);
    if (ach._listChapterClear_Stage_Achieve_Hell.size() < h) ach._listChapterClear_Stage_Achieve_Hell.resize(h, 0);

    // 13. QUEST_SEASON.
    if (!_saveGameDataQuestSeason) _saveGameDataQuestSeason = std::make_shared<SaveGameData_QuestSeason>();

    // 14. Daily reset at sign-in.
    if (AccountClock::IsLaterDay(now, AccountClock::Read(progress._strLastLoginTime))) {
        // The daily limits live in two parts, and steps 4 and 7 have made sure that both exist.
        refillDaily(progress);
        _saveGameDataEnergy->_iPurchaseEnergyAd = account._iPurchaseEnergyAd;
    }
    // This must follow the comparison above. Written earlier, it would replace the previous
    // sign-in's time and the new day would go unnoticed.
    progress._strLastLoginTime = Text(login);

    // 15. A new season empties the season's counters and claimed tiers.
    if (const ConfigData* row = FindConfigData(ConfigDataType::SEASON_PACK)) {
        auto& season = *_saveGameDataQuestSeason;
        // The row is found only inside its time window, so the saved season stays untouched
        // between seasons. With season 3 saved and "4" in the row, the counters and claimed tiers
        // are emptied and 4 is stored. A new part holds season 0 and takes the running season's
        // number the same way.
        if (row->_strValue1 != std::to_string(season._iSeason)) {
            int32_t value = 0;
            // The number is parsed before anything is cleared, so an unreadable row cannot cost
            // the player the season's progress.
            if (ParseInt(row->_strValue1, value)) {
                season._iSeason = value;
                season._iKillCount_Normal_Season = 0;
                season._iKillCount_Boss_Season = 0;
                season._iKillCount_Special_Season = 0;
                season._listAcquireRewardTier_Free_Season.clear();
                season._listAcquireRewardTier_Battle_Season.clear();
                // The upload comes last, so it carries the emptied season together with the
                // purchase part as steps 10 and 11 completed it.
                SaveDataToServer({GetSaveGameData(SaveDataType::QUEST_SEASON), GetSaveGameData(SaveDataType::PURCHASE)});
            } else {
                platform::LogWarning("ServerDataManager: season row value '{}' is not a number; ignored", row->_strValue1);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] configuration rows
// ---------------------------------------------------------------------------------------------

void ServerDataManager::SetConfigData(const ConfigData& row) {
    // At most one row is held per type. A later row of the same type overwrites the values of the
    // first, which lets FindConfigData stop at its first match.
    auto held = std::find_if(_listConfigData.begin(), _listConfigData.end(),
                             [&](const ConfigData& c) { return c._iType == row._iType; });
    if (held != _listConfigData.end()) {
        held->_strEndTime = row._strEndTime;
        held->_strStartTime = row._strStartTime;
        held->_strValue1 = row._strValue1;
        held->_strValue2 = row._strValue2;
    } else {
        _listConfigData.push_back(row);
    }
    // Only the four boost types have a factor to set; for other types the work ends once the row
    // is stored.
    float* factor = nullptr;
    switch (static_cast<ConfigDataType>(row._iType)) {
        case ConfigDataType::COIN_BOOST: factor = &GameDataDefine::_gCoinBoostValue; break;
        case ConfigDataType::MAT_BOOST: factor = &GameDataDefine::_gMaterialBoostValue; break;
        case ConfigDataType::EQUIP_BOOST: factor = &GameDataDefine::_gEquipBoostValue; break;
        case ConfigDataType::EXP_BOOST: factor = &GameDataDefine::_gExpBoostValue; break;
        default: return;
    }
    // The row gives the boost in percent: "150" becomes a factor of 1.5 and "100" leaves amounts
    // as they are. Unreadable text keeps the factor set before.
    double value = 0;
    if (ParseNumber(row._strValue1, value))
        *factor = static_cast<float>(value / 100.0);
    else
        platform::LogWarning("ServerDataManager: boost row value '{}' is not a number; the factor stays", row._strValue1);
}

const ConfigData* ServerDataManager::FindConfigData(ConfigDataType type) const {
    auto it = std::find_if(_listConfigData.begin(), _listConfigData.end(),
                           [&](const ConfigData& c) { return c._iType == static_cast<int32_t>(type); });
    if (it == _listConfigData.end()) return nullptr;
    const platform::DateTime now = AccountClock::Now();
    // The window includes its start and excludes its end, so a row ending at 12:00 is already gone
    // at 12:00. The pointer leads into the list, and SetConfigData may move the rows when it adds
    // one, so it should not be kept.
    return it->StartTime() <= now && now < it->EndTime() ? &*it : nullptr;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] mail list holder
// ---------------------------------------------------------------------------------------------

void ServerDataManager::DeleteMail(const std::shared_ptr<MailData>& mail) {
    // Compares the pointers, not the contents: another object with the same mail number is not
    // found, and the list then stays as it is.
    auto it = std::find(_listMail.begin(), _listMail.end(), mail);
    if (it != _listMail.end()) _listMail.erase(it);
}

void ServerDataManager::DeleteMail(const std::string& strMailNo) {
    // Removes the first mail with this number and passes over null entries. An unknown number
    // changes nothing.
    auto it = std::find_if(_listMail.begin(), _listMail.end(),
                           [&](const auto& m) { return m && m->_strMailNo == strMailNo; });
    if (it != _listMail.end()) _listMail.erase(it);
}

}  // namespace qm
