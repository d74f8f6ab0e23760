#include "battle_ui/UIManager.hpp"

#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "battle_ui/PopupManager.hpp"
#include "enemies/Enemy.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/tables/CharacterRows.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiFactory.hpp"

namespace qm {

void HudRelicIcon::SetRelic(int32_t iType, int32_t iCount) {
    _iRelicType = iType;
    _iCount = iCount;
    if (auto* t = _txtCount.get()) t->SetText(iCount > 1 ? std::to_string(iCount) : std::string());
}

std::string UIManager::FormatWaveTime(float time) {
    const long long v = std::llround(time);
    std::string digits = std::to_string(std::llabs(v));
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    digits.insert(digits.size() - 2, 1, ':');
    return (v < 0 ? "-" : "") + digits;
}

std::string UIManager::FormatPlayTime(float time, int32_t* minute, int32_t* seconds, int32_t* hundredths) {
    const int32_t m = static_cast<int32_t>(std::fmod(time, 3600.0f) / 60.0f);
    const int32_t s = static_cast<int32_t>(std::fmod(time, 60.0f));
    const int32_t h = static_cast<int32_t>(std::fmod(time * 100.0f, 100.0f));
    if (minute) *minute = m;
    if (seconds) *seconds = s;
    if (hundredths) *hundredths = h;
    return fmt::format("{:02}:{:02}.{:02}", m, s, h);
}

void UIManager::Show(const platform::Ref<platform::GameObject>& go, bool on) {
    if (auto* g = go.get()) g->SetActive(on);
}
void UIManager::Write(const platform::Ref<platform::Text>& t, std::string s) {
    if (auto* text = t.get()) text->SetText(std::move(s));
}

void UIManager::Init() {
    if (auto* soul = _imgDropSoulBar.get()) {
        if (auto* parent = soul->transform()->parent()) parent->gameObject()->SetActive(false);
    }
    _listCharacterUI.clear();
    Write(_txtMonsterCount, "0");
    Write(_textDropGold, "0");
    if (auto* soul = _imgDropSoulBar.get()) {
        auto* rt = soul->rectTransform();
        _fDropSoulBarImgX = rt->sizeDelta().x;
        _fDropSoulBarImgY = rt->sizeDelta().y;
        rt->SetSizeDelta({0, _fDropSoulBarImgY});
    }
    Show(_goUseSkillEffect, false);
    DisableBossHpBar();
    Show(_goWaveParent, true);
    Show(_goWave, false);
    Show(_goInstant, false);
    Show(_goPlayTime, false);
    Write(_textRemainTime, "00:00");
    Write(_textWaveNo, "0/0");
    Write(_txtMonsterCount, "0");
    if (GameDataDefine::_eMode == Mode::CHALLENGE && GameDataDefine::_eChallengeMode == ChallengeMode::TIME_ATTACK)
        Show(_goPlayTime, true);
    Show(_goTestObj, false);
}

void UIManager::InitStageUI(int32_t /*iChapterNo*/, int32_t /*iStageNo*/) {
    Show(_goInstant, false);
    Show(_goWave, false);
}

void UIManager::SetUI(int32_t iStageNo, const std::string& strMapNo, int32_t iStageType) {
    Write(_textStageNum, std::to_string(iStageNo));
    Write(_textMapNum, strMapNo);
    Show(_goInstant, iStageType == 1);
    Show(_goWave, iStageType == 2);
    battle::Trace(world(), "hud: room " + std::to_string(iStageNo) + " \"" + strMapNo + "\" type " +
                               std::to_string(iStageType));
}

void UIManager::SetStageNum(int32_t iNum) { Write(_textStageNum, std::to_string(iNum)); }
void UIManager::SetMapName(const std::string& strStage) { Write(_textMapNum, strStage); }

void UIManager::SetMonsterCount(int32_t iMonsterCount) {
    _iMonsterCount = iMonsterCount;
    Write(_txtMonsterCount, std::to_string(iMonsterCount));
}

void UIManager::SetWaveNo(int32_t iWaveNo, int32_t iMaxWave) {
    _iWaveNo = iWaveNo;
    _iMaxWave = iMaxWave;
    Write(_textWaveNo, fmt::format("{}/{}", iWaveNo, iMaxWave));
    battle::Trace(world(), fmt::format("hud: wave {}/{}", iWaveNo, iMaxWave));
}

void UIManager::SetWaveTime(float time) {
    _fWaveTime = time;
    if (auto* t = _textRemainTime.get()) {
        if (!t->gameObject()->activeSelf()) t->gameObject()->SetActive(true);
        t->SetText(FormatWaveTime(time));
    }
}

void UIManager::SetTimer(float time) {
    _fTimer = time;
    Write(_textPlayTime, FormatPlayTime(time, &iMinute, &iSeconds, &iMilliseconds));
}

std::string UIManager::PlayTimeText() const {
    auto* t = _textPlayTime.get();
    return t ? t->text() : FormatPlayTime(_fTimer);
}

void UIManager::SetDropGold(int32_t iAmount) {
    _iDropGold = iAmount;
    Write(_textDropGold, std::to_string(iAmount));
}

void UIManager::SetRelicExpGage(float fRatio) {
    _fRelicExpGage = fRatio;
    if (auto* g = _scrRelicExpGage.get()) g->SetGageForFill(fRatio);
}

void UIManager::SetUseSkillEffect(bool bUse) { Show(_goUseSkillEffect, bUse); }

CharacterUI* UIManager::FindUnusedHpBar() {
    for (auto& bar : _listCharacterUI)
        if (bar && !bar->gameObject()->activeInHierarchy()) return bar.get();
    platform::GameObject* go = nullptr;
    if (auto* tmpl = _goHpBar.get(); tmpl && world().HasTemplate(tmpl->name())) go = world().Instantiate(tmpl->name());
    CharacterUI* ui = go ? go->GetComponent<CharacterUI>() : nullptr;
    if (!ui) {
        go = world().CreateObject("EnemyHpBar");
        ui = go->AddComponent<CharacterUI>();
        auto* gage = go->AddComponent<GageUI>();
        gage->_imgGage = go->AddComponent<platform::Image>();
        ui->_scrHPGage = gage;
    }
    go->SetActive(false);
    _listCharacterUI.emplace_back(ui);
    return ui;
}

void UIManager::DeleteHpBar(CharacterUI* scr) {
    for (auto it = _listCharacterUI.begin(); it != _listCharacterUI.end(); ++it)
        if (it->get() == scr) {
            _listCharacterUI.erase(it);
            world().Destroy(scr->gameObject());
            return;
        }
}

void UIManager::EnableBossHpBar(const std::vector<Enemy*>& bossList) {
    _listBoss = bossList;
    _bBossList = true;
    _bBossHpBar = true;
    if (auto* bar = _scrBossHpBar.get(); bar && !bar->gameObject()->activeSelf()) bar->Init();
}

void UIManager::SetBossHpBar() {
    ++_iBossHpBarRefresh;
    if (!_bBossList) return;
    float hp = 0, max = 0;
    for (Enemy* e : _listBoss) {
        if (!e) continue;
        hp += static_cast<float>(std::max(e->_iHp, 0));
        if (const auto* d = e->GetData()) max += static_cast<float>(d->HP);
    }
    if (auto* bar = _scrBossHpBar.get(); bar && max > 0) bar->SetHpBar(hp, max);
}

void UIManager::DisableBossHpBar() {
    _bBossHpBar = false;
    if (auto* bar = _scrBossHpBar.get()) bar->gameObject()->SetActive(false);
}

HudRelicIcon* UIManager::CreateRelicIcon() {
    platform::Transform* parent = _transRelicIconParents.get() ? _transRelicIconParents->transform() : transform();
    auto* img = platform::UiFactory::CreateImage(world(), "RelicIcon", parent, {{0, 0}, {64, 64}});
    auto* icon = img->gameObject()->AddComponent<HudRelicIcon>();
    icon->_txtCount = platform::UiFactory::CreateText(world(), "Count", img->transform(), "");
    img->gameObject()->SetActive(false);
    _listRelicIcon.emplace_back(icon);
    return icon;
}

HudRelicIcon* UIManager::FindRelicIcon() {
    for (auto& icon : _listRelicIcon)
        if (icon && icon->_iRelicType == 0 && !icon->gameObject()->activeSelf()) return icon.get();
    return CreateRelicIcon();
}

void UIManager::AddRelicIcon(int32_t iType) {
    HudRelicIcon* icon = FindRelicIcon();
    icon->SetRelic(iType, 1);
    icon->gameObject()->SetActive(true);
}

void UIManager::ChangeRelicIcon(int32_t iType, int32_t iCount) {
    for (auto& icon : _listRelicIcon)
        if (icon && icon->_iRelicType == iType) {
            icon->SetRelic(iType, iCount);
            icon->gameObject()->SetActive(true);
            return;
        }
}

void UIManager::RemoveRelicIcon(int32_t iType) {
    for (auto& icon : _listRelicIcon)
        if (icon && icon->_iRelicType == iType) {
            icon->SetRelic(0, 0);
            icon->gameObject()->SetActive(false);
            return;
        }
}

void UIManager::AddRelicIcon(const RelicData& relicData) { AddRelicIcon(static_cast<int32_t>(relicData.Type_enum)); }
void UIManager::ChangeRelicIcon(const RelicData& relicData, int32_t iCount) {
    ChangeRelicIcon(static_cast<int32_t>(relicData.Type_enum), iCount);
}
void UIManager::RemoveRelicIcon(const RelicData& relicData) {
    RemoveRelicIcon(static_cast<int32_t>(relicData.Type_enum));
}

void UIManager::HideRelicIconList(bool bHide) {
    _bRelicIconsHidden = bHide;
    for (auto& icon : _listRelicIcon)
        if (icon && icon->_iRelicType != 0) icon->gameObject()->SetActive(!bHide);
}

void UIManager::SetDropSoul(float fRatio) {
    auto* soul = _imgDropSoulBar.get();
    if (!soul) return;
    if (auto* parent = soul->transform()->parent()) parent->gameObject()->SetActive(true);
    if (auto* fx = _goBossHpBarEffect.get()) {
        fx->SetActive(false);
        fx->SetActive(true);
    }
    soul->rectTransform()->SetSizeDelta({_fDropSoulBarImgX * fRatio, _fDropSoulBarImgY});
}

void UIManager::DisableDropSoulBar() {
    if (auto* soul = _imgDropSoulBar.get())
        if (auto* parent = soul->transform()->parent()) parent->gameObject()->SetActive(false);
}

void UIManager::ButtonPause() {
    if (PopupManager::_this) PopupManager::_this->PopupPause();
}

}  // namespace qm
