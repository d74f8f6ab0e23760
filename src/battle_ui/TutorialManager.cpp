/*
 * Turns table texts into tutorial steps through two flows that share one text box, one tap lock
 * and the fields _bPlay, _iDescCount and _eTutorialType. A battle step opens in
 * StartBattleTutorial, turns its pages in BtnSkip and ends in FinishBattleTutorial, which can
 * start a routine that polls for the next step's condition. A lobby step runs through StartMain,
 * BtnSkipMain and FinishMain, and the front of _listTutorialType is the step being shown. Awake
 * has to fill _listData before either flow starts, because the texts are looked up there at each
 * page.
 */
#include "battle_ui/TutorialManager.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "abilities/PopupRelicAcquire.hpp"
#include "abilities/SkillManager.hpp"
#include "battle/BattleSeam.hpp"
#include "battle/Gate.hpp"
#include "battle/PlayerManager.hpp"
#include "battle/Stage.hpp"
#include "battle/StageManager.hpp"
#include "battle_ui/PopupManager.hpp"
#include "battle_ui/PopupTutorial.hpp"
#include "enemy_projectiles/Bullet_Action_Collision_Disable.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/TimeManager.hpp"
#include "foundation/lookups/StageDataManager.hpp"
#include "foundation/tables/JsonDataManager.hpp"
#include "foundation/tables/JsonData_Total.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/GameInfoManager.hpp"

namespace qm {

namespace {

constexpr float kClickLock = 1.0f;    // seconds before a new step takes taps
constexpr float kPortalDelay = 1.0f;  // seconds the gate stays open before the portal step
// Share of the stage row's Relic_Exp_Const that the collected relic experience must reach before
// the relic step starts.
constexpr float kRelicExpShare = 0.6f;

int32_t No(TUTORIAL_TYPE t) { return static_cast<int32_t>(t); }

// A reference that is not set is passed over, so a scene can leave out markers it does not use.
void Show(platform::Ref<platform::GameObject>& go, bool bShow) {
    if (auto* g = go.get()) g->SetActive(bShow);
}

// A missing player or skill manager reads as an empty gauge, so the routines that wait for a full
// gauge simply keep waiting.
float SkillGageRatio() {
    const PlayerManager* pm = PlayerManager::_this.get();
    const SkillManager* skill = pm ? pm->_scrPlayerSkill.get() : nullptr;
    return skill ? skill->_fGageRatio : 0.0f;
}

// Lobby texts of these types use the bottom box; every other type the top box.
int32_t MainBox(TUTORIAL_TYPE t) {
    // 0 and 1 are the box positions that PopupTutorial::SetData takes.
    return t == TUTORIAL_TYPE::Inven || t == TUTORIAL_TYPE::Character || t == TUTORIAL_TYPE::Character_LvUp ? 0 : 1;
}

}  // namespace

// Publishes the instance, takes the texts from the loaded tables and puts every marker, highlight
// and the canvas out of sight, so that nothing shows until a step turns it on. Without loaded
// tables _listData stays as it was.
void TutorialManager::Awake() {
    _this = this;
    if (const JsonDataManager* tables = JsonDataManager::_this.get(); tables && tables->GetJsonData())
        _listData = tables->GetJsonData()->listTutorialData;
    Show(_goIndicator, false);
    Show(_goSp, false);
    Show(_goExp, false);
    Show(_goPortal, false);
    Show(_goFlag, false);
    HideHighLightMain();
    ShowCanvas(false, false);
}

void TutorialManager::OnDestroy() {
    // Cleared only while it still points here, so a manager that has since taken over the static
    // reference keeps it.
    if (_this.get() == this) _this.reset();
}

std::vector<std::string> TutorialManager::GetDesc(TUTORIAL_TYPE eType) const {
    for (const TutorialData& row : _listData)
        if (row.No == No(eType)) return row.GetLocalText_Desc();
    return {};
}

// Object and raycaster are switched separately: with the object on and the raycaster off, a text
// is visible while touches pass through to the game. The skill prompt depends on that combination.
void TutorialManager::ShowCanvas(bool bShow, bool bRaycaster) {
    platform::GraphicRaycaster* ray = _tutorialCanvaRaycaster.get();
    if (!ray) return;
    ray->gameObject()->SetActive(bShow);
    ray->SetEnabled(bRaycaster);
}

void TutorialManager::SetPopupTutorial(bool bObjActive, bool bEnableRaycaster, int32_t iType, int32_t iPos,
                                       const std::string& strDesc) {
    ShowCanvas(bObjActive, bEnableRaycaster);
    if (PopupTutorial* box = _popup_Tutorial.get()) {
        // The box is activated and rewritten even by a call that hides the tutorial; bObjActive
        // acts on the canvas object alone. Hiding calls therefore pass an empty text, which also
        // removes the old one.
        box->gameObject()->SetActive(true);
        box->SetData(iType, iPos, strDesc);
    }
}

void TutorialManager::StartRoutine(platform::Routine routine) {
    if (CoroutineManager* scheduler = CoroutineManager::_this.get())
        scheduler->StartUpdateCoroutine(std::move(routine));
    else
        StartCoroutine(std::move(routine));  // a scene without the scheduler
}

void TutorialManager::Save(TUTORIAL_TYPE eType) {
    if (GameDataManager* gdm = GameDataManager::_this.get()) gdm->ClearTutorial(eType);
}

// true means the tutorial takes over: the stick stops and time pauses. false hands both back to
// the player. Each step that calls it with true needs a matching release when it ends, except
// where another screen takes over the pause.
void TutorialManager::SetInGame(bool bStart) {
    if (bStart) {
        PopupManager::StopJoyStick();
        if (TimeManager* time = TimeManager::_this.get()) time->Pause();
    } else {
        PopupManager::RestartJoyStick();
        if (TimeManager* time = TimeManager::_this.get()) time->Play();
    }
}

// [SECTION] battle steps

void TutorialManager::StartBattleTutorial(TUTORIAL_TYPE eType, int32_t iPos) {
    const std::vector<std::string> desc = GetDesc(eType);
    if (desc.empty()) {
        // A step without text cannot be shown; the chain must not stall behind it.
        platform::LogError("TutorialManager: tutorial {} has no text", No(eType));
        return;
    }
    // _iDescCount is the index of the text on screen. It starts at 0 here and BtnSkip raises it by
    // one per accepted tap.
    _iDescCount = 0;
    _bPlay = true;
    _eTutorialType = eType;
    battle::Trace(world(), fmt::format("tutorial: step {} shown ({} texts, {} box)", No(eType), desc.size(),
                                       iPos == 1 ? "top" : "bottom"));
    SetPopupTutorial(true, true, No(eType), iPos, desc[0]);
    // The lock is armed once per step, not per text, so after the first second the remaining texts
    // can be tapped through without waiting. It keeps counting although the next line pauses the
    // game, because IETimer falls back to real time.
    StartRoutine(IETimer(platform::Ref<TutorialManager>(this)));
    SetInGame(true);
    HighLightBattle(eType, 0);
}

void TutorialManager::BtnSkip() {
    // _bPossialbeClick rejects taps made during the opening lock, and _bPlay rejects taps that
    // arrive after the step has ended, so a step cannot be finished twice from here.
    if (!_bPossialbeClick || !_bPlay) return;
    const std::vector<std::string> desc = GetDesc(_eTutorialType);
    ++_iDescCount;
    // Called before the end check, so it also receives the index just past the last text. A move
    // step with a single text still gets index 1 this way and places its flag, right before the
    // step finishes and the player may walk.
    HighLightBattle(_eTutorialType, _iDescCount);
    if (_iDescCount >= static_cast<int32_t>(desc.size())) {
        FinishBattleTutorial(_eTutorialType);
        return;
    }
    // Later texts go to the bottom box, whatever position the first one had: the relic step opens
    // in the top box and continues below.
    SetPopupTutorial(true, true, No(_eTutorialType), 0, desc[static_cast<std::size_t>(_iDescCount)]);
}

void TutorialManager::HighLightBattle(TUTORIAL_TYPE eType, int32_t iDesc) {
    switch (eType) {
        case TUTORIAL_TYPE::InGame_Move:
            if (iDesc != 1) return;
            if (platform::GameObject* flag = _goFlag.get()) {
                if (auto* relay = flag->GetComponent<Bullet_CollisionAction>()) {
                    // The relay keeps this callback beyond the current call, so it holds a Ref
                    // that is tested on contact instead of a bare this.
                    platform::Ref<TutorialManager> self(this);
                    relay->SetAction([self](platform::Collider* other) {
                        if (self && other && other->gameObject()->CompareTag("Player")) self->FinishTutorial_Move();
                    });
                }
                const StageManager* stages = StageManager::_this.get();
                const Stage* map = stages ? stages->GetStage() : nullptr;
                const platform::Vector3 centre = map ? map->GetMapCenterPos() : platform::Vector3(0, 0, 0);
                // Without a stage the centre is the origin, and the flag then stands at (0, 0.2,
                // 0).
                flag->transform()->SetPosition(centre + platform::Vector3(0, 0.2f, 0));
                flag->SetActive(true);
                battle::Trace(world(), "tutorial: the flag stands at the room's centre");
            }
            if (_logEvent) _logEvent("tutorial_begin");
            return;
        case TUTORIAL_TYPE::InGame_Attack:
            if (iDesc == 0) Show(_goIndicator, true);
            return;
        case TUTORIAL_TYPE::InGame_Skill:
            if (iDesc == 0) Show(_goSp, true);
            return;
        case TUTORIAL_TYPE::InGame_Relic:
            if (iDesc == 0) Show(_goExp, true);
            return;
        case TUTORIAL_TYPE::InGame_Portal:
            if (iDesc != 0) return;
            if (platform::GameObject* marker = _goPortal.get()) {
                const StageManager* stages = StageManager::_this.get();
                const Gate* gate = stages ? stages->GetGate() : nullptr;
                const platform::Vector3 at = gate ? gate->transform()->position() : platform::Vector3(0, 0, 0);
                // Only x and z come from the gate; the marker is put at height 0 whatever the
                // gate's own height. Without a gate it goes to the origin.
                marker->transform()->SetPosition({at.x, 0, at.z});
                marker->SetActive(true);
            }
            return;
        default: return;
    }
}

// Called by the flag's contact relay. _eTutorialType still reads InGame_Move here because
// finishing the move step's texts does not change it, which is what lets this guard recognise the
// step.
void TutorialManager::FinishTutorial_Move() {
    if (_eTutorialType != TUTORIAL_TYPE::InGame_Move) return;  // one contact is enough
    Show(_goFlag, false);
    battle::Trace(world(), "tutorial: the player reached the flag");
    StartBattleTutorial(TUTORIAL_TYPE::InGame_Attack, 0);
    // Enemies start only once the flag is reached, so the player learns to move in an empty room.
    if (StageManager* stages = StageManager::_this.get()) stages->StartEnemyCreate();
}

// Closes a step in a fixed order: taps off, box hidden, then the work of the given type. Each
// chain step starts the check for its successor here, so dropping a StartCheck call would end the
// chain at that step.
void TutorialManager::FinishBattleTutorial(TUTORIAL_TYPE eType) {
    // The skill prompt ends once, at its first skill kill.
    if (eType == TUTORIAL_TYPE::InGame_Skill_Fire && _eTutorialType != TUTORIAL_TYPE::InGame_Skill_Fire) return;
    _bPlay = false;
    SetPopupTutorial(false, false, No(eType), 0, "");
    battle::Trace(world(), fmt::format("tutorial: step {} done", No(eType)));
    platform::Ref<TutorialManager> self(this);
    switch (eType) {
        case TUTORIAL_TYPE::InGame_Move:
            Save(eType);
            SetInGame(false);
            return;
        case TUTORIAL_TYPE::InGame_Attack:
            Save(eType);
            SetInGame(false);
            Show(_goIndicator, false);
            StartCheck(TUTORIAL_TYPE::InGame_Relic);
            return;
        case TUTORIAL_TYPE::InGame_Relic:
            Save(eType);
            SetInGame(false);
            Show(_goExp, false);
            StartCheck(TUTORIAL_TYPE::InGame_RelicSelect);
            return;
        case TUTORIAL_TYPE::InGame_RelicSelect:
            // No SetInGame(false) here: resuming now would let the battle run on behind the open
            // offer.
            Save(eType);  // time and the stick belong to the relic offer
            StartCheck(TUTORIAL_TYPE::InGame_Skill);
            return;
        case TUTORIAL_TYPE::InGame_Skill:
            Save(eType);
            SetInGame(false);
            Show(_goSp, false);
            // The prompt's routine takes over from _iDescCount, which BtnSkip has left at the
            // number of texts, for example 2 after two texts. That positive value is its signal to
            // open the prompt, so it must not be reset here.
            StartRoutine(IESkillPrompt(self));
            return;
        case TUTORIAL_TYPE::InGame_Skill_Fire:
            Save(eType);
            // The shared call above selected the bottom box; position -1 switches back to the
            // action prompt with an empty text.
            SetPopupTutorial(false, false, No(eType), -1, "");
            // Leaving InGame_Skill_Fire makes the guard at the top ignore later skill kills and
            // stops IESkillPrompt from writing into the box.
            _eTutorialType = TUTORIAL_TYPE::END;
            SetInGame(false);
            StartCheck(TUTORIAL_TYPE::InGame_Portal);
            return;
        case TUTORIAL_TYPE::InGame_Portal:
            // Saved by the tutorial battle's last gate.
            SetInGame(false);
            Show(_goPortal, false);
            if (_logEvent) _logEvent("tutorial_complete");
            return;
        case TUTORIAL_TYPE::NPC_Tomb:
        case TUTORIAL_TYPE::NPC_Devil:
        case TUTORIAL_TYPE::NPC_Store:
        case TUTORIAL_TYPE::NPC_Doctor:
            Save(eType);
            SetInGame(false);
            return;
        default: return;
    }
}

void TutorialManager::StartCheck(TUTORIAL_TYPE eType) {
    StartRoutine(IETutorialCheck(platform::Ref<TutorialManager>(this), eType));
}

// Locks taps for kClickLock seconds. The routine is static and carries its manager in a Ref that
// is fetched again after each co_yield, so it ends when the manager is gone instead of using a
// dead pointer.
platform::Routine TutorialManager::IETimer(platform::Ref<TutorialManager> self) {
    if (!self) co_return;
    self->_bPossialbeClick = false;
    float sum = 0;
    while (true) {
        co_yield nullptr;
        TutorialManager* t = self.get();
        if (!t) co_return;
        // Tested before the frame's time is added, so the unlock comes one frame after the sum is
        // reached: with frames of 0.25 s the fourth brings it to 1.0 and the fifth opens the lock.
        if (sum >= kClickLock) {
            t->_bPossialbeClick = true;
            co_return;
        }
        // While time is stopped the lock runs on the real time of the last frame.
        float dt = t->world().time().deltaTime;
        // Taps must become possible during the pause that the step itself causes. The time
        // manager's delta is tried first, and the frame's unscaled time is used when that gives
        // nothing either.
        if (dt <= 0) {
            const TimeManager* time = TimeManager::_this.get();
            dt = time ? time->GetTimeDelta() : 0;
            if (dt <= 0) dt = t->world().time().unscaledDeltaTime;
        }
        sum += dt;
    }
}

// Polls once per frame until the condition of one step holds, starts that step and ends. A break
// leaves only the switch, so a condition that is not met, or a manager that is not there yet,
// means another try next frame.
platform::Routine TutorialManager::IETutorialCheck(platform::Ref<TutorialManager> self, TUTORIAL_TYPE eType) {
    float open = 0;
    while (true) {
        co_yield nullptr;
        TutorialManager* t = self.get();
        if (!t) co_return;
        switch (eType) {
            case TUTORIAL_TYPE::InGame_Relic: {
                const GameInfoManager* info = GameInfoManager::_this.get();
                const StageDataManager* stages = StageDataManager::_this.get();
                const StageData* row = stages ? stages->GetStageData(0, 1, GameDataDefine::GetModeNo()) : nullptr;
                // A missing row or a share base of zero or less counts as not reached, which also
                // keeps the division below valid.
                if (!info || !row || row->Relic_Exp_Const <= 0) break;
                // With a Relic_Exp_Const of 50, the step starts once _fRelicExp reaches 30.
                if (info->_fRelicExp / static_cast<float>(row->Relic_Exp_Const) >= kRelicExpShare) {
                    t->StartBattleTutorial(TUTORIAL_TYPE::InGame_Relic, 1);
                    co_return;
                }
                break;
            }
            case TUTORIAL_TYPE::InGame_RelicSelect: {
                const PopupRelicAcquire* offer = PopupRelicAcquire::_this.get();
                // The offer must already accept touches, since the step's pause would otherwise
                // begin before the player can choose.
                if (offer && offer->IsPossibleTouch()) {
                    t->StartBattleTutorial(TUTORIAL_TYPE::InGame_RelicSelect, 0);
                    co_return;
                }
                break;
            }
            case TUTORIAL_TYPE::InGame_Skill:
                if (SkillGageRatio() >= 1) {
                    t->StartBattleTutorial(TUTORIAL_TYPE::InGame_Skill, 0);
                    co_return;
                }
                break;
            case TUTORIAL_TYPE::InGame_Portal: {
                const StageManager* stages = StageManager::_this.get();
                const Gate* gate = stages ? stages->GetGate() : nullptr;
                // Only frames with the gate on add to the sum, and a gate that goes off again does
                // not reset it. At 0.25 s per frame the step starts on the fourth open frame.
                if (gate && gate->IsGateOn()) open += t->world().time().deltaTime;
                if (open >= kPortalDelay) {
                    t->StartBattleTutorial(TUTORIAL_TYPE::InGame_Portal, 0);
                    co_return;
                }
                break;
            }
            default: co_return;
        }
    }
}

// The skill prompt never pauses the game: touches reach it while the prompt shows, and it
// follows the gauge (fire it, wait for it) until a skill kill ends the step.
platform::Routine TutorialManager::IESkillPrompt(platform::Ref<TutorialManager> self) {
    while (true) {
        co_yield nullptr;
        TutorialManager* t = self.get();
        // The routine outlives the skill kill and ends when the portal step begins. If it went on,
        // the first tap there would make _iDescCount positive and the branch below would turn the
        // step back into the skill prompt.
        if (!t || t->_eTutorialType == TUTORIAL_TYPE::InGame_Portal) co_return;
        const std::vector<std::string> desc = t->GetDesc(TUTORIAL_TYPE::InGame_Skill_Fire);
        if (desc.empty()) {
            platform::LogError("TutorialManager: tutorial {} has no text", No(TUTORIAL_TYPE::InGame_Skill_Fire));
            co_return;
        }
        // The text for the waiting phase; a row with a single text shows that one in both phases.
        const std::string& second = desc.size() > 1 ? desc[1] : desc[0];
        PopupTutorial* box = t->_popup_Tutorial.get();
        const bool active = t->_eTutorialType == TUTORIAL_TYPE::InGame_Skill_Fire;
        // _iDescCount is a phase here, not a page. A positive value left by the skill step's taps
        // opens the prompt, 0 means the gauge is full and can be fired, and -1 means waiting for
        // it to refill. Firing moves 0 to -1, a full gauge moves it back to 0, and the text is
        // rewritten only on such a change.
        if (t->_iDescCount > 0) {
            t->_iDescCount = 0;
            t->_eTutorialType = TUTORIAL_TYPE::InGame_Skill_Fire;
            battle::Trace(t->world(), "tutorial: step 21 shown (action prompt)");
            // The raycaster stays off, so the player can press the skill button through the
            // canvas.
            t->SetPopupTutorial(true, false, No(TUTORIAL_TYPE::InGame_Skill_Fire), -1, desc[0]);
            t->SetInGame(false);
        } else if (t->_iDescCount == 0) {
            if (SkillGageRatio() < 1) {
                t->_iDescCount = -1;
                if (box && active) box->SetData(No(TUTORIAL_TYPE::InGame_Skill_Fire), -1, second);
            }
        } else if (SkillGageRatio() >= 1) {
            t->_iDescCount = 0;
            if (box && active) box->SetData(No(TUTORIAL_TYPE::InGame_Skill_Fire), -1, desc[0]);
        }
    }
}

// [SECTION] lobby queue

void TutorialManager::StartMainTutorial(TUTORIAL_TYPE eType) {
    // A type already in the queue is ignored, whether it is showing or still waiting, so repeated
    // requests do not show a step twice.
    if (std::find(_listTutorialType.begin(), _listTutorialType.end(), eType) != _listTutorialType.end()) return;
    _listTutorialType.push_back(eType);
    // Started at once only when the queue was empty. Behind another entry, even one merely
    // reserved, it waits for BtnSkipMain to reach it.
    if (_listTutorialType.size() == 1) StartMain(eType);
}

// Queues without showing anything, even as the first entry; StartMainTutorial() without arguments
// has to be called to open the queue.
void TutorialManager::ReservationMainTutorial(TUTORIAL_TYPE eType) {
    if (std::find(_listTutorialType.begin(), _listTutorialType.end(), eType) != _listTutorialType.end()) return;
    _listTutorialType.push_back(eType);
}

void TutorialManager::StartMainTutorial() {
    if (_listTutorialType.empty()) return;
    StartMain(_listTutorialType.front());
}

void TutorialManager::SetFinishAction(std::function<void()> actionFinish) {
    // The first action set is kept until it has run; later ones are dropped meanwhile.
    if (!_actionFinish) _actionFinish = std::move(actionFinish);
}

// Expects eType to be the front of the queue, because BtnSkipMain works on the front entry and not
// on _eTutorialType.
void TutorialManager::StartMain(TUTORIAL_TYPE eType) {
    const std::vector<std::string> desc = GetDesc(eType);
    _eTutorialType = eType;
    _iDescCount = 0;
    _bPlay = true;
    if (desc.empty()) {
        // Nothing to show: the step is passed over so the queue and its finish action go on.
        platform::LogError("TutorialManager: tutorial {} has no text", No(eType));
        // Starting from -1, the increment in BtnSkipMain gives 0, which is not below a text count
        // of 0, so the step finishes at once. The tap lock has to be opened first or that call
        // would return early. Several such steps in a row are passed over by StartMain and
        // BtnSkipMain calling each other, with one entry removed each time.
        _iDescCount = -1;
        _bPossialbeClick = true;
        BtnSkipMain();
        return;
    }
    battle::Trace(world(), fmt::format("tutorial: lobby step {} shown ({} texts, {} queued)", No(eType), desc.size(),
                                       _listTutorialType.size()));
    SetPopupTutorial(true, true, No(eType), MainBox(eType), desc[0]);
    StartRoutine(IETimer(platform::Ref<TutorialManager>(this)));
    HighLightMain(eType, 0);
}

void TutorialManager::BtnSkipMain() {
    if (!_bPossialbeClick || !_bPlay || _listTutorialType.empty()) return;
    const TUTORIAL_TYPE eType = _listTutorialType.front();
    const std::vector<std::string> desc = GetDesc(eType);
    ++_iDescCount;
    HighLightMain(eType, _iDescCount);
    if (_iDescCount < static_cast<int32_t>(desc.size())) {
        SetPopupTutorial(true, true, No(eType), MainBox(eType), desc[static_cast<std::size_t>(_iDescCount)]);
        return;
    }
    FinishMain(eType);
    if (!_listTutorialType.empty()) {
        StartMain(_listTutorialType.front());
        return;
    }
    // Taken out of the member before it runs, so the action can queue new steps and set another
    // finish action without that one being wiped afterwards.
    if (std::function<void()> finish = std::move(_actionFinish)) {
        _actionFinish = nullptr;
        finish();
    }
}

void TutorialManager::FinishMain(TUTORIAL_TYPE eType) {
    _bPlay = false;
    _listTutorialType.erase(std::remove(_listTutorialType.begin(), _listTutorialType.end(), eType),
                            _listTutorialType.end());
    SetPopupTutorial(false, false, No(eType), 0, "");
    battle::Trace(world(), fmt::format("tutorial: lobby step {} done", No(eType)));
    // The step is saved and its highlights are gone before the mode menu callback runs, so the
    // lobby reacts to a finished step.
    Save(eType);
    HideHighLightMain();
    if (eType == TUTORIAL_TYPE::TimeAttack_Unlock && _actionOpenModeMenu) _actionOpenModeMenu();
}

void TutorialManager::HideHighLightMain() {
    for (auto& go : _goHighLight_Main) Show(go, false);
}

// Highlights are addressed by index and a list that is too short is tolerated. What is lit at text
// 0 stays lit over the later texts until FinishMain hides everything; only Character changes its
// highlight on the way, from 1 to 5 at its second text.
void TutorialManager::HighLightMain(TUTORIAL_TYPE eType, int32_t iDesc) {
    auto highlight = [this](std::size_t i, bool bShow) {
        if (i < _goHighLight_Main.size()) Show(_goHighLight_Main[i], bShow);
    };
    if (eType == TUTORIAL_TYPE::Character && iDesc == 1) {
        highlight(1, false);
        highlight(5, true);
        return;
    }
    if (iDesc != 0) return;
    switch (eType) {
        case TUTORIAL_TYPE::GameStartBtn: highlight(0, true); return;
        case TUTORIAL_TYPE::Character: highlight(1, true); return;
        case TUTORIAL_TYPE::Character_LvUp: highlight(2, true); return;
        case TUTORIAL_TYPE::Telant_Unlock: highlight(3, true); return;
        case TUTORIAL_TYPE::Telant: highlight(4, true); return;
        case TUTORIAL_TYPE::TimeAttack_Unlock:
        case TUTORIAL_TYPE::DailyDungeon_Unlock: highlight(6, true); return;
        case TUTORIAL_TYPE::Hell_Unlock: highlight(7, true); return;
        default: return;
    }
}

}  // namespace qm
