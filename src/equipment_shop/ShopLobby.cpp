#include "equipment_shop/ShopLobby.hpp"

#include "foundation/core/GameState.hpp"
#include "progress/GameDataManager.hpp"

namespace qm {

namespace {
ShopLobby* g_installed = nullptr;
const bool g_resetWithWorld = GameState::AddReset(+[] { g_installed = nullptr; });

AccountServices* Account() {
    GameDataManager* gdm = GameDataManager::_this.get();
    return gdm ? &gdm->Services() : nullptr;
}
}  // namespace

ShopLobby& ShopLobby::Get() {
    static ShopLobby frame;
    (void)g_resetWithWorld;
    return g_installed ? *g_installed : frame;
}

void ShopLobby::Install(ShopLobby* lobby) { g_installed = lobby; }

void ShopLobby::Toast(const std::string&) {}
void ShopLobby::YesNo(const std::string&, const std::string&, const std::string&, const std::string&,
                      std::function<void()>, std::function<void()>) {}
void ShopLobby::Ok(const std::string&, const std::string&, std::function<void()>) {}
void ShopLobby::DisablePopup() {}
void ShopLobby::DisableSafeAreaMid() {}
void ShopLobby::SetTopCash(int64_t lCash) {
    if (auto* a = Account()) a->SetTopCash(lCash);
}
void ShopLobby::SetTopGold(int64_t lGold) {
    if (auto* a = Account()) a->SetTopGold(lGold);
}
void ShopLobby::NewCheckIndividual(int32_t iDot) {
    if (auto* a = Account()) a->NewCheckIndividual(iDot);
}
void ShopLobby::DisableBottom() {}
void ShopLobby::ShowSecondBottom() {}
void ShopLobby::DisableTop() {}
void ShopLobby::EnableTop() {}
void ShopLobby::SetTouchTop(bool) {}
bool ShopLobby::TouchTop() { return true; }

}  // namespace qm
