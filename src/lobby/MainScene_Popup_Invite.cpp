/*
 * Shows the player's own code and fills a list of slots with the friends the server reports, and
 * runs the share and code entry buttons. Opening activates the popup and asks the server; the
 * answer arrives in SetData2, which builds the places once and passes each friend to AddSlot.
 * Slots outlive a closing, so a later opening refreshes them instead of building new ones. A
 * slot's user code text doubles as its state: an empty text means a free place. Server answers
 * reach the popups through Refs that are tested first, since the object may be gone by then.
 */
#include "lobby/LobbyUi.hpp"
#include "lobby/MainScene_Popup_Invite.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "foundation/core/BackBtnManager.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "foundation/localization/LocalizingManager.hpp"
#include "foundation/ui/MyAtlasManager.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "lobby/MainScene_World.hpp"
#include "online/AppPlayManager.hpp"
#include "online/ServerDefine.hpp"
#include "online/services/AnalyticsManager.hpp"
#include "online/services/GeneralShareManager.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"

namespace qm {

namespace {
using lobbyui::Show;
using lobbyui::SetText;
using lobbyui::Localized;

// Text that does not start with a number, or whose number overflows, leaves the 0 in place;
// trailing text is ignored, so "12a" gives 12.
int32_t ToInt(const std::string& s) {
    int32_t v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}
platform::SpritePtr CharacterSprite(const std::string& name) {
    const MyAtlasManager* atlas = MyAtlasManager::_this.get();
    return atlas ? atlas->GetCharacterSpriteAll(name) : nullptr;
}
void LogEvent(const std::string& name) {
    if (AnalyticsManager* a = AnalyticsManager::_this.get()) a->LogEvent(name);
}

}  // namespace

// ---- one place or friend

void MainScene_Popup_InviteSlot::SetData_Empty() {
    Show(_goEmpty, true);
    Show(_goUserInfo, false);
    SetText(_userCode, "");
}

void MainScene_Popup_InviteSlot::SetData(const std::string& strUserCode, const std::string& strClearChapter,
                                         bool bNew, const std::string& strBaseCharacter) {
    Show(_goEmpty, false);
    Show(_goUserInfo, true);
    SetText(_userCode, strUserCode);
    // A chapter of "0" is shown as a dash instead of being put into the localized text.
    SetText(_finalClearChapter, strClearChapter == "0" ? std::string("-")
                                                       : FunctionManager::FormatIndexed(
                                                             Localized("local0015"), {strClearChapter}));
    // The number is kept beside the shown text because SortSlot compares chapters as integers.
    _iClearChapter = ToInt(strClearChapter);
    if (auto* img = _imgIcon.get()) img->sprite = CharacterSprite("invite_" + strBaseCharacter);
    Show(_goNew, bNew);
}

void MainScene_Popup_InviteSlot::SetReward(const std::string& strRewardNo) {
    // Three cases: "" hides both the mark and the card, "x" shows only the mark, and a value such
    // as "3" shows only the card, with the sprite "reward_3".
    if (strRewardNo.empty()) {
        Show(_goRewardNone, false);
        if (auto* img = _imgRewardIcon.get()) img->gameObject()->SetActive(false);
        return;
    }
    const bool none = strRewardNo == "x";
    Show(_goRewardNone, none);
    if (auto* img = _imgRewardIcon.get()) {
        img->gameObject()->SetActive(!none);
        if (!none) img->sprite = CharacterSprite("reward_" + strRewardNo);
    }
}

bool MainScene_Popup_InviteSlot::IsEmpty() const {
    return GetUserCode().empty();
}

// Read back from the text widget, the only place the code is kept. Changing what that widget
// displays would therefore break both the friend lookup and the search for free places in AddSlot.
// Without a widget the slot counts as empty.
std::string MainScene_Popup_InviteSlot::GetUserCode() const {
    const platform::Text* t = _userCode.get();
    return t ? t->text() : std::string();
}

bool MainScene_Popup_InviteSlot::IsNew() const {
    const platform::GameObject* g = _goNew.get();
    return g && g->activeSelf();
}

// ---- code entry

void MainScene_Popup_Invite_Code::OnEnable() {
    if (auto* back = BackBtnManager::_this.get())
        back->SetAction(BackAction::Of(this, &MainScene_Popup_Invite_Code::BtnExit));
}
void MainScene_Popup_Invite_Code::OnDisable() {
    // Must name the same object and method as OnEnable, so that the action removed is the one that
    // was set.
    if (auto* back = BackBtnManager::_this.get())
        back->DeleteAction(BackAction::Of(this, &MainScene_Popup_Invite_Code::BtnExit));
}

void MainScene_Popup_Invite_Code::SetData(std::function<void(bool)> actionResult) {
    // The first callback stays and later calls only blank the field. BtnCodeInput passes a fresh
    // lambda at each press, but they all lead to the same popup, so the first one serves for all.
    if (!_actionCodeInputResult) _actionCodeInputResult = std::move(actionResult);
    if (auto* in = _input.get()) in->SetTextWithoutNotify("");
}

void MainScene_Popup_Invite_Code::OnValueInput(const std::string& strText) {
    // Writing without a notification keeps the field from reporting this very change back to the
    // handler.
    if (auto* in = _input.get()) in->SetTextWithoutNotify(strText);
}

void MainScene_Popup_Invite_Code::BtnOk() {
    const platform::InputField* in = _input.get();
    if (!in || in->text().empty()) {
        world().trace().Add(world().time().frameCount, "invite: empty code, nothing sent");
        if (auto* pm = MainScene_PopupManager::_this.get())
            pm->PopupOpen_Normal_Ok("", Localized("local0014"), nullptr);
        return;
    }
    world().trace().Add(world().time().frameCount, "invite: code sent");
    // The answer comes after this method has returned, so the lambda holds a Ref and tests it
    // rather than capturing a bare this.
    platform::Ref<MainScene_Popup_Invite_Code> self(this);
    if (auto* app = AppPlayManager::_this.get())
        app->Send_RecommendUser(in->text(), [self](bool ok) {
            if (auto* c = self.get()) c->ResultAction(ok);
        });
}

void MainScene_Popup_Invite_Code::ResultAction(bool bAccepted) {
    world().trace().Add(world().time().frameCount,
                        bAccepted ? "invite: code accepted" : "invite: code refused");
    // The callback hears only of an accepted code. After a refusal the entry closes just the same,
    // but the button in the invitation popup stays, so the player can open it again and retry.
    if (bAccepted && _actionCodeInputResult) _actionCodeInputResult(true);
    BtnExit();
}

void MainScene_Popup_Invite_Code::BtnExit() {
    gameObject()->SetActive(false);
}

// ---- the popup

void MainScene_Popup_Invite::Trace(const std::string& line) {
    world().trace().Add(world().time().frameCount, line);
}

void MainScene_Popup_Invite::OnEnable() {
    if (auto* back = BackBtnManager::_this.get())
        back->SetAction(BackAction::Of(this, &MainScene_Popup_Invite::BtnExit));
}
void MainScene_Popup_Invite::OnDisable() {
    if (auto* back = BackBtnManager::_this.get())
        back->DeleteAction(BackAction::Of(this, &MainScene_Popup_Invite::BtnExit));
}

void MainScene_Popup_Invite::SetData() {
    SetText(_txtCode, ServerDefine::_gUserCode);
    // The code entry and its button stay hidden until the server has told whether a code was
    // already entered; SetData2 then decides about the button.
    if (auto* code = _popupCode.get()) code->gameObject()->SetActive(false);
    Show(_goBtnCodeInput, false);
    if (auto* bar = _scroll.get()) bar->SetValue(1.0f);
    platform::Ref<MainScene_Popup_Invite> self(this);
    if (auto* app = AppPlayManager::_this.get())
        app->Send_RecommendPopup([self](std::string code, std::vector<InviteData> list) {
            if (auto* p = self.get()) p->SetData2(code, list);
        });
}

void MainScene_Popup_Invite::SetData2(const std::string& strRecommendCode,
                                      const std::vector<InviteData>& listInvite) {
    const bool entered = !strRecommendCode.empty();
    Show(_goSelectedRecommend, entered);
    if (entered) SetText(_txtSelectedRecommendCode, strRecommendCode);
    Show(_goBtnCodeInput, !entered);
    // The places are built on the first answer only, one empty slot for each reward number. Later
    // answers find the list filled and reuse it.
    if (_listSlot.empty())
        for (const std::string& reward : _listRewardNo) AddSlot("", "", false, "", reward);
    // With rewards {"3", "x"} and friends A, B and C on a first opening, A takes the place with
    // card 3 and B the one marked as without reward. C has index 2, past the end of the rewards,
    // so it gets an added slot with no reward mark.
    for (size_t i = 0; i < listInvite.size(); ++i) {
        const InviteData& f = listInvite[i];
        AddSlot(f.UserCode, f.ClearChapter, f.NewBadge, f.BaseCharacter,
                i < _listRewardNo.size() ? _listRewardNo[i] : "");
    }
    Trace(fmt::format("invite: {} friends in {} slots, code {}", listInvite.size(), _listSlot.size(),
                      entered ? "entered" : "to enter"));
}

MainScene_Popup_InviteSlot* MainScene_Popup_Invite::NewSlot() {
    platform::GameObject* parent = _content.get();
    // The slot goes under the content object, or directly under the popup when none is set. It
    // enters the list only once its component is found, so callers need to test for null alone.
    platform::GameObject* go = world().Instantiate(_slotPref, parent ? parent->transform() : transform());
    MainScene_Popup_InviteSlot* slot = go ? go->GetComponent<MainScene_Popup_InviteSlot>() : nullptr;
    if (!slot) return nullptr;
    go->SetActive(true);
    _listSlot.emplace_back(slot);
    return slot;
}

void MainScene_Popup_Invite::AddSlot(const std::string& strUserCode, const std::string& strClearChapter,
                                     bool bNew, const std::string& strBaseCharacter,
                                     const std::string& strRewardNo) {
    // An empty user code asks for a free place, which is how SetData2 lays out the places before
    // any friend is put in.
    if (strUserCode.empty()) {
        if (MainScene_Popup_InviteSlot* slot = NewSlot()) {
            slot->SetData_Empty();
            slot->SetReward(strRewardNo);
        }
        return;
    }
    // A friend already listed is updated in place. This search has to come before the one for free
    // places, or each reopening would give the same friend a second slot.
    for (const auto& ref : _listSlot)
        if (MainScene_Popup_InviteSlot* slot = ref.get(); slot && slot->GetUserCode() == strUserCode) {
            slot->gameObject()->SetActive(true);
            slot->SetData(strUserCode, strClearChapter, bNew, strBaseCharacter);
            slot->SetReward(strRewardNo);
            return;
        }
    // The first free slot in list order wins, so friends fill the places from the front.
    for (const auto& ref : _listSlot)
        if (MainScene_Popup_InviteSlot* slot = ref.get(); slot && slot->IsEmpty()) {
            // An empty place keeps its own reward.
            slot->gameObject()->SetActive(true);
            slot->SetData(strUserCode, strClearChapter, bNew, strBaseCharacter);
            return;
        }
    // Reached only when no slot has this code and none is free.
    if (MainScene_Popup_InviteSlot* slot = NewSlot()) {
        slot->SetData(strUserCode, strClearChapter, bNew, strBaseCharacter);
        slot->SetReward(strRewardNo);
    }
}

// Sorts by the least important key first; as each pass is stable, the later ones keep the earlier
// order among equals. The result is friends without the new badge first, then by rising chapter,
// then by code. For example new/3, old/5, old/2 ends as old/2, old/5, new/3. A dead Ref counts as
// an empty code, chapter 0 and not new.
void MainScene_Popup_Invite::SortSlot() {
    auto code = [](const auto& r) { return r ? r->GetUserCode() : std::string(); };
    std::stable_sort(_listSlot.begin(), _listSlot.end(),
                     [&](const auto& a, const auto& b) { return code(a) < code(b); });
    std::stable_sort(_listSlot.begin(), _listSlot.end(), [](const auto& a, const auto& b) {
        return (a ? a->GetClearChapter() : 0) < (b ? b->GetClearChapter() : 0);
    });
    std::stable_sort(_listSlot.begin(), _listSlot.end(), [](const auto& a, const auto& b) {
        return (a ? a->IsNewInt() : 0) < (b ? b->IsNewInt() : 0);
    });
}

void MainScene_Popup_Invite::BtnCodeInput() {
    MainScene_Popup_Invite_Code* code = _popupCode.get();
    if (!code) return;
    code->gameObject()->SetActive(true);
    Trace("invite: code entry shown");
    platform::Ref<MainScene_Popup_Invite> self(this);
    code->SetData([self](bool ok) {
        if (auto* p = self.get()) p->CodeInputResultAction(ok);
    });
}

void MainScene_Popup_Invite::CodeInputResultAction(bool bAccepted) {
    if (bAccepted) LogEvent("enter_referral_code");
    // Hides the button whatever the argument says, which fits because ResultAction calls back only
    // after an acceptance.
    Show(_goBtnCodeInput, false);
}

void MainScene_Popup_Invite::BtnShare() {
    const std::string text = FunctionManager::FormatIndexed(
        Localized("local0013"), {ServerDefine::_gUserCode, ServerDefine::_gShareSvr});
    if (GeneralShareManager* share = GeneralShareManager::_this.get()) share->ShareText("Quenmark", text);
    Trace("invite: shared");
    LogEvent("recruiting");
}

void MainScene_Popup_Invite::BtnExit() {
    // Balances the EnablePopup call made in PopupOpen_Invite.
    if (auto* pm = MainScene_PopupManager::_this.get()) pm->DisablePopup();
    gameObject()->SetActive(false);
    if (auto* app = AppPlayManager::_this.get()) app->Send_RecommendPopupClose();
    if (auto* main = MainScene_World::_this.get()) main->NewCheckIndividual(9);
}

// ---- registry

void MainScene_PopupManager::PopupOpen_Invite() {
    MainScene_Popup_Invite* popup = _scrPopup_Invite.get();
    // Leaves before EnablePopup, since without a popup nothing would later call DisablePopup.
    if (!popup) return;
    EnablePopup();
    // Activated before SetData, so the back button action is registered before the request goes
    // out.
    popup->gameObject()->SetActive(true);
    popup->SetData();
}

}  // namespace qm
