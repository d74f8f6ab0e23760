/*
 * Shows web pages inside popups, for notices one after another and for the terms or privacy text,
 * and holds the mail rows used by the mailbox. Notices the player has stopped are filtered out
 * first; the rest are stepped through by a single index, and a finish callback runs when none is
 * left. The web view is opened and closed separately from the popup objects, so each way out has
 * to close both. The row helpers sort and find mails by number.
 */
#include "lobby/MainScene_Popup_Notice.hpp"

#include <algorithm>
#include <charconv>

#include "foundation/core/BackBtnManager.hpp"
#include "online/ServerDefine.hpp"
#include "online/services/WebView.hpp"
#include "platform/core/World.hpp"
#include "progress/ServerDataManager.hpp"

namespace qm {

// Returns the rectangle's offsets unchanged, signs included, in the order max x, min x, max y, min
// y. Offsets min (10, 20) and max (-10, -30) give {-10, 10, -30, 20}; no rectangle gives four
// zeros.
std::array<float, 4> WebViewMargins(const platform::RectTransform* rectBg) {
    if (!rectBg) return {0, 0, 0, 0};
    const platform::Vector2 min = rectBg->offsetMin();
    const platform::Vector2 max = rectBg->offsetMax();
    return {max.x, min.x, max.y, min.y};
}

namespace {
void OpenPage(const std::string& url, const platform::RectTransform* rect) {
    std::array<float, 4> margins = WebViewMargins(rect);
    if (auto* web = WebView::_this.get()) web->StartWebView(url, margins);
}
void ClosePage() {
    if (auto* web = WebView::_this.get()) web->DestroyWebview();
}
}  // namespace

// ---- notices

void MainScene_Popup_Notice::OnEnable() {
    // The back button acts as OK here, not as a separate way of closing.
    if (auto* back = BackBtnManager::_this.get()) back->SetAction(BackAction::Of(this, &MainScene_Popup_Notice::BtnOk));
}
void MainScene_Popup_Notice::OnDisable() {
    if (auto* back = BackBtnManager::_this.get()) back->DeleteAction(BackAction::Of(this, &MainScene_Popup_Notice::BtnOk));
}

void MainScene_Popup_Notice::SetData(const std::vector<NotifyData>& listNotify, std::function<void()> actionFinish) {
    _actionFinish = std::move(actionFinish);
    _listNotifyData.clear();
    const ServerDataManager* store = ServerDataManager::_this.get();
    for (const NotifyData& n : listNotify) {
        if (store) {
            // Holds the numbers of the notices to leave out, as added by BtnStopSee.
            const auto& off = const_cast<ServerDataManager*>(store)->GetAppData()._listNotifyGameOn;
            if (std::find(off.begin(), off.end(), n._strNotifyNo) != off.end()) continue;
        }
        _listNotifyData.push_back(n);
    }
    world().trace().Add(world().time().frameCount, "lobby: notices " + std::to_string(_listNotifyData.size()));
    if (_listNotifyData.empty()) {
        // Calls a copy, so the callback may replace the member without destroying the function
        // that is running. The popup is not activated on this path.
        if (auto finish = _actionFinish) finish();
        return;
    }
    gameObject()->SetActive(true);
    // OpenWebview advances before it reads, so starting at -1 makes the first page index 0.
    _iter = -1;
    OpenWebview();
}

void MainScene_Popup_Notice::OpenWebview() {
    // With two notices the calls show index 0, then index 1, and the third reaches 2 and finishes.
    ++_iter;
    if (_iter < 0 || _iter >= static_cast<int32_t>(_listNotifyData.size())) {
        // Once: a second OK after the last page finds the popup already closed.
        std::function<void()> finish = std::move(_actionFinish);
        _actionFinish = nullptr;
        ClosePage();
        gameObject()->SetActive(false);
        // Called last, after the page and the popup are closed, so a callback that opens this
        // popup again is not undone by the lines above.
        if (finish) finish();
        return;
    }
    _listOpenedUrl.push_back(_listNotifyData[_iter]._strNotifyUrl);
    OpenPage(_listNotifyData[_iter]._strNotifyUrl, _rectBg.get());
}

void MainScene_Popup_Notice::BtnStopSee() {
    // The index is outside the list before the first page and after the last one; then nothing is
    // recorded.
    if (_iter >= 0 && _iter < static_cast<int32_t>(_listNotifyData.size())) {
        if (auto* store = ServerDataManager::_this.get()) {
            store->GetAppData()._listNotifyGameOn.push_back(_listNotifyData[_iter]._strNotifyNo);
            // Saved at once, so the choice does not depend on a later save.
            store->SaveLocalData(SaveDataType::LOCAL_APPDATA);
        }
    }
    // Moves on even when nothing could be stored.
    OpenWebview();
}

// ---- terms and privacy

void MainScene_Popup_Terms_Privacy::OnEnable() {
    if (auto* back = BackBtnManager::_this.get())
        back->SetAction(BackAction::Of(this, &MainScene_Popup_Terms_Privacy::BtnOk));
}
void MainScene_Popup_Terms_Privacy::OnDisable() {
    if (auto* back = BackBtnManager::_this.get())
        back->DeleteAction(BackAction::Of(this, &MainScene_Popup_Terms_Privacy::BtnOk));
}

void MainScene_Popup_Terms_Privacy::SetData(int32_t iType) {
    // Type 0 opens the terms; any other value opens the privacy page.
    _strOpenedUrl = iType == 0 ? ServerDefine::_gTermsUrl : ServerDefine::_gPrivacyUrl;
    OpenPage(_strOpenedUrl, _rectBg.get());
}

void MainScene_Popup_Terms_Privacy::BtnOk() {
    // Deactivating the popup does not close the page, as OnDisable only removes the back action.
    ClosePage();
    gameObject()->SetActive(false);
}

// ---- mail rows

void MainScene_Popup_Mail_Slot::SetData(MailPtr mail, std::function<void(const MailPtr&)> actionDelete) {
    _mailData = std::move(mail);
    _actionDelete = std::move(actionDelete);
    // Without a mail the texts keep their former content, and BtnSlot does nothing.
    if (!_mailData) return;
    if (auto* go = _goNew.get()) go->SetActive(_mailData->_iMailNew != 0);
    if (auto* t = _txtTime.get()) t->SetText(_mailData->_strDateTime);
    if (auto* t = _txtContent.get()) t->SetText(_mailData->_strMailData);
}

void MainScene_Popup_Mail_Slot::BtnSlot() {
    // The delete action travels with the mail, so the detail popup can report back to the list
    // that made this row.
    if (_mailData && _openMailPopup) _openMailPopup(_mailData, _actionDelete);
}

namespace {
// A mail number read as an integer; one that is not a number sorts last.
long long MailNumber(const MainScene_Popup_Mail_Slot* slot) {
    if (!slot || !slot->_mailData) return std::numeric_limits<long long>::max();
    const std::string& s = slot->_mailData->_strMailNo;
    long long v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be a number that fits: "12" counts as 12, while "12a", an empty text or
    // an overflow goes to the end.
    if (ec != std::errc() || p != s.data() + s.size()) return std::numeric_limits<long long>::max();
    return v;
}
}  // namespace

void MainScene_Popup_Mail_Slot::SortRows(Rows& rows) {
    // Compares as numbers, because as text "10" would come before "9". Rows with equal keys, such
    // as several unreadable numbers, keep their order.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return MailNumber(a.get()) < MailNumber(b.get()); });
}

// Reorders the caller's rows, then reads the front one: rows "10" and "9" give "9". The result is
// "0" if there is no row or the front one holds no mail.
std::string MainScene_Popup_Mail_Slot::FirstMailNo(Rows& rows) {
    SortRows(rows);
    if (rows.empty() || !rows.front() || !rows.front()->_mailData) return "0";
    return rows.front()->_mailData->_strMailNo;
}

MainScene_Popup_Mail_Slot* MainScene_Popup_Mail_Slot::FindRow(const Rows& rows, const std::string& strMailNo) {
    for (const auto& r : rows)
        if (auto* s = r.get(); s && s->_mailData && s->_mailData->_strMailNo == strMailNo) return s;
    return nullptr;
}

// Matches the very same object, not an equal number, so a copy of a mail is not found. The test of
// mail keeps a null argument from matching a row that has no mail.
MainScene_Popup_Mail_Slot* MainScene_Popup_Mail_Slot::FindRowOf(const Rows& rows, const MailData* mail) {
    for (const auto& r : rows)
        if (auto* s = r.get(); s && mail && s->_mailData.get() == mail) return s;
    return nullptr;
}

}  // namespace qm
