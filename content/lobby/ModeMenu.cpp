// The mode menu of the world screen's mode button (normal chapters, daily dungeons, time attack),
// the two challenge entry popups with their reward information, and the mode-unlock notice with
// its pages per kind (hell, daily dungeons, time attack).
#include <fmt/format.h>

#include <string>

#include "content/lobby/LobbyScreens.hpp"
#include "content/lobby/LobbyUi.hpp"
#include "content/lobby/PopupOrder.hpp"
#include "foundation/localization/LocalizingManager.hpp"
#include "foundation/lookups/ModeDataManager.hpp"
#include "lobby/MainScene_ItemSlot_Common.hpp"
#include "lobby/MainScene_ModeMenu.hpp"
#include "lobby/MainScene_PopupChallenge.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "lobby/MainScene_PopupUnlockMode.hpp"
#include "lobby/MainScene_World.hpp"
#include "platform/core/Transform.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/LayoutGroup.hpp"

namespace content::lobby {

namespace {

constexpr int kRewardCells = 3;  // per time-attack grade
constexpr const char* kCellTemplate = "MainScene_ItemSlot_Common";
constexpr const char* kDailySlotTemplate = "MainScene_PopupChallengeRewardInfo_DailyDungeonSlot";

// Looks the key up once, at the moment of the call, and returns the key itself when no
// LocalizingManager exists. The result is a plain string, so a caller that needs a later language
// followed must set the text again.
std::string Text(const char* key) {
    if (auto* loc = qm::LocalizingManager::_this.get()) return loc->GetLocalizingValue(key);
    return key;
}

// Makes the highlight that BuildTimeAttack and BuildDaily put inside a choice button and store in
// _listSelectedEffect. It starts inactive, so a freshly built popup shows no choice as selected.
platform::GameObject* Mark(platform::World& w, const char* name, platform::Transform* parent) {
    platform::GameObject* go = UiFactory::CreateImage(w, name, parent, UiRect{{0, 0}, {260, 120}})->gameObject();
    // The mark is a child of the button and lies over it, so it must not take the taps meant for
    // the button.
    go->GetComponent<platform::Image>()->raycastTarget = false;
    go->SetActive(false);
    return go;
}

// Puts the slot component on the background image's own object, with the icon and the content text
// as its children, so moving or hiding that one object handles the whole cell. x and y are
// relative to parent. Used directly for the fixed time-attack rewards and through kCellTemplate
// for cells made on demand.
qm::MainScene_ItemSlot_Common* Cell(platform::World& w, const std::string& name, platform::Transform* parent, float x, float y) {
    auto* bg = UiFactory::CreateImage(w, name, parent, UiRect{{x, y}, {120, 120}});
    auto* slot = bg->gameObject()->AddComponent<qm::MainScene_ItemSlot_Common>();
    slot->_imgBg = bg;
    slot->_imgIcon = UiFactory::CreateImage(w, "Icon", bg->transform(), UiRect{{0, 0}, {100, 100}});
    slot->_txtContent = UiFactory::CreateText(w, "Content", bg->transform(), "", UiRect{{0, -40}, {120, 40}});
    return slot;
}

// Each name is tested before it is registered, so building the screen again on the same World
// keeps the first registration. The lambdas capture nothing and work on the World and parent they
// are handed, so they do not depend on this call's variables staying alive.
void RegisterTemplates(platform::World& w) {
    if (!w.HasTemplate(kCellTemplate))
        w.RegisterTemplate(kCellTemplate, [](platform::World& world, platform::Transform* parent) {
            // The count is taken before the new cell exists, so it doubles as the cell's index:
            // the first is Item0 at x -300, the second Item1 at -150, the third Item2 at 0. Any
            // other child under the parent would shift the row by 150. With no parent the cell is
            // Item0.
            const int n = parent ? parent->childCount() : 0;
            return Cell(world, fmt::format("Item{}", n), parent, -300.0f + 150.0f * static_cast<float>(n), 0)->gameObject();
        });
    if (!w.HasTemplate(kDailySlotTemplate))
        w.RegisterTemplate(kDailySlotTemplate, [](platform::World& world, platform::Transform* parent) {
            // The row is created at (0, 0) whatever the number of rows before it; under the list
            // made in BuildDaily, the VerticalLayoutGroup there does the stacking.
            platform::GameObject* go = UiFactory::CreateObject(world, kDailySlotTemplate, parent, UiRect{{0, 0}, {900, 140}});
            auto* slot = go->AddComponent<qm::MainScene_PopupChallengeRewardInfo_DailyDungeonSlot>();
            slot->_txtTitle = Label(world, "TxtTitle", go->transform(), -300, 0);
            // A separate parent for the cells, because kCellTemplate derives a cell's place from
            // its parent's child count; sharing the row itself would count the title too.
            slot->_transItemSlotParent = UiFactory::CreateObject(world, "Items", go->transform(), UiRect{{150, 0}, {600, 130}});
            return go;
        });
}

// Fills the menu object that the world screen already owns instead of creating one, then gives the
// world screen two hooks through which it refreshes and closes the menu.
void BuildMenu(LobbyScene& s) {
    platform::World& w = s.w;
    qm::MainScene_World* main = s.main;
    platform::GameObject* go = main->_goModeMenu.get();
    // Without the menu object nothing is built and the two hooks below are left unset by this
    // function.
    if (!go) return;
    auto* menu = go->AddComponent<qm::MainScene_ModeMenu>();
    UiFactory::CreateImage(w, "Frame", go->transform(), UiRect{{0, 100}, {700, 560}});
    static constexpr const char* kNames[] = {"BtnNormal", "BtnDailyDungeon", "BtnTimeAttack"};
    // The loop index is both the slot in _goModeBtn and the argument of BtnSelectedMode, so the
    // order of kNames fixes which mode number a button sends: 0 at y 280, 1 at 140, 2 at 0.
    for (int i = 0; i < 3; ++i)
        menu->_goModeBtn[i] =
            Bind(w, kNames[i], go->transform(), 0, 280.0f - 140.0f * static_cast<float>(i), menu, &qm::MainScene_ModeMenu::BtnSelectedMode,
                 static_cast<int32_t>(i))
                ->gameObject();
    Bind(w, "BtnExit", go->transform(), 300, 340, menu, &qm::MainScene_ModeMenu::BtnExit);
    // Above the carousel and the side buttons of the world screen.
    go->transform()->SetAsLastSibling();
    go->SetActive(false);
    // The hooks are stored on the world screen, apart from the menu, so they hold a Ref and test
    // it on each call; once it yields null the call does nothing.
    platform::Ref<qm::MainScene_ModeMenu> ref(menu);
    main->_screens.modeMenuSetData = [ref] {
        if (auto* m = ref.get()) m->SetData();
    };
    main->_screens.modeMenuDisable = [ref] {
        if (auto* m = ref.get()) m->DisableObj();
    };
}

// Builds the popup first and its reward information as a child of the popup's root, so hiding the
// popup hides the information too. The texts and lists filled here are the handles through which
// the popup's own code later changes what is shown.
void BuildTimeAttack(LobbyScene& s) {
    platform::World& w = s.w;
    platform::GameObject* go = Group(w, "Popup_ChallengeTimeAttack", s.popupCanvas);
    auto* p = go->AddComponent<qm::MainScene_PopupChallenge_TimeAttack>();
    platform::Transform* root = go->transform();
    UiFactory::CreateImage(w, "Frame", root, UiRect{{0, 0}, {1300, 860}});
    p->_textMapNo = Label(w, "TxtMapNo", root, 0, 360);
    p->_textLimitChallengCount = Label(w, "TxtCount", root, 0, -220);
    static constexpr const char* kDiffKeys[] = {"local0110", "local0111", "local0112", "local0113"};
    // Difficulties count from 1 in the button names and in the arguments of BtnTimeAttack and
    // BtnInfo, while the lists and kDiffKeys count from 0. Difficulty 3 thus has its button at x
    // 150, its mark and label at list index 2, and the key local0112.
    for (int d = 1; d <= 4; ++d) {
        const float x = -450.0f + 300.0f * static_cast<float>(d - 1);
        platform::Button* btn = Bind(w, fmt::format("BtnDiff_{}", d).c_str(), root, x, 120, p,
                                     &qm::MainScene_PopupChallenge_TimeAttack::BtnTimeAttack, static_cast<int32_t>(d));
        p->_listSelectedEffect.emplace_back(Mark(w, "Selected", btn->transform()));
        p->_listDiff.emplace_back(Label(w, "TxtDiff", btn->transform(), 0, 70, Text(kDiffKeys[d - 1])));
        Bind(w, fmt::format("BtnInfo_{}", d).c_str(), root, x, -20, p, &qm::MainScene_PopupChallenge_TimeAttack::BtnInfo,
             static_cast<int32_t>(d));
    }
    Bind(w, "BtnPlay", root, 0, -330, p, &qm::MainScene_PopupChallenge_TimeAttack::BtnPlay);
    Bind(w, "BtnExit", root, 600, 380, p, &qm::MainScene_PopupChallenge_TimeAttack::BtnExit);

    // The reward information, over the popup.
    platform::GameObject* infoGo = Group(w, "RewardInfo", root);
    // This component and the two added after it share one object, so they are switched on and off
    // together.
    auto* info = infoGo->AddComponent<qm::MainScene_PopupChallengeRewardInfo>();
    infoGo->AddComponent<qm::MainScene_PopupChallengeInfo>();
    infoGo->AddComponent<qm::MainScene_PopupChallengeSlot>();
    platform::Transform* iroot = infoGo->transform();
    UiFactory::CreateImage(w, "Frame", iroot, UiRect{{0, 0}, {1200, 800}});
    info->_textTitle = Label(w, "TxtTitle", iroot, 0, 340);
    // Grade g is kept at index g - 1 in both _listGoalTime and _listRewardRank. Rows go down by
    // 150: grade 1 at y 220, grade 2 at 70, grade 3 at -80.
    for (int g = 1; g <= qm::MainScene_PopupChallengeRewardInfo::kGrades; ++g) {
        const float y = 220.0f - 150.0f * static_cast<float>(g - 1);
        platform::GameObject* row = UiFactory::CreateObject(w, fmt::format("Grade_{}", g), iroot, UiRect{{0, y}, {1100, 130}});
        info->_listGoalTime.emplace_back(Label(w, "TxtGoalTime", row->transform(), -400, 0));
        // _listRewardRank is indexed here and not grown, so it must already have an entry for each
        // grade; the inner list grows cell by cell, at x -100, 50 and 200.
        for (int k = 0; k < kRewardCells; ++k)
            info->_listRewardRank[g - 1].emplace_back(
                Cell(w, fmt::format("Reward_{}", k), row->transform(), -100.0f + 150.0f * static_cast<float>(k), 0));
    }
    Bind(w, "BtnExit", iroot, 560, 360, info, &qm::MainScene_PopupChallengeRewardInfo::BtnExit);
    // Hidden after its parts are in place; the popup reaches it through _popupInfo, set next.
    infoGo->SetActive(false);
    p->_popupInfo = info;

    s.popups->_scrPopupChallenge_TimeAttack = p;
    s.popups->JoinPopup(go);
    UnderMessagePopups(*s.popups, go);
}

// Follows the layout of BuildTimeAttack with three dungeons in place of four difficulties, but its
// reward information is a list whose rows are not built here: it gets a title and an empty
// container.
void BuildDaily(LobbyScene& s) {
    platform::World& w = s.w;
    platform::GameObject* go = Group(w, "Popup_ChallengeDaily", s.popupCanvas);
    auto* p = go->AddComponent<qm::MainScene_PopupChallenge_DailyDungeon>();
    platform::Transform* root = go->transform();
    UiFactory::CreateImage(w, "Frame", root, UiRect{{0, 0}, {1300, 860}});
    p->_textLimitChallengCount = Label(w, "TxtCount", root, 0, -220);
    static constexpr const char* kNameKeys[] = {"local0098", "local0099", "local0100"};
    // Dungeon b is sent as 1 to 3 to BtnDiff and BtnInfo, and is found at index b - 1 in the
    // lists. The buttons stand at x -400, 0 and 400.
    for (int b = 1; b <= 3; ++b) {
        const float x = -400.0f + 400.0f * static_cast<float>(b - 1);
        platform::Button* btn = Bind(w, fmt::format("BtnDungeon_{}", b).c_str(), root, x, 120, p,
                                     &qm::MainScene_PopupChallenge_DailyDungeon::BtnDiff, static_cast<int32_t>(b));
        p->_listSelectedEffect.emplace_back(Mark(w, "Selected", btn->transform()));
        p->_listDiff.emplace_back(Label(w, "TxtName", btn->transform(), 0, 70, Text(kNameKeys[b - 1])));
        Bind(w, fmt::format("BtnInfo_{}", b).c_str(), root, x, -20, p, &qm::MainScene_PopupChallenge_DailyDungeon::BtnInfo,
             static_cast<int32_t>(b));
    }
    Bind(w, "BtnPlay", root, 0, -330, p, &qm::MainScene_PopupChallenge_DailyDungeon::BtnPlay);
    Bind(w, "BtnExit", root, 600, 380, p, &qm::MainScene_PopupChallenge_DailyDungeon::BtnExit);

    platform::GameObject* infoGo = Group(w, "RewardInfo", root);
    auto* info = infoGo->AddComponent<qm::MainScene_PopupChallengeRewardInfo_DailyDungeon>();
    platform::Transform* iroot = infoGo->transform();
    UiFactory::CreateImage(w, "Frame", iroot, UiRect{{0, 0}, {1200, 800}});
    info->_txtTitle = Label(w, "TxtTitle", iroot, 0, 340);
    platform::GameObject* list = UiFactory::CreateObject(w, "Content", iroot, UiRect{{0, -40}, {1000, 640}});
    // Rows from kDailySlotTemplate carry no position of their own, so without this group they
    // would lie on top of one another.
    auto* layout = list->AddComponent<platform::VerticalLayoutGroup>();
    layout->spacing = 10;
    info->_transSlotParent = list;
    Bind(w, "BtnExit", iroot, 560, 360, info, &qm::MainScene_PopupChallengeRewardInfo_DailyDungeon::BtnExit);
    infoGo->SetActive(false);
    p->_popupInfo = info;

    s.popups->_scrPopupChallenge_Daily = p;
    s.popups->JoinPopup(go);
    UnderMessagePopups(*s.popups, go);
}

// Creates the heads and pages of the three kinds in advance and leaves them inactive, so showing a
// kind means switching on one head and one of its pages.
void BuildUnlockNotice(LobbyScene& s) {
    platform::World& w = s.w;
    platform::GameObject* go = Group(w, "Popup_UnlockMode", s.popupCanvas);
    auto* p = go->AddComponent<qm::MainScene_PopupUnlockMode>();
    platform::Transform* root = go->transform();
    // The whole notice is the tap.
    platform::Ref<qm::MainScene_PopupUnlockMode> ref(p);
    // Created before the heads and pages under the same root, so it fills the screen behind them.
    // The listener goes through the Ref, so a tap does nothing once the notice is gone.
    UiFactory::CreateButton(w, "BtnBg", root, UiFactory::Stretch(), "")->AddListener([ref] {
        if (auto* n = ref.get()) n->BtnExit();
    });
    // Kinds: 0 hell (one page), 1 daily dungeons and 2 time attack (two pages each).
    static constexpr const char* kHeads[] = {"Head_Hell", "Head_DailyDungeon", "Head_TimeAttack"};
    // Indexed by kind like kHeads. A new kind needs an entry in both arrays, a larger resize and a
    // higher loop limit, or the indexing below goes out of range.
    static constexpr int kPages[] = {1, 2, 2};
    // Sized before the loop because the pages are reached by index k, whereas _goUnlockUI grows by
    // one head per pass; both end up indexed by kind.
    p->_listUnlockPage.resize(3);
    for (int k = 0; k < 3; ++k) {
        platform::GameObject* head = UiFactory::CreateObject(w, kHeads[k], root, UiRect{{0, 300}, {1200, 120}});
        Label(w, "TxtTitle", head->transform(), 0, 0, Text("local0001"));
        head->SetActive(false);
        p->_goUnlockUI.emplace_back(head);
        for (int i = 0; i < kPages[k]; ++i) {
            platform::Image* page =
                UiFactory::CreateImage(w, fmt::format("Page_{}_{}", k, i).c_str(), root, UiRect{{0, -40}, {1200, 500}});
            // The pages lie over BtnBg, so they have to let the tap through for the notice to
            // close.
            page->raycastTarget = false;
            page->gameObject()->SetActive(false);
            // Pages are kept in the order they are made, so Page_2_1 is the second page of kind 2,
            // at _listUnlockPage[2]._page[1].
            p->_listUnlockPage[k]._page.emplace_back(page->gameObject());
        }
    }
    s.popups->_scrPopupUnlock = p;
    s.popups->JoinPopup(go);
    UnderMessagePopups(*s.popups, go);
    // The popup manager opens the notice through this hook, which passes the tutorial type on
    // unchanged. It captures nothing, so it does not depend on s or on the notice object.
    s.popups->_openUnlock = [](qm::TUTORIAL_TYPE eType) { qm::OpenUnlockMode(eType); };
}

}  // namespace

// Builds the menu and popups in one go. The scene must already have its world screen, popup
// manager and popup canvas, since the builders use them without a test.
void BuildModeMenu(LobbyScene& s) {
    // The reward information reads the challenge tables through the battle's lookup.
    if (!qm::ModeDataManager::_this) s.w.CreateObject("ModeDataManager")->AddComponent<qm::ModeDataManager>();
    // Registered ahead of the popups so that the cell and row templates exist before any popup can
    // be opened.
    RegisterTemplates(s.w);
    BuildMenu(s);
    BuildTimeAttack(s);
    BuildDaily(s);
    BuildUnlockNotice(s);
}

}  // namespace content::lobby
