/*
 * Starts a battle run, keeps its clock and settles it into the account at the end. StartUp brings
 * up the other managers in a fixed order, then enters room 1 or hands over to Resume, which
 * restores the saved run. FinishGame and FinishGame_Mode write the results into the account and
 * send them through SendFinishSave. The answer comes back to SaveFinishAction, or sets a refusal
 * flag that RetryFinishSave acts on. The small methods at the end answer the account model from
 * the other managers.
 */
#include "battle/GameManager.hpp"

#include <fmt/format.h>

#include <charconv>

#include "battle/CameraMovement.hpp"
#include "battle/CharacterManager.hpp"
#include "battle/CollisionManager.hpp"
#include "battle/EffectManager.hpp"
#include "battle/EpicOptionManager.hpp"
#include "battle/EquipmentManager.hpp"
#include "battle/ItemManager.hpp"
#include "battle/Player.hpp"
#include "battle/PlayerManager.hpp"
#include "battle_ui/PopupManager.hpp"
#include "abilities/RelicManager.hpp"
#include "abilities/SkillManager.hpp"
#include "battle/StageManager.hpp"
#include "battle_ui/TutorialManager.hpp"
#include "battle_ui/UIManager.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/core/BackBtnManager.hpp"
#include "foundation/localization/LocalizingManager.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/TimeManager.hpp"
#include "foundation/lookups/RelicDataManager.hpp"
#include "foundation/tables/StageRows.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Saturate.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/GameInfoManager.hpp"
#include "progress/QuestManager.hpp"
#include "progress/ServerDataManager.hpp"

namespace qm {

namespace {

Player* ThePlayer() {
    return PlayerManager::_this ? PlayerManager::_this->GetPlayer() : nullptr;
}

// from_chars leaves v alone on failure, so empty, non-numeric or out-of-range text gives 0, while
// "12a" gives 12.
int32_t ParseInt(const std::string& text) {
    int32_t v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

}  // namespace

void GameManager::Awake() {
    _this = this;
}

// Both links are cleared only while they still name this object, so a manager that has already
// taken over is not unhooked when the old one ends.
void GameManager::OnDestroy() {
    if (auto* gdm = GameDataManager::_this.get(); gdm && gdm->BattleServices() == this)
        gdm->SetBattleRunServices(nullptr);
    if (_this.get() == this) _this.reset();
}

void GameManager::Start() {
    StartUp();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] start-up and resume
// ---------------------------------------------------------------------------------------------

void GameManager::Update() {
    // Time counts only once the stage has started and a run record exists. playTime_ keeps the
    // fractions and the record gets whole seconds; adding a frame of 0.016 straight to the integer
    // would be cut back each time.
    auto* sm = StageManager::_this.get();
    auto* gdm = GameDataManager::_this.get();
    if (!sm || !sm->_bStageStart || !gdm || !gdm->_saveLocalData_Battle) return;
    playTime_ += world().time().deltaTime;
    gdm->_saveLocalData_Battle->_iPlayTime_Achieve = static_cast<int32_t>(playTime_);
}

void GameManager::StartUp() {
    if (auto* gdm = GameDataManager::_this.get()) {
        gdm->SetBattleRunServices(this);
        if (gdm->_saveLocalData_Battle) {
            auto& record = gdm->_saveLocalData_Battle->_iPlayTime_Achieve;
            // Only a replay continues the saved clock: a record of 95 seconds goes on from 95,
            // while a new run sets the record and playTime_ to 0.
            if (GameDataDefine::_eMode != Mode::REPLAY) record = 0;
            playTime_ = record;
        }
    }
    battle::Trace(world(),
                  fmt::format("battle: start-up, mode {}", static_cast<int32_t>(GameDataDefine::_eMode)));
    // The loadout has to exist before the epic options are collected, as the collection walks the
    // equipped items; in the other order it would find none.
    if (EquipmentManager::_this) EquipmentManager::_this->StartGame();
    if (EpicOptionManager::_this) EpicOptionManager::_this->Init();
    if (PlayerManager::_this) PlayerManager::_this->Init();
    if (EffectManager::_this) EffectManager::_this->Init();
    auto* sm = StageManager::_this.get();
    if (!sm) {
        platform::LogError(
            "GameManager: no level scene with a StageManager is loaded; the battle cannot start");
        return;
    }
    sm->Init();
    const int32_t chapter = sm->_iChapterNum;
    if (ItemManager::_this) ItemManager::_this->Init(chapter);
    if (UIManager::_this) UIManager::_this->Init();
    if (PopupManager::_this) PopupManager::_this->Init();
    if (CharacterManager::_this) CharacterManager::_this->Init();
    if (CollisionManager::_this) CollisionManager::_this->Init();
    if (BackBtnManager::_this) BackBtnManager::_this->Init_InGame();
    if (GameInfoManager::_this) GameInfoManager::_this->Init(chapter);
    if (RelicManager::_this) RelicManager::_this->Init();
    if (RelicDataManager::_this) RelicDataManager::_this->ClearCurrentRelicList();
    if (CameraMovement::_this) {
        const auto* settings =
            ServerDataManager::_this ? ServerDataManager::_this->_saveLocalData_Settings.get() : nullptr;
        CameraMovement::_this->Init(settings ? settings->_iOption_HighEffect : 0, chapter);
    }
    // The room is set after the managers are initialised. A replay takes its room from the record;
    // any other mode begins in room 1.
    if (GameDataDefine::_eMode == Mode::REPLAY)
        Resume();
    else
        sm->SetMap(1);
    if (auto* gdm = GameDataManager::_this.get())
        if (const ChapterData* row = gdm->GetChapterData(chapter, GameDataDefine::GetModeNo()))
            if (AudioManager::_this) AudioManager::_this->PlayBGM(row->BGM);
}

// Runs late in StartUp, after the current relic list has been cleared and the managers
// initialised, so those steps come before the saved values are set. Without a record or a stage
// manager it does nothing.
void GameManager::Resume() {
    auto* gdm = GameDataManager::_this.get();
    auto* sm = StageManager::_this.get();
    if (!gdm || !gdm->_saveLocalData_Battle || !sm) return;
    const auto& r = *gdm->_saveLocalData_Battle;
    battle::Trace(world(), fmt::format("battle: resuming the saved run at room {}", r._iAfootStage));
    sm->SetMap(r._iAfootStage);
    sm->GateOn();
    if (auto* info = GameInfoManager::_this.get()) info->SetReplayData();
    if (RelicDataManager::_this) RelicDataManager::_this->SetCurrentRelicData(r._listAcquireRelic);
    if (RelicManager::_this)
        for (RelicTemper used : r._listUsedRelic) RelicManager::_this->UseRelic(used);
    if (UIManager::_this) UIManager::_this->SetDropGold(r._iAcquireGold);
    if (auto* info = GameInfoManager::_this.get()) {
        // Both values go in before UseRelicExp, which is called with 0 so that it works on the
        // restored state without a gain.
        info->_fRelicExp = r._fRelicExp;
        info->_iRelicSelectCount = r._iRelicSelectCount;
        info->UseRelicExp(0);
    }
    if (SkillManager::_this) SkillManager::_this->UseGage(r._fSkillGage);
}

// The argument is ignored, so leaving and returning are treated alike. With a stopped clock or an
// open popup canvas the pause button's action is not run.
void GameManager::OnApplicationPause(bool /*paused*/) {
    if (world().time().timeScale <= 0) return;
    auto* popups = PopupManager::_this.get();
    if (popups && (popups->IsUsePopupCanvas() || popups->IsUsePopupCanvasNpc())) return;
    if (UIManager::_this) UIManager::_this->ButtonPause();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] navigation questions
// ---------------------------------------------------------------------------------------------

bool GameManager::IsEnablePosition(const platform::Vector3& vec3Pos,
                                   const platform::Vector3& vec3TargetPos) const {
    // The ray reports a hit when an edge of the walkable mesh lies between the points, so the
    // negation means a clear straight line.
    platform::NavMeshHit hit;
    return !platform::NavMesh::Raycast(vec3Pos, vec3TargetPos, hit, platform::NavMesh::AllAreas);
}

// Uses an agent as a probe: it is given the point as its destination, and the destination it then
// reports is the answer. The agent is enabled just for the question. With no agent the point comes
// back unchanged.
platform::Vector3 GameManager::FindEnablePosition(const platform::Vector3& vec3Pos) {
    if (!_navagent) return vec3Pos;
    _navagent->SetEnabled(true);
    // The probe stands by the point first: the rooms are islands of the walkable mesh, and a
    // probe left in another room would give the end of its own island's partial path.
    _navagent->Warp(vec3Pos);
    _navagent->SetDestination(vec3Pos);
    const platform::Vector3 found = _navagent->destination();
    _navagent->SetEnabled(false);
    return found;
}

// The radius is borrowed for one question and put back: an agent of 0.5 asked with 2 searches at 2
// and is 0.5 again afterwards, so calls without a radius are not affected.
platform::Vector3 GameManager::FindEnablePosition(const platform::Vector3& vec3Pos, float fRadius) {
    if (!_navagent) return vec3Pos;
    const float radius = _navagent->radius();
    _navagent->SetRadius(fRadius);
    const platform::Vector3 found = FindEnablePosition(vec3Pos);
    _navagent->SetRadius(radius);
    return found;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] the end of a run
// ---------------------------------------------------------------------------------------------

void GameManager::AddKillTotals() {
    // Adds the run's kills to the achievement and season totals, each skipped when its save part
    // is absent. Nothing marks the kills as counted, so this must run once per finished run.
    auto* gdm = GameDataManager::_this.get();
    if (!gdm || !gdm->_saveLocalData_Battle) return;
    const auto& r = *gdm->_saveLocalData_Battle;
    // Held at their limits: a resumed run's counts come from its file.
    if (auto a = gdm->GetSaveGameData_Achievement()) {
        a->_iKillCount_Normal_Achieve = platform::SaturatingAdd(a->_iKillCount_Normal_Achieve, r._iKillNormal_Achieve);
        a->_iKillCount_Special_Achieve = platform::SaturatingAdd(a->_iKillCount_Special_Achieve, r._iKillSpecial_Achieve);
        a->_iKillCount_Boss_Achieve = platform::SaturatingAdd(a->_iKillCount_Boss_Achieve, r._iKillBoss_Achieve);
    }
    if (auto s = gdm->GetSaveGameData_QuestSeason()) {
        s->_iKillCount_Normal_Season = platform::SaturatingAdd(s->_iKillCount_Normal_Season, r._iKillNormal_Achieve);
        s->_iKillCount_Special_Season = platform::SaturatingAdd(s->_iKillCount_Special_Season, r._iKillSpecial_Achieve);
        s->_iKillCount_Boss_Season = platform::SaturatingAdd(s->_iKillCount_Boss_Season, r._iKillBoss_Achieve);
    }
}

void GameManager::FinishGame(bool bClear, bool bCompulsion) {
    auto* gdm = GameDataManager::_this.get();
    auto* sm = StageManager::_this.get();
    if (!gdm || !sm) return;
    // A forced end drops the run: its data is reset, and no kills, progress or times are recorded
    // or sent.
    if (bCompulsion) {
        gdm->ResetAfootGameData();
        return;
    }
    const int32_t R = sm->_iCurrentStageNo;
    const int32_t C = sm->_iChapterNum;
    // The last cleared chapter as it stood before this run; it is read now because the clear
    // branch below overwrites it.
    const int32_t F = gdm->GetFinalClearChapterNo();
    const auto& run = *gdm->_saveLocalData_Battle;
    bool progress = false;
    std::vector<int32_t>* best = gdm->GetAchievementClearChapterList();
    // Gives the slot of a chapter's best room, growing the list with zeros: chapter 3 in a list of
    // one entry makes three entries and returns the third. It is null for a missing list or a
    // chapter below 1. Use the pointer at once, as a later growth can move the entries.
    auto bestAt = [&](int32_t chapter) -> int32_t* {
        if (!best || chapter < 1) return nullptr;
        if (static_cast<int32_t>(best->size()) < chapter) best->resize(chapter, 0);
        return &(*best)[chapter - 1];
    };
    if (bClear) {
        // Only a chapter beyond the last cleared one moves the account on. With F at 2 and C at 3,
        // chapter 3 becomes the last cleared, the stage goes back to 0 and chapter 4 is selected;
        // clearing chapter 2 again changes none of these.
        if (C > F) {
            gdm->SetFinalClearChapterNo(C);
            gdm->SetFinalClearStageNo(0);
            gdm->SetSelectedChapterNo(C + 1);
            progress = true;
        }
        if (auto a = gdm->GetSaveGameData_Achievement(); a && C >= 1) {
            auto& times = a->_listChapterClear_Time_S_Achieve;
            // New entries are -1 for no time yet, since a 0 could not be beaten by a real time. A
            // stored 300 seconds falls to 280 after a run of 280, and a slower run leaves it.
            if (static_cast<int32_t>(times.size()) < C) times.resize(C, -1);
            if (times[C - 1] < 0 || times[C - 1] > run._iPlayTime_Achieve)
                times[C - 1] = run._iPlayTime_Achieve;
        }
        if (int32_t* b = bestAt(C); b && *b < R) *b = R;
        if (_reviewConditionCheck) _reviewConditionCheck(0);
        if (auto* quests = QuestManager::_this.get()) {
            int32_t weaponGroup = 0;
            for (const auto& item : gdm->GetGameData_Inven_Equip())
                if (item && item->_bUse && item->_iEquipPart == 1) weaponGroup = item->_iGroup;
            int32_t character = 0;
            for (const auto& c : gdm->GetSaveData_Server_Inven_Char())
                if (c && c->_bUse) character = ParseInt(c->_strNo);
            // Each of these modes has its own pair of achievement numbers, one checked with the
            // weapon group and one with the character; other modes check neither.
            if (GameDataDefine::_eGameMode == GameMode::NORMAL) {
                quests->IsClear_Achievement(10, C, weaponGroup);
                quests->IsClear_Achievement(13, C, character);
            } else if (GameDataDefine::_eGameMode == GameMode::HELL) {
                quests->IsClear_Achievement(12, C, weaponGroup);
                quests->IsClear_Achievement(14, C, character);
            }
        }
    } else {
        // A failed run counts only in the chapter right after the last cleared one, and the room
        // it ended in is left out. With F at 2, C at 3, R at 5 and a stored stage of 2, the stored
        // stage becomes 4.
        if (C == F + 1 && gdm->GetFinalClearStageNo() < R) {
            gdm->SetFinalClearStageNo(R - 1);
            progress = true;
        }
        if (int32_t* b = bestAt(C); b && *b < R - 1) *b = R - 1;
    }
    AddKillTotals();
    if (auto p = gdm->GetSaveGameData_Progress()) {
        for (int32_t no : run._listUnlockSlimeNo) {
            // The book is searched afresh for each number, entries just added included, so a
            // number listed twice in the run is entered once.
            auto& book = p->_listSlimeLogBook;
            if (std::none_of(book.begin(), book.end(), [no](const auto& e) { return e._iNo == no; }))
                book.push_back({no, 1});
        }
    }
    // The run is over before its takings go out (the file holds them, even for a run that ended
    // in its first room), and PROGRESS names it as held in the same request: the lobby credits
    // it from the file only when the app died before the server took them, and never twice.
    gdm->SetAfootGameData();
    // Set before the local save so that the file written next carries the mark.
    gdm->_saveLocalData_Battle->_bRunOver = true;
    gdm->SaveData_Local(SaveDataType::LOCAL_BATTLE);
    if (auto p = gdm->GetSaveGameData_Progress(); p && run._iRunNo > p->_iLastSettledRun) p->_iLastSettledRun = run._iRunNo;
    battle::Trace(world(),
                  fmt::format("battle: run over ({}), chapter {} room {}; saving NORMAL INVEN PROGRESS "
                              "ACHIEVEMENT USER_LEVEL QUEST_SEASON",
                              bClear ? "cleared" : "failed", C, R));
    // The totals, progress and book entries above must be in place by now, as this request sends
    // them. The answer arrives later, in SaveFinishAction or as a refusal.
    SendFinishSave({SaveDataType::NORMAL, SaveDataType::INVEN, SaveDataType::PROGRESS, SaveDataType::ACHIEVEMENT,
                    SaveDataType::USER_LEVEL, SaveDataType::QUEST_SEASON});
    // Events go out only for progress in normal mode and with a logging hook set; "empty" and
    // level 0 stand for a slot with nothing in use.
    if (progress && GameDataDefine::_eGameMode == GameMode::NORMAL && _logEvent) {
        std::string character = "empty", weapon = "empty", armor = "empty";
        int32_t characterLv = 0, weaponLv = 0, armorLv = 0;
        for (const auto& c : gdm->GetSaveData_Server_Inven_Char())
            if (c && c->_bUse) character = c->_strNo, characterLv = c->_iLv;
        for (const auto& item : gdm->GetGameData_Inven_Equip()) {
            if (!item || !item->_bUse) continue;
            if (item->_iEquipPart == 1) weapon = item->_strNo, weaponLv = item->_iLv;
            if (item->_iEquipPart == 2) armor = item->_strNo, armorLv = item->_iLv;
        }
        _logEvent("normal_mode", "chapter", gdm->GetFinalClearChapterNo());
        _logEvent("normal_mode", "stage", gdm->GetFinalClearStageNo());
        _logEvent("normal_mode", "userLv", gdm->GetUserLv());
        _logEvent("normal_mode", "character", character);
        _logEvent("normal_mode", "characterLv", characterLv);
        _logEvent("normal_mode", "weapon", weapon);
        _logEvent("normal_mode", "weaponLv", weaponLv);
        _logEvent("normal_mode", "armor", armor);
        _logEvent("normal_mode", "armorLv", armorLv);
    }
}

// A challenge adds its kills and saves, but leaves chapter progress and clear times alone, so
// PROGRESS is not in its list.
void GameManager::FinishGame_Mode() {
    auto* gdm = GameDataManager::_this.get();
    if (!gdm) return;
    AddKillTotals();
    battle::Trace(world(), "battle: challenge over; saving NORMAL INVEN ACHIEVEMENT USER_LEVEL QUEST_SEASON");
    SendFinishSave({SaveDataType::NORMAL, SaveDataType::INVEN, SaveDataType::ACHIEVEMENT, SaveDataType::USER_LEVEL,
                    SaveDataType::QUEST_SEASON});
}

void GameManager::SendFinishSave(std::vector<SaveDataType> listType) {
    auto* gdm = GameDataManager::_this.get();
    if (!gdm) return;
    // Kept so that a retry can send the same parts; the refusal is cleared so that it speaks only
    // for the newest request.
    finishSaveParts_ = std::move(listType);
    isSaveRefused_ = false;
    // The answer can come after this object is gone, so the callbacks hold a Ref and do nothing
    // when it is empty.
    platform::Ref<GameManager> self(this);
    gdm->SaveData(
        [self](bool ok) {
            if (self) self->SaveFinishAction(ok);
        },
        [self] {
            if (!self) return;
            self->isSaveRefused_ = true;
            battle::Trace(self->world(), "battle: end-of-run save refused");
        },
        finishSaveParts_);
}

// Acts only after a refusal and before a finished save. SendFinishSave clears the refusal at once,
// so a second call while the request is open does nothing. The parts are passed by value, which
// lets them be moved back into the member they came from.
void GameManager::RetryFinishSave() {
    if (!isSaveRefused_ || isSaveFinish_) return;
    battle::Trace(world(), "battle: end-of-run save sent again");
    SendFinishSave(finishSaveParts_);
}

void GameManager::SaveFinishAction(bool bResult) {
    // The checks stop at the first true one: the run data is reset only when the result is true
    // and the account exists, and the flag is false just when that attempt failed.
    const bool reset = !bResult || !GameDataManager::_this || GameDataManager::_this->ResetAfootGameData();
    isSaveFinish_ = true;
    battle::Trace(world(), "battle: end-of-run save confirmed");
    if (reset) return;
    // The account holds the run; the lobby settles the file that still names it without a
    // second credit, and starts no run until the device writes again. The user is told.
    platform::LogWarning("GameManager: the run file was not reset after the end-of-run save");
    battle::Trace(world(), "battle: run file not reset, the device refused the write");
    if (PopupManager::_this)
        PopupManager::_this->PopupOk("", LocalizedSceneText(std::string(kTextKeyFilesNotWritten)), nullptr);
}

void GameManager::ReturnMainScene() {
    GameDataDefine::_eMode = Mode::MAIN_SCENE_INGAME;
    GameDataDefine::_eChallengeMode = ChallengeMode::NONE;
    battle::Trace(world(), "battle: back to the lobby");
    platform::Ref<GameManager> self(this);
    if (CoroutineManager::_this)
        CoroutineManager::_this->AllRemoveUpdateCoroutine([self] {
            if (self) self->LoadMainScene();
        });
    else
        LoadMainScene();
}

void GameManager::LoadMainScene() {
    if (TimeManager::_this) TimeManager::_this->Play();
    StartCoroutine(IELoadMainScene());
}

// With activation held back the load stops at 0.9 and isDone stays false, so 0.9 is the point to
// release it; waiting for 1.0 would never end. A load that does not start ends the routine at
// once.
platform::Routine GameManager::IELoadMainScene() {
    auto op = world().scenes().LoadSceneAsync("LoadingScene");
    if (!op) co_return;
    op->allowSceneActivation = false;
    while (!op->isDone()) {
        if (op->progress() >= 0.9f) op->allowSceneActivation = true;
        co_yield nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] what the account model asks of the battle
// ---------------------------------------------------------------------------------------------

int32_t GameManager::ChapterNum() {
    // This and the answers below fall back to 0, false or an empty value when their manager is
    // absent, so the account model need not check for it.
    return StageManager::_this ? StageManager::_this->_iChapterNum : 0;
}
int32_t GameManager::CurrentStageNo() {
    return StageManager::_this ? StageManager::_this->_iCurrentStageNo : 0;
}
bool GameManager::IsChapterClear() {
    return StageManager::_this && StageManager::_this->IsChapterClear();
}
int32_t GameManager::CharacterHp() {
    Player* p = ThePlayer();
    return p ? p->GetCurrentHp() : 0;
}
bool GameManager::ReviveChance() {
    Player* p = ThePlayer();
    return p && p->_bRevive_Chance;
}
float GameManager::SkillGage() {
    return SkillManager::_this ? SkillManager::_this->_fGage : 0;
}
std::vector<RelicTemper> GameManager::AcquiredRelics() {
    return RelicManager::_this ? RelicManager::_this->GetAcquiredTemperList_ExceptCardSuffle()
                               : std::vector<RelicTemper>{};
}
// Points at the relic manager's own list, unlike the copy from AcquiredRelics, so the caller's
// changes take effect there. It is null without that manager and good only while the manager
// exists.
std::vector<RelicTemper>* GameManager::UsedRelics() {
    return RelicManager::_this ? &RelicManager::_this->_listUsedRelicTemper : nullptr;
}
float GameManager::VeteranKiller() {
    return RelicManager::_this ? RelicManager::_this->_fVeteranKiller : 0;
}
float GameManager::VeteranSniper() {
    return RelicManager::_this ? RelicManager::_this->_fVeteranSniper : 0;
}
float GameManager::RelicGoldRate() {
    return RelicManager::_this ? RelicManager::_this->_normalStat._fGoldRate : 0;
}
float GameManager::RelicExpRate() {
    return RelicManager::_this ? RelicManager::_this->_normalStat._fExpRate : 0;
}
// This and the display calls below are dropped when the UI or popup manager is absent.
void GameManager::SetDropGold(int32_t iAmount) {
    if (UIManager::_this) UIManager::_this->SetDropGold(iAmount);
}
void GameManager::SetRelicExpGage(float fRatio) {
    if (UIManager::_this) UIManager::_this->SetRelicExpGage(fRatio);
}
void GameManager::SetTimer(float fTime) {
    if (UIManager::_this) UIManager::_this->SetTimer(fTime);
}
void GameManager::PopupRelicSelect() {
    if (PopupManager::_this) PopupManager::_this->PopupRelicSelect();
}
void GameManager::PopupStartRewardTimeAttack() {
    if (PopupManager::_this) PopupManager::_this->PopupStartRewardTimeAttack({});
}
void GameManager::LogEvent(const std::string& eventName, const std::string& paramName, int32_t value) {
    if (_logEvent) _logEvent(eventName, paramName, value);
}

}  // namespace qm
