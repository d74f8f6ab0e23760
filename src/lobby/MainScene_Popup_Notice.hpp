#pragma once
// The server's notices shown one after another in the web view at lobby start-up, each with a
// do-not-show-again choice kept on the device; the terms and privacy pages; one row of the
// mailbox and the mailbox's rules for ordering and finding its rows.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "online/AppPlayManager.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "progress/MailData.hpp"

namespace qm {

// The web view's margins from a popup frame: upper-right x, lower-left x, upper-right y,
// lower-left y of its edge offsets.
std::array<float, 4> WebViewMargins(const platform::RectTransform* rectBg);

class MainScene_Popup_Notice : public platform::Component {
  public:
    platform::Ref<platform::RectTransform> _rectBg;
    std::vector<NotifyData> _listNotifyData;
    int32_t _iter = -1;
    std::function<void()> _actionFinish;
    // Pages opened, in order (what the player saw; read by tests and the trace).
    std::vector<std::string> _listOpenedUrl;

    void OnEnable() override;
    void OnDisable() override;

    void SetData(const std::vector<NotifyData>& listNotify, std::function<void()> actionFinish);
    void OpenWebview();
    void BtnOk() { OpenWebview(); }
    void BtnStopSee();
};

class MainScene_Popup_Terms_Privacy : public platform::Component {
  public:
    platform::Ref<platform::RectTransform> _rectBg;
    std::string _strOpenedUrl;

    void OnEnable() override;
    void OnDisable() override;
    void SetData(int32_t iType);
    void BtnOk();
};

using MailPtr = std::shared_ptr<MailData>;

class MainScene_Popup_Mail_Slot : public platform::Component {
  public:
    platform::Ref<platform::GameObject> _goNew;
    platform::Ref<platform::Text> _txtContent;
    platform::Ref<platform::Text> _txtTime;
    MailPtr _mailData;
    std::function<void(const MailPtr&)> _actionDelete;
    // The mail detail popup (MainScene_PopupManager::PopupOpen_Mail_Popup, installed by the
    // mailbox's screen).
    static inline std::function<void(const MailPtr&, std::function<void(const MailPtr&)>)> _openMailPopup;

    void SetData(MailPtr mail, std::function<void(const MailPtr&)> actionDelete);
    void BtnSlot();

    // ---- the mailbox's rules
    using Rows = std::vector<platform::Ref<MainScene_Popup_Mail_Slot>>;
    // Rows by mail number read as an integer, ascending (empty rows last).
    static void SortRows(Rows& rows);
    // The mail number LIST_MAIL asks after: the first row's after sorting, "0" with no rows.
    static std::string FirstMailNo(Rows& rows);
    // The row showing the mail of this number, or none.
    static MainScene_Popup_Mail_Slot* FindRow(const Rows& rows, const std::string& strMailNo);
    // The row showing this very mail, or none.
    static MainScene_Popup_Mail_Slot* FindRowOf(const Rows& rows, const MailData* mail);
};

}  // namespace qm
