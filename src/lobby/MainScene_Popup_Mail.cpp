/*
 * Lists the mails, shows one in detail and turns its gifts into a saved grant. A row opens the
 * detail popup; its acquire button checks the gifts, has the server delete the mail, and hands the
 * mail from the answer to ActionDelete in the mailbox. That grants the gifts, starts a coroutine
 * that repeats the save until it is confirmed, and removes the row. Rows are kept between openings
 * and matched by mail number, so a new listing updates them instead of doubling them.
 */
#include "lobby/LobbyUi.hpp"
#include "lobby/MainScene_Popup_Mail.hpp"

#include <charconv>

#include "foundation/core/BackBtnManager.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "lobby/MainScene_ItemSlot_Common.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "lobby/MainScene_World.hpp"
#include "online/AppPlayManager.hpp"
#include "online/ServerManager.hpp"
#include "platform/core/World.hpp"
#include "progress/GameDataManager.hpp"

namespace qm {

namespace {
using lobbyui::Show;

// Yields 0 for text that does not start with a number or does not fit, so a gift code made of
// letters gives 0.
int32_t ToInt(const std::string& s) {
    int32_t v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}
void Trace(platform::Component& c, const std::string& line) { c.world().trace().Add(c.world().time().frameCount, line); }

// A grant's save until the server confirms it: a refused or dropped upload is sent again once the
// server layer is idle (its own retry question answered), as long as the app runs.
struct PendingGrant {
    // Shared by the save callbacks and the coroutine; whichever save succeeds first sets it and
    // ends the retries.
    bool confirmed = false;
};
// The parameters are taken by value because the coroutine outlives its caller: references would
// dangle after the first yield.
platform::Routine IERetryGrant(std::shared_ptr<PendingGrant> grant, std::vector<SaveDataType> parts,
                               platform::Ref<MainScene_Popup_Mail_Re> mailbox) {
    constexpr int kFramesBetweenTries = 120;
    while (!grant->confirmed) {
        // Waits first, which gives the save started by ActionDelete time to be answered, and
        // leaves the wait early once it is confirmed.
        for (int i = 0; i < kFramesBetweenTries && !grant->confirmed; ++i) co_yield nullptr;
        ServerManager* server = ServerManager::_this.get();
        GameDataManager* gdm = GameDataManager::_this.get();
        if (grant->confirmed || !gdm) break;
        // A busy server or an open question costs another full round of waiting, so retries do not
        // pile up on a request under way.
        if (server && (!server->IsIdle() || server->_popupNormal.shown)) continue;
        // Only the save parts are sent again, not the reward list, so a retry does not add the
        // gifts a second time.
        gdm->SaveData(
            [grant](bool ok) {
                if (ok) grant->confirmed = true;
            },
            parts);
    }
    // The retries do not depend on the mailbox; if it has been destroyed, only the count is
    // skipped.
    if (auto* m = mailbox.get()) {
        --m->_iPendingGrants;
        Trace(*m, "mail: gifts saved");
    }
}

}  // namespace

std::vector<RewardListData> MailRewards(const MailData& mail, bool bMainFirst) {
    std::vector<RewardListData> out;
    // The main gift is a single item, and "0" or an empty text means the mail has none.
    auto main = [&] {
        if (mail._strGift != "0" && !mail._strGift.empty())
            out.push_back(RewardListData::Create(ToInt(mail._strGiftType), mail._strGift, 1, 0));
    };
    if (bMainFirst) main();
    for (const MailRewardData& r : mail._listMailReward)
        out.push_back(RewardListData::Create(r._iGiftType, r._strGiftObj, r._iGiftQty, ToInt(r._strGiftObj) % 10));
    if (!bMainFirst) main();
    return out;
}

// ---- mailbox

void MainScene_Popup_Mail_Re::OnEnable() {
    if (auto* back = BackBtnManager::_this.get()) {
        // The back button stays off while the list is being fetched; LoadMail turns it on again.
        back->StopBack();
        back->SetAction(BackAction::Of(this, &MainScene_Popup_Mail_Re::BtnExit));
    }
}
void MainScene_Popup_Mail_Re::OnDisable() {
    if (auto* back = BackBtnManager::_this.get())
        back->DeleteAction(BackAction::Of(this, &MainScene_Popup_Mail_Re::BtnExit));
}

void MainScene_Popup_Mail_Re::SetData() {
    // Sorts the rows as a side effect and gives the lowest mail number held, or "0" when there are
    // no rows yet.
    const std::string no = MainScene_Popup_Mail_Slot::FirstMailNo(_listSlot);
    platform::Ref<MainScene_Popup_Mail_Re> self(this);
    if (auto* app = AppPlayManager::_this.get())
        app->Send_ListMail(
            [self](std::vector<MailData> list, int32_t total) {
                if (auto* m = self.get()) m->LoadMail(list, total);
            },
            no);
}

void MainScene_Popup_Mail_Re::LoadMail(const std::vector<MailData>& listMail, int32_t iTotal) {
    // Comes before the early return below, since an empty mailbox must get its back button back
    // too.
    if (auto* back = BackBtnManager::_this.get()) back->StartBack();
    Trace(*this, "mail: " + std::to_string(listMail.size()) + " listed, total " + std::to_string(iTotal));
    if (iTotal == 0) {
        Show(_goNoMail, true);
        return;
    }
    Show(_goNoMail, false);
    platform::Ref<MainScene_Popup_Mail_Re> self(this);
    auto del = [self](const MailPtr& mail) {
        if (auto* m = self.get()) m->ActionDelete(mail);
    };
    platform::GameObject* parent = _transSlotParent.get();
    for (const MailData& mail : listMail) {
        // Each mail gets its own shared copy, which the row and later the detail popup hold
        // together.
        auto ptr = std::make_shared<MailData>(mail);
        // A mail already listed gets fresh data in its old row, so reopening the mailbox adds rows
        // only for mails it does not have.
        if (auto* slot = MainScene_Popup_Mail_Slot::FindRow(_listSlot, mail._strMailNo)) {
            slot->SetData(ptr, del);
            continue;
        }
        if (!_scrSlot || !parent) continue;
        MainScene_Popup_Mail_Slot* slot = _scrSlot(parent->transform());
        if (!slot) continue;
        slot->gameObject()->SetActive(true);
        slot->SetData(ptr, del);
        _listSlot.emplace_back(slot);
    }
}

// Runs after the server's answer to the deletion, with the mail from that answer. This is a new
// object, which is why the row is looked up by number and not by pointer.
void MainScene_Popup_Mail_Re::ActionDelete(const MailPtr& mail) {
    if (!mail) return;
    std::vector<RewardListData> list = MailRewards(*mail, false);
    if (!list.empty())
        if (GameDataManager* gdm = GameDataManager::_this.get()) {
            auto grant = std::make_shared<PendingGrant>();
            // Worked out once, so the first save and every retry cover the same parts.
            const auto parts = GameDataManager::GetRewardSaveTypes(list);
            gdm->AquireReward_SaveFinish(
                list,
                [grant](bool ok) {
                    if (ok) grant->confirmed = true;
                },
                parts);
            ++_iPendingGrants;
            platform::Ref<MainScene_Popup_Mail_Re> self(this);
            if (auto* scheduler = CoroutineManager::_this.get(); scheduler && scheduler->updateMicroCoroutine)
                scheduler->StartUpdateCoroutine(IERetryGrant(grant, parts, self));
        }
    Trace(*this, "mail: " + mail->_strMailNo + " deleted, " + std::to_string(list.size()) + " gifts granted");
    if (auto* slot = MainScene_Popup_Mail_Slot::FindRow(_listSlot, mail->_strMailNo)) {
        // Taken out of the list before the object is destroyed, while the Ref still compares equal
        // to the slot.
        std::erase_if(_listSlot, [slot](const auto& r) { return r.get() == slot; });
        world().Destroy(slot->gameObject());
    }
    if (_listSlot.empty()) Show(_goNoMail, true);
}

void MainScene_Popup_Mail_Re::BtnExit() {
    if (auto* app = AppPlayManager::_this.get())
        app->Send_NewMailCheck([](bool bMail, bool) {
            if (auto* main = MainScene_World::_this.get()) main->SetNewBadge(5, bMail);
        });
    if (auto* pm = MainScene_PopupManager::_this.get()) pm->DisablePopup();
    gameObject()->SetActive(false);
}

// ---- detail

void MainScene_Popup_Mail_Popup::OnEnable() {
    if (auto* back = BackBtnManager::_this.get())
        back->SetAction(BackAction::Of(this, &MainScene_Popup_Mail_Popup::BtnExit));
}
void MainScene_Popup_Mail_Popup::OnDisable() {
    if (auto* back = BackBtnManager::_this.get())
        back->DeleteAction(BackAction::Of(this, &MainScene_Popup_Mail_Popup::BtnExit));
}

void MainScene_Popup_Mail_Popup::SetData(MailPtr mail, std::function<void(const MailPtr&)> actionDelete) {
    _mailData = std::move(mail);
    _actionDelete = std::move(actionDelete);
    if (!_mailData) return;
    if (auto* t = _txtTime.get()) t->SetText(_mailData->_strDateTime);
    if (auto* t = _txtContent.get()) t->SetText(_mailData->_strMailData);
    _listReward = MailRewards(*_mailData, true);
    Trace(*this, "mail: " + _mailData->_strMailNo + " opened, " + std::to_string(_listReward.size()) + " gifts");
    if (_listReward.empty()) {
        Show(_goReward, false);
        Show(_goBtnAcquire, false);
        Show(_goBtnOk, true);
        return;
    }
    Show(_goReward, true);
    Show(_goBtnAcquire, true);
    Show(_goBtnOk, false);
    platform::GameObject* parent = _transSlotParent.get();
    // Item cells are a pool that grows and is never cut back. After a mail with three gifts, one
    // with a single gift keeps three cells and the loop below hides two.
    while (_listItemSlot.size() < _listReward.size() && _scrItemSlot && parent) {
        MainScene_ItemSlot_Common* slot = _scrItemSlot(parent->transform());
        if (!slot) break;
        _listItemSlot.emplace_back(slot);
    }
    for (size_t i = 0; i < _listItemSlot.size(); ++i) {
        MainScene_ItemSlot_Common* slot = _listItemSlot[i].get();
        if (!slot) continue;
        slot->gameObject()->SetActive(i < _listReward.size());
        if (i < _listReward.size()) slot->SetData(_listReward[i]);
    }
}

void MainScene_Popup_Mail_Popup::BtnAcquire() {
    if (!_mailData) return;
    GameDataManager* gdm = GameDataManager::_this.get();
    // Checked before the deletion is sent, because the gifts are granted only after the mail is
    // gone from the server. A refusal leaves the popup open and the mail untouched.
    if (gdm && !gdm->IsAcquireReward(1, _listReward)) return;
    // Copied out of the member, so the answer still reaches the mailbox if this popup is closed or
    // filled with another mail.
    auto del = _actionDelete;
    if (auto* app = AppPlayManager::_this.get())
        app->Send_DeleteMail(
            [del](MailData m) {
                if (del) del(std::make_shared<MailData>(std::move(m)));
            },
            *_mailData);
    gameObject()->SetActive(false);
}

// No DisablePopup here, since PopupOpen_Mail_Popup does not call EnablePopup; the mailbox
// underneath makes that pair of calls.
void MainScene_Popup_Mail_Popup::BtnExit() { gameObject()->SetActive(false); }

// ---- registry

void MainScene_PopupManager::PopupOpen_Mail() {
    MainScene_Popup_Mail_Re* popup = _scrPopup_Mail.get();
    if (!popup) return;
    EnablePopup();
    // Activation must precede SetData: OnEnable stops the back button and the answer restarts it,
    // so the other order could leave it stopped.
    popup->gameObject()->SetActive(true);
    popup->SetData();
}

void MainScene_PopupManager::PopupOpen_Mail_Popup(const MailPtr& mail, std::function<void(const MailPtr&)> actionDelete) {
    MainScene_Popup_Mail_Popup* popup = _scrPopup_Mail_Popup.get();
    if (!popup) return;
    popup->gameObject()->SetActive(true);
    popup->SetData(mail, std::move(actionDelete));
}

}  // namespace qm
