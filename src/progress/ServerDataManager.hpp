#pragma once
// ServerDataManager: the save store. It holds the ten save parts as downloaded and as handed back
// to the server (the account model shares the very same record objects after Init2), the server's
// configuration rows, the part version list, and the device settings and app-data records with
// their files.
//
// Failure: a part the server listed that arrives empty or unreadable is not replaced by defaults;
// the store remembers the fault, leaves the held record as it was, and sends sign-in to the
// server layer's retry-or-quit path. A device file that does not parse counts as absent (logged).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/Manager.hpp"
#include "foundation/tables/RewardRows.hpp"
#include "platform/core/Component.hpp"
#include "progress/MailData.hpp"
#include "progress/SaveDataType.hpp"
#include "progress/SaveGameData.hpp"
#include "progress/SaveLocalData.hpp"
#include "progress/SaveServerLink.hpp"

namespace qm {

class GameDataManager;


class ServerDataManager : public Manager<ServerDataManager> {
public:
    std::shared_ptr<SaveLocalData_AppData> _saveLocalData_AppData;
    std::shared_ptr<SaveLocalData_Settings> _saveLocalData_Settings;
    std::vector<std::shared_ptr<MailData>> _listMail;
    std::vector<ConfigData> _listConfigData;
    // Absent (null) until downloaded or created by Init2.
    std::shared_ptr<SaveGameData_Normal> _saveGameDataNormal;
    std::shared_ptr<SaveGameData_Energy> _saveGameDataEnergy;
    std::shared_ptr<SaveGameData_Inven> _saveGameDataInven;
    std::shared_ptr<SaveGameData_Character> _saveGameDataCharacter;
    std::shared_ptr<SaveGameData_Progress> _saveGameDataProgress;
    std::shared_ptr<SaveGameData_Achievement> _saveGameDataAcheivement;
    std::shared_ptr<SaveGameData_UserLevel> _saveGameDataUserLevel;
    std::shared_ptr<SaveGameData_TimeReward> _saveGameDataTimeReward;
    std::shared_ptr<SaveGameData_QuestSeason> _saveGameDataQuestSeason;
    std::shared_ptr<SaveGameData_Purchase> _saveGameDataPurchase;

    // Called with (music on, sound effects on) at Init, after the audio manager's own start, so
    // the settings file's switches win. By default it switches the audio manager of this World.
    std::function<void(bool, bool)> _actionApplySoundSwitches = [this](bool music, bool sound) {
        ApplySoundSwitches(music, sound);
    };

    ~ServerDataManager() override;
    // Stores _this and becomes the source of the texts' language (LocalizingManager).
    void Awake() override;
    void OnDestroy() override;

    // The server client used for uploads and for stopping a sign-in; null for none (uploads are
    // then dropped with a warning). The link removes itself before it goes.
    void SetServerLink(SaveServerLink* link) { link_ = link; }
    SaveServerLink* GetServerLink() const { return link_; }

    // ---- device settings and app data
    // Title start: reads both files, builds defaults for what is missing, applies the sound
    // switches. Writes nothing.
    void Init();
    void LoadData();
    // Reads one device file of this store (LOCAL_APPDATA or LOCAL_SETTINGS) into its record.
    void ReadFile(std::string_view strFileName, SaveDataType type);
    // Writes LOCAL_SETTINGS or LOCAL_APPDATA to its file; other types write nothing. False when
    // the write failed (the record and the previous file stay as they were).
    bool SaveLocalData(SaveDataType type);
    bool WriteFile(std::string_view strFileName, std::string_view strJson);
    bool IsClientLoginData() const;
    // The device's unique id, the guest's platform id.
    std::string GetPlatformID() const;
    const std::string& Language() const;
    void Language(const std::string& code);
    SaveLocalData_AppData& GetAppData() { return *_saveLocalData_AppData; }
    SaveLocalData_Settings& GetSettingData() { return *_saveLocalData_Settings; }

    // ---- save parts
    // One downloaded part. For 0 to 9 the text replaces the held record. An empty or unreadable
    // text is a failed download: the record stays, the fault is kept for this sign-in and the
    // server layer's retry-or-quit path is taken. Returns whether the part was taken.
    bool SetSaveGameData(int32_t iType, std::string_view strData);
    // True when a download of this sign-in could not be used; InitData then builds nothing.
    bool HasDownloadFault() const { return downloadFault_; }
    // A new sign-in attempt (after the server layer's retry) starts without the fault.
    void ClearDownloadFault() { downloadFault_ = false; }

    // Completes every part once per sign-in (defaults, repairs, the daily reset, a new season).
    // Needs the account model for its settings and lookups; false when there is none.
    bool Init2();

    // The upload item of the held record as it is (no mirror refresh): empty data outside 0 to 9
    // and for an absent record.
    SetGameDataInfo2 GetSaveGameData(SaveDataType type) const;
    void SaveDataToServer(std::vector<SetGameDataInfo2> list);
    void SaveDataToServer(std::vector<SetGameDataInfo2> list, std::function<void(bool)> actionSaveFinish);
    // The refusal is called if the server refuses the save with no retry on offer.
    void SaveDataToServer(std::vector<SetGameDataInfo2> list, std::function<void(bool)> actionSaveFinish,
                          std::function<void()> actionRefused);

    // ---- part versions (the server layer runs the sign-in against these)
    // The parts to download from a CHECK_GAMEDATA list of (type, version): version not 0, an
    // entry of that type exists, and the version is above the entry's.
    std::vector<int32_t> GetPartsToDownload(const std::vector<std::pair<int32_t, double>>& serverVersions) const;
    // A GET_GAMEDATA reply: records the version, passes the text on and writes the app-data
    // file. Returns what SetSaveGameData returned.
    bool OnGameDataDownloaded(int32_t iType, double dVersion, std::string_view strData);
    // A confirmed SET_GAMEDATA reply's (type, version) list.
    void OnGameDataSaved(const std::vector<std::pair<int32_t, double>>& versions);
    SaveGameDataInfo* FindGameDataInfo(int32_t iType);

    // ---- configuration rows
    void SetConfigData(const ConfigData& row);
    // The row of that type, only while start <= now < end.
    const ConfigData* FindConfigData(ConfigDataType type) const;

    // ---- mail list holder
    const std::vector<std::shared_ptr<MailData>>& GetMailList() const { return _listMail; }
    void SetMailList(std::vector<std::shared_ptr<MailData>> list) { _listMail = std::move(list); }
    void DeleteMail(const std::shared_ptr<MailData>& mail);
    void DeleteMail(const std::string& strMailNo);

    // ---- accessors
    std::shared_ptr<SaveGameData_Normal> GetSaveGameData_Normal() const { return _saveGameDataNormal; }
    std::shared_ptr<SaveGameData_Energy> GetSaveGameData_Energy() const { return _saveGameDataEnergy; }
    std::shared_ptr<SaveGameData_Inven> GetSaveGameData_Inven() const { return _saveGameDataInven; }
    std::shared_ptr<SaveGameData_Character> GetSaveGameData_Character() const { return _saveGameDataCharacter; }
    std::shared_ptr<SaveGameData_Progress> GetSaveGameData_Progress() const { return _saveGameDataProgress; }
    std::shared_ptr<SaveGameData_Achievement> GetSaveGameData_Achievement() const { return _saveGameDataAcheivement; }
    std::shared_ptr<SaveGameData_UserLevel> GetSaveGameData_UserLevel() const { return _saveGameDataUserLevel; }
    std::shared_ptr<SaveGameData_TimeReward> GetSaveGameData_TimeReward() const { return _saveGameDataTimeReward; }
    std::shared_ptr<SaveGameData_QuestSeason> GetSaveGameData_QuestSeason() const { return _saveGameDataQuestSeason; }
    std::shared_ptr<SaveGameData_Purchase> GetSaveGameData_Purchase() const { return _saveGameDataPurchase; }

    // The JSON of a held part (0 to 9); empty for an absent one or another type.
    std::string PartJson(SaveDataType type) const;

private:
    void CompleteParts(const GameDataManager& account);
    // The music and effect switches of the audio manager of this World; none there: nothing.
    void ApplySoundSwitches(bool music, bool sound);

    SaveServerLink* link_ = nullptr;
    bool downloadFault_ = false;
};

// The 14 version entries of a fresh start: types 0 to 13, version 0.
std::vector<SaveGameDataInfo> NewGameDataInfoList();

}  // namespace qm
