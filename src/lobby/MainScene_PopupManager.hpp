#pragma once
// MainScene_PopupManager: the lobby's one door to its popups, reached through `_this`. It holds a
// reference to each popup laid out in "MainScene" and three shared layers (the dim background,
// the 3D popup canvas, the safe-area middle panel); an open operation fills the popup, shows it
// and turns on the layer it needs. It keeps no list of what is open: each popup closes itself.
//
// How a screen joins the registry:
//   1. its field here (`platform::Ref<MainScene_Popup_X> _scrPopup_X;`, forward-declared class);
//   2. its `PopupOpen_X` method, defined in the screen's own .cpp (or here when it is short);
//   3. a builder file content/lobby/X.cpp that lays the popup out under `PopupRoot()`, sets the
//      field, calls `JoinPopup(go)` so Init hides it, and is appended to the list in
//      content/lobby/LobbyScreens.hpp.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/tables/RewardRows.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "progress/RewardListData.hpp"
#include "progress/SaveDataType.hpp"

namespace platform {
class Transform;
}

namespace qm {

class PopupNormal;
class Inventory_Slot;
class MainScene_Popup_Info_Equip;
class MainScene_Popup_Info_Mat;
class MainScene_Popup_Dismantle;
class MainScene_Popup_Inven_Mat;
struct InGameData_Equip_Info;
struct InGameData_Mat_Info;
class Popup_LimitWarning;
class MainScene_Popup_Toast;
class MainScene_Popup_RewardList;
class MainScene_Popup_Notice;
class MainScene_Popup_Terms_Privacy;
class MainScene_PopupLanguage;
class MainScene_Popup_Coupon;
class MainScene_Popup_Mail_Re;
class MainScene_Popup_Mail_Popup;
struct MailData;
class MainScene_Popup_TimeReward;
class MainScene_Popup_SlimeLogBook;
class MainScene_Popup_Season;
class MainScene_Popup_Achievement;
class MainScene_Popup_AchievementReward;
struct NotifyData;
class MainScene_Popup_Shop_Energy;
class MainScene_Popup_PopupShop;
class MainScene_PopupChallenge_TimeAttack;
class MainScene_PopupChallenge_DailyDungeon;
class MainScene_PopupUnlockMode;
class MainScene_Popup_Invite;
class MainScene_Popup_PC_LevelUp;

class MainScene_PopupManager : public platform::Component {
  public:
    using Action = std::function<void()>;
    static inline platform::Ref<MainScene_PopupManager> _this;

    // ---- layers
    platform::Ref<platform::GameObject> _goCanvasPopup3D;
    platform::Ref<platform::GameObject> _goSafeAreaMid;
    platform::Ref<platform::GameObject> _goSafeAreaMidBG;
    platform::Ref<platform::GameObject> _goBg;
    platform::Ref<platform::GameObject> _goTouchBlock;
    // Where the popups hang (the lobby's popup canvas).
    platform::Ref<platform::GameObject> _transPopupRoot;

    // ---- popups
    platform::Ref<MainScene_Popup_Toast> _scrToast;
    platform::Ref<MainScene_Popup_RewardList> _scrPopup_RewardList;
    platform::Ref<MainScene_Popup_Notice> _scrPopup_Notice;
    platform::Ref<MainScene_Popup_Terms_Privacy> _scrPopup_TermsPrivacy;
    platform::Ref<Popup_LimitWarning> _scrPopupLimitWarning;
    platform::Ref<PopupNormal> _scrPopupNormal;
    platform::Ref<PopupNormal> _scrPopupReview;

    void Awake() override;
    void OnDestroy() override;

    // Every joined popup, the touch blocker and the layers hidden; the toast host shown.
    void Init();
    // A popup object Init hides (set by the popup's builder).
    void JoinPopup(platform::GameObject* go);
    platform::Transform* PopupRoot() const;
    // The popups shown now, the message popups first (for the unattended player and tests).
    std::vector<platform::GameObject*> ShownPopups() const;

    // ---- layer switches
    void EnablePopup();
    void DisablePopup();
    void EnablePopup_3D();
    void DisablePopup_3D();
    void EnableSafeAreaMid();
    void DisableSafeAreaMid();
    void UseServerConnecting(bool bUse);
    bool IsPopupBg() const;

    // ---- open operations
    void PopupOpen_Toast(const std::string& strText);
    void PopupOpen_Normal_YesOk(const std::string& strTitle, const std::string& strText, Action actionYes,
                                Action actionNo, const std::string& strYes = "", const std::string& strNo = "");
    void PopupOpen_Normal_Ok(const std::string& strTitle, const std::string& strText, Action actionOk,
                             const std::string& strOk = "");
    void PopupReview(Action actionYes, Action actionNo, Action actionExit);
    void PopupOpen_RewardList(const RewardListData& reward);
    void PopupOpen_RewardList(const std::vector<RewardListData>& listReward);
    void PopupOpen_Notice_Game(const std::vector<NotifyData>& listNotify, Action actionFinish);
    void PopupOpen_Terms_Privacy(int32_t iType);
    void PopupOpen_LimitWarningPopup(int32_t iTitleType, const std::vector<int32_t>& listCode);

    // Screens still to come: until a popup joins, these trace what they would open (the idle
    // reward ends the start-up chain; an unlock notice that is not there starts its tutorial).
    void PopupOpen_TimeReward();
    void PopupOpen_TimeReward(Action actionExit);
    void PopupOpen_Unlock(TUTORIAL_TYPE eType);
    // ---- the equipment screens' popups (opened in src/equipment_shop/EquipPopupOpen.cpp)
    platform::Ref<MainScene_Popup_Info_Equip> _scrPopup_InfoEquip;
    platform::Ref<MainScene_Popup_Info_Mat> _scrPopup_InfoMat;
    platform::Ref<MainScene_Popup_Dismantle> _scrPopup_Dismantle;
    platform::Ref<MainScene_Popup_Inven_Mat> _scrPopup_Inven_Mat;
    void PopupOpen_EquipInfo(Inventory_Slot* slot, bool bEquiped);
    void PopupOpen_MaterialInfo(Inventory_Slot* slot);
    void PopupOpen_EquipDismantle(std::shared_ptr<InGameData_Equip_Info> item, std::shared_ptr<InGameData_Mat_Info> mat,
                                  int32_t iCoinAmount, Action actionYes);
    void PopupOpen_Inven_Mat();
    // Set by the screens that land later (their builder installs them); empty: traced only.
    std::function<void(Action)> _openTimeReward;
    std::function<void(TUTORIAL_TYPE)> _openUnlock;

    // ---- account screens (options: language and coupon)
    platform::Ref<MainScene_PopupLanguage> _scrPopup_Language;
    platform::Ref<MainScene_Popup_Coupon> _scrPopup_Coupon;
    void PopupOpen_Language(Action actionFinish);
    void PopupOpen_Coupon();
    // ---- account screens (mail)
    platform::Ref<MainScene_Popup_Mail_Re> _scrPopup_Mail;
    platform::Ref<MainScene_Popup_Mail_Popup> _scrPopup_Mail_Popup;
    void PopupOpen_Mail();
    void PopupOpen_Mail_Popup(const std::shared_ptr<MailData>& mail, std::function<void(const std::shared_ptr<MailData>&)> actionDelete);
    // ---- the lobby's own popups: idle reward, monster log book, season pass (opened in their
    // own .cpp)
    platform::Ref<MainScene_Popup_TimeReward> _scrPopup_TimeReward;
    platform::Ref<MainScene_Popup_SlimeLogBook> _scrPopup_SlimeLogBook;
    platform::Ref<MainScene_Popup_Season> _scrPopup_Season;
    void PopupOpen_SlimeLogBook();
    // Only while a season is in force; otherwise its end message.
    void PopupOpen_Season();
    // ---- achievements (opened in their own .cpp); the single-achievement popup is opened by nothing
    platform::Ref<MainScene_Popup_Achievement> _scrPopup_Achievement;
    platform::Ref<MainScene_Popup_AchievementReward> _scrPopup_AchievementReward;
    void PopupOpen_Achievement();
    // ---- shop (the energy shop and the package shop; defined in their own files)
    platform::Ref<MainScene_Popup_Shop_Energy> _scrPopup_EnergyShop;
    platform::Ref<MainScene_Popup_PopupShop> _scrPopup_PopupShop;
    void PopupOpen_EnergyShop();
    void PopupOpen_PopupShop();
    void PopupClose_PopupShop();
    // ---- mode menu: the challenge entries and the mode-unlock notice (MainScene_PopupChallenge.cpp;
    // the notice opens through `_openUnlock`)
    platform::Ref<MainScene_PopupChallenge_TimeAttack> _scrPopupChallenge_TimeAttack;
    platform::Ref<MainScene_PopupChallenge_DailyDungeon> _scrPopupChallenge_Daily;
    platform::Ref<MainScene_PopupUnlockMode> _scrPopupUnlock;
    void PopupOpen_ChallengeTimeAttack();
    void PopupOpen_ChallengeDaily();
    // ---- account screens (invitations; opened in their own .cpp)
    platform::Ref<MainScene_Popup_Invite> _scrPopup_Invite;
    void PopupOpen_Invite();
    // ---- the character level-up on the 3D popup canvas (opened in its own .cpp)
    platform::Ref<MainScene_Popup_PC_LevelUp> _scrPopup_PC_LevelUp;
    void PopupOpen_PC_LvUp(const std::string& strCharNo, Action actionExit);

  private:
    std::vector<platform::Ref<platform::GameObject>> _listPopupObject;
};

}  // namespace qm
