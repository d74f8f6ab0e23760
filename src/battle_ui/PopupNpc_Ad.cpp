/*
 * Offers one relic drawn from the chapter's ad rows and grants it once the rewarded ad reports
 * success. SetData draws the relic into _data and shows it, BtnAd starts the ad, and the ad's
 * reward callback reaches ActionAd, which grants the relic by _data.No and leaves through Exit.
 * SetData therefore has to run before the button is used. The back key leads to the same Exit, so
 * refusing the ad closes the popup in the same way, without a relic.
 */
#include "battle_ui/PopupNpc_Ad.hpp"

#include <algorithm>

#include "abilities/RelicIconButton.hpp"
#include "abilities/RelicManager.hpp"
#include "battle/BattleSeam.hpp"
#include "battle/PlayerManager.hpp"
#include "battle/StageManager.hpp"
#include "battle_ui/PopupManager.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/core/BackBtnManager.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "foundation/lookups/NpcDataManager.hpp"
#include "platform/core/World.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/SaveGameData.hpp"

namespace qm {

namespace {
constexpr int32_t kDroneRelicType = 36;
constexpr const char* kFallbackRelic = "101";

// The larger of the cleared chapter and the one being played, so replaying an early chapter still
// draws from the later rows: cleared 3 and playing 2 gives 3, cleared 3 and playing 4 gives 4. A
// missing manager or save counts as 0.
int32_t OfferChapter() {
    const GameDataManager* account = GameDataManager::_this.get();
    const auto progress = account ? account->GetSaveGameData_Progress() : nullptr;
    const int32_t cleared = progress ? progress->_iFinalClearChapter : 0;
    const int32_t current = StageManager::_this ? StageManager::_this->_iChapterNum : 0;
    return std::max(cleared, current);
}
}  // namespace

void PopupNpc_Ad::OnEnable() {
    if (auto* back = BackBtnManager::_this.get()) back->SetAction(BackAction::Of(this, &PopupNpc_Ad::Exit));
}
void PopupNpc_Ad::OnDisable() {
    if (auto* back = BackBtnManager::_this.get()) back->DeleteAction(BackAction::Of(this, &PopupNpc_Ad::Exit));
}

void PopupNpc_Ad::SetData() {
    const RelicManager* relics = RelicManager::_this.get();
    const PlayerManager* pm = PlayerManager::_this.get();
    // A negative drone index means none is equipped; relics of kDroneRelicType then stay out of
    // the candidates.
    const bool drone = pm && pm->GetCurrenDrone() >= 0;
    std::vector<const RelicData*> candidates;
    if (relics)
        for (const RelicData& r : relics->GetRelicList())
            if (drone || r.Type != kDroneRelicType) candidates.push_back(&r);
    const NpcDataManager* npcs = NpcDataManager::_this.get();
    const std::vector<const ADRewardData*> rows = npcs ? npcs->GetNpcDataList_Ad(OfferChapter())
                                                       : std::vector<const ADRewardData*>{};
    // The fallback number stands when there are no rows or when the drawn row has reached its
    // limit; there is no second draw.
    std::string no = kFallbackRelic;
    if (!rows.empty()) {
        std::vector<float> weights;
        for (const ADRewardData* r : rows) weights.push_back(r->Chance);
        // The weights are in row order, so the drawn index is also a row index. The clamp below
        // turns an index past the end into the last row.
        const auto pick = static_cast<std::size_t>(FunctionManager::Choose(weights));
        const ADRewardData* row = rows[std::min(pick, rows.size() - 1)];
        const auto kind = GameDataDefine::_dicRelic.find(row->Relic_No);
        int32_t held = 0;
        // Counts the copies already held of the row's relic kind. With Own_Limit 2, one held copy
        // keeps the drawn relic, while two give the fallback.
        if (relics && kind != GameDataDefine::_dicRelic.end())
            held = static_cast<int32_t>(std::count(relics->GetAcquiredTemperList().begin(),
                                                   relics->GetAcquiredTemperList().end(), kind->second));
        if (held < row->Own_Limit) no = row->Relic_No;
    }
    const auto it = std::find_if(candidates.begin(), candidates.end(), [&](const RelicData* r) { return r->No == no; });
    // A number not found among the candidates leaves a blank row that carries just that number,
    // which is what ActionAd grants by.
    _data = it != candidates.end() ? **it : RelicData{};
    if (it == candidates.end()) _data.No = no;
    if (RelicIconButton* card = _relic.get()) card->SetRelicData(_data, nullptr, true);
    battle::Trace(world(), "npc popup: the ad NPC offers relic " + _data.No);
    if (AudioManager* audio = AudioManager::_this.get()) audio->PlaySFX("fx_npc_ad");
}

void PopupNpc_Ad::BtnAd() {
    if (!_showAd) return;
    // The reward arrives after this call has returned, so the callback holds a Ref and tests it in
    // case the popup is gone by then.
    platform::Ref<PopupNpc_Ad> self(this);
    _showAd(
        [self] {
            if (self) self->ActionAd();
        },
        nullptr, kAdRewardRelic);
}

void PopupNpc_Ad::ActionAd() {
    // Exit deactivates the object, so this test also stops a second reward call from spending
    // another count or granting the relic twice.
    if (!gameObject()->activeSelf()) return;  // a late reward after the popup closed
    if (GameDataManager* gdm = GameDataManager::_this.get()) gdm->UseStageFinishAd(-1);
    if (RelicManager* relics = RelicManager::_this.get()) relics->AcquireRelic(_data.No);
    battle::Trace(world(), "npc popup: ad watched, relic " + _data.No + " taken");
    PopupManager::PlayAcquireRelicEffect();
    Exit();
}

// The run is captured again on the way out: the ad may have given a relic and spent a count.
void PopupNpc_Ad::Exit() {
    battle::Trace(world(), "npc popup: the ad NPC left");
    PopupManager::RestartJoyStick();
    // The gate opens directly here. Going through LeaveNpcPopup would end in OpenAdOrGate, which
    // could bring up another ad offer.
    if (StageManager* stages = StageManager::_this.get()) stages->GateOn();
    gameObject()->SetActive(false);
    if (PopupManager* popups = PopupManager::_this.get()) popups->DisablePopupCanvasNpc();
    if (GameDataManager* gdm = GameDataManager::_this.get()) gdm->SetAfootGameData();
}

}  // namespace qm
