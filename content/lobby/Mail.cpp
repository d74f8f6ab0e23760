// The mailbox (its button on the world screen's side bar) and the mail detail popup.
#include <fmt/format.h>

#include "content/lobby/LobbyScreens.hpp"
#include "content/lobby/LobbyUi.hpp"
#include "foundation/core/PopupNormal.hpp"
#include "lobby/MainScene_ItemSlot_Common.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "lobby/MainScene_Popup_RewardList.hpp"
#include "lobby/MainScene_Popup_Mail.hpp"
#include "lobby/MainScene_World.hpp"
#include "platform/core/Transform.hpp"
#include "platform/ui/Image.hpp"

namespace content::lobby {

// Puts two popups on the popup canvas and links them without either holding the other. Each popup
// gets a factory that builds its slots on request, and a static hook on the row type carries a
// mail and its delete callback through the popup manager to the detail. It needs the canvas, hub
// and registry from BuildLobbyFrame, and the side bar and badges from BuildMainWorld, so it has to
// run after both.
void BuildMail(LobbyScene& s) {
    platform::World& w = s.w;
    qm::MainScene_PopupManager* pm = s.popups;

    // Mailbox: rows in a column, newest requests appended below.
    platform::GameObject* boxGo = Group(w, "Popup_Mail", s.popupCanvas);
    auto* box = boxGo->AddComponent<qm::MainScene_Popup_Mail_Re>();
    UiFactory::CreateImage(w, "Bg", boxGo->transform(), UiRect{{0, 0}, {1200, 900}});
    platform::GameObject* list = UiFactory::CreateObject(w, "List", boxGo->transform(), UiRect{{0, 50}, {1100, 700}});
    box->_transSlotParent = list;
    box->_goNoMail = Label(w, "NoMail", boxGo->transform(), 0, 50, "No mail")->gameObject();
    Bind(w, "BtnExit", boxGo->transform(), 0, -380, box, &qm::MainScene_Popup_Mail_Re::BtnExit);
    // The slot factories are stored in the popups and outlive this call, so they copy a pointer to
    // the world; the world must outlive them.
    platform::World* wp = &w;
    box->_scrSlot = [wp](platform::Transform* parent) -> qm::MainScene_Popup_Mail_Slot* {
        // Counted before the row is created, so the first row gets 0 and stands at y 300, the
        // second at 190 and the sixth at -250.
        const int n = parent->childCount();
        platform::GameObject* row =
            UiFactory::CreateObject(*wp, fmt::format("Slot{}", n), parent, UiRect{{0, 300.0f - 110 * (n % 6)}, {1000, 100}});
        auto* slot = row->AddComponent<qm::MainScene_Popup_Mail_Slot>();
        slot->_txtContent = Label(*wp, "Content", row->transform(), -200, 0);
        slot->_txtTime = Label(*wp, "Time", row->transform(), 150, 0);
        slot->_goNew = UiFactory::CreateImage(*wp, "New", row->transform(), UiRect{{-450, 30}, {40, 40}})->gameObject();
        Bind(*wp, "BtnSlot", row->transform(), 380, 0, slot, &qm::MainScene_Popup_Mail_Slot::BtnSlot);
        return slot;
    };
    pm->_scrPopup_Mail = box;
    pm->JoinPopup(boxGo);
    // The hook is static, shared by all rows, and could outlast this lobby. It therefore captures
    // nothing and looks up the manager at each call; with no manager, nothing opens and the delete
    // callback is dropped uncalled.
    qm::MainScene_Popup_Mail_Slot::_openMailPopup = [](const qm::MailPtr& mail,
                                                        std::function<void(const qm::MailPtr&)> actionDelete) {
        if (auto* p = qm::MainScene_PopupManager::_this.get()) p->PopupOpen_Mail_Popup(mail, std::move(actionDelete));
    };

    // Detail: the message, its gifts, claim (or OK for a mail without gifts).
    platform::GameObject* detailGo = Group(w, "Popup_Mail_Popup", s.popupCanvas);
    auto* detail = detailGo->AddComponent<qm::MainScene_Popup_Mail_Popup>();
    UiFactory::CreateImage(w, "Bg", detailGo->transform(), UiRect{{0, 0}, {1000, 800}});
    detail->_txtTime = Label(w, "Time", detailGo->transform(), 0, 300);
    detail->_txtContent = Label(w, "Content", detailGo->transform(), 0, 180);
    platform::GameObject* reward = UiFactory::CreateObject(w, "Reward", detailGo->transform(), UiRect{{0, 0}, {900, 200}});
    detail->_goReward = reward;
    // The gift slots are children of the reward area itself, so switching that area off hides them
    // too.
    detail->_transSlotParent = reward;
    detail->_scrItemSlot = [wp](platform::Transform* parent) -> qm::MainScene_ItemSlot_Common* {
        // Icon and text go under the slot's background, so the parent gains one child per gift and
        // the count serves as the index: gift 0 stands at x -300, gift 4 at 300, with 30 between
        // the 120-wide slots.
        const int n = parent->childCount();
        auto* bg = UiFactory::CreateImage(*wp, fmt::format("Item{}", n), parent, UiRect{{-300.0f + 150.0f * n, 0}, {120, 120}});
        auto* slot = bg->gameObject()->AddComponent<qm::MainScene_ItemSlot_Common>();
        slot->_imgBg = bg;
        slot->_imgIcon = UiFactory::CreateImage(*wp, "Icon", bg->transform(), UiRect{{0, 0}, {100, 100}});
        slot->_txtContent = UiFactory::CreateText(*wp, "Content", bg->transform(), "", UiRect{{0, -40}, {120, 40}});
        return slot;
    };
    // A mail without gifts: OK only closes it (it stays on the server until claimed).
    detail->_goBtnAcquire =
        Bind(w, "BtnAcquire", detailGo->transform(), 0, -300, detail, &qm::MainScene_Popup_Mail_Popup::BtnAcquire)->gameObject();
    // Shares its spot and size with the claim button, so only one of the two should be active at a
    // time.
    detail->_goBtnOk =
        Bind(w, "BtnOk", detailGo->transform(), 0, -300, detail, &qm::MainScene_Popup_Mail_Popup::BtnExit)->gameObject();
    Bind(w, "BtnExit", detailGo->transform(), 420, 330, detail, &qm::MainScene_Popup_Mail_Popup::BtnExit);
    pm->_scrPopup_Mail_Popup = detail;
    pm->JoinPopup(detailGo);

    // Under the rewards received and the message popups, which open over the mailbox.
    if (auto* rewards = pm->_scrPopup_RewardList.get()) {
        // Read once and used twice: each insertion at this index pushes the earlier ones up. With
        // the reward list at 4, the detail takes 4, then the mailbox takes 4, giving mailbox 4,
        // detail 5, rewards 6. Swapping the two calls would put the mailbox over its own detail.
        const int below = rewards->transform()->GetSiblingIndex();
        detailGo->transform()->SetSiblingIndex(below);
        boxGo->transform()->SetSiblingIndex(below);
    }

    // The world screen's mail button, beside its badge.
    if (platform::GameObject* badge = s.main->_arrNewBadge[5].get()) {
        // The side bar is reached only as the badge's parent, so without badge 5 no mail button is
        // made.
        platform::Transform* side = badge->transform()->parent();
        Bind(w, "BtnMail", side, 0, 100, pm, &qm::MainScene_PopupManager::PopupOpen_Mail);
    }
}

}  // namespace content::lobby
