/*
 * Passes requests of the equipment and character screens on to the lobby's popup manager, main
 * screen, character models and tutorial manager. A request is first written as a text line to the
 * observer through Note, and only then is its target looked up and called. The observer therefore
 * sees a request even when no lobby exists to carry it out. CanvasWidth is a plain query and
 * leaves no line.
 */
#include "equipment_shop/EquipLobbyLinks.hpp"

#include <fmt/format.h>

#include "battle_ui/TutorialManager.hpp"
#include "equipment_shop/Inventory_Slot.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "lobby/MainScene_World.hpp"
#include "platform/core/World.hpp"
#include "progress/GameDataManager.hpp"

namespace qm::lobbylinks {

namespace {
// The manager is looked up again for each request, so no pointer to it is kept from one call to
// the next.
MainScene_PopupManager* Pm() { return MainScene_PopupManager::_this.get(); }
MainScene_World* Mw() { return MainScene_World::_this.get(); }
}  // namespace

// The observer is empty until one is installed and again after a game state reset; calling an
// empty std::function would throw, hence the test.
void Note(const std::string& line) {
    if (_observer) _observer(line);
}

void OpenEquipInfo(Inventory_Slot* slot, bool bEquiped) {
    Note(fmt::format("open equip info {}", bEquiped));
    if (auto* pm = Pm()) pm->PopupOpen_EquipInfo(slot, bEquiped);
}
void OpenMaterialInfo(Inventory_Slot* slot) {
    Note("open material info");
    if (auto* pm = Pm()) pm->PopupOpen_MaterialInfo(slot);
}
// Item and material may each be null, and the line then shows an empty number and a count of 0.
// Item A1, material M2 with count 3 and 50 coins give "open dismantle A1 M2x3 gold 50".
void OpenEquipDismantle(const EquipPtr& item, const MatPtr& mat, int32_t coin, std::function<void()> actionYes) {
    Note(fmt::format("open dismantle {} {}x{} gold {}", item ? item->_strNo : "", mat ? mat->_strNo : "",
                     mat ? mat->_iCount : 0, coin));
    if (auto* pm = Pm()) pm->PopupOpen_EquipDismantle(item, mat, coin, std::move(actionYes));
}
void OpenInvenMat() {
    Note("open materials");
    if (auto* pm = Pm()) pm->PopupOpen_Inven_Mat();
}
void DisablePopup() {
    Note("dim off");
    if (auto* pm = Pm()) pm->DisablePopup();
}
void DisableSafeAreaMid() {
    Note("safe area off");
    if (auto* pm = Pm()) pm->DisableSafeAreaMid();
}
// Both callbacks are moved on to the popup manager. Without a manager they are discarded and
// neither yes nor no is ever called, so a caller must not depend on getting an answer.
void OpenYesNo(const std::string& title, const std::string& text, std::function<void()> yes, std::function<void()> no,
               const std::string& yesText, const std::string& noText) {
    Note(fmt::format("yes/no {} {}", title, text));
    if (auto* pm = Pm()) pm->PopupOpen_Normal_YesOk(title, text, std::move(yes), std::move(no), yesText, noText);
}
void OpenPCLvUp(const std::string& charNo, std::function<void()> closeAction) {
    Note("open level-up " + charNo);
    if (auto* pm = Pm()) pm->PopupOpen_PC_LvUp(charNo, std::move(closeAction));
}
void Toast(const std::string& text) {
    Note("toast " + text);
    if (auto* pm = Pm()) pm->PopupOpen_Toast(text);
}

// Returns null when there is no main screen. The result can still be handed to ModelEffects and
// ShowModel, which accept a null model.
Player_Inven* SetInvenChar_Return(const std::string& charNo, platform::Transform* parent, int32_t anim, int32_t weapon) {
    Note(fmt::format("model {} anim {} weapon {}", charNo, anim, weapon));
    auto* mw = Mw();
    return mw ? mw->SetInvenChar_Return(charNo, parent, anim, weapon) : nullptr;
}
// Both effect methods are called even for false, because false switches off an effect that is
// still showing.
void ModelEffects(Player_Inven* model, bool change, bool upgrade) {
    Note(fmt::format("model effects {} {}", change, upgrade));
    if (!model) return;
    model->ChangeEffect(change);
    model->UpgradeEffect(upgrade);
}
void ShowModel(Player_Inven* model, bool on) {
    Note(fmt::format("model shown {}", on));
    if (model) model->gameObject()->SetActive(on);
}
void DisableTop() {
    Note("top off");
    if (auto* mw = Mw()) mw->DisableTop();
}
void EnableTop() {
    Note("top on");
    if (auto* mw = Mw()) mw->EnableTop();
}
// The main screen and its bottom bar are tested separately, since the bar's handle can be empty
// while the screen exists.
void ShowBottom2(bool on) {
    Note(fmt::format("bottom {}", on));
    if (auto* mw = Mw())
        if (auto* b = mw->_goBottom_2.get()) b->SetActive(on);
}
void OpenMid_PCSelect() {
    Note("open character select");
    if (auto* mw = Mw()) mw->OpenMid_PCSelect();
}
void ShowInventoryMid() {
    Note("inventory shown");
    if (auto* mw = Mw()) mw->EnableMidObject(MainScene_World::Mid::INVEN);
}
void SetUnderBarAnim(int32_t tab) {
    Note(fmt::format("tab {}", tab));
    if (auto* mw = Mw()) mw->SetUnderBarAnim(tab);
}
void SetTouchTop(bool on) {
    Note(fmt::format("top touch {}", on));
    if (auto* mw = Mw()) mw->_bTouchTop = on;
}
// The amount is read from the game data at the moment of the call, so call this after the gold has
// changed. With either manager missing the bar keeps its old figure.
void SetTopGold() {
    Note("top gold");
    auto* mw = Mw();
    auto* gdm = GameDataManager::_this.get();
    if (mw && gdm) mw->SetTopGold(gdm->GetTotalGold());
}
void SetTopCash() {
    Note("top cash");
    auto* mw = Mw();
    auto* gdm = GameDataManager::_this.get();
    if (mw && gdm) mw->SetTopCash(gdm->GetTotalCash());
}
// Falls back to 1080 when the main screen or its canvas rectangle is missing, so layout code still
// gets a usable width.
float CanvasWidth() {
    auto* mw = Mw();
    auto* rect = mw ? mw->GetCanvasRect() : nullptr;
    return rect ? rect->size().x : 1080;
}
void NewCheckIndividual(int32_t dot) {
    Note(fmt::format("red dot {}", dot));
    if (auto* mw = Mw()) mw->NewCheckIndividual(dot);
}
// The number is cast as it is, so callers must pass a value of TUTORIAL_TYPE. Taking a plain
// integer spares the header the enum's declaration.
void StartMainTutorial(int32_t type) {
    Note(fmt::format("tutorial {}", type));
    if (auto* t = TutorialManager::_this.get()) t->StartMainTutorial(static_cast<TUTORIAL_TYPE>(type));
}

}  // namespace qm::lobbylinks
