/*
 * Builds the developer test screen in code: one canvas with the enemy settings panel, damage
 * meter, frame counter, services harness and lobby test menus. Small helpers make the buttons,
 * fields and pickers, and the Build functions place them and store them in the qm components that
 * do the work. User input travels from a control through a listener to a method of such a
 * component, which the listener reaches through a checked Ref. The enemy slot template must be
 * registered before the settings panel is built, and the battle managers must exist before the
 * tools look for the damage meter.
 */
#include "content/devtools/EnemyTestSceneContent.hpp"

#include <string>
#include <vector>

#include "battle/DPSManager.hpp"
#include "content/battle/GameScene.hpp"
#include "devtools/EnemyTestScene.hpp"
#include "devtools/FPSManager.hpp"
#include "devtools/MyDB.hpp"
#include "devtools/TestMenus.hpp"
#include "devtools/TestScene.hpp"
#include "foundation/GameDataDefine.hpp"
#include "platform/core/World.hpp"
#include "platform/io/Json.hpp"
#include "platform/io/Resources.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Dropdown.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/LayoutGroup.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiFactory.hpp"

namespace content::devtools {

namespace {

using platform::UiFactory;
using platform::UiRect;

// A grid of cells on the panels: column c of four (x -405, -135, 135, 405), row y.
UiRect Cell(int column, float y) { return UiRect{{-405.0f + 270.0f * static_cast<float>(column), y}, {250, 90}}; }

// Creates a button whose name is also its caption and ties it to a method of target. The argument
// types are deduced both from the method and from the values passed, so they must match exactly:
// an int parameter takes 0, but a float parameter given 0.5 would not compile.
template <typename T, typename R, typename... A>
platform::Button* Button(platform::World& w, const char* name, platform::Transform* parent, const UiRect& rect, T* target,
                         R (T::*fn)(A...), A... args) {
    platform::Button* b = UiFactory::CreateButton(w, name, parent, rect, name);
    platform::Ref<T> ref(target);
    // The Ref, the method and the arguments are copied into the listener, since the button
    // outlives this call. The target is checked at the moment of the click, so a click does
    // nothing when the Ref is empty.
    b->AddListener([ref, fn, args...] {
        if (T* t = ref.get()) (t->*fn)(args...);
    });
    return b;
}

// The background image carries the input field and receives the touches. The text stretched across
// it ignores them, otherwise it would lie in the way of the field it belongs to.
platform::InputField* Input(platform::World& w, const char* name, platform::Transform* parent, const UiRect& rect) {
    platform::Image* img = UiFactory::CreateImage(w, name, parent, rect);
    auto* field = img->gameObject()->AddComponent<platform::InputField>();
    platform::Text* text = UiFactory::CreateText(w, "Text", img->transform(), "", UiFactory::Stretch());
    text->raycastTarget = false;
    field->textComponent = text;
    return field;
}

// Has the same structure as Input, with the caption ignoring touches so that they reach the
// dropdown behind it. The option list starts empty, and the caller or the owning component has to
// fill it.
platform::Dropdown* Picker(platform::World& w, const char* name, platform::Transform* parent, const UiRect& rect) {
    platform::Image* img = UiFactory::CreateImage(w, name, parent, rect);
    auto* dropdown = img->gameObject()->AddComponent<platform::Dropdown>();
    platform::Text* caption = UiFactory::CreateText(w, "Label", img->transform(), "", UiFactory::Stretch());
    caption->raycastTarget = false;
    dropdown->captionText = caption;
    return dropdown;
}

// Labels take no touches, so one that overlaps a button does not block it. The text is taken by
// value and moved on, which allows literals, temporaries and no text at all.
platform::Text* Label(platform::World& w, const char* name, platform::Transform* parent, const UiRect& rect,
                      std::string text = {}) {
    platform::Text* t = UiFactory::CreateText(w, name, parent, std::move(text), rect);
    t->raycastTarget = false;
    return t;
}

platform::GameObject* Panel(platform::World& w, const char* name, platform::Transform* parent) {
    // A full-screen backing that keeps touches from the battle below.
    return UiFactory::CreateImage(w, name, parent, UiFactory::Stretch())->gameObject();
}

// Makes one entry of the enemy list. The button, the slot component and the click target are all
// on the same object, so an instance needs no wiring from outside.
platform::GameObject* BuildEnemySlot(platform::World& w, platform::Transform* parent) {
    platform::Button* b = UiFactory::CreateButton(w, kEnemySlotTemplate, parent, UiRect{{0, 0}, {240, 56}}, " ");
    auto* slot = b->gameObject()->AddComponent<qm::EnemyTestSettingUI_EnemySlot>();
    // Relies on CreateButton naming its caption child Text. The result of the lookup is used
    // directly, so a change to that name must be made here as well.
    slot->_textName = b->transform()->Find("Text")->gameObject()->GetComponent<platform::Text>();
    platform::Ref<qm::EnemyTestSettingUI_EnemySlot> ref(slot);
    b->AddListener([ref] {
        if (auto* s = ref.get()) s->BtnSlot();
    });
    return b->gameObject();
}

// [SECTION] the enemy test panel and the meter

void BuildSettingPanel(platform::World& w, platform::Transform* root, qm::EnemyTestScene& scene) {
    // The backing image, the settings component and all the controls share this one object, so
    // hiding it hides the whole panel. The scene receives the component, through which it can open
    // and close it.
    platform::GameObject* panel = Panel(w, "SettingUI", root);
    platform::Transform* p = panel->transform();
    auto* ui = panel->AddComponent<qm::EnemyTestSettingUI>();
    scene._scrSettingUI = ui;
    // The panel is given the template's name besides the sample slot below, so it can create
    // further entries itself.
    ui->_strSlotTemplate = kEnemySlotTemplate;
    ui->_textSeletedEnemy = Label(w, "TxtSelectedEnemy", p, UiRect{{-270, 860}, {500, 80}}, "-");
    ui->_textMapName = Label(w, "TxtMapName", p, UiRect{{270, 860}, {500, 80}}, "");

    // Rows are 120 apart with cells 90 high, which leaves a gap of 30. Columns are 270 apart with
    // cells 250 wide, which leaves 20. A new control should take a free cell of this grid to keep
    // clear of its neighbours.
    Button(w, "BtnShowEnemyList", p, Cell(0, 740), ui, &qm::EnemyTestSettingUI::BtnShowEnemyList);
    ui->_ifHP = Input(w, "InputHP", p, Cell(1, 740));
    ui->_ifATK = Input(w, "InputATK", p, Cell(2, 740));
    Button(w, "BtnCreateEnemy", p, Cell(3, 740), ui, &qm::EnemyTestSettingUI::BtnCreateEnemy);
    Button(w, "BtnEnemyReset", p, Cell(0, 620), ui, &qm::EnemyTestSettingUI::BtnEnemyReset);
    Button(w, "BtnDestroyAllEnemy", p, Cell(1, 620), ui, &qm::EnemyTestSettingUI::BtnDestroyAllEnemy);
    // Both map buttons call the same method, and the bound number gives the direction: 0 for the
    // previous map, 1 for the next.
    Button(w, "BtnMapPrev", p, Cell(2, 620), ui, &qm::EnemyTestSettingUI::BtnMapChange, 0);
    Button(w, "BtnMapNext", p, Cell(3, 620), ui, &qm::EnemyTestSettingUI::BtnMapChange, 1);

    // Seven fields for the player's values, followed by the button that applies them. The fields
    // have no listeners of their own, so typing alone changes nothing until BtnSetPlayer reads
    // them.
    ui->_ifPlayerHP = Input(w, "InputPlayerHP", p, Cell(0, 500));
    ui->_ifPlayerATK = Input(w, "InputPlayerATK", p, Cell(1, 500));
    ui->_ifPlayerATKS = Input(w, "InputPlayerATKS", p, Cell(2, 500));
    ui->_ifPlayerMoveSpeed = Input(w, "InputPlayerMoveSpeed", p, Cell(3, 500));
    ui->_ifPlayerDRRate = Input(w, "InputPlayerDRRate", p, Cell(0, 380));
    ui->_ifPlayerCriCh = Input(w, "InputPlayerCriCh", p, Cell(1, 380));
    ui->_ifPlayerDodCh = Input(w, "InputPlayerDodCh", p, Cell(2, 380));
    Button(w, "BtnSetPlayer", p, Cell(3, 380), ui, &qm::EnemyTestSettingUI::BtnSetPlayer);
    Button(w, "BtnResetPlayer", p, Cell(0, 260), ui, &qm::EnemyTestSettingUI::BtnResetPlayer);
    Button(w, "BtnRelic", p, Cell(1, 260), ui, &qm::EnemyTestSettingUI::BtnRelic);
    ui->_ifSearch = Input(w, "InputSearch", p, Cell(2, 260));
    Button(w, "BtnExit", p, Cell(3, 260), ui, &qm::EnemyTestSettingUI::BtnExit);
    Button(w, "BtnDPS", p, Cell(0, 140), ui, &qm::EnemyTestSettingUI::BtnDPS);
    Button(w, "BtnDPSStart", p, Cell(1, 140), ui, &qm::EnemyTestSettingUI::BtnDPSStart);
    Button(w, "BtnDPSStop", p, Cell(2, 140), ui, &qm::EnemyTestSettingUI::BtnDPSStop);

    // The list covers the lower half of the panel, four entries a row.
    platform::GameObject* list = UiFactory::CreateImage(w, "SlotList", p, UiRect{{0, -480}, {1040, 860}})->gameObject();
    platform::GameObject* slots = UiFactory::CreateObject(w, "Slots", list->transform(), UiFactory::Stretch());
    auto* grid = slots->AddComponent<platform::GridLayoutGroup>();
    grid->cellSize = {250, 56};
    grid->spacing = {8, 8};
    grid->constraint = platform::GridLayoutGroup::Constraint::FixedColumnCount;
    // Four cells of 250 with three gaps of 8 make 1024, which fits into the list's width of 1040.
    // A fifth column would not fit at this cell size.
    grid->constraintCount = 4;
    ui->_goSlotList = list;
    ui->_transEnemySlotParent = slots;
    // Needs the slot template to be registered already, because the new object is used without a
    // check. It is renamed so that it can be told from the entries made later, and handed to the
    // panel as its sample slot.
    platform::GameObject* shown = w.Instantiate(kEnemySlotTemplate, slots->transform());
    shown->SetName("SlotTemplate");
    ui->_slot = shown->GetComponent<qm::EnemyTestSettingUI_EnemySlot>();
}

void BuildMeterPanel(platform::World& w, platform::Transform* root, qm::DPSManager& meter) {
    // The old panel is remembered before _goParent is overwritten and destroyed only at the end,
    // when every text field of the meter already points at the new labels. Destroying it first
    // would leave the meter holding dead texts in between. A meter without a panel simply gets its
    // first one.
    platform::GameObject* old = meter._goParent.get();
    platform::GameObject* panel = UiFactory::CreateImage(w, "DPSPanel", root, UiRect{{-300, -700}, {460, 400}})->gameObject();
    // The meter lies over the running battle, so it must let touches through, unlike the
    // full-screen panels.
    panel->GetComponent<platform::Image>()->raycastTarget = false;
    platform::Transform* p = panel->transform();
    // Values stand in two columns, the current run at -110 and the previous one at 110, in rows 70
    // apart from 90 down to -120. They start at 0 so the panel reads sensibly before the first
    // measurement.
    auto label = [&](const char* name, float x, float y) { return Label(w, name, p, UiRect{{x, y}, {200, 60}}, "0"); };
    Label(w, "Now", p, UiRect{{-110, 160}, {200, 60}}, "now");
    Label(w, "Before", p, UiRect{{110, 160}, {200, 60}}, "before");
    meter._txtDamageTime = label("TxtDamageTime", -110, 90);
    meter._txtDamageTimeBefore = label("TxtDamageTimeBefore", 110, 90);
    meter._txtDamage = label("TxtDamage", -110, 20);
    meter._txtDamageBefore = label("TxtDamageBefore", 110, 20);
    meter._txtRelicDamage = label("TxtRelicDamage", -110, -50);
    meter._txtRelicDamageBefore = label("TxtRelicDamageBefore", 110, -50);
    meter._txtSkillDamage = label("TxtSkillDamage", -110, -120);
    meter._txtSkillDamageBefore = label("TxtSkillDamageBefore", 110, -120);
    meter._goParent = panel;
    if (old) w.Destroy(old);
}

// [SECTION] the lobby test host

void BuildTestHost(platform::World& w, platform::Transform* root) {
    // The host lives on its own object outside the canvas, so it keeps working whichever panel is
    // shown or hidden. It receives the menu and, at the end, the four test components.
    auto* host = w.CreateObject("TestHost")->AddComponent<qm::MainScene>();
    Button(w, "BtnTestMenu", root, UiRect{{405, 740}, {250, 90}}, host, &qm::MainScene::BtnTestMenu);
    platform::GameObject* menu = Panel(w, "TestMenu", root);
    host->_goTestMenu = menu;
    platform::Transform* m = menu->transform();
    Button(w, "BtnEquip", m, Cell(0, 860), host, &qm::MainScene::BtnEquip);
    Button(w, "BtnPlayer", m, Cell(1, 860), host, &qm::MainScene::BtnPlayer);
    Button(w, "BtnRelic", m, Cell(2, 860), host, &qm::MainScene::BtnRelic);
    Button(w, "BtnEnemy", m, Cell(3, 860), host, &qm::MainScene::BtnEnemy);
    Button(w, "BtnTestMenuExit", m, Cell(3, 740), host, &qm::MainScene::BtnTestMenuExit);

    // Makes a hidden panel below the menu and records it in the given component. The component
    // itself sits on the menu object and not on its panel, so hiding a panel does not switch off
    // the code that shows it again. The parameter is generic because the four component types
    // share only the _goPanel field.
    auto panel = [&](const char* name, auto* component) {
        platform::GameObject* go = UiFactory::CreateObject(w, name, m, UiRect{{0, -100}, {1080, 1500}});
        component->_goPanel = go;
        go->SetActive(false);
        return go->transform();
    };
    auto* equip = menu->AddComponent<qm::TestMenu_Equip>();
    platform::Transform* e = panel("Equip", equip);
    const std::vector<std::string> groups{"1", "2", "3", "4", "5"};
    // Pickers and handlers are parallel arrays: index 0 is the weapon in both, index 3 the ring. A
    // change in the order of one must be made in the other, or a picker would drive the wrong
    // equipment.
    platform::Dropdown* pickers[4] = {Picker(w, "Weapon", e, Cell(0, 600)), Picker(w, "Armor", e, Cell(1, 600)),
                                      Picker(w, "Hat", e, Cell(2, 600)), Picker(w, "Ring", e, Cell(3, 600))};
    void (qm::TestMenu_Equip::*handlers[4])(int) = {&qm::TestMenu_Equip::Dropdown_WeaponGruop,
                                                    &qm::TestMenu_Equip::Dropdown_ArmorGruop,
                                                    &qm::TestMenu_Equip::Dropdown_HatGruop,
                                                    &qm::TestMenu_Equip::Dropdown_RingGruop};
    platform::Ref<qm::TestMenu_Equip> equipRef(equip);
    for (int i = 0; i < 4; ++i) {
        pickers[i]->AddOptions(groups);
        // The method pointer is copied out of the local array, which no longer exists when the
        // listener runs.
        auto fn = handlers[i];
        pickers[i]->onValueChanged.AddListener([equipRef, fn](int v) {
            if (auto* t = equipRef.get()) (t->*fn)(v);
        });
    }

    auto* player = menu->AddComponent<qm::TestMenu_Player>();
    platform::Transform* pl = panel("Player", player);
    platform::Dropdown* characters = Picker(w, "Character", pl, Cell(0, 600));
    // The captions are not in ascending order, and the listener passes on only a number and no
    // caption. Check how DropdownSelect maps that number before reordering or inserting an entry.
    characters->AddOptions(std::vector<std::string>{"-1", "10002", "10004", "10005", "10003", "10001"});
    platform::Ref<qm::TestMenu_Player> playerRef(player);
    characters->onValueChanged.AddListener([playerRef](int v) {
        if (auto* t = playerRef.get()) t->DropdownSelect(v);
    });
    player->_inputPlayerData = Input(w, "InputCharacterNo", pl, Cell(1, 600));
    // The typed text is dropped, because OnSubmit takes no argument. The field is stored in
    // _inputPlayerData, where the component can read it.
    player->_inputPlayerData->onEndEdit.AddListener([playerRef](const std::string&) {
        if (auto* t = playerRef.get()) t->OnSubmit();
    });
    platform::InputField* dmg = Input(w, "InputTestDmg", pl, Cell(2, 600));
    // This field and the health field after it are not stored in the component, so their text
    // reaches it only as the listener's argument.
    dmg->onEndEdit.AddListener([playerRef](const std::string& s) {
        if (auto* t = playerRef.get()) t->TestDmg(s);
    });
    platform::InputField* hp = Input(w, "InputTestHp", pl, Cell(3, 600));
    hp->onEndEdit.AddListener([playerRef](const std::string& s) {
        if (auto* t = playerRef.get()) t->TestHp(s);
    });
    player->_textPlayerNormalData = Label(w, "TxtPlayerData", pl, UiRect{{0, 200}, {1000, 500}});

    auto* relic = menu->AddComponent<qm::TestMenu_Relic>();
    platform::Transform* r = panel("Relic", relic);
    // Both relic pickers are left without options here, so the component has to fill them before
    // there is anything to choose.
    relic->_dropdown = Picker(w, "RelicPicker", r, Cell(0, 600));
    relic->_dropdown_delete = Picker(w, "RelicDelete", r, Cell(1, 600));
    relic->_textDesc = Label(w, "TxtDesc", r, UiRect{{0, 300}, {1000, 300}});
    platform::Ref<qm::TestMenu_Relic> relicRef(relic);
    relic->_dropdown->onValueChanged.AddListener([relicRef](int v) {
        if (auto* t = relicRef.get()) t->DropdownRelic(v);
    });
    relic->_dropdown_delete->onValueChanged.AddListener([relicRef](int v) {
        if (auto* t = relicRef.get()) t->DropdownRelic_Delete(v);
    });

    auto* enemy = menu->AddComponent<qm::TestMenu_Enemy>();
    platform::Transform* en = panel("Enemy", enemy);
    // The picker chooses which value to edit, the field holds its new content and the label shows
    // its name. Ending an edit calls InputVariValue, while saving is a separate step on the
    // button.
    enemy->_dropDown = Picker(w, "ValuePicker", en, Cell(0, 600));
    enemy->_inputEnemyDataValue = Input(w, "InputValue", en, Cell(1, 600));
    enemy->_textEnemyVariName = Label(w, "TxtValueName", en, UiRect{{0, 450}, {1000, 80}});
    Button(w, "BtnSaveEnemyData", en, Cell(3, 600), enemy, &qm::TestMenu_Enemy::SaveEnemyData);
    platform::Ref<qm::TestMenu_Enemy> enemyRef(enemy);
    enemy->_dropDown->onValueChanged.AddListener([enemyRef](int v) {
        if (auto* t = enemyRef.get()) t->Select(v);
    });
    enemy->_inputEnemyDataValue->onEndEdit.AddListener([enemyRef](const std::string&) {
        if (auto* t = enemyRef.get()) t->InputVariValue();
    });
    // The panel's own record: a mid-sized slime.
    enemy->_inputData.HP = 100;
    enemy->_inputData.At = 10;
    enemy->_inputData.Move_Speed = 2;

    // The equipment component is entered twice, so the host's inventory calls and equipment calls
    // reach the same object.
    host->_scrEquip = equip;
    host->_scrInven = equip;
    host->_scrPlayer = player;
    host->_scrRelic = relic;
    host->_scrEnemy = enemy;
}

// [SECTION] the services harness, the frame counter and the database test

void BuildServiceHarness(platform::World& w, platform::Transform* root) {
    // The harness component and its two tabs hang below one stretched object. Nothing is loaded
    // from the network here; the functions only run when their buttons are pressed or an address
    // is picked.
    platform::GameObject* harness = UiFactory::CreateObject(w, "ServiceTest", root, UiFactory::Stretch());
    auto* test = harness->AddComponent<qm::TestScene>();
    platform::Transform* h = harness->transform();
    // Both tabs have the same rectangle, so only one is meant to be seen at a time. The order
    // counts: index 0 is the web tab and index 1 the services tab, and the two lines after the
    // loop depend on it.
    for (int i = 0; i < 2; ++i) {
        platform::GameObject* tab = UiFactory::CreateObject(w, i == 0 ? "TabWeb" : "TabServices", h, UiRect{{0, -860}, {1080, 200}});
        test->_goTabs.emplace_back(tab);
    }
    platform::Transform* web = test->_goTabs[0]->transform();
    platform::Transform* services = test->_goTabs[1]->transform();
    // Positions inside a tab are relative to that tab, so Cell(0, 0) lies on the tab's own middle
    // line and not on that of the screen.
    test->_dropDown = Picker(w, "UrlList", web, Cell(0, 0));
    test->_inputUrl = Input(w, "InputUrl", web, Cell(1, 0));
    Button(w, "BtnOpenUrl", web, Cell(2, 0), test, &qm::TestScene::BtnOpenUrl);
    Button(w, "BtnSendServer", web, Cell(3, 0), test, &qm::TestScene::BtnSendServer);
    Button(w, "BtnLoadAd", services, Cell(0, 0), test, &qm::TestScene::BtnLoadAd);
    Button(w, "BtnShowAd", services, Cell(1, 0), test, &qm::TestScene::BtnShowAd);
    Button(w, "BtnPushLocal", services, Cell(2, 0), test, &qm::TestScene::BtnPushLocal);
    Button(w, "BtnShare", services, Cell(3, 0), test, &qm::TestScene::BtnShare);
    platform::GameObject* log = UiFactory::CreateImage(w, "Log", h, UiRect{{0, -620}, {1000, 200}})->gameObject();
    test->_goLog = log;
    test->_log = Label(w, "TxtLog", log->transform(), UiFactory::Stretch());
    Button(w, "BtnLogBg", log->transform(), UiRect{{440, 60}, {100, 60}}, test, &qm::TestScene::BtnLobBg);

    // Addresses: the settings' pages, then the two game-server options (3 and 4).
    auto settings = w.Get<platform::Resources>().LoadText("Settings/devtools.json");
    auto json = settings ? platform::ParseJson(*settings) : std::nullopt;
    std::vector<std::string> urls;
    // The root must be an object before its keys are read, because value() throws on any other
    // kind of JSON. A missing test_urls key counts as an empty list, and entries that are not
    // strings are skipped: a list of "a", 5 and "b" yields two options.
    if (json && json->is_object()) {
        for (const auto& u : json->value("test_urls", platform::Json::array()))
            if (u.is_string()) urls.push_back(u.get<std::string>());
        test->_strShareUrl = json->value("share_test_url", std::string());
    }
    test->_dropDown->AddOptions(urls);
    platform::Ref<qm::TestScene> ref(test);
    // The chosen number is ignored here, since BtnDropDownList takes no argument and the component
    // already holds the dropdown.
    test->_dropDown->onValueChanged.AddListener([ref](int) {
        if (auto* t = ref.get()) t->BtnDropDownList();
    });
}

void BuildFrameCounter(platform::World& w, platform::Transform* root) {
    platform::Text* label = Label(w, "FPS", root, UiRect{{-470, 900}, {120, 60}}, "00");
    // The counter is given no reference to the label and is therefore placed on the label's own
    // object, where it can find the text.
    label->gameObject()->AddComponent<qm::FPSManager>();
}

}  // namespace

// Must run before AddEnemyTestTools, which creates a slot from this template while it builds the
// settings panel.
void RegisterDevToolTemplates(platform::World& world) { world.RegisterTemplate(kEnemySlotTemplate, BuildEnemySlot); }

// The order matters: the account comes before the battle that may read it, and the battle managers
// come before the tools, which search the world for the damage meter only once.
void BuildEnemyTestScene(platform::World& w, platform::Scene&) {
    content::battle::EnsureDevelopmentAccount(w);
    content::battle::AddBattleManagers(w);
    AddEnemyTestTools(w);
}

// Can be called by itself on a world that already has its battle, and returns the scene component
// so that the caller can drive the tools.
qm::EnemyTestScene* AddEnemyTestTools(platform::World& w) {
    platform::GameObject* rootObject = w.CreateObject("EnemyTestScene");
    auto* scene = rootObject->AddComponent<qm::EnemyTestScene>();
    rootObject->AddComponent<qm::EnemyTestSetting>();
    platform::Canvas* canvas = UiFactory::CreateCanvas(w, "TestCanvas");
    // Canvases with a higher order are drawn later, so the tools stay above any battle canvas with
    // an order below 50.
    canvas->sortingOrder = 50;
    platform::Transform* root = canvas->transform();
    Button(w, "BtnSettingUI", root, UiRect{{405, 860}, {250, 90}}, scene, &qm::EnemyTestScene::BtnSettingUI);
    // The flag includes inactive objects, so a meter that is currently hidden is found too.
    // Without a meter no panel is built and _scrDPSManager stays unset, while the other tools are
    // still created.
    if (auto* meter = w.FindObjectOfType<qm::DPSManager>(true)) {
        BuildMeterPanel(w, root, *meter);
        scene->_scrDPSManager = meter;
    }
    BuildFrameCounter(w, root);
    BuildServiceHarness(w, root);
    BuildTestHost(w, root);
    BuildSettingPanel(w, root, *scene);

    w.CreateObject("MyDB")->AddComponent<qm::MyDB>();
    return scene;
}

}  // namespace content::devtools
