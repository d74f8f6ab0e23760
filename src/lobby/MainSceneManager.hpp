#pragma once
// MainSceneManager: the lobby scene's manager, reached through `_this`. Its start-up settles a
// run left in the run file (credit it, offer to resume it, or drop it), applies the daily
// rollover, saves what it touched in one request and chains the notices, the lobby tutorials and
// unlock notices, and the idle-reward check. It also leaves the lobby for "LoadingScene".
//
// A run is settled once: the run file carries the run's number and an over mark, PROGRESS the
// number of the last run whose takings it holds (sent in the same request as the takings). A run
// whose number PROGRESS already holds (or a lower one) is never credited again, whatever became of
// the reply or the file.
#include <string>
#include <vector>

#include "foundation/core/Manager.hpp"
#include "lobby/LobbyServices.hpp"
#include "online/AppPlayManager.hpp"
#include "platform/core/Routine.hpp"
#include "progress/SaveDataType.hpp"

namespace qm {

class MainSceneManager : public Manager<MainSceneManager> {
  public:
    // How the start-up found the run file.
    enum class RunState { None, Settled, Credited, Question, Dropped };

    MainSceneManager();
    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void OnApplicationPause(bool bPaused) override;

    static void AddSaveDataType(std::vector<SaveDataType>& list, SaveDataType type);
    // The start-up sequence (runs once, when the scene first becomes active).
    void StartUp();
    void ReplaySave();
    void SendNotifyCheck();
    void NotifyGame(std::vector<NotifyData> listNotify);
    void GameReplayCheck();
    void GameReplay_ActionYes();
    void GameReplay_ActionNo();
    void SaveFinishAction(bool bSuccess);
    // Sends the settlement's parts once more while it is unconfirmed (the start-up save was
    // refused), with the same completion; nothing while a request is on its way.
    void RetrySettlement();
    void TutorialCheck();
    void TimeReward();
    void LoadLoadingScene();
    // Never started: the day is checked only at start-up.
    platform::Routine IEResetDailyDataCheck();

    RunState _eRunState = RunState::None;
    std::vector<SaveDataType> _listStartUpSave;
    bool _bLoading = false;
    // The chain of this lobby load reached its idle-reward check.
    bool _bChainDone = false;

  private:
    LobbyAccountServices services_;
    LobbyServerHost host_;
    AccountServices* previousServices_ = nullptr;
    bool servicesInstalled_ = false, hostInstalled_ = false;
    platform::Routine IELoadingScene();
    void SendSettlement(const std::vector<SaveDataType>& list);
    void Trace(const std::string& line);
};

}  // namespace qm
