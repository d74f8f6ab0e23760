/*
 * Fills the relic popups and ties them to the back button while they are shown. Enabling a popup
 * registers its way out as the back action, and disabling it takes that action away again. The
 * unlock list is built from the relic table by chapter and rank, and leaving it for the main scene
 * may first ask for confirmation.
 */
#include "abilities/RelicPopups.hpp"

#include <algorithm>

#include "battle/GameManager.hpp"
#include "battle/StageManager.hpp"
#include "battle_ui/PopupManager.hpp"
#include "foundation/core/BackBtnManager.hpp"
#include "foundation/localization/LocalizingManager.hpp"
#include "foundation/lookups/RelicDataManager.hpp"
#include "platform/core/World.hpp"
#include "progress/GameDataManager.hpp"

namespace qm {

namespace {
// Without a localizing manager the key itself serves as the text.
std::string Local(const std::string& key) {
    return LocalizingManager::_this ? LocalizingManager::_this->GetLocalizingValue(key) : key;
}
}  // namespace

void PopupRelicInfomation::OnEnable() {
    if (BackBtnManager::_this) BackBtnManager::_this->SetAction(BackAction::Of(this, &PopupRelicInfomation::Exit));
}

void PopupRelicInfomation::OnDisable() {
    // Names the same object and method as OnEnable; the two must be changed together.
    if (BackBtnManager::_this) BackBtnManager::_this->DeleteAction(BackAction::Of(this, &PopupRelicInfomation::Exit));
}

void PopupRelicInfomation::SetData(const RelicData& data) {
    if (_relic) _relic->SetRelicData(data, nullptr, false);
}

void PopupRelicUnlock::OnEnable() {
    // Back runs BtnHome rather than Exit, so it passes through the same confirmation as the
    // button.
    if (BackBtnManager::_this) BackBtnManager::_this->SetAction(BackAction::Of(this, &PopupRelicUnlock::BtnHome));
}

void PopupRelicUnlock::OnDisable() {
    if (BackBtnManager::_this) BackBtnManager::_this->DeleteAction(BackAction::Of(this, &PopupRelicUnlock::BtnHome));
}

void PopupRelicUnlock::SetData() {
    RelicDataManager* data = RelicDataManager::_this.get();
    if (!data) return;
    // In chapter 3 this lists the relics of chapter 4; with no stage manager it counts from 0 and
    // lists chapter 1.
    const int32_t next = (StageManager::_this ? StageManager::_this->_iChapterNum : 0) + 1;
    std::vector<const RelicData*> rows;
    for (const RelicData* row : data->GetRelicList(-1))
        if (row->Unlock_Chapter == next) rows.push_back(row);
    // Higher ranks come first, and the stable sort keeps relics of equal rank in table order.
    std::stable_sort(rows.begin(), rows.end(), [](const RelicData* a, const RelicData* b) { return a->Rank > b->Rank; });
    platform::Transform* parent = _transContent ? _transContent->transform() : transform();
    for (const RelicData* row : rows) {
        platform::GameObject* go = world().Instantiate(_iconPref, parent);
        RelicIconButton* card = go ? go->GetComponent<RelicIconButton>() : nullptr;
        if (!card) continue;
        // The card is filled before it is activated.
        card->SetRelicDataUnlock(*row);
        go->SetActive(true);
        _listSlot.emplace_back(card);
    }
}

void PopupRelicUnlock::BtnHome() {
    GameDataManager* gdm = GameDataManager::_this.get();
    if (gdm && gdm->GetFinalClearChapterNo() == 2 && PopupManager::_this) {
        // The callback can run after this popup is gone, so it holds a Ref it can test instead of
        // a bare this.
        platform::Ref<PopupRelicUnlock> self(this);
        PopupManager::_this->PopupOk(Local("local0001"), Local("local0002"), [self] {
            if (self) self->Exit();
        }, Local("local0020"));
        return;
    }
    Exit();
}

void PopupRelicUnlock::Exit() {
    if (GameManager::_this) GameManager::_this->ReturnMainScene();
}

}  // namespace qm
