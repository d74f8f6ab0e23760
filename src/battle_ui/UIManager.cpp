/*
 * Keeps the battle HUD in step with the values the game pushes into it. Setters store their value
 * where it is needed later and write it to a widget, and a widget that is not set is skipped.
 * Enemy health bars and relic icons are pooled in two lists, where inactive objects are handed out
 * again before new ones are made. Init must run before the soul bar is used, because it records
 * the full size that SetDropSoul scales.
 */
#include "battle_ui/UIManager.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "abilities/RelicIconButton.hpp"
#include "battle_ui/PopupManager.hpp"
#include "enemies/Enemy.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/tables/CharacterRows.hpp"
#include "platform/core/TimeSpanText.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiFactory.hpp"

namespace qm {

namespace {
// Both conditions are needed: the flag marks the icon as taken, and the kind rules out the
// explicit empty value that ClearIcon writes.
bool HoldsRelic(const RelicIconButton& icon) { return icon._bRelic && icon._data.Type_enum != RelicTemper::NO_RELIC; }
void ClearIcon(RelicIconButton& icon) {
    icon._data = RelicData{};
    icon._data.Type_enum = RelicTemper::NO_RELIC;  // kind 0 is a relic (ATK_BOOST)
    icon._bRelic = false;
    if (auto* t = icon._txtName.get()) t->SetText("");
}
}  // namespace

// Rounds to a whole number, pads it to four digits and puts a colon before the last two. The
// digits are split, not converted to minutes: 75 gives "00:75" and 125 gives "01:25". The sign is
// added last so that it does not count as padding, and -5 gives "-00:05".
std::string UIManager::FormatWaveTime(float time) {
    const long long v = std::llround(time);
    std::string digits = std::to_string(std::llabs(v));
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    digits.insert(digits.size() - 2, 1, ':');
    return (v < 0 ? "-" : "") + digits;
}

// Splits a time into minutes, seconds and hundredths, and each output pointer may be null. For
// 3725.5 the full hour drops out and 125.5 s remain, which gives 2 minutes, 5 seconds and 50
// hundredths. A negative time gives negative parts; the text clamps the hundredths at 0, while the
// output keeps the raw value.
std::string UIManager::FormatPlayTime(float time, int32_t* minute, int32_t* seconds, int32_t* hundredths) {
    const int32_t m = static_cast<int32_t>(std::fmod(time, 3600.0f) / 60.0f);
    const int32_t s = static_cast<int32_t>(std::fmod(time, 60.0f));
    const int32_t h = static_cast<int32_t>(std::fmod(time * 100.0f, 100.0f));
    if (minute) *minute = m;
    if (seconds) *seconds = s;
    if (hundredths) *hundredths = h;
    // The minutes and seconds are the float's own (whole hours dropped), so the clock form is
    // fed whole seconds and the hundredths follow it.
    return platform::FormatMinutesSeconds(platform::WholeSeconds(int64_t{m} * 60 + s)) + fmt::format(".{:02}", std::max(h, 0));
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
        // The size set in the layout is the full bar, so it has to be read before the width is set
        // to 0 below.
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
    // The play time was switched off above and comes back only for the time attack challenge.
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
    // Type 1 shows the instant panel and type 2 the wave panel; any other type hides both.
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

// Turns the text on if it was off, so the first time that arrives also makes it visible.
void UIManager::SetWaveTime(float time) {
    _fWaveTime = time;
    if (auto* t = _textRemainTime.get()) {
        if (!t->gameObject()->activeSelf()) t->gameObject()->SetActive(true);
        t->SetText(FormatWaveTime(time));
    }
}

void UIManager::SetTimer(float time) {
    _fTimer = time;
    // iMilliseconds receives hundredths, 0 to 99 for a time that is not negative.
    Write(_textPlayTime, FormatPlayTime(time, &iMinute, &iSeconds, &iMilliseconds));
}

// Prefers what the label currently shows; without a label the text is built from the last time
// given to SetTimer.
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

// Hands out a bar that is still inactive, and the caller has to activate it before asking again,
// or the next call returns the same one. The list decides by activeInHierarchy, so a bar under a
// hidden parent also counts as free.
CharacterUI* UIManager::FindUnusedHpBar() {
    for (auto& bar : _listCharacterUI)
        if (bar && !bar->gameObject()->activeInHierarchy()) return bar.get();
    platform::GameObject* go = nullptr;
    // The HUD's own bar template is preferred; when it is missing or carries no CharacterUI, a
    // plain bar is assembled from a frame and a fill.
    if (auto* tmpl = _goHpBar.get(); tmpl && world().HasTemplate(tmpl->name())) go = world().Instantiate(tmpl->name());
    CharacterUI* ui = go ? go->GetComponent<CharacterUI>() : nullptr;
    if (!ui) {
        // The bar's visible frame holds the fill, so hiding the frame hides the whole bar
        // while the bar itself stays taken (a burrowed enemy keeps its bar).
        go = world().CreateObject("EnemyHpBar");
        ui = go->AddComponent<CharacterUI>();
        platform::GameObject* bg = world().CreateObject("Bg", go->transform());
        bg->AddComponent<platform::Image>();
        platform::GameObject* fill = world().CreateObject("Gage", bg->transform());
        auto* gage = fill->AddComponent<GageUI>();
        gage->_imgGage = fill->AddComponent<platform::Image>();
        ui->_scrHPGage = gage;
        ui->_goBg = bg;
    }
    go->SetActive(false);
    _listCharacterUI.emplace_back(ui);
    return ui;
}

// Removes the bar from the pool before destroying its object, so FindUnusedHpBar cannot hand it
// out again. A bar that is not in the list is left alone.
void UIManager::DeleteHpBar(CharacterUI* scr) {
    for (auto it = _listCharacterUI.begin(); it != _listCharacterUI.end(); ++it)
        if (it->get() == scr) {
            _listCharacterUI.erase(it);
            world().Destroy(scr->gameObject());
            return;
        }
}

// The list holds plain pointers and owns nothing, so its enemies must stay alive for as long as
// SetBossHpBar reads them.
void UIManager::EnableBossHpBar(const std::vector<Enemy*>& bossList) {
    _listBoss = bossList;
    _bBossList = true;
    _bBossHpBar = true;
    // Init runs only on a bar that is off; changing the boss list while the bar shows does not
    // start it over.
    if (auto* bar = _scrBossHpBar.get(); bar && !bar->gameObject()->activeSelf()) bar->Init();
}

// Shows several bosses as one bar by adding up their health. The refresh is counted even when no
// boss list has been set.
void UIManager::SetBossHpBar() {
    ++_iBossHpBarRefresh;
    if (!_bBossList) return;
    float hp = 0, max = 0;
    for (Enemy* e : _listBoss) {
        if (!e) continue;
        // Clamped per boss, so damage beyond zero on one does not eat into the others: -30 of 100
        // and 50 of 100 show as 50 of 200.
        hp += static_cast<float>(std::max(e->_iHp, 0));
        if (const auto* d = e->GetData()) max += static_cast<float>(d->HP);
    }
    // With no boss data the maximum is 0, and the bar keeps its last state instead of getting a
    // ratio over zero.
    if (auto* bar = _scrBossHpBar.get(); bar && max > 0) bar->SetHpBar(hp, max);
}

// Only the bar is hidden; the boss list stays, and SetBossHpBar goes on computing from it.
void UIManager::DisableBossHpBar() {
    _bBossHpBar = false;
    if (auto* bar = _scrBossHpBar.get()) bar->gameObject()->SetActive(false);
}

RelicIconButton* UIManager::CreateRelicIcon() {
    platform::Transform* parent = _transRelicIconParents.get() ? _transRelicIconParents->transform() : transform();
    platform::GameObject* go = world().HasTemplate(_relicIcon) ? world().Instantiate(_relicIcon, parent) : nullptr;
    RelicIconButton* icon = go ? go->GetComponent<RelicIconButton>() : nullptr;
    if (!icon) {  // a HUD without the content's template: a bare picture and count
        auto* img = platform::UiFactory::CreateImage(world(), "RelicIcon", parent, {{0, 0}, {64, 64}});
        icon = img->gameObject()->AddComponent<RelicIconButton>();
        icon->_imgIcon = img;
        icon->_txtName = platform::UiFactory::CreateText(world(), "Count", img->transform(), "");
    }
    // A new icon starts empty and inactive, the two things FindRelicIcon looks for in a free one.
    ClearIcon(*icon);
    icon->gameObject()->SetActive(false);
    _listRelicIcon.emplace_back(icon);
    return icon;
}

// Being hidden is not enough to be free: icons hidden by HideRelicIconList still hold their relic
// and must not be overwritten.
RelicIconButton* UIManager::FindRelicIcon() {
    for (auto& icon : _listRelicIcon)
        if (icon && !HoldsRelic(*icon) && !icon->gameObject()->activeSelf()) return icon.get();
    return CreateRelicIcon();
}

// Takes a free icon without looking for one of the same kind, so a higher count for a relic
// already shown belongs in ChangeRelicIcon.
void UIManager::AddRelicIcon(const RelicData& relicData) {
    RelicIconButton* icon = FindRelicIcon();
    icon->SetRelicDataIconAndCount(relicData, 1);
    icon->gameObject()->SetActive(true);
}

void UIManager::ChangeRelicIcon(const RelicData& relicData, int32_t iCount) {
    // Matches by kind and stops at the first icon found; a kind that is not shown changes nothing.
    for (auto& icon : _listRelicIcon)
        if (icon && HoldsRelic(*icon) && icon->_data.Type_enum == relicData.Type_enum) {
            icon->SetRelicDataIconAndCount(relicData, iCount);
            icon->gameObject()->SetActive(true);
            return;
        }
}

// The icon is emptied and hidden but stays in the list, ready for the next relic.
void UIManager::RemoveRelicIcon(const RelicData& relicData) {
    for (auto& icon : _listRelicIcon)
        if (icon && HoldsRelic(*icon) && icon->_data.Type_enum == relicData.Type_enum) {
            ClearIcon(*icon);
            icon->gameObject()->SetActive(false);
            return;
        }
}

// Only icons holding a relic are switched, so showing the list again does not bring up empty ones.
void UIManager::HideRelicIconList(bool bHide) {
    _bRelicIconsHidden = bHide;
    for (auto& icon : _listRelicIcon)
        if (icon && HoldsRelic(*icon)) icon->gameObject()->SetActive(!bHide);
}

void UIManager::SetDropSoul(float fRatio) {
    auto* soul = _imgDropSoulBar.get();
    if (!soul) return;
    if (auto* parent = soul->transform()->parent()) parent->gameObject()->SetActive(true);
    if (auto* fx = _goBossHpBarEffect.get()) {
        // Switched off first because activating an object that is already on changes nothing; the
        // pair restarts the effect on every gain.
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
