// The idle time reward popup: the countdown to the first hour, the accumulated time or the
// maximum notice, the pile's slots (gold, the upgrade material and every idle material fit), and
// the claim, video claim and close buttons. The lobby's time-reward button opens it.
#include <fmt/format.h>

#include "content/lobby/LobbyScreens.hpp"
#include "content/lobby/LobbyUi.hpp"
#include "content/lobby/PopupOrder.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "lobby/MainScene_Popup_TimeReward.hpp"
#include "lobby/MainScene_World.hpp"
#include "platform/core/DateTime.hpp"
#include "platform/ui/Image.hpp"
#include "progress/GameDataManager.hpp"

namespace content::lobby {

namespace {
constexpr int kRewardSlots = 12;  // gold, 43004 and up to ten idle materials
}

void BuildTimeReward(LobbyScene& s) {
    platform::World& w = s.w;
    platform::GameObject* go = Group(w, "Popup_TimeReward", s.popupCanvas);
    auto* p = go->AddComponent<qm::MainScene_Popup_TimeReward>();
    platform::Transform* root = go->transform();
    UiFactory::CreateImage(w, "Frame", root, UiRect{{0, 0}, {1200, 800}});
    platform::GameObject* left = UiFactory::CreateObject(w, "TimeLeft", root, UiRect{{0, 250}, {600, 80}});
    p->_goTimeLeft = left;
    p->_txtBtnAcquire = Label(w, "TxtBtnAcquire", left->transform(), 0, 0, "00:00:00");
    p->_txtAccumulateTime = Label(w, "TxtAccumulateTime", root, 0, 320, "00:00:00");
    p->_txtMax = Label(w, "TxtMax", root, 0, 320, "MAX");
    p->_txtMax->SetEnabled(false);
    p->_goLine.emplace_back(UiFactory::CreateObject(w, "Line_0", root, UiRect{{0, 100}, {1100, 4}}));
    p->_goLine.emplace_back(UiFactory::CreateObject(w, "Line_1", root, UiRect{{0, -50}, {1100, 4}}));
    for (int i = 0; i < kRewardSlots; ++i) {
        const float x = -450.0f + 150.0f * static_cast<float>(i % (kRewardSlots / 2));
        const float y = i < kRewardSlots / 2 ? 30.0f : -120.0f;
        platform::GameObject* slot = UiFactory::CreateObject(w, fmt::format("Slot_{}", i), root, UiRect{{x, y}, {120, 120}});
        p->_imgReward.emplace_back(UiFactory::CreateImage(w, "Img", slot->transform(), UiRect{{0, 10}, {100, 100}}));
        p->_txtReward.emplace_back(Label(w, "Txt", slot->transform(), 0, -50));
        slot->SetActive(false);
    }
    Bind(w, "BtnOk", root, -250, -330, p, &qm::MainScene_Popup_TimeReward::BtnAcquire);
    Bind(w, "BtnAd", root, 250, -330, p, &qm::MainScene_Popup_TimeReward::BtnAcquire_AD);
    Bind(w, "BtnExit", root, 560, 360, p, &qm::MainScene_Popup_TimeReward::BtnExit);
    s.popups->_scrPopup_TimeReward = p;
    s.popups->JoinPopup(go);
    UnderMessagePopups(*s.popups, go);
    s.popups->_openTimeReward = [](std::function<void()> actionExit) { qm::OpenTimeReward(std::move(actionExit)); };

    // The lobby's time-reward button and its badge rule: an hour or more since the stamp.
    if (auto* btn = s.main->_goBtnTimeReward ? s.main->_goBtnTimeReward->GetComponent<platform::Button>() : nullptr)
        btn->AddListener([] {
            if (auto* pm = qm::MainScene_PopupManager::_this.get()) pm->PopupOpen_TimeReward();
        });
    s.main->_arrNewCheck[1] = [] {
        const qm::GameDataManager* gdm = qm::GameDataManager::_this.get();
        if (!gdm) return false;
        auto stamp = platform::DateTime::Parse(gdm->_inGameDataTimeReward._strTimeRewardTime);
        if (!stamp) return false;
        return static_cast<int64_t>((qm::FunctionManager::GetCurruntDateTime() - *stamp).TotalMinutes()) >= 60;
    };
}

}  // namespace content::lobby
