// The registry's layers (dim background, touch blocker, safe-area middle panel, the 3D popup
// canvas made by the frame), the toast host, the two message popups, the rewards-received popup
// and the storage-limit warning.
#include <fmt/format.h>

#include "battle_ui/PopupPause.hpp"
#include "content/lobby/LobbyScreens.hpp"
#include "content/lobby/LobbyUi.hpp"
#include "foundation/core/PopupNormal.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "lobby/MainScene_Popup_RewardList.hpp"
#include "lobby/MainScene_Popup_Toast.hpp"
#include "platform/ui/Image.hpp"

namespace content::lobby {

namespace {
constexpr int kRewardSlots = 10;
constexpr int kRewardLines = 4;
}  // namespace

void BuildPopupLayers(LobbyScene& s) {
    platform::World& w = s.w;
    qm::MainScene_PopupManager* pm = s.popups;
    platform::Transform* root = s.popupCanvas;

    // Under every popup of the canvas: the dim background takes the taps it covers.
    pm->_goBg = UiFactory::CreateImage(w, "PopupBg", root, UiFactory::Stretch())->gameObject();
    platform::GameObject* safeBg = UiFactory::CreateImage(w, "SafeAreaMidBG", root, UiFactory::Stretch())->gameObject();
    platform::GameObject* safe = UiFactory::CreateObject(w, "SafeAreaMid", root, UiFactory::Stretch());
    pm->_goSafeAreaMidBG = safeBg;
    pm->_goSafeAreaMid = safe;
    s.safeAreaMid = safe->transform();

    // Rewards received.
    platform::GameObject* rewardGo = Group(w, "Popup_RewardList", root);
    auto* reward = rewardGo->AddComponent<qm::MainScene_Popup_RewardList>();
    UiFactory::CreateImage(w, "Bg", rewardGo->transform(), UiFactory::Stretch());
    for (int i = 0; i < kRewardLines; ++i)
        reward->_goLine.emplace_back(
            UiFactory::CreateImage(w, fmt::format("Line{}", i), rewardGo->transform(), UiRect{{0, 200.0f - 60 * i}, {900, 8}})
                ->gameObject());
    platform::GameObject* slots = UiFactory::CreateObject(w, "Slots", rewardGo->transform(), UiRect{{0, 0}, {1500, 300}});
    for (int i = 0; i < kRewardSlots; ++i) {
        auto* bg = UiFactory::CreateImage(w, fmt::format("Slot{}", i), slots->transform(),
                                          UiRect{{-600.0f + 150.0f * (i % 9), i < 9 ? 60.0f : -90.0f}, {120, 120}});
        auto* slot = bg->gameObject()->AddComponent<qm::MainScene_ItemSlot_Common>();
        slot->_imgBg = bg;
        slot->_imgIcon = UiFactory::CreateImage(w, "Icon", bg->transform(), UiRect{{0, 0}, {100, 100}});
        slot->_txtContent = UiFactory::CreateText(w, "Content", bg->transform(), "", UiRect{{0, -40}, {120, 40}});
        reward->_listSlot.emplace_back(slot);
    }
    Bind(w, "BtnExit", rewardGo->transform(), 0, -400, reward, &qm::MainScene_Popup_RewardList::BtnExit);
    pm->_scrPopup_RewardList = reward;

    // The storage-limit warning: a tap on its background closes it.
    platform::GameObject* warnGo = Group(w, "Popup_LimitWarning", root);
    auto* warn = warnGo->AddComponent<qm::Popup_LimitWarning>();
    Bind(w, "BtnBg", warnGo->transform(), 0, 0, warn, &qm::Popup_LimitWarning::BtnBg);
    for (const char* title : {"Title_Overflow", "Title_LogBook"})
        warn->_goTitle.emplace_back(Label(w, title, warnGo->transform(), 0, 300, title)->gameObject());
    warn->_transParent = UiFactory::CreateObject(w, "Rows", warnGo->transform(), UiRect{{0, 0}, {800, 400}});
    warn->_textLimit = Label(w, "Row", warn->_transParent->transform(), 0, 0);
    pm->_scrPopupLimitWarning = warn;

    // The message popups: the general one and the review question.
    if (w.HasTemplate("PopupNormal")) {
        platform::GameObject* normal = w.Instantiate("PopupNormal", root);
        normal->SetName("PopupNormal");
        pm->_scrPopupNormal = normal->GetComponent<qm::PopupNormal>();
        platform::GameObject* review = w.Instantiate("PopupNormal", root);
        review->SetName("PopupReview");
        pm->_scrPopupReview = review->GetComponent<qm::PopupNormal>();
    }

    // The toast host, above the popups; one toast line.
    platform::GameObject* toastHost = UiFactory::CreateObject(w, "Popup_Toast", root, UiRect{{0, -350}, {1200, 100}});
    auto* host = toastHost->AddComponent<qm::MainScene_Popup_Toast>();
    // A toast is only read: touches pass through it.
    platform::Image* toastImg = UiFactory::CreateImage(w, "Toast", toastHost->transform(), UiFactory::Stretch());
    toastImg->raycastTarget = false;
    platform::GameObject* toastGo = toastImg->gameObject();
    auto* toast = toastGo->AddComponent<qm::MainScene_Toast>();
    toast->_txtText = UiFactory::CreateText(w, "TxtText", toastGo->transform(), "", UiFactory::Stretch());
    toast->_txtText->raycastTarget = false;
    host->_pref = toast;
    pm->_scrToast = host;

    // Topmost: a full-screen blocker the registry hides at start.
    pm->_goTouchBlock = UiFactory::CreateImage(w, "TouchBlock", root, UiFactory::Stretch())->gameObject();
}

}  // namespace content::lobby
