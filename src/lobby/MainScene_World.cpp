/*
 * Runs the lobby's main screen: it builds the chapter tiles and the top bar from the account data,
 * switches the tabs, steers the chapter carousel and starts or replays a run. Init builds the
 * tiles with their scroll positions, then BtnChangeMode copies one mode's positions into
 * _arrPosTemp, which the arrows, the gesture and ChapterChange read together with
 * _iCurrentChapterNum. MoveStart, called a moment later, sets _bInit, and from then on Update
 * polls the gesture. The other screens are reached through the _screens hooks, each of which may
 * be unset. BtnGameStart takes one energy first and leaves the scene once the save is confirmed.
 */
#include "lobby/LobbyUi.hpp"
#include "lobby/MainScene_World.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "equipment_shop/Player_Inven.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "foundation/localization/LocalizingManager.hpp"
#include "foundation/lookups/PlayerDataManager.hpp"
#include "foundation/tables/CharacterRows.hpp"
#include "foundation/ui/MyAtlasManager.hpp"
#include "lobby/MainSceneManager.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "lobby/MainScene_Popup_RewardList.hpp"
#include "online/services/ReviewManager.hpp"
#include "platform/core/DateTime.hpp"
#include "platform/core/TimeSpanText.hpp"
#include "platform/core/World.hpp"
#include "platform/core/World.hpp"
#include "platform/render/Screen.hpp"
#include "platform/ui/InputQueue.hpp"
#include "platform/ui/LayoutGroup.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/ServerDataManager.hpp"
#include "online/AppPlayManager.hpp"

namespace qm {

namespace {
using lobbyui::Show;
using lobbyui::Localized;

// Reads the object's own switch, not that of its parents, so an object under a hidden parent still
// counts as shown. A missing object counts as hidden.
bool Shown(const platform::Ref<platform::GameObject>& go) {
    const platform::GameObject* g = go.get();
    return g && g->activeSelf();
}
void Toast(const std::string& key) {
    if (auto* pm = MainScene_PopupManager::_this.get()) pm->PopupOpen_Toast(Localized(key));
}
// The bars are filled by resizing the image, so the height is read back and kept.
void SetWidth(platform::Image* img, float width) {
    if (!img) return;
    auto* rect = img->gameObject()->GetComponent<platform::RectTransform>();
    if (rect) rect->SetSizeDelta({width, rect->sizeDelta().y});
}
float WidthOf(const platform::Image* img) {
    if (!img) return 0;
    auto* rect = img->gameObject()->GetComponent<platform::RectTransform>();
    return rect ? rect->sizeDelta().x : 0;
}

}  // namespace

// ---- tiles

void MainScene_StageUI::Init(int32_t iChapter, GameMode eMode) {
    _iChapter = iChapter;
    if (auto* atlas = MyAtlasManager::_this.get()) {
        auto sprite = atlas->GetChapterImg(iChapter, eMode);
        // Both images get the same sprite, so the chapter's picture does not depend on whether the
        // tile is locked.
        if (auto* img = _img.get()) img->sprite = sprite;
        if (auto* img = _img_Lock.get()) img->sprite = sprite;
    }
}
void MainScene_StageUI::Lock() {
    Show(_goLock, true);
    Show(_goUnlock, false);
}
void MainScene_StageUI::Unlock() {
    Show(_goLock, false);
    Show(_goUnlock, true);
}
// The lock object is the tile's whole state: a tile that has none reads as unlocked, whatever was
// called on it.
bool MainScene_StageUI::IsUnlock() const { return !Shown(_goLock); }
void MainScene_StageUI::SetActiveChild(bool bActive) {
    // ChapterChange comes here every frame through UpdateGesture, so a child already in the wanted
    // state is left alone.
    if (auto* g = _goChild.get(); g && g->activeSelf() != bActive) g->SetActive(bActive);
}

// ---- the main screen

MainScene_World::MainScene_World() { RegisterMethod("MoveStart", &MainScene_World::MoveStart); }

void MainScene_World::Awake() { _this = this; }

void MainScene_World::OnDestroy() {
    // A newer screen may have taken _this in its Awake already; the old one must not clear it
    // then.
    if (_this.get() == this) _this.reset();
}

// The last chapter cleared in the mode. Missing save data gives 0, the same as nothing cleared, so
// callers need no check of their own.
int32_t MainScene_World::FinalClear(GameMode eMode) const {
    const GameDataManager* gdm = GameDataManager::_this.get();
    if (!gdm || !gdm->_saveGameDataProgress) return 0;
    return eMode == GameMode::HELL ? gdm->_saveGameDataProgress->_iFinalClearChapter_Hell
                                   : gdm->_saveGameDataProgress->_iFinalClearChapter;
}

std::vector<platform::Ref<MainScene_StageUI>>& MainScene_World::Tiles() {
    return GameDataDefine::_eGameMode == GameMode::HELL ? _listStageUI_Hell : _listStageUI;
}

void MainScene_World::Init() {
    GameDataManager* gdm = GameDataManager::_this.get();
    Show(_goBottom_1, true);
    Show(_goBottom_2, true);
    const int32_t lv = gdm ? gdm->GetUserLv() : 1;
    const int32_t finalNormal = FinalClear(GameMode::NORMAL);
    const int32_t finalHell = FinalClear(GameMode::HELL);
    // Without account data the level is taken as 1, which keeps the talent tab locked.
    Show(_goBtnTelantLock, lv < 2);
    // The shop stays locked while no normal chapter is cleared and the progress in the first is
    // below stage 5: stage 4 locks it, stage 5 opens it. Without save data it is not locked.
    Show(_goBtnShopLock, finalNormal <= 0 && gdm && gdm->_saveGameDataProgress && gdm->_saveGameDataProgress->_iFinalClearStage < 5);

    // Measure the full widths before SetTopUserLv and SetTopStamina below resize the bars; both
    // calculate the filled part from these values.
    _fOriWidthStamina = WidthOf(_imgStaminaBar.get());
    _fOriWidthUserXp = WidthOf(_imgUserXP.get());
    if (_screens.optionInit) _screens.optionInit();
    SetUnderBarAnim(2);

    if (auto* layout = _layout.get(); layout && _rectCanvas) {
        // Half a canvas of padding at each end leaves room to scroll the first and last tiles in
        // towards the middle: a width of 1080 gives 540 on each side.
        const int half = static_cast<int>(_rectCanvas->rect().width / 2);
        layout->padding.left = half;
        layout->padding.right = half;
    }

    // Tiles of the open chapters.
    auto build = [&](GameMode mode, const std::string& templ, std::vector<platform::Ref<MainScene_StageUI>>& tiles,
                     std::vector<float>& pos) {
        tiles.clear();
        pos.clear();
        // Tiles are numbered 1 to count by position, not by the row's own number, while
        // ChapterChange looks the row up by that number. The open rows therefore have to run from
        // 1 without gaps; chapter 0 gets no tile.
        int count = 0;
        if (gdm)
            for (const ChapterData* row : gdm->GetChapterDataList(static_cast<int32_t>(mode)))
                if (row && row->IsOpen == 1 && row->No != 0) ++count;
        for (int i = 0; i < count; ++i) {
            platform::GameObject* go = world().Instantiate(templ, _transContent ? _transContent->transform() : nullptr);
            MainScene_StageUI* tile = go ? go->GetComponent<MainScene_StageUI>() : nullptr;
            if (!tile) continue;
            tile->Init(i + 1, mode);
            // The index i is one below the chapter number. A normal chapter opens once the one
            // before it is cleared: with finalNormal 2, chapters 1 to 3 are open. A hell chapter
            // needs the same normal chapter cleared and the hell chapter before it: with
            // finalNormal 3 and finalHell 1, hell chapters 1 and 2 are open and 3 is locked.
            const bool open = mode == GameMode::NORMAL ? (i == 0 || i <= finalNormal) : (i < finalNormal && i <= finalHell);
            if (open)
                tile->Unlock();
            else
                tile->Lock();
            tiles.emplace_back(tile);
            // The scrollbar value that brings this tile into place, spread evenly from 0 to 1:
            // five tiles give 0, 0.25, 0.5, 0.75 and 1. A single tile gets 1, which also avoids a
            // division by zero.
            pos.push_back(count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 1.0f);
        }
        if (!pos.empty()) pos.back() = 1.0f;
    };
    build(GameMode::NORMAL, _goStageUIPref, _listStageUI, _arrPos);
    build(GameMode::HELL, _goStageUIPrefHell, _listStageUI_Hell, _arrPos_Hell);

    // Top bar.
    if (gdm) {
        // The account stores total experience, but the bar shows progress within the level, so the
        // Exp_Sum of the level before is taken off. A total of 250 at level 3, with an Exp_Sum of
        // 200 on the level 2 row, shows 50 against the XP of the level 3 row. Level 1 has nothing
        // to take off.
        const int64_t exp = gdm->_inGameDataUserLevel._iUserExp;
        const int32_t level = gdm->GetUserLv(exp);
        int64_t need = 0, prevSum = 0;
        for (const UserLvData& row : gdm->_listUserLvData) {
            if (row.Level == level) need = row.XP;
            if (row.Level == level - 1) prevSum = row.Exp_Sum;
        }
        SetTopUserLv(level, level <= 1 ? exp : exp - prevSum, need);
        SetTopStamina(gdm->_inGameData_Energy._iEnergy, gdm->_iMaxEnergy);
        SetTopGold(gdm->GetTotalGold());
        SetTopCash(gdm->GetTotalCash());
    }

    // Has to follow both build calls, since it copies the finished positions and switches the
    // tiles of the two modes on or off. A mode other than HELL falls back to NORMAL.
    BtnChangeMode(GameDataDefine::_eGameMode == GameMode::HELL ? GameMode::HELL : GameMode::NORMAL);
    EnableMidObject(Mid::WORLD);
    DisableMid();
    Invoke("MoveStart", world().time().deltaTime);

    Show(_goTest1, false);
    Show(_goTest2, false);
    Show(_goModeBtn, gdm && gdm->IsTutorial(TUTORIAL_TYPE::TimeAttack_Unlock));
    // The slots stay hidden until SetBoostSlot has rows to judge them by, which with a server
    // means after the reply.
    for (const auto& slot : _listBoostSlot)
        if (auto* s = slot.get()) s->gameObject()->SetActive(false);
    if (auto* app = AppPlayManager::_this.get()) {
        // The reply can arrive after this screen is gone, so the callback holds a Ref and checks
        // it instead of capturing this.
        platform::Ref<MainScene_World> self(this);
        app->Send_ConfigData([self] {
            if (auto* w = self.get()) w->SetBoostSlot();
        });
    } else {
        SetBoostSlot();  // a walk's rows are local
    }
    if (auto* review = world().FindObjectOfType<ReviewManager>(true)) {
        review->_funcPopupReview = [](std::function<void()> yes, std::function<void()> no, std::function<void()> exit) {
            if (auto* pm = MainScene_PopupManager::_this.get()) pm->PopupReview(std::move(yes), std::move(no), std::move(exit));
        };
        review->RequestReview();
    }
    if (auto* audio = AudioManager::_this.get()) audio->PlayBGM("bgm_lobby");
}

void MainScene_World::Update() {
    // Charge first, so that the countdown below works from the energy as it stands after this
    // frame's charge.
    if (GameDataManager* gdm = GameDataManager::_this.get()) gdm->AutoChargeEnergy();
    UpdateEnergyTimer();
    if (_screens.shopBoxBadgeCheck) _screens.shopBoxBadgeCheck();
    if (_bInit) UpdateGesture();
}

void MainScene_World::UpdateEnergyTimer() {
    platform::Text* timer = _txtStaminaTime.get();
    const GameDataManager* gdm = GameDataManager::_this.get();
    if (!timer || !gdm) return;
    bool show = false;
    // The countdown shows only below the maximum, with a start time that can be parsed and a next
    // point still in the future; in every other case the text is hidden.
    if (gdm->_inGameData_Energy._iEnergy < gdm->_iMaxEnergy) {
        if (auto used = platform::DateTime::Parse(gdm->_inGameData_Energy._strUseEnergyTime)) {
            // One regeneration period after the stored time: with 600 seconds, a start at 12:00
            // and a clock at 12:04, six minutes are left.
            const platform::DateTime next = *used + platform::TimeSpan::FromSeconds(gdm->_iEnergyRegenTime);
            const platform::DateTime now = FunctionManager::GetCurruntDateTime();
            if (next > now) {
                show = true;
                const std::string text = platform::FormatMinutesSeconds(next - now);
                // This runs every frame, while the text changes about once a second.
                if (timer->text() != text) timer->SetText(text);
            }
        }
    }
    if (timer->gameObject()->activeSelf() != show) timer->gameObject()->SetActive(show);
}

// ---- top bar

void MainScene_World::SetTopUserLv(int32_t iLv, int64_t iExp, int64_t iNeed) {
    if (auto* t = _txtUserLv.get()) t->SetText(std::to_string(iLv));
    // A need of 0, as when no row matches the level, becomes 1 to avoid dividing by zero.
    // Experience above the need is cut to it, so the bar cannot outgrow its full width; 50 of 200
    // fills a quarter.
    const double need = iNeed == 0 ? 1.0 : static_cast<double>(iNeed);
    SetWidth(_imgUserXP.get(), static_cast<float>(_fOriWidthUserXp * std::min<double>(static_cast<double>(iExp), need) / need));
}

void MainScene_World::SetTopStamina(int32_t iCurrent, int32_t iMax) {
    if (auto* t = _txtStamina.get()) t->SetText(fmt::format("{}/{}", iCurrent, iMax));
    const float max = iMax == 0 ? 1.0f : static_cast<float>(iMax);
    // Energy may stand above the maximum: 35 of 30 is written out as it is, but the bar stops at
    // full width.
    SetWidth(_imgStaminaBar.get(), _fOriWidthStamina * std::min(static_cast<float>(iCurrent), max) / max);
}

void MainScene_World::SetTopGold(int64_t iGold) {
    if (platform::Text* t = _txtGold.get()) {
        // A previous amount of -100000 stands for no amount shown yet: the text is then set at
        // once. Later calls roll the number from the last amount to the new one. SetTopCash
        // follows the same rule.
        if (_dPreGold == -100000)
            t->SetText(FunctionManager::WealthChange(iGold));
        else
            FunctionManager::NumberRolling(t, static_cast<double>(iGold), _dPreGold, true, "");
    }
    // Remembered even when the text is missing, so a later roll starts from the latest amount.
    _dPreGold = static_cast<double>(iGold);
}

void MainScene_World::SetTopCash(int64_t iCash) {
    if (platform::Text* t = _txtCash.get()) {
        if (_dPreCash == -100000)
            t->SetText(FunctionManager::WealthChange(iCash));
        else
            FunctionManager::NumberRolling(t, static_cast<double>(iCash), _dPreCash, true, "");
    }
    _dPreCash = static_cast<double>(iCash);
}

void MainScene_World::DisableTop() { Show(_goTops, false); }
void MainScene_World::EnableTop() { Show(_goTops, true); }
void MainScene_World::DisableBottom() {
    Show(_goBottom_1, false);
    Show(_goBottom_2, false);
}
void MainScene_World::EnableBottom() {
    Show(_goBottom_1, true);
    Show(_goBottom_2, true);
}
void MainScene_World::DisableTopBottom() {
    DisableTop();
    DisableBottom();
}
void MainScene_World::EnableTopBottom() {
    EnableTop();
    EnableBottom();
}
void MainScene_World::SetUnderBarAnim(int32_t iIconNo) {
    // The callers use 0 for the shop, 1 for equipment, 2 for the world, 3 for talents and 4 for
    // options; the animator's states have to match these numbers.
    if (auto* a = _animBtn.get()) a->SetInteger("iconNo", iIconNo);
}

// ---- middle area and tabs

void MainScene_World::EnableMidObject(Mid eMid) {
    // Everything is hidden first, so at most one middle area is left on; a value outside the array
    // shows none.
    for (const auto& go : _arrMid) Show(go, false);
    const int i = static_cast<int>(eMid);
    if (i >= 0 && i < kMidCount) Show(_arrMid[i], true);
    if (eMid == Mid::SHOP) {
        // Once the shop has been opened, badge 6 is switched off at every later tab change and its
        // check is no longer asked.
        _bOnceShop = true;
        SetNewBadge(6, false);
    }
    if (eMid == Mid::WORLD) {
        // These badges are checked again on entering the world tab; 7, 0 and, until the shop has
        // been visited, 6 are checked on every switch.
        for (int dot : {1, 2, 3, 4, 5, 9, 8}) NewCheckIndividual(dot);
        if (_screens.modeMenuDisable) _screens.modeMenuDisable();
        Show(_goModeMenu, false);
    }
    NewCheckIndividual(7);
    NewCheckIndividual(0);
    if (_bOnceShop)
        SetNewBadge(6, false);
    else
        NewCheckIndividual(6);
}

void MainScene_World::DisableMid() {
    Show(_goInventory, false);
    Show(_goPCSelect, false);
    Show(_goOption, false);
    if (_screens.modeMenuDisable) _screens.modeMenuDisable();
    Show(_goModeMenu, false);
}

void MainScene_World::BtnWorld() {
    // The other tabs hide _goBottom_1, so seeing it on means the world tab is already open and
    // there is nothing to switch.
    if (Shown(_goBottom_1)) return;
    SetUnderBarAnim(2);
    Show(_goBottom_1, true);
    Show(_goBottom_2, true);
    EnableMidObject(Mid::WORLD);
}

void MainScene_World::BtnEquip() {
    // Shown on screen, not only switched on: leaving the tab hides its middle area, not the screen.
    if (const platform::GameObject* inv = _goInventory.get(); inv && inv->activeInHierarchy()) return;
    SetUnderBarAnim(1);
    SetNewBadge(0, false);
    Show(_goBottom_1, false);
    Show(_goBottom_2, true);
    EnableMidObject(Mid::INVEN);
    Show(_goInventory, true);
    if (_screens.inventoryOpen) _screens.inventoryOpen();
}

void MainScene_World::BtnShop(int32_t iTab) {
    // The lock object shown by Init is itself the test here; the progress is not worked out again.
    // The talent tab does the same with its own lock.
    if (Shown(_goBtnShopLock)) {
        Toast("local0114");
        return;
    }
    if (!IsTouchPossibleTop()) return;
    SetUnderBarAnim(0);
    Show(_goBottom_1, false);
    Show(_goBottom_2, true);
    EnableMidObject(Mid::SHOP);
    if (_screens.shopSetData) _screens.shopSetData(iTab);
}

void MainScene_World::BtnCommonStat() {
    if (Shown(_goBtnTelantLock)) {
        Toast("local0115");
        return;
    }
    // Shown means on screen: the tab stays marked shown under a hidden middle area.
    if (platform::GameObject* talent = _goTalent.get(); talent && talent->activeInHierarchy()) return;
    SetUnderBarAnim(3);
    Show(_goBottom_1, false);
    Show(_goBottom_2, true);
    EnableMidObject(Mid::TALENT);
    Show(_goTalent, true);
    if (_screens.talentSetData) _screens.talentSetData();
}

void MainScene_World::BtnOption() {
    if (Shown(_goOption)) return;
    SetUnderBarAnim(4);
    // The area to return to has to be read before EnableMidObject hides them all. If none is on,
    // closing the options leads to the world tab.
    _ePreSelectedMid = Mid::WORLD;
    for (int i = 0; i < kMidCount; ++i)
        if (Shown(_arrMid[i])) {
            _ePreSelectedMid = static_cast<Mid>(i);
            break;
        }
    if (_screens.optionSetData) _screens.optionSetData();
    Show(_goBottom_1, false);
    Show(_goBottom_2, true);
    EnableMidObject(Mid::OPTION);
    Show(_goOption, true);
}

void MainScene_World::CloseMid_Option() {
    EnableTop();
    EnableMidObject(_ePreSelectedMid);
    Show(_goOption, false);
    // The row belongs to the world tab alone; back on another tab it must stay hidden, or BtnWorld
    // would take the world tab for open and do nothing.
    Show(_goBottom_1, _ePreSelectedMid == Mid::WORLD);
    Show(_goBottom_2, true);
}

void MainScene_World::OpenMid_PCSelect() {
    // Closes the panels without going through _arrMid, so the middle area chosen before keeps its
    // own switch. Both bottom rows are hidden here, whereas the tabs keep the second one.
    DisableMid();
    Show(_goBottom_1, false);
    Show(_goBottom_2, false);
    Show(_goPCSelect, true);
    if (_screens.pcSelectSetData) _screens.pcSelectSetData();
}

void MainScene_World::BtnMode() {
    if (_screens.modeMenuSetData) _screens.modeMenuSetData();
    Show(_goModeMenu, true);
}

void MainScene_World::OpenModeMenu() {
    const GameDataManager* gdm = GameDataManager::_this.get();
    Show(_goModeBtn, gdm && gdm->IsTutorial(TUTORIAL_TYPE::TimeAttack_Unlock));
}

// ---- carousel

void MainScene_World::BtnChangeMode(GameMode eMode) {
    GameDataManager* gdm = GameDataManager::_this.get();
    // Set before anything else, because ChapterChange and Tiles read the mode from here and not
    // from the argument.
    GameDataDefine::_eGameMode = eMode;
    if (gdm && gdm->_saveLocalData_Etc) gdm->_saveLocalData_Etc->_iMode = static_cast<int32_t>(eMode);
    const bool hell = eMode == GameMode::HELL;
    _arrPosTemp = hell ? _arrPos_Hell : _arrPos;
    // Each mode remembers its own chapter, so switching over and back returns to the same place. A
    // stored 0 is raised to 1, the first tile.
    if (gdm && gdm->_saveLocalData_Etc)
        _iCurrentChapterNum = std::max(1, hell ? gdm->_saveLocalData_Etc->_iSelectedChapter_Hell : gdm->_saveLocalData_Etc->_iSelectedChapter);
    for (const auto& t : _listStageUI)
        if (auto* tile = t.get()) tile->gameObject()->SetActive(!hell);
    for (const auto& t : _listStageUI_Hell)
        if (auto* tile = t.get()) tile->gameObject()->SetActive(hell);
    Show(_goChapterBg, !hell);
    Show(_goBtnModeChange, !hell);
    Show(_goChapterBg_Hell, hell);
    Show(_goBtnModeChange_Hell, hell);
    // The saved chapter may lie beyond the tiles that were built; the scrollbar is then left where
    // it is rather than indexing past the positions.
    if (auto* bar = _scrollbar.get(); bar && _iCurrentChapterNum >= 1 && _iCurrentChapterNum <= static_cast<int>(_arrPosTemp.size()))
        bar->SetValue(_arrPosTemp[_iCurrentChapterNum - 1]);
    ChapterChange();
    // Must come after the Show calls above, which it overrides: the mode buttons stay hidden until
    // normal chapter 4 is cleared, so a last clear of 3 hides them and 4 leaves them.
    if (FinalClear(GameMode::NORMAL) <= 3) {
        Show(_goBtnModeChange, false);
        Show(_goBtnModeChange_Hell, false);
    }
    if (gdm) gdm->SaveData_Local(SaveDataType::LOCAL_ETC);
}

void MainScene_World::BtnChapterMove(int32_t iMove) {
    const int32_t before = _iCurrentChapterNum;
    // Moves one chapter and stops at both ends. The row is not scrolled here: UpdateGesture glides
    // it to the new chapter over the next frames.
    if (iMove == -1 && _iCurrentChapterNum > 1) --_iCurrentChapterNum;
    if (iMove == 1 && _iCurrentChapterNum < static_cast<int>(_arrPosTemp.size())) ++_iCurrentChapterNum;
    if (_iCurrentChapterNum != before) TraceChapter("arrow");
    ChapterChange();
}

void MainScene_World::TraceChapter(const char* how) {
    const bool hell = GameDataDefine::_eGameMode == GameMode::HELL;
    world().trace().Add(world().time().frameCount,
                        fmt::format("lobby: carousel at {} chapter {} ({})", hell ? "hell" : "normal",
                                    _iCurrentChapterNum, how));
}

void MainScene_World::MoveStart() {
    const GameDataManager* gdm = GameDataManager::_this.get();
    const int32_t selected = gdm ? gdm->GetSelectedChapterNo() : 1;
    if (auto* bar = _scrollbar.get(); bar && selected >= 1 && selected <= static_cast<int>(_arrPosTemp.size()))
        bar->SetValue(_arrPosTemp[selected - 1]);
    // Set last: from now on Update lets UpdateGesture move the row, and it should start from the
    // position placed above.
    _bInit = true;
}

void MainScene_World::ChapterChange() {
    const int count = static_cast<int>(_arrPosTemp.size());
    Show(_goWorldLeftBtn, _iCurrentChapterNum != 1);
    Show(_goWorldRightBtn, _iCurrentChapterNum != count);
    const GameDataManager* gdm = GameDataManager::_this.get();
    const GameMode mode = GameDataDefine::_eGameMode == GameMode::HELL ? GameMode::HELL : GameMode::NORMAL;
    const ChapterData* row = gdm ? gdm->GetChapterData(_iCurrentChapterNum, static_cast<int32_t>(mode)) : nullptr;
    const int32_t final = FinalClear(mode);
    auto set = [](const platform::Ref<platform::Text>& t, const std::string& s) {
        // UpdateGesture calls this every frame, so a text is only set when it differs.
        if (auto* text = t.get(); text && text->text() != s) text->SetText(s);
    };
    set(_txtChapterNo, fmt::format("Chapter{}", _iCurrentChapterNum));
    if (row) {
        set(_txtChapterName, row->GetLocalText_Name());
        // With chapter 3 as the last one cleared, chapters 1 to 3 show their full stage count,
        // chapter 4 shows the last stage cleared in it and chapter 5 shows 0.
        int32_t done = 0;
        if (final >= _iCurrentChapterNum)
            done = row->MaxStage;
        else if (final + 1 == _iCurrentChapterNum && gdm)
            done = mode == GameMode::HELL ? gdm->_saveGameDataProgress->_iFinalClearStage_Hell
                                          : gdm->_saveGameDataProgress->_iFinalClearStage;
        set(_txtChapterRecord, fmt::format("{}/{}", done, row->MaxStage));
    }
    auto& tiles = Tiles();
    for (int n = 0; n < static_cast<int>(tiles.size()); ++n)
        if (auto* tile = tiles[n].get()) tile->SetActiveChild(std::abs(n + 1 - _iCurrentChapterNum) <= 1);
}

void MainScene_World::UpdateGesture() {
    platform::Scrollbar* bar = _scrollbar.get();
    const int count = static_cast<int>(_arrPosTemp.size());
    const platform::Vector3 mouse = platform::Input::mousePosition();
    if (platform::Input::GetMouseButtonDown(0)) {
        // The press point and the scroll value are kept until release: the first decides whether
        // the drag counts, the second whether the row moved at all.
        _vec2MousePos = mouse;
        _fScrollValue = bar ? bar->value() : 0;
    }
    const bool held = platform::Input::GetMouseButton(0);
    const platform::Transform* down = _tranDown ? _tranDown->transform() : nullptr;
    const platform::Transform* up = _tranUp ? _tranUp->transform() : nullptr;
    // Judged by where the press began, not by where the finger is now, so a drag that leaves the
    // band still counts.
    const bool inBand =
        down && up && _vec2MousePos.y >= down->position().y && _vec2MousePos.y <= up->position().y;
    bool swiped = false;
    if (inBand) {
        const float width = static_cast<float>(std::max(1, world().Get<platform::Screen>().width()));
        if (_fGestureTime <= 0 && held) {
            // A swipe has half a second. If the finger is still down when the time runs out, a new
            // window starts from its present position, so a slow drag is measured over its last
            // stretch only.
            _fGestureTime = 0.5f;
            _vec3ScreenPos = {mouse.x / width, 0, 0};
        }
        if (held) {
            _fGestureTime -= world().time().deltaTime;
        } else if (_fGestureTime > 0 && bar && bar->value() != _fScrollValue) {
            const float x = mouse.x / width;
            const int32_t before = _iCurrentChapterNum;
            // A swipe must cover more than a fifth of the screen width. On a width of 1000,
            // dragging from 700 to 450 is 0.25 and moves to the next chapter; stopping at 550 is
            // 0.15 and moves none.
            if (_vec3ScreenPos.x - x > 0.2f && _iCurrentChapterNum < count) ++_iCurrentChapterNum;
            else if (x - _vec3ScreenPos.x > 0.2f && _iCurrentChapterNum > 1) --_iCurrentChapterNum;
            _fGestureTime = 0;
            swiped = _iCurrentChapterNum != before;
            if (swiped) TraceChapter("swipe");
        }
    }
    // A drag of the row that moved no chapter: the row glides back.
    if (inBand && !swiped && platform::Input::GetMouseButtonUp(0) && bar && bar->value() != _fScrollValue)
        TraceChapter("drag, back");
    if (!held && bar && _iCurrentChapterNum >= 1 && _iCurrentChapterNum <= count) {
        const float target = _arrPosTemp[_iCurrentChapterNum - 1];
        // Covers a tenth of the remaining way each frame: from 0 towards 0.5 it goes to 0.05, then
        // 0.095. Steps that small would hardly arrive, so within 0.0001 the value jumps to the
        // target.
        const float v = bar->value() + (target - bar->value()) * 0.1f;
        if (v != bar->value()) bar->SetValue(std::abs(v - target) < 1e-4f ? target : v);
    }
    if (platform::Input::GetMouseButtonUp(0)) {
        // Puts the press point far outside the band, so nothing counts as a gesture until the next
        // press. It has to come last, as the checks above still need the point on the frame of
        // release.
        _vec2MousePos = {-999999, -999999, 0};
        _fGestureTime = 0;
    }
    ChapterChange();
}

// ---- runs

void MainScene_World::BtnGameStart() {
    GameDataManager* gdm = GameDataManager::_this.get();
    // The flag is held from the accepted tap until the save is answered, so a second tap cannot
    // spend another energy.
    if (!gdm || _bRunStarting) return;
    if (gdm->_inGameData_Energy._iEnergy <= 0) {
        Toast("local0089");
        return;
    }
    const GameMode mode = GameDataDefine::_eGameMode == GameMode::HELL ? GameMode::HELL : GameMode::NORMAL;
    // The chapter after the last one cleared is the furthest that can be played: with 3 cleared, 4
    // starts and 5 is refused.
    if (_iCurrentChapterNum > FinalClear(mode) + 1) {
        Toast("local0090");
        return;
    }
    if (gdm->_bSettlementPending) {
        // The last run's takings are not confirmed yet: a new run would write over their file.
        if (auto* pm = MainScene_PopupManager::_this.get())
            pm->PopupOpen_Toast(LocalizedSceneText(std::string(kTextKeyRunStillSaving)));
        // The refused tap also asks for the settlement again, so a later tap can get through.
        if (auto* m = MainSceneManager::_this.get()) m->RetrySettlement();
        return;
    }
    // The run's number: the one after the last run whose takings the account holds. The run file
    // carries it from now on; a device that cannot write it gets no run, which it could not keep.
    if (gdm->_saveLocalData_Battle && gdm->_saveGameDataProgress) {
        SaveLocalData_Battle& run = *gdm->_saveLocalData_Battle;
        const int32_t last = gdm->_saveGameDataProgress->_iLastSettledRun;
        // Kept so that a refused start puts the run record back in memory as it was.
        const int32_t keptNo = run._iRunNo;
        const bool keptOver = run._bRunOver;
        // After settled run 7 this is run 8. A last number below 0, or one that has reached
        // kLastRunNo, gives 0, which the next check refuses before anything is written.
        run._iRunNo = last >= 0 && last < kLastRunNo ? last + 1 : 0;
        run._bRunOver = false;
        if (run._iRunNo < 1 || !gdm->SaveData_Local(SaveDataType::LOCAL_BATTLE)) {
            run._iRunNo = keptNo;
            run._bRunOver = keptOver;
            world().trace().Add(world().time().frameCount, "lobby: run start refused, the run file cannot be written");
            if (auto* pm = MainScene_PopupManager::_this.get()) pm->PopupOpen_Toast(LocalizedSceneText(std::string(kTextKeyFilesNotWritten)));
            return;
        }
    }
    _bRunStarting = true;
    GameDataDefine::_gSelectedChapter = _iCurrentChapterNum;
    if (auto* pdm = PlayerDataManager::_this.get())
        for (const auto& c : gdm->_inGameDataCharacter._listChar)
            if (c && c->_bUse) pdm->SetPlayerNormalData(c->_strNo);
    GameDataDefine::_eMode = Mode::GAME_SCENE;
    GameDataDefine::_eChallengeMode = ChallengeMode::NONE;
    gdm->SetSelectedChapterNo(_iCurrentChapterNum);
    gdm->UseEnergy(-1);
    gdm->SaveData_Local(SaveDataType::LOCAL_ETC);
    world().trace().Add(world().time().frameCount, fmt::format("lobby: run start chapter {} (energy {})", _iCurrentChapterNum,
                                                               gdm->_inGameData_Energy._iEnergy));
    platform::Ref<MainScene_World> self(this);
    // A refused save gives the energy back and keeps the lobby; only a confirmed one leaves.
    gdm->SaveData(
        [self](bool ok) {
            if (auto* w = self.get()) w->SaveFinish_Play(ok);
        },
        [self] {
            MainScene_World* w = self.get();
            GameDataManager* g = GameDataManager::_this.get();
            if (!w || !g) return;
            // Undoes the one energy taken before the save, and writes the local file again to
            // match. Clearing the flag lets the player try again.
            g->UseEnergy(1);
            g->SaveData_Local(SaveDataType::LOCAL_ETC);
            w->_bRunStarting = false;
            w->world().trace().Add(w->world().time().frameCount, "lobby: run start refused, energy given back");
        },
        {SaveDataType::ENERGY});
}

void MainScene_World::SaveFinish_Play(bool bSuccess) {
    if (!bSuccess) {
        _bRunStarting = false;
        return;
    }
    if (auto* m = MainSceneManager::_this.get()) m->LoadLoadingScene();
}

void MainScene_World::GameReplay() {
    GameDataManager* gdm = GameDataManager::_this.get();
    if (!gdm || !gdm->_saveLocalData_Battle) return;
    if (auto* pdm = PlayerDataManager::_this.get())
        for (const auto& c : gdm->_inGameDataCharacter._listChar)
            if (c && c->_bUse) pdm->SetPlayerNormalData(c->_strNo);
    const SaveLocalData_Battle& run = *gdm->_saveLocalData_Battle;
    // Chapter and mode come from the run file, not from the carousel. Unlike BtnGameStart, this
    // takes no energy, gives out no run number and waits for no save.
    GameDataDefine::_gSelectedChapter = run._iAfootChapter;
    GameDataDefine::_eMode = Mode::REPLAY;
    GameDataDefine::_eGameMode = run._iMode == static_cast<int32_t>(GameMode::HELL) ? GameMode::HELL : GameMode::NORMAL;
    gdm->SetSelectedChapterNo(run._iAfootChapter);
    gdm->SaveData_Local(SaveDataType::LOCAL_ETC);
    if (auto* m = MainSceneManager::_this.get()) m->LoadLoadingScene();
}

void MainScene_World::SetBoostSlot() {
    const ServerDataManager* store = ServerDataManager::_this.get();
    for (const auto& ref : _listBoostSlot) {
        MainScene_RewardBoostSlot* slot = ref.get();
        if (!slot) continue;
        const ConfigData* row = store ? store->FindConfigData(static_cast<ConfigDataType>(slot->_eType)) : nullptr;
        int value = 0;
        if (row) {
            try {
                // Conversion throws on text that does not start with a number or does not fit an
                // int; both count as 0 and hide the slot.
                value = std::stoi(row->_strValue1);
            } catch (...) {
                value = 0;
            }
        }
        // A boost shows only above 100: a value of 150 shows the slot, while 100 or a missing row
        // hides it.
        if (!row || value <= 100) {
            slot->gameObject()->SetActive(false);
            continue;
        }
        slot->gameObject()->SetActive(true);
        slot->SetData(*row);
    }
}

Player_Inven* MainScene_World::SetInvenChar_Return(const std::string& strNo, platform::Transform* parent, int32_t iAnimNum,
                                                   int32_t iWeaponIndex) {
    Player_Inven* found = nullptr;
    for (const auto& ref : _arrInvenChars) {
        Player_Inven* model = ref.get();
        if (!model) continue;
        // Every model is hidden before the comparison, and the loop runs on after a match, so the
        // models that were on before end up off.
        model->gameObject()->SetActive(false);
        if (model->_strNo != strNo) continue;
        model->gameObject()->SetActive(true);
        model->transform()->SetParent(parent, false);
        model->SetInvenCharacter(iWeaponIndex, iAnimNum);
        model->ChangeEffect(false);
        model->UpgradeEffect(false);
        found = model;
    }
    // With no match the first model is returned as it is, hidden and under its old parent; with an
    // empty list the result is null, so callers have to check.
    if (!found && !_arrInvenChars.empty()) found = _arrInvenChars.front().get();
    return found;
}

// ---- badges

void MainScene_World::NewCheckIndividual(int32_t iDot) {
    // A badge whose check has not been registered keeps its present state.
    if (iDot < 0 || iDot >= kBadgeCount || !_arrNewCheck[iDot]) return;
    const bool on = _arrNewCheck[iDot]();
    SetNewBadge(iDot, on);
    // Check 1 also decides whether the time reward button can be seen, not just its badge.
    if (iDot == 1) Show(_goBtnTimeReward, on);
}

void MainScene_World::SetNewBadge(int32_t iDot, bool bOn) {
    if (iDot < 0 || iDot >= kBadgeCount) return;
    if (auto* g = _arrNewBadge[iDot].get(); g && g->activeSelf() != bOn) g->SetActive(bOn);
}

bool MainScene_World::IsNewBadge(int32_t iDot) const {
    return iDot >= 0 && iDot < kBadgeCount && Shown(_arrNewBadge[iDot]);
}

}  // namespace qm
