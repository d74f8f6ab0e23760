/*
 * Supplies what the client needs to build a request: the page name for each request kind, the
 * device id and the app version, along with the addresses and user values that sign-in fills in.
 * The lookups return an empty string when they have no answer, so callers need no null check. The
 * sign-in values are shared static state, and Reset, registered with GameState at static
 * initialization, empties them together.
 */
#include "online/ServerDefine.hpp"

#include "foundation/core/GameState.hpp"
#include "platform/core/World.hpp"
#include "platform/io/Device.hpp"

namespace qm {

// FromParts gives a result that is dereferenced without a check, so the parts must form a real
// date.
const platform::DateTime ServerDefine::_gFirstDateTime = *platform::DateTime::FromParts(2020, 6, 1);

const std::map<SERVER_STATE, std::string>& ServerDefine::_dicPage() {
    // Built on the first call, so the table is ready even for a caller that runs during static
    // initialization.
    static const std::map<SERVER_STATE, std::string> pages = {
        {SERVER_STATE::ISSUE, "1_issue.php"},
        {SERVER_STATE::UPDATE, "1_update.php"},
        {SERVER_STATE::SEARCH, "2_search.php"},
        {SERVER_STATE::SIGNUP, "2_signup.php"},
        {SERVER_STATE::LOGIN, "3_app_login.php"},
        {SERVER_STATE::NOTIFY, "4_notify.php"},
        {SERVER_STATE::CHECK_GAMEDATA, "5_chk_gamedata.php"},
        {SERVER_STATE::GET_GAMEDATA, "5_get_gamedata.php"},
        {SERVER_STATE::SET_GAMEDATA, "5_set_gamedata.php"},
        {SERVER_STATE::ASSIGN, "7_assign.php"},
        {SERVER_STATE::PUSH_INFO, "7_push_info.php"},
        {SERVER_STATE::SET_ALARM, "7_set_alarm.php"},
        {SERVER_STATE::LANGUAGE, "7_set_language.php"},
        {SERVER_STATE::CONFIG_DATA, "7_get_config.php"},
        {SERVER_STATE::TIME, "7_get_time.php"},
        {SERVER_STATE::SET_COUPON, "8_set_coupon.php"},
        {SERVER_STATE::SET_REVIEW, "8_set_review.php"},
        {SERVER_STATE::LIST_MAIL, "9_list_mail.php"},
        {SERVER_STATE::DEL_MAIL, "9_del_mail.php"},
        {SERVER_STATE::NEW_MAIL, "9_new_mail.php"},
        {SERVER_STATE::INPUT_RECOMMEND, "10_input_recommend.php"},
        {SERVER_STATE::RECOMMEND_POPUP, "10_recommend_popup.php"},
        {SERVER_STATE::RECOMMEND_CLOSEPOPUP, "10_recommend_closepopup.php"},
    };
    return pages;
}

std::string ServerDefine::GetPage(SERVER_STATE state) {
    const auto& pages = _dicPage();
    auto it = pages.find(state);
    // A state without a row, such as END, gives an empty page name.
    return it == pages.end() ? std::string() : it->second;
}

std::string ServerDefine::GetDeviceID() {
    platform::World* world = platform::World::current();
    // The device belongs to the current World, so without one the id is empty.
    return world ? world->Get<platform::Device>().uniqueDeviceId() : std::string();
}

std::string ServerDefine::GetAppVersion() {
    platform::World* world = platform::World::current();
    return world ? world->app().version : std::string();
}

// The sign-in's addresses and user go with the World that signed in.
const bool kResetWithWorld = GameState::AddReset(&ServerDefine::Reset);

// Clearing the game server's address also makes the next Send_PushInfo wait for a new sign-in. The
// page table and the first date are constants and stay.
void ServerDefine::Reset() {
    _gGameSvr.clear();
    _gShareSvr.clear();
    _gNewVersion.clear();
    _gNewUrl.clear();
    _gTermsUrl.clear();
    _gPrivacyUrl.clear();
    _gUserId.clear();
    _gUserCode.clear();
    _gPushGame.clear();
    _gPushMarketing.clear();
    _gRecommendedPersonCount = 0;
    _gAppType = 0;
    _gCdnSvr.clear();
}

}  // namespace qm
