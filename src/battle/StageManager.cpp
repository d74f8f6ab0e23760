/*
 * Runs a level from its first room to its last. Init builds and numbers the room list for the
 * current mode, SetMap activates a room, and StartStage starts it and has the enemies created.
 * Once a room is cleared, a routine waits for the items to be absorbed, writes the run, and then
 * opens the gate or brings in an NPC. GateIn tears the room down and either fades over to SetMap
 * with the next number or ends the run. Rooms are found by their number, not by their place in
 * _listMap, which is what makes shuffling possible.
 */
#include "battle/StageManager.hpp"

#include <fmt/format.h>

#include "battle/BulletManager.hpp"
#include "battle/CameraMovement.hpp"
#include "battle/CharacterManager.hpp"
#include "battle/EpicOptionManager.hpp"
#include "battle/GameManager.hpp"
#include "battle/Gate.hpp"
#include "battle/IndicatorManager.hpp"
#include "battle/ItemManager.hpp"
#include "battle/JoyStickMovement.hpp"
#include "battle/ModeManager.hpp"
#include "battle/Player.hpp"
#include "battle/PlayerManager.hpp"
#include "battle/Player_Fire.hpp"
#include "battle_ui/PopupManager.hpp"
#include "abilities/RelicManager.hpp"
#include "battle/Stage.hpp"
#include "battle/StageBlock.hpp"
#include "battle/TextEffectManager.hpp"
#include "abilities/Drone.hpp"
#include "battle_ui/TutorialManager.hpp"
#include "battle_ui/UIManager.hpp"
#include "enemies/EnemyManager.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/SceneEffectManager.hpp"
#include "foundation/lookups/StageDataManager.hpp"
#include "foundation/tables/StageRows.hpp"
#include "platform/core/Log.hpp"
#include "platform/render/RenderSettings.hpp"
#include "progress/GameDataManager.hpp"

namespace qm {

namespace {

void SetActive(const platform::Ref<platform::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

std::string JoinNumbers(const std::vector<int32_t>& list) {
    std::string out;
    for (int32_t n : list) {
        if (!out.empty()) out += ' ';
        out += std::to_string(n);
    }
    return out;
}

Player* ThePlayer() {
    return PlayerManager::_this ? PlayerManager::_this->GetPlayer() : nullptr;
}

// Used whenever the player is handed control, both for a fresh room and for a resumed one.
void RestartControl() {
    if (auto* joy = JoyStickMovement::_this.get()) {
        joy->RestartJoyStick();
        joy->StopTouch(false);
        joy->Drop();
    }
}

}  // namespace

StageManager::StageManager() {
    // These strings are the names the two methods are registered under. Renaming a method does not
    // change its string, and code that refers to the string depends on it.
    RegisterMethod("StartEnemyCreate", &StageManager::StartEnemyCreate);
    RegisterMethod("SlowFinish", &StageManager::SlowFinish);
}

void StageManager::Awake() {
    _this = this;
    SetActive(_goLight, false);
    SetActive(_goLight_Hell, false);
}

void StageManager::OnDestroy() {
    // The test keeps a manager that is being destroyed from clearing the pointer of another one
    // that has already taken its place in Awake.
    if (_this.get() == this) _this.reset();
}

// Returns a reference into the battle save when there is one, so pushing to or clearing the list
// changes the saved room order directly. The local list stands in when there is no save object.
std::vector<int32_t>& StageManager::StageList() {
    auto* gdm = GameDataManager::_this.get();
    if (gdm && gdm->_saveLocalData_Battle) return gdm->_saveLocalData_Battle->_listStageList;
    return localStageList_;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] building the room list
// ---------------------------------------------------------------------------------------------

void StageManager::SetLights() {
    auto& render = world().Get<platform::RenderSettings>();
    switch (GameDataDefine::_eGameMode) {
        case GameMode::NORMAL:
            SetActive(_goLight, true);
            SetActive(_goLight_Hell, false);
            render.ambientSkyColor = _ambientSkyColor;
            break;
        case GameMode::HELL:
            SetActive(_goLight, false);
            SetActive(_goLight_Hell, true);
            render.ambientSkyColor = _ambientSkyColor_Hell;
            break;
        // Other game modes leave the lights and the ambient colour as they are.
        default:
            break;
    }
}

// Appends the rooms of each block to _listMap and their numbers to the stage list, in the same
// order, so that a resumed run can match them by index. Numbers start at 1 again in each block. It
// only appends, so Init has to empty both lists first.
void StageManager::SetStage_Normal() {
    auto& list = StageList();
    const int32_t mode = GameDataDefine::GetModeNo();
    for (auto& block : _listStageBlock) {
        if (!block) continue;
        block->Init();
        const auto& rooms = block->GetStageList();
        if (!_bRandom) {
            for (size_t k = 0; k < rooms.size(); ++k) {
                rooms[k]->SetStageNo(static_cast<int32_t>(k) + 1);
                _listMap.push_back(rooms[k]);
                list.push_back(static_cast<int32_t>(k) + 1);
            }
            continue;
        }
        // Boss rooms keep their number; every other room draws one of the other numbers.
        std::vector<bool> fixed(rooms.size() + 1, false);
        std::vector<int32_t> pool;
        // Marks where this block starts in _listMap, so that the drawing loop below leaves the
        // rooms of earlier blocks alone.
        const size_t first = _listMap.size();
        for (size_t k = 0; k < rooms.size(); ++k) {
            const int32_t no = static_cast<int32_t>(k) + 1;
            rooms[k]->SetStageNo(no);
            _listMap.push_back(rooms[k]);
            bool boss = false;
            // The lookup uses the room's unshuffled number, so a room counts as a boss room when
            // the enemy table has a row with Locator 1 for that position. Without the data manager
            // no room is held fixed and all of them are shuffled.
            if (StageDataManager::_this)
                for (const auto* major :
                     StageDataManager::_this->GetStageEnemyMajorList(_iChapterNum, no, mode))
                    if (major->Locator == 1) boss = true;
            if (boss)
                fixed[no] = true;
            else
                pool.push_back(no);
        }
        // With five rooms and a boss in the fifth, the pool is 1, 2, 3, 4. If the first room draws
        // index 2 it becomes number 3 and the pool shrinks to 1, 2, 4; the fifth room skips the
        // draw and stays 5. The pool holds one number for each room that is not fixed, so it lasts
        // exactly as long as the draws and no number comes up twice in a block.
        for (size_t j = first; j < _listMap.size(); ++j) {
            const int32_t pos = static_cast<int32_t>(j - first) + 1;
            int32_t no = pos;
            if (pos < static_cast<int32_t>(fixed.size()) && fixed[pos]) {
                fixed[pos] = false;
            } else if (!pool.empty()) {
                const int index = world().random().Range(0, static_cast<int>(pool.size()));
                no = pool[index];
                pool.erase(pool.begin() + index);
            }
            _listMap[j]->SetStageNo(no);
            list.push_back(no);
        }
    }
}

// Has to run before StartStage, which turns REPLAY into GAME_SCENE; after that the saved order
// would be cleared here instead of restored.
void StageManager::Init() {
    _listMap.clear();
    const Mode mode = GameDataDefine::_eMode;
    // A new run numbers its rooms afresh; only a resumed run keeps the saved numbering.
    if (mode != Mode::REPLAY) StageList().clear();
    if (mode == Mode::CHALLENGE) {
        SetActive(_goLight, true);
        SetActive(_goLight_Hell, false);
        if (GameDataDefine::_eChallengeMode == ChallengeMode::TIME_ATTACK) {
            world().Get<platform::RenderSettings>().ambientSkyColor = _ambientSkyColor;
            // In a time attack the difficulty serves as the chapter number, so later table lookups
            // by _iChapterNum go by difficulty.
            _iChapterNum = static_cast<int32_t>(GameDataDefine::_eDiffLevel);
            for (auto& block : _listStageBlock) {
                if (!block) continue;
                block->Init();
                const auto& rooms = block->GetStageList();
                for (size_t k = 0; k < rooms.size(); ++k) {
                    // SetStageNo is virtual, so the room's own class decides what becomes of the
                    // 0. The stage list still receives the positions, counted from 1.
                    rooms[k]->SetStageNo(0);
                    _listMap.push_back(rooms[k]);
                    StageList().push_back(static_cast<int32_t>(k) + 1);
                }
            }
            _iLastStageNo = static_cast<int32_t>(_listMap.size());
        } else {
            _iChapterNum = 1;
            SetStage_Normal();
            auto* gdm = GameDataManager::_this.get();
            const auto progress = gdm ? gdm->GetSaveGameData_Progress() : nullptr;
            // A daily dungeon has at least one room, even before the first chapter is cleared.
            _iLastStageNo = std::max(progress ? progress->_iFinalClearChapter : 0, 1);
            // The number of rooms to play follows the last cleared chapter but cannot exceed the
            // rooms that exist. With 20 rooms, 0 cleared chapters give 1 room, 7 give 7 and 35
            // give 20.
            _iLastStageNo = std::min(_iLastStageNo, static_cast<int32_t>(_listMap.size()));
        }
    } else if (mode == Mode::REPLAY) {
        // SetStage_Normal is not used for a resumed run, because it would draw new numbers and
        // append them to the saved list.
        SetLights();
        _iChapterNum = GameDataDefine::_gSelectedChapter;
        for (auto& block : _listStageBlock) {
            if (!block) continue;
            block->Init();
            const auto& rooms = block->GetStageList();
            for (size_t k = 0; k < rooms.size(); ++k) {
                rooms[k]->SetStageNo(static_cast<int32_t>(k) + 1);
                _listMap.push_back(rooms[k]);
            }
        }
        const auto& saved = StageList();
        // The saved numbers are laid over the positional ones by index. If the saved list is
        // shorter than the level, the remaining rooms keep their position as number.
        if (!saved.empty())
            for (size_t k = 0; k < _listMap.size() && k < saved.size(); ++k)
                _listMap[k]->SetStageNo(saved[k]);
        _iLastStageNo = static_cast<int32_t>(_listMap.size());
    } else {
        SetLights();
        // The tutorial battle is chapter 0, whatever chapter is selected.
        _iChapterNum = mode == Mode::TUTORIAL_BATTLE ? 0 : GameDataDefine::_gSelectedChapter;
        SetStage_Normal();
        _iLastStageNo = static_cast<int32_t>(_listMap.size());
    }

    // The coefficient grows with the room number held when Init runs. With HealChaptCoe 2 and
    // HealStageCoe 0.5, room 1 gives 2 and room 3 gives 2 * (1 + 0.5 * 2) = 4. Without a chapter
    // row it stays 0.
    _fChapterHealCoe = 0;
    if (auto* gdm = GameDataManager::_this.get())
        if (const ChapterData* chapter = gdm->GetChapterData(_iChapterNum, GameDataDefine::GetModeNo()))
            _fChapterHealCoe = chapter->HealChaptCoe *
                               (1 + chapter->HealStageCoe * static_cast<float>(_iCurrentStageNo - 1));

    std::vector<int32_t> order;
    for (auto& room : _listMap) order.push_back(room->GetStageNo());
    battle::Trace(world(), fmt::format("battle: chapter {} mode {}, rooms in order: {} (last room {}{})",
                                       _iChapterNum, GameDataDefine::GetModeNo(), JoinNumbers(order),
                                       _iLastStageNo, _bRandom ? ", shuffled" : ""));

    // These come last because the chapter number is settled only by the mode branches above.
    if (EnemyManager::_this) EnemyManager::_this->Init(_iChapterNum, ThePlayer());
    if (ModeManager::_this) ModeManager::_this->Init(_iChapterNum, ThePlayer());
}

// ---------------------------------------------------------------------------------------------
// [SECTION] entering and starting a room
// ---------------------------------------------------------------------------------------------

void StageManager::SetMap(int32_t iStageNo) {
    // The number is stored and the old room dropped before the search. If no room matches,
    // _scrCurrentMap stays null, and GateOn, StartEnemyCreate and GetStageType then fall back on
    // their null checks.
    _iCurrentStageNo = iStageNo;
    _scrCurrentMap.reset();
    for (auto& room : _listMap)
        if (room && room->GetStageNo() == iStageNo) {
            _scrCurrentMap = room;
            break;
        }
    if (!_scrCurrentMap) {
        // Tells a number outside the level apart from one inside the range that no room carries,
        // since the second points to the numbering rather than to the caller.
        if (iStageNo < 1 || iStageNo > static_cast<int32_t>(_listMap.size())) {
            platform::LogError("StageManager: the level has no room {} (its rooms are 1 to {})", iStageNo, _listMap.size());
        } else {
            // In range, but the saved room order gave its number to no room.
            std::vector<int32_t> order;
            for (auto& room : _listMap) order.push_back(room ? room->GetStageNo() : 0);
            platform::LogError("StageManager: no room of the level is numbered {} (the rooms are numbered {})", iStageNo,
                               JoinNumbers(order));
        }
        battle::Trace(world(),
                      fmt::format("battle: no room {} in the level; the run cannot go on", iStageNo));
        return;
    }
    // SetMap activates the new room but does not deactivate the old one; FadeOutFinishAction does
    // that before calling it.
    _scrCurrentMap->gameObject()->SetActive(true);
    _scrCurrentMap->Init(_iChapterNum);
    battle::Trace(world(), fmt::format("battle: room {} entered (\"{}\", type {}{})", iStageNo,
                                       _scrCurrentMap->gameObject()->name(), _scrCurrentMap->GetStageType(),
                                       _scrCurrentMap->IsBossRoom() ? ", boss" : ""));
    if (UIManager::_this) UIManager::_this->InitStageUI(_iChapterNum, iStageNo);
    if (PlayerManager::_this) PlayerManager::_this->EnterMapStart();
    if (SceneEffectManager::_this) {
        battle::Trace(world(), "fade: in 0.8 s");
        SceneEffectManager::_this->StartFadeIn(0.8f);
    }
}

// Starts the room SetMap has made current, in the way the mode asks for. Only the default branch
// goes through StartStage(bool), with its reward popup, enemy creation and room-start heal.
void StageManager::StartStage() {
    switch (GameDataDefine::_eMode) {
        case Mode::TEST_MODE:
            if (EnemyManager::_this) EnemyManager::_this->_iEnemyCount_TotalCreate = 1;
            StartStage2();
            return;
        case Mode::TUTORIAL_BATTLE:
            if (_iCurrentStageNo == 1) {
                if (RelicManager::_this) RelicManager::_this->EnterMap(true);
                if (TutorialManager::_this) TutorialManager::_this->StartBattleTutorial(1, 0);
            } else if (RelicManager::_this) {
                RelicManager::_this->EnterMap(false);
            }
            StartStage2();
            return;
        case Mode::REPLAY: {
            if (RelicManager::_this) RelicManager::_this->EnterMap(true);
            auto* gdm = GameDataManager::_this.get();
            // A saved HP of 0 or less is ignored, and the player keeps the HP it already has.
            if (gdm && gdm->_saveLocalData_Battle && gdm->_saveLocalData_Battle->_iCharacterHP > 0)
                if (Player* player = ThePlayer()) player->SetHp(gdm->_saveLocalData_Battle->_iCharacterHP);
            _bStageStart = true;
            // The room was cleared before the run was saved, so it is marked started and cleared
            // at once, without StartStage2, which would reset the clear flag.
            _bStageClear = true;
            RestartControl();
            // From here on the run is an ordinary one: the next room takes the default branch and
            // spawns enemies.
            GameDataDefine::_eMode = Mode::GAME_SCENE;
            battle::Trace(world(), fmt::format("battle: room {} resumed, already cleared; nothing spawns",
                                               _iCurrentStageNo));
            return;
        }
        default:
            StartStage(_iCurrentStageNo == 1);
            // A boss room does not get StartStage2 here, so its start flag and the player's
            // control wait for a separate call.
            if (GetStageType() != static_cast<int32_t>(StageType::BOSS)) StartStage2();
            return;
    }
}

// In the first room, enemy creation may wait for a reward popup, which receives it as a callback.
// In later rooms the enemies are created at once and the room-start heal follows.
void StageManager::StartStage(bool bFirst) {
    if (RelicManager::_this) RelicManager::_this->EnterMap(bFirst);
    if (bFirst) {
        auto* popups = PopupManager::_this.get();
        auto* gdm = GameDataManager::_this.get();
        const auto progress = gdm ? gdm->GetSaveGameData_Progress() : nullptr;
        // The callback holds a Ref and tests it, so a popup that finishes after this manager is
        // gone does nothing.
        platform::Ref<StageManager> self(this);
        auto create = [self] {
            if (self) self->StartEnemyCreate();
        };
        if (GameDataDefine::_eMode == Mode::CHALLENGE && popups)
            popups->PopupStartRewardTimeAttack(create);
        else if (!popups || !progress || progress->_iFinalClearChapter < 2)
            StartEnemyCreate();
        else
            popups->PopupStartReward(create);
        return;
    }
    StartEnemyCreate();
    const float share = EpicOptionManager::_this ? EpicOptionManager::_this->_fHealStageUp : 0;
    Player* player = ThePlayer();
    if (share > 0 && player) {
        const float rate = RelicManager::_this ? 1 + RelicManager::_this->GetRelicHealRate() : 1;
        const float lower = RelicManager::_this ? RelicManager::_this->GetRelicDecreasedHPRate() : 1;
        // The share is taken of the maximum HP and the cast drops the fraction. A share of 0.25,
        // 200 HP, a relic heal rate of 0.5 and a decrease rate of 0.5 give 0.25 * 200 * 1.5 * 0.5
        // = 37.5, so 37.
        const auto heal = static_cast<int32_t>(share * static_cast<float>(player->GetHpMax()) * rate * lower);
        if (TextEffectManager* texts = TextEffectManager::_this.get())
            texts->SetFloatingTextDmg(player->GetTargetingTrans()->position(), heal, GameDataDefine::_gColorEnergy,
                                      false);
        battle::Trace(world(), fmt::format("effect: room-start heal {} shown in the energy colour", heal));
        player->UseHp(heal);
    }
}

void StageManager::StartStage2() {
    // UpdateGateIndicator does nothing until _bStageStart is set, and GateIn clears it again.
    _bStageStart = true;
    _bStageClear = false;
    RestartControl();
    battle::Trace(world(), fmt::format("battle: room {} started, the player has control", _iCurrentStageNo));
}

void StageManager::StartEnemyCreate() {
    if (!_scrCurrentMap) return;
    const int32_t type = GetStageType();
    if (auto* ui = UIManager::_this.get()) {
        ui->SetUI(_iCurrentStageNo, _scrCurrentMap->gameObject()->name(), type);
        ui->HideRelicIconList(false);
    }
    const StageData* row = StageDataManager::_this
                               ? StageDataManager::_this->GetStageData(_iChapterNum, _iCurrentStageNo,
                                                                       GameDataDefine::GetModeNo())
                               : nullptr;
    // A missing row gives enemy set 0, and both managers are still told that the room has started.
    const int32_t set = row ? row->Enemy_Set : 0;
    if (EnemyManager::_this) EnemyManager::_this->StartStage(_iCurrentStageNo, set, type);
    if (ModeManager::_this) ModeManager::_this->StartStage(_iCurrentStageNo, set, type);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] clearing
// ---------------------------------------------------------------------------------------------

void StageManager::StageClearAction() {
    // Set before the check starts, because IsStageClear answers from this flag in WAVE rooms.
    _bStageClear = true;
    if (PlayerManager* pm = PlayerManager::_this.get())
        if (Player_Fire* fire = pm->GetPlayerFire()) fire->StopTargeting();
    if (IsBossRoom() && EnemyManager::_this) EnemyManager::_this->AcquireReward_LastBoss();
    battle::Trace(world(), fmt::format("battle: room {} cleared", _iCurrentStageNo));
    StartClearCheck();
}

void StageManager::SlowFinish() {
    StartClearCheck();
}

// The routine preferably runs on the CoroutineManager and falls back to this component. On the
// manager it can outlive this object, which is why it guards itself with a Ref.
void StageManager::StartClearCheck() {
    if (CoroutineManager::_this)
        CoroutineManager::_this->StartUpdateCoroutine(IEStageClearCheck());
    else
        StartCoroutine(IEStageClearCheck());
}

platform::Routine StageManager::IEStageClearCheck() {
    platform::Ref<StageManager> self(this);
    while (ItemManager::_this && !ItemManager::_this->IsAbsorbItemFinish()) co_yield nullptr;
    // The wait above touches no member of this object. After it the manager may have been
    // destroyed, so this test has to come before the first member access.
    if (!self) co_return;
    // Challenge runs are not written. For the others the save happens before the gate opens or an
    // NPC appears.
    if (auto* gdm = GameDataManager::_this.get(); gdm && GameDataDefine::_eMode != Mode::CHALLENGE) {
        gdm->SetAfootGameData();
        battle::Trace(world(), fmt::format("battle: run in progress written (room {})", _iCurrentStageNo));
    }
    if (!IsChapterClear()) {
        const StageData* row = StageDataManager::_this
                                   ? StageDataManager::_this->GetStageData(_iChapterNum, _iCurrentStageNo,
                                                                           GameDataDefine::GetModeNo())
                                   : nullptr;
        // An NPC's popup opens the gate when it closes.
        if (auto* npcs = CharacterManager::_this.get()) {
            // The table counts NPCs from 1 and uses 0 for none, so a value of 3 becomes NPCType 2.
            // Both returns leave the gate closed, and an NPC named in the table takes precedence
            // over a random one.
            if (row && row->NPC != 0) {
                npcs->EnableNpc(static_cast<NPCType>(row->NPC - 1));
                co_return;
            }
            if (npcs->EnableRandomNPC(_iChapterNum)) co_return;
        }
    }
    GateOn();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] the gate and leaving
// ---------------------------------------------------------------------------------------------

void StageManager::GateOn() {
    if (!_scrCurrentMap) return;
    _scrCurrentMap->GateOn();
    battle::Trace(world(), fmt::format("battle: room {} gate open", _iCurrentStageNo));
}

void StageManager::GateOut() {
    if (_scrCurrentMap) _scrCurrentMap->GateOut();
    battle::Trace(world(), fmt::format("battle: room {} player out of the portal", _iCurrentStageNo));
}

Gate* StageManager::GetGate() const {
    return _scrCurrentMap ? _scrCurrentMap->GetGate() : nullptr;
}

// Ends the current room. Clearing _bStageStart first stops UpdateGateIndicator, so it cannot set
// the indicator again after it has been cancelled below.
void StageManager::GateIn() {
    _bStageStart = false;
    if (_scrCurrentMap) _scrCurrentMap->GateIn();
    battle::Trace(world(), fmt::format("battle: room {} gate entered", _iCurrentStageNo));
    if (PlayerManager::_this) PlayerManager::_this->EnterPortal();
    if (JoyStickMovement::_this) JoyStickMovement::_this->ResetJoyStick();
    if (BulletManager::_this) BulletManager::_this->DisableAllBullet();
    if (CameraMovement::_this) CameraMovement::_this->DisableOffset();
    if (IndicatorManager::_this) IndicatorManager::_this->CancelIndicator_All();
    if (EnemyManager::_this) EnemyManager::_this->DeadEnemyAll();
    if (_iCurrentStageNo < _iLastStageNo) {
        platform::Ref<StageManager> self(this);
        battle::Trace(world(), "fade: out 1 s");
        if (SceneEffectManager::_this)
            SceneEffectManager::_this->StartFadeOut(1.0f, {[self] {
                                                        if (self) self->FadeOutFinishAction();
                                                    }});
        else
            FadeOutFinishAction();
    } else if (_iCurrentStageNo == _iLastStageNo) {
        if (GameDataDefine::_eMode == Mode::TUTORIAL_BATTLE) {
            battle::Trace(world(), "battle: tutorial battle done");
            if (auto* gdm = GameDataManager::_this.get()) {
                gdm->ResetAfootGameData();
                gdm->ClearTutorial(TUTORIAL_TYPE::InGame_Portal);  // uploads PROGRESS
            }
            if (GameManager::_this) GameManager::_this->ReturnMainScene();
        } else {
            battle::Trace(world(), "battle: last room left, the run is won");
            if (PopupManager::_this) PopupManager::_this->PopupFinish(true);
        }
    }
}

void StageManager::FadeOutFinishAction() {
    if (_scrCurrentMap) _scrCurrentMap->gameObject()->SetActive(false);
    SetMap(_iCurrentStageNo + 1);
    if (UIManager::_this) UIManager::_this->HideRelicIconList(true);
}

// Steps to the neighbouring room and wraps around: with five rooms, left from 1 gives 0 and so 5,
// right from 5 gives 6 and so 1. It does not go through SetMap, so there is no fade, no stage UI
// setup and no EnterMapStart.
void StageManager::MapChange(bool bLeft) {
    if (_scrCurrentMap) _scrCurrentMap->gameObject()->SetActive(false);
    int32_t no = bLeft ? _iCurrentStageNo - 1 : _iCurrentStageNo + 1;
    if (no <= 0) no = _iLastStageNo;
    if (no > _iLastStageNo) no = 1;
    _iCurrentStageNo = no;
    _scrCurrentMap.reset();
    for (auto& room : _listMap)
        if (room && room->GetStageNo() == no) {
            _scrCurrentMap = room;
            break;
        }
    if (!_scrCurrentMap) return;
    _scrCurrentMap->gameObject()->SetActive(true);
    _scrCurrentMap->Init(_iChapterNum);
    if (Player* player = ThePlayer()) player->Resetting();
    // The drone comes along into the switched room, as it does through a portal.
    if (PlayerManager* manager = PlayerManager::_this.get())
        if (Drone* drone = manager->GetDrone()) {
            drone->gameObject()->SetActive(true);
            drone->Init();
            drone->EnableDrone();
        }
    battle::Trace(world(), fmt::format("battle: developer switch to room {}", no));
}

bool StageManager::IsBossRoom() const {
    return _scrCurrentMap && _scrCurrentMap->IsBossRoom();
}

// A test run never counts as cleared. WAVE rooms go by the flag that StageClearAction sets, while
// the others ask the enemy manager, and without one the answer is no.
bool StageManager::IsStageClear() const {
    if (GameDataDefine::_eMode == Mode::TEST_MODE) return false;
    if (GetStageType() == static_cast<int32_t>(StageType::WAVE)) return _bStageClear;
    return EnemyManager::_this && EnemyManager::_this->IsClearEnemy();
}

int32_t StageManager::GetStageType() const {
    return _scrCurrentMap ? _scrCurrentMap->GetStageType() : 0;
}

}  // namespace qm
