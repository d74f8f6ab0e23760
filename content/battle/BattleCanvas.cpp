/*
 * Builds the battle's interface in code and stores the parts in the fields of the UI manager and
 * the popup manager, which drive them afterwards. BuildBattleInterface is the entry point: it
 * makes sure the needed data and templates exist, then fills separate canvases for the display,
 * the popups, the shopkeepers' popups and the limit warning. The builders share small helpers for
 * labels, full-size groups and buttons bound to a method. Both managers are passed by reference
 * and must exist before the call.
 */
#include "content/battle/BattleCanvas.hpp"
#include "content/battle/NpcPopupContent.hpp"
#include "content/abilities/Register.hpp"

#include <string>

#include "abilities/RelicIconButton.hpp"
#include "abilities/RelicPopups.hpp"
#include "battle_ui/PopupFinish.hpp"
#include "battle_ui/PopupFinish_Item.hpp"
#include "battle_ui/PopupManager.hpp"
#include "battle_ui/PopupPause.hpp"
#include "battle_ui/PopupRevive.hpp"
#include "battle_ui/PopupStartReward.hpp"
#include "battle_ui/PopupStartReward_TimeAttack.hpp"
#include "foundation/lookups/ModeDataManager.hpp"
#include "battle_ui/UIManager.hpp"
#include "foundation/core/PopupNormal.hpp"
#include "foundation/core/TimeManager.hpp"
#include "lobby/MainScene_ItemSlot_Common.hpp"
#include "online/services/AdManager.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiFactory.hpp"

namespace content::battle {

namespace {

using platform::UiFactory;
using platform::UiRect;

constexpr int kRewardSlots = 6;

// Labels share one box of 300 by 60; only place and starting text vary. Text that needs another
// size is created directly, as the relic description does.
platform::Text* Label(platform::World& w, const char* name, platform::Transform* parent, float x, float y,
                      std::string text = "") {
    return UiFactory::CreateText(w, name, parent, std::move(text), UiRect{{x, y}, {300, 60}});
}

// A group stretches over its parent, so positions inside it mean the same as positions in the
// parent, and a whole set of parts can be switched with one object.
platform::GameObject* Group(platform::World& w, const char* name, platform::Transform* parent) {
    return UiFactory::CreateObject(w, name, parent, UiFactory::Stretch());
}

// T is deduced from both the target and the method, so the two must name the same class. A method
// inherited from a base needs the target cast to that base first, as the results popups do. The
// method takes no arguments and returns nothing.
template <typename T>
platform::Button* Bind(platform::World& w, const char* name, platform::Transform* parent, float x, float y, T* target,
                       void (T::*fn)()) {
    platform::Button* b = UiFactory::CreateButton(w, name, parent, UiRect{{x, y}, {240, 100}}, name);
    // The listener keeps a Ref instead of the raw pointer, so a press after the target is gone
    // does nothing.
    platform::Ref<T> ref(target);
    b->AddListener([ref, fn] {
        if (T* t = ref.get()) (t->*fn)();
    });
    return b;
}

void BuildHud(platform::World& w, qm::UIManager& ui) {
    platform::Transform* root = UiFactory::CreateCanvas(w, "HudCanvas")->transform();
    // The texts about stage, map, wave, time and monster count hang under this group and vanish
    // with it. The dropped gold, the relic gauge and the pause button are attached to the canvas
    // root and stay.
    platform::GameObject* wave = Group(w, "WaveParent", root);
    ui._goWaveParent = wave;
    ui._textStageNum = Label(w, "TxtStageNum", wave->transform(), -800, 480);
    ui._textMapNum = Label(w, "TxtMapNum", wave->transform(), -500, 480);
    // This image and the next one take the same rectangle, as two alternatives for one spot. Both
    // are created active, so choosing between them is left to the manager.
    ui._goInstant = UiFactory::CreateImage(w, "Instant", wave->transform(), UiRect{{-300, 480}, {60, 60}})->gameObject();
    ui._goWave = UiFactory::CreateImage(w, "Wave", wave->transform(), UiRect{{-300, 480}, {60, 60}})->gameObject();
    ui._textWaveNo = Label(w, "TxtWaveNo", wave->transform(), 0, 480);
    ui._textRemainTime = Label(w, "TxtRemainTime", wave->transform(), 200, 480);
    ui._txtMonsterCount = Label(w, "TxtMonsterCount", wave->transform(), 400, 480);
    ui._textDropGold = Label(w, "TxtDropGold", root, 800, 480);
    auto* gage = UiFactory::CreateImage(w, "RelicExpGage", root, UiRect{{0, 420}, {800, 20}});
    // The gauge component sits on the very image it fills, so the bar moves and hides as one
    // object.
    auto* gageUi = gage->gameObject()->AddComponent<qm::GageUI>();
    gageUi->_imgGage = gage;
    ui._scrRelicExpGage = gageUi;
    ui._transRelicIconParents = UiFactory::CreateObject(w, "RelicIcons", root, UiRect{{0, 360}, {800, 64}});
    ui._goUseSkillEffect = UiFactory::CreateImage(w, "UseSkillEffect", root, UiFactory::Stretch())->gameObject();
    platform::GameObject* playTime = UiFactory::CreateObject(w, "PlayTime", root, UiRect{{0, 300}, {300, 60}});
    ui._goPlayTime = playTime;
    ui._textPlayTime = Label(w, "TxtPlayTime", playTime->transform(), 0, 0, "00:00.00");
    ui._textTimeScale = Label(w, "TxtTimeScale", root, 800, -480);
    // The time manager gets its text only if it already exists at this point; one created later is
    // not linked here.
    if (auto* time = qm::TimeManager::_this.get()) time->_textTimeScale = ui._textTimeScale;
    ui._goTestObj = UiFactory::CreateObject(w, "TestObj", root);
    // The soul bar and its effect share this parent, so they can be moved or hidden together.
    platform::GameObject* soul = UiFactory::CreateObject(w, "SoulBarGroup", root, UiRect{{0, 250}, {600, 20}});
    ui._imgDropSoulBar = UiFactory::CreateImage(w, "SoulBar", soul->transform(), UiRect{{0, 0}, {600, 20}});
    ui._goBossHpBarEffect = UiFactory::CreateImage(w, "SoulBarEffect", soul->transform())->gameObject();
    platform::GameObject* boss = UiFactory::CreateObject(w, "BossHpBar", root, UiRect{{0, 200}, {1000, 40}});
    auto* bar = boss->AddComponent<qm::BossHpBar>();
    // The delay bar is created first and has the same rectangle, so the health bar covers it. When
    // health drops, the part of the delay bar that has not yet followed shows behind it.
    bar->_imgHpDelayBar = UiFactory::CreateImage(w, "DelayBar", boss->transform(), UiRect{{0, 0}, {1000, 40}});
    bar->_imgHpBar = UiFactory::CreateImage(w, "HpBar", boss->transform(), UiRect{{0, 0}, {1000, 40}});
    ui._scrBossHpBar = bar;
    Bind(w, "BtnPause", root, 880, 400, &ui, &qm::UIManager::ButtonPause);

    // The developer stat panel: hidden; its texts keep these values until its routine fills them.
    platform::GameObject* info = UiFactory::CreateObject(w, "InfoTest", root, UiRect{{300, -300}, {400, 1000}});
    ui._goInfoTest = info;
    // The array holds the addresses of the manager's fields, so the loop below can create a label
    // and store it in one step. Its order is the order of the rows from top to bottom.
    platform::Ref<platform::Text>* texts[] = {
        &ui._txtAt,          &ui._txtAtRate,           &ui._txtAts,           &ui._txtAtsRate,       &ui._txtDRRate,
        &ui._txtCriChance,   &ui._txtDodgeChance,      &ui._txtHpMax,         &ui._txtHpRate,        &ui._txtHealRate,
        &ui._txtMoveSpeedRate, &ui._txtExpRate,        &ui._txtGoldRate,      &ui._txtDamageRate,    &ui._txtEnemyDamageRate,
        &ui._txtHeadShotChance, &ui._txtBloodsuckingRate, &ui._txtSkillCoolTimeRate, &ui._txtSkillAtRate, &ui._txtRelic};
    float y = 450;
    // Twenty rows start at 450 and step down by 45, so the last one is at 450 - 19 * 45 = -405,
    // still inside the panel's height of 1000. Further fields would need that room checked again.
    for (auto* text : texts) {
        *text = Label(w, "Value", info->transform(), 0, y, "-");
        y -= 45;
    }
    info->SetActive(false);
}

// Builds the pause popup and the two relic popups that go with it. The relic information and the
// description are hidden here, while the pause group is left active.
void BuildPause(platform::World& w, platform::Transform* canvas, qm::PopupManager& popups) {
    platform::GameObject* go = Group(w, "PopupPause", canvas);
    auto* pause = go->AddComponent<qm::PopupPause>();
    pause->_rectContent = UiFactory::CreateObject(w, "Content", go->transform(), UiRect{{0, 200}, {900, 300}});
    Bind(w, "BtnContinue", go->transform(), 0, -300, pause, &qm::PopupPause::Continue);
    pause->_goHomeBtn = Bind(w, "BtnHome", go->transform(), -300, -300, pause, &qm::PopupPause::BtnHome)->gameObject();
    // The sound buttons each carry an Off image as a child, so the mark keeps its place on the
    // button. The popup gets only the image, since the button's action is already bound.
    auto* bgm = Bind(w, "BtnBGM", go->transform(), -150, -100, pause, &qm::PopupPause::BtnSoundBgm);
    pause->_goBtnBGM_Off = UiFactory::CreateImage(w, "Off", bgm->transform())->gameObject();
    auto* sfx = Bind(w, "BtnSFX", go->transform(), 150, -100, pause, &qm::PopupPause::BtnSoundSFX);
    pause->_goBtnSFX_Off = UiFactory::CreateImage(w, "Off", sfx->transform())->gameObject();
    popups._scrPopupPause = pause;

    // The information on one owned relic, opened from the pause's list, and the description overlay.
    platform::GameObject* infoGo = Group(w, "PopupRelicInfomation", canvas);
    auto* info = infoGo->AddComponent<qm::PopupRelicInfomation>();
    // If the card template gives no object, the popup is still built and registered, but its card
    // field stays empty.
    if (platform::GameObject* card = w.Instantiate("RelicIconButton", infoGo->transform())) {
        card->SetName("Relic");
        info->_relic = card->GetComponent<qm::RelicIconButton>();
    }
    Bind(w, "BtnClose", infoGo->transform(), 0, -300, info, &qm::PopupRelicInfomation::Exit);
    infoGo->SetActive(false);
    popups._scrRelicInfomation = info;
    // Created after the information popup on the same canvas, so it is drawn over it.
    platform::GameObject* descGo = Group(w, "PopupRelicDescription", canvas);
    auto* desc = descGo->AddComponent<qm::PopupRelicDescription>();
    desc->_txtDesc = UiFactory::CreateText(w, "TxtDesc", descGo->transform(), "", UiRect{{0, 0}, {800, 200}});
    descGo->SetActive(false);
    popups._scrPopupRelicDesc = desc;
}

// One drop slot of the results: the item's picture on a frame, and a count for materials.
platform::GameObject* BuildDropSlot(platform::World& w, platform::Transform* parent) {
    // The root is the frame image itself, and the component sits on it. The count box at (30,
    // -40), 60 by 40, covers 0 to 60 across and -60 to -20 down, which is the lower right corner
    // of the 120 square.
    auto* bg = UiFactory::CreateImage(w, "PopupFinish_Item", parent, UiRect{{0, 0}, {120, 120}});
    auto* item = bg->gameObject()->AddComponent<qm::PopupFinish_Item>();
    item->_imgBg = bg;
    item->_imgIcon = UiFactory::CreateImage(w, "Icon", bg->transform(), UiRect{{0, 0}, {100, 100}});
    item->_txtCount = UiFactory::CreateText(w, "Count", bg->transform(), "", UiRect{{30, -40}, {60, 40}});
    return bg->gameObject();
}

// Fills the level, experience and content fields that the results popups inherit from their common
// base. The parent decides what the parts hide with: the normal result puts them in its Result
// group, the other two directly in the popup.
void ExpBar(platform::World& w, qm::PopupFinishBase& p, platform::Transform* parent) {
    p._txtLv = Label(w, "TxtLv", parent, -450, -150);
    p._imgExpBar = UiFactory::CreateImage(w, "ExpBar", parent, UiRect{{0, -150}, {700, 30}});
    p._rectContent = UiFactory::CreateObject(w, "Content", parent, UiRect{{0, 0}, {900, 200}});
}

// Returns the slots from left to right, so an index in the list is also the position on screen.
std::vector<platform::Ref<qm::RewardSlotView>> Slots(platform::World& w, platform::Transform* parent) {
    std::vector<platform::Ref<qm::RewardSlotView>> list;
    platform::GameObject* slots = UiFactory::CreateObject(w, "Slots", parent, UiRect{{0, 100}, {900, 120}});
    for (int i = 0; i < kRewardSlots; ++i) {
        const std::string name = "Slot" + std::to_string(i);
        // The centres run from -375 for slot 0 to -375 + 150 * 5 = 375 for slot 5. With a width of
        // 120 that leaves gaps of 30, and the outer edges at ±435 stay inside the row's 900. A
        // different kRewardSlots would need a new start value to stay centred.
        auto* bg = UiFactory::CreateImage(w, name, slots->transform(), UiRect{{-375.0f + 150.0f * i, 0}, {120, 120}});
        auto* slot = bg->gameObject()->AddComponent<qm::MainScene_ItemSlot_Common>();
        slot->_imgBg = bg;
        slot->_imgIcon = UiFactory::CreateImage(w, "Icon", bg->transform(), UiRect{{0, 0}, {100, 100}});
        slot->_txtContent = UiFactory::CreateText(w, "Content", bg->transform(), "", UiRect{{0, -40}, {120, 40}});
        list.emplace_back(slot);
    }
    return list;
}

// The two ways on when the end-of-run save is refused; hidden until then.
void SaveRefused(platform::World& w, qm::PopupFinishBase& p, platform::Transform* parent) {
    // At y -450 and 100 high, these buttons cover -500 to -400, directly under the exit button's
    // -400 to -300, so the two rows do not overlap.
    platform::GameObject* go = Group(w, "SaveRefused", parent);
    Bind(w, "BtnRetry", go->transform(), -200, -450, &p, &qm::PopupFinishBase::RetrySave);
    Bind(w, "BtnLobby", go->transform(), 200, -450, &p, &qm::PopupFinishBase::ReturnLobby);
    go->SetActive(false);
    p._goSaveRefused = go;
}

// Builds one results popup for each kind of run: normal, daily and time attack. Each has its own
// layout and its own field in the popup manager, but leaving, retrying the save and the experience
// bar all go through the shared base class.
void BuildResults(platform::World& w, platform::Transform* canvas, qm::PopupManager& popups) {
    {
        platform::GameObject* go = Group(w, "PopupFinish", canvas);
        auto* p = go->AddComponent<qm::PopupFinish>();
        p->_goTitle = Label(w, "Title", go->transform(), 0, 400, "CLEAR")->gameObject();
        platform::GameObject* result = Group(w, "Result", go->transform());
        p->_goResult = result;
        p->_txtChapter = Label(w, "TxtChapter", result->transform(), -300, 300);
        p->_txtStage = Label(w, "TxtStage", result->transform(), 0, 300);
        p->_txtGoldAmount = Label(w, "TxtGold", result->transform(), -300, 200);
        p->_txtCashAmount = Label(w, "TxtCash", result->transform(), 300, 200);
        ExpBar(w, *p, result->transform());
        p->_goHellMode = Label(w, "HellMode", go->transform(), 0, 450, "HELL")->gameObject();
        // The unlock notice and the result are sibling groups, so one can be shown without the
        // other. Each has its own button in the same place, and both lead to Exit, so the player
        // can leave from either.
        platform::GameObject* unlock = Group(w, "RelicUnlock", go->transform());
        p->_goRelicUnlock = unlock;
        // The cast is needed because Exit is named through the base class; without it the compiler
        // deduces two different types for Bind and rejects the call.
        Bind(w, "BtnHome", unlock->transform(), 0, -350, static_cast<qm::PopupFinishBase*>(p),
             &qm::PopupFinishBase::Exit);
        Bind(w, "BtnExit", result->transform(), 0, -350, static_cast<qm::PopupFinishBase*>(p),
             &qm::PopupFinishBase::Exit);
        SaveRefused(w, *p, go->transform());
        popups._scrPopupFinish = p;
    }
    {
        platform::GameObject* go = Group(w, "PopupFinish_Daily", canvas);
        auto* p = go->AddComponent<qm::PopupFinish_Daily>();
        p->_listSlot = Slots(w, go->transform());
        // Index 0 is the clear title and index 1 the failure title. They share one position and
        // both start active, so the popup has to leave just one showing.
        p->_goResult[0] = Label(w, "ResultClear", go->transform(), 0, 400, "CLEAR")->gameObject();
        p->_goResult[1] = Label(w, "ResultFail", go->transform(), 0, 400, "FAIL")->gameObject();
        p->_txtTitle = Label(w, "TxtTitle", go->transform(), 0, 450);
        p->_txtDifficulty = Label(w, "TxtDifficulty", go->transform(), 0, 300);
        ExpBar(w, *p, go->transform());
        Bind(w, "BtnExit", go->transform(), 0, -350, static_cast<qm::PopupFinishBase*>(p), &qm::PopupFinishBase::Exit);
        SaveRefused(w, *p, go->transform());
        popups._scrPopupFinish_Daily = p;
    }
    {
        platform::GameObject* go = Group(w, "PopupFinish_TimeAttack", canvas);
        auto* p = go->AddComponent<qm::PopupFinish_TimeAttack>();
        p->_listSlot = Slots(w, go->transform());
        p->_goResult[0] = Label(w, "ResultClear", go->transform(), 0, 400, "CLEAR")->gameObject();
        p->_goResult[1] = Label(w, "ResultFail", go->transform(), 0, 400, "FAIL")->gameObject();
        p->_txtDifficulty = Label(w, "TxtDifficulty", go->transform(), 0, 450);
        p->_txtClearTime = Label(w, "TxtClearTime", go->transform(), -300, 300);
        // Rank and goal start as a dash, so the popup shows a placeholder until real values are
        // written.
        p->_txtRank = Label(w, "TxtRank", go->transform(), 0, 300, "-");
        p->_txtGoal = Label(w, "TxtGoal", go->transform(), 300, 300, "-");
        p->_txtRankMsg = Label(w, "TxtRankMsg", go->transform(), 0, 220);
        p->_txtGoldAmount = Label(w, "TxtGold", go->transform(), -300, 200);
        ExpBar(w, *p, go->transform());
        Bind(w, "BtnExit", go->transform(), 0, -350, static_cast<qm::PopupFinishBase*>(p), &qm::PopupFinishBase::Exit);
        SaveRefused(w, *p, go->transform());
        popups._scrPopupFinish_TimeAttack = p;
    }
}

// Builds the revive popup with its three ways to pay, by jewel, item or ad, and the exit.
void BuildRevive(platform::World& w, platform::Transform* canvas, qm::PopupManager& popups) {
    platform::GameObject* go = Group(w, "PopupRevive", canvas);
    auto* p = go->AddComponent<qm::PopupRevive>();
    auto* jewel = Bind(w, "BtnJewel", go->transform(), 0, 100, p, &qm::PopupRevive::BtnJewel);
    // The cover is a child of the jewel button and lies over it, so it can be shown on that button
    // alone.
    p->_goNoTouch = UiFactory::CreateImage(w, "NoTouch", jewel->transform())->gameObject();
    auto* item = Bind(w, "BtnItem", go->transform(), -200, -100, p, &qm::PopupRevive::BtnItem);
    // The image is taken from the button's own object, so the popup can change the button's
    // picture itself. The ad button below is treated the same way.
    p->_imgItem = item->GetComponent<platform::Image>();
    p->_txtItemCount = Label(w, "TxtItemCount", item->transform(), 0, -40);
    auto* ad = Bind(w, "BtnAd", go->transform(), 200, -100, p, &qm::PopupRevive::BtnAd);
    p->_imgBtnAd = ad->GetComponent<platform::Image>();
    p->_txtSeconds = Label(w, "TxtSeconds", go->transform(), 0, 300, "5");
    Bind(w, "BtnExit", go->transform(), 0, -350, p, &qm::PopupRevive::Exit);
    popups._scrPopupRevive = p;
    // This hook is static, so it is shared by every revive popup and set again on each build. It
    // captures nothing and looks up the ad manager at the time of the call, so the manager may be
    // created or replaced after this popup is built. The callbacks are moved on because they are
    // used once; the number is cast to the ad service's own reward type.
    qm::PopupRevive::_showAd = [](std::function<void()> reward, std::function<void()> fail, int32_t reason) {
        if (auto* ads = qm::AdManager::_this.get())
            ads->ShowAd(std::move(reward), std::move(fail), static_cast<qm::AdRewardType>(reason));
    };
}

// Builds the two opening choices: the normal reward with three cards, and the time attack's pick
// with three offers.
void BuildStartReward(platform::World& w, platform::Transform* canvas, qm::PopupManager& popups) {
    platform::GameObject* go = Group(w, "PopupStartReward", canvas);
    auto* p = go->AddComponent<qm::PopupStartReward>();
    // The relic card and the two reward cards: the relic card template, whose tap takes what it shows.
    for (int i = 0; i < 3; ++i) {
        const std::string name = "Card" + std::to_string(i);
        platform::GameObject* card = w.Instantiate("RelicIconButton", go->transform());
        // A missing card leaves its own entry empty and the others keep their index, unlike a list
        // that closes up.
        if (!card) continue;
        card->SetName(name);
        // The cards stand at -400, 0 and 400 for indexes 0, 1 and 2.
        card->transform()->SetLocalPosition({-400.0f + 400.0f * i, 0, 0});
        p->_listRelic[i] = card->GetComponent<qm::RelicIconButton>();
    }
    popups._scrPopupStartReward = p;

    platform::GameObject* pick = Group(w, "PopupStartReward_TimeAttack", canvas);
    auto* ta = pick->AddComponent<qm::PopupStartReward_TimeAttack>();
    // Bind accepts only methods without arguments, so each offer has a method of its own and the
    // index is carried by the position in this array.
    void (qm::PopupStartReward_TimeAttack::*offers[])() = {&qm::PopupStartReward_TimeAttack::BtnOffer0,
                                                          &qm::PopupStartReward_TimeAttack::BtnOffer1,
                                                          &qm::PopupStartReward_TimeAttack::BtnOffer2};
    for (int i = 0; i < 3; ++i) {
        const float x = -400.0f + 400.0f * i;
        const std::string offer = "Offer" + std::to_string(i), slot = "Picked" + std::to_string(i);
        auto* b = Bind(w, offer.c_str(), pick->transform(), x, 0, ta, offers[i]);
        ta->_listRelicIconButton[i] = Label(w, "Label", b->transform(), 0, -60);
        // The picked relic's text shares its offer's x and sits 300 higher, so each column belongs
        // to one index. Both effects are children of that text and follow it.
        ta->_listSelectedRelic[i] = Label(w, slot.c_str(), pick->transform(), x, 300);
        ta->_listSelectEffect[i] = UiFactory::CreateImage(w, "SelectEffect", ta->_listSelectedRelic[i]->transform())->gameObject();
        ta->_listFocusEffect[i] = UiFactory::CreateImage(w, "FocusEffect", ta->_listSelectedRelic[i]->transform())->gameObject();
    }
    popups._scrPopupStartReward_TimeAttack = ta;
}

// The warning has its own canvas, so switching the popup canvas off does not hide it. The
// ready-made normal popup is placed on this canvas too.
void BuildLimitWarning(platform::World& w, qm::PopupManager& popups) {
    platform::Transform* root = UiFactory::CreateCanvas(w, "WarningCanvas")->transform();
    platform::GameObject* go = Group(w, "Popup_LimitWarning", root);
    auto* warn = go->AddComponent<qm::Popup_LimitWarning>();
    Bind(w, "BtnBg", go->transform(), 0, 0, warn, &qm::Popup_LimitWarning::BtnBg)
        ->transform()
        ->gameObject()
        ->SetActive(true);
    // Both titles share one spot and the list order tells them apart: 0 is the overflow, 1 the log
    // book.
    for (const char* title : {"Title_Overflow", "Title_LogBook"})
        warn->_goTitle.emplace_back(Label(w, title, go->transform(), 0, 300, title)->gameObject());
    warn->_transParent = UiFactory::CreateObject(w, "Rows", go->transform(), UiRect{{0, 0}, {800, 400}});
    warn->_textLimit = Label(w, "Row", warn->_transParent->transform(), 0, 0);
    // The template is optional here: without it the popup manager's field is left as it was and
    // the rest of the warning is still built.
    platform::GameObject* normal = w.HasTemplate("PopupNormal") ? w.Instantiate("PopupNormal", root) : nullptr;
    if (normal) popups._scrPoupNormal = normal->GetComponent<qm::PopupNormal>();
    popups._scrPopupLimitWarning = warn;
}

}  // namespace

// The order matters. The card templates are ensured before the pause and start reward popups,
// which instantiate relic cards while they are being built and would otherwise go without them.
void BuildBattleInterface(platform::World& w, qm::UIManager& ui, qm::PopupManager& popups) {
    // The challenge popups read the challenge tables.
    if (!qm::ModeDataManager::_this) w.CreateObject("ModeDataManager")->AddComponent<qm::ModeDataManager>();
    // The check keeps a second battle in the same world from registering the slot again.
    if (!w.HasTemplate("PopupFinish_Item")) w.RegisterTemplate("PopupFinish_Item", BuildDropSlot);
    content::abilities::EnsureRelicCardTemplates(w);
    BuildHud(w, ui);
    // The four builders below share this canvas, and popups created later are drawn over earlier
    // ones.
    platform::GameObject* canvas = UiFactory::CreateCanvas(w, "PopupCanvas")->gameObject();
    popups._goPopupCanvas = canvas;
    BuildPause(w, canvas->transform(), popups);
    BuildResults(w, canvas->transform(), popups);
    BuildRevive(w, canvas->transform(), popups);
    BuildStartReward(w, canvas->transform(), popups);
    // Stored before the next call because BuildNpcPopups gets no canvas argument, only the popup
    // manager that holds it.
    popups._goPopupCanvas_Npc = UiFactory::CreateCanvas(w, "NpcCanvas")->gameObject();
    BuildNpcPopups(w, popups);
    BuildLimitWarning(w, popups);
}

}  // namespace content::battle
