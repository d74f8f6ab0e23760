/*
 * Passes the shop's requests on to the popup manager and the main screen. Callers go through
 * ShopLobby::Get, which returns the installed object or a shared default, and the virtual methods
 * then look their target up on each call, so a screen that comes or goes between calls is handled.
 * Top-bar amounts and badges fall back to the account's services when there is no main screen; the
 * other requests are dropped without their target.
 */
#include "equipment_shop/ShopLobby.hpp"

#include "foundation/core/GameState.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "lobby/MainScene_World.hpp"
#include "platform/core/World.hpp"
#include "progress/GameDataManager.hpp"

namespace qm {

namespace {
// Not owned: an installed object must stay alive until it is replaced or the reset clears this
// pointer.
ShopLobby* g_installed = nullptr;
const bool g_resetWithWorld = GameState::AddReset(+[] { g_installed = nullptr; });

MainScene_PopupManager* Popups() {
    return MainScene_PopupManager::_this.get();
}
MainScene_World* Main() {
    return MainScene_World::_this.get();
}
// Without the main screen the top bar and badges go to the account's services.
AccountServices* Account() {
    GameDataManager* gdm = GameDataManager::_this.get();
    return gdm ? &gdm->Services() : nullptr;
}
void Show(platform::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
// What the shop shows the player, in the run's trace.
void Trace(const std::string& line) {
    // The trace is reached through the popup manager's world, so without that manager nothing is
    // recorded either.
    if (auto* p = MainScene_PopupManager::_this.get())
        p->world().trace().Add(p->world().time().frameCount, "shop: " + line);
}
}  // namespace

ShopLobby& ShopLobby::Get() {
    static ShopLobby frame;
    (void)g_resetWithWorld;
    return g_installed ? *g_installed : frame;
}

void ShopLobby::Install(ShopLobby* lobby) {
    g_installed = lobby;
}

void ShopLobby::Toast(const std::string& strText) {
    Trace("toast \"" + strText + "\"");
    if (auto* p = Popups()) p->PopupOpen_Toast(strText);
}
void ShopLobby::YesNo(const std::string& strTitle, const std::string& strText, const std::string& strYes,
                      const std::string& strNo, std::function<void()> actionYes,
                      std::function<void()> actionNo) {
    Trace("question \"" + strTitle + "\" \"" + strText + "\"");
    // Without a popup manager the question is dropped and neither actionYes nor actionNo runs, so
    // a caller can't count on an answer.
    if (auto* p = Popups())
        p->PopupOpen_Normal_YesOk(strTitle, strText, std::move(actionYes), std::move(actionNo), strYes,
                                  strNo);
}
void ShopLobby::Ok(const std::string& strTitle, const std::string& strText, std::function<void()> actionOk) {
    Trace("message \"" + strText + "\"");
    if (auto* p = Popups()) p->PopupOpen_Normal_Ok(strTitle, strText, std::move(actionOk));
}
void ShopLobby::DisablePopup() {
    if (auto* p = Popups()) p->DisablePopup();
}
void ShopLobby::DisableSafeAreaMid() {
    if (auto* p = Popups()) p->DisableSafeAreaMid();
}
void ShopLobby::SetTopCash(int64_t lCash) {
    // One target gets the amount, never both: the account's services are asked only when the main
    // screen is absent.
    if (auto* m = Main())
        m->SetTopCash(lCash);
    else if (auto* a = Account())
        a->SetTopCash(lCash);
}
void ShopLobby::SetTopGold(int64_t lGold) {
    if (auto* m = Main())
        m->SetTopGold(lGold);
    else if (auto* a = Account())
        a->SetTopGold(lGold);
}
void ShopLobby::NewCheckIndividual(int32_t iDot) {
    if (auto* m = Main())
        m->NewCheckIndividual(iDot);
    else if (auto* a = Account())
        a->NewCheckIndividual(iDot);
}
void ShopLobby::DisableBottom() {
    if (auto* m = Main()) m->DisableBottom();
}
void ShopLobby::ShowSecondBottom() {
    if (auto* m = Main()) {
        Show(m->_goBottom_1.get(), false);
        Show(m->_goBottom_2.get(), true);
    }
}
void ShopLobby::DisableTop() {
    if (auto* m = Main()) m->DisableTop();
}
void ShopLobby::EnableTop() {
    if (auto* m = Main()) m->EnableTop();
}
void ShopLobby::SetTouchTop(bool bTouch) {
    if (auto* m = Main()) m->_bTouchTop = bTouch;
}
bool ShopLobby::TouchTop() {
    const MainScene_World* m = Main();
    // With no main screen the answer is true, so touches count as allowed; SetTouchTop(false) has
    // no effect in that state.
    return !m || m->_bTouchTop;
}

}  // namespace qm
