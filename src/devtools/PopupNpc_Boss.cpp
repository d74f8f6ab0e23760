/*
 * Runs the boss reward cards from dealing to payout. SetData deals the faces and locks clicks
 * through _bClick, FinishAnim unlocks them, and Click turns a card and locks again while a delayed
 * call is due. That call is either Exit or OpenOneMorePopup, whose yes answer unlocks one more
 * turn and whose no answer leaves. Rewards are credited only in Exit, from _selectedData and
 * _selectedDataMore, so which card the player picks does not change what is won. PopupDescription
 * separately fills and plays the relic notice.
 */
#include "devtools/PopupNpc_Boss.hpp"

#include "abilities/RelicManager.hpp"
#include "battle/CharacterManager.hpp"
#include "battle/JoyStickMovement.hpp"
#include "battle/StageManager.hpp"
#include "battle_ui/PopupManager.hpp"
#include "battle_ui/UIManager.hpp"
#include "foundation/core/BackBtnManager.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "foundation/tables/CharacterRows.hpp"
#include "foundation/ui/MyAtlasManager.hpp"
#include "platform/anim/Animator.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/GameInfoManager.hpp"

namespace qm {

namespace {

// Reward_Type codes that both the card face and Grant switch on, so a new kind needs a case in
// each; other codes show no reward and grant nothing.
constexpr int32_t kGold = 11;
constexpr int32_t kCash = 21;
constexpr int32_t kRelic = 71;

void Show(const platform::Ref<platform::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

// [SECTION] relic notice

void PopupDescription::SetData(const RelicData& data) {
    Show(_goReward, true);
    if (_imgRelicIcon)
        if (const MyAtlasManager* atlas = MyAtlasManager::_this.get()) _imgRelicIcon->sprite = atlas->GetRelicSprite(data.No);
    if (_txtRelicDesc) _txtRelicDesc->SetText(data.GetLocalText_Desc());
    if (_txtRelicName) _txtRelicName->SetText(data.GetLocalText_Relic());
}

void PopupDescription::AddData(const RelicData& data) {
    SetData(data);
    if (_anim) _anim->Play("Play");
}

void PopupDescription::PlayFinish() {
    if (PopupManager* popups = PopupManager::_this.get()) popups->DisablePopupCanvas();
}

// [SECTION] one card

void PopupNpc_Boss_Btn::SetData(const BossRewardData& data) {
    // Everything is put back first because a card is filled more than once: when dealt, and again
    // when turned. Showing the front also makes IsTurned false again.
    Show(_goOpenEffect, false);
    Show(_goFront, true);
    Show(_goRelic, false);
    Show(_goWealth, false);
    const MyAtlasManager* atlas = MyAtlasManager::_this.get();
    switch (data.Reward_Type) {
        case kGold:
        case kCash:
            Show(_goWealth, true);
            if (_imgReward && atlas) _imgReward->sprite = atlas->GetEtcSprite(data.Reward_Type == kGold ? "icon_gold" : "icon_cash");
            if (_txtReward) _txtReward->SetText(std::to_string(data.Reward_Qty));
            break;
        case kRelic:
            Show(_goRelic, true);
            if (_imgReward_Relic && atlas) _imgReward_Relic->sprite = atlas->GetRelicSprite(data.Reward_No);
            break;
        default: break;
    }
}

void PopupNpc_Boss_Btn::EnableOpenEffect() { Show(_goOpenEffect, true); }

// [SECTION] the question

void PopupNpc_Boss_OneMore::SetAction(std::function<void()> actionYes, std::function<void()> actionNo) {
    _actionYes = std::move(actionYes);
    _actionNo = std::move(actionNo);
}

void PopupNpc_Boss_OneMore::Ad() {
    if (_actionYes) _actionYes();
}

void PopupNpc_Boss_OneMore::Exit() {
    if (_actionNo) _actionNo();
}

// [SECTION] the popup

PopupNpc_Boss::PopupNpc_Boss() {
    // Click passes "Exit" and "OpenOneMorePopup" to Invoke as text, so those names must stay the
    // same in both places.
    RegisterMethod("OpenOneMorePopup", &PopupNpc_Boss::OpenOneMorePopup);
    RegisterMethod("Exit", &PopupNpc_Boss::Exit);
    RegisterMethod("FinishAnim", &PopupNpc_Boss::FinishAnim);
}

void PopupNpc_Boss::OnEnable() {
    if (auto* back = BackBtnManager::_this.get()) back->SetAction(BackAction::Of(this, &PopupNpc_Boss::Exit));
}

void PopupNpc_Boss::OnDisable() {
    if (auto* back = BackBtnManager::_this.get()) back->DeleteAction(BackAction::Of(this, &PopupNpc_Boss::Exit));
}

void PopupNpc_Boss::SetData(const std::vector<BossRewardData>& rewardDatas, const BossRewardData& selectedData,
                            const BossRewardData& selectedDataMore) {
    if (JoyStickMovement* stick = JoyStickMovement::_this.get()) {
        stick->Drop();
        stick->StopTouch(true);
        stick->ResetJoyStick();
    }
    if (_anim) _anim->SetEnabled(true);
    if (_scrOneMorePopup) _scrOneMorePopup->gameObject()->SetActive(false);
    _selectedData = selectedData;
    _selectedDataMore = selectedDataMore;
    // Clicks stay locked until FinishAnim. _iOneMoreCount is not reset here, so accepted offers
    // add up over fillings.
    _bClick = true;
    _bOnce = false;
    _bSecond = false;
    exited_ = false;
    const auto n = static_cast<int32_t>(_listBtn.size());
    const std::vector<int32_t> order = FunctionManager::Mix(0, n, 1);
    for (int32_t k = 0; k < n; ++k) {
        // If order is 2, 0, 1, card 0 shows rewardDatas[2]. A card beyond the end of order falls
        // back to its own index, and one whose index has no reward keeps its former face.
        const auto at = static_cast<std::size_t>(k < static_cast<int32_t>(order.size()) ? order[static_cast<std::size_t>(k)] : k);
        if (PopupNpc_Boss_Btn* card = _listBtn[static_cast<std::size_t>(k)].get(); card && at < rewardDatas.size())
            card->SetData(rewardDatas[at]);
    }
}

void PopupNpc_Boss::FinishAnim() {
    _bClick = false;
    if (_anim) _anim->SetEnabled(false);
}

bool PopupNpc_Boss::QuestionShown() const { return _scrOneMorePopup && _scrOneMorePopup->gameObject()->activeSelf(); }

void PopupNpc_Boss::Click(int iIndex) {
    if (exited_ || QuestionShown() || _bClick) return;
    if (iIndex < 0 || static_cast<std::size_t>(iIndex) >= _listBtn.size()) return;
    PopupNpc_Boss_Btn* card = _listBtn[static_cast<std::size_t>(iIndex)].get();
    if (!card || card->IsTurned()) return;
    if (!_bOnce) {
        _bOnce = true;
        _bClick = true;
        // The drawn reward replaces whatever face the card was dealt. SetData shows the front, so
        // hiding it has to come after; that hidden front is what IsTurned reads to refuse the same
        // card on a second click.
        card->SetData(_selectedData);
        Show(card->_goFront, false);
        card->EnableOpenEffect();
        // The offer comes up only while fewer than five have been accepted, and then on index 0 of
        // Choose, weighted 0.33 against 0.67. With the count at 5 Choose is not run and the popup
        // leaves after the delay.
        if (_iOneMoreCount <= 4 && FunctionManager::Choose({0.33f, 0.67f}) == 0) {
            Invoke("OpenOneMorePopup", kTurnDelay);
            return;
        }
        Invoke("Exit", kTurnDelay);
        return;
    }
    // The second turn never offers a third: it takes _selectedDataMore and goes straight to the
    // delayed Exit.
    if (_bSecond) return;
    _bSecond = true;
    _bClick = true;
    card->SetData(_selectedDataMore);
    Show(card->_goFront, false);
    card->EnableOpenEffect();
    Invoke("Exit", kTurnDelay);
}

void PopupNpc_Boss::OpenOneMorePopup() {
    if (exited_ || !_scrOneMorePopup) return;
    _scrOneMorePopup->gameObject()->SetActive(true);
    // The callbacks hold a Ref instead of a bare pointer, so an answer that arrives after the
    // popup is destroyed does nothing.
    platform::Ref<PopupNpc_Boss> self(this);
    _scrOneMorePopup->_actionYes = [self] {
        if (self) self->OneMoreAcquireYes();
    };
    _scrOneMorePopup->_actionNo = [self] {
        if (self) self->OneMoreAcquireNo();
    };
}

void PopupNpc_Boss::CloseOneMorePopup() {
    if (_scrOneMorePopup) _scrOneMorePopup->gameObject()->SetActive(false);
    _bClick = false;
}

void PopupNpc_Boss::OneMoreAcquireYes() {
    _iOneMoreCount += 1;
    CloseOneMorePopup();
}

void PopupNpc_Boss::OneMoreAcquireNo() {
    CloseOneMorePopup();
    Exit();
}

void PopupNpc_Boss::Grant(const BossRewardData& data) {
    GameInfoManager* run = GameInfoManager::_this.get();
    switch (data.Reward_Type) {
        case kGold:
            if (run) {
                run->SetInfo_Gold(static_cast<float>(data.Reward_Qty));
                if (UIManager* hud = UIManager::_this.get()) hud->SetDropGold(run->GetDropGold());
            }
            break;
        case kCash:
            if (run) run->SetInfo_Cash(data.Reward_Qty);
            break;
        case kRelic:
            if (RelicManager* relics = RelicManager::_this.get()) relics->AcquireRelic(data.Reward_No);
            PopupManager::PlayAcquireRelicEffect();
            break;
        default: break;
    }
}

void PopupNpc_Boss::Exit() {
    // Once per filling: a back key during a pending call, or the call after the back key,
    // must not grant, open the gate or write the run a second time.
    if (exited_) return;
    exited_ = true;
    CancelInvoke();
    // The flags decide the payout: leaving before a turn grants nothing, one turn grants
    // _selectedData, two grant both. They are set at the click, so a back key during the turn
    // delay still pays for the turned card.
    if (_bOnce) Grant(_selectedData);
    if (_bSecond) Grant(_selectedDataMore);
    if (JoyStickMovement* stick = JoyStickMovement::_this.get()) {
        stick->StopTouch(false);
        stick->RestartJoyStick();
    }
    if (CharacterManager* npcs = CharacterManager::_this.get()) npcs->DisableNpc();
    if (StageManager* stages = StageManager::_this.get()) stages->GateOn();
    gameObject()->SetActive(false);
    if (PopupManager* popups = PopupManager::_this.get()) popups->DisablePopupCanvasNpc();
    // Saved last, so that the grants above are already in the run being written.
    if (GameDataManager* account = GameDataManager::_this.get()) account->SaveData_Local(SaveDataType::LOCAL_BATTLE);
}

}  // namespace qm
