/*
 * Runs the lobby from creation to exit: it lends its services to the account and the server
 * client, sorts out the run file, saves, and then walks the player through a chain of popups.
 * StartUp picks one of five run states, and that state decides who starts the chain: StartUp
 * itself, the No answer to the resume question, or a confirmed settlement save. From there
 * SendNotifyCheck leads to NotifyGame, TutorialCheck and TimeReward, each handing on to the next
 * through a callback. Callbacks that come back to this manager hold a Ref and test it before use,
 * since the reply may outlive the lobby.
 */
#include "lobby/LobbyUi.hpp"
#include "lobby/MainSceneManager.hpp"

#include <algorithm>
#include <cstdint>

#include <fmt/format.h>

#include "battle_ui/TutorialManager.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/core/BackBtnManager.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "foundation/localization/LocalizingManager.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "lobby/MainScene_World.hpp"
#include "online/ServerManager.hpp"
#include "platform/core/DateTime.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Saturate.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/World.hpp"
#include "progress/GameDataManager.hpp"

namespace qm {

namespace {
using lobbyui::Localized;

// Indexed by the numeric value of SaveDataType for the start-up trace, so the order here must
// follow that enum.
constexpr const char* kPartNames[] = {"NORMAL",       "ENERGY",   "INVEN",        "CHARACTER",  "PROGRESS",
                                      "ACHIEVEMENT",  "USER_LEVEL", "TIME_REWARD", "QUEST_SEASON", "PURCHASE"};
// Indexed by RunState, in the order the header declares it.
constexpr const char* kRunStateNames[] = {"none", "settled", "credited", "question", "dropped"};


// Shared by StartUp and RetrySettlement, so a retry carries the same set. PROGRESS must stay in
// it: it holds the number that marks the takings as credited.
constexpr SaveDataType kSettlementParts[] = {SaveDataType::NORMAL,      SaveDataType::INVEN,      SaveDataType::PROGRESS,
                                             SaveDataType::ACHIEVEMENT, SaveDataType::USER_LEVEL, SaveDataType::QUEST_SEASON};

// The chapter row of a kept run, in the run's own mode (the one a resume plays it in).
const ChapterData* ChapterOf(const GameDataManager& gdm, const SaveLocalData_Battle& run) {
    // A mode other than HELL is looked up as NORMAL.
    const GameMode mode = run._iMode == static_cast<int32_t>(GameMode::HELL) ? GameMode::HELL : GameMode::NORMAL;
    return gdm.GetChapterData(run._iAfootChapter, static_cast<int32_t>(mode));
}

// Why a kept run cannot be played on in its level (empty when it can): a room the chapter does
// not have, or a room order that is not an order of the chapter's rooms.
std::string MisfitOfLevel(const GameDataManager& gdm, const SaveLocalData_Battle& run) {
    // The checks run from coarse to fine: the chapter and its room count, then the current room,
    // then the room order. The returned text is the reason that StartUp logs.
    const ChapterData* chapter = ChapterOf(gdm, run);
    if (!chapter || chapter->MaxStage < 1) return fmt::format("chapter {} has no level", run._iAfootChapter);
    const int32_t rooms = chapter->MaxStage;
    if (run._iAfootStage < 1 || run._iAfootStage > rooms)
        return fmt::format("room {} is not a room of chapter {} (rooms 1 to {})", run._iAfootStage, run._iAfootChapter, rooms);
    const auto& order = run._listStageList;
    if (order.empty()) return {};  // the rooms in their own order
    // One slot more than there are rooms, so a room number serves as its own index and slot 0
    // stays unused.
    std::vector<bool> seen(static_cast<std::size_t>(rooms) + 1, false);
    bool fits = static_cast<int32_t>(order.size()) == rooms;
    // The right length, numbers in range and no repeats together prove a full order. With 3 rooms,
    // "3 1 2" fits, "3 1 3" fails at the second 3, and "3 1" fails on its length before a number
    // is looked at.
    for (int32_t no : order) {
        if (!fits) break;
        fits = no >= 1 && no <= rooms && !seen[static_cast<std::size_t>(no)];
        if (fits) seen[static_cast<std::size_t>(no)] = true;
    }
    if (fits) return {};
    std::string listed;
    // At most 20 numbers are written out, which keeps the log line short however long the kept
    // order is.
    for (std::size_t i = 0; i < order.size() && i < 20; ++i) listed += (i ? " " : "") + std::to_string(order[i]);
    if (order.size() > 20) listed += " ...";
    return fmt::format("its room order ({}) is not an order of rooms 1 to {}", listed, rooms);
}

}  // namespace

MainSceneManager::MainSceneManager() {
    // StartUp starts this method by name through Invoke, so the string must match the one used
    // there.
    RegisterMethod("GameReplayCheck", &MainSceneManager::GameReplayCheck);
}

// Both members were built without a world, so they are rebuilt with this one before a pointer to
// them is handed out. The installed flags record which managers were present, and OnDestroy undoes
// just those installations.
void MainSceneManager::Awake() {
    SetThis();
    services_ = LobbyAccountServices(&world());
    host_ = LobbyServerHost(&world());
    if (auto* gdm = GameDataManager::_this.get()) {
        previousServices_ = &gdm->Services();
        gdm->SetServices(&services_);
        servicesInstalled_ = true;
    }
    if (auto* server = ServerManager::_this.get()) {
        server->SetHost(&host_);
        hostInstalled_ = true;
    }
    // Leaving the battle cleared the routine runners.
    if (auto* scheduler = CoroutineManager::_this.get()) scheduler->StartCo();
}

// Takes back the services and the host only while they are still this object's own, so one
// installed later by somebody else stays in place. Leaving ours installed would give the managers
// pointers into a destroyed object.
void MainSceneManager::OnDestroy() {
    if (auto* gdm = GameDataManager::_this.get(); gdm && servicesInstalled_ && &gdm->Services() == &services_)
        gdm->SetServices(previousServices_);
    if (auto* server = ServerManager::_this.get(); server && hostInstalled_ && &server->Host() == &host_)
        server->SetHost(nullptr);
    ClearThis();
}

void MainSceneManager::Start() { StartUp(); }

void MainSceneManager::Trace(const std::string& line) { world().trace().Add(world().time().frameCount, line); }

// Keeps the list free of repeats in first-added order: PROGRESS asked for by both a settlement and
// the day rollover is saved once.
void MainSceneManager::AddSaveDataType(std::vector<SaveDataType>& list, SaveDataType type) {
    if (std::find(list.begin(), list.end(), type) == list.end()) list.push_back(type);
}

void MainSceneManager::StartUp() {
    GameDataManager* gdm = GameDataManager::_this.get();
    std::vector<SaveDataType>& list = _listStartUpSave;
    list.clear();
    if (!gdm) {
        platform::LogWarning("MainSceneManager: no account model; the lobby waits for a sign-in");
        return;
    }
    // A missing stamp is set to now, so the idle time starts counting here and TimeReward finds
    // zero minutes rather than an unreadable date.
    if (gdm->_inGameDataTimeReward._strTimeRewardTime.empty()) {
        gdm->_inGameDataTimeReward._strTimeRewardTime = FunctionManager::GetCurruntDateTime().ToString();
        AddSaveDataType(list, SaveDataType::TIME_REWARD);
    }

    // The popup registry first: it hides every popup, and the main screen's set-up may open the
    // review question.
    if (auto* pm = MainScene_PopupManager::_this.get()) pm->Init();
    if (auto* main = MainScene_World::_this.get()) main->Init();
    if (auto* main = MainScene_World::_this.get(); main && main->_screens.inventoryInit)
        main->_screens.inventoryInit();
    if (auto* back = BackBtnManager::_this.get()) back->Init();

    gdm->PlayReservationAquireReward();

    // The run file.
    if (!gdm->_saveLocalData_Battle) gdm->_saveLocalData_Battle = std::make_shared<SaveLocalData_Battle>();
    const SaveLocalData_Battle& run = *gdm->_saveLocalData_Battle;
    // Without progress data this is 0, and since run numbers are tested from 1 up, no run then
    // counts as settled.
    const int32_t lastSettled = gdm->_saveGameDataProgress ? gdm->_saveGameDataProgress->_iLastSettledRun : 0;
    bool confirm = false;
    bool notify = false;  // NOTIFY goes before the start-up save
    std::string misfit;
    // This test must come first. With 7 as the last settled run, run 7 is only saved again even if
    // its over mark is set, while run 8 with that mark goes on to be credited. A run number of 0
    // never matches here.
    if (run._iRunNo >= 1 && run._iRunNo <= lastSettled) {
        // Its takings are in the account already (their save was refused, or its reply lost; or
        // the file is an older one, or one the device could not reset): they go up again with
        // the start-up save and the file is reset once it is confirmed.
        _eRunState = RunState::Settled;
        for (SaveDataType t : kSettlementParts) AddSaveDataType(list, t);
        confirm = true;
    } else if (run._bRevivePopup || (run._bRunOver && run._iAfootChapter >= 1)) {
        // ReplaySave changes the account in memory and raises the last settled number for a
        // numbered run. If the save is not confirmed and the lobby loads again, the first test
        // then finds the run settled and does not add its takings twice. The revive mark is enough
        // even without a chapter; ReplaySave then records no best room.
        _eRunState = RunState::Credited;
        ReplaySave();
        for (SaveDataType t : kSettlementParts) AddSaveDataType(list, t);
        confirm = true;
    } else if (run._iAfootChapter < 1) {
        // No chapter was under way, so there is nothing to credit or resume and the notices can
        // start at once.
        _eRunState = RunState::None;
        gdm->ResetAfootGameData();
        notify = true;
    } else if (gdm->GetFinalClearChapterNo() + 1 < run._iAfootChapter) {
        // A run may be at most one chapter past the last cleared one: with chapter 4 cleared, a
        // run in chapter 5 is kept and one in chapter 6 is dropped.
        _eRunState = RunState::Dropped;
        gdm->ResetAfootGameData();
        notify = true;
    } else if (misfit = MisfitOfLevel(*gdm, run); !misfit.empty()) {
        // Resumed, it would wait in a room that is not there.
        platform::LogWarning("MainSceneManager: the kept run of chapter {} is dropped: {}", run._iAfootChapter, misfit);
        _eRunState = RunState::Dropped;
        gdm->ResetAfootGameData();
        notify = true;
    } else {
        // Neither flag is set, because the player's answer decides what follows: No starts the
        // notices, Yes goes back into the run.
        _eRunState = RunState::Question;
        Invoke("GameReplayCheck", 0.1f);
    }

    // Done before the list is sent, so the rollover travels in the same request as a settlement.
    if (gdm->_saveGameDataProgress && FunctionManager::TimeOverCheck_Day(gdm->_saveGameDataProgress->_strLastLoginTime)) {
        gdm->TimeOverCheck_Day(false);
        AddSaveDataType(list, SaveDataType::PROGRESS);
        AddSaveDataType(list, SaveDataType::ENERGY);
    }

    std::string parts;
    for (SaveDataType t : list) {
        if (!parts.empty()) parts += ' ';
        parts += kPartNames[static_cast<int>(t)];
    }
    Trace(fmt::format("lobby: start-up (run {}), save [{}]", kRunStateNames[static_cast<int>(_eRunState)], parts));
    // Comes before the empty-list return, so the chain starts even when there is nothing to save.
    if (notify) SendNotifyCheck();
    if (list.empty()) return;
    if (confirm) {
        // Set before sending, because SaveFinishAction clears it. Set afterwards, it would stay on
        // if the completion ran inside the call.
        gdm->_bSettlementPending = true;
        SendSettlement(list);
    } else {
        // No completion is passed: without a settlement, neither the run file nor the chain waits
        // for this save.
        gdm->SaveData(list);
    }
}

void MainSceneManager::SendSettlement(const std::vector<SaveDataType>& list) {
    GameDataManager* gdm = GameDataManager::_this.get();
    if (!gdm) return;
    platform::Ref<MainSceneManager> self(this);
    gdm->SaveData(
        [self](bool ok) {
            if (auto* m = self.get()) m->SaveFinishAction(ok);
        },
        list);
}

// Only the save is repeated. ReplaySave must not run again, as the account in memory already holds
// the takings. The fixed settlement parts are sent, not the start-up list, so a TIME_REWARD or
// ENERGY added there is not included.
void MainSceneManager::RetrySettlement() {
    const GameDataManager* gdm = GameDataManager::_this.get();
    if (!gdm || !gdm->_bSettlementPending) return;
    if (auto* server = ServerManager::_this.get(); server && !server->IsIdle()) return;  // one on its way
    Trace("lobby: settlement sent again");
    SendSettlement(std::vector<SaveDataType>(std::begin(kSettlementParts), std::end(kSettlementParts)));
}

// Adds the run's takings to the account in memory and saves nothing itself; the caller must queue
// the settlement parts. A second call for the same run would add everything again, so StartUp
// guards it with the run number.
void MainSceneManager::ReplaySave() {
    GameDataManager* gdm = GameDataManager::_this.get();
    if (!gdm || !gdm->_saveLocalData_Battle) return;
    const SaveLocalData_Battle& run = *gdm->_saveLocalData_Battle;
    // The file's counters are 0 or more (checked where it is read); the sums are held at their
    // limits rather than wrap.
    auto& lv = gdm->_inGameDataUserLevel;
    const int64_t exp = run._iAcquireExp;
    // Compares against the room left instead of adding first, which could overflow. With 4 left
    // below the limit and 10 to add, the total becomes INT64_MAX.
    lv._iUserExp = lv._iUserExp > INT64_MAX - exp ? INT64_MAX : lv._iUserExp + exp;
    // The level is derived from the new experience total, so it has to follow the sum above.
    lv._iUserLv = gdm->GetUserLv(lv._iUserExp);
    for (const auto& item : run._listAcquireEquip)
        if (item) gdm->AddGameData_Inven_Equip(item);
    for (const auto& mat : run._listAcquireMat)
        if (mat) gdm->AddGameData_Inven_Mat(mat);
    // The first operand is widened so that the addition itself runs in 64 bits; added as int, it
    // could overflow before SaturateInt saw the result.
    gdm->UseGold(platform::SaturateInt(int64_t{run._iAcquireGold} + run._iUsedGold));
    gdm->UseCash(platform::SaturateInt(int64_t{run._iAcquireCash} + run._iUsedCash));
    // The best room only from a room the chapter has (the room being played counts as not cleared).
    const ChapterData* chapter = run._iAfootChapter > 0 ? ChapterOf(*gdm, run) : nullptr;
    if (chapter && run._iAfootStage >= 1 && run._iAfootStage <= chapter->MaxStage) {
        // The list is indexed by chapter minus 1 and grows with zeros as needed: for chapter 3, a
        // list of one entry becomes three and entry 2 is used. A run in room 8 records 7, and a
        // better earlier value is kept.
        if (std::vector<int32_t>* best = gdm->GetAchievementClearChapterList()) {
            if (static_cast<int32_t>(best->size()) < run._iAfootChapter) best->resize(run._iAfootChapter, 0);
            int32_t& b = (*best)[run._iAfootChapter - 1];
            if (b < run._iAfootStage - 1) b = run._iAfootStage - 1;
        }
    } else if (run._iAfootChapter > 0) {
        platform::LogWarning("MainSceneManager: the credited run's chapter {} room {} is not in the levels; no best room is kept",
                             run._iAfootChapter, run._iAfootStage);
    }
    // The run's three kill counts are added twice on purpose, to the achievement totals here and
    // to the season totals below. Each set is skipped if its data is absent.
    if (auto a = gdm->GetSaveGameData_Achievement()) {
        a->_iKillCount_Normal_Achieve = platform::SaturatingAdd(a->_iKillCount_Normal_Achieve, run._iKillNormal_Achieve);
        a->_iKillCount_Special_Achieve = platform::SaturatingAdd(a->_iKillCount_Special_Achieve, run._iKillSpecial_Achieve);
        a->_iKillCount_Boss_Achieve = platform::SaturatingAdd(a->_iKillCount_Boss_Achieve, run._iKillBoss_Achieve);
    }
    if (auto s = gdm->_saveGameDataQuestSeason) {
        s->_iKillCount_Normal_Season = platform::SaturatingAdd(s->_iKillCount_Normal_Season, run._iKillNormal_Achieve);
        s->_iKillCount_Special_Season = platform::SaturatingAdd(s->_iKillCount_Special_Season, run._iKillSpecial_Achieve);
        s->_iKillCount_Boss_Season = platform::SaturatingAdd(s->_iKillCount_Boss_Season, run._iKillBoss_Achieve);
    }
    if (auto p = gdm->GetSaveGameData_Progress()) {
        // The book is searched again for each number, including entries just added, so a number
        // repeated in the run is entered once and an existing entry is left as it was.
        for (int32_t no : run._listUnlockSlimeNo) {
            auto& book = p->_listSlimeLogBook;
            if (std::none_of(book.begin(), book.end(), [no](const auto& e) { return e._iNo == no; })) book.push_back({no, 1});
        }
        // Held from now on: this run is never credited again. The number never goes back (an
        // older file put back must not hand out numbers a second time).
        if (run._iRunNo > p->_iLastSettledRun) p->_iLastSettledRun = run._iRunNo;
    }
}

// First link of the chain. Each start-up path should reach it only once, or the notices and all
// that follows would run twice.
void MainSceneManager::SendNotifyCheck() {
    AppPlayManager* app = AppPlayManager::_this.get();
    if (!app) {
        // No server client (a bare scene): nothing to show, the chain goes on.
        NotifyGame({});
        return;
    }
    platform::Ref<MainSceneManager> self(this);
    app->Send_Notify([self](std::vector<NotifyData> list) {
        if (auto* m = self.get()) m->NotifyGame(std::move(list));
    });
}

// The popup receives `finish` and carries the chain on through it. Without a popup registry it is
// called directly, so the tutorials are still checked.
void MainSceneManager::NotifyGame(std::vector<NotifyData> listNotify) {
    platform::Ref<MainSceneManager> self(this);
    auto finish = [self] {
        if (auto* m = self.get()) m->TutorialCheck();
    };
    if (auto* pm = MainScene_PopupManager::_this.get())
        pm->PopupOpen_Notice_Game(listNotify, finish);
    else
        finish();
}

// Runs shortly after StartUp by way of Invoke. With no popup registry nothing is asked and the run
// file stays as it is.
void MainSceneManager::GameReplayCheck() {
    auto* pm = MainScene_PopupManager::_this.get();
    if (!pm) return;
    platform::Ref<MainSceneManager> self(this);
    pm->PopupOpen_Normal_YesOk(
        Localized("local0069"), Localized("local0070"),
        [self] {
            if (auto* m = self.get()) m->GameReplay_ActionYes();
        },
        [self] {
            if (auto* m = self.get()) m->GameReplay_ActionNo();
        },
        "", "");
}

// The chain is not started here, since the player goes back into the run instead of staying in the
// lobby.
void MainSceneManager::GameReplay_ActionYes() {
    if (auto* main = MainScene_World::_this.get()) main->GameReplay();
    if (auto* pm = MainScene_PopupManager::_this.get()) pm->DisablePopup();
}

// The question is closed before the chain starts. With no server client, SendNotifyCheck opens the
// notices within the same call, and closing afterwards could hit them instead.
void MainSceneManager::GameReplay_ActionNo() {
    if (auto* gdm = GameDataManager::_this.get()) gdm->ResetAfootGameData();
    if (auto* pm = MainScene_PopupManager::_this.get()) pm->DisablePopup();
    SendNotifyCheck();
}

// A refused save leaves the pending flag set, the run file untouched and the chain unstarted;
// RetrySettlement can then send again and ends up here too. The file is reset only after success,
// since until then it is the record that the run still has to be confirmed.
void MainSceneManager::SaveFinishAction(bool bSuccess) {
    if (!bSuccess) return;
    GameDataManager* gdm = GameDataManager::_this.get();
    if (gdm) {
        gdm->_bSettlementPending = false;
        if (!gdm->ResetAfootGameData()) {
            // The account holds the run; the file that still names it is settled at each start
            // until it can be reset, and no run starts over it.
            Trace("lobby: run file not reset, the device refused the write");
            // The chain continues from the OK button, and the return keeps it from starting a
            // second time below. Without a popup registry it simply goes on.
            if (auto* pm = MainScene_PopupManager::_this.get()) {
                platform::Ref<MainSceneManager> self(this);
                pm->PopupOpen_Normal_Ok("", LocalizedSceneText(std::string(kTextKeyFilesNotWritten)), [self] {
                    if (auto* m = self.get()) m->SendNotifyCheck();
                });
                return;
            }
        }
    }
    SendNotifyCheck();
}

// The four checks are independent, so several can start in one pass. The first two need the
// tutorial manager, the unlock notices need the popup registry, and a step whose manager is absent
// is passed over.
void MainSceneManager::TutorialCheck() {
    const GameDataManager* gdm = GameDataManager::_this.get();
    TutorialManager* t = TutorialManager::_this.get();
    auto* pm = MainScene_PopupManager::_this.get();
    if (!gdm) return;
    bool started = false;
    const int32_t finalNormal = gdm->_saveGameDataProgress ? gdm->_saveGameDataProgress->_iFinalClearChapter : 0;
    if (!gdm->IsTutorial(TUTORIAL_TYPE::GameStartBtn) && t) {
        Trace("lobby: tutorial step 7");
        t->StartMainTutorial(TUTORIAL_TYPE::GameStartBtn);
        started = true;
    }
    if (!gdm->IsTutorial(TUTORIAL_TYPE::Telant_Unlock) && gdm->GetUserLv() >= gdm->_iUnlock_Condition_Telant && t) {
        Trace("lobby: tutorial step 13");
        t->StartMainTutorial(TUTORIAL_TYPE::Telant_Unlock);
        started = true;
    }
    if (!gdm->IsTutorial(TUTORIAL_TYPE::Hell_Unlock) && finalNormal >= gdm->_iUnlock_Condition_Hell && pm) {
        pm->PopupOpen_Unlock(TUTORIAL_TYPE::Hell_Unlock);
        started = true;
    }
    if (!gdm->IsTutorial(TUTORIAL_TYPE::TimeAttack_Unlock) && finalNormal >= gdm->_iUnlock_Condition_TimeAttack && pm) {
        pm->PopupOpen_Unlock(TUTORIAL_TYPE::TimeAttack_Unlock);
        started = true;
    }
    // With nothing started, or no tutorial manager to report the end, the reward check runs right
    // away. Otherwise it waits for the finish action.
    if (!started || !t) {
        TimeReward();
        return;
    }
    platform::Ref<MainSceneManager> self(this);
    t->SetFinishAction([self] {
        if (auto* m = self.get()) m->TimeReward();
    });
}

void MainSceneManager::TimeReward() {
    // Set before the early returns, so the chain counts as finished even when no reward is due.
    _bChainDone = true;
    const GameDataManager* gdm = GameDataManager::_this.get();
    if (!gdm) return;
    auto stamp = platform::DateTime::Parse(gdm->_inGameDataTimeReward._strTimeRewardTime);
    if (!stamp) return;
    const double minutes = (FunctionManager::GetCurruntDateTime() - *stamp).TotalMinutes();
    // The cast drops the fraction: 59.9 minutes counts as 59 and opens nothing, while 60.0 opens
    // the popup. A stamp later than the current time gives a negative value and also opens
    // nothing.
    if (static_cast<int64_t>(minutes) < 60) return;
    if (auto* pm = MainScene_PopupManager::_this.get()) pm->PopupOpen_TimeReward(nullptr);
}

// Acts only on the return from a pause. The boost slots are refreshed in the reply, once the new
// configuration is in, and the main screen is looked up then because it may have gone meanwhile.
void MainSceneManager::OnApplicationPause(bool bPaused) {
    if (bPaused) return;
    AppPlayManager* app = AppPlayManager::_this.get();
    if (!app) return;
    app->Send_ConfigData([] {
        if (auto* main = MainScene_World::_this.get()) main->SetBoostSlot();
    });
    app->Send_GetServerTime(nullptr);
}

// The flag is set before the routine starts, so repeated calls cannot begin a second scene load.
void MainSceneManager::LoadLoadingScene() {
    if (_bLoading) return;
    _bLoading = true;
    if (auto* scheduler = CoroutineManager::_this.get())
        scheduler->StartUpdateCoroutine(IELoadingScene(), gameObject());
    else
        StartCoroutine(IELoadingScene());
}

platform::Routine MainSceneManager::IELoadingScene() {
    platform::World* w = &world();
    auto op = w->scenes().LoadSceneAsync("LoadingScene", platform::LoadSceneMode::Single);
    if (!op) co_return;
    // Activation is held back until progress reaches 0.9, then allowed; the loop keeps yielding
    // once per pass until the load reports that it is done.
    op->allowSceneActivation = false;
    float elapsed = 0;
    for (;;) {
        if (op->progress() >= 0.9f) op->allowSceneActivation = true;
        if (op->isDone()) co_return;
        elapsed += w->time().deltaTime;
        co_yield nullptr;
    }
}

platform::Routine MainSceneManager::IEResetDailyDataCheck() {
    for (;;) {
        co_yield platform::WaitForSeconds{60};
        if (auto* gdm = GameDataManager::_this.get(); gdm && gdm->_saveGameDataProgress &&
                                                       FunctionManager::TimeOverCheck_Day(gdm->_saveGameDataProgress->_strLastLoginTime))
            gdm->TimeOverCheck_Day(true);
    }
}

}  // namespace qm
