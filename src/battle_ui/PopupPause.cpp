/*
 * Runs the pause window and the storage limit warning. PopupPause::SetData fills the window and
 * stops the joystick and time; Continue reverses both, closes the window and saves the settings,
 * and it is also the back action while the window is enabled. The sound switches change the audio
 * and the settings in memory at once. BtnHome saves too, then asks for confirmation before
 * ActionYes leaves the battle. Popup_LimitWarning turns limit codes into text with RowText and
 * keeps its row objects for reuse between fills.
 */
#include "battle_ui/PopupPause.hpp"

#include <fmt/format.h>

#include "abilities/RelicIconButton.hpp"
#include "abilities/RelicManager.hpp"
#include "foundation/lookups/RelicDataManager.hpp"
#include "battle/BattleSeam.hpp"
#include "battle/GameManager.hpp"
#include "battle_ui/PopupManager.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/core/BackBtnManager.hpp"
#include "foundation/core/TimeManager.hpp"
#include "battle/EquipmentManager.hpp"
#include "foundation/localization/LocalizingManager.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/UiFactory.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/ServerDataManager.hpp"

namespace qm {

namespace {
// Null when either the manager or its settings object is absent, so callers test one pointer and
// skip their work.
SaveLocalData_Settings* Settings() {
    auto* sdm = ServerDataManager::_this.get();
    return sdm && sdm->_saveLocalData_Settings ? sdm->_saveLocalData_Settings.get() : nullptr;
}
void ShowIf(const platform::Ref<platform::GameObject>& go, bool on) {
    if (auto* g = go.get()) g->SetActive(on);
}
}  // namespace

void PopupPause::OnEnable() {
    if (auto* back = BackBtnManager::_this.get()) back->SetAction(BackAction::Of(this, &PopupPause::Continue));
}
void PopupPause::OnDisable() {
    // Built from the same object and method as in OnEnable, so that the action removed is the one
    // that was set there.
    if (auto* back = BackBtnManager::_this.get()) back->DeleteAction(BackAction::Of(this, &PopupPause::Continue));
}

void PopupPause::SetData() {
    // Icons are kept between openings. All are hidden first, so those beyond the current number of
    // kinds don't show an old relic.
    for (auto& icon : _listRelicIcon)
        if (icon) icon->gameObject()->SetActive(false);
    _bListCreated = true;
    PopupManager::StopJoyStick();
    // One icon per acquired kind, in the order first acquired, with its count.
    std::vector<std::pair<RelicTemper, int32_t>> kinds;
    // Acquiring A, B, A gives the pairs (A, 2) and (B, 1): the search finds A again and raises its
    // count instead of adding a third icon.
    if (auto* relics = RelicManager::_this.get())
        for (RelicTemper t : relics->_listAcquireRelicTemper) {
            auto it = std::find_if(kinds.begin(), kinds.end(), [t](const auto& k) { return k.first == t; });
            if (it == kinds.end())
                kinds.emplace_back(t, 1);
            else
                ++it->second;
        }
    platform::Transform* parent = _rectContent.get() ? _rectContent->transform() : transform();
    platform::Ref<PopupPause> self(this);
    // The icons keep this callback after SetData returns, so it holds a Ref and tests it at the
    // tap rather than relying on a bare this.
    auto click = [self](const RelicData& d) {
        if (self) self->ClickBtn(d);
    };
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // Each pass adds at most one icon, at index i exactly, so _listRelicIcon[i] below is in
        // range. With two icons kept and three kinds, only the third is created.
        if (_listRelicIcon.size() <= i) {
            platform::GameObject* go = world().HasTemplate(_scrBtn) ? world().Instantiate(_scrBtn, parent) : nullptr;
            RelicIconButton* icon = go ? go->GetComponent<RelicIconButton>() : nullptr;
            if (!icon) {  // a pause without the content's template: a bare picture and count
                auto* img = platform::UiFactory::CreateImage(world(), "RelicIcon", parent, {{0, 0}, {80, 80}});
                icon = img->gameObject()->AddComponent<RelicIconButton>();
                icon->_imgIcon = img;
                icon->_txtName = platform::UiFactory::CreateText(world(), "Count", img->transform(), "");
            }
            _listRelicIcon.emplace_back(icon);
        }
        RelicIconButton* icon = _listRelicIcon[i].get();
        // If the table or the relic's row isn't found, the icon still gets a row that carries the
        // kind, along with the count.
        RelicData row;
        row.Type_enum = kinds[i].first;
        if (auto* data = RelicDataManager::_this.get())
            if (const RelicData* found = data->FindRelic(kinds[i].first)) row = *found;
        icon->SetRelicDataIconAndCount(row, kinds[i].second, click);
        icon->gameObject()->SetActive(true);
    }
    if (auto* s = Settings()) {
        // A stored 0 means the sound is off, and then the off mark is shown.
        ShowIf(_goBtnBGM_Off, s->_iOption_Sound_Bg == 0);
        ShowIf(_goBtnSFX_Off, s->_iOption_Sound_FX == 0);
    }
    ShowIf(_goHomeBtn, GameDataDefine::_eMode != Mode::TUTORIAL_BATTLE);
    if (auto* time = TimeManager::_this.get()) time->Pause();
}

void PopupPause::ClickBtn(const RelicData& data) {
    if (auto* popups = PopupManager::_this.get()) popups->PopupRelicInfo(data);
}

// The counter goes up on every call, before the check for a manager that can save.
void PopupPause::WriteSettings() {
    ++_iSettingsWrites;
    if (auto* gdm = GameDataManager::_this.get()) gdm->SaveData_Local(SaveDataType::LOCAL_SETTINGS);
}

// Undoes SetData: Play answers Pause and RestartJoyStick answers StopJoyStick. A new way of
// closing this window back into the battle needs the same pair.
void PopupPause::Continue() {
    if (auto* time = TimeManager::_this.get()) time->Play();
    PopupManager::RestartJoyStick();
    gameObject()->SetActive(false);
    if (auto* pm = PopupManager::_this.get()) pm->DisablePopupCanvas();
    WriteSettings();
    battle::Trace(world(), "popup: pause closed");
}

void PopupPause::BtnSoundBgm() {
    auto* s = Settings();
    if (!s) return;
    // Flips between 0 and 1, and a stored value other than 0 counts as on: 0 becomes 1, while 1 or
    // 2 becomes 0. Audio, setting and off mark all follow this one value.
    const int32_t value = s->_iOption_Sound_Bg == 0 ? 1 : 0;
    if (auto* audio = AudioManager::_this.get()) audio->IsMusicOn(value != 0);
    s->_iOption_Sound_Bg = value;
    ShowIf(_goBtnBGM_Off, value == 0);
}

// Same steps as BtnSoundBgm, for the effects. Without settings nothing changes, not even the
// audio, so the two can't drift apart.
void PopupPause::BtnSoundSFX() {
    auto* s = Settings();
    if (!s) return;
    const int32_t value = s->_iOption_Sound_FX == 0 ? 1 : 0;
    if (auto* audio = AudioManager::_this.get()) audio->IsSoundOn(value != 0);
    s->_iOption_Sound_FX = value;
    ShowIf(_goBtnSFX_Off, value == 0);
}

void PopupPause::BtnHome() {
    // Saved before the question is asked, so the switches are kept whichever answer is given. A no
    // runs the empty ActionNo and leaves this window as it is.
    WriteSettings();
    platform::Ref<PopupPause> self(this);
    if (auto* pm = PopupManager::_this.get())
        pm->PopupYesNo(
            "", LocalizedText("local0003"),
            [self] {
                if (self) self->ActionYes();
            },
            [self] {
                if (self) self->ActionNo();
            });
}

// Runs on the yes answer to BtnHome's question. The settings aren't written again here because
// BtnHome has already done it.
void PopupPause::ActionYes() {
    PopupManager::RestartJoyStick();
    if (auto* gdm = GameDataManager::_this.get()) gdm->ResetAfootGameData();
    if (auto* gm = GameManager::_this.get()) gm->ReturnMainScene();
}

std::string Popup_LimitWarning::RowText(int32_t iType) {
    auto* gdm = GameDataManager::_this.get();
    if (!gdm) return {};
    static const char* kMaterials[] = {"42001", "42002", "42003", "42004", "42005",
                                       "43001", "43002", "43003", "43004"};
    switch (iType) {
        case 0: return fmt::format("{} : {}", LocalizedText("local0029"), gdm->_lLimitCoin);
        case 1: return fmt::format("{} : {}", LocalizedText("local0030"), gdm->_iLimitJewel);
        case 2: return fmt::format("{} : {}", LocalizedText("local0031"), gdm->_iLimitEnergy);
        case 3: return fmt::format("{} : {}", LocalizedText("local0095"), gdm->_iLimitEquip);
        default: break;
    }
    // Codes 4 to 12 map to the nine material numbers by subtracting 4: code 4 gives "42001", 9
    // gives "43001" and 12 gives "43004". The list and this range must change together.
    if (iType < 4 || iType > 12) return {};
    const std::string no = kMaterials[iType - 4];
    // Stays 0 in the text when _dicLimit has no entry for the material.
    int32_t limit = 0;
    for (const auto& [key, value] : gdm->_dicLimit)
        if (key == no) limit = value;
    // The number itself stands in for the name when the material's row can't be found.
    std::string name = no;
    if (auto* eq = EquipmentManager::_this.get())
        if (const auto* row = eq->FindMaterialData(no)) name = row->GetLocalText_ItemName();
    return fmt::format("{} : {}", name, limit);
}

// Hides every row before filling, which is what lets FindText take them again from the front.
// Codes {0, 4} on a first fill make two rows; a later fill with {1} hides both and reuses the
// first. A title index outside _goTitle leaves all titles hidden.
void Popup_LimitWarning::SetData(int32_t iTitleType, const std::vector<int32_t>& iLimitType) {
    for (auto& row : _listLimitText)
        if (row) row->gameObject()->SetActive(false);
    for (std::size_t i = 0; i < _goTitle.size(); ++i)
        if (auto* t = _goTitle[i].get()) t->SetActive(static_cast<int32_t>(i) == iTitleType);
    if (auto* t = _textLimit.get()) t->gameObject()->SetActive(false);
    for (int32_t type : iLimitType)
        if (std::string row = RowText(type); !row.empty()) FindText(row);
}

void Popup_LimitWarning::FindText(const std::string& strText) {
    // A row's own state: the warning is filled while hidden, when every row is out of the
    // hierarchy.
    for (auto& row : _listLimitText)
        if (row && !row->gameObject()->activeSelf()) {
            row->SetText(strText);
            row->gameObject()->SetActive(true);
            return;
        }
    // Reached when no hidden row is left. The new row joins the list, so the next fill can reuse
    // it.
    platform::Transform* parent = _transParent.get() ? _transParent->transform() : transform();
    auto* text = platform::UiFactory::CreateText(world(), "LimitRow", parent, strText);
    _listLimitText.emplace_back(text);
    battle::Trace(world(), "limit warning: " + strText);
}

}  // namespace qm
