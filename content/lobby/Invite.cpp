// The invitation popup (its button on the world screen's side bar, the invitation badge on it):
// the own code, the list of places and friends with its scroll bar, share, the code button and
// the entered code, and the code entry popup. The places' reward cards are set here.
#include <fmt/format.h>

#include "content/lobby/LobbyScreens.hpp"
#include "content/lobby/LobbyUi.hpp"
#include "content/lobby/PopupOrder.hpp"
#include "content/lobby/ScrollView.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "lobby/MainScene_Popup_Invite.hpp"
#include "lobby/MainScene_World.hpp"
#include "online/AppPlayManager.hpp"
#include "online/services/GeneralShareManager.hpp"
#include "platform/core/Transform.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/Scrollbar.hpp"

namespace content::lobby {

namespace {

using qm::MainScene_Popup_Invite;
using qm::MainScene_Popup_Invite_Code;
using qm::MainScene_Popup_InviteSlot;

// The reward card of each invitation place, in order; "x" is a place without reward.
const std::vector<std::string> kRewardNo = {"1", "2", "3", "x", "5"};
// Row size and gap decide how much fits in the list: five rows take 5 * 120 + 4 * 10 = 640 of its
// 700 height, and a sixth would bring it to 770.
constexpr float kSlotWidth = 1000;
constexpr float kSlotHeight = 120;
constexpr float kSlotGap = 10;

// Returns the object it was given, so a part can be built, hidden and stored in one expression.
platform::GameObject* Hidden(platform::GameObject* go) {
    go->SetActive(false);
    return go;
}

// The count is read before the row is added, so the first row under a parent is Slot0 and the next
// Slot1. With no parent the name is Slot0.
platform::GameObject* BuildSlot(platform::World& w, platform::Transform* parent) {
    const int n = parent ? parent->childCount() : 0;
    // Placed by the list's column.
    platform::GameObject* go = UiFactory::CreateObject(w, fmt::format("Slot{}", n), parent,
                                                       UiRect{{0, 0}, {kSlotWidth, kSlotHeight}});
    auto* slot = go->AddComponent<MainScene_Popup_InviteSlot>();
    platform::Transform* r = go->transform();
    // The empty mark and the user info are two forms of the same row. Both are left active here,
    // so the slot component must pick one when it fills the row.
    slot->_goEmpty = Label(w, "Empty", r, -250, 0, "-")->gameObject();
    platform::GameObject* info = UiFactory::CreateObject(w, "UserInfo", r, UiFactory::Stretch());
    slot->_goUserInfo = info;
    slot->_imgIcon = UiFactory::CreateImage(w, "ImgIcon", info->transform(), UiRect{{-420, 0}, {100, 100}});
    slot->_userCode = Label(w, "TxtUserCode", info->transform(), -200, 0);
    slot->_finalClearChapter = Label(w, "TxtClearChapter", info->transform(), 100, 0);
    slot->_goNew = Hidden(
        UiFactory::CreateImage(w, "New", info->transform(), UiRect{{-470, 40}, {40, 40}})->gameObject());
    // The "x" and the reward icon share the place at x 400 and both start hidden; a row shows
    // neither until its reward is known.
    slot->_goRewardNone = Hidden(Label(w, "RewardNone", r, 400, 0, "x")->gameObject());
    slot->_imgRewardIcon = UiFactory::CreateImage(w, "ImgRewardIcon", r, UiRect{{400, 0}, {100, 100}});
    // Hidden in a separate step because the field keeps the image, while Hidden takes and returns
    // the object.
    slot->_imgRewardIcon->gameObject()->SetActive(false);
    return go;
}

}  // namespace

// Builds the popup with the code entry inside it, joins it to the popup manager and adds the
// button that opens it. Both s.popups and s.main must be set, since they are used without a check.
void BuildInvite(LobbyScene& s) {
    platform::World& w = s.w;
    qm::MainScene_PopupManager* pm = s.popups;
    // Registers the row once per world, so building the popup again keeps the template that is
    // already there.
    if (!w.HasTemplate(MainScene_Popup_Invite::kSlotTemplate))
        w.RegisterTemplate(
            MainScene_Popup_Invite::kSlotTemplate,
            [](platform::World& world, platform::Transform* parent) { return BuildSlot(world, parent); });
    // The share sheet's door; the lobby brings its own when nothing kept one.
    if (!qm::GeneralShareManager::_this)
        w.CreateObject("GeneralShareManager")->AddComponent<qm::GeneralShareManager>();

    platform::GameObject* go = Group(w, "Popup_Invite", s.popupCanvas);
    auto* invite = go->AddComponent<MainScene_Popup_Invite>();
    platform::Transform* root = go->transform();
    UiFactory::CreateImage(w, "Bg", root, UiRect{{0, 0}, {1300, 1000}});
    invite->_txtCode = Label(w, "TxtCode", root, -300, 420);
    // The chosen code and the code entry button share the place at (300, 420). Both start hidden,
    // and the popup decides which one to show.
    platform::GameObject* selected =
        Hidden(UiFactory::CreateObject(w, "SelectedRecommend", root, UiRect{{300, 420}, {500, 80}}));
    invite->_goSelectedRecommend = selected;
    // The label is a child of the panel, so showing or hiding the panel is enough to switch both.
    invite->_txtSelectedRecommendCode = Label(w, "TxtSelectedRecommendCode", selected->transform(), 0, 0);
    invite->_goBtnCodeInput = Hidden(
        Bind(w, "BtnCodeInput", root, 300, 420, invite, &MainScene_Popup_Invite::BtnCodeInput)->gameObject());
    // The list is the fixed window and the content is the part that moves in it. Rows go under the
    // content, where the column stacks them; a row added to the list itself would not be laid out
    // or scrolled.
    platform::GameObject* list = UiFactory::CreateObject(w, "List", root, UiRect{{0, 0}, {1100, 700}});
    platform::GameObject* content =
        UiFactory::CreateObject(w, "Content", list->transform(), UiRect{{0, 0}, {1100, 700}});
    auto* column = content->AddComponent<platform::VerticalLayoutGroup>();
    column->spacing = kSlotGap;
    // Rows are stacked from the top, so a short list leaves its free space at the bottom.
    column->childAlignment = platform::TextAnchor::UpperCenter;
    invite->_content = content;
    platform::GameObject* bar = UiFactory::CreateObject(w, "Scrollbar", root, UiRect{{580, 0}, {30, 700}});
    invite->_scroll = bar->AddComponent<platform::Scrollbar>();
    VerticalScrollView(list, content, invite->_scroll.get());
    // The place in the list is the index here: the second row takes card "2", and the fourth, "x",
    // has no reward.
    invite->_listRewardNo = kRewardNo;
    Bind(w, "BtnShare", root, -200, -420, invite, &MainScene_Popup_Invite::BtnShare);
    Bind(w, "BtnExit", root, 200, -420, invite, &MainScene_Popup_Invite::BtnExit);

    // The code entry, over the list.
    platform::GameObject* codeGo = Hidden(Group(w, "Popup_Invite_Code", root));
    // The code entry is a child of the invitation popup, so it closes along with it. It starts
    // hidden and is reached through _popupCode.
    auto* code = codeGo->AddComponent<MainScene_Popup_Invite_Code>();
    UiFactory::CreateImage(w, "Bg", codeGo->transform(), UiRect{{0, 0}, {900, 600}});
    platform::GameObject* inputGo =
        UiFactory::CreateObject(w, "Input", codeGo->transform(), UiRect{{0, 60}, {600, 100}});
    // The image gives the otherwise bare object a surface of its own behind the typed text.
    inputGo->AddComponent<platform::Image>();
    auto* field = inputGo->AddComponent<platform::InputField>();
    // The field draws what is typed through this label, stretched over the whole input, so the
    // label has to be linked before the field is used.
    field->textComponent = UiFactory::CreateText(w, "Text", inputGo->transform(), "", UiFactory::Stretch());
    platform::Ref<MainScene_Popup_Invite_Code> cref(code);
    // Passes the text to the popup whenever it changes. The Ref is checked on each call, so a
    // change that arrives after the popup has gone is dropped.
    field->onValueChanged.AddListener(code, [cref](const std::string& t) {
        if (auto* c = cref.get()) c->OnValueInput(t);
    });
    code->_input = field;
    Bind(w, "BtnOk", codeGo->transform(), 150, -200, code, &MainScene_Popup_Invite_Code::BtnOk);
    Bind(w, "BtnExit", codeGo->transform(), -150, -200, code, &MainScene_Popup_Invite_Code::BtnExit);
    invite->_popupCode = code;

    pm->_scrPopup_Invite = invite;
    // Only the outer popup is joined; the code entry is not a popup of its own for the manager.
    pm->JoinPopup(go);
    // Under the message popups: the empty-code message and the server's answers come on top.
    UnderMessagePopups(*pm, go);

    // The world screen's invitation button, carrying the invitation badge.
    qm::MainScene_World* main = s.main;
    // The button takes its place from the badge, so without a badge at index 9 no invitation
    // button is made.
    if (platform::GameObject* badge = main->_arrNewBadge[9].get()) {
        // The parent must be read before the badge moves. The button is first made under that side
        // bar, and the badge is then hung on the button; in the other order the button would end
        // up as its own parent's child.
        platform::Transform* side = badge->transform()->parent();
        platform::Button* btn =
            Bind(w, "BtnInvite", side, 0, -300, pm, &qm::MainScene_PopupManager::PopupOpen_Invite);
        // As a child of the button the badge moves and hides with it, while the world screen still
        // finds it through the same array entry.
        badge->transform()->SetParent(btn->transform(), false);
    }
}

}  // namespace content::lobby
