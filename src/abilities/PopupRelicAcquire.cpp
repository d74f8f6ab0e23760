/*
 * The popup collects candidate relics, draws cards from them and passes the chosen one to
 * RelicManager. SetData starts an offer: it blocks taps, stops the joystick and the game clock,
 * fills the cards and starts the opening count that Update runs down. When that ends, taps are
 * enabled and a card's callback reaches AcquireRelic. Both a choice and an empty offer leave
 * through Close, which undoes the pause and the joystick block.
 */
#include "abilities/PopupRelicAcquire.hpp"

#include <algorithm>
#include <fmt/format.h>

#include "abilities/RelicManager.hpp"
#include "battle/BattleSeam.hpp"
#include "battle/JoyStickMovement.hpp"
#include "battle/Player.hpp"
#include "battle/PlayerManager.hpp"
#include "battle/StageManager.hpp"
#include "battle_ui/PopupManager.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/core/BackBtnManager.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "foundation/core/TimeManager.hpp"
#include "foundation/lookups/RelicDataManager.hpp"
#include "foundation/tables/RewardRows.hpp"
#include "platform/core/World.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/SaveGameData.hpp"

namespace qm {

// The back button is held off for as long as the popup is enabled; OnDisable is the counterpart,
// so the two calls must stay paired.
void PopupRelicAcquire::OnEnable() {
    if (BackBtnManager::_this) BackBtnManager::_this->StopBack();
}

void PopupRelicAcquire::OnDisable() {
    if (BackBtnManager::_this) BackBtnManager::_this->StartBack();
}

void PopupRelicAcquire::Update() {
    if (openElapsed_ < 0) return;
    // Unscaled time is used because SetData has paused the game, and the opening must still
    // advance.
    openElapsed_ += world().time().unscaledDeltaTime;
    if (openElapsed_ < _fOpenAnimTime) return;
    // Reset before the action runs, so the opening ends just once per offer.
    openElapsed_ = -1;
    // Action 0 is the PossibleTouch call that SetData registers. Without an animation relay it is
    // called directly, as the cards would otherwise stay untouchable.
    if (_animFunc) _animFunc->PlayActionArr(0);
    else PossibleTouch();
}

std::vector<const RelicRewardData*> PopupRelicAcquire::OfferRows() {
    RelicDataManager* data = RelicDataManager::_this.get();
    if (!data) return {};
    const auto& tutorial = data->_listRelicTutorialData;
    if (GameDataDefine::_eMode == Mode::TUTORIAL_BATTLE && _iTutorialCount < 3) {
        std::vector<const RelicRewardData*> rows;
        for (size_t i = 0; i < 3; ++i) {
            // Rows are taken in blocks of three: count 0 gives rows 0 to 2, count 1 gives 3 to 5,
            // count 2 gives 6 to 8. A short table yields fewer rows.
            const size_t k = static_cast<size_t>(_iTutorialCount) * 3 + i;
            if (k < tutorial.size()) rows.push_back(tutorial[k]);
        }
        // Each tutorial call uses up a block, so call this once per offer. From the fourth offer
        // on, the chapter table applies.
        ++_iTutorialCount;
        return rows;
    }
    int32_t chapter = StageManager::_this ? StageManager::_this->_iChapterNum : 1;
    // The higher of the current and the last cleared chapter counts: replaying chapter 3 after
    // clearing 7 draws from the rows for 7.
    if (GameDataManager* gdm = GameDataManager::_this.get())
        if (const auto progress = gdm->GetSaveGameData_Progress())
            chapter = std::max(chapter, progress->_iFinalClearChapter);
    return data->GetLevelUpRelicRewardDataList(chapter);
}

void PopupRelicAcquire::SetData() {
    // The callback is registered once, as the popup object is reused for later offers.
    if (!_bInit) {
        if (_animFunc) _animFunc->SetAction({[this] { PossibleTouch(); }});
        _bInit = true;
    }
    _bPossibleTouch = false;
    if (JoyStickMovement* stick = JoyStickMovement::_this.get()) {
        stick->Drop();
        stick->StopTouch(true);
        stick->ResetJoyStick();
    }
    if (TimeManager::_this) TimeManager::_this->Pause();

    RelicManager* relics = RelicManager::_this.get();
    RelicDataManager* data = RelicDataManager::_this.get();
    std::vector<const RelicRewardData*> candidates;
    for (const RelicRewardData* row : OfferRows()) {
        const RelicData* relic = data ? data->FindRelic(row->Relic_No) : nullptr;
        if (!relic || relic->Type_enum == RelicTemper::NO_RELIC) continue;
        const int32_t owned = relics ? relics->GetRelicCount(relic->Type_enum) : 0;
        // A relic not yet owned passes whatever its limit. With Own_Limit 3, a player owning 2 is
        // still offered it and one owning 3 is not.
        if (owned == 0 || owned < row->Own_Limit) candidates.push_back(row);
    }
    // A missing RelicManager also ends here, since the cards are filled from it. The pause and
    // joystick block are already in force, so leaving must go through Close.
    if (candidates.empty() || !relics) {
        // Nothing left to offer: the battle goes on without a relic.
        battle::Trace(world(), "relic offer: no candidate left, closed");
        Close();
        return;
    }
    std::vector<float> weights;
    for (const RelicRewardData* row : candidates) weights.push_back(row->Chance);
    const std::vector<float> picks = FunctionManager::NoOverlapChoose(weights, 3);
    std::string line = "relic offer:";
    for (size_t i = 0; i < _listRelic.size() && i < 3; ++i) {
        // A pick is an index into candidates, held as a float. Cards beyond the picks fall back to
        // the last candidate: with two candidates and two picks, the third card shows index 1 and
        // so repeats a relic.
        size_t pick = i < picks.size() ? static_cast<size_t>(picks[i]) : candidates.size() - 1;
        pick = std::min(pick, candidates.size() - 1);
        const RelicData* row = relics->FindRelic_Clone(candidates[pick]->Relic_No);
        if (!row || !_listRelic[i]) continue;
        _listRelic[i]->SetRelicData(*row, [this](const RelicData& d) { AcquireRelic(d); }, true);
        line += fmt::format(" {}", row->No);
    }
    battle::Trace(world(), line);
    // Starts the opening count; from here Update leads to the cards being enabled.
    openElapsed_ = 0;
}

void PopupRelicAcquire::AcquireRelic(const RelicData& data) {
    // Clearing the flag first means a second tap, on the same or another card, gives no second
    // relic.
    if (!_bPossibleTouch) return;
    _bPossibleTouch = false;
    Player* player = PlayerManager::_this ? PlayerManager::_this->GetPlayer() : nullptr;
    if (player) player->Invincible(false, GameDataDefine::_gNormalInvincibleTime);
    PopupManager::PlayAcquireRelicEffect();
    if (TimeManager::_this) TimeManager::_this->Play();
    battle::Trace(world(), fmt::format("relic choice: {} ({})", data.No, data.GetLocalText_Relic()));
    if (RelicManager* relics = RelicManager::_this.get()) {
        // The relic is given before the trace below, so the owned count and player values are read
        // after the change.
        relics->AcquireRelic(data.Type_enum);
        if (player)
            battle::Trace(world(), fmt::format("relics: {} owned{}; player attack {}, max HP {}, damage reduction {:.3f}",
                                               relics->GetRunRelicCount(),
                                               relics->GetPendingResumeRelicCount() > 0
                                                   ? fmt::format(" ({} saved, back when the room starts)",
                                                                 relics->GetPendingResumeRelicCount())
                                                   : "",
                                               player->GetAttack(), player->GetHpMax(), player->GetDRRate()));
    }
    Close();
}

void PopupRelicAcquire::Close() {
    // After a choice the clock already runs and Play is skipped; after an empty offer it is still
    // paused and resumes here.
    if (TimeManager::_this && TimeManager::_this->IsPause()) TimeManager::_this->Play();
    if (PopupManager::_this) PopupManager::_this->DisablePopupCanvas();
    if (JoyStickMovement* stick = JoyStickMovement::_this.get()) {
        stick->StopTouch(false);
        stick->RestartJoyStick();
    }
    // Stops any opening count, so the next time the popup is enabled Update does not go on with an
    // old one.
    openElapsed_ = -1;
    gameObject()->SetActive(false);
}

}  // namespace qm
