#pragma once
// The invitation popup: the player's own code to give to friends, the friends who joined with it
// (each in the next free invitation place, with that place's reward card; friends beyond the
// places get plain slots), the share button (the phone's share sheet) and, until the player has
// entered a friend's code, the code entry. It grants nothing itself.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/Scrollbar.hpp"
#include "platform/ui/Text.hpp"

namespace qm {

struct InviteData;

// One invitation place or one friend.
class MainScene_Popup_InviteSlot : public platform::Component {
  public:
    int32_t _iClearChapter = 0;
    platform::Ref<platform::GameObject> _goEmpty, _goUserInfo, _goNew, _goRewardNone;
    platform::Ref<platform::Text> _userCode, _finalClearChapter;
    platform::Ref<platform::Image> _imgIcon, _imgRewardIcon;

    void SetData_Empty();
    void SetData(const std::string& strUserCode, const std::string& strClearChapter, bool bNew,
                 const std::string& strBaseCharacter);
    // "" no reward mark at all, "x" the no-reward mark, else the card "reward_{0}".
    void SetReward(const std::string& strRewardNo);
    bool IsEmpty() const;
    std::string GetUserCode() const;
    int32_t GetClearChapter() const { return _iClearChapter; }
    bool IsNew() const;
    int32_t IsNewInt() const { return IsNew() ? 1 : 0; }
};

class MainScene_Popup_Invite_Code : public platform::Component {
  public:
    platform::Ref<platform::InputField> _input;
    std::function<void(bool)> _actionCodeInputResult;

    void OnEnable() override;
    void OnDisable() override;

    void SetData(std::function<void(bool)> actionResult);
    void OnValueInput(const std::string& strText);
    void BtnOk();
    void ResultAction(bool bAccepted);
    void BtnExit();
};

class MainScene_Popup_Invite : public platform::Component {
  public:
    static constexpr const char* kSlotTemplate = "MainScene_Popup_InviteSlot";

    std::vector<platform::Ref<MainScene_Popup_InviteSlot>> _listSlot;
    std::string _slotPref = kSlotTemplate;  // the slot template, by name
    platform::Ref<platform::GameObject> _content;
    // The reward number of each invitation place, in order ("x": a place without reward).
    std::vector<std::string> _listRewardNo;
    platform::Ref<platform::Text> _txtCode, _txtSelectedRecommendCode;
    platform::Ref<platform::GameObject> _goSelectedRecommend, _goBtnCodeInput;
    platform::Ref<MainScene_Popup_Invite_Code> _popupCode;
    platform::Ref<platform::Scrollbar> _scroll;

    void OnEnable() override;
    void OnDisable() override;

    void SetData();
    void SetData2(const std::string& strRecommendCode, const std::vector<InviteData>& listInvite);
    void AddSlot(const std::string& strUserCode, const std::string& strClearChapter, bool bNew,
                 const std::string& strBaseCharacter, const std::string& strRewardNo);
    void SortSlot();
    void BtnCodeInput();
    void BtnShare();
    void BtnExit();
    void CodeInputResultAction(bool bAccepted);

  private:
    MainScene_Popup_InviteSlot* NewSlot();
    void Trace(const std::string& line);
};

}  // namespace qm
