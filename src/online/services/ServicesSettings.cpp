/*
 * Loads the settings text and replaces the defaults as a whole or not at all; either failure is
 * logged and the constructor returns normally.
 */
#include "online/services/ServicesSettings.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/io/Json.hpp"
#include "platform/io/Resources.hpp"

namespace qm {

QM_JSON_RECORD(ServicesSettings, google_web_client_id, adx_app_id, adx_rv_ad_unit_id, push_channel, push_channel_name,
               push_channel_description, push_small_icon, share_subject, share_body, web_pages_folder)

ServicesSettings::ServicesSettings(platform::World& world) {
    auto text = platform::Resources(world).LoadText("Settings/services");
    if (!text) {
        platform::LogError("services settings: \"Settings/services\" not found; defaults kept");
        return;
    }
    // Parsed into a separate record, so a text that fails halfway cannot leave this object with a
    // mix of read and default values.
    ServicesSettings read;
    std::string error;
    if (!platform::FromJsonText(*text, read, &error)) {
        platform::LogError("services settings: {}; defaults kept", error);
        return;
    }
    *this = read;
}

}  // namespace qm
