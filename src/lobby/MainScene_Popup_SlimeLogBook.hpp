#pragma once
// The monster log book: one slot per listed monster (discovered, or the unknown look), a detail
// panel with the monster's model, name, description and one-time reward, which claims a pending
// reward when opened, and a claim-all button. A claim marks the entries taken in memory once the
// storage limits allow it, then uploads; the reward list shows only once the server confirmed.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/LayoutGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Scrollbar.hpp"
#include "platform/ui/Text.hpp"

namespace qm {

struct SlimeBookData;
struct SaveGameData_Log_Book;
class MainScene_SlimeLogBookSlot;

// One monster model of the detail panel; its "on" look once discovered.
class SlimeLogBookPref : public platform::Component {
  public:
    int32_t _iNo = 0;
    bool _bOn = false;  // which material set is shown
    void SetData(int32_t iState) { _bOn = iState != 0; }
};

class MainScene_SlimeLogBookSlot : public platform::Component {
  public:
    using ClickAction = std::function<void(const SlimeBookData*, SaveGameData_Log_Book*, MainScene_SlimeLogBookSlot*)>;
    platform::Ref<platform::GameObject> _goNew, _goSlimeOn, _goSlimeOff;
    platform::Ref<platform::Image> _imgSlime;
    ClickAction _actionClick;
    const SlimeBookData* _data = nullptr;
    // The entry lives in the PROGRESS record's list; it is found again by number on each use.
    int32_t _iSaveNo = 0;
    bool _bSaved = false;

    void SetData(const SlimeBookData* data, SaveGameData_Log_Book* saveData, ClickAction actionClick);
    void BtnBg();
    void NewIconOff();
    void BtnExit() { gameObject()->SetActive(false); }
};

class MainScene_Popup_SlimeLogBook_Info : public platform::Component {
  public:
    platform::Ref<platform::GameObject> _goDesc, _goReward;
    platform::Ref<platform::Image> _imgIcon;
    platform::Ref<platform::Text> _txtName, _txtDesc, _txtQty;
    std::vector<platform::Ref<SlimeLogBookPref>> _listSlimeModel;
    const SlimeBookData* _data = nullptr;
    platform::Ref<SlimeLogBookPref> _model;
    platform::Ref<MainScene_SlimeLogBookSlot> _slot;
    int32_t _iSaveNo = 0;

    void Init();
    void SetData(const SlimeBookData* data, SaveGameData_Log_Book* saveData, MainScene_SlimeLogBookSlot* slot);
    void GetReward();
    void SaveFinishAction(bool bResult);
    void BtnExit();
};

class MainScene_Popup_SlimeLogBook : public platform::Component {
  public:
    static constexpr int kColumns = 4;

    platform::Ref<platform::GameObject> _transSlotParent;
    platform::Ref<platform::GridLayoutGroup> _grid;
    platform::Ref<platform::Scrollbar> _scroll;
    platform::Ref<MainScene_Popup_SlimeLogBook_Info> _scrPopupInfo;
    std::string _logBookSlotPref = "MainScene_SlimeLogBookSlot";  // template by name
    std::vector<platform::Ref<platform::GameObject>> _goBtnAll;    // [0] claim-all, [1] its disabled look
    std::vector<platform::Ref<MainScene_SlimeLogBookSlot>> _listLogBookSlot;
    std::vector<const SlimeBookData*> _listBookData;
    float _fDistanceSlotToSlotY = 0;
    int32_t _iFindIndex = -1;
    bool _bInfoInit = false;

    MainScene_Popup_SlimeLogBook();
    void OnEnable() override;

    void SetData();
    void PosFindStart();
    void BtnGetRewardAll();
    void SaveFinishAction(bool bResult);
    void PopupOpenSlimeInfo(const SlimeBookData* data, SaveGameData_Log_Book* saveData, MainScene_SlimeLogBookSlot* slot);
    void BtnExit();
};

// The account's log book entry of a monster, or null.
SaveGameData_Log_Book* FindLogBookEntry(int32_t iNo);
// The parts a log book reward touches besides PROGRESS (11, 21 NORMAL; 31 ENERGY; 42 INVEN).
void AddLogBookRewardPart(int32_t iRewardType, std::vector<int32_t>& parts);

}  // namespace qm
