#pragma once
// ShopLobby: what the shop's screens ask of the lobby frame (the popup registry's toast and
// message popups, its layers, and the main screen's bars, badges and top-bar amounts). The
// frame's own answer is used unless another is installed (tests install a recording one).
#include <cstdint>
#include <functional>
#include <string>

namespace qm {

class ShopLobby {
  public:
    virtual ~ShopLobby() = default;

    // MainScene_PopupManager: a toast, a yes/no popup, an OK popup (the texts already resolved;
    // empty button texts keep the popup's own).
    virtual void Toast(const std::string& strText);
    virtual void YesNo(const std::string& strTitle, const std::string& strText, const std::string& strYes,
                       const std::string& strNo, std::function<void()> actionYes,
                       std::function<void()> actionNo);
    virtual void Ok(const std::string& strTitle, const std::string& strText, std::function<void()> actionOk);
    // The dim background and the safe-area middle panel turned off.
    virtual void DisablePopup();
    virtual void DisableSafeAreaMid();

    // MainScene_World.
    virtual void SetTopCash(int64_t lCash);
    virtual void SetTopGold(int64_t lGold);
    virtual void NewCheckIndividual(int32_t iDot);
    virtual void DisableBottom();
    // The first bottom bar hidden, the second shown.
    virtual void ShowSecondBottom();
    virtual void DisableTop();
    virtual void EnableTop();
    virtual void SetTouchTop(bool bTouch);
    virtual bool TouchTop();

    // The installed answer, or the frame's.
    static ShopLobby& Get();
    // Null puts the frame's answer back.
    static void Install(ShopLobby* lobby);
};

}  // namespace qm
