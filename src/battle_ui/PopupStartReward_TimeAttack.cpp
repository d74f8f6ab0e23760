/*
 * Runs a relic pick of three turns with three offers each. SetData resets the turn count and
 * SetData2 prepares a turn; at turn 0 it also pauses the battle, loads the candidate rows and
 * draws a queue of indexes. Each AcquireRelic grants a relic, marks its slot and calls SetData2
 * for the next turn, until the third pick leads to AcquireFinish. The queue and the rows it points
 * into are shared by all three turns, so they must change together.
 */
#include "battle_ui/PopupStartReward_TimeAttack.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "abilities/RelicManager.hpp"
#include "battle/BattleSeam.hpp"
#include "battle/Player.hpp"
#include "battle/PlayerManager.hpp"
#include "battle/StageManager.hpp"
#include "battle_ui/PopupManager.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/core/BackBtnManager.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "foundation/core/TimeManager.hpp"
#include "foundation/lookups/ModeDataManager.hpp"
#include "foundation/lookups/RelicDataManager.hpp"
#include "foundation/tables/RewardRows.hpp"
#include "platform/core/World.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/GameInfoManager.hpp"

namespace qm {

void PopupStartReward_TimeAttack::OnEnable() {
    if (auto* back = BackBtnManager::_this.get()) back->StopBack();
}
void PopupStartReward_TimeAttack::OnDisable() {
    if (auto* back = BackBtnManager::_this.get()) back->StartBack();
}

void PopupStartReward_TimeAttack::SetData(std::function<void()> actionFinish) {
    _actionFinish = std::move(actionFinish);
    _iSelectCount = 0;
    SetData2();
}

void PopupStartReward_TimeAttack::SetData2() {
    for (auto& f : _listFocusEffect)
        if (f) f->SetActive(false);
    // Done once per pick. Later turns go on with the same queue, so a relic row already offered
    // isn't drawn again.
    if (_iSelectCount == 0) {
        PopupManager::StopJoyStick();
        if (auto* time = TimeManager::_this.get()) time->Pause();
        auto* gdm = GameDataManager::_this.get();
        auto* stages = StageManager::_this.get();
        const int32_t difficulty = stages ? stages->GetChapterNum() : 0;
        // The chapter is never below the stage's own: with chapter 4 cleared and a stage in
        // chapter 2, the rows are asked for with chapter 4 and difficulty 2.
        const int32_t chapter = std::max(gdm ? gdm->GetFinalClearChapterNo() : 0, difficulty);
        _listRelicData.clear();
        if (auto* modes = ModeDataManager::_this.get())
            _listRelicData = GameDataDefine::_eChallengeMode == ChallengeMode::TIME_ATTACK
                                 ? modes->GetTimeAttackRelicData(chapter, difficulty)
                                 : modes->GetDailyRelicData(chapter, GameDataDefine::GetModeNo(), difficulty);
        std::vector<float> weights;
        // One weight per row in the same order, so a drawn number is an index into _listRelicData.
        for (const auto* r : _listRelicData) weights.push_back(r->Chance);
        // Nine covers three turns of three offers.
        _listRandomRelic = weights.empty() ? std::vector<float>{} : FunctionManager::NoOverlapChoose(weights, 9);
        _listOffered.clear();
        for (auto& e : _listSelectEffect)
            if (e) e->SetActive(false);
        for (auto& slot : _listSelectedRelic)
            if (slot) slot->SetText("");
    }
    // After the third pick the count is 3, past the last focus mark, so the call ends here with
    // the marks off and the offers untouched.
    if (_iSelectCount >= static_cast<int32_t>(_listFocusEffect.size())) return;
    if (auto* f = _listFocusEffect[_iSelectCount].get()) f->SetActive(true);
    for (std::size_t i = 0; i < _offers.size(); ++i) {
        // Emptied first, so a place without a candidate doesn't keep last turn's relic. If the
        // queue held only seven indexes, turn three would fill the first place and leave two
        // empty.
        _offers[i] = RelicData{};
        if (_listRandomRelic.empty()) continue;
        const auto index = static_cast<std::size_t>(_listRandomRelic.front());
        // Taken off the front as it is read: turn one uses draws 0 to 2, turn two 3 to 5 and turn
        // three 6 to 8.
        _listRandomRelic.erase(_listRandomRelic.begin());
        if (index >= _listRelicData.size() || !RelicDataManager::_this) continue;
        if (const RelicData* relic = RelicDataManager::_this->FindRelic(_listRelicData[index]->Relic_No)) _offers[i] = *relic;
        _listOffered.push_back(_listRelicData[index]->Relic_No);
        if (auto* t = _listRelicIconButton[i].get()) t->SetText(_offers[i].GetLocalText_Relic());
    }
    battle::Trace(world(), fmt::format("relic pick: turn {} offers {} {} {}", _iSelectCount + 1, _offers[0].No,
                                       _offers[1].No, _offers[2].No));
}

// The data is usually a reference into _offers, which SetData2 overwrites, so it must not be read
// after that call. The marks use the count before it goes up, as the index of the turn just
// played.
void PopupStartReward_TimeAttack::AcquireRelic(const RelicData& data) {
    if (auto* relics = RelicManager::_this.get()) relics->AcquireRelic(data.Type_enum);
    if (auto* e = _listSelectEffect[_iSelectCount].get()) e->SetActive(true);
    if (auto* slot = _listSelectedRelic[_iSelectCount].get()) slot->SetText(data.GetLocalText_Relic());
    ++_iSelectCount;
    SetData2();
    // The end animation's event: without an animator the pick ends at once.
    if (_iSelectCount == static_cast<int32_t>(_listSelectedRelic.size())) AcquireFinish();
}

void PopupStartReward_TimeAttack::AcquireFinish() {
    if (auto* pm = PlayerManager::_this.get())
        if (Player* p = pm->GetPlayer()) p->Invincible(false, GameDataDefine::_gNormalInvincibleTime);
    if (auto* time = TimeManager::_this.get()) time->Play();
    if (auto* popups = PopupManager::_this.get()) popups->DisablePopupCanvas();
    PopupManager::RestartJoyStick();
    gameObject()->SetActive(false);
    battle::Trace(world(), "relic pick: done");
    // Called from a local after the popup is hidden, so the action can start a new pick and store
    // its own finish action.
    if (auto finish = std::move(_actionFinish)) finish();
    if (auto* info = GameInfoManager::_this.get()) info->PlayTime();
}

}  // namespace qm
