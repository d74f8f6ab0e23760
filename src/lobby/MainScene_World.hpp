#pragma once
// MainScene_World: the lobby's main screen and hub, reached through `_this`: the top bar (level,
// experience, energy with its refill timer, gold, cash), the bottom tabs that switch the middle
// area, the chapter carousel of normal and hell tiles, the mode switch, the boost labels, the ten
// new-item badges, the run start and the resume of an interrupted run.
//
// Screens that land later join through `_screens` (their builder in content/lobby/ sets the hooks
// they answer) and light their badge through `_arrNewCheck` (the rule of one badge type). A hook
// not set leaves the middle area empty, as the frame shows it until the screen exists.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/GameDataDefine.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Math.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Scrollbar.hpp"
#include "platform/ui/Text.hpp"
#include "progress/SaveDataType.hpp"

namespace platform {
class Camera;
class HorizontalLayoutGroup;
}  // namespace platform

namespace qm {

class MainScene_RewardBoostSlot;
class Player_Inven;

// One chapter tile of the carousel.
class MainScene_StageUI : public platform::Component {
  public:
    platform::Ref<platform::Image> _img;
    platform::Ref<platform::Image> _img_Lock;
    platform::Ref<platform::GameObject> _goLock;
    platform::Ref<platform::GameObject> _goUnlock;
    platform::Ref<platform::GameObject> _goChild;
    int32_t _iChapter = 0;

    void Init(int32_t iChapter, GameMode eMode);
    void Lock();
    void Unlock();
    bool IsUnlock() const;
    void SetActiveChild(bool bActive);
};

class MainScene_World : public platform::Component {
  public:
    static inline platform::Ref<MainScene_World> _this;

    enum class Mid : int32_t { WORLD = 0, OPTION = 1, INVEN = 2, PC_SEL = 3, FORGE = 4, FORGING = 5, SHOP = 6, TALENT = 7 };
    static constexpr int kMidCount = 8;
    static constexpr int kBadgeCount = 10;  // 0 inventory .. 9 invitations

    // What the later screens answer; each is set by the screen's builder.
    struct Screens {
        std::function<void()> inventoryInit, inventoryOpen;
        std::function<void(int32_t)> shopSetData;
        std::function<void()> talentSetData;
        std::function<void()> optionInit, optionSetData;
        std::function<void()> pcSelectSetData;
        std::function<void()> modeMenuSetData, modeMenuDisable;
        std::function<void()> shopBoxBadgeCheck;  // every frame (new-item badges)
    } _screens;
    // Rule of each badge: true lights it. None: the badge stays as it is.
    std::array<std::function<bool()>, kBadgeCount> _arrNewCheck;

    // ---- scene-set objects
    platform::Ref<platform::GameObject> _goTops;
    platform::Ref<platform::GameObject> _goBottom_1;  // the world screen's own bottom panel
    platform::Ref<platform::GameObject> _goBottom_2;  // the tab bar
    platform::Ref<platform::GameObject> _goMainScene;
    platform::Ref<platform::RectTransform> _rectCanvas;
    platform::Ref<platform::Animator> _animBtn;
    std::array<platform::Ref<platform::GameObject>, kMidCount> _arrMid;
    platform::Ref<platform::GameObject> _goInventory, _goPCSelect, _goOption, _goTalent, _goModeMenu;
    std::array<platform::Ref<platform::GameObject>, kBadgeCount> _arrNewBadge;
    platform::Ref<platform::GameObject> _goBtnTimeReward;
    platform::Ref<platform::GameObject> _goBtnTelantLock, _goBtnShopLock;
    platform::Ref<platform::GameObject> _goModeBtn;
    platform::Ref<platform::GameObject> _goTest1, _goTest2;
    // Top bar.
    platform::Ref<platform::Text> _txtUserLv, _txtStamina, _txtStaminaTime, _txtGold, _txtCash;
    platform::Ref<platform::Image> _imgUserXP, _imgStaminaBar;
    // Carousel.
    platform::Ref<platform::Scrollbar> _scrollbar;
    platform::Ref<platform::HorizontalLayoutGroup> _layout;
    platform::Ref<platform::GameObject> _transContent;
    std::string _goStageUIPref = "MainScene_StageUI";  // tile templates by name
    std::string _goStageUIPrefHell = "MainScene_StageUI_Hell";
    platform::Ref<platform::GameObject> _goChapterBg, _goChapterBg_Hell, _goBtnModeChange, _goBtnModeChange_Hell;
    platform::Ref<platform::GameObject> _goWorldLeftBtn, _goWorldRightBtn;
    platform::Ref<platform::Text> _txtChapterNo, _txtChapterName, _txtChapterRecord;
    platform::Ref<platform::GameObject> _tranDown, _tranUp;
    std::vector<platform::Ref<MainScene_RewardBoostSlot>> _listBoostSlot;
    std::vector<platform::Ref<Player_Inven>> _arrInvenChars;

    // ---- state
    std::vector<float> _arrPos, _arrPos_Hell, _arrPosTemp;
    int32_t _iCurrentChapterNum = 1;
    bool _bInit = false;
    bool _bOnceShop = false, _bOnceNormalBox = false, _bOnceSpecialBox = false;
    bool _bTouchTop = true;
    float _fOriWidthStamina = 0, _fOriWidthUserXp = 0;
    double _dPreGold = -100000, _dPreCash = -100000;
    platform::Vector3 _vec2MousePos{-999999, -999999, 0};
    platform::Vector3 _vec3ScreenPos{0, 0, 0};
    float _fScrollValue = 0;
    float _fGestureTime = 0;
    std::vector<platform::Ref<MainScene_StageUI>> _listStageUI, _listStageUI_Hell;
    Mid _ePreSelectedMid = Mid::WORLD;
    // A run start waits for its ENERGY save; further taps start nothing.
    bool _bRunStarting = false;

    MainScene_World();
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    bool IsTouchPossibleTop() const { return _bTouchTop; }
    void Init();

    // ---- top bar
    void SetTopUserLv(int32_t iLv, int64_t iExp, int64_t iNeed);
    void SetTopStamina(int32_t iCurrent, int32_t iMax);
    void SetTopGold(int64_t iGold);
    void SetTopCash(int64_t iCash);
    void DisableTop();
    void EnableTop();
    void DisableBottom();
    void EnableBottom();
    void DisableTopBottom();
    void EnableTopBottom();
    platform::RectTransform* GetCanvasRect() const { return _rectCanvas.get(); }
    void SetUnderBarAnim(int32_t iIconNo);

    // ---- middle area and tabs
    void EnableMidObject(Mid eMid);
    void DisableMid();
    void BtnWorld();
    void BtnEquip();
    void BtnShop(int32_t iTab);
    void BtnCommonStat();
    void BtnOption();
    void CloseMid_Option();
    void OpenMid_PCSelect();
    void BtnMode();
    void OpenModeMenu();

    // ---- carousel and runs
    void BtnChangeMode(GameMode eMode);
    void BtnChapterMove(int32_t iMove);
    void MoveStart();
    void ChapterChange();
    void BtnGameStart();
    void SaveFinish_Play(bool bSuccess);
    void GameReplay();
    void SetBoostSlot();
    Player_Inven* SetInvenChar_Return(const std::string& strNo, platform::Transform* parent, int32_t iAnimNum,
                                      int32_t iWeaponIndex);

    // ---- badges
    void NewCheckIndividual(int32_t iDot);
    void SetNewBadge(int32_t iDot, bool bOn);
    bool IsNewBadge(int32_t iDot) const;

  private:
    void UpdateEnergyTimer();
    void UpdateGesture();
    // A trace line for the chapter the carousel moved to, and how.
    void TraceChapter(const char* how);
    int32_t FinalClear(GameMode eMode) const;
    std::vector<platform::Ref<MainScene_StageUI>>& Tiles();
};

}  // namespace qm
