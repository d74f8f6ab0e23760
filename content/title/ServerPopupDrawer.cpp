/*
 * Copies the current ServerManager's popup state onto this canvas once a frame, and gives a
 * manager that has no connecting overlay yet the one kept here.
 */
#include "content/title/ServerPopupDrawer.hpp"

#include "online/ServerManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/Text.hpp"

namespace content::title {

void ServerPopupDrawer::LateUpdate() {
    qm::ServerManager* server = qm::ServerManager::_this.get();
    // A new transport (an app restart) draws its overlay here too.
    if (server && !server->_goTransCanvas && _goConnecting) {
        server->_goTransCanvas = _goConnecting;
        // The overlay may still show the state of an earlier manager, so it is matched to this
        // one's flag on attaching.
        _goConnecting->SetActive(server->_transCanvas);
    }
    // With no manager the popup counts as not shown, so it closes.
    const bool shown = server && server->_popupNormal.shown;
    if (auto* popup = _goPopup.get(); popup && popup->activeSelf() != shown) popup->SetActive(shown);
    if (!shown) return;
    const qm::ServerPopupView& view = server->_popupNormal;
    if (auto* ok = _goBtnOk.get()) ok->SetActive(!view.yesNo);
    if (auto* yesNo = _goBtnYesNo.get()) yesNo->SetActive(view.yesNo);
    if (auto* title = _txtTitle.get()) title->SetText(view.titleVisible ? view.title : "");
    if (auto* text = _txtText.get()) text->SetText(view.text);
}

}  // namespace content::title
