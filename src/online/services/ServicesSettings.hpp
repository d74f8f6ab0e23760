#pragma once
// The keys and names the phone services use: the identity project's web client id, the ad
// network's application and unit ids, the notification channel and icon, the share texts and
// the folder of packaged web pages. Read once per World from "Settings/services" (a missing or
// broken file leaves the defaults, with an error).
#include <string>

namespace platform {
class World;
}

namespace qm {

struct ServicesSettings {
    std::string google_web_client_id;
    std::string adx_app_id;
    std::string adx_rv_ad_unit_id;
    std::string push_channel = "Tarblen_Quenmark";
    std::string push_channel_name = "Client";
    std::string push_channel_description = "Local push";
    std::string push_small_icon = "ic_qm_01";
    std::string share_subject;
    std::string share_body;
    std::string web_pages_folder = "WebPages";

    ServicesSettings() = default;
    explicit ServicesSettings(platform::World& world);
};

}  // namespace qm
