// The server notices and the terms or privacy page: a frame whose edges give the web view's
// margins, and the OK (and do-not-show-again) buttons.
#include "content/lobby/LobbyScreens.hpp"
#include "content/lobby/LobbyUi.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "lobby/MainScene_Popup_Notice.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"

namespace content::lobby {

namespace {
// Stretches an image over the parent, then pulls its edges in by fixed distances, so the frame
// keeps its margins at any screen size. With a 1920 by 1080 parent it measures 1760 by 720: 80 off
// each side, 220 off the bottom, 140 off the top.
platform::RectTransform* Frame(platform::World& w, platform::Transform* parent) {
    platform::Image* bg = UiFactory::CreateImage(w, "Bg", parent, UiFactory::Stretch());
    auto* rect = bg->gameObject()->GetComponent<platform::RectTransform>();
    rect->SetOffsetMin({80, 220});
    // Measured from the top right corner, so negative values move the edge inwards.
    rect->SetOffsetMax({-80, -140});
    return rect;
}
}  // namespace

// The frame is made before the buttons in both popups, so the buttons come later among the
// siblings and lie over it. The 220 left free at the bottom is where the buttons have their room.
void BuildNotices(LobbyScene& s) {
    platform::World& w = s.w;
    platform::GameObject* noticeGo = Group(w, "Popup_Notice", s.popupCanvas);
    auto* notice = noticeGo->AddComponent<qm::MainScene_Popup_Notice>();
    notice->_rectBg = Frame(w, noticeGo->transform());
    Bind(w, "BtnOk", noticeGo->transform(), 250, -450, notice, &qm::MainScene_Popup_Notice::BtnOk);
    Bind(w, "BtnStopSee", noticeGo->transform(), -250, -450, notice, &qm::MainScene_Popup_Notice::BtnStopSee);
    s.popups->_scrPopup_Notice = notice;

    platform::GameObject* termsGo = Group(w, "Popup_Terms_Privacy", s.popupCanvas);
    auto* terms = termsGo->AddComponent<qm::MainScene_Popup_Terms_Privacy>();
    terms->_rectBg = Frame(w, termsGo->transform());
    Bind(w, "BtnOk", termsGo->transform(), 0, -450, terms, &qm::MainScene_Popup_Terms_Privacy::BtnOk);
    s.popups->_scrPopup_TermsPrivacy = terms;
}

}  // namespace content::lobby
