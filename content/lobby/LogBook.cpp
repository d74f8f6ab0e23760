// The monster log book: a full-screen grid of monster slots (four a row) with its scroll bar, the
// claim-all button and its disabled look, and the detail panel with one model per listed monster.
// The lobby's log book button sits on the world screen's side bar, its badge on it.
#include <fmt/format.h>

#include "content/lobby/LobbyScreens.hpp"
#include "content/lobby/LobbyUi.hpp"
#include "content/lobby/PopupOrder.hpp"
#include "content/lobby/ScrollView.hpp"
#include "foundation/tables/JsonData_Total.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "lobby/MainScene_Popup_SlimeLogBook.hpp"
#include "lobby/MainScene_World.hpp"
#include "platform/core/Transform.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/LayoutGroup.hpp"
#include "platform/ui/Scrollbar.hpp"
#include "progress/GameDataManager.hpp"

namespace content::lobby {

namespace {

// The claim-all button stands right of the grid (900 wide) and its bar (at 500).
constexpr float kClaimX = 700;

platform::GameObject* Mark(platform::World& w, const char* name, platform::Transform* parent, float x, float y) {
    platform::Image* img = UiFactory::CreateImage(w, name, parent, UiRect{{x, y}, {40, 40}});
    img->raycastTarget = false;  // a mark over a slot leaves the tap to the slot's button
    platform::GameObject* go = img->gameObject();
    go->SetActive(false);
    return go;
}

platform::GameObject* BuildSlot(platform::World& w, platform::Transform* parent) {
    platform::GameObject* go = UiFactory::CreateObject(w, "MainScene_SlimeLogBookSlot", parent, UiRect{{0, 0}, {200, 200}});
    auto* slot = go->AddComponent<qm::MainScene_SlimeLogBookSlot>();
    Bind(w, "BtnBg", go->transform(), 0, 0, slot, &qm::MainScene_SlimeLogBookSlot::BtnBg);
    slot->_goSlimeOn = Mark(w, "SlimeOn", go->transform(), 0, 0);
    slot->_goSlimeOff = Mark(w, "SlimeOff", go->transform(), 0, 0);
    slot->_imgSlime = UiFactory::CreateImage(w, "ImgSlime", go->transform(), UiRect{{0, 0}, {160, 160}});
    slot->_imgSlime->raycastTarget = false;  // the slot's button under it takes the tap
    slot->_goNew = Mark(w, "New", go->transform(), 80, 80);
    return go;
}

// The book shows this lobby's table rows; a model for every listed monster.
std::vector<int32_t> ListedMonsters() {
    std::vector<int32_t> out;
    if (const qm::GameDataManager* gdm = qm::GameDataManager::_this.get())
        for (const qm::SlimeBookData& r : gdm->Tables()->listSlimeBookData)
            if (r.IsOpen == 1) out.push_back(r.Monster_No);
    return out;
}

}  // namespace

void BuildLogBook(LobbyScene& s) {
    platform::World& w = s.w;
    if (!w.HasTemplate("MainScene_SlimeLogBookSlot"))
        w.RegisterTemplate("MainScene_SlimeLogBookSlot", [](platform::World& world, platform::Transform* parent) {
            return BuildSlot(world, parent);
        });

    // On the 3D popup canvas with the monster models; the reward list and the limit warning it
    // asks for show over it from the popup canvas.
    platform::GameObject* go = Group(w, "Popup_SlimeLogBook", s.popup3D);
    auto* book = go->AddComponent<qm::MainScene_Popup_SlimeLogBook>();
    platform::Transform* root = go->transform();
    // The grid scrolls through the canvas's full height (the code's scroll steps are reckoned
    // against it); the claim-all button and the bar stand to its right, clear of every row.
    platform::GameObject* view =
        UiFactory::CreateObject(w, "Scroll", root, UiRect{{0, 0}, {900, 0}, {0.5f, 0}, {0.5f, 1}});
    platform::GameObject* content =
        UiFactory::CreateObject(w, "Content", view->transform(), UiRect{{0, 0}, {900, 1000}});
    auto* grid = content->AddComponent<platform::GridLayoutGroup>();
    grid->cellSize = {220, 220};
    grid->padding.top = 20;
    grid->padding.bottom = 20;
    grid->constraint = platform::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = qm::MainScene_Popup_SlimeLogBook::kColumns;
    book->_grid = grid;
    book->_transSlotParent = content;
    platform::GameObject* bar = UiFactory::CreateObject(w, "Scrollbar", root, UiRect{{500, 0}, {30, 900}});
    book->_scroll = bar->AddComponent<platform::Scrollbar>();
    VerticalScrollView(view, content, book->_scroll.get());
    book->_goBtnAll.emplace_back(Bind(w, "BtnGetRewardAll", root, kClaimX, -480, book,
                                      &qm::MainScene_Popup_SlimeLogBook::BtnGetRewardAll)
                                     ->gameObject());
    book->_goBtnAll.emplace_back(
        UiFactory::CreateImage(w, "BtnGetRewardAllOff", root, UiRect{{kClaimX, -480}, {240, 100}})
            ->gameObject());
    Bind(w, "BtnExit", root, 800, 460, book, &qm::MainScene_Popup_SlimeLogBook::BtnExit);

    // The detail panel.
    platform::GameObject* infoGo = Group(w, "Info", root);
    auto* info = infoGo->AddComponent<qm::MainScene_Popup_SlimeLogBook_Info>();
    platform::Transform* iroot = infoGo->transform();
    UiFactory::CreateImage(w, "Frame", iroot, UiRect{{0, 0}, {1000, 800}});
    platform::GameObject* models = UiFactory::CreateObject(w, "Models", iroot, UiRect{{0, 150}, {400, 400}});
    for (int32_t no : ListedMonsters()) {
        platform::GameObject* m = UiFactory::CreateObject(w, fmt::format("Slime_{}", no), models->transform(), UiFactory::Stretch());
        auto* pref = m->AddComponent<qm::SlimeLogBookPref>();
        pref->_iNo = no;
        info->_listSlimeModel.emplace_back(pref);
    }
    info->_txtName = Label(w, "TxtName", iroot, 0, -80);
    platform::GameObject* desc = UiFactory::CreateObject(w, "Desc", iroot, UiRect{{0, -180}, {900, 120}});
    info->_goDesc = desc;
    info->_txtDesc = Label(w, "TxtDesc", desc->transform(), 0, 0);
    platform::GameObject* reward = UiFactory::CreateObject(w, "Reward", iroot, UiRect{{0, -180}, {900, 120}});
    info->_goReward = reward;
    info->_imgIcon = UiFactory::CreateImage(w, "ImgIcon", reward->transform(), UiRect{{-60, 0}, {100, 100}});
    info->_txtQty = Label(w, "TxtQty", reward->transform(), 80, 0);
    Bind(w, "BtnExit", iroot, 460, 360, info, &qm::MainScene_Popup_SlimeLogBook_Info::BtnExit);
    infoGo->SetActive(false);
    book->_scrPopupInfo = info;

    s.popups->_scrPopup_SlimeLogBook = book;
    s.popups->JoinPopup(go);
    UnderMessagePopups(*s.popups, go);

    // The lobby's button on the world screen's side bar, with the log book badge on it.
    qm::MainScene_World* main = s.main;
    if (platform::GameObject* badge = main->_arrNewBadge[8].get()) {
        platform::Transform* side = badge->transform()->parent();
        platform::Button* btn = Bind(w, "BtnSlimeLogBook", side, 0, -200, s.popups, &qm::MainScene_PopupManager::PopupOpen_SlimeLogBook);
        badge->transform()->SetParent(btn->transform(), false);
    }
    main->_arrNewCheck[8] = [] {
        const qm::GameDataManager* gdm = qm::GameDataManager::_this.get();
        if (!gdm || !gdm->_saveGameDataProgress) return false;
        int count = 0;
        for (const qm::SaveGameData_Log_Book& e : gdm->_saveGameDataProgress->_listSlimeLogBook) {
            if (e._iState != 1) continue;
            for (const qm::SlimeBookData& r : gdm->Tables()->listSlimeBookData)
                if (r.Monster_No == e._iNo && r.IsOpen == 1) {
                    ++count;
                    break;
                }
        }
        return count > 0;
    };
}

}  // namespace content::lobby
