/*
 * Builds share requests for the platform's app service, from the caller's text or from the
 * settings.
 */
#include "online/services/GeneralShareManager.hpp"

#include "foundation/core/FunctionManager.hpp"
#include "online/services/ServicesSettings.hpp"
#include "platform/core/World.hpp"
#include "platform/services/Services.hpp"

namespace qm {

void GeneralShareManager::ShareText(const std::string& strTitle, const std::string& strUrl) {
    // strUrl fills the body field and needn't be a link: Share passes the settings' body text
    // through it.
    world().Get<platform::Services>().apps().Share({"Share Via", "text/plain", strTitle, strUrl});
}

void GeneralShareManager::Share() {
    const auto& s = world().Get<ServicesSettings>();
    ShareText(s.share_subject, s.share_body);
}

void GeneralShareManager::OnShareImageButtonClicked() { FunctionManager::Log("share image"); }

}  // namespace qm
