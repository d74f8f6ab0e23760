#pragma once
// The lobby mailbox and its detail popup. A claim deletes the mail on the server first (the
// server's protocol) and then grants its gifts by a separate save; that save is repeated until
// the server confirms it, so a refused save never loses the gifts of a mail already deleted.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lobby/MainScene_Popup_Notice.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/Text.hpp"
#include "progress/RewardListData.hpp"

namespace qm {

class MainScene_ItemSlot_Common;

// The gifts of a mail: for the list, main gift first; for the grant, entries first.
std::vector<RewardListData> MailRewards(const MailData& mail, bool bMainFirst);

class MainScene_Popup_Mail_Re : public platform::Component {
  public:
    platform::Ref<platform::GameObject> _transSlotParent;
    platform::Ref<platform::GameObject> _goNoMail;
    // Makes one list slot under the parent (the scene's slot template).
    std::function<MainScene_Popup_Mail_Slot*(platform::Transform*)> _scrSlot;
    MainScene_Popup_Mail_Slot::Rows _listSlot;
    // Grants whose save the server has not confirmed yet.
    int32_t _iPendingGrants = 0;

    void OnEnable() override;
    void OnDisable() override;

    void SetData();
    void LoadMail(const std::vector<MailData>& listMail, int32_t iTotal);
    void ActionDelete(const MailPtr& mail);
    void BtnExit();
};

class MainScene_Popup_Mail_Popup : public platform::Component {
  public:
    MailPtr _mailData;
    std::function<void(const MailPtr&)> _actionDelete;
    std::vector<RewardListData> _listReward;
    std::vector<platform::Ref<MainScene_ItemSlot_Common>> _listItemSlot;
    std::function<MainScene_ItemSlot_Common*(platform::Transform*)> _scrItemSlot;
    platform::Ref<platform::GameObject> _transSlotParent;
    platform::Ref<platform::Text> _txtTime, _txtContent;
    platform::Ref<platform::GameObject> _goReward, _goBtnAcquire, _goBtnOk;

    void OnEnable() override;
    void OnDisable() override;

    void SetData(MailPtr mail, std::function<void(const MailPtr&)> actionDelete);
    void BtnAcquire();
    void BtnExit();
};

}  // namespace qm
