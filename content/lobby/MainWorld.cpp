// The main screen: the top bar, the world screen's bottom panel, the tab bar, the middle area with
// the chapter carousel, the ten badges and the boost labels.
#include <fmt/format.h>

#include <initializer_list>

#include "content/lobby/LobbyScreens.hpp"
#include "content/lobby/LobbyUi.hpp"
#include "lobby/MainScene_Popup_RewardList.hpp"
#include "lobby/MainScene_World.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/LayoutGroup.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Scrollbar.hpp"

namespace content::lobby {

namespace {

using qm::MainScene_World;
using Mid = MainScene_World::Mid;

constexpr float kTileWidth = 600;
// The side bar's buttons are 240 wide: at 820 they span 700 .. 940; the arrows (240 wide) end
// at 640, beside the 600-wide centred tile.
constexpr float kSideX = 820;
constexpr float kArrowX = 520;

platform::GameObject* Mark(platform::World& w, const char* name, platform::Transform* parent, float x, float y,
                           bool shown = false) {
    platform::GameObject* go = UiFactory::CreateImage(w, name, parent, UiRect{{x, y}, {40, 40}})->gameObject();
    go->SetActive(shown);
    return go;
}

// One tile of the carousel; the hell tile differs only by its pictures, chosen in Init.
platform::GameObject* BuildTile(platform::World& w, platform::Transform* parent, const char* name) {
    platform::GameObject* go = UiFactory::CreateObject(w, name, parent, UiRect{{0, 0}, {kTileWidth, 600}});
    auto* tile = go->AddComponent<qm::MainScene_StageUI>();
    platform::GameObject* child = UiFactory::CreateObject(w, "Child", go->transform(), UiFactory::Stretch());
    platform::GameObject* unlock = UiFactory::CreateObject(w, "Unlock", child->transform(), UiFactory::Stretch());
    platform::GameObject* lock = UiFactory::CreateObject(w, "Lock", child->transform(), UiFactory::Stretch());
    tile->_img = UiFactory::CreateImage(w, "Img", unlock->transform(), UiFactory::Stretch());
    tile->_img_Lock = UiFactory::CreateImage(w, "Img_Lock", lock->transform(), UiFactory::Stretch());
    tile->_goChild = child;
    tile->_goUnlock = unlock;
    tile->_goLock = lock;
    return go;
}

}  // namespace

void RegisterLobbyTemplates(platform::World& w) {
    w.RegisterTemplate("MainScene_StageUI", [](platform::World& world, platform::Transform* parent) {
        return BuildTile(world, parent, "MainScene_StageUI");
    });
    w.RegisterTemplate("MainScene_StageUI_Hell", [](platform::World& world, platform::Transform* parent) {
        return BuildTile(world, parent, "MainScene_StageUI_Hell");
    });
}

void BuildMainWorld(LobbyScene& s) {
    platform::World& w = s.w;
    MainScene_World* m = s.main;
    platform::Transform* root = s.mainCanvas;

    // The lobby's main scene object (the world behind the screens, hidden by the log book).
    m->_goMainScene = w.CreateObject("MainSceneObject");

    // ---- middle area (below the bars, so the bars take taps first)
    platform::GameObject* mid = Group(w, "Mid", root);
    static constexpr const char* kMidNames[MainScene_World::kMidCount] = {"Mid_World", "Mid_Option", "Mid_Inven",
                                                                         "Mid_PCSelect", "Mid_Forge", "Mid_Forging",
                                                                         "Mid_Shop", "Mid_Talent"};
    for (int i = 0; i < MainScene_World::kMidCount; ++i) m->_arrMid[i] = Group(w, kMidNames[i], mid->transform());
    platform::Transform* worldMid = m->_arrMid[static_cast<int>(Mid::WORLD)]->transform();
    m->_goInventory = Group(w, "Inventory", m->_arrMid[static_cast<int>(Mid::INVEN)]->transform());
    m->_goOption = Group(w, "Option", m->_arrMid[static_cast<int>(Mid::OPTION)]->transform());
    m->_goTalent = Group(w, "Talent", m->_arrMid[static_cast<int>(Mid::TALENT)]->transform());
    m->_goPCSelect = Group(w, "PCSelect", mid->transform());
    m->_goModeMenu = Group(w, "ModeMenu", worldMid);

    // The carousel.
    m->_goChapterBg = UiFactory::CreateImage(w, "ChapterBg", worldMid, UiFactory::Stretch())->gameObject();
    m->_goChapterBg_Hell = UiFactory::CreateImage(w, "ChapterBg_Hell", worldMid, UiFactory::Stretch())->gameObject();
    // The chapter view is one tile wider than the screen: with the layout's margins of half the
    // screen (Init) the first tile stands centred at 0, the last at 1, and each chapter's step of
    // the bar is one tile. A drag anywhere on it moves the row (the swipe the screen reads).
    platform::GameObject* view =
        UiFactory::CreateImage(w, "ChapterView", worldMid,
                               UiRect{{0, 60}, {kTileWidth, 620}, {0, 0.5f}, {1, 0.5f}})
            ->gameObject();
    // The row grows to the right from the view's left edge, where the bar's 0 puts it.
    platform::GameObject* content = UiFactory::CreateObject(
        w, "Content", view->transform(), UiRect{{0, 0}, {0, 0}, {0, 0}, {0, 1}, {0, 0.5f}});
    m->_layout = content->AddComponent<platform::HorizontalLayoutGroup>();
    m->_layout->childAlignment = platform::TextAnchor::MiddleLeft;
    content->AddComponent<platform::ContentSizeFitter>()->horizontalFit =
        platform::ContentSizeFitter::FitMode::PreferredSize;
    m->_transContent = content;
    platform::GameObject* bar = UiFactory::CreateObject(w, "ChapterScroll", view->transform(), UiRect{{0, -320}, {1600, 20}});
    auto* scroll = bar->AddComponent<platform::Scrollbar>();
    scroll->direction = platform::Scrollbar::Direction::LeftToRight;
    m->_scrollbar = scroll;
    auto* scrollView = view->AddComponent<platform::ScrollRect>();
    scrollView->content = content->GetComponent<platform::RectTransform>();
    scrollView->vertical = false;
    scrollView->movementType = platform::ScrollRect::MovementType::Clamped;
    scrollView->SetHorizontalScrollbar(scroll);
    m->_tranDown = UiFactory::CreateObject(w, "GestureDown", worldMid, UiRect{{0, -250}, {10, 10}});
    m->_tranUp = UiFactory::CreateObject(w, "GestureUp", worldMid, UiRect{{0, 370}, {10, 10}});
    m->_txtChapterNo = Label(w, "TxtChapterNo", worldMid, 0, 420);
    m->_txtChapterName = Label(w, "TxtChapterName", worldMid, 0, 360);
    m->_txtChapterRecord = Label(w, "TxtChapterRecord", worldMid, 0, -220);
    // The arrows stand beside the centred tile, clear of the side bar (right) and the boost
    // labels and mode buttons (left).
    m->_goWorldLeftBtn =
        Bind(w, "BtnLeft", worldMid, -kArrowX, 60, m, &MainScene_World::BtnChapterMove, -1)->gameObject();
    m->_goWorldRightBtn =
        Bind(w, "BtnRight", worldMid, kArrowX, 60, m, &MainScene_World::BtnChapterMove, 1)->gameObject();
    // The normal screen's button goes to hell, the hell screen's back to normal.
    m->_goBtnModeChange =
        Bind(w, "BtnModeChange", worldMid, -820, -120, m, &MainScene_World::BtnChangeMode, qm::GameMode::HELL)
            ->gameObject();
    m->_goBtnModeChange_Hell = Bind(w, "BtnModeChange_Hell", worldMid, -820, -120, m,
                                    &MainScene_World::BtnChangeMode, qm::GameMode::NORMAL)
                                   ->gameObject();
    // Boost labels, one per boost row type.
    platform::GameObject* boosts = UiFactory::CreateObject(w, "Boosts", worldMid, UiRect{{-700, 300}, {300, 300}});
    float y = 100;
    for (qm::ConfigDataType t : {qm::ConfigDataType::COIN_BOOST, qm::ConfigDataType::MAT_BOOST, qm::ConfigDataType::EQUIP_BOOST,
                                 qm::ConfigDataType::EXP_BOOST}) {
        platform::GameObject* go = UiFactory::CreateObject(w, fmt::format("Boost_{}", static_cast<int>(t)), boosts->transform(),
                                                           UiRect{{0, y}, {300, 60}});
        auto* slot = go->AddComponent<qm::MainScene_RewardBoostSlot>();
        slot->_eType = static_cast<int32_t>(t);
        slot->_txtDesc = Label(w, "TxtDesc", go->transform(), 0, 0);
        m->_listBoostSlot.emplace_back(slot);
        y -= 70;
    }
    m->_goTest1 = Group(w, "TestObj1", worldMid);
    m->_goTest2 = Group(w, "TestObj2", worldMid);

    // ---- top bar
    platform::GameObject* tops = UiFactory::CreateObject(w, "Tops", root, UiRect{{0, 480}, {1920, 120}});
    m->_goTops = tops;
    platform::Transform* top = tops->transform();
    m->_txtUserLv = Label(w, "TxtUserLv", top, -860, 0);
    m->_imgUserXP = UiFactory::CreateImage(w, "ImgUserXP", top, UiRect{{-650, 0}, {300, 24}});
    m->_txtStamina = Label(w, "TxtStamina", top, -250, 0);
    m->_imgStaminaBar = UiFactory::CreateImage(w, "ImgStaminaBar", top, UiRect{{-250, -30}, {300, 24}});
    m->_txtStaminaTime = Label(w, "TxtStaminaTime", top, -250, -60);
    m->_txtGold = Label(w, "TxtGold", top, 250, 0);
    m->_txtCash = Label(w, "TxtCash", top, 600, 0);
    // The bar stays over the screens that keep it (the character screen's exit lies under the
    // level): its readings show, they take no taps.
    for (platform::Graphic* g : std::initializer_list<platform::Graphic*>{
             m->_txtUserLv.get(), m->_imgUserXP.get(), m->_txtStamina.get(), m->_imgStaminaBar.get(),
             m->_txtStaminaTime.get(), m->_txtGold.get(), m->_txtCash.get()})
        g->raycastTarget = false;

    // ---- the world screen's bottom panel
    platform::GameObject* bottom1 = UiFactory::CreateObject(w, "Bottom_1", root, UiRect{{0, -300}, {1920, 200}});
    m->_goBottom_1 = bottom1;
    Bind(w, "BtnGameStart", bottom1->transform(), 0, 0, m, &MainScene_World::BtnGameStart);
    m->_goModeBtn = Bind(w, "BtnMode", bottom1->transform(), 600, 0, m, &MainScene_World::BtnMode)->gameObject();
    m->_goBtnTimeReward = UiFactory::CreateButton(w, "BtnTimeReward", bottom1->transform(), UiRect{{-600, 0}, {240, 100}},
                                                  "BtnTimeReward")
                              ->gameObject();
    m->_goBtnTimeReward->SetActive(false);

    // ---- tab bar
    platform::GameObject* bottom2 = UiFactory::CreateObject(w, "Bottom_2", root, UiRect{{0, -480}, {1920, 120}});
    m->_goBottom_2 = bottom2;
    auto* anim = bottom2->AddComponent<platform::Animator>();
    anim->SetController("Animation/MainScene_TabBar");
    m->_animBtn = anim;
    platform::Transform* tabs = bottom2->transform();
    platform::Button* shop = Bind(w, "BtnShop", tabs, -760, 0, m, &MainScene_World::BtnShop, 0);
    platform::Button* equip = Bind(w, "BtnEquip", tabs, -380, 0, m, &MainScene_World::BtnEquip);
    Bind(w, "BtnWorld", tabs, 0, 0, m, &MainScene_World::BtnWorld);
    platform::Button* talent = Bind(w, "BtnCommonStat", tabs, 380, 0, m, &MainScene_World::BtnCommonStat);
    Bind(w, "BtnOption", tabs, 760, 0, m, &MainScene_World::BtnOption);
    m->_goBtnShopLock = Mark(w, "Lock", shop->transform(), 0, 0, true);
    m->_goBtnTelantLock = Mark(w, "Lock", talent->transform(), 0, 0, true);

    // ---- badges: 0 inventory, 1 idle reward, 2 package shop, 3 achievements, 4 season, 5 mail,
    // 6 shop, 7 talents, 8 log book, 9 invitations. The buttons of 2-5, 8 and 9 come with
    // their screens; their badges wait on the world screen's side bar until then.
    // The side bar: one column of buttons (each screen's own, placed by it 100 apart from +200 to
    // -300) at the right edge, right of the chapter arrows and below the top bar.
    platform::GameObject* side =
        UiFactory::CreateObject(w, "SideButtons", worldMid, UiRect{{kSideX, 100}, {240, 600}});
    platform::Transform* anchors[MainScene_World::kBadgeCount] = {
        equip->transform(), m->_goBtnTimeReward->transform(), side->transform(), side->transform(), side->transform(),
        side->transform(),  shop->transform(),                talent->transform(), side->transform(), side->transform()};
    for (int i = 0; i < MainScene_World::kBadgeCount; ++i)
        m->_arrNewBadge[i] = Mark(w, fmt::format("NewBadge_{}", i).c_str(), anchors[i], 100, 40 - 30.0f * (i % 5));
}

}  // namespace content::lobby
