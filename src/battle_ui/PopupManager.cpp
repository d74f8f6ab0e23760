/*
 * Opens the battle's popups over two canvases, one for general popups and one for NPC popups. An
 * opener typically traces the request, turns its canvas on, activates the popup and hands it the
 * data. Where a popup is not bound, a fallback keeps the run moving: start rewards run their
 * callback at once, NPC offers go on to the ad or the gate, and results set bareFinish_, which
 * Update watches until the save ends. Counters and last-offer fields are written before the popup
 * is looked up, so they record a request even when nothing can be drawn.
 */
#include "battle_ui/PopupManager.hpp"

#include "abilities/RelicPopups.hpp"

#include "abilities/PopupRelicAcquire.hpp"

#include "battle/CharacterManager.hpp"
#include "battle/Effect.hpp"
#include "battle/EffectManager.hpp"
#include "battle/Player.hpp"
#include "battle/PlayerManager.hpp"
#include "battle/GameManager.hpp"
#include "battle/JoyStickMovement.hpp"
#include "battle/StageManager.hpp"
#include "battle_ui/PopupFinish.hpp"
#include "battle_ui/PopupNpc_Ad.hpp"
#include "battle_ui/PopupNpc_Devil.hpp"
#include "battle_ui/PopupNpc_Store.hpp"
#include "battle_ui/PopupNpc_Tomb_Raider.hpp"
#include "battle_ui/PopupPause.hpp"
#include "battle_ui/PopupRevive.hpp"
#include "battle_ui/PopupStartReward.hpp"
#include "battle_ui/PopupStartReward_TimeAttack.hpp"
#include "progress/GameDataManager.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/core/BackBtnManager.hpp"
#include "foundation/core/PopupNormal.hpp"
#include "platform/core/World.hpp"
#include "progress/GameInfoManager.hpp"

namespace qm {

void PopupManager::Awake() {
    _this = this;
    // The hook captures nothing and reads _this when it is called, so it does nothing once the
    // manager is gone.
    BackBtnManager::_openPause = [] {
        if (_this) _this->PopupPause();
    };
}

void PopupManager::OnDestroy() {
    // Only the current instance clears the shared pointer and the back button hook; an older one
    // destroyed later would otherwise cut off its successor.
    if (_this.get() != this) return;
    _this.reset();
    BackBtnManager::_openPause = nullptr;
}

// Puts the scene in its start state with both canvases off and the listed popups inactive. Unbound
// references are skipped, so a scene may carry only some of them.
void PopupManager::Init() {
    DisablePopupCanvas();
    DisablePopupCanvasNpc();
    auto hide = [](auto& ref) {
        if (auto* p = ref.get()) p->gameObject()->SetActive(false);
    };
    hide(_scrPoupNormal);
    hide(_scrPopupPause);
    hide(_scrPopupFinish);
    hide(_scrPopupFinish_TimeAttack);
    hide(_scrPopupFinish_Daily);
    hide(_scrPopupLimitWarning);
    hide(_scrPopupRevive);
    hide(_scrPopupStartReward);
    hide(_scrPopupStartReward_TimeAttack);
    hide(_scrPopupNpc_Store);
    hide(_scrPopupNpc_Devil);
    hide(_scrPopupNpc_Doctor);
    hide(_scrPopupNpc_TombRaider);
    hide(_scrPopupNpc_Ad);
}

// A bound canvas answers by its real state in the hierarchy; the flag answers when there is none,
// so callers can ask the same question in a bare scene.
bool PopupManager::IsUsePopupCanvas() const {
    auto* c = _goPopupCanvas.get();
    return _bPopupCanvas || (c && c->activeInHierarchy());
}
bool PopupManager::IsUsePopupCanvasNpc() const {
    auto* c = _goPopupCanvas_Npc.get();
    return _bPopupCanvasNpc || (c && c->activeInHierarchy());
}
void PopupManager::EnablePopupCanvas() {
    // The flag goes up only when no canvas is bound. With one bound it stays false, so a canvas
    // hidden by other code, or by an inactive parent, is reported as unused.
    _bPopupCanvas = !_goPopupCanvas;
    if (auto* c = _goPopupCanvas.get()) c->SetActive(true);
}
void PopupManager::DisablePopupCanvas() {
    _bPopupCanvas = false;
    if (auto* c = _goPopupCanvas.get()) c->SetActive(false);
}
void PopupManager::EnablePopupCanvasNpc() {
    _bPopupCanvasNpc = !_goPopupCanvas_Npc;
    if (auto* c = _goPopupCanvas_Npc.get()) c->SetActive(true);
}
void PopupManager::DisablePopupCanvasNpc() {
    _bPopupCanvasNpc = false;
    if (auto* c = _goPopupCanvas_Npc.get()) c->SetActive(false);
}

// Pairs with RestartJoyStick: the touch stop set here stays until that call passes false, so a
// path that stops the stick must also reach the restart.
void PopupManager::StopJoyStick() {
    if (auto* joy = JoyStickMovement::_this.get()) {
        joy->Drop();
        joy->StopTouch(true);
        joy->ResetJoyStick();
    }
}
void PopupManager::RestartJoyStick() {
    if (auto* joy = JoyStickMovement::_this.get()) {
        joy->StopTouch(false);
        joy->RestartJoyStick();
    }
}

// Also reached from the back button through the hook set in Awake. The count rises even when no
// pause popup is bound.
void PopupManager::PopupPause() {
    ++_iPauseCount;
    battle::Trace(world(), "popup: pause");
    if (auto* p = _scrPopupPause.get()) {
        EnablePopupCanvas();
        p->SetData();
        p->gameObject()->SetActive(true);
    }
}

// The relic offer belongs to the relic popups; until they land it is counted and traced.
void PopupManager::PopupRelicSelect() {
    ++_iRelicSelectCount;
    battle::Trace(world(), "popup: relic choice");
    if (PopupRelicAcquire* offer = PopupRelicAcquire::_this.get()) {
        EnablePopupCanvas();
        offer->gameObject()->SetActive(true);
        offer->SetData();
    }
}

void PopupManager::PopupStartReward(std::function<void()> actionFinish) {
    ++_iStartRewardCount;
    battle::Trace(world(), "popup: start reward");
    auto* p = _scrPopupStartReward.get();
    if (!p) {
        // With no popup to answer, the callback runs at once, so whatever waits on the reward
        // still goes on.
        if (actionFinish) actionFinish();
        return;
    }
    EnablePopupCanvas();
    p->gameObject()->SetActive(true);
    p->SetData(std::move(actionFinish));
}

void PopupManager::PopupStartRewardTimeAttack(std::function<void()> actionFinish) {
    ++_iStartRewardTimeAttackCount;
    battle::Trace(world(), "popup: challenge relic pick");
    auto* p = _scrPopupStartReward_TimeAttack.get();
    if (!p) {
        if (actionFinish) actionFinish();
        // This path also starts the play time itself, after the callback, which the plain start
        // reward does not do.
        if (GameInfoManager::_this) GameInfoManager::_this->PlayTime();
        return;
    }
    EnablePopupCanvas();
    p->gameObject()->SetActive(true);
    p->SetData(std::move(actionFinish));
}

// The callback is also kept here, for callers that answer the offer without the popup.
void PopupManager::PopupRevive(std::function<void(bool)> action, bool bAd) {
    // Copied before the move below, which may leave the parameter empty. Both the popup and this
    // field then hold a usable callback.
    _actionRevive = action;
    _bReviveAd = bAd;
    ++_iReviveCount;
    battle::Trace(world(), "popup: revive");
    if (auto* p = _scrPopupRevive.get()) {
        EnablePopupCanvas();
        p->gameObject()->SetActive(true);
        p->SetData(std::move(action), bAd);
    }
}

void PopupManager::PopupLimitWarning(int32_t iTitleType, const std::vector<int32_t>& types) {
    battle::Trace(world(), "popup: limit warning, " + std::to_string(types.size()) + " rows");
    if (auto* p = _scrPopupLimitWarning.get()) {
        p->SetData(iTitleType, types);
        p->gameObject()->SetActive(true);
    }
}

// Without a bound popup nothing is shown and actionOk is dropped uncalled, unlike the start reward
// callbacks. PopupYesNo behaves the same way with both of its callbacks.
void PopupManager::PopupOk(const std::string& strTitle, const std::string& strText, std::function<void()> actionOk,
                           const std::string& strOk) {
    if (auto* p = _scrPoupNormal.get()) p->SetPopup_Ok(strTitle, strText, std::move(actionOk), strOk);
}

void PopupManager::PopupYesNo(const std::string& strTitle, const std::string& strText,
                              std::function<void()> actionYes, std::function<void()> actionNo,
                              const std::string& strYes, const std::string& strNo) {
    if (auto* p = _scrPoupNormal.get())
        p->SetPopup_YesNo(strTitle, strText, std::move(actionYes), std::move(actionNo), strYes, strNo);
}

void PopupManager::PopupRelicInfo(const RelicData& data) {
    EnablePopupCanvas();
    battle::Trace(world(), fmt::format("popup: relic information {} ({})", data.No, data.GetLocalText_Relic()));
    if (PopupRelicInfomation* info = _scrRelicInfomation.get()) {
        info->SetData(data);
        info->gameObject()->SetActive(true);
    }
}

void PopupManager::PopupRelicDesc(const std::string& strRelicDesc, bool bActive) {
    if (bActive) {
        // Read before the canvas is turned on, since afterwards the answer would be true every
        // time. If the pause popup already holds the canvas, closing the description leaves it on;
        // if the description opened it, closing turns it off.
        _bAlreadyUsePopupCanvas = IsUsePopupCanvas();
        EnablePopupCanvas();
    } else if (!_bAlreadyUsePopupCanvas) {
        DisablePopupCanvas();
    }
    if (PopupRelicDescription* desc = _scrPopupRelicDesc.get()) {
        desc->gameObject()->SetActive(bActive);
        desc->SetData(strRelicDesc);
    }
}

// Picks the results popup by mode: any mode but CHALLENGE takes the normal one, TIME_ATTACK its
// own, and other challenges the daily one. If the chosen popup is not bound, control falls through
// to the bare ending rather than trying another popup.
void PopupManager::PopupFinish(bool bClear) {
    // A run ends once: a second call (a death after a late revive, a double end) must not
    // credit its takings or send its end-of-run save again.
    if (_iFinishCount > 0) {
        battle::Trace(world(), "popup: results already shown for this run; ignored");
        return;
    }
    _listFinish.push_back(bClear);
    ++_iFinishCount;
    _bFinishClear = bClear;
    battle::Trace(world(), std::string("popup: results, ") + (bClear ? "clear" : "failure"));
    EnablePopupCanvas();
    auto* stages = StageManager::_this.get();
    // Without a stage manager both numbers are 0.
    const int32_t chapter = stages ? stages->GetChapterNum() : 0;
    const int32_t stage = stages ? stages->GetStageNo() : 0;
    if (GameDataDefine::_eMode != Mode::CHALLENGE) {
        if (auto* p = _scrPopupFinish.get()) {
            p->gameObject()->SetActive(true);
            p->SetData(bClear);
            return;
        }
    } else if (GameDataDefine::_eChallengeMode == ChallengeMode::TIME_ATTACK) {
        if (auto* p = _scrPopupFinish_TimeAttack.get()) {
            p->gameObject()->SetActive(true);
            // The chapter number goes in as the difficulty and the stage number as the stage, so
            // chapter 3 stage 7 passes 3 and 7. The daily popup below gets the stage number as its
            // difficulty, here 7.
            p->SetData(bClear, chapter, stage);
            return;
        }
    } else if (auto* p = _scrPopupFinish_Daily.get()) {
        p->gameObject()->SetActive(true);
        p->SetData(bClear, stage);
        return;
    }
    // A bare scene without the results popups: the run's end work alone.
    bareFinish_ = true;
    if (auto* info = GameInfoManager::_this.get()) info->SaveInfo();
    if (!GameManager::_this) return;
    if (GameDataDefine::_eMode == Mode::CHALLENGE)
        GameManager::_this->FinishGame_Mode();
    else
        GameManager::_this->FinishGame(bClear, false);
}

// Acts only after a bare ending; with a results popup shown, leaving is the popup's job.
void PopupManager::Update() {
    // No popup to offer a retry: a refused save leaves too, the run file kept for the lobby.
    if (!bareFinish_ || !GameManager::_this ||
        !(GameManager::_this->IsSaveFinish() || GameManager::_this->IsSaveRefused()))
        return;
    // Cleared before leaving, so the return to the main scene is asked for once even if Update
    // runs again.
    bareFinish_ = false;
    battle::Trace(world(), "popup: results closed");
    GameManager::_this->ReturnMainScene();
}

void PopupManager::PopupNPC_Store(std::vector<const StoreRewardData*> data) {
    _listNpcStoreOffer = std::move(data);
    battle::Trace(world(), "popup: npc store");
    PopupNpc_Store* p = _scrPopupNpc_Store.get();
    if (!p) {
        // No shop can be shown, so the visit ends as if finished and the room can still open.
        CloseNpcPopup();
        return;
    }
    EnablePopupCanvasNpc();
    p->gameObject()->SetActive(true);
    p->SetData(_listNpcStoreOffer);
}

// One missing relic is accepted and passed on as null; only when both are null is the offer
// skipped. The pair is recorded either way.
void PopupManager::PopupNPC_Devil(const RelicData* dataA, const RelicData* dataB) {
    _listNpcRelicOffer = {dataA, dataB};
    battle::Trace(world(), "popup: npc devil");
    PopupNpc_Devil* p = _scrPopupNpc_Devil.get();
    if (!p || (!dataA && !dataB)) {
        CloseNpcPopup();
        return;
    }
    EnablePopupCanvasNpc();
    p->gameObject()->SetActive(true);
    p->SetData(dataA, dataB, NPCType::DEVIL);
}

void PopupManager::PopupNPC_Doctor(const RelicData* dataA, const RelicData* dataB) {
    _listNpcRelicOffer = {dataA, dataB};
    battle::Trace(world(), "popup: npc doctor");
    // The doctor uses the same popup class as the devil, on its own object, and the NPCType
    // argument tells them apart.
    PopupNpc_Devil* p = _scrPopupNpc_Doctor.get();
    if (!p || (!dataA && !dataB)) {
        CloseNpcPopup();
        return;
    }
    EnablePopupCanvasNpc();
    p->gameObject()->SetActive(true);
    p->SetData(dataA, dataB, NPCType::DOCTOR);
}

void PopupManager::PopupNPC_TombRaider(const RelicData* data, int32_t iCount) {
    _listNpcRelicOffer = {data};
    _iNpcTombLevel = iCount;
    battle::Trace(world(), "popup: npc tomb raider");
    PopupNpc_Tomb_Raider* p = _scrPopupNpc_TombRaider.get();
    // The null check must come before SetData, which takes the relic by reference.
    if (!p || !data) {
        CloseNpcPopup();
        return;
    }
    EnablePopupCanvasNpc();
    p->gameObject()->SetActive(true);
    p->SetData(*data, iCount);
}

void PopupManager::PopupNPC_Ad() {
    ++_iNpcAdCount;
    battle::Trace(world(), "popup: npc ad offer");
    PopupNpc_Ad* p = _scrPopupNpc_Ad.get();
    if (!p) {
        // Without the popup the offer counts as declined: the room must not stay shut.
        if (StageManager::_this) StageManager::_this->GateOn();
        return;
    }
    EnablePopupCanvasNpc();
    p->gameObject()->SetActive(true);
    p->SetData();
}

// Ends a visit whose popup never opened, so neither the canvas nor the joystick needs restoring.
// LeaveNpcPopup is the version for a popup that was shown.
void PopupManager::CloseNpcPopup() {
    if (CharacterManager* npcs = CharacterManager::_this.get()) npcs->DisableNpc();
    OpenAdOrGate();
}

void PopupManager::LeaveNpcPopup(platform::GameObject* popup) {
    RestartJoyStick();
    if (CharacterManager* npcs = CharacterManager::_this.get()) npcs->DisableNpc();
    if (popup) popup->SetActive(false);
    DisablePopupCanvasNpc();
    // Comes last, after the old NPC and the canvas are put away, because it may bring in the ad
    // NPC.
    OpenAdOrGate();
}

// Needs both the effect and a player to play it on; if either is missing it does nothing and
// leaves no trace.
void PopupManager::PlayAcquireRelicEffect() {
    EffectManager* effects = EffectManager::_this.get();
    Effect_Acquire_Relic* fx = effects ? effects->GetAcquireRelicEffect() : nullptr;
    const PlayerManager* pm = PlayerManager::_this.get();
    Player* player = pm ? pm->GetPlayer() : nullptr;
    if (!fx || !player) return;
    fx->Play(player->GetMyTransform());
    battle::Trace(player->world(), "effect: relic acquired, played at the player");
}

// The last step of an NPC visit: either the ad NPC appears and the gate stays shut for now, or the
// gate opens.
void PopupManager::OpenAdOrGate() {
    CharacterManager* npcs = CharacterManager::_this.get();
    const GameDataManager* account = GameDataManager::_this.get();
    const auto progress = account ? account->GetSaveGameData_Progress() : nullptr;
    StageManager* stages = StageManager::_this.get();
    // EnableAd stands last so that it is called only when the other conditions hold. With
    // _iStageFinishAd at 0 it is never asked and the gate opens; with 1 or more its answer
    // decides, and false opens the gate too.
    if (npcs && stages && progress && progress->_iStageFinishAd > 0 && npcs->EnableAd(stages->_iChapterNum)) return;
    if (stages) stages->GateOn();
}

}  // namespace qm
